#include "app/WinnerScene.h"

#include "app/SceneBase.h"
#include "combat/DragonTemplates.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "game/EndScroller.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/WorldTemplates.h"
#include "ui/ButtonMenuWinner.h"
#include "util/ContentFile.h"
#include "util/SceneBuilding.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>

namespace hamfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using nlohmann::json;

constexpr float kWorldZ = 120;
constexpr float kPictureZ = 100;
constexpr float kCreditsZ = -40;
// The highest the rolling block may reach before it starts again, less the half screen it
// starts below the centre: lines further down than this would be cut off by the restart.
constexpr float kLongestRoll = EndScroller::kEndY - 768 - 200;
// Top right, under the top of the screen: clear of the credits rolling up the middle and of
// the heroes at the bottom of the picture.
constexpr Vector3 kMenuButtonPosition{790, -100, -60};
// Fluffy on the hill beside the hero, in front of the picture (from its centre): drawn with his
// frames of play so he is the dragon the player knows.
constexpr Vector3 kDragonPosition{850, -335, kPictureZ - 10};
constexpr float kDragonScale = 0.8f;

engine::TextLabel* Label(Transform* parent, const std::string& text, Vector3 local, const std::string& font, float size,
                         Color color) {
    auto* label = MakeChild("Line", local, parent)->AddComponent<engine::TextLabel>();
    label->font = font;
    label->size = size;
    label->SetColor(color);
    // The outline grows with the text but is at least 3 wide: size 64 gives 5.12, while size 30
    // would give 2.4 and gets 3.
    label->outlineWidth = std::max(3.0f, size * 0.08f);
    label->outlineColor = kInkColor;
    label->SetText(text);
    label->Commit();
    return label;
}

// Stacks the lines downwards from y 0 as children of one object, so that EndScroller has a single
// object to move and the lines keep their distances.
void CreateCredits(const EndCredits& credits) {
    GameObject* middle = GameObject::Find("Anchor_MC");
    GameObject* roll =
        MakeChild("EndCredits", {0, EndScroller::kStartY, kCreditsZ}, middle ? &middle->GetTransform() : nullptr);
    float y = 0;
    for (const EndCreditLine& line : credits.lines) {
        // y runs negative, so -y is the height used by the lines before this one. The test comes
        // before the line is made, which means the last line kept may still reach a little past
        // the limit.
        if (-y > kLongestRoll) {
            engine::Log::Warning("The end credits are longer than one roll; the rest is left out");
            break;
        }
        // An empty line makes no label but still takes its space below, so it serves as a gap
        // between blocks.
        if (!line.text.empty()) Label(&roll->GetTransform(), line.text, {0, y, 0}, line.font, line.size, line.color);
        // The step depends on the size of the line just placed: size 64 with spacing 1.4 moves the
        // next line down by 89.6.
        y -= line.size * credits.spacing;
    }
    // Added after the loop, when the block has all its lines.
    roll->AddComponent<EndScroller>();
}

void CreateMenuButton(const std::string& caption) {
    GameObject* top = GameObject::Find("Anchor_TC");
    GameObject* o = MakeChild("ButtonMenuWinner", kMenuButtonPosition, top ? &top->GetTransform() : nullptr);
    // The icon and caption are children of the button, so this scale shrinks them with it: the
    // caption's size of 62 shows as about 52.7.
    o->GetTransform().SetLocalScale({0.85f, 0.85f, 1});
    o->AddComponent<engine::Sprite>()->SetSprite("ui", "button_big_green");
    auto* button = o->AddComponent<ButtonMenuWinner>();
    button->imageNormal = "button_big_green";
    button->imageSelected = "button_big_green_pressed";
    MakeChild("Icon", {-125, 8, -1}, &o->GetTransform())->AddComponent<engine::Sprite>()->SetSprite("ui", "icon_home");
    Label(&o->GetTransform(), caption, {40, 8, -2}, "display", 62, Color::White());
}

void BuildWinner() {
    CreateCameraAndAnchors();
    CreateSingletons();
    // Behind the winner picture, so the scene is whole even where the picture is missing.
    if (!engine::Resources::Load(WorldTemplatePath(1))) RegisterWorldTemplates();
    engine::Instantiate(engine::Resources::Load(WorldTemplatePath(1)), {0, 0, kWorldZ}, {0, 0, 0});
    GameObject* middle = GameObject::Find("Anchor_MC");
    MakeChild("WinnerPicture", {0, 0, kPictureZ}, middle ? &middle->GetTransform() : nullptr)
        ->AddComponent<engine::Sprite>()
        ->SetSprite("intro", "winner");
    GameObject* dragon = MakeChild("WinnerDragon", kDragonPosition, middle ? &middle->GetTransform() : nullptr);
    dragon->GetTransform().SetLocalScale({kDragonScale, kDragonScale, 1});
    dragon->AddComponent<engine::Sprite>()->SetSprite(kDragonCollection, "fluffy_vhappy_2");

    const EndCredits credits = LoadEndCredits(engine::GamePaths::Content("endcredits.json"));
    CreateCredits(credits);
    CreateMenuButton(credits.menuCaption);
}

// Past any text the screen holds: a typo such as 1e9 would have the font rasterise a glyph of
// gigapixels.
constexpr double kMaxSize = 1000;
constexpr double kMaxSpacing = 100;

bool SizeOf(const json& j, float& out) {
    if (!j.is_number() || !(j.get<double>() > 0 && j.get<double>() <= kMaxSize)) return false;
    out = j.get<float>();
    return true;
}

Color ReadColor(const json& j, Color fallback, const std::string& where) {
    // Each channel from 0 to 1 (a number past a float would be read as infinity).
    if (!j.is_array() || j.size() < 3 || j.size() > 4 || !std::all_of(j.begin(), j.end(), [](const json& v) {
            return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1;
        })) {
        engine::Log::Error(where + ": the colour is not a list of 3 or 4 numbers; the style's colour is used");
        return fallback;
    }
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

}  // namespace

EndCredits LoadEndCredits(const std::string& path) {
    EndCredits credits;
    // A syntax error is logged with its line and column first.
    const json doc = ReadContentJson(path);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Cannot read the end credits " + path + "; they stay empty");
        return credits;
    }
    if (doc.contains("spacing")) {
        if (doc["spacing"].is_number() && doc["spacing"].get<double>() > 0 &&
            doc["spacing"].get<double>() <= kMaxSpacing) {
            credits.spacing = doc["spacing"].get<float>();
        } else {
            engine::Log::Error(path + ": \"spacing\" is not a number above 0; the default is used");
        }
    }
    if (doc.contains("menu")) {
        if (doc["menu"].is_string()) {
            credits.menuCaption = doc["menu"].get<std::string>();
        } else {
            engine::Log::Error(path + ": \"menu\" is not a text; " + credits.menuCaption + " is used");
        }
    }

    // Named styles keep the lines short: a line names its style and may change what it needs.
    std::map<std::string, EndCreditLine> styles;
    if (doc.contains("styles") && doc["styles"].is_object()) {
        for (const auto& [name, s] : doc["styles"].items()) {
            EndCreditLine style;
            if (!s.is_object()) continue;
            if (s.contains("font") && s["font"].is_string()) style.font = s["font"].get<std::string>();
            if (s.contains("size") && !SizeOf(s["size"], style.size))
                engine::Log::Error(path + " style " + name +
                                   ": the size is not above 0 and at most 1000; the default is used");
            if (s.contains("color")) style.color = ReadColor(s["color"], style.color, path + " style " + name);
            styles[name] = style;
        }
    }
    const json lines = doc.value("lines", json::array());
    if (!lines.is_array()) {
        engine::Log::Error(path + ": \"lines\" is not a list; the credits stay empty");
        return credits;
    }
    int number = 0;
    for (const json& entry : lines) {
        ++number;
        const std::string where = path + " line " + std::to_string(number);
        EndCreditLine line;
        if (entry.is_string()) {
            line.text = entry.get<std::string>();
        } else if (entry.is_object()) {
            if (entry.contains("style")) {
                const std::string style = entry["style"].is_string() ? entry["style"].get<std::string>() : "";
                if (auto found = styles.find(style); found != styles.end()) {
                    line = found->second;
                } else {
                    engine::Log::Error(where + ": no style '" + style + "'; drawn plain");
                }
            }
            if (entry.contains("text") && entry["text"].is_string()) line.text = entry["text"].get<std::string>();
            if (entry.contains("font") && entry["font"].is_string()) line.font = entry["font"].get<std::string>();
            if (entry.contains("size") && !SizeOf(entry["size"], line.size)) line.size = 0;
            if (entry.contains("color")) line.color = ReadColor(entry["color"], line.color, where);
        } else {
            engine::Log::Error(where + " is neither a text nor an object; left out");
            continue;
        }
        if (line.size <= 0) {
            engine::Log::Error(where + ": the size is not above 0; the default is used");
            line.size = EndCreditLine{}.size;
        }
        credits.lines.push_back(std::move(line));
    }
    return credits;
}

void RegisterWinnerScene() { engine::SceneManager::Register("_winner", BuildWinner); }

}  // namespace hamfall
