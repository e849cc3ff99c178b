#include "engine/Log.h"

#include "engine/Format.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    std::vector<LogCapture*> captures;
};

LogState& State() {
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
