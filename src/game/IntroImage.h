#pragma once

#include <string>

namespace hamfall {

/// One picture of the intro: the template "Intro/" + `id`, in the order the story is told.
struct IntroImage {
    /// The resource name of the picture's template under "Intro/".
    std::string id;
    /// Seconds the picture's move takes; kept with the record, the intro paces itself by its
    /// scrolling instead.
    float transformDuration = 1;
};

}  // namespace hamfall
