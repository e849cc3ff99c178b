/*
 * Copies members of parsed JSON into variables that already hold their defaults. Each reader
 * returns quietly when the key is absent, then checks type and range, and writes only after both
 * pass; failures go through Fault, which logs and changes nothing. Floats and Object return their
 * result instead, empty or null on failure.
 */
#include "util/ContentReader.h"

#include "engine/Format.h"
#include "engine/Log.h"

#include <cmath>

namespace hamfall {

namespace {

// A member's name in a log line; `where` is empty for one at the top of the file.
std::string At(std::string_view where, const char* key) {
    // With where "waves" and key "speed" this gives "waves.speed".
    return where.empty() ? std::string(key) : engine::Format("{0}.{1}", where, key);
}

}  // namespace

void ContentReader::Fault(std::string_view where, std::string_view problem) const {
    engine::Log::Warning(engine::Format("{0} {1}: {2}: {3}; the default is kept", what, source, where, problem));
}

void ContentReader::Float(const nlohmann::json& obj, const char* key, std::string_view where, float lo, float hi,
                          float& out) const {
    // This test must come first: indexing a const JSON object with an absent key is undefined. It
    // is also false when obj is not an object, so that case is quiet too.
    if (!obj.contains(key)) return;
    const nlohmann::json& v = obj[key];
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        Fault(At(where, key), "is not a number");
        return;
    }
    const double d = v.get<double>();
    // Both limits are inclusive, and the comparison is made in double before narrowing to float.
    if (d < lo || d > hi) {
        Fault(At(where, key), engine::Format("{0} is outside {1} to {2}", d, lo, hi));
        return;
    }
    out = static_cast<float>(d);
}

void ContentReader::Int(const nlohmann::json& obj, const char* key, std::string_view where, int lo, int hi,
                        int& out) const {
    if (!obj.contains(key)) return;
    const nlohmann::json& v = obj[key];
    // A number written as 3.0 is refused, since it parses as floating point. Comparing as double
    // catches values too big for int before get<int> could wrap them.
    if (!v.is_number_integer() || v.get<double>() < lo || v.get<double>() > hi) {
        Fault(At(where, key), engine::Format("is not a whole number from {0} to {1}", lo, hi));
        return;
    }
    out = v.get<int>();
}

void ContentReader::Bool(const nlohmann::json& obj, const char* key, std::string_view where, bool& out) const {
    if (!obj.contains(key)) return;
    if (!obj[key].is_boolean()) {
        Fault(At(where, key), "is not true or false");
        return;
    }
    out = obj[key].get<bool>();
}

void ContentReader::Text(const nlohmann::json& obj, const char* key, std::string_view where, std::string& out) const {
    if (!obj.contains(key)) return;
    if (!obj[key].is_string()) {
        Fault(At(where, key), "is not a text");
        return;
    }
    out = obj[key].get<std::string>();
}

std::vector<float> ContentReader::Floats(const nlohmann::json& obj, const char* key, std::string_view where,
                                         std::size_t minCount, std::size_t maxCount, float lo, float hi) const {
    if (!obj.contains(key)) return {};
    const nlohmann::json& v = obj[key];
    const bool sized = v.is_array() && v.size() >= minCount && v.size() <= maxCount;
    std::vector<float> out;
    for (std::size_t i = 0; sized && i < v.size(); ++i) {
        // Stopping at the first bad element leaves out shorter than v, which the check below
        // detects: [1, 2, 99] with hi 10 stops at two of three.
        if (!v[i].is_number() || !(v[i].get<double>() >= lo && v[i].get<double>() <= hi)) break;
        out.push_back(v[i].get<float>());
    }
    if (!sized || out.size() != v.size()) {
        Fault(At(where, key),
              engine::Format("is not a list of {0} to {1} numbers from {2} to {3}", minCount, maxCount, lo, hi));
        // One bad element discards the whole list, never just part of it.
        return {};
    }
    return out;
}

const nlohmann::json* ContentReader::Object(const nlohmann::json& doc, const char* key) const {
    if (!doc.contains(key)) return nullptr;
    if (!doc[key].is_object()) {
        Fault(key, "is not an object");
        return nullptr;
    }
    // Points into doc, so it is valid only while doc lives and that member stays in place.
    return &doc[key];
}

}  // namespace hamfall
