/*
 * Draws a row of pigs that shows how many treasures have been stolen. Start copies the one sprite
 * placed in the scene into a full row and looks up the two image ids; after that, updates only
 * swap images on those sprites. The stolen count is read from the game manager at each update and
 * is not stored here.
 */
#include "progress/EscapedPigDisplay.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "game/GameManager.h"
#include "ui/BasicButton.h"

namespace hamfall {

void EscapedPigDisplay::Start() {
    engine::Sprite* first = piggySprite.Get();
    // Without a first sprite the row stays empty, and later updates then do nothing.
    if (!first) return;
    baseSprite = first;
    sprites.clear();
    sprites.emplace_back(first);
    const engine::Vector3 origin = first->GetTransform().LocalPosition();
    for (int i = 1; i < kPigs; ++i) {
        engine::GameObject* pig = engine::GameObject::Create(first->GetGameObject().Name() + std::to_string(i));
        pig->GetTransform().SetParent(&GetTransform(), false);
        // Each copy sits a multiple of the spacing to the right of the first sprite, with index 0
        // being that sprite itself. Its local position is reused under this object.
        pig->GetTransform().SetLocalPosition({origin.x + kSpacing * static_cast<float>(i), origin.y, origin.z});
        pig->GetTransform().SetLocalScale(first->GetTransform().LocalScale());
        auto* sprite = pig->AddComponent<engine::Sprite>();
        sprite->SetSprite(first->Collection(), first->SpriteId());
        sprites.emplace_back(sprite);
    }
    // The ids are looked up once, through the first sprite. The copies use the same collection, so
    // the ids hold for the whole row.
    normalId = BasicButton::ImageId(first, normalImage);
    escapedId = BasicButton::ImageId(first, escapedImage);
    // Comes last because it needs both the filled row and the ids.
    UpdateDisplay();
}

void EscapedPigDisplay::Show(int index, int id) {
    // Drops an index outside the row, which also covers calls made before Start has filled it.
    if (index < 0 || index >= static_cast<int>(sprites.size())) return;
    BasicButton::ShowImage(sprites[static_cast<std::size_t>(index)].Get(), id);
}

void EscapedPigDisplay::UpdateDisplay() {
    const GameManager* gm = GameManager::GetInstance();
    const int stolen = gm ? gm->GetStolenTreasures() : 0;
    if (stolen == 0) {
        Show(0, normalId);
        return;
    }
    // Pigs escape from the left: with 2 stolen, indices 0 and 1 show the escaped image and the
    // rest the normal one. A count beyond the row's length marks them all.
    for (int i = 0; i < static_cast<int>(sprites.size()); ++i) Show(i, i < stolen ? escapedId : normalId);
}

void EscapedPigDisplay::ResetDisplay() {
    // Ignores the stolen count, so the next UpdateDisplay can bring escaped pigs back.
    for (int i = 0; i < static_cast<int>(sprites.size()); ++i) Show(i, normalId);
}

void EscapedPigDisplay::ReportFields(engine::Fields& f) const {
    std::vector<int> shown;
    // A sprite that no longer exists is reported as -1, which keeps the positions in the list
    // aligned with the row.
    for (const auto& h : sprites) shown.push_back(h ? h.Get()->SpriteId() : -1);
    f("normalImage", normalImage)("escapedImage", escapedImage)("normalId", normalId)("escapedId", escapedId)("sprites",
                                                                                                              shown);
}

}  // namespace hamfall
