#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "rewardlink/StamoraService.h"

#include <optional>
#include <vector>

namespace engine {
class Picture;
class TextLabel;
}  // namespace engine

namespace hamfall {

class GenericButton;

/// The developer's screen for trying the platform client by hand: log in (the QR code and the
/// user code), log out, list the achievements, collect the first one.
class Sample : public engine::Component {
public:
    engine::Handle<engine::Picture> qrImage;
    engine::Handle<GenericButton> achievementsButton;
    engine::Handle<engine::TextLabel> userCodeText;
    engine::Handle<GenericButton> loginButton;
    engine::Handle<GenericButton> logoutButton;
    engine::Handle<GenericButton> collectFirstAchievementButton;
    std::optional<StamoraService::Achievement> _firstAchievement;

    void OnEnable() override;
    void OnDisable() override;
    void ReportFields(engine::Fields& f) const override;

    void Login();
    void Logout();
    void ListAchievements();
    void CollectFirstAchievement();

private:
    void OnAuthorization(const std::string& userCode, const std::vector<std::uint8_t>& qrCode);
    void OnAuthorized(const std::string& username, const std::string& nickname);
    void OnAchievements(const std::vector<StamoraService::Achievement>& achievements);
    void OnCollect(bool collected);
    void OnError(StamoraService::ErrorCode error);
    std::vector<engine::Subscription> listening;
};

}  // namespace hamfall
