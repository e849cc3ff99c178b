#include "engine/JsonText.h"

#include "engine/Log.h"

#include <algorithm>

namespace engine {

nlohmann::json ParseJsonText(std::string_view text, const std::string& source) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The error knows only a byte count (the byte it stopped at, from 1): a designer looks
        // for a line and a column.
        const std::size_t at = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
        const std::string_view before = text.substr(0, at);
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const std::size_t lineStart = before.rfind('\n');
        const std::size_t column = at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        std::string what = e.what();
        if (const std::size_t cut = what.find(": "); cut != std::string::npos) what.erase(0, cut + 2);
        Log::Error(source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": JSON syntax error: " + what);
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

}  // namespace engine
