#pragma once

#include "engine/Color.h"

#include <string>
#include <vector>

namespace hamfall {

/// One line of the winner scene's rolling credits.
struct EndCreditLine {
    std::string text;
    std::string font = "body";
    float size = 64;
    engine::Color color = engine::Color::White();
};

/// What content/endcredits.json holds: the lines in order, the space between two lines as a
/// multiple of a line's size, and the menu button's caption.
struct EndCredits {
    std::vector<EndCreditLine> lines;
    float spacing = 1.4f;
    std::string menuCaption = "MENU";
};

/// Reads the end credits; what is missing or wrong is left out or keeps its default, with a
/// log line.
EndCredits LoadEndCredits(const std::string& path);

/// Registers the winner scene "_winner": the winner picture, the rolling end credits and the
/// way back to the menu.
void RegisterWinnerScene();

}  // namespace hamfall
