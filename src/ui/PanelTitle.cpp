#include "ui/PanelTitle.h"

#include "engine/GameObject.h"
#include "engine/TextLabel.h"
#include "util/SceneBuilding.h"

namespace hamfall {

engine::TextLabel* PanelTitle::Create(engine::GameObject* ribbon, const std::string& text, engine::Vector3 local,
                                      float room) {
    auto* label =
        MakeChild("Title", local, ribbon ? &ribbon->GetTransform() : nullptr)->AddComponent<engine::TextLabel>();
    label->SetText(text);
    Apply(*label, room);
    return label;
}

void PanelTitle::Apply(engine::TextLabel& label, float room) {
    label.font = kFont;
    label.size = kSize;
    label.capitals = true;
    label.SetColor(Fill());
    label.outlineColor = kInkColor;
    label.outlineWidth = kSize * kOutlineShare;
    // Measured, not drawn, so a title has one size at every window size; smaller letters keep
    // the outline in proportion. A font's sizes go in whole pixels, so a second step takes up
    // what the first left over.
    for (int step = 0; step < 2; ++step) {
        const float w = label.MeasuredSize().x;
        if (room <= 0 || w <= room) break;
        label.size *= room / w;
        label.outlineWidth = label.size * kOutlineShare;
    }
}

}  // namespace hamfall
