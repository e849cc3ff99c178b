/*
 * Drives one audio source on the silent backend and reads that backend's table of voices to see
 * what would be sounding. Frames steps the world by 0.1 s at a time, which moves the voices'
 * clocks, so the 0.5 s clip ends on the fifth frame. Play puts a voice in the table; stopping,
 * running out, or deactivating or destroying the object takes it away. The backend is global, so
 * it is opened anew before and after each test.
 */
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/AudioSilentBackend.h"
#include "engine/AudioSource.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

class AudioSourceTest : public hamfall::testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Audio::OpenSilent();
        // Half a second that must never be rendered: silent runs time sounds by their length.
        clip = std::make_shared<const AudioClip>("POP", 0.5, [this] {
            ++renders;
            return AudioClip::Samples{};
        });
        object = GameObject::Create("Balloon");
        source = object->AddComponent<AudioSource>();
        source->SetClip(clip);
    }
    void TearDown() override {
        // The source still exists here and may hold a voice of the backend being replaced; it
        // leaves such a voice alone.
        Audio::OpenSilent();
        WorldTest::TearDown();
    }

    static void Frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) World::Get().Step(dt);
    }
    // Dereferenced without a check, so the silent backend must be the current one, as SetUp
    // arranges.
    static const AudioSilentBackend& Silent() { return *Audio::Silent(); }

    std::shared_ptr<const AudioClip> clip;
    int renders = 0;
    // Neither is owned here: the world holds the object, and the object holds its source.
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

// Sound runs on the real clock: a paused game (time scale 0) still hears its clicks end.
class AudioSourceOneShot : public AudioSourceTest, public ::testing::WithParamInterface<float> {};

TEST_P(AudioSourceOneShot, StopsPlayingWhenItsClipHasRunOut) {
    Time::SetTimeScale(GetParam());
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    ASSERT_EQ(Silent().Voices().size(), 1u);
    Frames(4);
    EXPECT_TRUE(source->IsPlaying()) << "0.4 s of a 0.5 s clip";
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Silent().Voices().empty()) << "the voice is given back";
    EXPECT_EQ(renders, 0);
    EXPECT_FALSE(clip->IsRendered());
}

// The time scales: 1 is normal speed, 0 a paused game. Both must end the clip on the same frame.
INSTANTIATE_TEST_SUITE_P(AudioSource, AudioSourceOneShot, ::testing::Values(1.0f, 0.0f));

TEST_F(AudioSourceTest, LoopPlaysOnAndPlayRestartsTheClock) {
    source->SetLoop(true);
    source->Play();
    Frames(23);
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_EQ(Silent().Voices().size(), 1u);
    EXPECT_TRUE(Silent().Voices().begin()->second.loop);
    EXPECT_NEAR(source->PlayedTime(), 0.3, 1e-6) << "2.3 s into a 0.5 s loop";

    source->SetLoop(false);
    // Play on a source that is already playing starts over: the 0.3 s position is dropped, and the
    // five frames below then reach the clip's end.
    source->Play();
    EXPECT_EQ(source->PlayedTime(), 0.0);
    EXPECT_EQ(Silent().Voices().size(), 1u) << "the old voice stopped, a new one started";
    Frames(5);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeChangesReachThePlayingVoiceAtOnce) {
    source->SetVolume(0.8f);
    source->Play();
    // The handle is kept so that the later checks look at the same voice, which shows that the
    // volume changed without a restart.
    const AudioVoice voice = Silent().Voices().begin()->first;
    EXPECT_FLOAT_EQ(Silent().Find(voice)->volume, 0.8f);
    source->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(Silent().Find(voice)->volume, 0.25f);
    // Volume is capped at 1, in the source and in the voice alike.
    source->SetVolume(3);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(Silent().Find(voice)->volume, 1.0f);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverySoundWhereItIs) {
    source->Play();
    Frames(2);
    Audio::SetPaused(true);
    EXPECT_TRUE(Audio::Paused());
    EXPECT_TRUE(Silent().Paused());
    // Two seconds of frames, four times the clip's length, yet the position stays at 0.2 s. After
    // the pause two frames bring it to 0.4 s and a third to the end.
    Frames(20);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlayedTime(), 0.2, 1e-6);
    Audio::SetPaused(false);
    Frames(2);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopDisableAndDestroyEndTheVoice) {
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Silent().Voices().empty());

    source->Play();
    // Deactivating ends the voice at once, with no frame in between.
    object->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Silent().Voices().empty());

    object->SetActive(true);
    source->SetLoop(true);
    source->Play();
    Destroy(object);
    // The destruction takes effect within this frame. It covers only 0.1 s of a looping clip, so
    // the voice can't have gone by running out.
    Frames(1);
    EXPECT_TRUE(Silent().Voices().empty());
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrOnAnInactiveObject) {
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // Without a clip the length is 0 rather than an error.
    EXPECT_EQ(source->ClipLength(), 0.0);

    source->SetClip(clip);
    object->SetActive(false);
    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot play POP on the inactive object Balloon"));
    EXPECT_TRUE(Silent().Voices().empty());
}

TEST_F(AudioSourceTest, ReportsClipNameVolumePitchLoopAndPlaying) {
    source->SetVolume(0.5f);
    source->SetPitch(1.25f);
    source->SetLoop(true);
    source->Play();
    nlohmann::json out;
    Fields f(out);
    source->ReportFields(f);
    // The whole object is compared, so an extra field would fail too. 0.5 and 1.25 are exact in
    // binary, so they survive the change from float to double.
    EXPECT_EQ(out, nlohmann::json::parse(R"({"clip":"POP","volume":0.5,"pitch":1.25,"loop":true,"playing":true})"));
}

TEST_F(AudioSourceTest, ANewBackendLeavesOldVoicesAlone) {
    source->SetLoop(true);
    source->Play();
    // The source still holds a voice of the earlier backend, so the two calls below act on a
    // source whose voice no longer counts.
    Audio::OpenSilent();
    source->SetVolume(0.1f);
    source->Stop();
    EXPECT_TRUE(Silent().Voices().empty()) << "nothing of the old backend reaches the new one";
}

TEST(AudioClip, RendersOnceToItsPromisedLength) {
    int renders = 0;
    AudioClip clip("TICK", 0.01, [&] {
        ++renders;
        return AudioClip::Samples(3, 7);  // too short: padded to the length
    });
    // 0.01 s x 44100 = 441 frames, known from the length alone before anything is rendered.
    EXPECT_EQ(clip.FrameCount(), 441u);
    EXPECT_FALSE(clip.IsRendered());
    EXPECT_EQ(clip.Pcm().size(), 441u);
    EXPECT_EQ(clip.Pcm()[2], 7);
    // Index 2 is the last of the three rendered samples, index 3 the first of the padding. Pcm has
    // been asked for several times by now, yet the samples were rendered once.
    EXPECT_EQ(clip.Pcm()[3], 0);
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(clip.IsRendered());
}

}  // namespace
}  // namespace engine
