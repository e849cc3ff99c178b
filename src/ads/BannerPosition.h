#pragma once

namespace Orvane::AdManagement {

/// Where a banner sits; AdmobBanner::ConvertPosition gives the SDK's own code for each.
enum class BannerPosition {
    Bottom = 0,
    BottomLeft = 1,
    BottomRight = 2,
    Center = 3,
    Top = 4,
    TopLeft = 5,
    TopRight = 6
};

}  // namespace Orvane::AdManagement
