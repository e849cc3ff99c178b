#pragma once

#include <string>
#include <vector>

namespace Orvane::AdManagement {

/// What an ad is asked for with: targeting keywords only, in this build.
struct AdRequest {
    std::vector<std::string> keywords;
};

}  // namespace Orvane::AdManagement
