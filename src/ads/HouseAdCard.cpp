#include "ads/HouseAdCard.h"

#include "ads/FullScreenAd.h"
#include "ads/MobileAdsSdk.h"
#include "ads/ScreenRect.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Installed.h"
#include "engine/SlicedSprite.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "util/SceneBuilding.h"

#include <algorithm>
#include <cmath>

namespace Orvane::AdManagement {

namespace {

using engine::Vector3;

// The card is laid out on the game's reference view: 2048 units across. At 800 × 480 a unit is
// 0.39 pixels, so the smallest text (40) is 15 pixels and the buttons are over 58 pixels.
constexpr float kPanelWidth = 1400;
constexpr float kPanelHeight = 900;
constexpr float kButton = 150;     // the hit square of the round close button, its art's size
constexpr float kSkipWidth = 420;  // the skip button: the game's big button, its art's size
constexpr float kSkipHeight = 150;
constexpr float kSmallestText = 40;
constexpr float kMostArtScale = 2.2f;
// The picture's frame on the left, the words in the column on its right.
constexpr float kPictureX = -375, kPictureY = 0, kPictureWidth = 450, kPictureHeight = 540;
constexpr float kColumnLeft = -110, kColumnWidth = 690;
constexpr float kColumnX = kColumnLeft + kColumnWidth / 2;
// The rewarded card's band along the bottom: skip, countdown, pay.
constexpr float kBandY = -270;
constexpr float kCountdownX = 80, kCountdownWidth = 380;
constexpr float kCountdownBar = 36;
constexpr float kEarnedX = -155, kEarnedWidth = 820;
constexpr float kPayX = 470;
constexpr engine::Color kGold{1, 0.8f, 0.22f, 1};

engine::SlicedSprite* Frame(engine::GameObject* o, const char* sprite, engine::Vector2 size, float border) {
    auto* frame = o->AddComponent<engine::SlicedSprite>();
    frame->SetSprite("ui", sprite);
    frame->dimensions = size;
    frame->borderLeft = frame->borderRight = frame->borderTop = frame->borderBottom = border;
    return frame;
}

// A label shrunk to `width` when its words run longer, never below the smallest readable size;
// words that are still too long there lose their end to "...".
engine::TextLabel* Fit(engine::TextLabel* label, float width) {
    const float measured = label->MeasuredSize().x;
    if (measured <= width) return label;
    // The measure does not shrink quite in step with the size: a little under, then step down.
    label->size = std::max(kSmallestText, label->size * width * 0.97f / measured);
    label->Commit();
    while (label->MeasuredSize().x > width && label->size > kSmallestText) {
        label->size = std::max(kSmallestText, label->size * 0.95f);
        label->Commit();
    }
    std::string text = label->Text();
    while (label->MeasuredSize().x > width && !text.empty()) {
        // Cut at a word where there is one, else a character (UTF-8 continuation bytes go too).
        const std::size_t space = text.find_last_of(' ');
        if (space != std::string::npos && space > 0) {
            text.erase(space);
        } else {
            do text.pop_back();
            while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80);
            if (!text.empty()) text.pop_back();
        }
        while (!text.empty() && (text.back() == ' ' || text.back() == ',' || text.back() == ':')) text.pop_back();
        label->SetText(text + "...");
        label->Commit();
    }
    return label;
}

engine::TextLabel* InkText(engine::GameObject* parent, const std::string& text, Vector3 local, float size,
                           const std::string& font = "body") {
    return hamfall::AddLabel(hamfall::MakeChild("Text", local, &parent->GetTransform()), text, size, font,
                             hamfall::kInkColor);
}

engine::TextLabel* LeftInkText(engine::GameObject* parent, const std::string& text, Vector3 local, float size) {
    engine::TextLabel* label = InkText(parent, text, local, size);
    label->anchor = engine::TextAnchor::MiddleLeft;
    label->alignment = engine::TextAlignment::Left;
    label->Commit();
    return label;
}

// One sprite of the picture, fitted into its box with its shape kept.
void PictureLayer(engine::GameObject* frame, const HouseAdPictureLayer& layer, int depth) {
    engine::GameObject* o =
        hamfall::MakeChild("Layer " + layer.sprite, {layer.x, layer.y, -1.0f - 0.1f * depth}, &frame->GetTransform());
    engine::Sprite* sprite = hamfall::AddSprite(o, layer.collection, layer.sprite);
    const engine::Vector2 own = sprite->Size();
    if (own.x > 0 && own.y > 0) {
        // Art drawn at over about twice its own size turns blocky: a box larger than that leaves room.
        const float scale = std::min({layer.w / own.x, layer.h / own.y, kMostArtScale});
        o->GetTransform().SetLocalScale({scale, scale, 1});
    }
    o->GetTransform().SetLocalEulerAngles({0, 0, layer.angle});
}

// The fill of a bar `width` long, `fraction` of it from the left end; hidden when too short to
// show its rounded ends.
void SetFill(engine::GameObject* fill, float width, float height, float fraction) {
    const float filled = width * std::clamp(fraction, 0.0f, 1.0f);
    fill->SetActive(filled >= height);
    if (auto* sprite = fill->GetComponent<engine::SlicedSprite>()) sprite->dimensions = {filled, height};
    fill->GetTransform().SetLocalPosition({(filled - width) / 2, 0, -0.5f});
}

// A bar of the game's slider art, `fraction` of it filled; answers its fill.
engine::GameObject* Bar(engine::GameObject* parent, const std::string& name, Vector3 local, float width, float height,
                        float fraction) {
    engine::GameObject* o = hamfall::MakeChild(name, local, &parent->GetTransform());
    Frame(o, "slider_track", {width, height}, height / 2);
    engine::GameObject* fill = hamfall::MakeChild("Fill", {0, 0, -0.5f}, &o->GetTransform());
    Frame(fill, "slider_fill", {width, height}, height / 2);
    SetFill(fill, width, height, fraction);
    return fill;
}

}  // namespace

HouseAdCard* HouseAdCard::Open(const std::shared_ptr<FullScreenAd>& fullScreenAd, float closeDelay,
                               float rewardedLength) {
    engine::World::BuildScope scope;
    engine::GameObject* root = hamfall::MakeChild("HouseAd", {0, 0, kZ}, &MobileAdsSdk::Host()->GetTransform());
    auto* card = root->AddComponent<HouseAdCard>();
    card->ad = fullScreenAd;
    card->rewarded = fullScreenAd->GetKind() == FullScreenAd::Kind::Rewarded;
    card->closeDelay = closeDelay;
    card->length = rewardedLength;
    card->Build();
    card->FollowCamera();
    return card;
}

void HouseAdCard::Build() {
    engine::GameObject* root = &GetGameObject();
    engine::GameObject* dim = hamfall::MakeChild("Backdrop", {0, 0, 2}, &root->GetTransform());
    Frame(dim, "dim", {2048, 1536}, 0)->SetColor({1, 1, 1, 0.85f});
    backdrop = dim;

    engine::GameObject* panel = hamfall::MakeChild("Panel", {0, 0, 1}, &root->GetTransform());
    Frame(panel, "panel", {kPanelWidth, kPanelHeight}, 100);
    InkText(panel, "HOUSE AD", {0, kPanelHeight / 2 - 90, -1}, 44);

    const IHouseAdContent& source = engine::Installed<IHouseAdContent>::Get();
    const std::vector<HouseAdText> cards = source.Cards();
    HouseAdText content;
    if (!cards.empty()) content = cards[nextCard++ % cards.size()];

    // Without a picture the words take the whole panel.
    const bool pictured = !content.picture.empty();
    const float columnX = pictured ? kColumnX : 0;
    const float columnWidth = pictured ? kColumnWidth : kPanelWidth - 260;
    if (pictured) {
        // A rewarded card's picture is smaller to leave room for its band; the art shrinks with it.
        const float frameHeight = rewarded ? kPictureHeight - 140 : kPictureHeight;
        engine::GameObject* frame =
            hamfall::MakeChild("Picture", {kPictureX, rewarded ? 60.0f : kPictureY, -0.5f}, &panel->GetTransform());
        Frame(frame, "list_row", {kPictureWidth, frameHeight}, 40);
        engine::GameObject* art = hamfall::MakeChild("Art", {0, 0, 0}, &frame->GetTransform());
        const float artScale = frameHeight / kPictureHeight;
        art->GetTransform().SetLocalScale({artScale, artScale, 1});
        int depth = 0;
        for (const HouseAdPictureLayer& layer : content.picture) PictureLayer(art, layer, depth++);
    }

    // The column's words stand centred on the room above the band of a rewarded card.
    const std::size_t lineCount = std::min<std::size_t>(content.lines.size(), 4);
    // A rewarded card's band leaves room for two goals.
    const std::size_t goalCount = std::min<std::size_t>(content.goals.size(), rewarded ? 2 : 3);
    const float height = 110 + 80.0f * lineCount + 140.0f * goalCount;
    float y = (rewarded ? 90 : 0) + height / 2 - 44;
    Fit(hamfall::AddLabel(hamfall::MakeChild("Heading", {columnX, y, -1}, &panel->GetTransform()), content.heading, 88),
        columnWidth);
    y -= 110;
    for (std::size_t i = 0; i < lineCount; ++i, y -= 80)
        Fit(InkText(panel, content.lines[i], {columnX, y, -1}, 56), columnWidth);
    // The goals: each its name, a bar of its progress and the count.
    const float left = columnX - columnWidth / 2;
    for (std::size_t i = 0; i < goalCount; ++i, y -= 140) {
        const HouseAdGoal& goal = content.goals[i];
        const int target = std::max(1, goal.target);
        const int current = std::clamp(goal.current, 0, target);
        engine::GameObject* row = hamfall::MakeChild("Goal", {left, y + 20, -1}, &panel->GetTransform());
        Fit(LeftInkText(row, goal.name, {0, 0, 0}, 48), columnWidth);
        const float barWidth = columnWidth - 230;
        Bar(row, "Progress", {barWidth / 2, -58, 0}, barWidth, 40, static_cast<float>(current) / target);
        LeftInkText(row, std::to_string(current) + " / " + std::to_string(target), {barWidth + 30, -58, 0}, 44);
    }

    if (rewarded) {
        engine::GameObject* skip =
            hamfall::MakeChild("Skip", {-kPanelWidth / 2 + 330, kBandY, -1}, &panel->GetTransform());
        hamfall::AddSprite(skip, "ui", "button_big_blue");
        hamfall::AddLabel(hamfall::MakeChild("Caption", {0, 8, -1}, &skip->GetTransform()), "SKIP", 72);
        skipButton = skip;
        countdown = Fit(InkText(panel, "", {kCountdownX, kBandY + 30, -1}, 60, "display"), kCountdownWidth);
        countdownFill = Bar(panel, "Countdown", {kCountdownX, kBandY - 40, -1}, kCountdownWidth, kCountdownBar, 1);
        if (const int coins = source.RewardedCoins(); coins > 0) {
            engine::GameObject* pay = hamfall::MakeChild("Pay", {kPayX, kBandY, -1}, &panel->GetTransform());
            engine::GameObject* coin = hamfall::MakeChild("Coin", {-110, 0, 0}, &pay->GetTransform());
            engine::Sprite* icon = hamfall::AddSprite(coin, "ui", "icon_coin");
            if (const engine::Vector2 own = icon->Size(); own.y > 0)
                coin->GetTransform().SetLocalScale({90 / own.y, 90 / own.y, 1});
            engine::TextLabel* amount =
                hamfall::AddLabel(hamfall::MakeChild("Amount", {50, 30, -1}, &pay->GetTransform()),
                                  "+" + std::to_string(coins), 64, "display", kGold);
            amount->outlineColor = hamfall::kInkColor;
            amount->outlineWidth = 5;
            amount->Commit();
            Fit(amount, 200);
            InkText(pay, "COINS", {50, -40, -1}, 44);
        }
    }
    engine::GameObject* close =
        hamfall::MakeChild("Close", {kPanelWidth / 2 - 60, kPanelHeight / 2 - 60, -2}, &panel->GetTransform());
    hamfall::AddSprite(close, "ui", "button_round_red");
    hamfall::AddSprite(hamfall::MakeChild("Icon", {0, 0, -1}, &close->GetTransform()), "ui", "icon_close");
    close->SetActive(false);
    closeButton = close;
    Update();
}

bool HouseAdCard::CloseShowing() const {
    engine::GameObject* close = closeButton.Get();
    return close && close->ActiveSelf();
}

bool HouseAdCard::SkipShowing() const {
    engine::GameObject* skip = skipButton.Get();
    return skip && skip->ActiveSelf();
}

int HouseAdCard::SecondsLeft() const {
    if (!rewarded || paid) return 0;
    return static_cast<int>(std::ceil(std::max(0.0f, length - elapsed)));
}

void HouseAdCard::PressClose() {
    if (auto a = ad.lock()) a->CardClosed();
}

void HouseAdCard::PressSkip() {
    // Skipping closes the ad without its reward.
    if (auto a = ad.lock()) a->CardClosed();
}

void HouseAdCard::Update() {
    elapsed += engine::Time::UnscaledDeltaTime();
    if (rewarded && !paid && elapsed >= length) {
        paid = true;
        if (auto a = ad.lock()) a->CardWatched();
    }
    const bool closeNow = rewarded ? paid : elapsed >= closeDelay;
    if (engine::GameObject* close = closeButton.Get(); close && close->ActiveSelf() != closeNow)
        close->SetActive(closeNow);
    if (engine::GameObject* skip = skipButton.Get(); skip && skip->ActiveSelf() == paid) skip->SetActive(!paid);
    if (engine::TextLabel* label = countdown.Get()) {
        const std::string text = paid ? "REWARD EARNED!" : "REWARD IN " + std::to_string(SecondsLeft());
        if (countdownText != text) {
            countdownText = text;
            label->SetText(text);
            label->size = 60;
            // Once paid, the skip button and the bar are gone: the words take the band's left part.
            if (paid) label->GetTransform().SetLocalPosition({kEarnedX, kBandY, -1});
            label->Commit();
            Fit(label, paid ? kEarnedWidth : kCountdownWidth);
        }
    }
    if (engine::GameObject* fill = countdownFill.Get()) {
        SetFill(fill, kCountdownWidth, kCountdownBar, length > 0 ? std::max(0.0f, length - elapsed) / length : 0);
        if (engine::Transform* bar = fill->GetTransform().Parent(); bar && bar->GetGameObject().ActiveSelf() == paid)
            bar->GetGameObject().SetActive(!paid);
    }

    // The card takes every press; only its own buttons act on one.
    Vector3 world;
    bool pressed = false;
    const ScreenRect screen = ScreenRect::Current();
    for (const engine::Touch& t : engine::Input::Touches()) {
        if (t.phase == engine::TouchPhase::Began) {
            world = screen.ToWorld(t.position.x, t.position.y);
            pressed = true;
        }
    }
    if (!pressed && !engine::Input::TouchSupported() && engine::Input::GetMouseButtonDown(0)) {
        const engine::Vector2 m = engine::Input::MousePosition();
        world = screen.ToWorld(m.x, m.y);
        pressed = true;
    }
    if (!pressed) return;
    if (CloseShowing() && Hit(closeButton, world))
        PressClose();
    else if (SkipShowing() && Hit(skipButton, world))
        PressSkip();
}

bool HouseAdCard::Hit(engine::Handle<engine::GameObject> button, Vector3 world) const {
    engine::GameObject* b = button.Get();
    if (!b) return false;
    const Vector3 c = b->GetTransform().Position();
    const float scale = GetTransform().LocalScale().x;
    const float halfW = (b == skipButton.Get() ? kSkipWidth : kButton) * 0.5f * scale;
    const float halfH = (b == skipButton.Get() ? kSkipHeight : kButton) * 0.5f * scale;
    return std::abs(world.x - c.x) <= halfW && std::abs(world.y - c.y) <= halfH;
}

void HouseAdCard::LateUpdate() { FollowCamera(); }

void HouseAdCard::FollowCamera() {
    const ScreenRect screen = ScreenRect::Current();
    GetTransform().SetPosition({screen.lowerLeft.x + screen.width / 2, screen.lowerLeft.y + screen.height / 2, kZ});
    // The card keeps its shape and fits the view's height; the backdrop covers the whole view.
    const float scale = std::min(1.0f, screen.height / (kPanelHeight + 200));
    GetTransform().SetLocalScale({scale, scale, 1});
    if (engine::GameObject* dim = backdrop.Get())
        if (auto* frame = dim->GetComponent<engine::SlicedSprite>())
            frame->dimensions = {screen.width / scale + 4, screen.height / scale + 4};
}

}  // namespace Orvane::AdManagement
