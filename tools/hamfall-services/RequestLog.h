#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace hamfall::services {

/// The emulator's output: one line per request (method, path, status) and its own notices,
/// flushed at once so that a script or test reading it sees every line as it happens. The
/// key and the secret never reach it: each path goes through the modules' maskers, and any
/// text that still holds one has it replaced.
class RequestLog {
public:
    using Masker = std::function<std::string(const std::string& path)>;

    void SetSecrets(std::vector<std::string> values) { secrets = std::move(values); }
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
    std::vector<std::string> secrets;
    std::vector<Masker> maskers;
    bool started = false;
    std::vector<std::string> heldBack;
};

}  // namespace hamfall::services
