/*
 * Passes a source's notices on to the ad manager and lets a source try something again later. The
 * manager is looked up for each notice, and without one the notice is dropped. A retry is a
 * routine queued on the manager, and the source must be valid both when it is queued and when the
 * wait ends.
 */
#include "ads/Mediator.h"

#include "ads/AdManager.h"
#include "engine/Routine.h"

namespace Orvane::AdManagement {

namespace {

// Parameters are taken by value so that the coroutine keeps its own copies through the wait;
// references would dangle once Retry returns.
engine::Routine RetryAfterInterval(std::weak_ptr<Mediator> source, std::function<void(Mediator&)> action) {
    co_await engine::WaitForSecondsRealtime(AdManager::retryInterval);
    AdManager* manager = AdManager::GetInstance();
    // `held` keeps the source alive until the action returns, even if the action makes the manager
    // drop it.
    std::shared_ptr<Mediator> held = source.lock();
    // A source dropped by a newer configuration stops retrying.
    if (manager && held && manager->IsValidMediator(held.get())) action(*held);
}

}  // namespace

void Mediator::InterstitialReady() {
    if (AdManager* m = AdManager::GetInstance()) m->OnInterstitialLoaded(*this);
}
void Mediator::InterstitialExpired() {
    if (AdManager* m = AdManager::GetInstance()) m->OnInterstitialExpired(*this);
}
void Mediator::RewardedReady() {
    if (AdManager* m = AdManager::GetInstance()) m->OnRewardedLoaded(*this);
}
void Mediator::RewardedExpired() {
    if (AdManager* m = AdManager::GetInstance()) m->OnRewardedExpired(*this);
}
void Mediator::RewardEarned(int amount) {
    if (AdManager* m = AdManager::GetInstance()) m->EarnReward(this, amount);
}
void Mediator::RewardedCancelled() {
    if (AdManager* m = AdManager::GetInstance()) m->OnRewardedCancelled(*this);
}
void Mediator::BeforeAdOpened() {
    if (AdManager* m = AdManager::GetInstance()) m->OnAdShowing(*this);
}
void Mediator::AfterAdClosed(bool isRewarded) {
    if (AdManager* m = AdManager::GetInstance()) m->OnAdClosing(*this, isRewarded);
}

void Mediator::Retry(std::function<void(Mediator&)> action) {
    AdManager* manager = AdManager::GetInstance();
    if (!action || !manager || !manager->IsValidMediator(this)) return;
    manager->QueueRoutine(RetryAfterInterval(weak_from_this(), std::move(action)));
}

void Mediator::Retry(std::function<void(Mediator&, const std::string&)> action, std::string arg) {
    // Checked here because the lambda below is never empty, so the other overload could not notice
    // a missing action.
    if (!action) return;
    Retry([action = std::move(action), arg = std::move(arg)](Mediator& m) { action(m, arg); });
}

}  // namespace Orvane::AdManagement
