#pragma once

#include "game/IntroImage.h"

#include <string>
#include <vector>

namespace hamfall {

/// What content/intro.json holds: the pictures in the order of the story, the scrolling
/// speed and the skip button's caption.
struct IntroContent {
    std::vector<IntroImage> images;
    float scrollSpeed = 250;
    std::string skipCaption = "SKIP";
};

/// Reads the intro's content; what is missing or wrong keeps its default, with a log line.
IntroContent LoadIntroContent(const std::string& path);

/// The resource path of an intro picture's template.
std::string IntroTemplatePath(const std::string& id);

/// Registers the intro scene "_cartoon" and the picture templates "Intro/<id>" of
/// content/intro.json (each a sprite of the "intro" collection).
void RegisterIntroScene();

}  // namespace hamfall
