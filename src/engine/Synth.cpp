#include "engine/Synth.h"

#include "engine/SynthCache.h"
#include "engine/SynthFilter.h"
#include "engine/SynthRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// A feedback echo with a darker repeat each time round.
void Echo(const SynthRecipe::Echo& echo, std::vector<float>& x, int sampleRate, bool periodic) {
    const auto delay = static_cast<std::size_t>(std::llround(echo.delay * sampleRate));
    if (delay == 0 || x.empty()) return;
    std::vector<float> line(delay, 0.0f);
    SynthFilter damp(SynthFilter::Type::LowPass1, sampleRate);
    damp.Tune(echo.damp, 0.707);
    // This position and the filter's state carry over from one pass to the next, which is what
    // makes the wrap work.
    std::size_t at = 0;
    // A loop's echo wraps round: one silent pass fills the line with the loop's own end.
    for (int pass = periodic ? 0 : 1; pass < 2; ++pass) {
        for (float& s : x) {
            const float wet = damp.Process(line[at]);
            line[at] = s + static_cast<float>(echo.feedback) * wet;
            if (pass == 1) s += static_cast<float>(echo.mix) * wet;
            at = at + 1 == delay ? 0 : at + 1;
        }
    }
}

// Adds `head` fading in over `tail` fading out. Alike sides (a steady tone) would swell under an
// equal-power fade and unalike ones (noise) would dip under a straight one, so the weights come
// from a straight fade scaled by how alike the two are: the level goes straight from the tail's
// to the head's.
void CrossFade(const float* head, const float* tail, float* out, std::size_t fade) {
    double headPower = 0, tailPower = 0, shared = 0;
    for (std::size_t i = 0; i < fade; ++i) {
        headPower += static_cast<double>(head[i]) * head[i];
        tailPower += static_cast<double>(tail[i]) * tail[i];
        shared += static_cast<double>(head[i]) * tail[i];
    }
    for (std::size_t i = 0; i < fade; ++i) {
        const double in = static_cast<double>(i) / static_cast<double>(fade), out0 = 1 - in;
        const double power = in * in * headPower + out0 * out0 * tailPower + 2 * in * out0 * shared;
        const double wanted = in * headPower + out0 * tailPower;
        // Capped: sides near opposite phase (rare) dip rather than blow up.
        const double scale = power > 1e-12 ? std::min(2.0, std::sqrt(wanted / power)) : 1.0;
        out[i] += static_cast<float>(scale * (in * head[i] + out0 * tail[i]));
    }
}

}  // namespace

std::vector<float> Synth::Render(const SynthRecipe& recipe, int sampleRate) {
    const double rate = sampleRate;
    const auto total = static_cast<std::size_t>(std::llround(recipe.length * rate));
    std::vector<float> out(total, 0.0f);
    if (total == 0) return out;

    if (!recipe.loop) {
        for (const SynthEvent& e : recipe.events) {
            const auto at = static_cast<std::size_t>(std::llround(e.start * rate));
            if (at < total) e.layer->Render(e, out.data() + at, total - at, sampleRate);
        }
        Echo(recipe.echo, out, sampleRate, false);
        // Short ramps at both ends: no click however a layer begins or is cut off.
        const std::size_t in = std::min<std::size_t>(total / 4, static_cast<std::size_t>(rate * 0.001));
        const std::size_t end = std::min<std::size_t>(total / 4, static_cast<std::size_t>(rate * 0.005));
        for (std::size_t i = 0; i < in; ++i) out[i] *= static_cast<float>(i) / static_cast<float>(in);
        for (std::size_t i = 0; i < end; ++i) out[total - 1 - i] *= static_cast<float>(i) / static_cast<float>(end);
    } else {
        const std::size_t fade = std::min(total / 2, static_cast<std::size_t>(std::llround(recipe.crossfade * rate)));
        std::vector<float> scratch;
        std::vector<float> continuous;
        for (const SynthEvent& e : recipe.events) {
            if (e.continuous) {
                if (continuous.empty()) continuous.assign(total + fade, 0.0f);
                e.layer->Render(e, continuous.data(), continuous.size(), sampleRate);
                continue;
            }
            // Whatever rings past the loop's end sounds again at its start.
            scratch.assign(static_cast<std::size_t>(std::ceil(e.Length() * rate)) + 1, 0.0f);
            e.layer->Render(e, scratch.data(), scratch.size(), sampleRate);
            std::size_t at = static_cast<std::size_t>(std::llround(e.start * rate)) % total;
            for (float s : scratch) {
                out[at] += s;
                at = at + 1 == total ? 0 : at + 1;
            }
        }
        if (!continuous.empty()) {
            // The head fades in while the tail rendered past the end fades out: the sample after
            // the loop's last is the one the layer would really have played next.
            CrossFade(continuous.data(), continuous.data() + total, out.data(), fade);
            for (std::size_t i = fade; i < total; ++i) out[i] += continuous[i];
        }
        Echo(recipe.echo, out, sampleRate, true);
    }

    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    if (peak > 1e-9f) {
        const float scale = recipe.level / peak;
        for (float& s : out) s *= scale;
    }
    return out;
}

AudioClip::Samples Synth::ToPcm(const std::vector<float>& samples) {
    // Full scale is 32767 both ways; the clamp stops a louder sample from wrapping in the 16-bit
    // cast.
    AudioClip::Samples pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

std::string Synth::CacheKey(const nlohmann::json& recipe) {
    // FNV-1a over the recipe's canonical text (keys sorted) and the renderer's version.
    std::uint64_t h = 0xCBF29CE484222325ull;
    auto add = [&h](const std::string& text) {
        for (unsigned char c : text) {
            h ^= c;
            h *= 0x100000001B3ull;
        }
    };
    add(recipe.dump());
    // kVersion must rise when rendering changes, or clips stored under the old key are used again.
    add("|synth " + std::to_string(kVersion) + "|" + std::to_string(AudioClip::kSampleRate));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::shared_ptr<const AudioClip> Synth::MakeClip(std::string name, const nlohmann::json& recipe) {
    std::shared_ptr<const SynthRecipe> parsed = SynthRecipe::Parse(recipe);
    const double length = parsed->length;
    // Everything is captured by value, with the parsed recipe shared, so the function can run
    // after MakeClip has returned.
    return std::make_shared<const AudioClip>(
        std::move(name), length, [parsed, key = CacheKey(recipe), length]() -> AudioClip::Samples {
            const auto frames = static_cast<std::size_t>(std::llround(length * AudioClip::kSampleRate));
            if (std::optional<AudioClip::Samples> cached = SynthCache::Load(key, frames)) return std::move(*cached);
            AudioClip::Samples pcm = ToPcm(Render(*parsed));
            SynthCache::Store(key, pcm);
            return pcm;
        });
}

}  // namespace engine
