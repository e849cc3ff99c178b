/*
 * Turns a number into label text, with the layout chosen by the format's first letter or by a run
 * of zeros. FormatNumber parses what follows the letter with Digits and hands it on as decimals or
 * width; if that fails, control falls through to the plain %g text. Grouped builds on Fixed, which
 * settles the sign of zero first.
 */
#include "engine/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Gives -1 for a non-digit or a value above 20, and the fallback when nothing follows the letter.
int Digits(std::string_view rest, int fallback) {
    if (rest.empty()) return fallback;
    int n = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
        if (n > 20) return -1;
    }
    return n;
}

std::string Fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    if (s == "-0" || s.rfind("-0.", 0) == 0) {
        // Rounded to zero is zero, without a sign.
        bool zero = true;
        // -0.004 at two decimals prints as -0.00 and loses its sign; -0.50 has a 5 and keeps it.
        for (char c : s) zero = zero && (c == '-' || c == '0' || c == '.');
        if (zero) s.erase(0, 1);
    }
    return s;
}

std::string Grouped(double value, int decimals) {
    std::string s = Fixed(value, decimals);
    const std::size_t sign = s[0] == '-' ? 1 : 0;
    std::size_t end = s.find('.');
    if (end == std::string::npos) end = s.size();
    // Working leftwards keeps the remaining positions valid: 1234567 gets commas at 4, then 1. The
    // sign bound stops -123456 from becoming -,123,456.
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(end) - 3; i > static_cast<std::ptrdiff_t>(sign); i -= 3)
        s.insert(static_cast<std::size_t>(i), 1, ',');
    return s;
}

// The width counts digits without the sign, so -5 at width 3 gives -005; halves round away from
// zero.
std::string Padded(double value, int width) {
    const long long n = std::llround(value);
    char buf[64];
    if (n < 0) {
        std::snprintf(buf, sizeof buf, "-%0*lld", width, -n);
    } else {
        std::snprintf(buf, sizeof buf, "%0*lld", width, n);
    }
    return buf;
}

}  // namespace

std::string FormatNumber(double value, std::string_view format) {
    if (!format.empty()) {
        const char kind = format[0];
        const std::string_view rest = format.substr(1);
        if (kind == 'N' || kind == 'n') {
            if (int d = Digits(rest, 2); d >= 0) return Grouped(value, d);
        } else if (kind == 'F' || kind == 'f') {
            if (int d = Digits(rest, 2); d >= 0) return Fixed(value, d);
        } else if (kind == 'D' || kind == 'd') {
            if (int d = Digits(rest, 1); d >= 0) return Padded(value, d);
        } else if (format.find_first_not_of('0') == std::string_view::npos) {
            return Padded(value, static_cast<int>(format.size()));
        }
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

}  // namespace engine
