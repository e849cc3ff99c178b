#pragma once

#include "RequestLog.h"
#include "ServiceSettings.h"
#include "Switches.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace httplib {
struct Response;
}

namespace hamfall::services {

/// What every service module shares: the expected settings, the data folder, the trial
/// switches and the output.
class ServiceContext {
public:
    ServiceContext(ServiceSettings settings, std::filesystem::path dataDir, Switches& switches, RequestLog& log)
        : settings(std::move(settings)), dataDir(std::move(dataDir)), switches(switches), log(log) {}

    /// Answers a request to a switched endpoint: waits out its delay, answers its status when
    /// one is switched on, else lets `produce` answer and breaks a good answer's body when
    /// asked to.
    void Answer(const std::string& endpoint, httplib::Response& res,
                const std::function<void(httplib::Response&)>& produce);

    /// Compares without an early exit, so the time taken tells nothing of how much matched.
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);
    static void AnswerJson(httplib::Response& res, int status, const std::string& body);

    const ServiceSettings settings;
    const std::filesystem::path dataDir;
    Switches& switches;
    RequestLog& log;
};

}  // namespace hamfall::services
