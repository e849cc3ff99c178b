/*
 * Turns sound ids into playing sources. Create reads the sound list and hands it over before Awake
 * indexes it by id; PlaySound then builds an object for the clip at the volume of its group. Loops
 * are entered in a map by id, which PlaySound checks before starting another, RemoveSource uses to
 * fade one out and SetMusicVolume walks to change those running. Since objects can go with a
 * parent at any time, the map holds handles that are tested before use.
 */
#include "game/GameAudioManager.h"

#include "engine/AudioSource.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/SynthBank.h"
#include "engine/World.h"
#include "game/ClipType.h"
#include "util/Tween.h"

namespace hamfall {

engine::Handle<GameAudioManager> GameAudioManager::Instance;

namespace {

// An unknown name leaves `group` as it was and returns false, which makes Create skip the sound.
bool GroupFromName(const std::string& name, AudioGroup& group) {
    if (name == "SFX")
        group = AudioGroup::SFX;
    else if (name == "MUSIC")
        group = AudioGroup::MUSIC;
    else if (name == "AMBIENT")
        group = AudioGroup::AMBIENT;
    else
        return false;
    return true;
}

}  // namespace

GameAudioManager* GameAudioManager::Create() { return Create(engine::GamePaths::Content("sounds.json")); }

GameAudioManager* GameAudioManager::Create(const std::string& soundsFile) {
    if (GameAudioManager* live = GetInstance()) return live;
    std::vector<Clip> clips;
    for (engine::SynthBank::Entry& e : engine::SynthBank::Load(soundsFile)) {
        Clip c{e.id, e.clip, AudioGroup::SFX};
        if (!GroupFromName(e.group, c.type)) {
            engine::Log::Error("Sound " + e.id + " has the unknown group \"" + e.group + "\"; skipped");
            continue;
        }
        clips.push_back(std::move(c));
    }
    // The list is a setting: it must be in place when the manager wakes and indexes it.
    engine::World::BuildScope scope;
    GameAudioManager* manager = engine::GameObject::Create("GameAudioManager")->AddComponent<GameAudioManager>();
    manager->soundClips = std::move(clips);
    return manager;
}

void GameAudioManager::Awake() {
    engine::DontDestroyOnLoad(&GetGameObject());
    Instance = this;
    myClips.clear();
    // With a duplicate id the first entry wins, as emplace does not replace an existing key.
    for (std::size_t i = 0; i < soundClips.size(); ++i) myClips.emplace(soundClips[i].id, static_cast<int>(i));
}

void GameAudioManager::OnDestroy() {
    // A manager that is not the registered one must not clear the handle of the one that is.
    if (Instance.Get() != this) return;
    Instance.Reset();
}

// Rounds a random value to whole hundredths and takes the remainder: 0.37 with three alternatives
// gives 37 % 3 = 1. An empty choice gives -1, which callers must test before indexing.
int GameAudioManager::DrawIndex(int count) {
    if (count <= 0) return -1;
    return engine::Mathf::RoundToInt(engine::Random::Value() * 100) % count;
}

float GameAudioManager::GroupVolume(AudioGroup group, float other) const {
    switch (group) {
        case AudioGroup::SFX:
            return sfxVol;
        case AudioGroup::MUSIC:
            return musicVol;
        case AudioGroup::AMBIENT:
            // Ambient sounds follow the effect volume at a fifth of it: 1.0 gives 0.2.
            return sfxVol / 5;
    }
    return other;
}

engine::AudioSource* GameAudioManager::PlaySound(const std::string& clipId, bool loop) {
    return PlaySound(clipId, nullptr, loop);
}

engine::AudioSource* GameAudioManager::PlaySound(const std::vector<std::string>& clipIds, bool loop) {
    return PlaySound(clipIds, nullptr, loop);
}

engine::AudioSource* GameAudioManager::PlaySound(const std::vector<std::string>& clipIds, engine::GameObject* parent,
                                                 bool loop) {
    const int index = DrawIndex(static_cast<int>(clipIds.size()));
    if (index < 0) return nullptr;
    return PlaySound(clipIds[static_cast<std::size_t>(index)], parent, loop);
}

engine::AudioSource* GameAudioManager::PlaySound(const std::string& clipId, engine::GameObject* parent, bool loop) {
    auto known = myClips.find(clipId);
    if (known == myClips.end()) return nullptr;
    if (loop) {
        if (auto running = myMusicSources.find(clipId); running != myMusicSources.end()) {
            if (engine::AudioSource* source = running->second.Get()) {
                // The loop asked for is the one marked as fading. Clearing the mark goes with
                // stopping the tween, whose pending removal would otherwise destroy the source
                // returned here.
                if (clipToRemove == clipId) {
                    // Called again while it fades: it stays, at the volume it has reached.
                    if (Tween* fade = fadeOutClip.Get()) fade->StopAllCoroutines();
                    clipToRemove.clear();
                }
                return source;
            }
            // Its object went with a parent: the id is free again.
            myMusicSources.erase(running);
        }
    }
    const Clip& clip = soundClips[static_cast<std::size_t>(known->second)];
    engine::GameObject* object = engine::GameObject::Create("CLIP: " + clipId);
    object->SetTag("audioclip");
    engine::DontDestroyOnLoad(object);
    auto* source = object->AddComponent<engine::AudioSource>();
    object->AddComponent<ClipType>(clip.type);
    source->SetClip(clip.clip);
    source->SetVolume(GroupVolume(clip.type, 0.5f));
    source->SetPitch(1);
    source->SetLoop(loop);
    source->Play();
    if (parent) object->GetTransform().SetParent(&parent->GetTransform(), false);
    if (loop) {
        // Neither a loop nor a parented sound gets a timed end: the loop waits for RemoveSource,
        // the other goes with its parent.
        myMusicSources[clipId] = source;
    } else if (!parent) {
        // Sound runs on the real clock, so the object goes when its sound has, paused game or not.
        Tween::GetTween(object)->InvokeDestroy(static_cast<float>(source->ClipLength()), true);
    }
    return source;
}

void GameAudioManager::RemoveSource(const std::string& clipId, float fadeOutTime) {
    auto running = myMusicSources.find(clipId);
    if (running == myMusicSources.end()) return;
    engine::AudioSource* source = running->second.Get();
    // The object is already gone, so there is nothing to fade and just the stale entry is dropped.
    if (!source) {
        myMusicSources.erase(running);
        return;
    }
    // Marks the id as fading, so that PlaySound can tell a dying loop from a healthy one and
    // rescue it.
    clipToRemove = clipId;
    Tween* tween = Tween::GetTween(source);
    // Starts from the volume the source has now, so the fade begins without a jump.
    tween->ChangeAudioVolume(source->Volume(), 0, fadeOutTime, false);
    fadeOutClip = tween;
    // The action runs when the fade is over, by which time the source or the manager may be gone;
    // handles can be tested then, raw pointers could not.
    engine::Handle<engine::AudioSource> fading = source;
    engine::Handle<GameAudioManager> self = this;
    tween->InvokeAction(
        [self, fading, clipId] {
            GameAudioManager* manager = self.Get();
            engine::AudioSource* s = fading.Get();
            if (s) engine::Destroy(&s->GetGameObject());
            if (!manager) return;
            // A later loop of the same id, or a later fade-out, is not this one's to clear.
            if (auto it = manager->myMusicSources.find(clipId);
                it != manager->myMusicSources.end() && (!it->second.Get() || it->second.Get() == s))
                manager->myMusicSources.erase(it);
            if (manager->clipToRemove == clipId) manager->clipToRemove.clear();
        },
        fadeOutTime, false);
}

void GameAudioManager::SetMusicVolume(float vol) {
    musicVol = vol;
    // The map holds ambient loops as well as music, so each takes the volume of its own group; a
    // source without a ClipType is silenced.
    for (auto& [id, handle] : myMusicSources) {
        engine::AudioSource* source = handle.Get();
        if (!source) continue;
        const ClipType* type = source->GetGameObject().GetComponent<ClipType>();
        source->SetVolume(type ? GroupVolume(type->type, 0.0f) : 0.0f);
    }
}

// Running sounds keep their volume; an ambient loop picks up the new value at the next
// SetMusicVolume.
void GameAudioManager::SetSfxVolume(float vol) { sfxVol = vol; }

void GameAudioManager::ReportFields(engine::Fields& f) const {
    std::vector<std::string> ids;
    ids.reserve(soundClips.size());
    for (const Clip& c : soundClips) ids.push_back(c.id);
    f("soundClips", ids)("musicVol", musicVol)("sfxVol", sfxVol)("clipToRemove", clipToRemove)("myClips", myClips)(
        "myMusicSources", myMusicSources)("fadeOutClip", fadeOutClip);
}

}  // namespace hamfall
