#pragma once

#include "combat/TouchManager.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/AudioGroup.h"
#include "game/BackgroundManager.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "ui/OptionsPanel.h"
#include "ui/PanelManager.h"

#include "support/ReferenceCamera.h"
#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <memory>
#include <string>

namespace hamfall::testing {

/// The menu's interface as the game has it: a camera over the reference frame (on a 4:3 screen
/// of 2048 × 1536 pixels, so screen points are world units), "Anchor_MC" at the centre, the
/// touch tracker, a game manager on a real store, a silent sound manager with the click and refusal sounds
/// and the panel manager, in the MENU state.
class MenuUiTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Audio::OpenSilent();
        engine::Screen::SetSize(2048, 1536);
        store = std::make_unique<TempStore>("hamfall-menu-ui");
        ASSERT_TRUE(store->Opened());
        {
            engine::World::BuildScope scope;
            testing::CreateReferenceCamera();
            engine::GameObject::Create("Anchor_MC")->GetTransform().SetPosition({1024, 768, 0});
            TouchManager::Create();
            gm = GameManager::Create();
            audio = engine::GameObject::Create("GameAudioManager")->AddComponent<GameAudioManager>();
            // The click, and the refusal of a control that cannot be used now.
            for (const char* id : {"BUTTONCLICK", "BUTTON_DENIED"}) {
                auto clip =
                    std::make_shared<const engine::AudioClip>(id, 0.2, [] { return engine::AudioClip::Samples{}; });
                audio->soundClips.push_back({id, std::move(clip), AudioGroup::SFX});
            }
            pm = PanelManager::Create();
        }
        Frame();
        gm->SetState(GameState::MENU);
        engine::Time::SetTimeScale(1);
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::Audio::OpenSilent();
        engine::Screen::SetSize(1920, 1080);
        store.reset();
    }

    static void Frame(double dt = 1.0 / 40) { engine::World::Get().Step(dt); }
    static void Seconds(double s, double dt = 1.0 / 40) {
        for (double t = 0; t < s - 1e-9; t += dt) Frame(dt);
    }
    static void Down(int finger, engine::Vector2 at) {
        engine::Input::QueueFingerDown(finger, at);
        Frame();
    }
    static void Move(int finger, engine::Vector2 at) {
        engine::Input::QueueFingerMove(finger, at);
        Frame();
    }
    static void Up(int finger, engine::Vector2 at) {
        engine::Input::QueueFingerUp(finger, at);
        Frame();
    }
    /// A finger down and up on the same point.
    static void Tap(engine::Vector2 at) {
        Down(0, at);
        Up(0, at);
    }
    /// Where an object is, as a screen point.
    static engine::Vector2 ScreenOf(const engine::GameObject* o) {
        const engine::Vector3 p = o->GetTransform().Position();
        return {p.x, p.y};
    }

    std::unique_ptr<TempStore> store;
    GameManager* gm = nullptr;
    GameAudioManager* audio = nullptr;
    PanelManager* pm = nullptr;

private:
};

}  // namespace hamfall::testing
