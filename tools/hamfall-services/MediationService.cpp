#include "MediationService.h"

#include "DataFile.h"

#include <httplib.h>

namespace hamfall::services {

namespace {

constexpr const char* prefix = "/api/mediation/";

// Every member of the configuration record the game reads, with its type.
const std::vector<DataFile::Member> recordMembers = {
    {"version", DataFile::Kind::String},
    {"chartboost.app_id", DataFile::Kind::String},
    {"chartboost.app_signature", DataFile::Kind::String},
    {"applovin.app_bundle_id_or_package_name", DataFile::Kind::String},
    {"applovin.sdk_key", DataFile::Kind::String},
    {"admob.interstitial_ad_unit_id", DataFile::Kind::String},
    {"admob.rewarded_video_ad_unit_id", DataFile::Kind::String},
    {"admob.smart_banner", DataFile::Kind::String},
    {"vungle.app_id", DataFile::Kind::String},
    {"vungle.interstitial_placement_id", DataFile::Kind::String},
    {"vungle.rewarded_placement_id", DataFile::Kind::String},
    {"adcolony.app_id", DataFile::Kind::String},
    {"adcolony.interstitial_video_zone_id", DataFile::Kind::String},
    {"adcolony.rewarded_video_zone_id", DataFile::Kind::String},
    {"interstitial_timer", DataFile::Kind::Integer},
    {"interstitial", DataFile::Kind::StringArray},
    {"rewarded", DataFile::Kind::StringArray},
    {"app_version", DataFile::Kind::Integer},
};

}  // namespace

std::string MediationService::Load(ServiceContext& context) {
    const auto file = context.dataDir / fileName;
    std::string error;
    std::string text;
    auto data = DataFile::Read(file, error, &text);
    if (data.is_null()) return error;
    // An odd record is served as it is (trials may want one) but said at start-up.
    for (const auto& problem : DataFile::Check(data, recordMembers, file)) context.log.Warning(problem);
    // Served as written, members in the file's order.
    body = text;
    return {};
}

void MediationService::Register(httplib::Server& server, ServiceContext& context) {
    server.Get(R"(/api/mediation/([^/]*)/([^/]*)/([^/]*))",
               [this, &context](const httplib::Request& req, httplib::Response& res) {
                   context.Answer(endpoint, res, [&](httplib::Response& out) {
                       const auto& s = context.settings;
                       // All three compared every time, without a short cut.
                       const bool right = ServiceContext::ConstantTimeEquals(req.matches[1].str(), s.version) &
                                          ServiceContext::ConstantTimeEquals(req.matches[2].str(), s.key) &
                                          ServiceContext::ConstantTimeEquals(req.matches[3].str(), s.secret);
                       if (right) {
                           ServiceContext::AnswerJson(out, 200, body);
                       } else {
                           ServiceContext::AnswerJson(out, 404, R"({"error":"not found"})");
                       }
                   });
               });
}

std::string MediationService::MaskPath(const std::string& path) const {
    // /api/mediation/{version}/ then the key, the secret and anything after them: the game keeps
    // both out of its log, and so does the emulator.
    if (path.rfind(prefix, 0) != 0) return path;
    size_t at = std::string(prefix).size();
    for (int segment = 0; segment < 1; ++segment) {
        at = path.find('/', at);
        if (at == std::string::npos) return path;
        ++at;
    }
    if (at >= path.size()) return path;
    return path.substr(0, at) + RequestLog::mask;
}

}  // namespace hamfall::services
