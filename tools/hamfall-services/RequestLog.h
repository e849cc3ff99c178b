#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace hamfall::services {

/// The emulator's output: one line per request (method, path, status) and its own notices,
/// flushed at once so that a script or test reading it sees every line as it happens. The
/// secret never reaches it: each path goes through the modules' maskers, and any text that
/// still holds the secret has it replaced.
class RequestLog {
public:
    using Masker = std::function<std::string(const std::string& path)>;

    void SetSecret(std::string value) { secret = std::move(value); }
    void AddMasker(Masker masker) { maskers.push_back(std::move(masker)); }

    void Line(const std::string& text);
    void Error(const std::string& text);
    /// A notice that does not stop it; held back until Started() so that the first line is
    /// always the listening one.
    void Warning(const std::string& text);
    void Started();
    void Request(const std::string& method, const std::string& path, int status);

    std::string Mask(std::string text) const;
    static constexpr const char* mask = "***";

private:
    void Write(FILE* to, const std::string& text);

    std::mutex mutex;
    std::string secret;
    std::vector<Masker> maskers;
    bool started = false;
    std::vector<std::string> heldBack;
};

}  // namespace hamfall::services
