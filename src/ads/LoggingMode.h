#pragma once

namespace Orvane::AdManagement {

/// How much the ad module writes to the log.
enum class LoggingMode { Disabled = 0, Basic = 1, Detailed = 2 };

}  // namespace Orvane::AdManagement
