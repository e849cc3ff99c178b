#pragma once

#include <vector>

namespace engine {

/// One key of a curve: a value at a time, with the slopes the curve leaves and enters it with.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0, float out = 0)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

/// What a curve does before its first key and after its last.
enum class CurveWrapMode { Clamp, Repeat, PingPong };

/// A value over time made of keys joined by cubic Hermite segments: smooth rises and falls for
/// movers, pulses and particle sizes. Keys made with only a time and a value are flat, so the
/// curve eases out of and into every key.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys, CurveWrapMode preWrap = CurveWrapMode::Clamp,
                            CurveWrapMode postWrap = CurveWrapMode::Clamp);

    /// The value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    /// Adds a key in time order (a key at the same time replaces the old one).
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys; }
    int Length() const { return static_cast<int>(keys.size()); }
    bool Empty() const { return keys.empty(); }

    /// Sets every key's tangents to the slope through its neighbours (Catmull-Rom; an end key:
    /// the slope to its one neighbour): a curve that passes smoothly through its keys instead of
    /// easing at each, and two keys make a straight line.
    void SmoothTangents();

    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

    /// A constant value.
    static AnimationCurve Constant(float value);
    /// A straight line from (t0, v0) to (t1, v1), clamped outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// An ease in and out from (t0, v0) to (t1, v1), clamped outside.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// A smooth rise from 0 to 1 and back over each unit of time: keys (0, 0), (0.5, 1), (1, 0),
    /// repeating before and after.
    static AnimationCurve RiseAndFall();

private:
    float WrapTime(float time) const;
    std::vector<Keyframe> keys;
};

}  // namespace engine
