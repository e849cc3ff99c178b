#include "ControlService.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace hamfall::services {

namespace {

std::string Describe(const std::string& endpoint, const Switch& s) {
    return "control: " + endpoint + " now status " + std::to_string(s.status) + ", delay " + std::to_string(s.delayMs) +
           " ms, body " + Switches::BrokenBodyName(s.brokenBody);
}

}  // namespace

void ControlService::Register(httplib::Server& server, ServiceContext& context) {
    server.Get("/control", [&context](const httplib::Request&, httplib::Response& res) {
        ServiceContext::AnswerJson(res, 200, context.switches.ToJson().dump());
    });
    server.Post("/control/reset", [&context](const httplib::Request&, httplib::Response& res) {
        context.switches.ResetAll();
        context.log.Line("control: every switch off");
        ServiceContext::AnswerJson(res, 200, context.switches.ToJson().dump());
    });
    server.Post(R"(/control/([^/]+))", [&context](const httplib::Request& req, httplib::Response& res) {
        const std::string endpoint = req.matches[1].str();
        if (!context.switches.Knows(endpoint)) {
            ServiceContext::AnswerJson(res, 404, nlohmann::json{{"error", "no endpoint named " + endpoint}}.dump());
            return;
        }
        auto change = nlohmann::json::parse(req.body, nullptr, false);
        std::string error = change.is_discarded() ? "the body is not JSON" : context.switches.Apply(endpoint, change);
        if (!error.empty()) {
            context.log.Error("control " + endpoint + ": " + error);
            ServiceContext::AnswerJson(res, 400, nlohmann::json{{"error", error}}.dump());
            return;
        }
        context.log.Line(Describe(endpoint, context.switches.Get(endpoint)));
        ServiceContext::AnswerJson(res, 200, context.switches.ToJson().dump());
    });
}

}  // namespace hamfall::services
