/*
 * Reads whole files under a size limit, parses them as JSON on request, and keeps one process-wide
 * list of callbacks that empty caches.
 */
#include "util/ContentFile.h"

#include "engine/JsonText.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace hamfall {

namespace {
// The list is built on the first call, so a cache may register even during static initialisation.
std::vector<std::function<void()>>& Forgetters() {
    static std::vector<std::function<void()>> all;
    return all;
}
}  // namespace

void OnForgetContent(std::function<void()> forget) { Forgetters().push_back(std::move(forget)); }

void ForgetContent() {
    // Callbacks stay registered and run again next time; one that registered another here would
    // invalidate this loop.
    for (const std::function<void()>& forget : Forgetters()) forget();
}

std::optional<std::string> ReadContentFile(const std::string& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Checked before opening, so an oversized file is never loaded; exactly maxBytes is accepted.
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

nlohmann::json ReadContentJson(const std::string& path, std::uintmax_t maxBytes) {
    const std::optional<std::string> text = ReadContentFile(path, maxBytes);
    if (!text) return nlohmann::json(nlohmann::json::value_t::discarded);
    return engine::ParseJsonText(*text, path);
}

}  // namespace hamfall
