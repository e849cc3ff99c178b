#include "app/IntroScene.h"

#include "app/SceneBase.h"
#include "combat/DragonTemplates.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "game/IntroScript.h"
#include "game/ParentColor.h"
#include "game/ScreenAnchor.h"
#include "ui/ButtonSkipIntro.h"
#include "util/ContentFile.h"
#include "util/SceneBuilding.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace hamfall {

namespace {

using engine::GameObject;
using nlohmann::json;

constexpr const char* kCollection = "intro";
constexpr const char* kTable = "intro_table";
constexpr float kTableZ = 100;
constexpr float kTableHeight = 1536;
// Bounds of the designer's numbers, far past any the intro needs.
constexpr double kMaxSpeed = 100000;
constexpr double kMaxTransform = 60;

// Top right, a thumb's width in from the corner.
constexpr engine::Vector3 kSkipPosition{900, -110, -60};

// Fluffy in the story's pictures, drawn with his frames of play over art left empty for him (in
// the picture's units from its centre, turned by `turn` degrees), so he is the dragon the player
// then meets in play.
struct DragonInPicture {
    const char* picture;
    const char* frame;
    engine::Vector3 at;
    float scale;
    float turn;
};

constexpr DragonInPicture kDragonInPictures[] = {
    {"intro_1", "fluffy_smile_1", {234, -52, -0.2f}, 0.36f, -8},  // asleep in the hammock
    {"intro_5", "fluffy_fire_1", {124, -114, -0.2f}, 0.66f, 0},   // huffing at the empty shelf
    {"intro_6", "fluffy_vhappy_2", {214, 76, -0.2f}, 0.5f, 8},    // glad of the gun
    {"intro_7", "fluffy_idle_1", {-46, -174, -0.2f}, 0.36f, 0},   // by the gun, as in play
    {"intro_8", "fluffy_cheer_1", {14, -34, -0.2f}, 0.44f, -10},  // cheering with the hero
};

void AddDragon(GameObject* picture, const std::string& id) {
    for (const DragonInPicture& d : kDragonInPictures) {
        if (id != d.picture) continue;
        GameObject* dragon = MakeChild("IntroDragon", d.at, &picture->GetTransform());
        dragon->GetTransform().SetLocalScale({d.scale, d.scale, 1});
        dragon->GetTransform().SetLocalEulerAngles({0, 0, d.turn});
        dragon->AddComponent<engine::Sprite>()->SetSprite(kDragonCollection, d.frame);
        // The last picture fades to black at the end, and he with it.
        dragon->AddComponent<ParentColor>();
    }
}

void RegisterPictures(const std::vector<IntroImage>& images) {
    for (const IntroImage& image : images) {
        const std::string path = IntroTemplatePath(image.id);
        if (engine::Resources::Load(path)) continue;
        engine::Resources::Register(path, [id = image.id] {
            GameObject* picture = GameObject::Create(id);
            auto* sprite = picture->AddComponent<engine::Sprite>();
            sprite->SetSprite(kCollection, id);
            if (sprite->SpriteId() < 0) engine::Log::Warning("Intro picture '" + id + "' has no art yet");
            AddDragon(picture, id);
            return picture;
        });
    }
}

// Two copies of the table side by side; the intro wraps them as they scroll.
std::vector<engine::Handle<GameObject>> CreateTables() {
    // Taller screens than 4:3 would see above the strip: it grows to cover them.
    const float cover = std::max(1.0f, ScreenAnchor::VisibleHeight() / kTableHeight);
    std::vector<engine::Handle<GameObject>> tables;
    for (int i = 0; i < 2; ++i) {
        GameObject* strip = GameObject::Create("Table" + std::to_string(i + 1));
        // Strip 0 starts at x 0 and strip 1 at kStripWidth, exactly where the first one ends.
        strip->GetTransform().SetPosition({IntroScript::kStripWidth * static_cast<float>(i), 0, kTableZ});
        // The strip's x is its left edge: the art hangs to the right of it.
        GameObject* art =
            MakeChild("TableArt", {IntroScript::kStripWidth / 2, kTableHeight / 2 * cover, 0}, &strip->GetTransform());
        // The art's centre was raised by the same factor, which keeps its lower edge at y 0. A
        // visible height of 1920 gives cover 1.25: the centre sits at 960 and the top at 1920.
        art->GetTransform().SetLocalScale({1, cover, 1});
        art->AddComponent<engine::Sprite>()->SetSprite(kCollection, kTable);
        tables.emplace_back(strip);
    }
    return tables;
}

void CreateSkipButton(const std::string& caption) {
    GameObject* top = GameObject::Find("Anchor_TC");
    GameObject* button = MakeChild("ButtonSkipIntro", kSkipPosition, top ? &top->GetTransform() : nullptr);
    button->AddComponent<engine::Sprite>()->SetSprite("ui", "button_round_blue");
    auto* skip = button->AddComponent<ButtonSkipIntro>();
    skip->imageNormal = "button_round_blue";
    skip->imageSelected = "button_round_blue_pressed";
    MakeChild("Icon", {0, 6, -1}, &button->GetTransform())
        ->AddComponent<engine::Sprite>()
        ->SetSprite("ui", "icon_skip");
    auto* label = MakeChild("Caption", {0, -112, -1}, &button->GetTransform())->AddComponent<engine::TextLabel>();
    label->font = "display";
    label->size = 52;
    label->SetColor(engine::Color::White());
    label->outlineWidth = 5;
    label->outlineColor = kInkColor;
    label->SetText(caption);
    label->Commit();
}

void BuildIntro() {
    CreateCameraAndAnchors();
    // Also when the intro is started on its own (--scene _cartoon).
    CreateSingletons();
    IntroContent content = LoadIntroContent(engine::GamePaths::Content("intro.json"));
    RegisterPictures(content.images);

    std::vector<engine::Handle<GameObject>> tables = CreateTables();
    GameObject* holder = GameObject::Create("ImageHolder");
    holder->GetTransform().SetPosition({0, 0, 0});

    auto* intro = GameObject::Create("Intro")->AddComponent<IntroScript>();
    // RegisterPictures has to come before this move, which takes the list out of content.
    intro->images = std::move(content.images);
    intro->scrollSpeed = content.scrollSpeed;
    intro->tables = std::move(tables);
    intro->imageHolder = holder;

    CreateSkipButton(content.skipCaption);
}

}  // namespace

std::string IntroTemplatePath(const std::string& id) { return "Intro/" + id; }

IntroContent LoadIntroContent(const std::string& path) {
    IntroContent content;
    // A syntax error is logged with its line and column first.
    const json doc = ReadContentJson(path);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Cannot read the intro " + path + "; it has no pictures");
        return content;
    }
    if (doc.contains("scrollSpeed")) {
        // A speed past kMaxSpeed (1e300 is read as infinity) would scroll every picture away at once.
        if (doc["scrollSpeed"].is_number() && doc["scrollSpeed"].get<double>() > 0 &&
            doc["scrollSpeed"].get<double>() <= kMaxSpeed) {
            content.scrollSpeed = doc["scrollSpeed"].get<float>();
        } else {
            engine::Log::Error(path + ": \"scrollSpeed\" is not a speed above 0; " +
                               std::to_string(content.scrollSpeed) + " is used");
        }
    }
    if (doc.contains("skip")) {
        if (doc["skip"].is_string()) {
            content.skipCaption = doc["skip"].get<std::string>();
        } else {
            engine::Log::Error(path + ": \"skip\" is not a text; " + content.skipCaption + " is used");
        }
    }
    const json images = doc.value("images", json::array());
    if (!images.is_array()) {
        engine::Log::Error(path + ": \"images\" is not a list; the intro has no pictures");
        return content;
    }
    for (const json& entry : images) {
        IntroImage image;
        if (entry.is_string()) {
            image.id = entry.get<std::string>();
        } else if (entry.is_object() && entry.contains("id") && entry["id"].is_string()) {
            image.id = entry["id"].get<std::string>();
            if (entry.contains("transformDuration")) {
                const json& d = entry["transformDuration"];
                if (d.is_number() && d.get<double>() >= 0 && d.get<double>() <= kMaxTransform) {
                    image.transformDuration = d.get<float>();
                } else {
                    engine::Log::Error(path + ": picture " + image.id +
                                       " \"transformDuration\" is not 0 to 60 seconds; 1 is used");
                }
            }
        }
        if (image.id.empty()) {
            engine::Log::Error(path + ": a picture without an id is left out");
            continue;
        }
        content.images.push_back(std::move(image));
    }
    return content;
}

void RegisterIntroScene() {
    // Makes the picture templates available before the scene is first built; BuildIntro then adds
    // only those whose path does not load yet.
    RegisterPictures(LoadIntroContent(engine::GamePaths::Content("intro.json")).images);
    engine::SceneManager::Register("_cartoon", BuildIntro);
}

}  // namespace hamfall
