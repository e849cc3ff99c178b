/*
 * Builds a scene with one of each interface control and a caption under or beside it that shows
 * the control's current state. BuildControlsGallery creates the managers first, then the camera,
 * world and panel, and last the controls, storing handles to them in one ControlsReadout. Control
 * callbacks change that readout's counters or its slider fill. Its Update polls the switches,
 * groups and slider every frame and rewrites the captions that differ. The small helpers at the
 * top make the objects, labels and button pictures.
 */
#include "app/ControlsGallery.h"

#include "combat/TouchManager.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/WorldTemplates.h"
#include "ui/BasicButton.h"
#include "ui/BasicSwitch.h"
#include "ui/GenericButton.h"
#include "ui/GenericRadioButton.h"
#include "ui/GenericRadioGroup.h"
#include "ui/GenericSlider.h"
#include "ui/Knob.h"
#include "ui/MenuButtonBase.h"
#include "ui/Radio.h"
#include "ui/RadioGroup.h"
#include "ui/ViolenceSwitch.h"
#include "util/SceneBuilding.h"

#include <array>
#include <cmath>
#include <string>

namespace hamfall {

namespace {

using namespace engine;

// The camera stands at z -1000, so a lower z is nearer to it: controls at -110 are in front of the
// panel at -100.
constexpr float kPanelZ = -100;
constexpr float kControlZ = -110;
constexpr float kTextZ = -2;  // in front of the object it labels
constexpr Color kCream{1, 0.97f, 0.88f, 1};

// The position is local when a parent is given and a world position otherwise. The parent is
// attached before the position is set, so that the local coordinates are measured from it.
GameObject* Object(const std::string& name, Vector3 position, Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name);
    if (parent) o->GetTransform().SetParent(parent, false);
    if (parent) {
        o->GetTransform().SetLocalPosition(position);
    } else {
        o->GetTransform().SetPosition(position);
    }
    return o;
}

// Font, size, colours and text are all set before the single Commit at the end. Code that changes
// a label later has to call Commit again, as ControlsReadout does.
TextLabel* Label(const std::string& name, const std::string& text, Vector3 position, float size, Transform* parent,
                 const std::string& font = "display", Color color = Color::White()) {
    TextLabel* label = Object(name, position, parent)->AddComponent<TextLabel>();
    label->font = font;
    label->size = size;
    label->SetColor(color);
    // Light text gets an ink outline so that it stands out from the pictures behind it. The red
    // channel alone decides, so white passes; at size 84 the outline is 6.72 wide.
    if (color.r > 0.9f) {
        label->outlineWidth = size * 0.08f;
        label->outlineColor = kInkColor;
    }
    label->SetText(text);
    label->Commit();
    return label;
}

// The z of the position is ignored and replaced by kControlZ, which is why callers pass 0 there.
// Without a parent, x and y are world coordinates.
TextLabel* Caption(const std::string& name, const std::string& text, Vector3 position) {
    return Label(name, text, {position.x, position.y, kControlZ}, 34, nullptr, "body", kInkColor);
}

Sprite* Image(GameObject* o, const std::string& sprite) {
    Sprite* s = o->AddComponent<Sprite>();
    s->SetSprite("ui", sprite);
    return s;
}

// Works for any component type that has imageNormal and imageSelected. The picture names are built
// from the colour: "green" gives "button_big_green" and "button_big_green_pressed", while an empty
// colour gives "button_big" and "button_big_pressed". Both pictures must therefore exist in the
// "ui" set for each colour used.
template <class Button>
Button* BigButton(const std::string& name, const std::string& colour, const std::string& text, Vector3 position) {
    GameObject* o = Object(name, position);
    const std::string base = colour.empty() ? "button_big" : "button_big_" + colour;
    Image(o, base);
    auto* button = o->AddComponent<Button>();
    button->imageNormal = base;
    button->imageSelected = base + "_pressed";
    Label("Label", text, {0, 8, kTextZ}, 54, &o->GetTransform());
    return button;
}

// Keeps the captions in step with what the controls report, and drives the slide-in demo.
class ControlsReadout : public Component {
public:
    // The readout refers to the other objects through handles and tests each result of Get before
    // using it, so an unset handle just leaves its caption alone.
    Handle<TextLabel> clicksText, switchText, violenceText, arrowText, modeText, sliderText;
    Handle<BasicSwitch> basicSwitch;
    Handle<ViolenceSwitch> violenceSwitch;
    Handle<RadioGroup> arrows;
    Handle<GenericRadioGroup> modes;
    Handle<GenericSlider> slider;
    Handle<SlicedSprite> fill;
    Handle<MenuButtonBase> menuButton;
    // These two are pushed in by callbacks, whereas the other controls are asked for their state
    // in Update.
    int clicks = 0;
    int violence = 0;
    bool menuShown = true;

    // Matches the initial menuShown of true. If one of them changes, the other has to follow, or
    // the first toggle would ask for the state already shown.
    void Start() override { MenuButtonBase::ShowChildren("menulevel1"); }

    // Flips the flag first and then acts on the new value, so menuShown tells the state last asked
    // for, even while the button is still moving.
    void ToggleMenuButton() {
        menuShown = !menuShown;
        if (menuShown) {
            MenuButtonBase::ShowChildren("menulevel1");
        } else {
            MenuButtonBase::HideChildren("menulevel1");
        }
    }

    void Update() override {
        // The menu button's caption fades with the button.
        if (const MenuButtonBase* m = menuButton.Get(); m && m->baseSprite) {
            // The caption is a separate label on a child object, so the alpha of the button's
            // sprite has to be copied to it by hand.
            if (TextLabel* text = m->GetGameObject().GetComponentInChildren<TextLabel>()) {
                const float alpha = m->baseSprite->GetColor().a;
                // Commits only when the alpha has changed, which spares the label a rebuild on
                // every frame the button stands still.
                if (text->GetColor().a != alpha) {
                    Color c = text->GetColor();
                    c.a = alpha;
                    text->SetColor(c);
                    // The outline has its own colour; without this line it would stay opaque
                    // around text that has faded away.
                    text->outlineColor.a = alpha;
                    text->Commit();
                }
            }
        }
        static const std::array<const char*, 5> kinds{"normal", "multi", "fire", "metal", "heavy"};
        static const std::array<const char*, 2> modeNames{"drag", "aim"};
        // The text is put together every frame, but Set drops it when nothing changed. Exactly 1
        // gives "1 click"; 0 and 2 give "0 clicks" and "2 clicks".
        Set(clicksText, "GenericButton: " + std::to_string(clicks) + (clicks == 1 ? " click" : " clicks"));
        if (const BasicSwitch* s = basicSwitch.Get())
            Set(switchText, std::string("BasicSwitch: ") + (s->switched ? "on" : "off"));
        Set(violenceText, "ViolenceSwitch: " + std::to_string(violence));
        if (const RadioGroup* g = arrows.Get()) {
            // The value indexes kinds, so anything outside 0 to 4 is shown as "?" instead of
            // reading past the array. A type added to kinds needs the bound 5 raised too.
            const int k = g->GetSelectedArrowType();
            Set(arrowText, std::string("RadioGroup: ") + (k >= 0 && k < 5 ? kinds[k] : "?"));
        }
        if (const GenericRadioGroup* g = modes.Get()) {
            const int i = g->GetSelectedIndex();
            Set(modeText, std::string("GenericRadioGroup: ") + (i >= 0 && i < 2 ? modeNames[i] : "?"));
        }
        if (const GenericSlider* s = slider.Get()) {
            // Rounds to the nearest whole percent, where a plain cast would cut off: 0.29 may come
            // out just below 29 as a float product and would then show as 28.
            const int percent = static_cast<int>(std::lround(s->GetValue() * 100));
            Set(sliderText, "GenericSlider: " + std::to_string(percent) + "%");
        }
    }

    // Resizes the fill so that its left end stays at the track's left end. With a slider width of
    // 700 and a value of 0.75, the fill is 525 wide and centred at -350 + 262.5 = -87.5. At 0.05
    // the product 35 is raised to 48 and the centre is -326, which again puts the left edge at
    // -350.
    void ShowFill(float value) {
        SlicedSprite* f = fill.Get();
        const GenericSlider* s = slider.Get();
        // Both handles are filled only after the slider's callback is attached, so a call that
        // comes before then has nothing to resize and returns.
        if (!f || !s) return;
        const float width = s->sliderDimensions.x;
        // Never narrower than its two rounded ends.
        const float w = std::max(48.0f, width * value);
        f->dimensions = {w, 48};
        f->GetTransform().SetLocalPosition({-width / 2 + w / 2, 0, -0.5f});
    }

    void ReportFields(Fields& f) const override { f("clicks", clicks)("violence", violence)("menuShown", menuShown); }

private:
    // Compares with the label's present text first, because Update calls this every frame and an
    // unchanged caption needs no new Commit.
    static void Set(const Handle<TextLabel>& h, const std::string& text) {
        TextLabel* label = h.Get();
        if (!label || label->Text() == text) return;
        label->SetText(text);
        label->Commit();
    }
};

void BuildControlsGallery() {
    // The managers come before the controls, since the violence switch's caption and the
    // control-mode group take their starting values from the GameManager. The audio and game
    // managers are created only when there is no instance yet.
    TouchManager::Create();
    if (!GameAudioManager::GetInstance()) GameAudioManager::Create();
    if (!GameManager::GetInstance()) GameManager::Create();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // Centres the view: with a fitWidth of 2048 and x at 1024, world x runs from 0 to 2048 across
    // the screen.
    cam->GetTransform().SetPosition({1024, 768, -1000});
    cam->AddComponent<Camera>()->fitWidth = 2048;
    Object("Anchor_MC", {1024, 768, 0});

    // World templates are registered only if world 3 cannot be loaded yet, so a run that has
    // registered them already does not do it twice.
    if (!Resources::Load(WorldTemplatePath(3))) RegisterWorldTemplates();
    Instantiate(Resources::Load(WorldTemplatePath(3)), {0, 0, 0}, {0, 0, 0});

    GameObject* panel = Object("Panel", {1024, 590, kPanelZ});
    // Stretched whole: its frame is thin enough to take the small change of proportion.
    Image(panel, "panel");
    // Scales a picture taken as 1400 by 900 to 1900 by 1080, by about 1.36 across and 1.2 up.
    // Centred on (1024, 590), it covers x 74 to 1974 and y 50 to 1130.
    panel->GetTransform().SetLocalScale({1900.0f / 1400, 1080.0f / 900, 1});
    Label("Title", "Controls", {1024, 1060, kControlZ}, 84, nullptr);

    auto* readout = GameObject::Create("ControlsReadout")->AddComponent<ControlsReadout>();
    // The callbacks below capture this handle by value rather than the raw pointer, and do nothing
    // if the readout no longer exists when they run.
    Handle<ControlsReadout> rd(readout);

    // Buttons.
    BigButton<BasicButton>("ButtonBasic", "", "Press", {400, 880, kControlZ});
    Caption("CaptionBasic", "BasicButton", {400, 775, 0});
    auto* generic = BigButton<GenericButton>("ButtonGeneric", "green", "Count", {880, 880, kControlZ});
    generic->onClick.Subscribe([rd] {
        if (ControlsReadout* r = rd.Get()) ++r->clicks;
    });
    readout->clicksText = Caption("CaptionGeneric", "", {880, 775, 0});
    auto* menu = BigButton<MenuButtonBase>("ButtonMenuSlide", "blue", "Slide", {1360, 880, kControlZ});
    // The same string that ControlsReadout passes to ShowChildren and HideChildren, so it has to
    // change in all of those places together.
    menu->GetGameObject().SetTag("menulevel1");
    readout->menuButton = menu;
    // The visible place is where the button is created; the hidden one is 60 units lower, so the
    // slide is a short drop.
    menu->visibleDestPos = {1360, 880, kControlZ};
    menu->hiddenDestPos = {1360, 820, kControlZ};
    Caption("CaptionMenu", "MenuButtonBase", {1360, 775, 0});
    {
        GameObject* o = Object("ButtonToggleSlide", {1730, 880, kControlZ});
        Image(o, "button_round_pink");
        auto* toggle = o->AddComponent<GenericButton>();
        toggle->imageNormal = "button_round_pink";
        toggle->imageSelected = "button_round_pink_pressed";
        toggle->onClick.Subscribe([rd] {
            if (ControlsReadout* r = rd.Get()) r->ToggleMenuButton();
        });
        Image(Object("Icon", {0, 6, kTextZ}, &o->GetTransform()), "icon_restart");
        Caption("CaptionToggle", "slide out / in", {1730, 775, 0});
    }

    // The arrow selector, with the counts the game holds.
    GameObject* group = Object("ArrowButtonContainer", {1024, 660, kControlZ});
    auto* arrows = group->AddComponent<RadioGroup>();
    static const std::array<const char*, 5> kinds{"normal", "multi", "fire", "metal", "heavy"};
    static const std::array<const char*, 5> names{"RadioNormal", "RadioMulti", "RadioFire", "RadioMetal", "RadioHeavy"};
    for (int i = 0; i < 5; ++i) {
        // Spaces the five buttons evenly around the group's centre: (i - 2) * 190 gives -380,
        // -190, 0, 190 and 380.
        GameObject* o = Object(names[i], {(i - 2) * 190.0f, 0, 0}, &group->GetTransform());
        // Every state picture shares this stem; for "fire" the names run from "radio_fire_normal"
        // to "radio_fire_upgraded_selected".
        const std::string k = std::string("radio_") + kinds[i];
        Image(o, k + "_normal");
        auto* radio = o->AddComponent<Radio>();
        radio->radioNormal = k + "_normal";
        radio->radioSelected = k + "_selected";
        radio->radioDisabled = k + "_disabled";
        radio->upgradedNormal = k + "_upgraded";
        radio->upgradedSelected = k + "_upgraded_selected";
        radio->disabled = false;
        Label("Label", "", {0, -55, kTextZ}, 36, &o->GetTransform(), "body");
        // Buttons go into the group from left to right, in the order of kinds and names, which
        // have to stay parallel.
        arrows->Buttons.push_back(radio);
    }
    readout->arrows = arrows;
    readout->arrowText = Caption("CaptionArrows", "", {1024, 540, 0});

    // Switches.
    {
        GameObject* o = Object("SwitchBasic", {330, 390, kControlZ});
        Image(o, "switch_off");
        auto* s = o->AddComponent<BasicSwitch>();
        s->imageNormal = "switch_off";
        s->imageSelected = "switch_on";
        readout->basicSwitch = s;
        readout->switchText = Caption("CaptionSwitch", "", {330, 305, 0});
    }
    {
        GameObject* o = Object("SwitchViolence", {700, 390, kControlZ});
        Image(o, "switch_off");
        auto* s = o->AddComponent<ViolenceSwitch>();
        s->imageNormal = "switch_off";
        s->imageSelected = "switch_on";
        s->SetCallback([rd](int value) {
            if (ControlsReadout* r = rd.Get()) r->violence = value;
        });
        // The callback only brings later values, so the caption starts from the setting the
        // GameManager holds. Without a manager it stays at 0.
        if (const GameManager* gm = GameManager::GetInstance()) readout->violence = gm->GetViolence();
        Image(Object("Icon", {-140, 0, 0}, &o->GetTransform()), "icon_blood");
        readout->violenceSwitch = s;
        readout->violenceText = Caption("CaptionViolence", "", {660, 305, 0});
    }

    // The control-mode group of the options.
    {
        GameObject* g = Object("ControlModeGroup", {1380, 380, kControlZ});
        auto* modes = g->AddComponent<GenericRadioGroup>();
        static const std::array<const char*, 2> modeSprites{"control_mode_drag", "control_mode_aim"};
        static const std::array<const char*, 2> modeNames{"RadioDrag", "RadioAim"};
        for (int i = 0; i < 2; ++i) {
            // Places the two buttons at -165 and 165, on either side of the group's centre.
            GameObject* o = Object(modeNames[i], {(i - 0.5f) * 330, 0, 0}, &g->GetTransform());
            Image(o, modeSprites[i]);
            auto* b = o->AddComponent<GenericRadioButton>();
            b->radioNormal = modeSprites[i];
            b->radioSelected = std::string(modeSprites[i]) + "_selected";
            b->disabled = false;
            modes->Buttons.push_back(b);
        }
        // Index 0 is drag and 1 is aim, the same order as modeSprites here and modeNames in the
        // readout's Update. Any true value of GetControl selects aim.
        if (const GameManager* gm = GameManager::GetInstance()) modes->DeafaultIndex = gm->GetControl() ? 1 : 0;
        readout->modes = modes;
        readout->modeText = Caption("CaptionModes", "", {1380, 242, 0});
    }

    // A volume slider: the knob runs on a rail from the track's left end.
    {
        GameObject* o = Object("SliderMusic", {900, 160, kControlZ});
        auto* track = o->AddComponent<SlicedSprite>();
        track->SetSprite("ui", "slider_track");
        track->dimensions = {700, 48};
        // A border of 24 is half the height of 48, so the two ends together take up 48 units.
        // ShowFill's lower limit for the width comes from this.
        track->borderLeft = track->borderRight = track->borderTop = track->borderBottom = 24;
        auto* fill = Object("Fill", {0, 0, -0.5f}, &o->GetTransform())->AddComponent<SlicedSprite>();
        fill->SetSprite("ui", "slider_fill");
        fill->borderLeft = fill->borderRight = fill->borderTop = fill->borderBottom = 24;
        // The rail's origin is the left end of the 700-wide track, so the knob's local x counts
        // from 0 there. Its z of -1 keeps the knob in front of the fill at -0.5.
        GameObject* rail = Object("KnobRail", {-350, 0, -1}, &o->GetTransform());
        GameObject* knob = Object("Knob", {0, 0, 0}, &rail->GetTransform());
        Image(knob, "slider_knob");
        knob->AddComponent<BoxCollider>()->SetSize({90, 90, 1});
        knob->AddComponent<Knob>();
        auto* slider = o->AddComponent<GenericSlider>();
        slider->knobSprite = knob;
        slider->defaultValue = 0.75f;
        slider->SetCallback([rd](float value, bool /*updating*/) {
            if (ControlsReadout* r = rd.Get()) r->ShowFill(value);
        });
        Image(Object("Icon", {-430, 0, 0}, &o->GetTransform()), "icon_music");
        readout->slider = slider;
        readout->fill = fill;
        readout->sliderText = Caption("CaptionSlider", "", {1600, 160, 0});
        // Gives the fill the size and place ShowFill works out for the default of 0.75, 525 wide
        // and centred at -87.5, so it looks right before any callback. A new defaultValue or track
        // width has to be repeated in these two lines.
        fill->dimensions = {700 * 0.75f, 48};
        fill->GetTransform().SetLocalPosition({-350 + 700 * 0.75f / 2, 0, -0.5f});
    }
}

}  // namespace

void RegisterControlsGallery() { SceneManager::Register("_controls", BuildControlsGallery); }

}  // namespace hamfall
