#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/WindowEvents.h"
#include "engine/World.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

// A real SDL window on the dummy video driver; events go through SDL's own queue.
class WindowEventsTest : public hamfall::testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) saved = old;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 800, 600, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        if (saved.empty()) {
            unsetenv("SDL_VIDEODRIVER");
        } else {
            setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
        }
        WorldTest::TearDown();
    }

    // Pushes the events through SDL, hands what comes out to `events` and runs a frame.
    static void Frame(WindowEvents& events, std::initializer_list<SDL_Event> pushed) {
        for (SDL_Event e : pushed) SDL_PushEvent(&e);
        SDL_Event e;
        while (SDL_PollEvent(&e)) events.Handle(e);
        World::Get().Step(1.0 / 60);
    }
    SDL_Event Button(bool down, int x, int y) const {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    SDL_Event Motion(int x, int y) const {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }

    std::string saved;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(WindowEventsTest, AHeldDragIsFollowedPastTheWindowsEdge) {
    WindowEvents events(window, renderer, false);
    ASSERT_EQ(Screen::Width(), 800);
    ASSERT_EQ(Screen::Height(), 600);

    Frame(events, {Button(true, 400, 500)});
    EXPECT_TRUE(events.Capturing());
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(400, 100));

    // Pulled 250 points below the bottom and 100 left of the left edge: the positions stay
    // where the pointer is, not clamped to the window.
    struct Case {
        int x, y;
        Vector2 expected;
    };
    for (const Case& c : {Case{400, 850, {400, -250}}, Case{-100, 700, {-100, -100}}}) {
        Frame(events, {Motion(c.x, c.y)});
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved) << c.x << "," << c.y;
        EXPECT_EQ(Input::GetTouch(0).position, c.expected) << c.x << "," << c.y;
        EXPECT_TRUE(Input::GetMouseButton(0));
    }

    // Let go outside: the drag ends there, and the pointer is no longer followed.
    Frame(events, {Button(false, 400, 900)});
    EXPECT_FALSE(events.Capturing());
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(400, -300));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// Asked of SDL (a window manager carries it out) or, where nothing would, made by sizing the
// window to its display: either way the drawing size follows and F11 comes back to the window.
TEST_F(WindowEventsTest, F11GoesToTheWholeScreenAndBackToTheWindow) {
    for (const bool byHand : {false, true}) {
        SCOPED_TRACE(byHand ? "sized by hand" : "asked of SDL");
        SDL_SetWindowPosition(window, 40, 30);
        WindowEvents events(window, renderer, false, byHand);
        SDL_DisplayMode desktop{};
        ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
        ASSERT_NE(desktop.w, 800) << "the dummy display must differ from the window to tell them apart";

        SDL_Event f11{};
        f11.type = SDL_KEYDOWN;
        f11.key.keysym.sym = SDLK_F11;
        f11.key.windowID = SDL_GetWindowID(window);

        // The drawing size follows at once: no window manager may be there to report a change.
        for (int round = 0; round < 2; ++round) {
            events.Handle(f11);
            EXPECT_TRUE(events.Fullscreen());
            EXPECT_EQ(Screen::Width(), desktop.w) << "round " << round;
            EXPECT_EQ(Screen::Height(), desktop.h) << "round " << round;
            if (byHand) {
                int x = -1, y = -1;
                SDL_GetWindowPosition(window, &x, &y);
                EXPECT_EQ(x, 0);
                EXPECT_EQ(y, 0);
                EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) << "nothing would carry it out";
            }

            events.Handle(f11);
            EXPECT_FALSE(events.Fullscreen());
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            EXPECT_EQ(w, 800) << "round " << round;
            EXPECT_EQ(h, 600) << "round " << round;
            EXPECT_EQ(Screen::Width(), 800) << "round " << round;
            EXPECT_EQ(Screen::Height(), 600) << "round " << round;
            int x = -1, y = -1;
            SDL_GetWindowPosition(window, &x, &y);
            EXPECT_EQ(x, 40) << "round " << round;
            EXPECT_EQ(y, 30) << "round " << round;
            EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
        }
    }
}

// Started full screen where nothing carries out SDL's request: the window is sized to the
// display at once, and F11 brings it back to the size it was made at.
TEST_F(WindowEventsTest, AWholeScreenStartWithoutAWindowManagerIsSizedByHand) {
    WindowEvents events(window, renderer, true, true);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    EXPECT_TRUE(events.Fullscreen());
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(Screen::Width(), desktop.w);
    EXPECT_EQ(Screen::Height(), desktop.h);
    events.ToggleFullscreen();
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 600);
}

}  // namespace
}  // namespace engine
