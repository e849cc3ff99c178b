#pragma once

#include <string>

namespace hamfall {

/// `--export-sounds DIR`: renders every clip of the sound list into DIR/<ID>.wav.
class SoundExport {
public:
    /// Writes one line per file to stdout. Returns the exit code: 0, or 1 with an error line
    /// when DIR cannot be made, the list is bad, or a file cannot be written.
    static int Run(const std::string& dir);
    static int Run(const std::string& dir, const std::string& soundsFile);
};

}  // namespace hamfall
