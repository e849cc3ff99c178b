#pragma once

#include <string>

namespace hamfall::services {

/// A QR code of a text as a grey PNG: square, `size` pixels a side (clamped to minSize..maxSize),
/// the modules scaled by a whole number and centred inside a quiet zone of at least
/// quietModules.
class QrPng {
public:
    /// The PNG's bytes; empty when the text cannot be encoded.
    static std::string Make(const std::string& text, int size);
    static int ClampSize(int size);

    static constexpr int minSize = 100;
    static constexpr int maxSize = 1000;
    static constexpr int quietModules = 4;
};

}  // namespace hamfall::services
