#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// One written log line: the level and the exact message text.
struct LogLine {
    LogLevel level;
    std::string text;
};

/// The game's log: every line goes to stderr and, once a file is set, to the log file in the
/// data folder. Messages are written exactly as given; the level is a prefix on stderr and in
/// the file only.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Appends every later line to `path` (created if missing, mode 0600). A file already over
    /// kRotateAbove bytes is first renamed to `path.1`, replacing the previous one. Returns
    /// false when the file cannot be opened; logging to stderr goes on.
    static bool OpenFile(const std::string& path);
    static constexpr std::uintmax_t kRotateAbove = 1024 * 1024;
    static void CloseFile();

    /// Silences stderr (tests keep their output readable); the file and captures still receive lines.
    static void SetEchoToStderr(bool echo);
    /// Back to a fresh start: no file, echo on, no captures (a capture still alive stops receiving).
    static void Reset();

    static const char* LevelName(LogLevel level);
};

/// Collects the lines logged while it lives, for tests that compare exact messages.
/// Captures nest: each live capture receives every line.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    /// True if a line with exactly this text was logged (at any level).
    bool Contains(std::string_view text) const;
    /// True if a line with exactly this text was logged at this level.
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines;
};

}  // namespace engine
