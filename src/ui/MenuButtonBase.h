#pragma once

#include "engine/Vector3.h"
#include "ui/BasicButton.h"

#include <string_view>

namespace hamfall {

/// A main-menu button that slides and fades in and out with its group (the objects sharing a
/// menu tag), and takes presses only while fully shown.
class MenuButtonBase : public BasicButton {
public:
    float animSpeed = 0.5f;
    engine::Vector3 visibleDestPos;
    engine::Vector3 hiddenDestPos;
    engine::Vector3 anchorPos;
    /// Set by a subclass to keep the button disabled once shown.
    bool inactive = false;
    bool destroyPanel = true;

    /// Slides in from the hidden place and fades in; enabled when done.
    void ShowButton();
    /// Slides out to the hidden place and fades out, disabled.
    void HideButton();
    void ShowFinished();
    void HideFinished();
    /// ShowButton on every menu button tagged `tag`.
    static void ShowChildren(std::string_view tag);
    /// HideButton on every menu button tagged `tag`.
    static void HideChildren(std::string_view tag);

    void Awake() override;
    void ReportFields(engine::Fields& f) const override;
};

}  // namespace hamfall
