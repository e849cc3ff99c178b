#pragma once

#include "util/RotateTween.h"

namespace hamfall {

/// Turns its object by `rotation` exactly as RotateTween does and leaves the scale alone; the
/// name is historical. For a real change of scale use Tween::ChangeLocalScale.
class ScaleTween final : public RotateTween {};

}  // namespace hamfall
