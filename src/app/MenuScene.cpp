#include "app/MenuScene.h"

#include "ads/AdmobBanner.h"
#include "app/SceneBase.h"
#include "app/StartupScene.h"
#include "engine/Color.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "game/MenuScript.h"
#include "game/WorldTemplates.h"
#include "ui/BackKey.h"
#include "ui/ButtonAchievements.h"
#include "ui/ButtonCredits.h"
#include "ui/ButtonHelpScreens.h"
#include "ui/ButtonOptions.h"
#include "ui/ButtonPlay.h"
#include "ui/ButtonViewMovie.h"
#include "ui/MenuButtonBack.h"
#include "ui/MenuButtonBackNewGame.h"
#include "ui/MenuButtonContinue.h"
#include "ui/MenuButtonNew.h"
#include "ui/MenuButtonNewReset.h"
#include "ui/MenuButtonNewStart.h"
#include "util/SceneBuilding.h"
#include "util/View.h"

#include <algorithm>

#include <string>

namespace hamfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// A larger z than the buttons, the pigs and the banner have, which puts the world behind them.
constexpr float kWorldZ = 120;

// The column of menu buttons hangs from the top of the screen, under the title.
constexpr Vector3 kHolderPosition{0, -600, -50};
// Rows 0, 1 and 2 lie at y 0, -185 and -370 below the holder.
constexpr float kRowStep = 185;
constexpr float kButtonScale = 1.15f;
constexpr float kPlayScale = 1.35f;
// Hidden levels wait off screen: the first and third to the left, the second to the right,
// so that going deeper slides one level out while the next comes in from the other side.
constexpr float kHiddenLeft = -1500;
constexpr float kHiddenRight = 1500;

// The round buttons stand in a column along the right edge.
constexpr Vector3 kRoundFirst{900, -130, -50};
constexpr float kRoundStep = 175;

// The layout is drawn for a view at least as tall as a 16:9 screen's; a wider screen shows less
// height, so the columns and the title close up and shrink in proportion to stay on it.
constexpr float kLayoutHeight = 1152;

float LayoutFit() { return std::min(1.0f, static_cast<float>(View::TopEdge()) / kLayoutHeight); }

// A menu button's caption and icon fade with its button, which fades only its own sprite.
class MenuCaptionFade : public engine::Component {
public:
    // Set by LevelButton once the component is added; while it is empty, LateUpdate does nothing.
    engine::Handle<engine::Sprite> button;
    // No real alpha is -1, so the first LateUpdate always copies the button's alpha, even when
    // that is 0.
    float shownAlpha = -1;

    void LateUpdate() override {
        const engine::Sprite* sprite = button.Get();
        if (!sprite) return;
        const float alpha = sprite->GetColor().a;
        // An exact comparison is enough, since shownAlpha is a plain copy of the same value. It
        // spares the search through the children while nothing fades.
        if (alpha == shownAlpha) return;
        shownAlpha = alpha;
        for (engine::TextLabel* text : GetGameObject().GetComponentsInChildren<engine::TextLabel>(true)) {
            // Only the alpha is replaced, so each label keeps its own colour.
            Color c = text->GetColor();
            c.a = alpha;
            // The outline is drawn in the same image, so the colour's alpha fades it too.
            text->SetColor(c);
        }
    }

    void ReportFields(engine::Fields& f) const override { f("shownAlpha", shownAlpha); }
};

// Gives null when no object has that name, so the anchors must be made before any button that
// hangs from them.
Transform* Anchor(const char* name) {
    GameObject* anchor = GameObject::Find(name);
    return anchor ? &anchor->GetTransform() : nullptr;
}

engine::TextLabel* Caption(Transform* parent, const std::string& text, Vector3 local, float size) {
    auto* label = MakeChild("Caption", local, parent)->AddComponent<engine::TextLabel>();
    label->font = "display";
    label->size = size;
    label->SetColor(Color::White());
    // The outline grows with the text: size 60 gets a width of 5.4.
    label->outlineWidth = size * 0.09f;
    label->outlineColor = kInkColor;
    label->SetText(text);
    label->Commit();
    return label;
}

struct MenuButtonLook {
    const char* name;
    const char* caption;
    const char* art;  // button_big and its colour
};

// One button of a menu level, shown at the start or waiting hidden.
// `visible` and `scale` are already fitted to the view; the hidden places stay off screen as they are.
template <class Button>
Button* LevelButton(Transform* holder, const MenuButtonLook& look, const char* tag, Vector3 visible, float hiddenX,
                    float scale, bool shown) {
    // Only x differs, so a button slides straight sideways in its own row. CONTINUE, for example,
    // goes between {1500, 0, 0} and {0, 0, 0}, measured from the holder.
    const Vector3 hidden{hiddenX, visible.y, visible.z};
    GameObject* o = MakeChild(look.name, shown ? visible : hidden, holder);
    o->SetTag(tag);
    o->GetTransform().SetLocalScale({scale, scale, 1});
    auto* sprite = o->AddComponent<engine::Sprite>();
    sprite->SetSprite("ui", look.art);
    auto* button = o->AddComponent<Button>();
    button->imageNormal = look.art;
    // The pressed art is found by name, "button_big_red" giving "button_big_red_pressed", so new
    // art needs both sprites.
    button->imageSelected = std::string(look.art) + "_pressed";
    button->visibleDestPos = visible;
    button->hiddenDestPos = hidden;
    if (!shown) {
        // Position alone does not make a level hidden: the button is also switched off and its
        // sprite made transparent. The caption is still created opaque, and MenuCaptionFade brings
        // it down to 0 on its first LateUpdate.
        button->buttonEnabled = false;
        sprite->SetColor({1, 1, 1, 0});
    }
    // Just above the middle: the art's lower edge is its shadow.
    Caption(&o->GetTransform(), look.caption, {0, 8, -2}, 60);
    o->AddComponent<MenuCaptionFade>()->button = sprite;
    return button;
}

template <class Button>
Button* RoundButton(const char* name, const char* colour, const char* icon, int row) {
    const float fit = LayoutFit();
    const Vector3 at{kRoundFirst.x, (kRoundFirst.y - kRoundStep * static_cast<float>(row)) * fit, kRoundFirst.z};
    GameObject* o = MakeChild(name, at, Anchor("Anchor_TC"));
    o->GetTransform().SetLocalScale({fit, fit, 1});
    const std::string art = std::string("button_round_") + colour;
    o->AddComponent<engine::Sprite>()->SetSprite("ui", art);
    auto* button = o->AddComponent<Button>();
    button->imageNormal = art;
    button->imageSelected = art + "_pressed";
    MakeChild("Icon", {0, 6, -1}, &o->GetTransform())->AddComponent<engine::Sprite>()->SetSprite("ui", icon);
    return button;
}

void CreateMenuButtons() {
    const float fit = LayoutFit();
    const Vector3 holderAt{kHolderPosition.x, kHolderPosition.y * fit, kHolderPosition.z};
    GameObject* holder = MakeChild("MenuButtonHolder", holderAt, Anchor("Anchor_TC"));
    holder->SetTag("menubuttonholder");
    Transform* h = &holder->GetTransform();
    const auto row = [fit](int i) { return Vector3{0, -kRowStep * fit * static_cast<float>(i), 0}; };
    const float buttonScale = kButtonScale * fit;

    LevelButton<ButtonPlay>(h, {"ButtonPlay", "PLAY", "button_big_green"}, "menulevel1",
                            row(0) + Vector3{0, -90 * fit, 0}, kHiddenLeft, kPlayScale * fit, true);

    auto* resume = LevelButton<MenuButtonContinue>(h, {"MenuButtonContinue", "CONTINUE", "button_big_green"},
                                                   "menulevel2", row(0), kHiddenRight, buttonScale, false);
    resume->imageDisabled = "button_big_disabled";
    LevelButton<MenuButtonNew>(h, {"MenuButtonNew", "NEW GAME", "button_big_blue"}, "menulevel2", row(1), kHiddenRight,
                               buttonScale, false);
    LevelButton<MenuButtonBack>(h, {"MenuButtonBack", "BACK", "button_big"}, "menulevel2", row(2), kHiddenRight,
                                buttonScale, false);

    LevelButton<MenuButtonNewStart>(h, {"MenuButtonNewStart", "START", "button_big_green"}, "menulevel3", row(0),
                                    kHiddenLeft, buttonScale, false);
    LevelButton<MenuButtonNewReset>(h, {"MenuButtonNewReset", "RESET ALL", "button_big_red"}, "menulevel3", row(1),
                                    kHiddenLeft, buttonScale, false);
    LevelButton<MenuButtonBackNewGame>(h, {"MenuButtonBackNewGame", "BACK", "button_big"}, "menulevel3", row(2),
                                       kHiddenLeft, buttonScale, false);
}

void BuildMenu() {
    CreateCameraAndAnchors();
    CreateSingletons();
    if (!engine::Resources::Load(WorldTemplatePath(1))) RegisterWorldTemplates();
    engine::Instantiate(engine::Resources::Load(WorldTemplatePath(1)), {0, 0, kWorldZ}, {0, 0, 0});

    GameObject* pigs = MakeChild("MenuPigs", {330, -60, -20}, Anchor("Anchor_LC"));
    pigs->GetTransform().SetLocalScale({0.85f, 0.85f, 1});
    pigs->AddComponent<engine::Sprite>()->SetSprite("ui", "menu_background_pigs");
    CreateTitleBanner(0, -230 * LayoutFit(), -30, 0.85f * LayoutFit(), Anchor("Anchor_TC"));

    GameObject::Create("MenuScript")->AddComponent<MenuScript>();
    CreateMenuButtons();

    RoundButton<ButtonHelpScreens>("ButtonHelpScreens", "blue", "icon_help", 0);
    RoundButton<ButtonOptions>("ButtonOptions", "green", "icon_options", 1);
    RoundButton<ButtonCredits>("ButtonCredits", "pink", "icon_credits", 2);
    RoundButton<ButtonViewMovie>("ButtonViewMovie", "red", "icon_movie", 3);
    RoundButton<ButtonAchievements>("ButtonAchievements", "blue", "icon_achievements", 4);

    // The menu's banner, on the ground in the corner the menu leaves free (at the top it touched the title); never over
    // play, as the ad manager takes it down with the menu.
    auto* banner = GameObject::Create("MenuBanner")->AddComponent<Orvane::AdManagement::AdmobBanner>();
    banner->adSize = Orvane::AdManagement::BannerType::Small;
    banner->adPosition = Orvane::AdManagement::BannerPosition::BottomLeft;

    // Esc and the phone's back key: back a level, and on the first a question before quitting.
    GameObject::Create("MenuKeys")->AddComponent<BackKey>()->where = BackKey::Where::MENU;
}

}  // namespace

// Hands over only the function; the menu's objects are made when BuildMenu is called.
void RegisterMenuScene() { engine::SceneManager::Register("_menu", BuildMenu); }

}  // namespace hamfall
