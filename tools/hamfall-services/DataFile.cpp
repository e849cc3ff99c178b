#include "DataFile.h"

#include <fstream>
#include <sstream>

namespace hamfall::services {

namespace {

bool HasKind(const nlohmann::json& value, DataFile::Kind kind) {
    switch (kind) {
        case DataFile::Kind::String:
            return value.is_string();
        case DataFile::Kind::Integer:
            return value.is_number_integer();
        case DataFile::Kind::Object:
            return value.is_object();
        case DataFile::Kind::StringArray:
            if (!value.is_array()) return false;
            for (const auto& item : value)
                if (!item.is_string()) return false;
            return true;
    }
    return false;
}

const char* KindName(DataFile::Kind kind) {
    switch (kind) {
        case DataFile::Kind::String:
            return "a string";
        case DataFile::Kind::Integer:
            return "an integer";
        case DataFile::Kind::Object:
            return "an object";
        case DataFile::Kind::StringArray:
            return "an array of strings";
    }
    return "?";
}

}  // namespace

nlohmann::json DataFile::Read(const std::filesystem::path& file, std::string& error, std::string* text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    std::ostringstream content;
    content << in.rdbuf();
    auto data = nlohmann::json::parse(content.str(), nullptr, false);
    if (data.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return nullptr;
    }
    if (text) *text = content.str();
    return data;
}

std::vector<std::string> DataFile::Check(const nlohmann::json& data, const std::vector<Member>& members,
                                         const std::filesystem::path& file) {
    std::vector<std::string> problems;
    for (const auto& member : members) {
        const nlohmann::json* at = &data;
        std::string path = member.path;
        for (size_t start = 0; at && start <= path.size();) {
            size_t dot = path.find('.', start);
            std::string name = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            at = at->is_object() && at->contains(name) ? &(*at)[name] : nullptr;
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        if (!at) {
            problems.push_back(file.string() + ": \"" + path + "\" is missing");
        } else if (!HasKind(*at, member.kind)) {
            problems.push_back(file.string() + ": \"" + path + "\" is not " + KindName(member.kind));
        }
    }
    return problems;
}

}  // namespace hamfall::services
