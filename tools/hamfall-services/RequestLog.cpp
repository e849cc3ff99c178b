#include "RequestLog.h"

#include <cstdio>

namespace hamfall::services {

std::string RequestLog::Mask(std::string text) const {
    for (const std::string& secret : secrets) {
        if (secret.empty()) continue;
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), mask);
    }
    return text;
}

void RequestLog::Write(FILE* to, const std::string& text) {
    std::string line = Mask(text) + "\n";
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), to);
    std::fflush(to);
}

void RequestLog::Line(const std::string& text) { Write(stdout, text); }

void RequestLog::Error(const std::string& text) { Write(stderr, "hamfall-services: " + text); }

void RequestLog::Warning(const std::string& text) {
    if (!started) {
        heldBack.push_back(text);
        return;
    }
    Error("warning: " + text);
}

void RequestLog::Started() {
    started = true;
    for (const auto& text : heldBack) Error("warning: " + text);
    heldBack.clear();
}

void RequestLog::Request(const std::string& method, const std::string& path, int status) {
    std::string shown = path;
    for (const auto& masker : maskers) shown = masker(shown);
    Write(stdout, method + " " + shown + " " + std::to_string(status));
}

}  // namespace hamfall::services
