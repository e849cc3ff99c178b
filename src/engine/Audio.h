#pragma once

#include <cstdint>

namespace engine {

class AudioBackend;
class AudioSilentBackend;

/// The game's sound output: a device through SDL2_mixer, or silence. Until Open is called the
/// silent backend is in use (tests, headless runs), so sources always have somewhere to play.
class Audio {
public:
    /// Opens the sound device. Without one: a warning line, the silent backend, and false.
    static bool Open();
    /// A fresh silent backend (tests start from an empty one).
    static void OpenSilent();
    /// Closes the device, if any, and goes back to a fresh silent backend.
    static void Close();

    /// The global pause: every voice stands still, and new ones start paused.
    static void SetPaused(bool paused);
    static bool Paused();

    static AudioBackend& Backend();
    /// The silent backend when it is the one in use, else nullptr.
    static AudioSilentBackend* Silent();
    /// Changes whenever the backend changes, so sources drop voices of an old one.
    static std::uint64_t Generation();
};

}  // namespace engine
