#pragma once

#include "engine/Component.h"
#include "engine/Ray.h"
#include "engine/Vector2.h"

namespace engine {

/// An orthographic camera looking along +z. `orthographicSize` is half the visible height in
/// world units; the visible width follows from the screen's proportions.
class Camera : public Component {
public:
    float orthographicSize = 768;
    float nearClipPlane = -5000;
    float farClipPlane = 5000;
    /// When above 0, the camera keeps exactly this many world units visible across the screen,
    /// its bottom edge at y = 0, whatever the screen's proportions: it refits every frame.
    float fitWidth = 0;

    /// The first enabled camera on an active object tagged "MainCamera", else the first camera.
    static Camera* Main();

    float Aspect() const;
    /// A screen point in pixels (origin bottom left) to a world ray along +z starting on the
    /// near plane.
    Ray ScreenPointToRay(Vector2 screen) const;
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(const Vector3& world) const;

    /// Fits `fitWidth` now (the frame's LateUpdate does it too, after a resize).
    void Fit();
    /// The visible height in world units.
    float VisibleHeight() const { return orthographicSize * 2; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void ReportFields(Fields& f) const override;
};

}  // namespace engine
