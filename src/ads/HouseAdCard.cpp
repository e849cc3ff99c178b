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
// 0.39 pixels, so the smallest text (48) is 19 pixels and the buttons are over 70 pixels.
constexpr float kPanelWidth = 1400;
constexpr float kPanelHeight = 900;
constexpr float kButton = 150;     // the hit square of the round close button, its art's size
constexpr float kSkipWidth = 420;  // the skip button: the game's big button, its art's size
constexpr float kSkipHeight = 150;

engine::SlicedSprite* Frame(engine::GameObject* o, const char* sprite, engine::Vector2 size, float border) {
    auto* frame = o->AddComponent<engine::SlicedSprite>();
    frame->SetSprite("ui", sprite);
    frame->dimensions = size;
    frame->borderLeft = frame->borderRight = frame->borderTop = frame->borderBottom = border;
    return frame;
}

engine::TextLabel* InkText(engine::GameObject* parent, const std::string& text, Vector3 local, float size,
                           const std::string& font = "body") {
    engine::TextLabel* label = hamfall::AddLabel(hamfall::MakeChild("Text", local, &parent->GetTransform()), text, size,
                                                 font, hamfall::kInkColor);
    return label;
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

    InkText(panel, rewarded ? "HOUSE AD - WATCH FOR A REWARD" : "HOUSE AD", {0, kPanelHeight / 2 - 90, -1}, 48);

    const std::vector<HouseAdText> cards = engine::Installed<IHouseAdContent>::Get().Cards();
    HouseAdText content;
    if (!cards.empty()) content = cards[nextCard++ % cards.size()];
    hamfall::AddLabel(hamfall::MakeChild("Heading", {0, 230, -1}, &panel->GetTransform()), content.heading, 96);
    float y = 90;
    for (std::size_t i = 0; i < content.lines.size() && i < 4; ++i, y -= 90)
        InkText(panel, content.lines[i], {0, y, -1}, 64);

    if (rewarded) {
        countdown = InkText(panel, "", {0, -kPanelHeight / 2 + 150, -1}, 72, "display");
        countdown->GetTransform().SetLocalPosition({200, -kPanelHeight / 2 + 150, -1});
        engine::GameObject* skip =
            hamfall::MakeChild("Skip", {-kPanelWidth / 2 + 330, -kPanelHeight / 2 + 150, -1}, &panel->GetTransform());
        hamfall::AddSprite(skip, "ui", "button_big_blue");
        hamfall::AddLabel(hamfall::MakeChild("Caption", {0, 8, -1}, &skip->GetTransform()), "SKIP", 72);
        skipButton = skip;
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
        if (label->Text() != text) label->SetText(text);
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
