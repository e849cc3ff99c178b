#pragma once

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/AudioGroup.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace hamfall {

class Tween;

/// Plays every sound of the game by its id. Each sound gets a short-lived object "CLIP: <id>"
/// with a source; loops are kept by id so they can be faded out later and never run twice.
/// Lives across scene loads; reached through GetInstance().
class GameAudioManager : public engine::Component {
public:
    /// One sound of the list.
    struct Clip {
        std::string id;
        std::shared_ptr<const engine::AudioClip> clip;
        AudioGroup type = AudioGroup::SFX;
    };

    /// The scene object "GameAudioManager" with the manager and the clips of content/sounds.json
    /// (none, with an error line, when the file is bad). Returns the live instance if there is one.
    static GameAudioManager* Create();
    /// The same with the clips of another file.
    static GameAudioManager* Create(const std::string& soundsFile);
    /// The instance, or nullptr before it is made.
    static GameAudioManager* GetInstance() { return Instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    /// Plays one clip without a parent. The source playing it, or nullptr for an unknown id.
    engine::AudioSource* PlaySound(const std::string& clipId, bool loop);
    /// Plays one clip drawn from the list (an id may be named twice to make it likelier).
    engine::AudioSource* PlaySound(const std::vector<std::string>& clipIds, bool loop);
    engine::AudioSource* PlaySound(const std::vector<std::string>& clipIds, engine::GameObject* parent, bool loop);
    /// A list written in place, `PlaySound({"PIG_HIT1", "PIG_HIT2"}, false)`, is a list, not a text.
    engine::AudioSource* PlaySound(std::initializer_list<std::string> clipIds, bool loop) {
        return PlaySound(std::vector<std::string>(clipIds), nullptr, loop);
    }
    engine::AudioSource* PlaySound(std::initializer_list<std::string> clipIds, engine::GameObject* parent, bool loop) {
        return PlaySound(std::vector<std::string>(clipIds), parent, loop);
    }
    /// Plays a clip; with a parent the sound moves and dies with it. A loop that runs already is
    /// not started again: if it is fading out, the fade stops where it is and the loop stays.
    engine::AudioSource* PlaySound(const std::string& clipId, engine::GameObject* parent, bool loop);
    /// Fades a running loop out over `fadeOutTime` seconds of game time, then removes it.
    void RemoveSource(const std::string& clipId, float fadeOutTime);

    /// Sets the music volume and brings every running loop to its group's volume.
    void SetMusicVolume(float vol);
    /// Sets the effect volume for sounds started from now on.
    void SetSfxVolume(float vol);
    float GetMusicVolume() const { return musicVol; }
    float GetSfxVolume() const { return sfxVol; }

    /// The entry drawn from `count` alternatives by the game's rule.
    static int DrawIndex(int count);

    bool IsCentralSingleton() const override { return true; }
    void ReportFields(engine::Fields& f) const override;

    std::vector<Clip> soundClips;
    float musicVol = 0.75f;
    float sfxVol = 1.0f;
    std::string clipToRemove;
    std::map<std::string, int> myClips;
    std::map<std::string, engine::Handle<engine::AudioSource>> myMusicSources;
    engine::Handle<Tween> fadeOutClip;
    static engine::Handle<GameAudioManager> Instance;

private:
    /// The volume a source of `group` starts at; `other` for a value outside the groups.
    float GroupVolume(AudioGroup group, float other) const;
};

}  // namespace hamfall
