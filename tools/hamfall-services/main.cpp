// hamfall-services: a local emulator of the web services the game talks to, on loopback only,
// for trying the game and for integration tests. `--help` lists its options.

#include "ControlService.h"
#include "MediationService.h"
#include "PlatformService.h"
#include "RemoteConfigService.h"
#include "RequestLog.h"
#include "ServiceOptions.h"
#include "ShutdownWatcher.h"

#include <httplib.h>
#include <sys/socket.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>

using namespace hamfall::services;

int main(int argc, char** argv) {
    // Before any thread: the watcher's signals stay blocked in all the others.
    ShutdownWatcher watcher;
    RequestLog log;

    // The platform's flags first: the rest of the command line is the emulator's.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto platformOptions = PlatformOptions::Extract(args, error);
    if (!platformOptions) {
        log.Error(error + " (--help lists the options)");
        return 2;
    }
    std::vector<char*> rest{argv[0]};
    for (auto& a : args) rest.push_back(a.data());
    rest.push_back(nullptr);

    std::vector<std::unique_ptr<ServiceModule>> modules;
    modules.push_back(std::make_unique<MediationService>());
    modules.push_back(std::make_unique<RemoteConfigService>());
    auto platform = std::make_unique<PlatformService>(*platformOptions);
    PlatformService& platformService = *platform;
    modules.push_back(std::move(platform));
    std::vector<std::string> endpoints;
    for (const auto& m : modules)
        for (const auto& e : m->Endpoints()) endpoints.push_back(e);

    auto options = ServiceOptions::Parse(static_cast<int>(rest.size()) - 1, rest.data(), endpoints, error);
    if (!options) {
        log.Error(error + " (--help lists the options)");
        return 2;
    }
    if (options->help) {
        std::cout << ServiceOptions::Usage(endpoints) << PlatformOptions::Usage();
        return 0;
    }

    const auto settingsFile =
        options->settingsFile.empty() ? ServiceOptions::DefaultSettingsFile() : options->settingsFile;
    ServiceSettings settings;
    if (!settings.Load(settingsFile, error)) {
        log.Error(error);
        return 1;
    }
    // A flag over the environment over the settings file.
    if (const char* env = std::getenv("HAMFALL_SERVICES_KEY"); env && *env) settings.key = env;
    if (const char* env = std::getenv("HAMFALL_SERVICES_SECRET"); env && *env) settings.secret = env;
    if (options->key) settings.key = *options->key;
    if (options->secret) settings.secret = *options->secret;
    // An empty one would let a path with an empty segment through.
    if (settings.key.empty() || settings.secret.empty()) {
        log.Error("the expected key and secret must not be empty (" + settingsFile.string() +
                  ", --key, --secret, $HAMFALL_SERVICES_KEY, $HAMFALL_SERVICES_SECRET)");
        return 1;
    }
    log.SetSecrets({settings.key, settings.secret});
    platformService.SetSettingsFile(settingsFile);
    for (const auto& m : modules) log.AddMasker([&m](const std::string& path) { return m->MaskPath(path); });

    Switches switches(endpoints);
    for (const auto& [name, value] : options->switches) switches.Set(name, value);
    const auto dataDir = options->dataDir.empty() ? ServiceOptions::DefaultDataDir() : options->dataDir;
    ServiceContext context(settings, dataDir, switches, log);
    for (const auto& m : modules) {
        if (auto failed = m->Load(context); !failed.empty()) {
            log.Error(failed);
            return 1;
        }
    }

    httplib::Server server;
    // The library's default adds SO_REUSEPORT, which lets a second emulator share a busy port
    // and take half of its requests; a busy port must fail instead.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    for (const auto& m : modules) m->Register(server, context);
    ControlService control;
    control.Register(server, context);
    // Refusals the server makes before any route (a POST that says nothing of its length, a
    // path nothing serves) name their status, not a missing page for all of them.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        const char* reason = res.status == 404   ? "not found"
                             : res.status == 400 ? "bad request (a POST needs a body or Content-Length: 0)"
                             : res.status == 413 ? "request too large"
                                                 : "refused";
        ServiceContext::AnswerJson(res, res.status, nlohmann::json{{"error", reason}}.dump());
    });
    server.set_logger([&log](const httplib::Request& req, const httplib::Response& res) {
        log.Request(req.method, req.path, res.status);
    });

    int port = options->port;
    if (port == 0) {
        port = server.bind_to_any_port(ServiceOptions::loopback);
    } else if (!server.bind_to_port(ServiceOptions::loopback, port)) {
        port = -1;
    }
    if (port <= 0) {
        log.Error("cannot listen on " + std::string(ServiceOptions::loopback) + ":" + std::to_string(options->port) +
                  " (in use?)");
        return 1;
    }
    // The first line, which scripts and tests wait for.
    log.Line("listening on http://" + std::string(ServiceOptions::loopback) + ":" + std::to_string(port));
    log.Started();
    log.Line("settings from " + settingsFile.string() + " (version " + settings.version + ", key " + RequestLog::mask +
             ", secret " + RequestLog::mask + "); data from " + dataDir.string());

    watcher.Start(options->parentPid, [&](const std::string& reason) {
        static std::once_flag said;
        std::call_once(said, [&] { log.Line("stopping: " + reason); });
        switches.Stop();
        server.stop();
    });
    server.listen_after_bind();
    watcher.Finish();
    log.Line("stopped");
    return 0;
}
