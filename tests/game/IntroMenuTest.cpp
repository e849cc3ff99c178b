// The way from launch to the menu and back: the start-up decision, the intro's pictures and
// its ending, skipping it, the menu's levels and the way out of the winner scene.
#include "game/IntroScript.h"

#include "app/IntroScene.h"
#include "app/MenuScene.h"
#include "app/StartupScene.h"
#include "app/WinnerScene.h"
#include "combat/DragonTemplates.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/Init.h"
#include "game/PrefKeys.h"
#include "ui/BasicButton.h"
#include "ui/ButtonMenuWinner.h"
#include "ui/ButtonSkipIntro.h"
#include "ui/MenuButtonBase.h"
#include "ui/MenuButtonContinue.h"
#include "ui/PanelManager.h"

#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::SceneManager;
using engine::Vector3;
using engine::World;

// Every wait in these tests is a whole number of these steps, so a time tolerance of one step is
// the finest that a check can ask for.
constexpr float kStep = 0.02f;  // one frame, one fixed step

// The tests share one process, so the fixture sets the random draws, the screen size and the saved
// settings at both ends of a test. What a test leaves in them can't reach the next one.
class IntroMenuTest : public testing::WorldTest {
protected:
    // The base class goes first, so the store and the scenes are set up on a world that is ready.
    // A fatal failure in here, such as a store that doesn't open, keeps the test body from
    // running, but TearDown still runs.
    void SetUp() override {
        WorldTest::SetUp();
        engine::Random::Reset();
        store = std::make_unique<testing::TempStore>("hamfall-intro");
        ASSERT_TRUE(store->Opened());
        // 4:3: the pictures' ratio is 1 and the numbers read as written.
        engine::Screen::SetSize(2048, 1536);
        RegisterStartupScene();
        RegisterIntroScene();
        RegisterMenuScene();
        RegisterWinnerScene();
        // Plain pictures, so the timing tests need no art.
        for (const char* id : {"pic_a", "pic_b", "pic_c", "pic_d", "pic_e", "pic_f"})
            engine::Resources::Register(IntroTemplatePath(id), [id] { return GameObject::Create(id); });
    }
    // The world goes before the store, so anything that still touches the settings while the world
    // is taken down has a store to touch. The screen size is put back because SetUp and one of the
    // tests change it for the whole process.
    void TearDown() override {
        WorldTest::TearDown();
        engine::Random::Reset();
        engine::Screen::SetSize(1920, 1080);
        store.reset();
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) World::Get().Step(kStep);
    }
    // Rounded, not cut off: a quotient such as 0.6 / 0.02 can come out just below 30 in floating
    // point, and truncating would then lose a frame. 1.5 s is 75 frames.
    static void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kStep))); }

    // The intro's own pieces, without a scene: two strips, the holder and the script.
    IntroScript* MakeIntro(std::vector<std::string> ids, float speed = 250) {
        // The second strip starts one strip width, 2048, to the right of the first, so the two
        // touch from the first frame. The wrap-around test depends on this distance.
        tableA = GameObject::Create("TableA");
        tableB = GameObject::Create("TableB");
        tableB->GetTransform().SetPosition({2048, 0, 100});
        tableA->GetTransform().SetPosition({0, 0, 100});
        holder = GameObject::Create("ImageHolder");
        // The fields are filled after the component is added, and no frame runs before the return.
        // The script's first step therefore sees the pictures, the speed, the strips and the
        // holder together.
        auto* intro = GameObject::Create("Intro")->AddComponent<IntroScript>();
        // Only the id is given, so everything else about a picture keeps its default.
        for (const std::string& id : ids) intro->images.push_back({id});
        intro->scrollSpeed = speed;
        intro->tables = {tableA, tableB};
        intro->imageHolder = holder;
        return intro;
    }
    // Frames until the intro has shown `count` pictures; false if that never happens.
    static bool UntilShown(const IntroScript* intro, int count, int limit = 2000) {
        // The limit of 2000 frames is 40 s of play. At speed 250 a picture comes every 3 s, so six
        // pictures fit well within it, and a script that stalls fails the test rather than hanging
        // it. No frame runs if the count is already reached.
        for (int i = 0; i < limit && intro->imageIndex < count; ++i) Frames(1);
        return intro->imageIndex >= count;
    }
    // Taps where the object stands now, with its world x and y used directly as finger
    // coordinates. Press and release go into separate frames, so a tap costs two. The assertion
    // leaves only this helper: a missing object marks the test as failed, but the caller carries
    // on.
    static void Tap(const char* name) {
        GameObject* o = GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        const Vector3 p = o->GetTransform().Position();
        engine::Input::QueueFingerDown(0, {p.x, p.y});
        Frames(1);
        engine::Input::QueueFingerUp(0, {p.x, p.y});
        Frames(1);
    }
    // The next launch: a new world on the store as saved.
    void Relaunch() {
        // Objects and components fetched before this call belong to the old world and must be
        // looked up again. Reopening the store afterwards means that later reads see what was
        // saved, which is what the checks after a relaunch are about.
        World::Reset();
        ASSERT_TRUE(store->Reopen());
    }
    // The extra frame lets the new scene's objects take their first step before a test looks at
    // them. It runs even if the load failed, so callers have to check the result.
    static bool Load(const char* scene) {
        const bool loaded = SceneManager::LoadSceneNow(scene);
        Frames(1);
        return loaded;
    }

    std::unique_ptr<testing::TempStore> store;
    // These three are set by MakeIntro and are null until then. The world owns the objects, so the
    // pointers are good only until the next World::Reset or scene change.
    GameObject* tableA = nullptr;
    GameObject* tableB = nullptr;
    GameObject* holder = nullptr;
};

// ---- Start-up ----------------------------------------------------------------------------------------

TEST_F(IntroMenuTest, StartUpShowsTheIntroOnceAndTheMenuOnEveryLaterLaunch) {
    ASSERT_TRUE(Load("_init"));
    ASSERT_NE(GameObject::Find("Init"), nullptr);
    Frames(3);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "_cartoon") << "a fresh install sees the intro";

    // Skipped: the flag is written at once, before any other save.
    Seconds(1);
    Tap("ButtonSkipIntro");
    // Read after just the two frames of the tap, so the press itself has to write the flag. The
    // change to the menu comes later, within the next 1.5 s.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::veryFirstRun), 1);
    Seconds(1.5f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "_menu");

    Relaunch();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::veryFirstRun), 1) << "saved, not only set";
    ASSERT_TRUE(Load("_init"));
    Frames(3);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "_menu");
}

TEST_F(IntroMenuTest, StartUpWaitsForTheGameManager) {
    // This scene holds Init without a GameManager, so Init has to keep waiting. Ten frames pass
    // without a scene change, and then two are enough once the manager exists.
    SceneManager::Register("init-alone", [] { GameObject::Create("Init")->AddComponent<Init>(); });
    ASSERT_TRUE(Load("init-alone"));
    Frames(10);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "init-alone");
    // Set before the manager is created, because Init may decide on the very next frame. With the
    // flag at 1 the way leads to the menu, not to the intro.
    PlayerPrefs::SetInt(PrefKeys::veryFirstRun, 1);
    GameManager::Create();
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "_menu");
}

// ---- The intro ---------------------------------------------------------------------------------------

TEST_F(IntroMenuTest, APictureSwoopsInFromOffScreenAndLandsRightOfCentre) {
    struct Case {
        float yDraw;  // the draw that picks above or below
        float tiltDraw;
        float enterY;
        float tilt;
    };
    // The first draw picks the side: 0.2 starts the picture above the screen at 3072, 0.8 below it
    // at -1024. The tilts fit -8 + 16 * draw: 0.75 gives 4 and 0 gives -8.
    for (const Case& c : {Case{0.2f, 0.75f, 3072, 4}, Case{0.8f, 0.0f, -1024, -8}}) {
        SCOPED_TRACE(c.enterY);
        // Without a new world the second case could find the first case's "pic_a(Clone)". The
        // templates registered in SetUp outlive the reset, so the pictures can still be made.
        World::Reset();
        // Scripted before the intro exists, so that its first picture takes these two draws, the
        // height first and then the tilt.
        engine::Random::Script({c.yDraw, c.tiltDraw});
        IntroScript* intro = MakeIntro({"pic_a", "pic_b"});
        ASSERT_TRUE(UntilShown(intro, 1));
        GameObject* picture = GameObject::Find("pic_a(Clone)");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetTransform().Parent(), &holder->GetTransform());
        // Taken on the frame in which the picture appears, so these are the values that the swoop
        // starts from: far out, enlarged to 2.8 and turned by 50 degrees.
        const Vector3 start = picture->GetTransform().Position();
        EXPECT_NEAR(start.x, IntroScript::kEnterX, 1e-3);
        EXPECT_NEAR(start.y, c.enterY, 1e-3);
        EXPECT_FLOAT_EQ(start.z, -10);
        EXPECT_FLOAT_EQ(picture->GetTransform().LocalScale().x, 2.8f);
        EXPECT_FLOAT_EQ(picture->GetTransform().EulerAngles().z, 50);

        Seconds(0.6f);
        const Vector3 landed = picture->GetTransform().Position();
        // Landed on the spot, then carried left with the table.
        EXPECT_NEAR(landed.y, 768, 1e-2);
        // The picture lands at x 1624 and from then on moves left with the table at 250 units a
        // second. Being left of 1624 but right of 1624 - 50 = 1574 after 0.6 s means that it
        // landed less than 0.2 s ago, so the swoop takes more than 0.4 s.
        EXPECT_LT(landed.x, 1624);
        EXPECT_GT(landed.x, 1624 - 250 * 0.2f);
        EXPECT_NEAR(picture->GetTransform().LocalScale().x, 1.62f, 1e-4);
        EXPECT_NEAR(picture->GetTransform().EulerAngles().z, c.tilt, 1e-3);
        EXPECT_EQ(intro->img.Get(), picture);
    }
}

TEST_F(IntroMenuTest, PicturesFollowEachOtherEvery750UnitsOfScrolling) {
    IntroScript* intro = MakeIntro({"pic_a", "pic_b", "pic_c"}, 300);
    ASSERT_TRUE(UntilShown(intro, 1));
    const float first = intro->elapsedTime;
    // At 300 units a second, 750 units take 2.5 s. The next time is counted from the moment the
    // picture before it came.
    EXPECT_NEAR(intro->nextImage, first + 750.0f / 300, 1e-4);
    // The time is checked before each step, while the second picture is still due. When the loop
    // ends, the clock has passed the due time by at most one step; the 1e-4 allows for rounding in
    // the summed time.
    while (intro->imageIndex == 1) {
        EXPECT_LE(intro->elapsedTime, first + 2.5f + 1e-4) << "not before its time";
        Frames(1);
    }
    EXPECT_GT(intro->elapsedTime, first + 2.5f);
    EXPECT_LE(intro->elapsedTime, first + 2.5f + kStep + 1e-4) << "on the first step after it";
    const GameObject* second = GameObject::Find("pic_b(Clone)");
    ASSERT_NE(second, nullptr);
    // The first picture sits at z -10 and this one at -12. A smaller z is nearer to the viewer, so
    // a new picture covers the older ones where they overlap.
    EXPECT_FLOAT_EQ(second->GetTransform().Position().z, -12) << "each picture in front of the last";
    // The holder carries the pictures and has moved by speed times elapsed time, so the clock and
    // the scrolling have to agree to within half a unit.
    EXPECT_NEAR(holder->GetTransform().Position().x, -300 * intro->elapsedTime, 0.5f);
}

TEST_F(IntroMenuTest, StripsWrapAroundAndStayEdgeToEdge) {
    IntroScript* intro = MakeIntro({"pic_a", "pic_b", "pic_c", "pic_d", "pic_e", "pic_f"}, 400);
    bool wrapped = false;
    // 700 frames at 400 units a second scroll up to 5600 units, well past one strip width. The
    // loop also ends with the last picture, since the table stops there.
    for (int i = 0; i < 700 && !intro->lastImg; ++i) {
        Frames(1);
        const float a = tableA->GetTransform().Position().x;
        const float b = tableB->GetTransform().Position().x;
        // A strip may go one full width to the left, where it is just out of view, and has to come
        // back on the right before going further.
        ASSERT_GE(std::min(a, b), -2048 - 1e-3);
        ASSERT_NEAR(std::abs(a - b), 2048, 0.05f) << "no gap between the strips";
        // The first strip starts at 0 and the second at 2048, so the first can be the right-hand
        // one only after a wrap. That is due after 2048 / 400 = 5.12 s, about 256 frames.
        if (a > b) wrapped = true;
    }
    EXPECT_TRUE(wrapped) << "the first strip came back behind the second";
}

TEST_F(IntroMenuTest, AnOldPictureGoesOnceItIsWellOffTheLeft) {
    IntroScript* intro = MakeIntro({"pic_a", "pic_b", "pic_c", "pic_d", "pic_e", "pic_f"});
    ASSERT_TRUE(UntilShown(intro, 4));
    Frames(1);
    // At 9 s the first picture is at about -500: still there.
    EXPECT_NE(GameObject::Find("pic_a(Clone)"), nullptr);
    // Pictures come 3 s apart here. With the fifth, the first has moved another 750 units, from
    // about -500 to about -1250, and is gone, while the second now stands where the first stood a
    // picture earlier. The extra frame gives a removal time to take effect before the lookup.
    ASSERT_TRUE(UntilShown(intro, 5));
    Frames(1);
    EXPECT_EQ(GameObject::Find("pic_a(Clone)"), nullptr);
    EXPECT_NE(GameObject::Find("pic_b(Clone)"), nullptr);
    ASSERT_TRUE(UntilShown(intro, 6));
    Frames(1);
    EXPECT_EQ(GameObject::Find("pic_b(Clone)"), nullptr);
    EXPECT_EQ(holder->GetTransform().ChildCount(), 4) << "one out per picture in";
}

TEST_F(IntroMenuTest, TheLastPictureFillsTheScreenFadesAndTheMenuFollows) {
    GameManager::Create();
    IntroScript* intro = MakeIntro({"pic_a", "pic_b"});
    // The ending acts on the skip button, so one is placed here by hand with both its name and its
    // component. It starts at z -60, in reach, which makes the later move to z 1000 visible to the
    // check.
    GameObject* skip = GameObject::Create("ButtonSkipIntro");
    skip->GetTransform().SetPosition({1924, 1400, -60});
    auto* skipButton = skip->AddComponent<ButtonSkipIntro>();
    // A handle can be tested after time has passed, so the check after the fade can tell whether
    // the picture still exists before reading it.
    engine::Handle<GameObject> last;
    ASSERT_TRUE(UntilShown(intro, 2));
    last = intro->img;
    last->AddComponent<engine::Sprite>();  // something to darken
    while (intro->canRun) Frames(1);
    EXPECT_TRUE(intro->lastImg);
    EXPECT_FALSE(engine::Screen::NeverSleep());
    EXPECT_FLOAT_EQ(skip->GetTransform().Position().z, 1000);
    EXPECT_FALSE(skipButton->buttonEnabled) << "the ending can't be cut short";
    const float scrolled = holder->GetTransform().Position().x;
    Frames(5);
    EXPECT_FLOAT_EQ(holder->GetTransform().Position().x, scrolled) << "the table stands still";
    // Skipping writes this flag at once, but an intro that plays out writes it only when the
    // ending is done. Closing the game during the fade would therefore show the intro again.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::veryFirstRun), 0);

    // With the 5 frames above this makes 150 frames, 3 s since scrolling stopped. The ending is
    // then almost complete, hence the loose tolerances. The picture is read now because the next
    // 10 frames bring the menu scene.
    Seconds(2.9f);
    ASSERT_TRUE(last);
    EXPECT_NEAR(last->GetTransform().LocalScale().x, 2.7f, 0.05f);
    EXPECT_NEAR(last->GetTransform().EulerAngles().z, 0, 0.2f);
    EXPECT_LT(last->GetComponent<engine::Sprite>()->GetColor().r, 0.1f) << "faded to black";
    Frames(10);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "_menu");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::veryFirstRun), 1);
}

TEST_F(IntroMenuTest, AnIntroWithoutPicturesGoesStraightToTheMenu) {
    GameManager::Create();
    // With an empty list there is no last picture to fade, so the script has to reach its end by
    // itself within two frames and leave through the usual transition.
    IntroScript* intro = MakeIntro({});
    Frames(2);
    EXPECT_TRUE(intro->lastImg);
    EXPECT_EQ(GameManager::GetInstance()->GetState(), GameState::TRANSITION) << "wiped, not cut";
    Seconds(1.5f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "_menu");
}

TEST_F(IntroMenuTest, TheIntroSceneIsPutTogetherFromItsContent) {
    // Replaces the 4:3 size from SetUp before the scene is built, since the scene lays itself out
    // for the current screen.
    engine::Screen::SetSize(1920, 1080);
    ASSERT_TRUE(Load("_cartoon"));
    IntroScript* intro = IntroScript::Find();
    ASSERT_NE(intro, nullptr);
    // The same content is read a second time, straight from the source tree, so the expected count
    // follows the file and new pictures need no change here.
    const IntroContent content = LoadIntroContent(std::string(HAMFALL_SOURCE_DIR) + "/content/intro.json");
    ASSERT_EQ(intro->images.size(), content.images.size());
    ASSERT_FALSE(content.images.empty());
    for (const IntroImage& image : content.images)
        EXPECT_NE(engine::Resources::Load("Intro/" + image.id), nullptr) << image.id;
    // The ratio compares the screen's height per width with that of 4:3: 0.5625 / 0.75 = 0.75.
    EXPECT_FLOAT_EQ(intro->imageSizeRatio, 0.75f);
    EXPECT_EQ(intro->tables.size(), 2u);
    EXPECT_TRUE(intro->canRun);
    EXPECT_TRUE(engine::Screen::NeverSleep());
    EXPECT_EQ(GameManager::GetInstance()->GetState(), GameState::MENU);
    // Within reach at the top right of a 16:9 screen.
    const Vector3 skip = GameObject::Find("ButtonSkipIntro")->GetTransform().Position();
    // The view is 2048 units wide, and at 16:9 that makes it 2048 * 9 / 16 = 1152 high. The
    // button's centre has to stay more than 60 units from the top and right edges.
    EXPECT_GT(skip.x, 1700);
    EXPECT_LT(skip.x, 2048 - 60);
    EXPECT_GT(skip.y, 1152 - 250);
    EXPECT_LT(skip.y, 1152 - 60);
}

TEST_F(IntroMenuTest, IntroContentKeepsWhatIsGoodAndSaysWhatIsNot) {
    const std::filesystem::path file = std::filesystem::path(store->Dir()) / "intro.json";
    struct Case {
        const char* json;
        std::vector<std::string> ids;
        float speed;
        const char* logged;  // empty: nothing wrong
    };
    const std::string path = file.string();
    // One bad value costs only itself: it falls back to its default, such as speed 250, and the
    // rest is kept. A file that can't be parsed gives no pictures at all. 1e300 is a valid number
    // in JSON but far beyond the range of a float, so it has to be refused before it is converted.
    // The position 2:7 is the second comma.
    const Case cases[] = {
        {R"({"scrollSpeed": 300, "images": ["a", {"id": "b", "transformDuration": 2}]})", {"a", "b"}, 300, ""},
        {R"({"scrollSpeed": 0, "images": ["a"]})", {"a"}, 250, "\"scrollSpeed\" is not a speed above 0"},
        {R"({"images": [{"id": 4}, "c"]})", {"c"}, 250, "a picture without an id is left out"},
        {R"({"images": "a"})", {}, 250, "\"images\" is not a list"},
        {R"(not json)", {}, 250, "Cannot read the intro"},
        {"{\"images\": [\n  \"a\",, ]}", {}, 250, "intro.json:2:7: JSON syntax error: "},
        {R"({"scrollSpeed": 1e300, "images": ["a"]})", {"a"}, 250, "\"scrollSpeed\" is not a speed above 0"},
        {R"({"skip": 3, "images": ["a"]})", {"a"}, 250, "\"skip\" is not a text; SKIP is used"},
        {R"({"images": [{"id": "a", "transformDuration": 1e300}, {"id": "b", "transformDuration": "slow"}]})",
         {"a", "b"},
         250,
         "picture a \"transformDuration\" is not 0 to 60 seconds; 1 is used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The unnamed stream is closed at the end of this statement, so the whole text is on disk
        // before it is loaded. Opening it also clears the text of the case before.
        std::ofstream(file) << c.json;
        // Created anew for each case, so a message from an earlier case can't satisfy this one.
        engine::LogCapture log;
        const IntroContent content = LoadIntroContent(path);
        std::vector<std::string> ids;
        for (const IntroImage& image : content.images) ids.push_back(image.id);
        EXPECT_EQ(ids, c.ids);
        EXPECT_FLOAT_EQ(content.scrollSpeed, c.speed);
        bool found = false;
        for (const engine::LogLine& line : log.Lines())
            if (line.text.find(c.logged) != std::string::npos) found = true;
        // A case that expects no message has to leave the log completely empty; searching for an
        // empty text would match any line.
        if (*c.logged) {
            EXPECT_TRUE(found) << c.logged;
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

// ---- The menu ----------------------------------------------------------------------------------------

TEST_F(IntroMenuTest, TheMenuOpensOnPlayWithTheDeeperLevelsHiddenOffScreen) {
    // Stored before the scene loads, so the menu already finds a game in progress. The stored 5
    // stands for day 6.
    PlayerPrefs::SetInt("lastDay", 5);
    ASSERT_TRUE(Load("_menu"));
    ASSERT_NE(GameObject::FindWithTag("menubuttonholder"), nullptr);
    // Gives null both for a missing object and for one without a menu button, so a single check
    // covers the two.
    const auto button = [](const char* name) {
        GameObject* o = GameObject::Find(name);
        return o ? o->GetComponent<MenuButtonBase>() : nullptr;
    };
    for (const char* name : {"MenuButtonContinue", "MenuButtonNew", "MenuButtonBack", "MenuButtonNewStart",
                             "MenuButtonNewReset", "MenuButtonBackNewGame"}) {
        SCOPED_TRACE(name);
        MenuButtonBase* b = button(name);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->buttonEnabled);
        // The view is 2048 wide, so a hidden button's centre must be over 200 units outside either
        // edge. Disabling it is checked separately: both have to hold.
        const float x = b->GetTransform().Position().x;
        EXPECT_TRUE(x < -200 || x > 2048 + 200) << "out of sight and out of reach";
    }
    ASSERT_NE(button("ButtonPlay"), nullptr);
    EXPECT_TRUE(button("ButtonPlay")->buttonEnabled);
    EXPECT_EQ(button("MenuButtonContinue")->GetGameObject().Tag(), "menulevel2");
    EXPECT_EQ(button("MenuButtonNewReset")->GetGameObject().Tag(), "menulevel3");

    Tap("ButtonPlay");
    // 0.7 s is enough for the second level to slide in. The button should then be near the middle,
    // 1024, and the play button no longer take presses.
    Seconds(0.7f);
    MenuButtonBase* resume = button("MenuButtonContinue");
    EXPECT_TRUE(resume->buttonEnabled) << "day 6 can be continued";
    const Vector3 p = resume->GetTransform().Position();
    EXPECT_GT(p.x, 700);
    EXPECT_LT(p.x, 1350);
    EXPECT_FLOAT_EQ(resume->baseSprite->GetColor().a, 1);
    // The caption is a component of its own with its own colour, so the button's sprite being
    // opaque says nothing about the text.
    const auto* caption = resume->GetGameObject().GetComponentInChildren<engine::TextLabel>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Text(), "CONTINUE");
    EXPECT_FLOAT_EQ(caption->GetColor().a, 1) << "the caption came in with its button";
    EXPECT_FALSE(button("ButtonPlay")->buttonEnabled);
}

TEST_F(IntroMenuTest, ViewMovieFadesTheMenuMusicAndPlaysTheIntroAgain) {
    PlayerPrefs::SetInt(PrefKeys::veryFirstRun, 1);
    ASSERT_TRUE(Load("_menu"));
    auto* movie = GameObject::Find("ButtonViewMovie")->GetComponent<BasicButton>();
    // Not while the options are open: their panel would be left on the stack.
    ASSERT_NE(PanelManager::GetInstance()->ShowPanel("OptionsPanel"), nullptr);
    // Pressed directly rather than tapped, so the refusal has to come from the button and not from
    // the panel catching the finger.
    movie->Press();
    // As long as the successful change further down takes, so a transition started by mistake
    // would have shown by now.
    Seconds(1.5f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "_menu");
    // The panels are cleared and the state is set back by hand, so the tap that follows starts
    // from a plain menu.
    PanelManager::GetInstance()->Reset();
    GameManager::GetInstance()->SetState(GameState::MENU);

    Tap("ButtonViewMovie");
    EXPECT_EQ(GameManager::GetInstance()->GetState(), GameState::TRANSITION);
    Seconds(1.5f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "_cartoon");
    ASSERT_NE(IntroScript::Find(), nullptr);
    // The scene changes while the wipe still covers the screen, so the state goes back to MENU
    // only some time after the intro has loaded.
    Seconds(1.5f);
    EXPECT_EQ(GameManager::GetInstance()->GetState(), GameState::MENU) << "the wipe went away";
}

// ---- The winner scene --------------------------------------------------------------------------------

TEST_F(IntroMenuTest, TheStoryDrawsTheDragonOfPlayAndHeFadesWithHisPicture) {
    ASSERT_TRUE(Load("_cartoon"));
    for (const char* id : {"intro_1", "intro_5", "intro_6", "intro_7", "intro_8"}) {
        SCOPED_TRACE(id);
        const engine::Template* t = engine::Resources::Load(IntroTemplatePath(id));
        ASSERT_NE(t, nullptr);
        // Made straight from its template, outside the running script, so each picture can be
        // checked without waiting for its turn.
        GameObject* picture = engine::Instantiate(t);
        ASSERT_NE(picture, nullptr);
        const engine::Transform* dragon = picture->GetTransform().Find("IntroDragon");
        ASSERT_NE(dragon, nullptr);
        auto* s = dragon->GetGameObject().GetComponent<engine::Sprite>();
        ASSERT_TRUE(s && s->Collection());
        EXPECT_EQ(s->Collection()->Name(), kDragonCollection);
        // rfind with position 0 matches only at the start, so this asks whether the name begins
        // with "fluffy_". The id check after it makes sure that the collection really has a sprite
        // of that name.
        EXPECT_EQ(s->SpriteName().rfind("fluffy_", 0), 0u) << s->SpriteName();
        EXPECT_GE(s->Collection()->GetSpriteIdByName(s->SpriteName()), 0) << s->SpriteName();
        // The story ends with its last picture turning dark: the dragon on it turns with it.
        picture->GetComponent<engine::Sprite>()->SetColor({0.2f, 0.2f, 0.2f, 1});
        // The dragon is a child with its own sprite and takes over the picture's colour during a
        // frame, not at the moment the colour is set.
        Frames(1);
        EXPECT_EQ(s->GetColor(), (engine::Color{0.2f, 0.2f, 0.2f, 1}));
        engine::Destroy(picture);
        Frames(1);
    }
}

TEST_F(IntroMenuTest, TheWinnerSceneShowsTheDragonOfPlay) {
    GameManager* gm = GameManager::Create();
    // The day is set before the winner scene loads, so the scene is built for a game that has
    // reached its end.
    gm->EditProgress().SetDayCount(40);
    ASSERT_TRUE(Load("_winner"));
    Frames(2);
    const GameObject* dragon = GameObject::Find("WinnerDragon");
    ASSERT_NE(dragon, nullptr);
    const auto* s = dragon->GetComponent<engine::Sprite>();
    ASSERT_TRUE(s && s->Collection());
    EXPECT_EQ(s->Collection()->Name(), kDragonCollection);
    EXPECT_EQ(s->SpriteName().rfind("fluffy_", 0), 0u) << s->SpriteName();
    EXPECT_GE(s->Collection()->GetSpriteIdByName(s->SpriteName()), 0) << s->SpriteName();
    const GameObject* picture = GameObject::Find("WinnerPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_LT(dragon->GetTransform().Position().z, picture->GetTransform().Position().z) << "in front of the picture";
}

TEST_F(IntroMenuTest, LeavingTheWinnerSceneCountsTheDayForGood) {
    GameManager* gm = GameManager::Create();
    gm->EditProgress().SetDayCount(40);
    PlayerPrefs::SetInt(PrefKeys::veryFirstRun, 1);
    ASSERT_TRUE(Load("_winner"));
    Frames(2);
    EXPECT_EQ(gm->GetState(), GameState::PLAYING) << "the credits roll in PLAYING, so the button takes taps";
    ASSERT_NE(GameObject::Find("EndCredits"), nullptr);
    Tap("ButtonMenuWinner");
    // The tap takes only two frames, so the winner scene and its button are still there to be
    // looked up while the wipe is under way.
    auto* button = GameObject::Find("ButtonMenuWinner")->GetComponent<ButtonMenuWinner>();
    EXPECT_FALSE(button->buttonEnabled);
    // Day 40 becomes 41 at the press, before the scene changes, so the count doesn't depend on the
    // menu ever being reached.
    EXPECT_EQ(gm->GetDayCount(), 41);
    EXPECT_EQ(gm->GetIsFirstRun(), 0);
    EXPECT_FALSE(PanelManager::GetInstance()->HasActivePanels());
    Seconds(1.5f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "_menu");
    auto* resume = GameObject::Find("MenuButtonContinue")->GetComponent<MenuButtonContinue>();
    EXPECT_TRUE(resume->inactive) << "nothing to continue after the last day";

    Relaunch();
    // The manager from before the relaunch went with the old world, so a new one has to read the
    // day from the store. From here on it is fetched through GetInstance, not through gm.
    GameManager::Create();
    EXPECT_EQ(GameManager::GetInstance()->GetDayCount(), 41) << "saved: a later launch doesn't replay the won battle";
    ASSERT_TRUE(Load("_menu"));
    EXPECT_TRUE(GameObject::Find("MenuButtonContinue")->GetComponent<MenuButtonContinue>()->inactive);
}

TEST_F(IntroMenuTest, EndCreditsContentKeepsWhatIsGoodAndSaysWhatIsNot) {
    const std::filesystem::path file = std::filesystem::path(store->Dir()) / "credits.json";
    // Six entries, but the bare 7 is neither a text nor an object and is dropped, which leaves
    // five lines. "zero" therefore ends up at index 4.
    std::ofstream(file) << R"({"spacing": 2, "styles": {"big": {"font": "display", "size": 100, "color": [1, 0, 0]}},
        "lines": ["plain", {"style": "big", "text": "THE END"}, {"style": "nope", "text": "x"},
                 {"text": "odd", "color": [1]}, 7, {"text": "zero", "size": 0}]})";
    engine::LogCapture log;
    const EndCredits credits = LoadEndCredits(file.string());
    ASSERT_EQ(credits.lines.size(), 5u);
    EXPECT_FLOAT_EQ(credits.spacing, 2);
    EXPECT_EQ(credits.lines[0].text, "plain");
    EXPECT_EQ(credits.lines[1].font, "display");
    EXPECT_FLOAT_EQ(credits.lines[1].size, 100);
    EXPECT_FLOAT_EQ(credits.lines[1].color.g, 0);
    EXPECT_EQ(credits.lines[2].font, "body") << "an unknown style draws plain";
    EXPECT_FLOAT_EQ(credits.lines[3].color.r, 1) << "a bad colour keeps the style's";
    EXPECT_GT(credits.lines[4].size, 0);
    // One message at least for each fault: the unknown style, the colour with a single number, the
    // bare 7 and the size 0.
    EXPECT_GE(log.Lines().size(), 4u);

    // Values that throw or would draw past any screen: each logged, the line drawn with the default.
    const struct {
        const char* json;
        const char* logged;
    } bad[] = {
        {"{\"lines\": [\n \"a\" \"b\"]}", "credits.json:2:8: JSON syntax error: "},
        {R"({"spacing": 1e300, "lines": ["a"]})", "\"spacing\" is not a number above 0; the default is used"},
        {R"({"menu": ["MENU"], "lines": ["a"]})", "\"menu\" is not a text; MENU is used"},
        {R"({"lines": [{"text": "a", "size": 1e30}]})", "line 1: the size is not above 0; the default is used"},
        {R"({"styles": {"big": {"size": "huge"}}, "lines": [{"style": "big", "text": "a"}]})",
         "style big: the size is not above 0 and at most 1000; the default is used"},
        {R"({"lines": [{"text": "a", "color": [1e300, 0, 0]}]})", "line 1: the colour is not a list of 3 or 4 numbers"},
    };
    // Sizes need an upper limit as well as a lower one: 1e30 still fits into a float, so a test
    // for overflow alone would let it through. The messages count lines from 1, unlike the vector.
    // The position 2:8 is the closing quote of the unexpected "b".
    for (const auto& c : bad) {
        SCOPED_TRACE(c.json);
        std::ofstream(file, std::ios::trunc) << c.json;
        engine::LogCapture badLog;
        // Declared outside the macro so the checks below can use it. If loading threw, it would
        // keep its default values.
        EndCredits read;
        EXPECT_NO_THROW(read = LoadEndCredits(file.string()));
        bool found = false;
        for (const engine::LogLine& line : badLog.Lines())
            if (line.text.find(c.logged) != std::string::npos) found = true;
        EXPECT_TRUE(found) << c.logged;
        // These limits hold for whatever was read. After a syntax error there may be no lines, and
        // then only the message and the spacing are checked.
        for (const EndCreditLine& line : read.lines) {
            EXPECT_GT(line.size, 0);
            EXPECT_LE(line.size, 1000);
            EXPECT_LE(line.color.r, 1);
        }
        EXPECT_LE(read.spacing, 100);
    }

    // The real credits go through the same loader, so a mistake in the content file that costs the
    // lines shows up here.
    const EndCredits shipped = LoadEndCredits(std::string(HAMFALL_SOURCE_DIR) + "/content/endcredits.json");
    ASSERT_FALSE(shipped.lines.empty());
    EXPECT_EQ(shipped.lines.front().text, "THE END");
}

}  // namespace
}  // namespace hamfall
