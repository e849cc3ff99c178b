#include "RemoteConfigService.h"

#include "DataFile.h"

#include <httplib.h>

namespace hamfall::services {

std::string RemoteConfigService::Load(ServiceContext& context) {
    const auto file = context.dataDir / fileName;
    std::string error;
    std::string text;
    auto data = DataFile::Read(file, error, &text);
    if (data.is_null()) return error;
    if (!data.is_object()) return file.string() + ": not a JSON object of keys and integers";
    for (const auto& problem : DataFile::Check(data,
                                               {{"Interstitial_freq", DataFile::Kind::Integer},
                                                {"Video_reward", DataFile::Kind::Integer},
                                                {"Balloon_speed_multiply", DataFile::Kind::Integer}},
                                               file))
        context.log.Warning(problem);
    // Served as written, members in the file's order.
    body = text;
    return {};
}

void RemoteConfigService::Register(httplib::Server& server, ServiceContext& context) {
    server.Get(R"(/api/config/([^/]*))", [this, &context](const httplib::Request& req, httplib::Response& res) {
        context.Answer(endpoint, res, [&](httplib::Response& out) {
            if (req.matches[1].str() == context.settings.version) {
                ServiceContext::AnswerJson(out, 200, body);
            } else {
                ServiceContext::AnswerJson(out, 404, R"({"error":"not found"})");
            }
        });
    });
}

}  // namespace hamfall::services
