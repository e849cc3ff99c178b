#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>

namespace hamfall {

/// A span of time in ticks of 100 ns, the unit in which saved times are kept.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

}  // namespace hamfall
