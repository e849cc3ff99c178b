#include "engine/AudioSource.h"

#include "engine/Fields.h"

namespace engine {

void AudioSource::ReportFields(Fields& f) const {
    f("clip", clip)("volume", volume)("pitch", pitch)("loop", loop)("playing", playing);
}

} // namespace engine
