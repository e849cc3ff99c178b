#pragma once

namespace Orvane::AdManagement {

/// `Small`: the SDK's standard 320 × 50 banner; `Smart`: its full-width banner.
enum class BannerType { Small = 0, Smart = 1 };

}  // namespace Orvane::AdManagement
