#pragma once

#include "engine/Color.h"
#include "engine/Vector3.h"

#include <functional>
#include <string>

namespace hamfall {

/// One waiting entry of an alert queue: what to show and the show operation that shows it.
struct Alert {
    /// Shows the message with its colour at its place under the screen anchor. Returns whether
    /// something went on screen; false (nothing to wait for) lets the queue go on at once.
    using Show = std::function<bool(const std::string& message, engine::Color textColor, engine::Vector3 pos)>;

    /// The show operation to run.
    Show alertFunction;
    /// The text, with its style codes and line breaks.
    std::string message;
    /// The label's colour.
    engine::Color textColor = engine::Color::White();
    /// Local position under the anchor.
    engine::Vector3 pos{0, 0, 0};
};

}  // namespace hamfall
