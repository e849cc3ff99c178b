/*
 * Shows the treasures still held by making the sprites of stolen ones transparent, so the row
 * keeps its gaps. Instance points at the display that woke last, and UpdateDisplay reads the count
 * from the GameManager on Start and at each later call.
 */
#include "progress/LostTreasureDisplay.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "game/GameManager.h"
#include "ui/PanelManager.h"

#include <vector>

namespace hamfall {

engine::Handle<LostTreasureDisplay> LostTreasureDisplay::Instance;

void LostTreasureDisplay::Awake() {
    Instance = this;
    engine::Transform& t = GetTransform();
    t.SetLocalScale(t.LocalScale() * PanelManager::SizeRatio());
}

void LostTreasureDisplay::Start() { UpdateDisplay(); }

void LostTreasureDisplay::OnDestroy() {
    // A newer display may have taken Instance over in its Awake; the old one must not clear it.
    if (Instance.Get() != this) return;
    Instance.Reset();
}

void LostTreasureDisplay::UpdateDisplay() {
    const GameManager* gm = GameManager::GetInstance();
    const int stolen = gm ? gm->GetStolenTreasures() : 0;
    for (int i = 0; i < kTreasures; ++i) {
        engine::Sprite* sprite = treasures[static_cast<std::size_t>(i)].Get();
        if (!sprite) continue;
        engine::Color c = sprite->GetColor();
        // With 3 stolen, indices 0 to 2 turn transparent and 3 to 7 stay opaque.
        c.a = i < stolen ? 0.0f : 1.0f;
        sprite->SetColor(c);
    }
}

engine::Sprite* LostTreasureDisplay::GetTargetTreasureSprite(int index) const {
    if (index < 0 || index >= kTreasures) return nullptr;
    return treasures[static_cast<std::size_t>(index)].Get();
}

engine::Vector3 LostTreasureDisplay::GetPos() const { return GetTransform().Position(); }

void LostTreasureDisplay::ReportFields(engine::Fields& f) const {
    std::vector<float> alphas;
    // -1 marks a slot without a sprite.
    for (const auto& h : treasures) alphas.push_back(h ? h.Get()->GetColor().a : -1.0f);
    f("treasureAlphas", alphas);
}

}  // namespace hamfall
