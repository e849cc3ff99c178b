/*
 * Passes each alert on to whatever AlertDisplay exists at the moment of the call. The instance is
 * looked up anew each time and never kept; without one, the alert is dropped silently.
 */
#include "app/AlertsService.h"

#include "progress/AlertDisplay.h"

namespace hamfall {

void AlertsService::DisplayCombo(const std::string& message, engine::Vector3 pos) {
    if (AlertDisplay* d = AlertDisplay::GetInstance()) d->DisplayCombo(message, pos);
}

void AlertsService::FlashMessage(const std::string& message, engine::Color textColor, engine::Vector3 pos) {
    if (AlertDisplay* d = AlertDisplay::GetInstance()) d->FlashMessage(message, textColor, pos);
}

void AlertsService::DisplayDay(int dayNumber) {
    if (AlertDisplay* d = AlertDisplay::GetInstance()) d->DisplayDay(dayNumber);
}

}  // namespace hamfall
