#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

#include <string>

namespace hamfall {

/// Shows one of the platform's screens with made-up data once the singletons run: the link
/// panel's screens, the shop's side panel and views, the pop-ups (see StamoraSampleScene).
class StamoraGallery : public engine::Component {
public:
    std::string shown;

    void Start() override;

private:
    engine::Routine Show();
};

}  // namespace hamfall
