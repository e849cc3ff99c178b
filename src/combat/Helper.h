#pragma once

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace hamfall {

/// Small copies-with-one-change of vectors and colours, used across the game wherever a single
/// component of a position, an angle set or a colour is replaced.
class Helper {
public:
    /// `v` with its x replaced by `value`.
    static engine::Vector2 ChangeVectorX(engine::Vector2 v, float value) { return {value, v.y}; }
    /// `v` with its y replaced by `value`.
    static engine::Vector2 ChangeVectorY(engine::Vector2 v, float value) { return {v.x, value}; }
    /// `v` with its x replaced by `value`.
    static engine::Vector3 ChangeVectorX(engine::Vector3 v, float value) { return {value, v.y, v.z}; }
    /// `v` with its y replaced by `value`.
    static engine::Vector3 ChangeVectorY(engine::Vector3 v, float value) { return {v.x, value, v.z}; }
    /// `v` with its z replaced by `value`.
    static engine::Vector3 ChangeVectorZ(engine::Vector3 v, float value) { return {v.x, v.y, value}; }
    /// `c` with its red replaced by `value`.
    static engine::Color ChangeColorR(engine::Color c, float value) { return {value, c.g, c.b, c.a}; }
    /// `c` with its green replaced by `value`.
    static engine::Color ChangeColorG(engine::Color c, float value) { return {c.r, value, c.b, c.a}; }
    /// `c` with its blue replaced by `value`.
    static engine::Color ChangeColorB(engine::Color c, float value) { return {c.r, c.g, value, c.a}; }
    /// `c` with its alpha replaced by `value`.
    static engine::Color ChangeColorA(engine::Color c, float value) { return {c.r, c.g, c.b, value}; }
};

}  // namespace hamfall
