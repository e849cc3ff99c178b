/*
 * Checks how the audio manager turns sound ids into playing objects and how it reads its list of
 * clips. An id is looked up in an index into the clip list; a one-shot becomes an object that goes
 * after its length, while a loop is also entered in a table that prevents a second copy and lets
 * it be faded out. Tests run on the silent backend, whose voices show what would be heard. The
 * later tests load lists from files, then render the game's own sounds and measure their loudness
 * and loop points.
 */
#include "game/GameAudioManager.h"

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/AudioSilentBackend.h"
#include "engine/AudioSource.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Synth.h"
#include "engine/SynthBank.h"
#include "engine/SynthRecipe.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/ClipType.h"
#include "util/Tween.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::AudioSource;
using engine::GameObject;
using engine::World;

// Holds a manager with a small made-up list: one music clip, one ambient loop, one effect loop and
// three short pops.
class GameAudioManagerTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Audio::OpenSilent();
        // The list is set after AddComponent has returned, yet the index is built from it, so the
        // component must not start up before this scope closes at the end of SetUp.
        World::BuildScope scope;
        manager = GameObject::Create("GameAudioManager")->AddComponent<GameAudioManager>();
        // The order matters: the positions in this list are the numbers the index test expects,
        // and the JSON report test wants BOSS_FIGHT first.
        manager->soundClips = {Clip("BOSS_FIGHT", 20, AudioGroup::MUSIC), Clip("AMBIENT_TOWN", 30, AudioGroup::AMBIENT),
                               Clip("ROTOR_LOOP", 4, AudioGroup::SFX),    Clip("BALLOONPOP1", 0.5, AudioGroup::SFX),
                               Clip("BALLOONPOP2", 0.5, AudioGroup::SFX), Clip("BALLOONPOP3", 0.5, AudioGroup::SFX)};
    }
    void TearDown() override {
        engine::Audio::OpenSilent();
        WorldTest::TearDown();
    }

    // The sample function gives no samples, which is enough here since the silent backend works
    // from the length. The id is copied into the clip before it is moved into the result; the
    // other way round the clip would get an empty name.
    static GameAudioManager::Clip Clip(std::string id, double length, AudioGroup group) {
        auto clip = std::make_shared<const engine::AudioClip>(id, length, [] { return engine::AudioClip::Samples{}; });
        return {std::move(id), std::move(clip), group};
    }
    // At the default step ten frames make one second, the scale on which the lengths and fades
    // below are counted.
    static void Frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) World::Get().Step(dt);
    }
    static std::vector<GameObject*> Objects(const std::string& name) {
        std::vector<GameObject*> out;
        // Destroyed objects can still be in the world's list, so they are left out; otherwise a
        // removed sound could be counted as present.
        for (const auto& o : World::Get().Objects())
            if (o->Name() == name && !o->IsDestroyed()) out.push_back(o.get());
        return out;
    }

    GameAudioManager* manager = nullptr;
};

// Each index value is the clip's place in soundClips. The map sorts by id, so its order differs
// from that of the list.
TEST_F(GameAudioManagerTest, OnCreationItIsTheInstanceIndexesTheListAndOutlivesScenes) {
    EXPECT_EQ(GameAudioManager::GetInstance(), manager);
    EXPECT_TRUE(manager->GetGameObject().SurvivesSceneLoads());
    EXPECT_EQ(manager->myClips, (std::map<std::string, int>{{"AMBIENT_TOWN", 1},
                                                            {"BALLOONPOP1", 3},
                                                            {"BALLOONPOP2", 4},
                                                            {"BALLOONPOP3", 5},
                                                            {"BOSS_FIGHT", 0},
                                                            {"ROTOR_LOOP", 2}}));
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.75f);
    EXPECT_FLOAT_EQ(manager->GetSfxVolume(), 1.0f);
}

TEST_F(GameAudioManagerTest, ASoundIsAnObjectOfItsOwnThatSurvivesSceneLoads) {
    manager->SetSfxVolume(0.6f);
    AudioSource* source = manager->PlaySound("BALLOONPOP2", false);
    ASSERT_TRUE(source);
    GameObject& object = source->GetGameObject();
    EXPECT_EQ(object.Name(), "CLIP: BALLOONPOP2");
    EXPECT_EQ(object.Tag(), "audioclip");
    EXPECT_TRUE(object.SurvivesSceneLoads());
    EXPECT_EQ(object.GetTransform().Parent(), nullptr);
    ASSERT_TRUE(object.GetComponent<ClipType>());
    // The group is kept on the sound's own object, beside its source.
    EXPECT_EQ(object.GetComponent<ClipType>()->type, AudioGroup::SFX);
    EXPECT_EQ(source->ClipName(), "BALLOONPOP2");
    EXPECT_FLOAT_EQ(source->Volume(), 0.6f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.0f);
    EXPECT_FALSE(source->Loop());
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(engine::Audio::Silent()->Voices().size(), 1u);

    // Loads another scene to show that the survival flag has its effect: the sound is still there
    // afterwards, once.
    engine::SceneManager::Register("audio-next", [] {});
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("audio-next"));
    EXPECT_EQ(Objects("CLIP: BALLOONPOP2").size(), 1u);
}

// The clip lasts 0.5 s. After 0.4 s it is still there and after 0.7 s it is gone, although game
// time stands still, so the removal counts real time.
TEST_F(GameAudioManagerTest, AOneShotGoesAfterItsClipEvenInAPausedGame) {
    engine::Time::SetTimeScale(0);
    manager->PlaySound("BALLOONPOP1", false);
    Frames(4);
    EXPECT_EQ(Objects("CLIP: BALLOONPOP1").size(), 1u);
    Frames(3);
    EXPECT_TRUE(Objects("CLIP: BALLOONPOP1").empty());
    EXPECT_TRUE(engine::Audio::Silent()->Voices().empty());
}

TEST_F(GameAudioManagerTest, ASoundWithAParentLivesAndDiesWithIt) {
    GameObject* balloon = GameObject::Create("Balloon");
    AudioSource* source = manager->PlaySound("BALLOONPOP3", balloon, false);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetGameObject().GetTransform().Parent(), &balloon->GetTransform());
    // Two seconds, four times the clip's length. A sound with a parent is not timed; it goes when
    // its parent is destroyed.
    Frames(20);
    EXPECT_EQ(Objects("CLIP: BALLOONPOP3").size(), 1u) << "not removed after its length";
    engine::Destroy(balloon);
    Frames(1);
    EXPECT_TRUE(Objects("CLIP: BALLOONPOP3").empty());
}

TEST_F(GameAudioManagerTest, ALoopStartedTwicePlaysOnce) {
    AudioSource* first = manager->PlaySound("BOSS_FIGHT", true);
    AudioSource* second = manager->PlaySound("BOSS_FIGHT", true);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Objects("CLIP: BOSS_FIGHT").size(), 1u);
    EXPECT_EQ(engine::Audio::Silent()->Voices().size(), 1u);
    // The count is checked first because operator[] on a map adds an empty entry for a key it does
    // not find.
    ASSERT_EQ(manager->myMusicSources.count("BOSS_FIGHT"), 1u);
    EXPECT_EQ(manager->myMusicSources["BOSS_FIGHT"].Get(), first);
    EXPECT_TRUE(first->Loop());
    // 30 s, well past the 20 s of the clip, so a loop removed by its length would be caught.
    Frames(300);
    EXPECT_TRUE(first->IsPlaying()) << "loops live until removed";
}

TEST_F(GameAudioManagerTest, RemoveSourceFadesInGameTimeThenRemoves) {
    AudioSource* source = manager->PlaySound("BOSS_FIGHT", true);
    manager->RemoveSource("BOSS_FIGHT", 1);
    EXPECT_EQ(manager->clipToRemove, "BOSS_FIGHT");
    // The fade is a Tween on the sound's own object, and the manager keeps a handle to it so that
    // it can be cancelled.
    EXPECT_EQ(manager->fadeOutClip.Get(), source->GetGameObject().GetComponent<Tween>());
    // Half of the one-second fade, so the volume is half of 0.75. The seven frames after it pass
    // the end, and object, table entry and voice are all gone.
    Frames(5);
    EXPECT_NEAR(source->Volume(), 0.75f * 0.5f, 0.01f);
    Frames(7);
    EXPECT_TRUE(Objects("CLIP: BOSS_FIGHT").empty());
    EXPECT_TRUE(manager->myMusicSources.empty());
    EXPECT_EQ(manager->clipToRemove, "");
    EXPECT_TRUE(engine::Audio::Silent()->Voices().empty());
}

TEST_F(GameAudioManagerTest, PlayingALoopAgainWhileItFadesKeepsItAtTheVolumeReached) {
    AudioSource* source = manager->PlaySound("BOSS_FIGHT", true);
    manager->RemoveSource("BOSS_FIGHT", 1);
    Frames(5);
    const float reached = source->Volume();
    EXPECT_LT(reached, 0.5f);
    // Playing the id again cancels the fade and returns the same source. The volume stays where
    // the fade left it, about 0.375, and does not go back to 0.75.
    EXPECT_EQ(manager->PlaySound("BOSS_FIGHT", true), source);
    Frames(30);
    ASSERT_EQ(Objects("CLIP: BOSS_FIGHT").size(), 1u);
    EXPECT_FLOAT_EQ(source->Volume(), reached);
    EXPECT_EQ(manager->myMusicSources["BOSS_FIGHT"].Get(), source);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(manager->clipToRemove, "");
}

TEST_F(GameAudioManagerTest, AFadeOutAskedForWhilePausedStartsWhenTimeRunsAgain) {
    AudioSource* source = manager->PlaySound("AMBIENT_TOWN", true);
    engine::Time::SetTimeScale(0);
    manager->RemoveSource("AMBIENT_TOWN", 1);
    // Three seconds would be ample for the one-second fade, but with a time scale of 0 the volume
    // stays at 0.2. Ambience plays at a fifth of the effect volume, here 1 / 5.
    Frames(30);
    EXPECT_FLOAT_EQ(source->Volume(), 0.2f);
    EXPECT_EQ(Objects("CLIP: AMBIENT_TOWN").size(), 1u);
    engine::Time::SetTimeScale(1);
    // Half a second of running time halves the volume, so the fade started from its beginning and
    // did not jump ahead by the time spent paused.
    Frames(5);
    EXPECT_NEAR(source->Volume(), 0.1f, 0.005f);
    Frames(7);
    EXPECT_TRUE(Objects("CLIP: AMBIENT_TOWN").empty());
    EXPECT_TRUE(manager->myMusicSources.empty());
}

// Three ids that must be ignored without a log line: a loop that was never started, a one-shot
// that is playing but not in the loop table, and an id that is not in the list.
TEST_F(GameAudioManagerTest, RemoveSourceOfAnIdThatIsNotRunningDoesNothing) {
    manager->PlaySound("BOSS_FIGHT", true);
    manager->PlaySound("BALLOONPOP1", false);  // playing, but not a loop
    engine::LogCapture log;
    manager->RemoveSource("AMBIENT_TOWN", 1);
    manager->RemoveSource("BALLOONPOP1", 1);
    manager->RemoveSource("NO_SUCH_SOUND", 1);
    EXPECT_EQ(manager->clipToRemove, "");
    EXPECT_FALSE(manager->fadeOutClip);
    // Kept to 0.3 s because the pop ends by itself after 0.5 s and has to be there for the check
    // below.
    Frames(3);
    EXPECT_FLOAT_EQ(Objects("CLIP: BOSS_FIGHT")[0]->GetComponent<AudioSource>()->Volume(), 0.75f);
    EXPECT_EQ(Objects("CLIP: BALLOONPOP1").size(), 1u);
    EXPECT_TRUE(log.Lines().empty());
}

// clipToRemove and fadeOutClip have room for one fade. A second RemoveSource takes their place,
// while the first fade still removes its own loop when it ends.
TEST_F(GameAudioManagerTest, OnlyTheLatestFadeOutIsTrackedAndAnEarlierOneRunsToItsEnd) {
    manager->PlaySound("BOSS_FIGHT", true);
    manager->PlaySound("ROTOR_LOOP", true);
    manager->RemoveSource("BOSS_FIGHT", 0.5f);
    manager->RemoveSource("ROTOR_LOOP", 3);
    EXPECT_EQ(manager->clipToRemove, "ROTOR_LOOP");
    // 0.8 s: the first fade of 0.5 s is over, the second of 3 s is still running.
    Frames(8);
    EXPECT_TRUE(Objects("CLIP: BOSS_FIGHT").empty());
    EXPECT_EQ(manager->clipToRemove, "ROTOR_LOOP") << "the earlier fade does not clear the later one";
    AudioSource* rotor = manager->PlaySound("ROTOR_LOOP", true);
    const float reached = rotor->Volume();
    // Four seconds pass the end of the cancelled fade, which would have removed the rotor by now.
    Frames(40);
    EXPECT_EQ(Objects("CLIP: ROTOR_LOOP").size(), 1u);
    EXPECT_FLOAT_EQ(rotor->Volume(), reached);
}

// Destroying the parent takes the loop with it without a RemoveSource. The table entry left behind
// must not count as a running loop, or the sound could never be started again.
TEST_F(GameAudioManagerTest, ALoopWhoseParentWentCanStartAgain) {
    GameObject* ship = GameObject::Create("Ship");
    manager->PlaySound("ROTOR_LOOP", ship, true);
    engine::Destroy(ship);
    Frames(1);
    AudioSource* again = manager->PlaySound("ROTOR_LOOP", true);
    ASSERT_TRUE(again);
    EXPECT_EQ(Objects("CLIP: ROTOR_LOOP").size(), 1u);
    EXPECT_EQ(manager->myMusicSources["ROTOR_LOOP"].Get(), again);
}

// A loop and the volumes expected of it, first with the default settings and then after both
// settings have been changed.
struct VolumeCase {
    const char* id;
    float atStart;      // music 0.75, effects 1
    float afterChange;  // music 0.4, effects 0.5
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VolumeCase. It makes a failure show the id and not raw bytes.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.id; }

class GameAudioManagerVolume : public GameAudioManagerTest, public ::testing::WithParamInterface<VolumeCase> {};

// The effect volume changes first and the loop keeps its volume; the music volume change then
// brings every running loop to its group's volume: ambience to a fifth of the effect volume.
TEST_P(GameAudioManagerVolume, LoopsFollowTheMusicVolumeChangeByGroup) {
    const VolumeCase& c = GetParam();
    AudioSource* source = manager->PlaySound(c.id, true);
    EXPECT_FLOAT_EQ(source->Volume(), c.atStart);
    // Running loops are not touched by this setter. The new effect volume reaches them with the
    // next music volume change: the rotor then goes to 0.5 and the ambience to 0.5 / 5 = 0.1.
    manager->SetSfxVolume(0.5f);
    EXPECT_FLOAT_EQ(source->Volume(), c.atStart);
    manager->SetMusicVolume(0.4f);
    EXPECT_FLOAT_EQ(source->Volume(), c.afterChange);
    // Looks at the backend's one voice as well: the change must arrive where the sound is mixed,
    // not just in the source's own field.
    EXPECT_FLOAT_EQ(engine::Audio::Silent()->Voices().begin()->second.volume, c.afterChange);
}

INSTANTIATE_TEST_SUITE_P(GameAudioManager, GameAudioManagerVolume,
                         ::testing::Values(VolumeCase{"BOSS_FIGHT", 0.75f, 0.4f},
                                           VolumeCase{"AMBIENT_TOWN", 0.2f, 0.1f},
                                           VolumeCase{"ROTOR_LOOP", 1.0f, 0.5f}));

TEST_F(GameAudioManagerTest, AGroupOutsideTheThreePlaysAtHalfAndGoesSilentOnAMusicChange) {
    manager->soundClips.push_back(Clip("ODD", 5, static_cast<AudioGroup>(7)));
    // The index was built at start-up, so a clip added afterwards has to be entered by hand. The
    // new clip is the seventh, so its index is 6.
    manager->myClips["ODD"] = static_cast<int>(manager->soundClips.size()) - 1;
    AudioSource* source = manager->PlaySound("ODD", true);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    manager->SetMusicVolume(0.9f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
}

// An unknown id gives null for a one-shot and for a loop alike, and so does an empty list, from
// which no entry can be drawn. None of them may leave an object, a table entry or a voice behind.
TEST_F(GameAudioManagerTest, UnknownIdsPlayNothing) {
    const std::size_t before = World::Get().ObjectCount();
    EXPECT_EQ(manager->PlaySound("NO_SUCH_SOUND", false), nullptr);
    EXPECT_EQ(manager->PlaySound("NO_SUCH_LOOP", true), nullptr);
    EXPECT_EQ(manager->PlaySound(std::vector<std::string>{}, false), nullptr);
    EXPECT_EQ(World::Get().ObjectCount(), before);
    EXPECT_TRUE(manager->myMusicSources.empty());
    EXPECT_TRUE(engine::Audio::Silent()->Voices().empty());
}

// A scripted random number, the ids to draw from, and the id that must come out.
struct DrawCase {
    float random;
    std::vector<std::string> ids;
    const char* played;
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.random << " of " << c.ids.size(); }

class GameAudioManagerDraw : public GameAudioManagerTest, public ::testing::WithParamInterface<DrawCase> {};

// Entry RoundToInt(r × 100) mod n, halves to even.
TEST_P(GameAudioManagerDraw, PlaysTheEntryOfTheGamesRule) {
    const DrawCase& c = GetParam();
    // Scripts exactly one number; the check at the end that none is left shows that the draw used
    // it.
    engine::Random::Script({c.random});
    AudioSource* source = manager->PlaySound(c.ids, false);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetGameObject().Name(), std::string("CLIP: ") + c.played);
    EXPECT_EQ(engine::Random::ScriptedLeft(), 0u);
}

// Ids may repeat, which makes them more likely: BALLOONPOP2 fills three of the six places. The
// fourth place differs from the third, so 2.5 rounded up to 3 would give BALLOONPOP1 and fail the
// second case.
const std::vector<std::string> kPops = {"BALLOONPOP1", "BALLOONPOP2", "BALLOONPOP3",
                                        "BALLOONPOP1", "BALLOONPOP2", "BALLOONPOP2"};

INSTANTIATE_TEST_SUITE_P(GameAudioManager, GameAudioManagerDraw,
                         ::testing::Values(DrawCase{0.0f, kPops, "BALLOONPOP1"},     // 0
                                           DrawCase{0.025f, kPops, "BALLOONPOP3"},   // 2.5 → 2
                                           DrawCase{0.035f, kPops, "BALLOONPOP2"},   // 3.5 → 4
                                           DrawCase{0.0551f, kPops, "BALLOONPOP1"},  // 5.51 → 6 → 0
                                           DrawCase{0.5f, kPops, "BALLOONPOP3"},     // 50 mod 6 = 2
                                           DrawCase{1.0f, kPops, "BALLOONPOP2"},     // 100 mod 6 = 4
                                           DrawCase{0.73f, {"BOSS_FIGHT"}, "BOSS_FIGHT"}));

TEST_F(GameAudioManagerTest, ADrawnSoundCanHaveAParent) {
    GameObject* balloon = GameObject::Create("Balloon");
    // 0.01 × 100 is 1, and 1 mod 2 picks the second of the two ids.
    engine::Random::Script({0.01f});  // 1 mod 2
    AudioSource* source = manager->PlaySound({"BALLOONPOP1", "BALLOONPOP3"}, balloon, false);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetGameObject().Name(), "CLIP: BALLOONPOP3");
    EXPECT_EQ(source->GetGameObject().GetTransform().Parent(), &balloon->GetTransform());
}

// The clip list is reported as ids, and a handle that points at nothing, as fadeOutClip does
// without a fade, comes out as null.
TEST_F(GameAudioManagerTest, ReportsItsFields) {
    manager->PlaySound("BOSS_FIGHT", true);
    nlohmann::json out;
    engine::Fields f(out);
    manager->ReportFields(f);
    EXPECT_EQ(out["soundClips"].size(), 6u);
    EXPECT_EQ(out["soundClips"][0], "BOSS_FIGHT");
    EXPECT_EQ(out["musicVol"], 0.75f);
    EXPECT_EQ(out["sfxVol"], 1.0f);
    EXPECT_EQ(out["clipToRemove"], "");
    EXPECT_EQ(out["myClips"].size(), 6u);
    EXPECT_EQ(out["myMusicSources"].size(), 1u);
    EXPECT_TRUE(out["fadeOutClip"].is_null());
    // Marks the manager as a central singleton for code that asks.
    EXPECT_TRUE(manager->IsCentralSingleton());
}

// ---- the clip list from content/sounds.json ------------------------------------------------

class GameAudioManagerList : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Audio::OpenSilent();
    }
    // Writes a list into googletest's temporary folder and gives back its path, which the tests
    // also look for in the error lines.
    static std::string Write(const std::string& name, const std::string& text) {
        const std::string path = ::testing::TempDir() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
};

// Two of the four entries are bad, B for its wave and C for its group. Each is skipped with an
// error line of its own and the rest close up, so D gets index 1 and not 3.
TEST_F(GameAudioManagerList, CreateMakesOneManagerWithTheListOfTheFile) {
    const std::string path = Write("hamfall-sounds-good.json", R"({"sounds": [
        {"id": "A", "group": "MUSIC", "loop": true, "length": 2, "layers": [{}]},
        {"id": "B", "group": "SFX", "layers": [{"wave": "kazoo", "duration": 1}]},
        {"id": "C", "group": "NOISE", "layers": [{"duration": 1}]},
        {"id": "D", "group": "AMBIENT", "loop": true, "length": 3, "layers": [{"wave": "pink"}]}]})");
    engine::LogCapture log;
    GameAudioManager* manager = GameAudioManager::Create(path);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetGameObject().Name(), "GameAudioManager");
    EXPECT_EQ(GameAudioManager::GetInstance(), manager);
    ASSERT_EQ(manager->soundClips.size(), 2u);
    EXPECT_EQ(manager->soundClips[1].id, "D");
    EXPECT_EQ(manager->soundClips[1].type, AudioGroup::AMBIENT);
    EXPECT_EQ(manager->soundClips[1].clip->Length(), 3.0);
    EXPECT_EQ(manager->myClips, (std::map<std::string, int>{{"A", 0}, {"D", 1}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Sound B in " + path + " skipped: unknown wave \"kazoo\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Sound C has the unknown group \"NOISE\"; skipped"));
    // A second call returns the manager that exists already.
    EXPECT_EQ(GameAudioManager::Create(path), manager) << "one manager";
    EXPECT_EQ(manager->PlaySound("A", true)->ClipLength(), 2.0);
    EXPECT_FALSE(manager->soundClips[0].clip->IsRendered()) << "silent runs never render";
}

TEST_F(GameAudioManagerList, ABadFileGivesAnEmptyListAndAnErrorLine) {
    const std::string path = Write("hamfall-sounds-bad.json", "{\"sounds\": 7}");
    engine::LogCapture log;
    GameAudioManager* manager = GameAudioManager::Create(path);
    // The manager is made even without a usable list, so callers get an object whose PlaySound
    // returns null for each id it does not know.
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->soundClips.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The sound list " + path + " has no \"sounds\" list"));
    EXPECT_EQ(manager->PlaySound("BOSS_FIGHT", true), nullptr);
}

// Every identifier the game plays, with the group its use implies.
const std::map<std::string, AudioGroup>& GameIds() {
    // Built once, at the first call, by a function that is run in place; after that the map is
    // const and shared by the callers.
    static const std::map<std::string, AudioGroup> ids = [] {
        std::map<std::string, AudioGroup> m;
        for (const char* id : {"MENUMUSIC", "INTROMUSIC", "BOSS_FIGHT"}) m[id] = AudioGroup::MUSIC;
        for (const char* id :
             {"AMBIENT_TOWN", "AMBIENT_FOREST", "AMBIENT_DESERT1", "AMBIENT_DESERT2", "AMBIENT_CRICKETS"})
            m[id] = AudioGroup::AMBIENT;
        for (const char* id : {"SCREEN_TRANSITION",
                               "DAY_BEGIN",
                               "DAY_END",
                               "GAME_OVER",
                               "ENDGAME_FIREWORKS",
                               "LOST_TREASURE",
                               "TREASURE_COLLECTED",
                               "ACHIEVEMENT_REACHED",
                               "FLUFFY_HAPPY",
                               "FLUFFY_HAPPY2",
                               "SCORE_COUNTER",
                               "BUTTONCLICK",
                               "AMMO_CHANGE",
                               "BUTTON_DENIED",
                               "GUN_PULL",
                               "EMPTY_GUN",
                               "ARROW_NORMAL",
                               "ARROW_FIRE",
                               "ARROW_METAL",
                               "ARROW_HEAVY",
                               "ARROW_MULTI",
                               "ARROW_SHURIKEN",
                               "IMPACT_BALLOON",
                               "IMPACT_PIG",
                               "IMPACT_OTHER",
                               "IMPACT_GASLEAK",
                               "FLUFFY_PIGHIT",
                               "BALLOONPOP_MAGIC",
                               "SHIELD_METAL",
                               "SHIELD_WOOD",
                               "SHIELD_METAL_DESTROY",
                               "SHIELD_WOOD_DESTROY",
                               "ROTOR_LOOP",
                               "FLY_BUZZING",
                               "FLY_HIT",
                               "FLUFFY_GULP1",
                               "FLUFFY_GULP2",
                               "FLUFFY_READY",
                               "FLUFFY_FIRE",
                               "PICKUP_AMMO",
                               "PICKUP_COINS",
                               "PICKUP_LASER",
                               "PICKUP_LIFE",
                               "SKULL_CHEWING"})
            m[id] = AudioGroup::SFX;
        // Adds numbered variants counting from 1: the stem PIG_FALL with 2 gives PIG_FALL1 and
        // PIG_FALL2.
        auto range = [&m](const std::string& stem, int last) {
            for (int i = 1; i <= last; ++i) m[stem + std::to_string(i)] = AudioGroup::SFX;
        };
        range("BALLOONPOP", 5);
        range("BALLOONEXPL", 6);
        range("PIG_HIT", 3);
        range("PIG_FALL", 2);
        range("PIG_DIES", 7);
        range("PIG_FALLOVER", 3);
        range("PIG_IDLE", 7);
        return m;
    }();
    return ids;
}

// The check goes one way: each id in GameIds must be in the file, with its group and a fitting
// length. A sound in the file that GameIds does not name passes unnoticed.
TEST_F(GameAudioManagerList, TheGamesListHasEverySoundInItsGroupAndLoopsOfTheRightLength) {
    engine::LogCapture log;
    GameAudioManager* manager = GameAudioManager::Create();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    std::map<std::string, const GameAudioManager::Clip*> clips;
    // The map points into the manager's own list, so the list must not change while the map is in
    // use.
    for (const auto& c : manager->soundClips) clips[c.id] = &c;
    for (const auto& [id, group] : GameIds()) {
        // Must come before clips[id], which would add a null pointer for an unknown id and then be
        // dereferenced.
        ASSERT_TRUE(clips.count(id)) << id << " is missing";
        EXPECT_EQ(clips[id]->type, group) << id;
        const double length = clips[id]->clip->Length();
        // Effects have to be short, under 6 s or 12 s for the fireworks. Music and ambience are
        // loops and must last from 20 to 40 s.
        if (group == AudioGroup::SFX) {
            EXPECT_GT(length, 0.0) << id;
            EXPECT_LT(length, id == "ENDGAME_FIREWORKS" ? 12.0 : 6.0) << id;
        } else {
            EXPECT_GE(length, 20.0) << id;
            EXPECT_LE(length, 40.0) << id;
        }
    }
}

// Every clip of the list sounds: rendered at a quarter of the rate to stay quick.
TEST_F(GameAudioManagerList, EveryClipOfTheListSounds) {
    for (const engine::SynthBank::Entry& e : engine::SynthBank::Load(engine::GamePaths::Content("sounds.json"))) {
        const std::vector<float> x = engine::Synth::Render(*engine::SynthRecipe::Parse(e.recipe), 11025);
        double sum = 0;
        for (float s : x) sum += static_cast<double>(s) * s;
        // The root mean square is the loudness of the whole clip, where a peak could come from a
        // single click. The sum is kept in double because a clip has many thousands of small
        // squares.
        const double rms = x.empty() ? 0 : std::sqrt(sum / static_cast<double>(x.size()));
        EXPECT_GT(rms, 0.01) << e.id << " is (nearly) silent";
        EXPECT_LE(*std::max_element(x.begin(), x.end()), 1.0f) << e.id;
    }
}

// A tune's loop point is heard as a bar line like any other: the half second before it and the
// half second after it are equally loud, the two seconds either side differ no more than its
// bars differ from one another, and its first beat does not jump above the level it follows.
// (A tune whose last bar dies away and whose first bar starts full-on is heard restarting.)
TEST_F(GameAudioManagerList, TheMusicLoopsRunOnAcrossTheirLoopPoint) {
    constexpr int kRate = 22050;
    constexpr double kSeamDb = 1.0;  // half-second windows either side of the loop point
    constexpr double kHeadDb = 1.5;  // the first half second above the two seconds before it
    // Loudness of the samples from `from` up to but not including `to`. Positions may run past the
    // end, so a window from n to n + half is the first half second, heard as the loop comes round.
    auto rms = [](const std::vector<float>& x, std::ptrdiff_t from, std::ptrdiff_t to) {
        const auto n = static_cast<std::ptrdiff_t>(x.size());
        double sum = 0;
        for (std::ptrdiff_t i = from; i < to; ++i) {
            // The remainder of a negative number is negative in C++, so n is added and the
            // remainder taken again: -1 becomes n - 1, the last sample.
            const double s = x[static_cast<std::size_t>(((i % n) + n) % n)];  // round the loop
            sum += s * s;
        }
        return std::sqrt(sum / static_cast<double>(to - from));
    };
    // The level of a over b in decibels: equal levels give 0, and twice the amplitude gives about
    // 6.
    auto dB = [](double a, double b) { return 20 * std::log10(a / b); };
    std::set<std::string> tunes;
    for (const engine::SynthBank::Entry& e : engine::SynthBank::Load(engine::GamePaths::Content("sounds.json"))) {
        // One-shots and ambience are passed over; the bar arithmetic below needs a sequence with a
        // tempo.
        if (e.group != "MUSIC" || !e.recipe.value("loop", false)) continue;
        SCOPED_TRACE(e.id);
        tunes.insert(e.id);
        const nlohmann::json& sequence = e.recipe.at("sequence");
        // The length of a bar in samples: at tempo 120 with 4 beats it is 60 / 120 × 4 = 2 s, or
        // 44100 samples. It stays a double so that barStart rounds each bar line once and no error
        // builds up from bar to bar.
        const double bar = 60.0 / sequence.at("tempo").get<double>() * sequence.value("beatsPerBar", 4.0) * kRate;
        const std::vector<float> x = engine::Synth::Render(*engine::SynthRecipe::Parse(e.recipe), kRate);
        const auto n = static_cast<std::ptrdiff_t>(x.size());
        const auto bars = static_cast<int>(std::lround(static_cast<double>(n) / bar));
        // Also keeps the division by bars - 1 below away from zero.
        ASSERT_GE(bars, 4);
        auto barStart = [&](int k) { return static_cast<std::ptrdiff_t>(std::llround(k * bar)); };
        double barToBar = 0;  // the mean loudness step from one bar to the next inside the loop
        // Stops one bar early because each step compares a bar with the one after it; n bars have
        // n - 1 such steps inside the loop.
        for (int k = 0; k + 1 < bars; ++k)
            barToBar += std::fabs(dB(rms(x, barStart(k + 1), barStart(k + 2)), rms(x, barStart(k), barStart(k + 1))));
        barToBar /= bars - 1;
        const std::ptrdiff_t half = kRate / 2, two = 2 * kRate;
        // Samples n to n + half wrap round to the start, so this sets the tune's first half second
        // against its last.
        EXPECT_LT(std::fabs(dB(rms(x, n, n + half), rms(x, n - half, n))), kSeamDb)
            << "the last half second against the first";
        // The tune's own bar-to-bar change is the limit, so a lively tune may differ more at its
        // loop point than an even one. The floor of 0.25 dB keeps a very even tune from being held
        // to almost nothing.
        EXPECT_LE(std::fabs(dB(rms(x, n, n + two), rms(x, n - two, n))), std::max(barToBar, 0.25))
            << "the last two seconds against the first";
        // No absolute value here: a start that is quieter than what came before is accepted, and
        // only a jump upwards fails.
        EXPECT_LT(dB(rms(x, 0, half), rms(x, n - two, n)), kHeadDb)
            << "the first half second against the last two seconds";
    }
    // Names the tunes that must have been measured. Without it the test would pass if the list
    // held no looping music at all, since the loop above would then check nothing.
    EXPECT_EQ(tunes, (std::set<std::string>{"BOSS_FIGHT", "INTROMUSIC", "MENUMUSIC"}));
}

}  // namespace
}  // namespace hamfall
