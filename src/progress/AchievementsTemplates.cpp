#include "progress/AchievementsTemplates.h"

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "progress/AchievementItem.h"
#include "progress/AchievementsPanel.h"
#include "ui/ButtonHideAchievements.h"
#include "ui/PanelTitle.h"
#include "util/ContentFile.h"
#include "util/SceneBuilding.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace hamfall {

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr const char* kArt = "achievements";
constexpr const char* kPanelName = "AchievementsPanel";

// Row layout: the badge at the left end, the text from just right of it.
constexpr float kRowWidth = 1400;
// With x 0 at the row's centre, the left end is at -700, so the badge sits at -620 and the text
// starts at -535.
constexpr float kBadgeX = -kRowWidth / 2 + 80;
constexpr float kTextX = kBadgeX + 85;

// Panel layout around the list's top edge (y 0): the frame starts above the title band, which
// stands in front of the rows and hides the one leaving the top.
constexpr float kFrameWidth = 1560;
constexpr float kFrameTop = 150;
constexpr float kBandY = 10;
constexpr float kCountX = 480;
// The scroll bar sits between the rows and the frame's rim.
constexpr float kScrollX = kRowWidth / 2 + 22;
constexpr float kScrollWidth = 22;

// The designer's title, else the built-in one.
std::string Title() {
    constexpr const char* kFallback = "AWARDS";
    const std::string path = engine::GamePaths::Content("panel_captions.json");
    const std::optional<std::string> text = ReadContentFile(path, 1 << 20);
    if (!text) return kFallback;
    const nlohmann::json doc = engine::ParseJsonText(*text, path);
    if (doc.is_discarded() || !doc.is_object()) return kFallback;
    const auto panel = doc.find(kPanelName);
    if (panel == doc.end() || !panel->is_object()) return kFallback;
    const auto title = panel->find("Title");
    if (title == panel->end()) return kFallback;
    if (!title->is_string()) {
        engine::Log::Warning("Panel caption AchievementsPanel/Title is not a text; the built-in one is used");
        return kFallback;
    }
    return title->get<std::string>();
}

GameObject* BuildItem() {
    GameObject* root = GameObject::Create("AchievementItem");
    AddSprite(root, kArt, "row");
    GameObject* badge = MakeChild("Badge", {kBadgeX, 0, -1}, &root->GetTransform());
    AddSprite(badge, kArt, "badge_off");
    GameObject* label = MakeChild("Label", {kTextX, 2, -1}, &root->GetTransform());
    engine::TextLabel* text = AddLabel(label, "", 42, "body", kInkColor);
    // Anchored at its left edge, so a text of any length starts at kTextX and grows to the right,
    // away from the badge.
    text->anchor = engine::TextAnchor::MiddleLeft;
    text->alignment = engine::TextAlignment::Left;
    text->lineSpacing = 0.12f;
    text->Commit();
    auto* item = root->AddComponent<AchievementItem>();
    item->badge = badge;
    item->label = label;
    item->badgeImageOff = "badge_off";
    item->badgeImageOn = "badge_on";
    return root;
}

GameObject* BuildPanel() {
    GameObject* root = GameObject::Create(kPanelName);
    engine::Transform* t = &root->GetTransform();

    // Sized for the full seven rows; the panel fits it to the rows it shows.
    constexpr float kHeight = kFrameTop + 7 * 150 + 100 + 110;
    GameObject* frameObject = MakeChild("Frame", {0, kFrameTop - kHeight / 2, 0}, t);
    auto* frame = frameObject->AddComponent<engine::SlicedSprite>();
    frame->SetSprite(kArt, "panel");
    frame->dimensions = {kFrameWidth, kHeight};
    frame->borderLeft = frame->borderRight = frame->borderTop = frame->borderBottom = 90;

    GameObject* holder = MakeChild("ItemHolder", {0, 0, -2}, t);

    GameObject* band = MakeChild("Header", {0, kBandY, -6}, t);
    AddSprite(band, kArt, "header");
    // Clear of the count on the right, and as far from the centre on the left.
    PanelTitle::Create(band, Title(), {0, 4, -1}, 2 * (kCountX - 100));
    // The count of reached ones, between the title and the right-hand star.
    engine::TextLabel* count = AddLabel(MakeChild("ReachedCount", {kCountX, 2, -1}, &band->GetTransform()), "", 44,
                                        "display", engine::Color::White());

    // In front of the rows below the list's lower edge; the panel sizes it.
    GameObject* footerObject = MakeChild("Footer", {0, -1200, -6}, t);
    auto* footer = footerObject->AddComponent<engine::SlicedSprite>();
    footer->SetSprite(kArt, "panel");
    footer->dimensions = {kFrameWidth, 100};
    footer->borderLeft = footer->borderRight = footer->borderTop = footer->borderBottom = 45;

    // The scroll bar beside the rows' right end; the panel sizes and moves the thumb.
    auto* track = MakeChild("ScrollTrack", {kScrollX, -600, -3}, t)->AddComponent<engine::SlicedSprite>();
    track->SetSprite(kArt, "scroll_track");
    track->dimensions = {kScrollWidth, 100};
    track->borderTop = track->borderBottom = 11;
    auto* thumb = MakeChild("ScrollThumb", {kScrollX, -100, -4}, t)->AddComponent<engine::SlicedSprite>();
    thumb->SetSprite(kArt, "scroll_thumb");
    thumb->dimensions = {kScrollWidth, 100};
    thumb->borderTop = thumb->borderBottom = 11;

    // At the right end under the list, clear of the rows' text.
    GameObject* close = MakeChild("ButtonHideAchievements", {kRowWidth / 2 - 80, -1150, -8}, t);
    AddSprite(close, "ui", "button_round_red");
    auto* button = close->AddComponent<ButtonHideAchievements>();
    button->imageNormal = "button_round_red";
    button->imageSelected = "button_round_red_pressed";
    AddSprite(MakeChild("Icon", {0, 6, -1}, &close->GetTransform()), "ui", "icon_close");

    auto* panel = root->AddComponent<AchievementsPanel>();
    panel->itemTemplate = engine::Resources::Load(kAchievementItemPath);
    panel->itemHolder = holder;
    panel->button2 = close;
    panel->frame = frame;
    panel->footer = footer;
    panel->countLabel = count;
    panel->scrollTrack = track;
    panel->scrollThumb = thumb;
    return root;
}

void RegisterOnce(const std::string& path, engine::Template::Builder builder) {
    // Whatever is already registered under the path stays, so a template put there earlier wins
    // over the built-in one.
    if (!engine::Resources::Load(path)) engine::Resources::Register(path, std::move(builder));
}

}  // namespace

void RegisterAchievementsTemplates() {
    RegisterOnce(kAchievementItemPath, BuildItem);
    RegisterOnce(kAchievementsPanelPath, BuildPanel);
}

}  // namespace hamfall
