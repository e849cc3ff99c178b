/*
 * Fills one row of an achievement list with text, badge and background colour. Awake looks up the
 * sprites, the label and both badge image ids once, and Setup works from those, so Awake has to
 * run first. Setup can be called again to show another achievement in the same row. A part that
 * was not found is skipped, and the rest of the row still works.
 */
#include "progress/AchievementItem.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "engine/TextLabel.h"

#include <cstdio>

namespace hamfall {

namespace {

// -1 means there is no image to look up.
int SpriteIdOf(const engine::Sprite* sprite, const std::string& name) {
    if (!sprite || name.empty() || !sprite->Collection()) return -1;
    return sprite->Collection()->GetSpriteIdByName(name);
}

// Works for sprites and labels alike, as it needs only GetColor and SetColor; red, green and blue
// are written back unchanged.
template <class T>
void WithAlpha(T* colorable, float alpha) {
    if (!colorable) return;
    engine::Color c = colorable->GetColor();
    c.a = alpha;
    colorable->SetColor(c);
}

}  // namespace

std::string AchievementItem::RowText(const std::string& name, const std::string& description, bool isReached,
                                     float percent) {
    // A reached row keeps its description: the player still wants to read what it was for.
    if (isReached) return name + "\n    " + description;
    // Two decimals are kept, so 33.333 shows as "(33.33%)".
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", static_cast<double>(percent));
    return name + "\n    " + description + " (" + number + "%)";
}

void AchievementItem::Awake() {
    background = GetGameObject().GetComponent<engine::Sprite>();
    if (engine::GameObject* b = badge.Get()) badgeBase = b->GetComponent<engine::Sprite>();
    if (engine::GameObject* l = label.Get()) labelMesh = l->GetComponent<engine::TextLabel>();
    if (!badgeBase.Get()) engine::Log::Warning("AchievementItem '" + Name() + "' has no badge sprite");
    if (!labelMesh.Get()) engine::Log::Warning("AchievementItem '" + Name() + "' has no text label");
    badgeOffId = SpriteIdOf(badgeBase.Get(), badgeImageOff);
    badgeOnId = SpriteIdOf(badgeBase.Get(), badgeImageOn);
}

void AchievementItem::Setup(int index, const std::string& name, const std::string& description, bool isReached,
                            float percent) {
    currentIndex = index;
    if (engine::Sprite* b = badgeBase.Get()) b->SetSpriteId(isReached ? badgeOnId : badgeOffId);
    if (engine::TextLabel* text = labelMesh.Get()) {
        text->SetText(RowText(name, description, isReached, percent));
        engine::Color ink = isReached ? kReachedTextColor : kOpenTextColor;
        // The ink keeps the label's current alpha, so refilling a row in the middle of a fade does
        // not make its text jump to another opacity.
        ink.a = text->GetColor().a;
        text->SetColor(ink);
        text->Commit();
    }
    // Rows alternate by index: 0 and 2 share one colour, 1 and 3 the other.
    if (engine::Sprite* bg = background.Get()) bg->SetColor(index % 2 == 0 ? kEvenRowColor : kOddRowColor);
}

void AchievementItem::SetAlpha(float alpha) {
    WithAlpha(background.Get(), alpha);
    WithAlpha(badgeBase.Get(), alpha);
    WithAlpha(labelMesh.Get(), alpha);
    // Any alpha below 1 counts as fading, a fully hidden row at 0 included.
    fading = alpha < 1;
}

void AchievementItem::ReportFields(engine::Fields& f) const {
    const engine::TextLabel* text = labelMesh.Get();
    f("currentIndex", currentIndex)("fading", fading)("badgeOffId", badgeOffId)("badgeOnId", badgeOnId)(
        "badgeImageOff", badgeImageOff)("badgeImageOn", badgeImageOn)("text", text ? text->Text() : std::string());
}

}  // namespace hamfall
