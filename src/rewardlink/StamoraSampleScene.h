#pragma once

namespace hamfall {

/// Registers the scene "_stamorasample": the developer's sample screen for the platform client.
/// With HAMFALL_STAMORA_GALLERY set it shows one of the platform's screens instead, for looking
/// at them: a link panel screen by its number ("0" … "6"), "unreachable", "shop", "reward",
/// "error", "errorpopup" or "disconnect".
void RegisterStamoraSampleScene();

}  // namespace hamfall
