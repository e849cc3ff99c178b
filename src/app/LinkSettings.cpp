/*
 * Builds the reward platform's settings in layers, with the built-in values lying under the file's
 * members and a services address replacing both URLs on top. Each layer overwrites what came
 * before, so the order of calls decides which one wins. Nothing reaches the platform's client
 * until ApplyTo copies the result out.
 */
#include "app/LinkSettings.h"

#include "engine/JsonText.h"
#include "engine/Log.h"
#include "rewardlink/StamoraManager.h"
#include "rewardlink/StamoraService.h"
#include "util/ContentFile.h"

#include <nlohmann/json.hpp>

namespace hamfall {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// An absent member keeps `out` silently; an empty string counts as a wrong value and keeps it with
// a warning.
void ReadText(const nlohmann::json& o, const char* name, std::string& out, const std::string& path) {
    const auto it = o.find(name);
    if (it == o.end()) return;
    if (it->is_string() && !it->get<std::string>().empty())
        out = it->get<std::string>();
    else
        engine::Log::Warning("Link settings: " + path + ": \"stamora\"." + name +
                             " is not a text; the built-in value is used");
}

// Strips every slash at the end, so "host//" gives "host" and a path that begins with a slash
// joins on with exactly one.
std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

// The result starts from the defaults, so `enabled` is false in it whatever the file says;
// assigning it over Current() clears a flag set earlier.
LinkSettings LinkSettings::Load(const std::string& path) {
    LinkSettings s;
    const std::optional<std::string> text = ReadContentFile(path, kMaxFileBytes);
    if (!text) {
        engine::Log::Warning("Link settings: cannot read " + path + "; the built-in settings are used");
        return s;
    }
    const nlohmann::json doc = engine::ParseJsonText(*text, path);
    if (!doc.is_object()) return s;
    const auto o = doc.find("stamora");
    if (o == doc.end()) return s;
    if (!o->is_object()) {
        engine::Log::Warning("Link settings: " + path +
                             ": \"stamora\" is not an object; the built-in settings are used");
        return s;
    }
    ReadText(*o, "baseURL", s.baseURL, path);
    ReadText(*o, "vendorID", s.vendorID, path);
    ReadText(*o, "productID", s.productID, path);
    ReadText(*o, "storeURL", s.storeURL, path);
    return s;
}

void LinkSettings::ApplyEnvironment(const std::function<const char*(const char*)>& getenv) {
    if (const char* services = getenv("HAMFALL_SERVICES"); services && *services) UseServices(services);
}

void LinkSettings::ApplyCommandLine(const std::string& services) {
    if (!services.empty()) UseServices(services);
}

// Replaces both URLs together and leaves the vendor and product ids as they were.
void LinkSettings::UseServices(const std::string& servicesURL) {
    const std::string root = WithoutTrailingSlash(servicesURL);
    baseURL = root + kBasePath;
    storeURL = root + kStorePath;
}

LinkSettings& LinkSettings::Current() {
    static LinkSettings current;
    return current;
}

// The store URL is a static of StamoraManager, so the last call sets it for all users, whichever
// service was passed.
void LinkSettings::ApplyTo(StamoraService& service) const {
    service.baseURL = WithoutTrailingSlash(baseURL);
    service.VendorID = vendorID;
    service.ProductID = productID;
    StamoraManager::storeURL = storeURL;
}

}  // namespace hamfall
