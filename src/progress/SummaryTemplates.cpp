/*
 * Builds the day summary and the lost-day panel in code and registers their builders under the
 * panel paths. The small helpers near the top each add a child under a given parent and return the
 * object or component the caller must keep. Each builder makes the frame, texts, lines and buttons
 * first, then adds the panel component to the root and hands it those pieces. Captions come from
 * the shared content file by panel and object name, with the text written here as the fallback, so
 * object names are also lookup keys.
 */
#include "progress/SummaryTemplates.h"

#include "engine/GameObject.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "game/ParticleFX.h"
#include "progress/GameOverPanel.h"
#include "progress/NextDayPanel.h"
#include "ui/ButtonMenuGameOver.h"
#include "ui/ButtonMenuNextDay.h"
#include "ui/ButtonNext.h"
#include "ui/ButtonRestartGameOver.h"
#include "ui/ButtonRestartNextDay.h"
#include "ui/PanelTemplates.h"
#include "ui/PanelTitle.h"
#include "util/ContentFile.h"
#include "util/SceneBuilding.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace hamfall {

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr const char* kUi = "ui";
constexpr const char* kArt = "summary";
// This is both the name of the root object and the key of the panel's captions in the file, so
// changing it also cuts the panel off from its captions.
constexpr const char* kNextDay = "NextDayPanel";
constexpr const char* kGameOver = "GameOverPanel";
// 256 * 1024 is 262144 bytes, the size limit handed to the loader.
constexpr std::uintmax_t kCaptionsMaxBytes = 256 * 1024;

std::string Caption(const char* panel, const char* object, const char* fallback) {
    return GameContent<SummaryCaptions>::Get(kPanelCaptionsFile).Get(panel, object, fallback);
}

// The borders are the strips that keep their size while the middle stretches to fill `size`. The
// bottom one is 110 rather than 100, so a frame needs at least 200 by 210 for its borders alone.
void Frame(GameObject* root, engine::Vector2 size) {
    auto* frame = MakeChild("Frame", {0, 0, 0}, &root->GetTransform())->AddComponent<engine::SlicedSprite>();
    frame->SetSprite(kUi, "panel");
    frame->dimensions = size;
    frame->borderLeft = frame->borderRight = frame->borderTop = 100;
    frame->borderBottom = 110;
}

// The title is a child of the ribbon, raised by 4 and one step nearer in depth, so moving the
// header by `y` carries both. The label is returned for callers whose title changes later; the
// others ignore it.
engine::TextLabel* Header(GameObject* root, const char* ribbon, const std::string& title, float y) {
    GameObject* header = MakeChild("Header", {0, y, -1}, &root->GetTransform());
    AddSprite(header, kArt, ribbon);
    return PanelTitle::Create(header, title, {0, 4, -1}, PanelTitle::kRibbonRoom);
}

engine::TextLabel* InkText(GameObject* parent, const std::string& name, const std::string& text, Vector3 local,
                           float size, bool left) {
    engine::TextLabel* label =
        AddLabel(MakeChild(name, local, &parent->GetTransform()), text, size, "display", kInkColor);
    // The fields are changed after the label is made, so Commit must follow them. With a left
    // anchor `local` is where the text starts, and a longer caption grows to the right only.
    if (left) {
        label->anchor = engine::TextAnchor::MiddleLeft;
        label->alignment = engine::TextAlignment::Left;
        label->Commit();
    }
    return label;
}

// A statistic line: its plate, its icon and caption on the left, its number "Value" on the
// right; the line's depth decides whether the frame covers it.
GameObject* Line(GameObject* root, const std::string& name, const char* icon, const std::string& caption, Vector3 at,
                 engine::TextLabel** value) {
    // `value` is written without a check and must not be null. The number starts as "0" and stays
    // a separate label, so it can be changed without touching the caption.
    GameObject* line = MakeChild(name, at, &root->GetTransform());
    AddSprite(MakeChild("Plate", {0, 0, 0}, &line->GetTransform()), kArt, "line_plate");
    AddSprite(MakeChild("Icon", {-460, 0, -1}, &line->GetTransform()), kArt, icon);
    InkText(line, "Caption", caption, {-385, 2, -1}, 54, true);
    *value = InkText(line, "Value", "0", {330, 2, -1}, 64, false);
    return line;
}

// A button of the "ui" art; the sprite comes before the button, which reads it when made.
template <class B>
B* Button(GameObject* parent, const char* name, const std::string& image, Vector3 local, const char* icon,
          Vector3 iconAt) {
    GameObject* o = MakeChild(name, local, &parent->GetTransform());
    AddSprite(o, kUi, image);
    auto* button = o->AddComponent<B>();
    button->imageNormal = image;
    // The pressed picture is found by name: "button_round_pink" needs "button_round_pink_pressed"
    // in the same art. A new button colour therefore needs both pictures.
    button->imageSelected = image + "_pressed";
    AddSprite(MakeChild("Icon", iconAt, &o->GetTransform()), kUi, icon);
    return button;
}

// A wide button with its icon on the left and its caption beside it.
template <class B>
B* WideButton(GameObject* parent, const char* panel, const char* name, const char* colour, const char* icon,
              const char* caption, Vector3 local) {
    // `colour` completes the picture name, so "green" gives "button_big_green". The caption is
    // looked up under the button's own name, such as "ButtonNext", not under its child "Caption".
    B* button = Button<B>(parent, name, std::string("button_big_") + colour, local, icon, {-138, 4, -1});
    AddLabel(MakeChild("Caption", {38, 8, -1}, &button->GetGameObject().GetTransform()), Caption(panel, name, caption),
             60);
    return button;
}

// The result may be null. That is logged as a warning and the panel is still built, so whoever
// uses the effect must allow for its absence.
const engine::Template* StarsEffect() {
    const std::string path = ParticleFX::TemplatePath(kSummaryStarsEffect);
    // The effects are registered with the in-game scene's particle player; a panel shown
    // without one reads them itself.
    if (!engine::Resources::Load(path)) ParticleFX::RegisterEffects();
    // Looked up a second time because the registration above may just have added it.
    const engine::Template* stars = engine::Resources::Load(path);
    if (!stars)
        engine::Log::Warning("No particle effect " + std::string(kSummaryStarsEffect) +
                             "; the summary counts without stars");
    return stars;
}

GameObject* BuildNextDayPanel() {
    struct LineArt {
        const char* icon;
        const char* caption;
    };
    // The position in this table is the line's number: entry 0 becomes "Line0" and fills slot 0 of
    // the panel's arrays. The array is sized by NextDayPanel::kLines, so raising that count
    // without adding an entry here would leave a null icon and caption.
    static constexpr std::array<LineArt, NextDayPanel::kLines> kLines = {{{"line_treasures", "Treasures lost"},
                                                                          {"line_balloons", "Balloons popped"},
                                                                          {"line_pigs", "Pigs down"},
                                                                          {"line_score", "Score"},
                                                                          {"line_coins", "Coins"}}};
    // Line i sits at 290 - 116 * i, which gives 290, 174, 58, -58 and -174. The buttons are at
    // -345, so a sixth line at -290 would run into them.
    constexpr float kTopLine = 290, kLineStep = 116;

    GameObject* root = GameObject::Create(kNextDay);
    Frame(root, {1400, 1000});
    // This text is passed directly, not through Caption, so the captions file can't change it. The
    // label goes to the panel component below as its title.
    engine::TextLabel* title = Header(root, "header_won", "stats for day 1/40", 468);

    std::array<engine::TextLabel*, NextDayPanel::kLines> values{};
    std::array<GameObject*, NextDayPanel::kLines> lines{};
    for (int i = 0; i < NextDayPanel::kLines; ++i) {
        const std::string name = "Line" + std::to_string(i);
        const LineArt& art = kLines[static_cast<std::size_t>(i)];
        // Every line starts at the hidden depth, behind the frame. The objects are kept as well as
        // the number labels, because showing a line means moving the whole of it.
        lines[static_cast<std::size_t>(i)] =
            Line(root, name, art.icon, Caption(kNextDay, name.c_str(), art.caption),
                 {0, kTopLine - kLineStep * static_cast<float>(i), NextDayPanel::kLineHiddenZ},
                 &values[static_cast<std::size_t>(i)]);
    }

    // Leaving first, then playing the day again, then the way on, largest.
    constexpr float kButtonsY = -345;
    auto* home = Button<ButtonMenuNextDay>(root, "ButtonMenuNextDay", "button_round_pink", {-470, kButtonsY, -2},
                                           "icon_home", {0, 6, -1});
    auto* restart = Button<ButtonRestartNextDay>(root, "ButtonRestartNextDay", "button_round_blue",
                                                 {-280, kButtonsY, -2}, "icon_restart", {0, 6, -1});
    auto* next =
        WideButton<ButtonNext>(root, kNextDay, "ButtonNext", "green", "icon_next", "NEXT", {300, kButtonsY, -2});

    auto* panel = root->AddComponent<NextDayPanel>();
    panel->homeButton = &home->GetGameObject();
    panel->restartButton = &restart->GetGameObject();
    panel->nextButton = &next->GetGameObject();
    panel->titleLabel = title;
    // A line and its number must share an index, since the panel is given them as two parallel
    // arrays.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        panel->items[i] = lines[i];
        panel->labels[i] = values[i];
    }
    panel->particleEffect = StarsEffect();
    return root;
}

GameObject* BuildGameOverPanel() {
    GameObject* root = GameObject::Create(kGameOver);
    // Shown at full size on every screen, so it is drawn to fit a wide one.
    Frame(root, {1300, 820});
    Header(root, "header_lost", Caption(kGameOver, "Title", "GAME OVER"), 378);
    AddSprite(MakeChild("Pig", {-430, 120, -1}, &root->GetTransform()), kArt, "pig_sad");
    // The reason starts with the escaped-ship text and its label is given to the panel, so another
    // reason can replace it. It is not read from the captions file.
    engine::TextLabel* reason = InkText(root, "Reason", GameOverPanel::kShipEscaped, {110, 120, -1}, 56, false);
    reason->lineSpacing = 0.12f;
    reason->Commit();

    engine::TextLabel* coins = nullptr;
    GameObject* line =
        Line(root, "CoinLine", "line_coins", Caption(kGameOver, "CoinLine", "Coins"), {0, -110, -1}, &coins);
    // Line names its number "Value"; on this panel the object is known as "CoinValue".
    coins->GetGameObject().SetName("CoinValue");
    // Line's offsets are laid out for the 1400 wide day summary, while this frame is 1300 wide.
    // Scaling the parent shrinks the offsets too: the icon at -460 lands at -437.
    line->GetTransform().SetLocalScale({0.95f, 0.95f, 1});

    constexpr float kButtonsY = -285;
    auto* home = Button<ButtonMenuGameOver>(root, "ButtonMenuGameOver", "button_round_pink", {-240, kButtonsY, -2},
                                            "icon_home", {0, 6, -1});
    auto* restart = WideButton<ButtonRestartGameOver>(root, kGameOver, "ButtonRestartGameOver", "blue", "icon_restart",
                                                      "RESTART", {170, kButtonsY, -2});

    auto* panel = root->AddComponent<GameOverPanel>();
    panel->homeButton = &home->GetGameObject();
    panel->restartButton = &restart->GetGameObject();
    panel->label = reason;
    panel->coinLabel = coins;
    return root;
}

// Whatever is already registered under `path` stays, and the new builder is then dropped unused.
void RegisterOnce(const char* path, engine::Template::Builder builder) {
    if (!engine::Resources::Load(path)) engine::Resources::Register(path, std::move(builder));
}

}  // namespace

// A missing panel and a missing object both give the fallback. An entry that is present but empty
// is returned as it is, so a designer can blank a caption.
std::string SummaryCaptions::Get(const std::string& panel, const std::string& object,
                                 const std::string& fallback) const {
    const auto p = panels.find(panel);
    if (p == panels.end()) return fallback;
    const auto o = p->second.find(object);
    return o == p->second.end() ? fallback : o->second;
}

// Errors cost only the part they are in. With {"GameOverPanel": {"Title": "LOST", "CoinLine": 5}}
// the title becomes "LOST", while the number is logged and the coin line keeps "Coins".
SummaryCaptions SummaryCaptions::Parse(const std::string& text, const std::string& path) {
    SummaryCaptions out;
    const nlohmann::json doc = engine::ParseJsonText(text, path);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Summary captions: " + path + " is not a JSON object; the built-in captions are used");
        return out;
    }
    // Only these two panels are read; other objects in the file are passed over without a message,
    // as they may belong to other panels.
    for (const char* panel : {kNextDay, kGameOver}) {
        const auto p = doc.find(panel);
        if (p == doc.end()) continue;
        if (!p->is_object()) {
            engine::Log::Error(std::string("Summary captions: ") + panel +
                               " is not an object; its built-in captions are used");
            continue;
        }
        // Object names are not checked against the panels: a misspelt one is stored but never
        // asked for, and the built-in caption shows with no warning.
        for (const auto& [object, caption] : p->items()) {
            if (caption.is_string())
                out.panels[panel][object] = caption.get<std::string>();
            else
                engine::Log::Warning(std::string("Summary caption ") + panel + "/" + object +
                                     " is not a text; the built-in one is used");
        }
    }
    return out;
}

// The fallback is an empty set of captions, for which every Get returns its caller's own text.
SummaryCaptions SummaryCaptions::Load(const std::string& path) {
    return LoadContent<SummaryCaptions>(path, kCaptionsMaxBytes, "Summary captions", "the built-in captions are used",
                                        [] { return SummaryCaptions{}; });
}

void RegisterSummaryTemplates() {
    RegisterOnce(kNextDayPanelPath, BuildNextDayPanel);
    RegisterOnce(kGameOverPanelPath, BuildGameOverPanel);
}

}  // namespace hamfall
