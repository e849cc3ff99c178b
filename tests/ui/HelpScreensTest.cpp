/*
 * Drives the help, options and credits panels and the pointing hand as a player would, with
 * simulated touches and stepped time, and checks the state they leave. Most tests show a panel
 * through the panel manager, let it open for 0.6 s, touch it at positions read from its own
 * objects and then look at pages, dots, log lines or stored settings. Others build a template
 * directly, so that its state can be checked before any frame has run. Time comes in two kinds
 * here: page snaps and the hand's blink go on at time scale 0, while the hand's start delay waits
 * for game time.
 */
#include "combat/GunTemplates.h"
#include "combat/TouchManager.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/BackgroundManager.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/Loop.h"
#include "game/PrefKeys.h"
#include "ui/ButtonOK.h"
#include "ui/CreditsPanel.h"
#include "ui/GenericButton.h"
#include "ui/GenericRadioGroup.h"
#include "ui/HelpPanel.h"
#include "ui/HelpTemplates.h"
#include "ui/MainMenuHelpScreens.h"
#include "ui/OptionsPanel.h"
#include "ui/PanelManager.h"
#include "ui/PanelsBase.h"
#include "ui/PointingHand.h"
#include "ui/Radio.h"
#include "ui/RadioGroup.h"

#include "support/MenuUiTest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector2;
using engine::Vector3;
using engine::World;

// Shared helpers for the panel tests; PointingHandTest below derives from it too. The manager, the
// store and the touch and time functions are inherited from MenuUiTest.
class HelpScreensTest : public testing::MenuUiTest {
protected:
    // A drag of `dx` units to the right from (1000, 900), in two moves, lifted where it ends.
    static void Swipe(float dx) {
        Down(0, {1000, 900});
        // The sign gives the direction: with dx = -400 the finger goes 1000, 800, 600, which pulls
        // the strip left towards the next page.
        Move(0, {1000 + dx / 2, 900});
        Move(0, {1000 + dx, 900});
        Up(0, {1000 + dx, 900});
    }
    // Uses the world position as the touch position without any conversion, so it holds only where
    // touch and world units coincide, as they do in these tests.
    static Vector2 ScreenOf(const GameObject* o) {
        const Vector3 p = o->GetTransform().Position();
        return {p.x, p.y};
    }
    // Gives null when the panel is not shown or has another type, so callers assert the result
    // before using it. The wait lets the opening finish before the first touch.
    MainMenuHelpScreens* ShowHelp() {
        auto* help = dynamic_cast<MainMenuHelpScreens*>(pm->ShowPanel("MainMenuHelpPanel"));
        Seconds(0.6);
        return help;
    }
    // Page n is at rest when this is -2048 * n; anything else means a drag or a snap under way.
    static float StripX(const MainMenuHelpScreens* help) { return help->content->GetTransform().LocalPosition().x; }
};

// ---- Every template ---------------------------------------------------------------------------

TEST_F(HelpScreensTest, EveryPanelIsInTheCatalogueAndBuildsWithItsOkButton) {
    // These four are listed by hand; the daily panels are added from PrefKeys, so a new entry
    // there is tested without a change here.
    std::vector<std::string> ids{"MainMenuHelpPanel", "practice_gun_ctrl", "OptionsPanel", "CreditsPanel"};
    ids.insert(ids.end(), PrefKeys::helpPanels.begin(), PrefKeys::helpPanels.end());
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        // A fresh capture for each panel, so an error is reported under the trace of the panel
        // that caused it.
        engine::LogCapture log;
        EXPECT_NE(pm->GetPanel(id), nullptr);
        // Built straight from the template rather than shown. No frame runs before the checks
        // below, so the OK button must have its action by the time Instantiate returns.
        GameObject* o = engine::Instantiate(engine::Resources::Load("Panels/" + id));
        ASSERT_NE(o, nullptr);
        EXPECT_NE(o->GetComponent<PanelsBase>(), nullptr);
        ButtonOK* ok = o->GetComponentInChildren<ButtonOK>();
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->Name(), "ButtonOK");
        EXPECT_TRUE(ok->callbackFn) << "the panel gives its OK button its action";
        // Every text of the panel is filled from the content and every picture is found.
        for (const engine::TextLabel* label : o->GetComponentsInChildren<engine::TextLabel>(true))
            if (label->Name() != "CreditsLine(Clone)") {
                // Credits lines are exempt, so a blank line in the credits does not fail the test.
                EXPECT_FALSE(label->Text().empty()) << label->Name();
            }
        for (const engine::Sprite* s : o->GetComponentsInChildren<engine::Sprite>(true))
            EXPECT_GE(s->SpriteId(), 0) << s->Name();
        for (const engine::LogLine& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        engine::Destroy(o);
        Frame();
    }
    // Compares pointers: the manager must hold the very template that Load gives for this path,
    // not a second one built alike.
    EXPECT_EQ(pm->theHand, engine::Resources::Load(kPointingHandPath));
}

TEST_F(HelpScreensTest, TheDailyPanelsShowOneIllustrationAndTheirOwnText) {
    std::vector<std::string> texts;
    for (const char* id : PrefKeys::helpPanels) {
        SCOPED_TRACE(id);
        GameObject* o = engine::Instantiate(engine::Resources::Load(std::string("Panels/") + id));
        ASSERT_NE(o, nullptr);
        auto* panel = o->GetComponent<HelpPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->helpId, id);
        engine::Transform* pictures = o->GetTransform().Find("Illustrations");
        ASSERT_NE(pictures, nullptr);
        EXPECT_EQ(pictures->ChildCount(), 1);
        const engine::TextLabel* text =
            o->GetTransform().Find("Text")->GetGameObject().GetComponent<engine::TextLabel>();
        // Counts line breaks and adds one: "a\nb" has one break and gives 2. A text without a
        // break gives 1 and fails the lower bound.
        const int lines = 1 + static_cast<int>(std::count(text->Text().begin(), text->Text().end(), '\n'));
        EXPECT_GE(lines, 2);
        EXPECT_LE(lines, 3);
        texts.push_back(text->Text());
        engine::Destroy(o);
    }
    // std::unique only drops equal neighbours, so the texts must be sorted first. It returns the
    // old end exactly when nothing was dropped.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end()) << "no two panels say the same";
}

TEST_F(HelpScreensTest, BadContentIsLoggedAndThePanelsStillBuild) {
    // A game folder whose help file is broken and whose credits have one bad colour.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("hamfall-helpcontent-" + std::to_string(::getpid()));
    // The process id in the folder's name keeps test processes running side by side out of each
    // other's files.
    std::filesystem::create_directories(root / "content");
    // The object breaks off after its first key, so the whole file fails to parse. The stream is a
    // temporary and closes at the end of the statement, which puts the text on disk before
    // anything reads it.
    std::ofstream(root / "content" / "help.json") << "{ \"mainMenu\": ";
    std::ofstream(root / "content" / "credits.json")
        << R"({"title": "Credits", "lines": [{"text": "One", "color": [1, 0, 0]},)"
        << R"( {"text": "Two", "color": "red"}, {"text": 3}, {"text": "Four", "color": [1e300, 0, 0]}]})";
    // Points the game at the temporary folder for the rest of the test. As a destructor does the
    // clean-up, the real root comes back even when an ASSERT leaves the test early; it is restored
    // before the folder is deleted.
    struct Root {
        explicit Root(const std::filesystem::path& r) : dir(r) { engine::GamePaths::SetRoot(r.string()); }
        ~Root() {
            engine::GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
            std::filesystem::remove_all(dir);
        }
        std::filesystem::path dir;
    } game(root);

    // Has to start before the first panel is built, since the broken file is reported while the
    // panels are being made.
    engine::LogCapture log;
    for (const char* id : {"MainMenuHelpPanel", "help_controls", "practice_gun_ctrl", "OptionsPanel"}) {
        GameObject* o = engine::Instantiate(engine::Resources::Load(std::string("Panels/") + id));
        ASSERT_NE(o, nullptr) << id;
        EXPECT_NE(o->GetComponentInChildren<ButtonOK>(), nullptr) << id << " can still be closed";
        engine::Destroy(o);
    }
    const std::string help = (root / "content" / "help.json").string();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot read " + help + "; its panels show no text"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "help.json has no panel \"help_controls\"; it shows no text"));

    auto* credits = dynamic_cast<CreditsPanel*>(pm->ShowPanel("CreditsPanel"));
    ASSERT_NE(credits, nullptr);
    ASSERT_EQ(credits->theText.size(), 4u);
    // The file gives three channels for this line; the missing alpha is filled in as 1.
    EXPECT_EQ(credits->theText[0].color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(credits->theText[1].id, "Two");
    EXPECT_EQ(credits->theText[1].color, engine::Color::White());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "credits.json line 2: the colour is not a list of 3 or 4 numbers; drawn white"));
    EXPECT_EQ(credits->theText[2].id, "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "credits.json line 3: \"text\" is not a text; left empty"));
    EXPECT_EQ(credits->theText[3].color, engine::Color::White()) << "a channel past 1 (here past a float)";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "credits.json line 4: the colour is not a list of 3 or 4 numbers; drawn white"));
    Frame();
}

// ---- The paged help ---------------------------------------------------------------------------

TEST_F(HelpScreensTest, ElevenPagesWithACentredRowOfPagerDots) {
    MainMenuHelpScreens* help = ShowHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->itemNumber, 11);
    ASSERT_EQ(help->content->GetTransform().ChildCount(), 11);
    // Pages stand side by side, 2048 units apart, so moving the strip to -2048 * i brings page i
    // into view.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(help->content->GetTransform().GetChild(i)->LocalPosition().x, 2048.0f * i);
    ASSERT_EQ(help->pagerItems.size(), 11u);
    // Both sprites must be found and must differ. With equal ids the dot checks below could not
    // tell a lit dot from a plain one.
    ASSERT_NE(help->normalId, -1);
    ASSERT_NE(help->activeId, -1);
    ASSERT_NE(help->normalId, help->activeId);
    const float centre = help->GetTransform().Position().x;
    for (int i = 0; i < 11; ++i) {
        GameObject* dot = help->pagerItems[i].Get();
        ASSERT_NE(dot, nullptr);
        constexpr float step = MainMenuHelpScreens::kPagerStep;
        // Eleven dots have their middle at index 5: dot 0 stands five steps left of the centre,
        // dot 5 on it and dot 10 five steps right.
        EXPECT_FLOAT_EQ(dot->GetTransform().Position().x, centre - 5 * step + step * i);
        EXPECT_EQ(dot->GetTransform().Position().y, help->pagerItems[0]->GetTransform().Position().y);
        EXPECT_EQ(dot->GetComponent<engine::Sprite>()->SpriteId(), i == 0 ? help->activeId : help->normalId);
    }
    // 400 units is well past the 150 a page turn needs. The dots are checked right after the
    // release, without waiting for the strip to come to rest.
    Swipe(-400);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(help->pagerItems[i]->GetComponent<engine::Sprite>()->SpriteId(),
                  i == 1 ? help->activeId : help->normalId);
}

TEST_F(HelpScreensTest, TheArrowsTurnOnePageTheDotsFollowAndTheEndsTakeNoTap) {
    MainMenuHelpScreens* help = ShowHelp();
    ASSERT_NE(help, nullptr);
    GameObject* prev = GameObject::Find("ButtonHelpPrev");
    GameObject* next = GameObject::Find("ButtonHelpNext");
    ASSERT_NE(prev, nullptr) << "the pages have visible arrows";
    ASSERT_NE(next, nullptr);
    const float row = help->pagerItems[0]->GetTransform().Position().y;
    EXPECT_FLOAT_EQ(prev->GetTransform().Position().y, row) << "beside the dots";
    EXPECT_LT(prev->GetTransform().Position().x, help->pagerItems.front()->GetTransform().Position().x);
    EXPECT_GT(next->GetTransform().Position().x, help->pagerItems.back()->GetTransform().Position().x);
    // Gives the index of the lit dot, -1 when none is lit and -2 when more than one is. No page
    // has a negative number, so both faults fail the comparison with the expected page.
    auto shownPage = [help] {
        int shown = -1;
        for (int i = 0; i < static_cast<int>(help->pagerItems.size()); ++i)
            if (help->pagerItems[i]->GetComponent<engine::Sprite>()->SpriteId() == help->activeId)
                shown = shown == -1 ? i : -2;
        return shown;
    };
    EXPECT_FALSE(help->prevButton->buttonEnabled) << "nothing before the first page";
    struct Case {
        const char* arrow;
        int taps;
        int page;
    };
    // The rows depend on their order, as each starts on the page the last one left: 0, 1, 3, 2,
    // 10, 0. Twelve taps forward from page 2 would reach 14 and stop at 10.
    const Case cases[] = {{"ButtonHelpNext", 1, 1},
                          {"ButtonHelpNext", 2, 3},
                          {"ButtonHelpPrev", 1, 2},
                          {"ButtonHelpNext", 12, 10},  // stops at the last page
                          {"ButtonHelpPrev", 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arrow) + " x" + std::to_string(c.taps));
        const Vector2 at = ScreenOf(GameObject::Find(c.arrow));
        // The taps follow each other without waiting for the strip. The page and its dot must
        // change with the tap itself, which is why both are checked before the wait.
        for (int i = 0; i < c.taps; ++i) Tap(at);
        EXPECT_EQ(help->currentItem, c.page);
        EXPECT_EQ(shownPage(), c.page) << "one dot, the current page's, is lit";
        // Gives each tap a second for its page width and adds some slack. Two taps need 2 s and
        // get 3.5; the twelve-tap rows travel at most ten pages and get 13.5.
        Seconds(c.taps + 1.5);  // a page width per second
        EXPECT_EQ(help->content->GetTransform().LocalPosition(), Vector3(-2048.0f * c.page, 0, -5));
        EXPECT_FALSE(help->inTouch) << "a tap on an arrow is no drag";
    }
    // The last row ends on the first page, so the buttons must be back in their opening state: the
    // left arrow off, the right one on.
    EXPECT_FALSE(help->prevButton->buttonEnabled);
    EXPECT_TRUE(help->nextButton->buttonEnabled);
    // The surplus taps at either end must not have reached anything that closes the panel.
    EXPECT_TRUE(pm->HasActivePanels());
}

TEST_F(HelpScreensTest, ASwipeTurnsThePageOnlyBeyond150Units) {
    struct Case {
        int startPage;
        float dx;
        int page;
    };
    // The limit itself does not turn the page: 150 units stay, 151 turn, in both directions.
    const Case cases[] = {
        {0, -150, 0},  {0, -151, 1}, {3, 150, 3},
        {3, 151, 2},   {3, -151, 4}, {10, -600, 10},  // past the last page: back to it
        {0, 600, 0},                                  // before the first: back to it
        {5, -1900, 6},                                // one page per swipe, however long
    };
    MainMenuHelpScreens* help = ShowHelp();
    ASSERT_NE(help, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startPage) + " " + std::to_string(c.dx));
        // Sets the page and the strip together, as a finished snap would leave them, so the rows
        // do not depend on each other.
        help->currentItem = c.startPage;
        help->content->GetTransform().SetLocalPosition({-2048.0f * c.startPage, 0, -5});
        Down(0, {1000, 900});
        Move(0, {1000 + c.dx / 2, 900});
        EXPECT_TRUE(help->inTouch);
        // Checked halfway through the drag. From page 3 with dx = 151 the strip must be at -6144 +
        // 75.5 = -6068.5.
        EXPECT_FLOAT_EQ(StripX(help), -2048.0f * c.startPage + c.dx / 2) << "the strip follows the finger";
        Move(0, {1000 + c.dx, 900});
        Up(0, {1000 + c.dx, 900});
        EXPECT_FALSE(help->inTouch);
        // With no finger holding the strip the id goes back to -1.
        EXPECT_EQ(help->fingerId, -1);
        EXPECT_EQ(help->currentItem, c.page);
        // The longest snap here follows a swipe of 151: 2048 - 151 = 1897 units, about 0.93 s at
        // one page width per second.
        Seconds(1.2);
        EXPECT_EQ(help->content->GetTransform().LocalPosition(), Vector3(-2048.0f * c.page, 0, -5));
    }
}

TEST_F(HelpScreensTest, TheSnapTakesOnePageWidthPerSecondOfRealTimeAndANewDragStopsIt) {
    MainMenuHelpScreens* help = ShowHelp();
    ASSERT_NE(help, nullptr);
    // At time scale 0 no game time passes, so every movement measured below can only come from
    // real time.
    ASSERT_EQ(engine::Time::TimeScale(), 0) << "the help counts real time while the game is paused";
    Swipe(512);  // right on the first page: stays, 512 units off
    EXPECT_EQ(help->currentItem, 0);
    EXPECT_FLOAT_EQ(StripX(help), 512);
    Seconds(0.125);
    // 0.125 s at 2048 units per second covers 256 of the 512 units. The tolerance of 30 units is
    // about 0.015 s of travel.
    EXPECT_NEAR(StripX(help), 256, 30);
    // After 0.225 s in all about 461 units are done and some 51 remain, so the strip must not have
    // arrived yet.
    Seconds(0.1);
    EXPECT_GT(StripX(help), 0);
    // 0.3 s would cover 614 units, more than the 512 there were. The snap must stop at exactly 0
    // and not run past it.
    Seconds(0.075);
    EXPECT_EQ(StripX(help), 0);

    // A long snap, caught by a new finger: the strip stays where it was caught.
    help->currentItem = 3;
    help->content->GetTransform().SetLocalPosition({-2048.0f * 3, 0, -5});
    // Leaves the strip at -7144 with page 4 at -8192: 1048 units, or about half a second. After
    // 0.2 s it is therefore still on its way when it is caught.
    Swipe(-1000);
    EXPECT_EQ(help->currentItem, 4);
    Seconds(0.2);
    const float caught = StripX(help);
    // A finger with another id than the swipe's, held still. The strip must not creep on under it
    // for a whole second.
    Down(1, {500, 900});
    Seconds(1);
    EXPECT_FLOAT_EQ(StripX(help), caught);
    // Lifted without a move, so no page is turned; the snap to page 4, broken off before, is taken
    // up again from where the strip was caught.
    Up(1, {500, 900});
    Seconds(2);
    EXPECT_EQ(StripX(help), -2048.0f * 4);
}

TEST_F(HelpScreensTest, ATouchOnTheOkButtonDoesNotDragAndATapClosesTheHelp) {
    // Stands in for the menu's button holder. It needs its tag before the help opens, because it
    // is hidden on opening and brought back on closing.
    GameObject* holder = GameObject::Create("MenuButtons");
    holder->SetTag("menubuttonholder");
    MainMenuHelpScreens* help = ShowHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(holder->ActiveSelf()) << "the menu's buttons hide behind the help";
    GameObject* ok = GameObject::Find("ButtonOK");
    ASSERT_NE(ok, nullptr);
    const Vector2 at = ScreenOf(ok);

    Down(0, at);
    // 600 units would be ample for a page turn, but a touch that began on the button belongs to
    // the button: the strip must not move at all.
    Move(0, {at.x - 600, at.y});
    EXPECT_FALSE(help->inTouch);
    EXPECT_EQ(StripX(help), 0);
    Up(0, {at.x - 600, at.y});  // lifted off the button: no click
    EXPECT_EQ(help->currentItem, 0);
    EXPECT_TRUE(pm->HasActivePanels());

    // A handle turns empty when its object is destroyed, whereas the plain pointer `help` would
    // dangle. It is used to see the object go after the tap.
    engine::Handle<GameObject> panel(&help->GetGameObject());
    Tap(at);
    EXPECT_FALSE(pm->HasActivePanels());
    EXPECT_TRUE(holder->ActiveSelf());
    // The panel stops counting as active with the tap, but its object is given this time to close
    // and disappear.
    Seconds(0.7);
    EXPECT_FALSE(panel);
    EXPECT_EQ(gm->GetState(), GameState::MENU);
}

TEST_F(HelpScreensTest, AHelpPageDrawsItsText) {
    // A small offscreen screen over the real art: the page's text must put ink on it.
    struct Offscreen {
        // Both members are initialised before the constructor's body runs, so oldCache still reads
        // the directory that was set before this test changed it.
        std::filesystem::path cache =
            std::filesystem::temp_directory_path() / ("hamfall-helpdraw-" + std::to_string(::getpid()));
        std::string oldCache = engine::GamePaths::CacheDir();
        Offscreen() {
            engine::GamePaths::SetCacheDir(cache.string());
            // Drops collections that are already loaded, so that they are loaded anew under the
            // test's cache directory; the destructor drops them again before the old directory
            // comes back.
            engine::SpriteCollection::UnloadAll();
            engine::Screen::SetSize(512, 384);
        }
        ~Offscreen() {
            // The drawing is closed first and the cache folder deleted last, when nothing drawn
            // from it is in use any more. As a destructor it also runs after a failed ASSERT.
            engine::Graphics::Close();
            engine::SpriteCollection::UnloadAll();
            engine::GamePaths::SetCacheDir(oldCache);
            std::filesystem::remove_all(cache);
        }
    } screen;
    ASSERT_TRUE(engine::Graphics::OpenOffscreen());
    engine::Graphics::SetBackground(engine::Color::White());
    MainMenuHelpScreens* help = ShowHelp();
    ASSERT_NE(help, nullptr);
    engine::TextLabel* text =
        help->content->GetTransform().GetChild(0)->Find("Text")->GetGameObject().GetComponent<engine::TextLabel>();
    ASSERT_NE(text, nullptr);

    // Ink-dark pixels in the text's column, right of the picture: x 1044…1824, y 500…1100.
    auto inkInTextColumn = [] {
        engine::Graphics::DrawFrame();
        const engine::RgbaPixels px = engine::Graphics::ReadPixels();
        int dark = 0;
        // The screen is a quarter of the 2048 x 1536 units, so x 1044…1824 becomes 261…456 and y
        // 500…1100 becomes 125…275. Pixel rows count from the top while y counts from the bottom,
        // hence the subtraction from 384: rows 109 to 258.
        for (int y = 384 - 275; y < 384 - 125; ++y)
            for (int x = 261; x < 456; ++x) {
                const std::uint8_t* p = &px.rgba[(static_cast<std::size_t>(y) * px.width + x) * 4];
                // All three channels must be below their limits. The white background, at 255
                // each, is never counted.
                if (p[0] < 140 && p[1] < 110 && p[2] < 90) ++dark;
            }
        return dark;
    };
    const int withText = inkInTextColumn();
    // Draws the same page once more without the label. Whatever else is dark in the column counts
    // in both pictures and cancels out, so only the text can make the difference.
    text->SetEnabled(false);
    const int without = inkInTextColumn();
    // The column holds 195 * 150 = 29250 pixels, so 300 is about one in a hundred: more than a few
    // stray pixels, yet well within reach of real lines of text.
    EXPECT_GT(withText, without + 300) << "with " << withText << ", without " << without;
}

// ---- The daily help panels ----------------------------------------------------------------------

// The game screen's arrow selector: five radios "RadioNormal" … "RadioHeavy".
RadioGroup* BuildArrowSelector() {
    World::BuildScope scope;
    GameObject* container = GameObject::Create("ArrowButtonContainer");
    container->GetTransform().SetPosition({1024, 120, -100});
    auto* group = container->AddComponent<RadioGroup>();
    const char* names[] = {"RadioNormal", "RadioMulti", "RadioFire", "RadioMetal", "RadioHeavy"};
    for (int i = 0; i < 5; ++i) {
        GameObject* o = GameObject::Create(names[i]);
        o->GetTransform().SetParent(&container->GetTransform(), false);
        // Centres the five on the container: -380, -190, 0, 190 and 380 units from x 1024.
        o->GetTransform().SetLocalPosition({(i - 2) * 190.0f, 0, 0});
        o->AddComponent<engine::Sprite>()->SetSprite("ui", "radio_normal_normal");
        // The order of adding is the order of the indices, so Buttons[1] is "RadioMulti", the one
        // the test below expects the hand on.
        group->Buttons.push_back(o->AddComponent<Radio>());
    }
    return group;
}

TEST_F(HelpScreensTest, ClosingTheDoubleArrowHelpPointsAHandAtTheSecondArrow) {
    RadioGroup* selector = BuildArrowSelector();
    struct Case {
        const char* id;
        bool points;
    };
    // The panel that leaves no hand comes first. Nothing in the loop takes a hand away, so in the
    // other order the hand of one case could still be there in the next.
    for (const Case& c : {Case{"help_fire_arrow", false}, Case{"help_double_arrow", true}}) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(pm->ShowPanel(c.id), nullptr);
        Seconds(0.6);
        Tap(ScreenOf(GameObject::Find("ButtonOK")));
        EXPECT_FALSE(pm->HasActivePanels());
        Seconds(0.7);
        Radio* second = selector->Buttons[1].Get();
        GameObject* hand = second->handSprite.Get();
        EXPECT_EQ(hand != nullptr, c.points);
        for (int i : {0, 2, 3, 4}) EXPECT_FALSE(selector->Buttons[i]->handSprite);
        // Without a hand there is nothing further to look at; whether that was right has been
        // checked above.
        if (!hand) continue;
        EXPECT_EQ(hand->GetTransform().Parent(), &second->GetTransform());
        EXPECT_EQ(hand->GetTransform().LocalPosition(), Vector3(0, 0, -10));
        auto* pointer = hand->GetComponent<PointingHand>();
        ASSERT_NE(pointer, nullptr);
        EXPECT_TRUE(pointer->isPointing);
        // Standing below right, nudging up left.
        const Loop* nudge = pointer->hand->GetComponent<Loop>();
        // The same numbers as the first row of the direction table in
        // EachDirectionTurnsPlacesAndMirrorsTheHand; a change to that direction has to be made in
        // both places.
        EXPECT_EQ(nudge->startPosition, Vector3(125, -125, 0));
        EXPECT_EQ(nudge->endPosition, Vector3(75, -65, 0));
    }
}

TEST_F(HelpScreensTest, ThePracticeControlHelpTakesAndStoresTheChosenMode) {
    gm->SetControl(false);
    // The gun is made while mode 0 is set, so its handle takes touches at the start and its
    // removal at the end shows that the change of mode reached the gun.
    CreateGun(nullptr);
    auto* panel = dynamic_cast<HelpPanel*>(pm->ShowPanel("practice_gun_ctrl"));
    ASSERT_NE(panel, nullptr);
    Seconds(0.6);
    EXPECT_TRUE(TouchManager::GetInstance()->IsRegistered("GunHandle")) << "in mode 0";
    ASSERT_TRUE(panel->ctrlRadioGroup);
    EXPECT_EQ(panel->ctrlRadioGroup->GetSelectedIndex(), 0);
    Tap(ScreenOf(GameObject::Find("ControlMode1")));
    EXPECT_EQ(panel->ctrlRadioGroup->GetSelectedIndex(), 1);
    // Choosing a radio only moves the selection. The game's own setting must stay as it was until
    // OK is tapped, so that nothing is half applied.
    EXPECT_FALSE(gm->GetControl()) << "taken with OK only";
    Tap(ScreenOf(GameObject::Find("ButtonOK")));
    EXPECT_FALSE(pm->HasActivePanels());
    EXPECT_TRUE(gm->GetControl());
    EXPECT_FALSE(TouchManager::GetInstance()->IsRegistered("GunHandle")) << "the gun is told mode 1";
    // Reopens the store so that the value is read back from what was saved. The fallback is 0, so
    // a 1 can only come from the stored setting.
    ASSERT_TRUE(store->Reopen());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::defaultControl.name, 0), 1);
}

// ---- The pointing hand -----------------------------------------------------------------------------

class PointingHandTest : public HelpScreensTest {
protected:
    PointingHand* MakeHand() {
        GameObject* o = engine::Instantiate(engine::Resources::Load(kPointingHandPath), {600, 500, -20}, {0, 0, 0});
        return o ? o->GetComponent<PointingHand>() : nullptr;
    }
    // A hidden hand stays in place with alpha 0, so visibility is read from the colour and not
    // from the object being active.
    static float Alpha(const PointingHand* p) { return p->handSprite->GetColor().a; }
    // The nudging is the work of the Loop on the inner hand object; the hand moves exactly when
    // that component is enabled.
    static bool Moving(const PointingHand* p) { return p->hand->GetComponent<Loop>()->Enabled(); }
};

TEST_F(PointingHandTest, EachDirectionTurnsPlacesAndMirrorsTheHand) {
    struct Case {
        HandDirections dir;
        float angle;
        Vector3 at, end;
        float sx, sy;
    };
    // `at` is both the resting place and the loop's start. In every row `end` lies 50 units nearer
    // the centre in x and 60 in y, so the hand nudges towards its object: (125, -125) goes to (75,
    // -65).
    const Case cases[] = {
        {HandDirections::TL, -90, {125, -125, 0}, {75, -65, 0}, 1, 1},
        {HandDirections::TR, -90, {-125, -125, 0}, {-75, -65, 0}, 1, -1},
        {HandDirections::BR, 0, {-125, 125, 0}, {-75, 65, 0}, -1, 1},
        {HandDirections::BL, 0, {125, 125, 0}, {75, 65, 0}, 1, 1},
    };
    PointingHand* p = MakeHand();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->hand);
    EXPECT_EQ(p->hand->GetTransform().Parent(), &p->GetTransform());
    EXPECT_EQ(p->hand->GetTransform().LocalPosition().z, 0) << "placed in the plane of its object";
    EXPECT_EQ(Alpha(p), 0) << "made invisible";
    EXPECT_FALSE(Moving(p));
    // One hand goes through all the rows, so each call must also undo what the one before set: the
    // second row mirrors y, and the third must bring it back to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        p->SetupHand(c.dir);
        engine::Transform& t = p->hand->GetTransform();
        EXPECT_FLOAT_EQ(t.EulerAngles().z, c.angle);
        EXPECT_EQ(t.LocalPosition(), c.at);
        EXPECT_EQ(t.LocalScale(), Vector3(c.sx, c.sy, 1));
        const Loop* loop = p->hand->GetComponent<Loop>();
        EXPECT_EQ(loop->startPosition, c.at);
        EXPECT_EQ(loop->endPosition, c.end);
        EXPECT_TRUE(loop->realtime);
        EXPECT_TRUE(loop->localSpace);
        EXPECT_EQ(loop->cycleTime, 1);
    }
    // Outside the directions: everything stays.
    const Vector3 at = p->hand->GetTransform().LocalPosition();
    // No direction has the value 7. The hand must keep the place and scale of the last row, which
    // is why the scale expected below is (1, 1, 1).
    p->SetupHand(static_cast<HandDirections>(7));
    EXPECT_EQ(p->hand->GetTransform().LocalPosition(), at);
    EXPECT_EQ(p->hand->GetTransform().LocalScale(), Vector3(1, 1, 1));
}

TEST_F(PointingHandTest, ADelayCountsGameTimeSoAPausedGameKeepsTheHandHidden) {
    PointingHand* p = MakeHand();
    ASSERT_NE(p, nullptr);
    engine::Time::SetTimeScale(0);
    p->StartTheAction(10);
    EXPECT_EQ(p->delayToStart, 10);
    // Twice the delay passes in real time, but at scale 0 none of it counts, so the full 10 s are
    // still to come.
    Seconds(20);
    EXPECT_FALSE(p->isPointing);
    EXPECT_EQ(Alpha(p), 0);
    EXPECT_FALSE(Moving(p));
    engine::Time::SetTimeScale(1);
    // 9.9 s of game time fall just short of the delay; the further 0.2 s below take it to 10.1 and
    // over the limit.
    Seconds(9.9);
    EXPECT_FALSE(p->isPointing);
    EXPECT_EQ(Alpha(p), 0);
    Seconds(0.2);
    EXPECT_TRUE(p->isPointing);
    EXPECT_EQ(Alpha(p), 1);
    EXPECT_TRUE(Moving(p));

    // No delay: at once.
    PointingHand* q = MakeHand();
    q->StartTheAction(0);
    // No frame is run in between: with a delay of 0 the call itself must show the hand.
    EXPECT_TRUE(q->isPointing);
    EXPECT_EQ(Alpha(q), 1);
}

TEST_F(PointingHandTest, TheBlinkShowsFiveSecondsAndHidesTwentyInRealTime) {
    PointingHand* p = MakeHand();
    ASSERT_NE(p, nullptr);
    engine::Time::SetTimeScale(0);  // the blink goes on in a pause
    p->StartTheAction(0);
    p->SetupShowHideCycle(5, 20);
    struct Sample {
        double at;
        float alpha;
    };
    double now = 0;
    // One round lasts 25 s: shown from 0 to 5, hidden from 5 to 25, shown again to 30 and hidden
    // to 50. The samples lie just before and just after each change.
    for (const Sample& s : {Sample{4.9, 1}, Sample{5.2, 0}, Sample{24.9, 0}, Sample{25.2, 1}, Sample{29.9, 1},
                            Sample{30.2, 0}, Sample{49.9, 0}, Sample{50.2, 1}}) {
        // The samples give times since the start, so only the stretch since the last one is run.
        Seconds(s.at - now, 0.1);
        now = s.at;
        EXPECT_EQ(Alpha(p), s.alpha) << "at " << s.at;
    }
    EXPECT_TRUE(Moving(p)) << "the hand keeps moving while hidden";
}

TEST_F(PointingHandTest, DestroyingAHandMidBlinkStopsItFirstAndLeavesNothing) {
    PointingHand* p = MakeHand();
    ASSERT_NE(p, nullptr);
    p->StartTheAction(0);
    p->SetupShowHideCycle(5, 20);
    Seconds(2);
    // The hand must be visible at this point; otherwise the alpha of 0 found after the destruction
    // would prove nothing.
    ASSERT_EQ(Alpha(p), 1);
    // The component alone first: its hand sprite is left stopped and transparent.
    engine::Handle<GameObject> sprite(p->hand.Get());
    // Only the component goes, while its object and the inner hand object stay. The component must
    // therefore switch off the loop and the sprite on its way out.
    engine::Destroy(p);
    Frame();
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->GetComponent<Loop>()->Enabled());
    EXPECT_EQ(sprite->GetComponent<engine::Sprite>()->GetColor().a, 0);

    // The whole object mid-blink: nothing of it stays.
    PointingHand* q = MakeHand();
    q->StartTheAction(0);
    q->SetupShowHideCycle(5, 20);
    // 6 s lies in the hidden part of the round, so this hand is destroyed while unseen, unlike the
    // first, which was visible.
    Seconds(6);
    engine::Handle<GameObject> root(&q->GetGameObject());
    // The inner object has its own handle, because it must go along with its parent and not be
    // left behind.
    engine::Handle<GameObject> child(q->hand.Get());
    engine::Destroy(&q->GetGameObject());
    Seconds(1);
    EXPECT_FALSE(root);
    EXPECT_FALSE(child);
}

TEST_F(PointingHandTest, InitHandSetsTheDirectionAndDelayAndLogsAnUnknownDirection) {
    GameObject* gun = GameObject::Create("GunHandle");
    gun->GetTransform().SetPosition({300, 200, 0});
    // Direction as text, then offset and delay. "BR" must give the same place and mirroring as the
    // enum value does in the direction table, and a delay of 0 starts the hand at once.
    GameObject* hand = pm->InitHand("GunHandle", "BR", {100, 0, -50}, 0);
    ASSERT_NE(hand, nullptr);
    auto* p = hand->GetComponent<PointingHand>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->hand->GetTransform().LocalPosition(), Vector3(-125, 125, 0));
    EXPECT_EQ(p->hand->GetTransform().LocalScale(), Vector3(-1, 1, 1));
    EXPECT_TRUE(p->isPointing);

    GameObject* later = pm->InitHand("GunHandle", "TL", {0, 0, -10}, 10);
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->GetComponent<PointingHand>()->isPointing);

    // Capturing starts only here, so the warning found below belongs to this third hand.
    engine::LogCapture log;
    // An unknown direction is no reason to give up: the hand is still made, keeps the placing it
    // was built with and starts pointing.
    GameObject* odd = pm->InitHand("", "UP", {500, 500, -10}, 0);
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "PanelManager: unknown hand direction \"UP\"; the hand keeps its own"));
    auto* q = odd->GetComponent<PointingHand>();
    EXPECT_EQ(q->hand->GetTransform().LocalPosition(), Vector3(125, 125, 0)) << "its template's own direction";
    EXPECT_TRUE(q->isPointing);
}

}  // namespace
}  // namespace hamfall
