#include "analytics/AnalyticsFile.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace hamfall {

namespace {

constexpr mode_t kFileMode = S_IRUSR | S_IWUSR;

}  // namespace

bool AnalyticsFile::Open(const std::string& filePath) {
    Close();
    path = filePath;
    std::error_code ec;
    const std::uintmax_t existing = std::filesystem::file_size(path, ec);
    size = ec ? 0 : existing;
    if (size > kRotateAbove) {
        const std::string previous = path + ".1";
        std::filesystem::rename(path, previous, ec);
        if (!ec) {
            ::chmod(previous.c_str(), kFileMode);
            size = 0;
        }
    }
    if (OpenStream()) return true;
    engine::Log::Warning("Cannot write the analytics file " + path + "; events go to the log only");
    return false;
}

bool AnalyticsFile::OpenStream() {
    // The events tell what the player did, like the log: born 0600 whatever the umask, and a file
    // left looser by someone else is tightened.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kFileMode);
    if (fd < 0) return false;
    ::fchmod(fd, kFileMode);
    ::close(fd);
    file.open(path, std::ios::app | std::ios::binary);
    return file.is_open();
}

void AnalyticsFile::Close() {
    if (file.is_open()) file.close();
}

void AnalyticsFile::Append(std::string_view line) {
    if (!file.is_open()) return;
    // A long session rotates as it goes, not only at the next start, so the file stays small.
    if (size > kRotateAbove) {
        file.close();
        std::error_code ec;
        const std::string previous = path + ".1";
        std::filesystem::rename(path, previous, ec);
        if (!ec) ::chmod(previous.c_str(), kFileMode);
        size = 0;
        if (!OpenStream()) {
            engine::Log::Warning("Cannot write the analytics file " + path + "; events go to the log only");
            return;
        }
    }
    file << line << '\n';
    file.flush();
    if (!file) {
        file.close();
        engine::Log::Warning("Cannot write the analytics file " + path + "; events go to the log only");
        return;
    }
    size += line.size() + 1;
}

}  // namespace hamfall
