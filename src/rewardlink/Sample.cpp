/*
 * Connects four buttons to the platform service and shows its answers as a picture, a text and log
 * lines. Requests go out from the button methods, and the results come back through the service's
 * events to the On... methods. Logging in leads first to a QR picture with a user code, then to a
 * greeting. Listing achievements remembers the first one, which is what the collect button needs,
 * so a list must arrive before anything can be collected.
 */
#include "rewardlink/Sample.h"

#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Picture.h"
#include "engine/Png.h"
#include "engine/TextLabel.h"
#include "ui/GenericButton.h"

namespace hamfall {

using ErrorCode = StamoraService::ErrorCode;
using Achievement = StamoraService::Achievement;

void Sample::OnEnable() {
    // Starting from an empty list keeps a second enabling from adding another set of listeners,
    // which would run each action twice.
    listening.clear();
    // The callbacks hold this handle rather than `this` and check it on each call, so an event
    // that arrives after the object is gone does nothing.
    engine::Handle<Sample> self(this);
    const auto bind = [&](const engine::Handle<GenericButton>& button, void (Sample::*act)()) {
        if (GenericButton* b = button.Get())
            listening.push_back(b->onClick.Listen([self, act] {
                if (Sample* s = self.Get()) (s->*act)();
            }));
    };
    bind(loginButton, &Sample::Login);
    bind(logoutButton, &Sample::Logout);
    bind(achievementsButton, &Sample::ListAchievements);
    bind(collectFirstAchievementButton, &Sample::CollectFirstAchievement);

    StamoraService* client = StamoraService::Instance();
    // The buttons are already bound here and stay so; each action looks the service up again and
    // does nothing without one.
    if (!client) return;
    listening.push_back(client->OnAuthorization.Listen(
        [self](const std::string& code, const std::vector<std::uint8_t>& qr, const std::string&) {
            if (Sample* s = self.Get()) s->OnAuthorization(code, qr);
        }));
    listening.push_back(
        client->OnAuthorized.Listen([self](const std::string& user, const std::string& nick, const std::string&) {
            if (Sample* s = self.Get()) s->OnAuthorized(user, nick);
        }));
    listening.push_back(client->OnAchievements.Listen([self](const std::vector<Achievement>& list) {
        if (Sample* s = self.Get()) s->OnAchievements(list);
    }));
    listening.push_back(client->OnCollectAchievements.Listen([self](bool collected) {
        if (Sample* s = self.Get()) s->OnCollect(collected);
    }));
    listening.push_back(client->OnError.Listen([self](ErrorCode e) {
        if (Sample* s = self.Get()) s->OnError(e);
    }));
    // If authorization happened before this was enabled, its event has passed, so the greeting is
    // shown from the service's present state.
    if (client->IsAuthorized()) OnAuthorized(client->Username(), client->Nickname());
}

void Sample::OnDisable() { listening.clear(); }

// Missing parts are reported as empty strings, so both fields are always present.
void Sample::ReportFields(engine::Fields& f) const {
    f("userCode", userCodeText ? userCodeText->Text() : std::string())(
        "firstAchievement", _firstAchievement ? _firstAchievement->uuid : std::string());
}

void Sample::Login() {
    if (StamoraService* client = StamoraService::Instance()) client->Authorize();
}

// The local state is cleared even without a service, so an achievement from the old session can't
// be collected afterwards.
void Sample::Logout() {
    if (StamoraService* client = StamoraService::Instance()) client->DeAuthorize();
    _firstAchievement.reset();
    if (engine::Picture* qr = qrImage.Get()) qr->Clear();
    if (engine::TextLabel* text = userCodeText.Get()) {
        text->SetText("");
        text->Commit();
    }
}

void Sample::ListAchievements() {
    if (StamoraService* client = StamoraService::Instance()) client->Achievements();
}

void Sample::CollectFirstAchievement() {
    StamoraService* client = StamoraService::Instance();
    if (!client || !_firstAchievement) return;
    // Each press sends a fresh identifier, even when the achievement is the same as before.
    client->CollectAchievement(_firstAchievement->uuid, StamoraService::NewGuid());
}

void Sample::OnAuthorization(const std::string& userCode, const std::vector<std::uint8_t>& qrCode) {
    if (engine::Picture* qr = qrImage.Get()) {
        if (auto pixels = engine::Png::Decode(qrCode, 2048, 2048))
            qr->SetPixels(std::move(*pixels));
        else {
            // The old picture is removed so that it can't stand beside the new user code, which is
            // still shown below.
            engine::Log::Error("Sample: the QR code is not a PNG picture");
            qr->Clear();
        }
    }
    if (engine::TextLabel* text = userCodeText.Get()) {
        text->SetText("User Code\n" + userCode);
        text->Commit();
    }
}

void Sample::OnAuthorized(const std::string& username, const std::string& nickname) {
    if (engine::Picture* qr = qrImage.Get()) qr->Clear();
    if (engine::TextLabel* text = userCodeText.Get()) {
        text->SetText(engine::Format("HELLO {0}\n({1})", nickname, username));
        text->Commit();
    }
}

void Sample::OnAchievements(const std::vector<Achievement>& achievements) {
    // Reset first, so an empty list leaves nothing to collect instead of the previous list's first
    // entry.
    _firstAchievement.reset();
    for (const Achievement& a : achievements) engine::Log::Info(engine::Format("Achievement: {0}", a.uuid));
    if (!achievements.empty()) _firstAchievement = achievements.front();
}

// The list is asked for again whether or not the collecting succeeded, which also renews the
// remembered first achievement.
void Sample::OnCollect(bool) { ListAchievements(); }

void Sample::OnError(ErrorCode error) {
    engine::Log::Warning(std::string("Sample: platform error ") + StamoraService::ErrorName(error));
    // These three errors also end the authorization; the others are only logged and leave the
    // session as it is.
    if (error == ErrorCode::TokenOrProductIsNotRegistered || error == ErrorCode::GameDeletedOrInactive ||
        error == ErrorCode::UnknownError)
        if (StamoraService* client = StamoraService::Instance()) client->DeAuthorize();
}

}  // namespace hamfall
