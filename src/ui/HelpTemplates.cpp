#include "ui/HelpTemplates.h"

#include "combat/DragonTemplates.h"
#include "engine/BoxCollider.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Resources.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "game/Loop.h"
#include "game/PrefKeys.h"
#include "ui/AdBreaksSwitch.h"
#include "ui/ButtonOK.h"
#include "ui/CreditsPanel.h"
#include "ui/GenericRadioButton.h"
#include "ui/GenericRadioGroup.h"
#include "ui/GenericSlider.h"
#include "ui/HelpPanel.h"
#include "ui/Knob.h"
#include "ui/MainMenuHelpScreens.h"
#include "ui/OptionsPanel.h"
#include "ui/PanelTitle.h"
#include "ui/PointingHand.h"
#include "ui/ViolenceSwitch.h"
#include "util/ContentFile.h"
#include "util/SceneBuilding.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hamfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using nlohmann::json;

constexpr const char* kUi = "ui";
constexpr const char* kIllustrations = "help";

// ---- Content ------------------------------------------------------------------------------------

struct Page {
    // The wording and pictures of one panel or one page of the paged help; an empty member leaves
    // that part of the panel blank.
    std::string title;
    std::vector<std::string> illustrations;
    std::vector<std::string> text;
};

// Everything read from the two content files. `pages` keeps the order of the file, `panels` is
// keyed by panel id, and entry 0 or 1 of the two mode lists is the caption of the control mode
// with that number.
struct HelpContent {
    std::vector<Page> pages;
    std::map<std::string, Page> panels;
    Page practice;
    std::vector<std::string> practiceModes;
    std::map<std::string, std::string> options;
    std::vector<std::string> optionModes;
    std::string creditsTitle;
    std::vector<TextLines> credits;
};

json ReadJson(const std::string& file) {
    const std::string path = engine::GamePaths::Content(file);
    json doc = ReadContentJson(path);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Cannot read " + path + "; its panels show no text");
        return json::object();
    }
    return doc;
}

// An absent key gives an empty text without a log, since a page may leave parts out; a value of
// the wrong type is logged. `where` names the place in the file for that message.
std::string Text(const json& j, const char* key, const std::string& where) {
    // The key must be known to exist before `j[key]`, because indexing a const object with an
    // absent key is undefined.
    if (!j.is_object() || !j.contains(key)) return {};
    if (!j[key].is_string()) {
        engine::Log::Error(where + ": \"" + key + "\" is not a text; left empty");
        return {};
    }
    return j[key].get<std::string>();
}

// Follows the rules of Text for the key itself, but a bad entry costs just that entry: ["a", 5,
// "b"] gives "a" and "b" and one log line.
std::vector<std::string> Texts(const json& j, const char* key, const std::string& where) {
    std::vector<std::string> out;
    if (!j.is_object() || !j.contains(key)) return out;
    if (!j[key].is_array()) {
        engine::Log::Error(where + ": \"" + key + "\" is not a list of texts; left empty");
        return out;
    }
    for (const json& line : j[key]) {
        if (line.is_string()) {
            out.push_back(line.get<std::string>());
        } else {
            engine::Log::Error(where + ": an entry of \"" + key + "\" is not a text; left out");
        }
    }
    return out;
}

Page ReadPage(const json& j, const std::string& where) {
    Page page;
    if (!j.is_object()) {
        engine::Log::Error(where + " is not an object; left empty");
        return page;
    }
    page.title = Text(j, "title", where);
    page.illustrations = Texts(j, "illustrations", where);
    // A page may name one picture under "illustration" in place of a list. With both keys present
    // the single one goes last: ["a", "b"] and "c" give a, b, c.
    if (const std::string one = Text(j, "illustration", where); !one.empty()) page.illustrations.push_back(one);
    page.text = Texts(j, "text", where);
    return page;
}

Color ReadColor(const json& j, const std::string& where) {
    // Each channel from 0 to 1 (a number past a float would be read as infinity).
    if (!j.is_array() || j.size() < 3 || j.size() > 4 || !std::all_of(j.begin(), j.end(), [](const json& v) {
            return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1;
        })) {
        engine::Log::Error(where + ": the colour is not a list of 3 or 4 numbers; drawn white");
        return Color::White();
    }
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}

HelpContent LoadContent() {
    HelpContent c;
    const json help = ReadJson("help.json");
    const json menu = help.value("mainMenu", json::object());
    if (menu.is_object() && menu.contains("pages") && menu["pages"].is_array()) {
        for (const json& p : menu["pages"])
            c.pages.push_back(ReadPage(p, "help.json page " + std::to_string(c.pages.size() + 1)));
    } else {
        engine::Log::Error("help.json has no list \"mainMenu.pages\"; the paged help is empty");
    }
    if (help.contains("panels") && help["panels"].is_array()) {
        for (const json& p : help["panels"]) {
            const std::string id = Text(p, "id", "help.json panel");
            if (id.empty()) {
                engine::Log::Error("help.json: a panel without an \"id\"; left out");
                continue;
            }
            c.panels[id] = ReadPage(p, "help.json panel " + id);
        }
    }
    const json practice = help.value("practiceGunControl", json::object());
    c.practice = ReadPage(practice, "help.json practiceGunControl");
    c.practiceModes = Texts(practice, "modes", "help.json practiceGunControl");
    const json options = help.value("options", json::object());
    for (const char* key : {"title", "music", "effects", "control", "blood", "ads"})
        c.options[key] = Text(options, key, "help.json options");
    c.optionModes = Texts(options, "modes", "help.json options");

    const json credits = ReadJson("credits.json");
    c.creditsTitle = Text(credits, "title", "credits.json");
    if (credits.contains("lines") && credits["lines"].is_array()) {
        int n = 0;
        for (const json& line : credits["lines"]) {
            const std::string where = "credits.json line " + std::to_string(++n);
            TextLines entry;
            entry.id = Text(line, "text", where);
            if (line.is_object() && line.contains("color")) entry.color = ReadColor(line["color"], where);
            c.credits.push_back(std::move(entry));
        }
    } else {
        engine::Log::Error("credits.json has no list \"lines\"; the credits are empty");
    }
    return c;
}

// Read when the first panel is built (a run that shows none never reads the files), and again
// only when the game's folder changes.
const HelpContent& Content() {
    static std::unique_ptr<HelpContent> content;
    static std::string readFrom;
    static const bool forgettable = (OnForgetContent([] {
                                         content.reset();
                                         readFrom.clear();
                                     }),
                                     true);
    (void)forgettable;
    const std::string from = engine::GamePaths::Content("help.json");
    if (!content || readFrom != from) {
        content = std::make_unique<HelpContent>(LoadContent());
        readFrom = from;
    }
    return *content;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    // The break goes before a line and just when some text precedes it, so there is none at the
    // end. "a", "", "b" keeps its blank line in the middle, while empty entries at the start add
    // nothing.
    for (const std::string& line : lines) out += (out.empty() ? "" : "\n") + line;
    return out;
}

// ---- Pieces -------------------------------------------------------------------------------------

GameObject* Child(const std::string& name, Vector3 local, GameObject* parent) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    // Set after the parent, so that `local` is measured from the parent and not from the scene.
    o->GetTransform().SetLocalPosition(local);
    return o;
}

engine::Sprite* Picture(GameObject* o, const char* collection, const std::string& sprite) {
    auto* s = o->AddComponent<engine::Sprite>();
    s->SetSprite(collection, sprite);
    return s;
}

void Frame(GameObject* parent, Vector3 local, engine::Vector2 size) {
    auto* frame = Child("Frame", local, parent)->AddComponent<engine::SlicedSprite>();
    frame->SetSprite(kUi, "panel");
    frame->dimensions = size;
    // The borders take 100 on three sides and 110 at the bottom, so a frame of 1400 by 900 has a
    // middle of 1200 by 690.
    frame->borderLeft = frame->borderRight = frame->borderTop = 100;
    frame->borderBottom = 110;
}

engine::TextLabel* Label(GameObject* parent, const std::string& name, const std::string& text, Vector3 local,
                         float size, const char* font, Color color) {
    auto* label = Child(name, local, parent)->AddComponent<engine::TextLabel>();
    label->font = font;
    label->size = size;
    label->SetColor(color);
    label->SetText(text);
    // Committed here for callers that need no more; Body, Header and the option rows change the
    // returned label and therefore commit again.
    label->Commit();
    return label;
}

// Body text, left-aligned from its object when `left`, else centred on it.
engine::TextLabel* Body(GameObject* parent, const std::vector<std::string>& lines, Vector3 local, float size,
                        bool left) {
    engine::TextLabel* label = Label(parent, "Text", Joined(lines), local, size, "body", kInkColor);
    label->lineSpacing = 0.18f;
    if (left) {
        label->anchor = engine::TextAnchor::MiddleLeft;
        label->alignment = engine::TextAlignment::Left;
    }
    label->Commit();
    return label;
}

// The red ribbon over a frame with the panel's title.
void Header(GameObject* parent, const std::string& title, Vector3 local) {
    GameObject* header = Child("Header", local, parent);
    Picture(header, kUi, "panel_header");
    PanelTitle::Create(header, title, {0, 6, -1}, PanelTitle::kRibbonRoom);
}

// The green round button with a tick.
ButtonOK* OkButton(GameObject* parent, Vector3 local) {
    // The action is not set here: the panel that receives the button as `okButton` does that. The
    // tick is a child, so it moves and scales with the button.
    GameObject* o = Child("ButtonOK", local, parent);
    Picture(o, kUi, "button_round_green");
    auto* ok = o->AddComponent<ButtonOK>();
    ok->imageNormal = "button_round_green";
    ok->imageSelected = "button_round_green_pressed";
    Picture(Child("Icon", {0, 8, -1}, o), kUi, "icon_check");
    return ok;
}

// ---- The game's gun in the aiming pictures --------------------------------------------------------

// How an aiming picture shows the gun of play, drawn with its own sprites over the picture (in the
// picture's units, from its centre): where its mount stands, how far it is turned (the game's
// angles: 0 fires to the left, only 285 to 5 can be aimed), how far its handle is pulled back and
// where the finger touches (the tip of the pointing hand) with the hand's turn.
struct AimPose {
    const char* illustration;
    Vector3 mount;
    float scale;
    float angle;
    float handle;
    Vector3 fingertip;
    float handAngle;
};

// The pictures put the gun where play has it, low on the right, aimed up to the left at the
// balloon drawn in them; their dotted flight starts at the muzzle these poses give.
constexpr AimPose kAimPoses[] = {
    // A finger on the gun's back, pulled back like a bow: the handle slides half the pull.
    {"help_aim_gun", {120, -100, 0}, 0.62f, 330, 50, {199, -100, 0}, -90},
    // A finger anywhere: the gun turns from its pivot towards it.
    {"help_aim_drag", {120, -100, 0}, 0.62f, 330, 0, {-27, -15, 0}, -135},
};

// The options' and the practice's small pictures of the two modes, in the same poses on their
// plates (mode 0, then mode 1): their dotted flights start at these muzzles too.
constexpr AimPose kControlModePoses[] = {
    {"control_mode_drag", {40, -40, 0}, 0.3f, 325, 50, {78, -40, 0}, -90},
    {"control_mode_aim", {40, -40, 0}, 0.3f, 326, 0, {-54, 23, 0}, -135},
};

// The hand keeps to the gun's size, as in the largest pictures.
constexpr float kHandPerGun = 0.45f / 0.62f;

// The pointing hand over a picture, its fingertip at `fingertip`, turned by `angle` degrees.
void PictureHand(GameObject* picture, Vector3 fingertip, float angle, float scale) {
    // The hand sprite's fingertip is at its lower left corner.
    constexpr float kTipX = -90, kTipY = -90;
    const float a = angle * engine::Mathf::Deg2Rad;
    const Vector3 tip{(kTipX * std::cos(a) - kTipY * std::sin(a)) * scale,
                      (kTipX * std::sin(a) + kTipY * std::cos(a)) * scale, 0};
    GameObject* hand = Child("PictureHand", {fingertip.x - tip.x, fingertip.y - tip.y, -0.5f}, picture);
    hand->GetTransform().SetLocalScale({scale, scale, 1});
    hand->GetTransform().SetLocalEulerAngles({0, 0, angle});
    Picture(hand, kUi, "pointing_hand");
}

// The gun as play builds it (the same sprites and offsets), without anything that makes it work,
// and named apart so the game's lookups never find it.
void PictureGun(GameObject* picture, const AimPose& pose) {
    constexpr const char* kCombat = "combat";
    GameObject* mount = Child("PictureGun", pose.mount, picture);
    mount->GetTransform().SetLocalScale({pose.scale, pose.scale, 1});
    // Back to front as in play: the loaded arrow, the stand, the body, the handle.
    Picture(Child("PictureGunStand", {0, -55, -0.15f}, mount), kCombat, "gun_stand");
    GameObject* gun = Child("PictureGunBarrel", {0, 0, 0}, mount);
    gun->GetTransform().SetLocalEulerAngles({0, 0, pose.angle});
    Picture(Child("PictureGunArrow", {-102, 64, -0.1f}, gun), kCombat, "arrow_normal")->flipX = true;
    Picture(Child("PictureGunBody", {0, 64, -0.2f}, gun), kCombat, "gun_body")->flipX = true;
    Picture(Child("PictureGunHandle", {pose.handle, 64, -0.3f}, gun), kCombat, "gun_handle");
    PictureHand(picture, pose.fingertip, pose.handAngle, pose.scale * kHandPerGun);
}

// ---- The game's dragon in the help pictures ------------------------------------------------------

// A help picture that shows Fluffy draws him with the frames of play over a scene left empty for
// him (in the picture's units, from its centre), so there is one dragon wherever he appears.
struct DragonPose {
    const char* illustration;
    const char* frame;
    Vector3 at;
    float scale;
    // A finger touching him, over the picture's touch ring, when `touched`.
    bool touched = false;
    Vector3 fingertip{};
    float handAngle = 0;
};

constexpr DragonPose kDragonPoses[] = {
    // Standing on the grass in the middle, pleased to meet you.
    {"help_dragon", "fluffy_happy_1", {0, -18, -0.2f}, 1.12f},
    // Low on the right as in play, mouth open for the fly coming in from the left.
    {"help_flies", "fluffy_eat_1", {150, -52, -0.2f}, 0.86f},
    // Low on the right, breathing the sweep up to the left as play fires it, touched from below.
    {"help_dragon_fire", "fluffy_fire_3", {150, -78, -0.2f}, 0.74f, true, {180, -100, 0}, -80},
};

void PictureDragon(GameObject* picture, const DragonPose& pose) {
    GameObject* dragon = Child("PictureDragon", pose.at, picture);
    dragon->GetTransform().SetLocalScale({pose.scale, pose.scale, 1});
    Picture(dragon, kDragonCollection, pose.frame);
    if (pose.touched) PictureHand(picture, pose.fingertip, pose.handAngle, 0.45f);
}

// Illustrations inside a box of `width` × `height` centred on `local`: one large, two stacked,
// three as two over one.
void Illustrations(GameObject* parent, const std::vector<std::string>& names, Vector3 local, float width,
                   float height) {
    constexpr float kW = 600, kH = 400, kGap = 20;
    const int n = static_cast<int>(names.size());
    if (n == 0) return;
    GameObject* box = Child("Illustrations", local, parent);
    std::vector<Vector3> at;
    float scale = 1;
    if (n == 1) {
        scale = std::min(width / kW, height / kH);
        at = {{0, 0, 0}};
    } else if (n == 2) {
        scale = std::min(width / kW, (height - kGap) / (2 * kH));
        const float dy = (kH * scale + kGap) / 2;
        at = {{0, dy, 0}, {0, -dy, 0}};
    } else {
        scale = std::min((width - kGap) / (2 * kW), (height - kGap) / (2 * kH));
        const float dx = (kW * scale + kGap) / 2, dy = (kH * scale + kGap) / 2;
        at = {{-dx, dy, 0}, {dx, dy, 0}, {0, -dy, 0}};
        if (n > 3) engine::Log::Warning("A help page shows at most three pictures; " + names[3] + " left out");
    }
    for (std::size_t i = 0; i < at.size() && i < names.size(); ++i) {
        GameObject* o = Child(names[i], at[i], box);
        o->GetTransform().SetLocalScale({scale, scale, 1});
        Picture(o, kIllustrations, names[i]);
        for (const AimPose& pose : kAimPoses)
            if (names[i] == pose.illustration) PictureGun(o, pose);
        for (const DragonPose& pose : kDragonPoses)
            if (names[i] == pose.illustration) PictureDragon(o, pose);
    }
}

// A two-way control-mode choice, button i for the gun's mode i: "ControlMode0" (a finger on the
// gun, pulled back; the default) and "ControlMode1" (a finger anywhere, the gun turning towards
// it), with a caption under each when given.
GenericRadioGroup* ControlModes(GameObject* parent, Vector3 local, float spacing, float scale,
                                const std::vector<std::string>& captions) {
    GameObject* g = Child("ControlModeGroup", local, parent);
    auto* group = g->AddComponent<GenericRadioGroup>();
    for (int i = 0; i < 2; ++i) {
        GameObject* o = Child("ControlMode" + std::to_string(i), {(i - 0.5f) * spacing, 0, 0}, g);
        o->GetTransform().SetLocalScale({scale, scale, 1});
        const AimPose& pose = kControlModePoses[i];
        Picture(o, kUi, pose.illustration);
        PictureGun(o, pose);
        auto* b = o->AddComponent<GenericRadioButton>();
        b->radioNormal = pose.illustration;
        b->radioSelected = std::string(pose.illustration) + "_selected";
        b->disabled = false;
        group->Buttons.push_back(b);
        if (i < static_cast<int>(captions.size()))
            Label(g, "Caption" + std::to_string(i), captions[i], {(i - 0.5f) * spacing, -130 * scale - 28, 0}, 36,
                  "body", kInkColor);
    }
    return group;
}

// A volume slider "<name>": a track of `width` with its knob "<knobName>" on a rail from the
// track's left end, the icon left of it.
GenericSlider* VolumeSlider(GameObject* parent, const std::string& name, const std::string& knobName, Vector3 local,
                            float width, const char* icon) {
    GameObject* o = Child(name, local, parent);
    auto* track = o->AddComponent<engine::SlicedSprite>();
    track->SetSprite(kUi, "slider_track");
    track->dimensions = {width, 48};
    track->borderLeft = track->borderRight = track->borderTop = track->borderBottom = 24;
    GameObject* rail = Child("KnobRail", {-width / 2, 0, -1}, o);
    GameObject* knob = Child(knobName, {0, 0, 0}, rail);
    Picture(knob, kUi, "slider_knob");
    // Wider than its art: a fingertip's 40 pixels on a small phone.
    knob->AddComponent<engine::BoxCollider>()->SetSize({110, 110, 1});
    knob->AddComponent<Knob>();
    auto* slider = o->AddComponent<GenericSlider>();
    slider->knobSprite = knob;
    Picture(Child("Icon", {-width / 2 - 90, 0, 0}, o), kUi, icon);
    return slider;
}

// ---- Panels -------------------------------------------------------------------------------------

GameObject* BuildHelpPanel(const std::string& id) {
    // An id the content does not know still gives a whole panel with an OK button, so it can be
    // closed; it just has no words or pictures.
    const HelpContent& c = Content();
    Page page;
    if (auto it = c.panels.find(id); it != c.panels.end()) {
        page = it->second;
    } else {
        engine::Log::Error("help.json has no panel \"" + id + "\"; it shows no text");
    }
    GameObject* root = GameObject::Create(id);
    // The frame lies at z 0, its contents at -1 and the button at -2: lower z is nearer to a
    // camera placed as the gallery's is, at z -1000.
    Frame(root, {0, 0, 0}, {1400, 900});
    Header(root, page.title, {0, 420, -1});
    Illustrations(root, page.illustrations, {0, 110, -1}, 560, 380);
    Body(root, page.text, {0, -185, -1}, 50, false);
    ButtonOK* ok = OkButton(root, {560, -330, -2});
    auto* panel = root->AddComponent<HelpPanel>();
    panel->okButton = ok;
    // HelpPanel compares this id when it closes, to tell whether to point at the second arrow
    // button.
    panel->helpId = id;
    return root;
}

GameObject* BuildPracticeGunCtrl() {
    const HelpContent& c = Content();
    GameObject* root = GameObject::Create("practice_gun_ctrl");
    Frame(root, {0, 0, 0}, {1400, 900});
    Header(root, c.practice.title, {0, 420, -1});
    GenericRadioGroup* group = ControlModes(root, {0, 110, -1}, 460, 1, c.practiceModes);
    Body(root, c.practice.text, {-40, -250, -1}, 44, false);
    ButtonOK* ok = OkButton(root, {560, -330, -2});
    auto* panel = root->AddComponent<HelpPanel>();
    panel->okButton = ok;
    panel->helpId = "practice_gun_ctrl";
    // The group is what sets this panel apart from the other help panels: with it, Dismiss takes
    // and saves the chosen mode.
    panel->ctrlRadioGroup = group;
    return root;
}

GameObject* BuildMainMenuHelp() {
    const HelpContent& c = Content();
    GameObject* root = GameObject::Create("MainMenuHelpPanel");
    GameObject* content = Child("Content", {0, 0, -5}, root);
    constexpr float kPageWidth = 2048;
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
        const Page& page = c.pages[i];
        // Pages stand side by side, one page width apart: the first at x 0, the second at 2048,
        // the third at 4096. The panel gets the same width as `screenWidth`, so both come from one
        // constant.
        GameObject* p = Child("Page" + std::to_string(i + 1), {kPageWidth * static_cast<float>(i), 0, 0}, content);
        Frame(p, {0, 40, 0}, {1760, 860});
        Header(p, page.title, {0, 455, -1});
        Illustrations(p, page.illustrations, {-430, 30, -1}, 760, 620);
        Body(p, page.text, {20, 40, -1}, 44, true);
    }
    // The pager and the OK button hang under the root and not under `content`, so they stay where
    // they are when the pages move.
    GameObject* pager = Child("Pager", {0, -445, -6}, root);
    GameObject* dot = Child("PagerDot", {0, 0, 0}, pager);
    dot->GetTransform().SetLocalScale({1.1f, 1.1f, 1});
    // One dot is built, whatever the number of pages; the panel receives it along with the count.
    Picture(dot, kUi, "page_dot_off");
    ButtonOK* ok = OkButton(root, {770, -440, -6});
    auto* panel = root->AddComponent<MainMenuHelpScreens>();
    panel->okButton = ok;
    panel->content = content;
    panel->pagerItem = dot;
    panel->screenWidth = kPageWidth;
    // At least one dot, even when the content has no page.
    panel->itemNumber = std::max(1, static_cast<int>(c.pages.size()));
    return root;
}

GameObject* BuildOptions() {
    const HelpContent& c = Content();
    auto text = [&c](const char* key) {
        auto it = c.options.find(key);
        return it == c.options.end() ? std::string() : it->second;
    };
    GameObject* root = GameObject::Create("OptionsPanel");
    Frame(root, {0, 0, 0}, {1400, 900});
    Header(root, text("title"), {0, 420, -1});
    auto rowLabel = [root](const std::string& name, const std::string& s, float y) {
        engine::TextLabel* l = Label(root, name, s, {-590, y, -1}, 52, "body", kInkColor);
        l->anchor = engine::TextAnchor::MiddleLeft;
        l->alignment = engine::TextAlignment::Left;
        l->Commit();
    };
    rowLabel("MusicLabel", text("music"), 250);
    GenericSlider* music = VolumeSlider(root, "MusicSlider", "MusicKnob", {200, 250, -1}, 600, "icon_music");
    rowLabel("SfxLabel", text("effects"), 120);
    GenericSlider* sfx = VolumeSlider(root, "SfxSlider", "SfxKnob", {200, 120, -1}, 600, "icon_sound_on");
    rowLabel("ControlLabel", text("control"), -60);
    GenericRadioGroup* modes = ControlModes(root, {200, -50, -1}, 330, 0.72f, c.optionModes);
    rowLabel("BloodLabel", text("blood"), -300);
    GameObject* blood = Child("BloodSwitch", {-150, -300, -1}, root);
    Picture(blood, kUi, "switch_off");
    // Taller than its art, for a fingertip on a small phone.
    if (const auto* art = blood->GetComponent<engine::Sprite>())
        blood->AddComponent<engine::BoxCollider>()->SetSize({art->Size().x, 110, 0.2f});
    auto* bloodSwitch = blood->AddComponent<ViolenceSwitch>();
    bloodSwitch->imageNormal = "switch_off";
    bloodSwitch->imageSelected = "switch_on";
    Picture(Child("Icon", {-160, 0, 0}, blood), kUi, "icon_blood");
    // The ads between screens, on the same row: the player's own way to turn them off.
    engine::TextLabel* adsLabel = Label(root, "AdBreaksLabel", text("ads"), {-30, -300, -1}, 52, "body", kInkColor);
    adsLabel->anchor = engine::TextAnchor::MiddleLeft;
    adsLabel->alignment = engine::TextAlignment::Left;
    GameObject* ads = Child("AdBreaksSwitch", {340, -300, -1}, root);
    Picture(ads, kUi, "switch_off");
    if (const auto* art = ads->GetComponent<engine::Sprite>())
        ads->AddComponent<engine::BoxCollider>()->SetSize({art->Size().x, 110, 0.2f});
    auto* adsSwitch = ads->AddComponent<AdBreaksSwitch>();
    adsSwitch->imageNormal = "switch_off";
    adsSwitch->imageSelected = "switch_on";
    ButtonOK* ok = OkButton(root, {560, -330, -2});
    auto* panel = root->AddComponent<OptionsPanel>();
    panel->musicSlider = music;
    panel->sfxSlider = sfx;
    panel->ctrlRadioGroup = modes;
    panel->bloodSwitch = bloodSwitch;
    panel->adBreaksSwitch = adsSwitch;
    panel->okButton = ok;
    return root;
}

// Has no text of its own: it is the template CreditsPanel gets for its lines, and `theText` holds
// what they show.
GameObject* BuildCreditsLine() {
    GameObject* root = GameObject::Create("CreditsLine");
    auto* label = root->AddComponent<engine::TextLabel>();
    label->font = "body";
    label->size = 50;
    label->SetColor(Color::White());
    return root;
}

GameObject* BuildCredits() {
    const HelpContent& c = Content();
    GameObject* root = GameObject::Create("CreditsPanel");
    Frame(root, {0, 0, 0}, {1400, 900});
    Header(root, c.creditsTitle, {0, 420, -1});
    ButtonOK* ok = OkButton(root, {560, -330, -2});
    auto* panel = root->AddComponent<CreditsPanel>();
    panel->okButton = ok;
    // Needs the line's template to be registered by the time this builder runs.
    panel->textLineTemplate = engine::Resources::Load(kCreditsLinePath);
    // A copy, so the panel's text does not change when Content() reads the files again.
    panel->theText = c.credits;
    return root;
}

GameObject* BuildHandSprite() {
    GameObject* root = GameObject::Create("Hand");
    Picture(root, kUi, "pointing_hand");
    root->AddComponent<Loop>();
    return root;
}

GameObject* BuildPointingHand() {
    GameObject* root = GameObject::Create("PointingHand");
    auto* hand = root->AddComponent<PointingHand>();
    // The hand comes in two templates: this outer object carries the PointingHand component and
    // refers to the picture's template, which has to be registered first.
    hand->handObject = engine::Resources::Load(kPointingHandSpritePath);
    hand->handDirection = HandDirections::BL;
    return root;
}

// The first builder for a path wins. A second call of RegisterHelpTemplates therefore changes
// nothing, and a path registered earlier elsewhere keeps its builder.
void RegisterOnce(const std::string& path, engine::Template::Builder builder) {
    if (!engine::Resources::Load(path)) engine::Resources::Register(path, std::move(builder));
}

}  // namespace

void RegisterHelpTemplates() {
    RegisterOnce(kMainMenuHelpPanelPath, BuildMainMenuHelp);
    for (const char* id : PrefKeys::helpPanels) {
        const std::string name = id;
        // The name is captured by value, because the builder can run long after this loop has
        // ended. The panel's id doubles as the last part of its path and as its key in help.json.
        RegisterOnce("Panels/" + name, [name] { return BuildHelpPanel(name); });
    }
    RegisterOnce(kPracticeGunCtrlPath, BuildPracticeGunCtrl);
    RegisterOnce(kOptionsPanelPath, BuildOptions);
    // Ahead of the credits panel, whose builder loads it; the hand sprite below precedes the
    // pointing hand for the same reason.
    RegisterOnce(kCreditsLinePath, BuildCreditsLine);
    RegisterOnce(kCreditsPanelPath, BuildCredits);
    RegisterOnce(kPointingHandSpritePath, BuildHandSprite);
    RegisterOnce(kPointingHandPath, BuildPointingHand);
}

}  // namespace hamfall
