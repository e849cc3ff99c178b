#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace hamfall::services {

/// Reading the emulator's JSON files and checking the shape of what they hold.
class DataFile {
public:
    enum class Kind { String, Integer, Object, StringArray };

    /// A member that must be present, by its dotted path ("admob.smart_banner").
    struct Member {
        const char* path;
        Kind kind;
    };

    /// The file's JSON (and its text into `text` when given), or null with `error` naming the
    /// file and what is wrong with it.
    static nlohmann::json Read(const std::filesystem::path& file, std::string& error, std::string* text = nullptr);

    /// One text per member that is missing or of another type, naming the file.
    static std::vector<std::string> Check(const nlohmann::json& data, const std::vector<Member>& members,
                                          const std::filesystem::path& file);
};

}  // namespace hamfall::services
