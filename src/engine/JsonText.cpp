#include "engine/JsonText.h"

#include "engine/Log.h"

#include <algorithm>

namespace engine {

namespace {

void LogSyntaxError(std::string_view text, std::size_t at, const std::string& source, std::string what) {
    at = std::min(at, text.size());
    const std::string_view before = text.substr(0, at);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    if (const std::size_t cut = what.find(": "); cut != std::string::npos) {
        what.erase(0, cut + 2);
    } else if (const std::size_t id = what.find("] "); what.starts_with('[') && id != std::string::npos) {
        what.erase(0, id + 2);
    }
    Log::Error(source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": JSON syntax error: " + what);
}

}  // namespace

nlohmann::json ParseJsonText(std::string_view text, const std::string& source) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The error knows only a byte count (the byte it stopped at, from 1): a designer looks
        // for a line and a column.
        LogSyntaxError(text, e.byte > 0 ? e.byte - 1 : 0, source, e.what());
    } catch (const nlohmann::json::out_of_range& e) {
        // A number past a double ("1e400") is refused without a place; the message quotes it
        // ("number overflow parsing '1e400'"), so it is looked up in the text.
        const std::string what = e.what();
        const std::size_t open = what.find('\'');
        const std::size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
        const std::size_t at =
            close == std::string::npos ? std::string_view::npos : text.find(what.substr(open + 1, close - open - 1));
        LogSyntaxError(text, at == std::string_view::npos ? 0 : at, source, what);
    }
    return nlohmann::json(nlohmann::json::value_t::discarded);
}

}  // namespace engine
