#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
template <class T>
std::string ToText(const T& v) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else {
        std::ostringstream out;
        out << v;
        return out.str();
    }
}
}  // namespace detail

/// The local wall-clock time in a strftime pattern, for log lines and file stamps.
std::string LocalTimeText(const char* strftimePattern);

/// Fills the numbered places "{0}", "{1}", … of a message with the arguments' default text
/// forms; a place without an argument stays as written.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::string texts[] = {std::string(), detail::ToText(args)...};
    constexpr std::size_t count = sizeof...(Args);
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            std::size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = pattern.substr(i + 1, close - i - 1);
                // More digits than any argument count has is no place (and would not fit a number).
                const bool numeric =
                    digits.size() <= 4 && digits.find_first_not_of("0123456789") == std::string_view::npos;
                if (numeric) {
                    std::size_t n = 0;
                    for (const char d : digits) n = n * 10 + static_cast<std::size_t>(d - '0');
                    if (n < count) {
                        out += texts[n + 1];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace engine
