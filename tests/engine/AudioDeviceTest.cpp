/*
 * Opens the mixer on a driver chosen through SDL_AUDIODRIVER and checks playing, pausing and the
 * fallback to silence. The variable has to be set before Audio::Open, since SDL reads it when its
 * audio starts. Both the variable and the open backend outlive a test, so the fixture closes the
 * one and restores the other.
 */
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

// The real SDL2_mixer backend, on SDL's dummy driver: it mixes like a device, without one.
class AudioDeviceTest : public hamfall::testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Copied into a string, because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved = old;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        WorldTest::TearDown();  // sources go before the device does
        Audio::Close();
        // Empty stands for unset, so a variable that was set to an empty text is removed as well.
        if (saved.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        }
    }

    std::string saved;
};

TEST_F(AudioDeviceTest, PlaysThroughTheMixer) {
    ASSERT_TRUE(Audio::Open());
    EXPECT_EQ(Audio::Silent(), nullptr);
    EXPECT_EQ(Audio::Backend().Name(), "dummy");

    // 4410 samples last 0.1 s at 44100 per second; looping keeps so short a clip from running out
    // in the 0.2 s step below.
    auto clip = AudioClip::FromSamples("TONE", AudioClip::Samples(4410, 1000));
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(clip->IsRendered()) << "a device renders on first play";
    source->SetVolume(0.3f);
    World::Get().Step(0.2);
    EXPECT_TRUE(source->IsPlaying());

    // More voices than the first channels, some pitched: the mixer grows and resamples.
    std::vector<AudioVoice> voices;
    // Forty is more than SDL_mixer's default of 8 channels. All of them loop, so none can end and
    // free its channel for a later one.
    for (int i = 0; i < 40; ++i) voices.push_back(Audio::Backend().Play(clip, 0.5f, i % 2 ? 1.5f : 1.0f, true));
    for (AudioVoice v : voices) EXPECT_NE(v, kNoVoice);
    Audio::SetPaused(true);
    EXPECT_TRUE(Audio::Paused());
    // No source holds these voices, so they are stopped by hand.
    for (AudioVoice v : voices) Audio::Backend().Stop(v);
    Audio::SetPaused(false);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioDeviceTest, ThePauseCarriesOverToANewDevice) {
    Audio::OpenSilent();
    // Set while the silent backend is current, so finding it after Open shows that the pause was
    // handed on.
    Audio::SetPaused(true);
    ASSERT_TRUE(Audio::Open());
    EXPECT_TRUE(Audio::Paused());
    Audio::Close();
    EXPECT_FALSE(Audio::Paused()) << "a closed device leaves a fresh silent backend";
    EXPECT_NE(Audio::Silent(), nullptr);
}

TEST_F(AudioDeviceTest, WithoutADeviceTheGamePlaysSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    Log::SetEchoToStderr(false);
    EXPECT_FALSE(Audio::Open());
    EXPECT_NE(Audio::Silent(), nullptr);
    // One warning and no more. The reason between the parentheses depends on SDL, so only the text
    // around it is compared.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text.rfind("No sound device (", 0), 0u) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find("); the game plays silently"), std::string::npos);
}

}  // namespace
}  // namespace engine
