#pragma once

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "util/View.h"

#include <string>
#include <vector>

namespace hamfall::testing {

/// How big the parts of a built scene or panel come out on the current screen, in screen
/// pixels: the camera shows the world's full width, so a world unit is screen width ÷ 2048
/// pixels; each part also carries its object's scale in the world.
struct OnScreenSizes {
    struct Part {
        std::string path;  ///< "Parent/Child" from the measured root, to name the part.
        std::string text;
        float pixels = 0;
    };
    std::vector<Part> texts;     ///< Each active label: the height of its lines.
    std::vector<Part> controls;  ///< Each active touch area (box collider): its height.

    static float PixelsPerUnit() { return static_cast<float>(engine::Screen::Width()) / View::kWidth; }

    static OnScreenSizes Of(const engine::GameObject& root) {
        OnScreenSizes out;
        out.Walk(root, root.Name());
        return out;
    }

private:
    void Walk(const engine::GameObject& o, const std::string& path) {
        if (!o.ActiveInHierarchy()) return;
        const float scaleY = o.GetTransform().LossyScale().y;
        if (const auto* label = o.GetComponent<engine::TextLabel>())
            texts.push_back({path, label->Text(), label->size * scaleY * PixelsPerUnit()});
        if (const auto* box = o.GetComponent<engine::BoxCollider>())
            controls.push_back({path, "", box->Size().y * scaleY * PixelsPerUnit()});
        for (engine::Transform* child : o.GetTransform().Children())
            Walk(child->GetGameObject(), path + "/" + child->GetGameObject().Name());
    }
};

}  // namespace hamfall::testing
