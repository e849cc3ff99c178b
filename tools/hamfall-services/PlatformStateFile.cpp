#include "PlatformStateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace hamfall::services {

namespace fs = std::filesystem;

namespace {

/// Makes each missing folder of `dir` with mode 0700 (the state names the players).
bool MakeFolders(const fs::path& dir, std::string& error) {
    if (dir.empty() || fs::is_directory(dir)) return true;
    if (!MakeFolders(dir.parent_path(), error)) return false;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make the folder " + dir.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

fs::path PlatformStateFile::DefaultPath() {
    fs::path base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) {
        base = state;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local/state";
    } else {
        base = ".";
    }
    return base / "hamfall-services" / "platform.json";
}

PlatformState PlatformStateFile::Load(std::string& warning) const {
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    if (!fs::is_regular_file(file, ec)) {
        warning = "the platform state " + file.string() +
                  " is not a file; starting with no players, and changes "
                  "cannot be kept";
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    if (!in) {
        problem = "cannot be read";
    } else {
        auto data = nlohmann::json::parse(text.str(), nullptr, false);
        if (data.is_discarded()) {
            problem = "not valid JSON";
        } else if (auto state = PlatformState::FromJson(data, problem)) {
            return *state;
        }
    }
    // Kept for a look, never read again; the next change writes a new file in its place.
    fs::path aside;
    for (int n = 1; n < 1000; ++n) {
        aside = file;
        aside += ".damaged-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(file, aside, ec);
    warning =
        "the platform state " + file.string() + " is damaged (" + problem + "); starting with no players" +
        (ec ? " (and it could not be moved aside: " + ec.message() + ")" : ", the file moved to " + aside.string());
    return {};
}

bool PlatformStateFile::Save(const PlatformState& state, std::string& error) const {
    if (!MakeFolders(file.parent_path(), error)) return false;
    std::string temp = file.string() + ".XXXXXX";
    // mkstemp makes the file 0600 whatever the umask.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    const std::string text = state.ToJson().dump(2) + "\n";
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(ok ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace hamfall::services
