/*
 * Derives the view's height from the current screen size: 1920 × 1080 gives 0.75 and a top edge of
 * 1152.
 */
#include "util/View.h"

#include "engine/Mathf.h"
#include "engine/Screen.h"

namespace hamfall::View {

float SizeRatio() {
    const float width = static_cast<float>(engine::Screen::Width());
    // Avoids a division by zero; the top edge is then 1536.
    if (width <= 0) return 1;
    return static_cast<float>(engine::Screen::Height()) / (width / kWidth * kReferenceHeight);
}

int TopEdge() { return engine::Mathf::RoundToInt(SizeRatio() * kReferenceHeight); }

}  // namespace hamfall::View
