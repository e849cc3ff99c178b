/*
 * Formats the current local time in a 64-byte buffer; a result that does not fit gives an empty
 * string.
 */
#include "engine/Format.h"

#include <ctime>

namespace engine {

std::string LocalTimeText(const char* strftimePattern) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, strftimePattern, &tm);
    return std::string(buf, n);
}

}  // namespace engine
