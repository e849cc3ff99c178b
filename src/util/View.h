#pragma once

namespace hamfall::View {

/// The view always shows the full width of the world; its height follows the screen's shape.
inline constexpr float kWidth = 2048;
/// The height of the view on a 4:3 screen, the shape the art is laid out for.
inline constexpr float kReferenceHeight = 1536;

/// The strip at the top of the view that the day's HUD takes (pause button, treasures, score
/// plate and the final battle's clock under it); what is to be shot stays below it.
inline constexpr float kTopHudStrip = 190;

/// The visible height over the reference height: screen height ÷ (screen width ÷ 2048 × 1536).
float SizeRatio();
/// The visible top edge of the view in world units, the nearest integer to SizeRatio() × 1536.
int TopEdge();

}  // namespace hamfall::View
