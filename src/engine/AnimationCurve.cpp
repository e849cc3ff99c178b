/*
 * Computes a value over time from keys held in time order. Evaluate folds the time into the key
 * range with WrapTime, finds the segment by binary search and blends its end values and tangents.
 * The constructor and AddKey keep the order that the search relies on. SmoothTangents works on the
 * keys present at the time, so keys added later keep their own tangents.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> k, CurveWrapMode preWrap, CurveWrapMode postWrap)
    : preWrapMode(preWrap), postWrapMode(postWrap), keys(std::move(k)) {
    // The sort is stable, so keys given with equal times keep their order and form a jump; at
    // exactly that time the last of them gives the value.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(const Keyframe& key) {
    auto at =
        std::lower_bound(keys.begin(), keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time) {
        *at = key;
    } else {
        keys.insert(at, key);
    }
}

void AnimationCurve::SmoothTangents() {
    const std::size_t n = keys.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Inner keys take the slope through both neighbours, end keys the slope to their one.
        const std::size_t lo = i > 0 ? i - 1 : i;
        const std::size_t hi = i + 1 < n ? i + 1 : i;
        const float dt = keys[hi].time - keys[lo].time;
        // Keys (0, 0), (1, 2) and (4, 3) get slopes 2, 0.75 and 1/3. A lone key is its own
        // neighbour on both sides and gets 0.
        const float slope = dt > 0 ? (keys[hi].value - keys[lo].value) / dt : 0;
        keys[i].inTangent = keys[i].outTangent = slope;
    }
}

// Needs at least one key; Evaluate checks this before calling.
float AnimationCurve::WrapTime(float time) const {
    const float first = keys.front().time;
    const float last = keys.back().time;
    const float length = last - first;
    if (length <= 0) return first;
    const CurveWrapMode mode = time < first ? preWrapMode : (time > last ? postWrapMode : CurveWrapMode::Clamp);
    switch (mode) {
        case CurveWrapMode::Clamp:
            return std::clamp(time, first, last);
        case CurveWrapMode::Repeat: {
            // fmod keeps the sign of its first argument. Over keys from 0 to 2, time -0.5 gives
            // -0.5, which is lifted to 1.5.
            const float t = std::fmod(time - first, length);
            return first + (t < 0 ? t + length : t);
        }
        case CurveWrapMode::PingPong: {
            float t = std::fmod(time - first, 2 * length);
            if (t < 0) t += 2 * length;
            // The second half of the double-length cycle runs backwards: over keys from 0 to 2,
            // time 2.5 reads the curve at 1.5.
            return first + (t > length ? 2 * length - t : t);
        }
    }
    return time;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1) return keys.front().value;
    const float t = WrapTime(time);
    // The segment whose end is the first key after t.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    if (next == keys.begin()) return keys.front().value;
    // A time exactly on the last key ends up here, as no key lies after it.
    if (next == keys.end()) return keys.back().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Cubic Hermite basis; the tangents are slopes per unit time, so they scale with the segment.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // With flat tangents from 0 to 1 this gives about 0.16 at a quarter of the way and 0.5 at the
    // middle.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({Keyframe(0, value)}); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Tangents equal to the chord's slope reduce the cubic to a straight line.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::RiseAndFall() {
    // Both end keys are flat and 0, so the repeats join without a jump or a kink.
    return AnimationCurve({Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(1, 0)}, CurveWrapMode::Repeat,
                          CurveWrapMode::Repeat);
}

}  // namespace engine
