/*
 * Keeps a list of cameras, from which Main picks one, and converts between screen pixels and world
 * units for an unturned orthographic view. Awake enters a camera in the list and OnDestroy takes
 * it out. The conversions work from the transform's position, orthographicSize and the screen's
 * current proportions; with a fitWidth set, Fit derives the size and position from those
 * proportions, so after a resize it has to run before them.
 */
#include "engine/Camera.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Screen.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<Handle<Camera>>& Cameras() {
    static std::vector<Handle<Camera>> cameras;
    return cameras;
}
}  // namespace

void Camera::Awake() {
    Cameras().push_back(this);
    Fit();
}

void Camera::LateUpdate() { Fit(); }

void Camera::Fit() {
    if (fitWidth <= 0) return;
    // A fitWidth of 2048 on a 1280 by 720 screen gives 2048 / 1.778 / 2 = 576, so the centre goes
    // to (1024, 576) and the view covers y from 0 to 1152.
    orthographicSize = fitWidth / Aspect() / 2;
    Vector3 p = GetTransform().Position();
    GetTransform().SetPosition({fitWidth / 2, orthographicSize, p.z});
}

void Camera::OnDestroy() {
    std::erase_if(Cameras(), [&](const Handle<Camera>& h) { return !h || h.Get() == this; });
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (const auto& h : Cameras()) {
        Camera* c = h.Get();
        if (!c || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
        // Without a tagged camera, the usable one that woke earliest wins.
        if (!first) first = c;
    }
    return first;
}

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    Vector3 c = GetTransform().Position();
    float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    // Pixels 0 to width become -1 to 1: pixel 960 of 1280 gives 0.5, half way from the centre to
    // the right edge.
    float nx = screen.x / static_cast<float>(Screen::Width()) * 2 - 1;
    float ny = screen.y / static_cast<float>(Screen::Height()) * 2 - 1;
    return {c.x + nx * halfW, c.y + ny * halfH, c.z + nearClipPlane};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const { return Ray{ScreenToWorldPoint(screen), {0, 0, 1}}; }

Vector2 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 c = GetTransform().Position();
    float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    float nx = (world.x - c.x) / halfW, ny = (world.y - c.y) / halfH;
    return {(nx + 1) * 0.5f * static_cast<float>(Screen::Width()),
            (ny + 1) * 0.5f * static_cast<float>(Screen::Height())};
}

void Camera::ReportFields(Fields& f) const {
    f("orthographicSize", orthographicSize)("fitWidth", fitWidth)("nearClipPlane", nearClipPlane)("farClipPlane",
                                                                                                  farClipPlane);
}

}  // namespace engine
