/*
 * Answers questions about the platform link by asking StamoraService and StamoraManager afresh on
 * each call, keeping no state itself. Without a service instance the link is unavailable and
 * unauthorized, so no rewards are reported as waiting.
 */
#include "rewardlink/RewardLinkService.h"

#include "rewardlink/StamoraManager.h"
#include "rewardlink/StamoraService.h"

namespace hamfall {

bool RewardLinkService::Available() const { return StamoraService::Instance() != nullptr; }

bool RewardLinkService::IsPlatformAuthorized() const {
    const StamoraService* client = StamoraService::Instance();
    return client && client->CurrentState() == StamoraService::State::Authorized;
}

bool RewardLinkService::PendingError() const {
    return StamoraManager::PendingError() != StamoraService::ErrorCode::None;
}

bool RewardLinkService::RewardsWaiting() const {
    return IsPlatformAuthorized() && StamoraManager::CollectibleBundleCount() > 0;
}

}  // namespace hamfall
