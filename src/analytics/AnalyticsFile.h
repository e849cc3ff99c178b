#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace hamfall {

/// The desktop's event store: one JSON line per event, appended to a file in the data folder and
/// flushed at once, so another program (or a crash) sees every event up to the last.
class AnalyticsFile {
public:
    /// Opens `path` for appending (created if missing, mode 0600). A file already over
    /// kRotateAbove bytes is first renamed to `path.1`, replacing the previous one. False, with one
    /// warning line naming the file, when it cannot be opened.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return file.is_open(); }
    const std::string& Path() const { return path; }

    /// Appends `line` and a newline, rotating first when the file has grown over the bound.
    /// A write that fails closes the file with one warning; later lines are dropped quietly.
    void Append(std::string_view line);

    static constexpr std::uintmax_t kRotateAbove = 1024 * 1024;

private:
    bool OpenStream();

    std::string path;
    std::ofstream file;
    std::uintmax_t size = 0;
};

}  // namespace hamfall
