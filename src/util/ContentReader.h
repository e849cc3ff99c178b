#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace hamfall {

/// Reads checked values out of a designer data file. A missing member is quiet; a bad one is
/// logged as "<what> <source>: <where>.<key>: <problem>; the default is kept" and leaves the
/// value it would have set as it was.
class ContentReader {
public:
    /// `what` names the file's kind ("Balloon content"); `source` is its path.
    ContentReader(std::string what, std::string source) : what(std::move(what)), source(std::move(source)) {}

    void Fault(std::string_view where, std::string_view problem) const;
    /// A finite number from `lo` to `hi` under `key` of `obj`; `where` names `obj` in the log
    /// line (empty for the file's top level).
    void Float(const nlohmann::json& obj, const char* key, std::string_view where, float lo, float hi,
               float& out) const;
    /// A whole number from `lo` to `hi` under `key` of `obj`.
    void Int(const nlohmann::json& obj, const char* key, std::string_view where, int lo, int hi, int& out) const;
    /// true or false under `key` of `obj`.
    void Bool(const nlohmann::json& obj, const char* key, std::string_view where, bool& out) const;
    /// A text under `key` of `obj`.
    void Text(const nlohmann::json& obj, const char* key, std::string_view where, std::string& out) const;
    /// A list of `minCount` to `maxCount` finite numbers from `lo` to `hi` under `key` of `obj`;
    /// empty when it is missing or bad (logged).
    std::vector<float> Floats(const nlohmann::json& obj, const char* key, std::string_view where, std::size_t minCount,
                              std::size_t maxCount, float lo, float hi) const;
    /// The object under `key` of `doc`; nullptr when it is missing or not an object (logged).
    const nlohmann::json* Object(const nlohmann::json& doc, const char* key) const;

private:
    std::string what;
    std::string source;
};

}  // namespace hamfall
