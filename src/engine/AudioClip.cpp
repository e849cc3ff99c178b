/*
 * Makes a clip's samples once, on the first request, and fits them to the length fixed at
 * construction.
 */
#include "engine/AudioClip.h"

#include <cmath>

namespace engine {

// A negative length becomes 0. The frame count is rounded from the stored, already corrected
// length, which has to be declared before it: 0.5 s gives 22050 frames.
AudioClip::AudioClip(std::string name, double length, Renderer render)
    : name(std::move(name)),
      length(length > 0 ? length : 0),
      frameCount(static_cast<std::size_t>(std::llround(this->length * kSampleRate))),
      render(std::move(render)) {}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, Samples samples) {
    const double length = static_cast<double>(samples.size()) / kSampleRate;
    auto shared = std::make_shared<Samples>(std::move(samples));
    return std::make_shared<const AudioClip>(std::move(name), length, [shared] { return *shared; });
}

const AudioClip::Samples& AudioClip::Pcm() const {
    std::call_once(once, [this] {
        // Without a renderer the clip is silence of the promised length.
        if (render) pcm = render();
        // The promised length holds whatever the renderer made: sources time themselves by it.
        pcm.resize(frameCount, 0);
        rendered = true;
    });
    return pcm;
}

bool AudioClip::IsRendered() const { return rendered; }

}  // namespace engine
