#pragma once

namespace Orvane::AdManagement {

/// A banner's size in the ad SDK's density-independent pixels, which the desktop stand-in draws
/// one to one in screen pixels. A full-width banner takes the screen's width and a height that
/// follows the screen's height, as the phone SDKs' smart banners do.
struct AdSize {
    int width = 320;
    int height = 50;
    bool fullWidth = false;

    static AdSize Banner() { return {320, 50, false}; }
    static AdSize SmartBanner() { return {0, 0, true}; }

    /// The size on a screen of `screenWidth` × `screenHeight` pixels.
    int PixelWidth(int screenWidth) const { return fullWidth ? screenWidth : width; }
    int PixelHeight(int screenHeight) const {
        if (!fullWidth) return height;
        return screenHeight <= 400 ? 32 : screenHeight <= 720 ? 50 : 90;
    }
    bool operator==(const AdSize&) const = default;
};

}  // namespace Orvane::AdManagement
