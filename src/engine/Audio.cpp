#include "engine/Audio.h"

#include "engine/AudioMixerBackend.h"
#include "engine/AudioSilentBackend.h"
#include "engine/Log.h"

#include <memory>
#include <string>

namespace engine {

namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<AudioSilentBackend>();
    // A non-owning second view of the backend, null while a device is in use. It is initialised
    // from backend, which must therefore stay declared before it.
    AudioSilentBackend* silent = static_cast<AudioSilentBackend*>(backend.get());
    std::uint64_t generation = 1;
};

AudioState& State() {
    static AudioState state;
    return state;
}

// The global pause carries over to the new backend.
void Use(std::unique_ptr<AudioBackend> backend, AudioSilentBackend* silent, bool paused) {
    AudioState& s = State();
    s.backend.reset();  // a device must be closed before another is opened
    s.backend = std::move(backend);
    s.silent = silent;
    ++s.generation;
    s.backend->SetPaused(paused);
}

void UseSilent(bool paused) {
    auto silent = std::make_unique<AudioSilentBackend>();
    AudioSilentBackend* raw = silent.get();
    Use(std::move(silent), raw, paused);
}

}  // namespace

bool Audio::Open() {
    std::string error;
    // Read first, because the next lines leave no backend to ask until Use installs one.
    const bool paused = Paused();
    State().backend.reset();
    State().silent = nullptr;
    std::unique_ptr<AudioMixerBackend> device = AudioMixerBackend::Open(error);
    if (!device) {
        Log::Warning("No sound device (" + error + "); the game plays silently");
        UseSilent(paused);
        return false;
    }
    Log::Info("Sound through " + device->Name());
    Use(std::move(device), nullptr, paused);
    return true;
}

// Starting afresh also lifts the global pause, unlike Open, which carries it over.
void Audio::OpenSilent() { UseSilent(false); }

void Audio::Close() { UseSilent(false); }

void Audio::SetPaused(bool paused) { State().backend->SetPaused(paused); }

bool Audio::Paused() { return State().backend->Paused(); }

AudioBackend& Audio::Backend() { return *State().backend; }

AudioSilentBackend* Audio::Silent() { return State().silent; }

std::uint64_t Audio::Generation() { return State().generation; }

}  // namespace engine
