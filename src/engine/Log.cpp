/*
 * Sends each log message to up to three sinks: stderr, an optional file and the registered
 * LogCapture objects. They share one LogState, and its mutex is held during each write, setting
 * change and capture registration, so lines from several threads do not mix. Info, Warning and
 * Error just pick a level for Write. OpenFile must succeed before lines reach a file; stderr and
 * captures work without it.
 */
#include "engine/Log.h"

#include "engine/Format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {

namespace {

constexpr mode_t kFileMode = S_IRUSR | S_IWUSR;

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    // Not owned: a capture adds itself when constructed and takes itself out when destroyed.
    std::vector<LogCapture*> captures;
};

LogState& State() {
    // Built on first use, so static initialisers elsewhere can log already.
    static LogState state;
    return state;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    // Background request workers may log too, so the sinks are guarded.
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::cerr << '[' << LevelName(level) << "] " << text << '\n';
    }
    if (s.file.is_open()) {
        s.file << LocalTimeText("%Y-%m-%d %H:%M:%S") << " [" << LevelName(level) << "] " << text << '\n';
        // Flushed line by line, so that a crash of the game leaves the lines already written in
        // the file.
        s.file.flush();
    }
    for (LogCapture* c : s.captures) {
        c->lines.push_back({level, std::string(text)});
    }
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    // A game writes about a megabyte: at start-up a file over the bound becomes the one
    // previous file, replacing the one before it.
    std::error_code ec;
    // A missing file sets `ec`, which skips the rename. A file of exactly 1048576 bytes stays; one
    // byte more and it is moved to `path.1`.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    const std::string previous = path + ".1";
    if (!ec && size > kRotateAbove) {
        // If the rename fails, the old file stays and new lines are appended to it.
        std::filesystem::rename(path, previous, ec);
        if (!ec) ::chmod(previous.c_str(), kFileMode);
    }
    // The log tells what the player did: born 0600 whatever the umask, and one left looser by
    // an older build is tightened.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kFileMode);
    // The earlier file is closed by now, so after a failure no file is written until OpenFile
    // succeeds.
    if (fd < 0) return false;
    ::fchmod(fd, kFileMode);
    ::close(fd);
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
}

void Log::Reset() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.echo = true;
    s.captures.clear();
}

void Log::SetEchoToStderr(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // After Reset the list no longer holds this capture; remove then finds nothing and the erased
    // range is empty.
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

}  // namespace engine
