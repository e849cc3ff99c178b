/*
 * Builds a small scene whose movers exercise the runtime's coroutines, tweens and timers over the
 * first world's scenery. RegisterDemoScene stores the balloon template and the scene's builder by
 * name; loading "_demo" then runs BuildDemo, which places the objects and sets their starting
 * values. From there each mover keeps itself going: the riser and walker loop in coroutines that
 * resume frame by frame, while the pulser queues its next round from its own tween. Their counters
 * of laps, legs and pulses appear in the reported fields.
 */
#include "app/DemoScene.h"

#include "engine/Camera.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "game/Database.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "ui/PanelManager.h"
#include "game/WorldTemplates.h"
#include "util/Timer.h"
#include "util/Tween.h"

namespace hamfall {

namespace {

using namespace engine;

// Rises at its own speed and starts again below the view once it leaves the top.
class DemoRiser : public Component {
public:
    float speed = 120;
    float sway = 30;
    int laps = 0;

    void Start() override { StartCoroutine(Rise()); }

    Routine Rise() {
        // Read once, so the sway swings about a fixed column instead of adding up from frame to
        // frame.
        float baseX = GetTransform().Position().x;
        for (;;) {
            Vector3 p = GetTransform().Position();
            p.y += speed * Time::DeltaTime();
            // baseX also shifts the phase, so balloons in different columns sway out of step. At
            // column 200 with a sway of 30, x stays between 170 and 230.
            p.x = baseX + sway * std::sin(Time::ScaledTime() + baseX);
            if (p.y > 1600) {
                p.y = -100;
                ++laps;
            }
            GetTransform().SetPosition(p);
            co_await NextFrame();
        }
    }

    void ReportFields(Fields& f) const override { f("speed", speed)("sway", sway)("laps", laps); }
};

// Walks between two points, pausing at each end.
class DemoWalker : public Component {
public:
    Vector3 from{300, 200, 0};
    Vector3 to{1700, 200, 0};
    float seconds = 3;
    int legs = 0;

    void Start() override { StartCoroutine(Walk()); }

    Routine Walk() {
        for (;;) {
            // The test keeps t / seconds below 1, so the walker stops just short of its goal and
            // the SetPosition after the loop lands it exactly. With seconds at 0 the loop is
            // skipped and nothing is divided by zero.
            for (float t = 0; t < seconds; t += Time::DeltaTime()) {
                GetTransform().SetPosition(Vector3::LerpUnclamped(from, to, t / seconds));
                co_await NextFrame();
            }
            GetTransform().SetPosition(to);
            // Swapping the ends turns the next leg into the way back; the reported from and to
            // change places with it.
            std::swap(from, to);
            ++legs;
            // This pause also suspends the outer loop when a leg takes no frames; without it a
            // zero seconds would spin forever.
            co_await WaitForSeconds(0.5f);
        }
    }

    void ReportFields(Fields& f) const override { f("from", from)("to", to)("seconds", seconds)("legs", legs); }
};

// Breathes in and out with scale tweens, each leg queued by the tween's own invocation.
class DemoPulser : public Component {
public:
    float seconds = 0.8f;
    int pulses = 0;

    void Start() override { Grow(); }

    void ReportFields(Fields& f) const override { f("seconds", seconds)("pulses", pulses); }

private:
    // Queues one full breath and its own repeat. With seconds at 0.8 the star grows from 0 to 0.8,
    // shrinks from 0.8 to 1.6 thanks to the delay in the last argument, and at 1.6 the action
    // counts the pulse and calls Grow again.
    void Grow() {
        Tween* tween = Tween::GetTween(this);
        tween->ChangeLocalScale({1, 1, 1}, {1.5f, 1.5f, 1}, seconds, false);
        tween->ChangeLocalScale({1.5f, 1.5f, 1}, {1, 1, 1}, seconds, false, seconds);
        tween->InvokeAction(
            [this] {
                ++pulses;
                Grow();
            },
            2 * seconds, false);
    }
};

void BuildDemo() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({1024, 768, -1000});
    // The full reference width is always visible; the height follows the screen.
    cam->AddComponent<Camera>()->fitWidth = 2048;

    // The first world behind the demo's movers.
    Instantiate(Resources::Load(WorldTemplatePath(1)), {0, 0, 0}, {0, 0, 0});

    const Template* balloon = Resources::Load("Demo/Balloon");
    for (int i = 0; i < 6; ++i) {
        // Six columns from x 200 to 1800, all within the 2048 units the camera shows; the random
        // heights keep the balloons from rising in a row.
        GameObject* b = Instantiate(balloon, {200.0f + 320.0f * i, Random::Range(-100.0f, 800.0f), 0}, {});
        // Can be set after Instantiate because the riser reads its speed anew each frame.
        b->GetComponent<DemoRiser>()->speed = Random::Range(80.0f, 200.0f);
    }
    GameObject::Create("Walker")->AddComponent<DemoWalker>();
    GameAudioManager::Create();
    GameManager::Create();
    Database::Create();
    PanelManager::Create();

    GameObject* star = GameObject::Create("Star");
    star->GetTransform().SetPosition({1850, 1000, 10});
    star->AddComponent<DemoPulser>();
    star->AddComponent<Sprite>()->SetSprite("scenery", "star");

    // A kite that crosses the sky once after a second, then is gone.
    GameObject* kite = GameObject::Create("Kite");
    kite->GetTransform().SetPosition({-100, 1100, 0});
    kite->AddComponent<Sprite>()->SetSprite("scenery", "hot_air_balloon");
    Tween* kiteTween = Tween::GetTween(kite);
    // Both tweens wait 1 second and last 6, so the kite arrives at 7. The message below is timed
    // for that moment, and the kite is destroyed at 7.5, after the message has gone out.
    kiteTween->ChangePosition({-100, 1100, 0}, {2150, 1250, 0}, 6, false, 1);
    kiteTween->ChangeRotation({0, 0, -15}, {0, 0, 15}, 6, false, 1);
    kiteTween->InvokeDestroy(7.5f, false);

    Timer::Invoke(kiteTween, [] { Log::Info("The kite has crossed the sky"); }, 7);
}

} // namespace

void RegisterDemoScene() {
    Resources::Register("Demo/Balloon", [] {
        GameObject* b = GameObject::Create("Balloon");
        b->SetTag("balloon");
        b->AddComponent<DemoRiser>();
        // Each balloon its own colour, drawn in front of the scenery.
        static const char* const kColours[] = {"balloon_red", "balloon_yellow", "balloon_blue", "balloon_green"};
        // Static, so the count carries on from one run of this builder to the next: red, yellow,
        // blue, green, then red again.
        static int next = 0;
        b->AddComponent<Sprite>()->SetSprite("physics", kColours[next++ % 4]);
        return b;
    });
    SceneManager::Register("_demo", BuildDemo);
}

} // namespace hamfall
