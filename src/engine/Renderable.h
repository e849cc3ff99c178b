#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;

/// A component that draws. Every renderable on an active object is drawn once per drawn
/// frame, back to front by its object's world z (larger z is farther), ties in the order the
/// renderables were made.
class Renderable : public Component {
public:
    Renderable();
    ~Renderable() override;

    /// Draws through the canvas, which maps world units to the device.
    virtual void Draw(Canvas& canvas) = 0;
    /// The z the drawing order uses; the object's world z unless a renderable says otherwise.
    virtual float SortDepth() const;

    std::uint64_t CreationSerial() const { return serial; }

    /// Every live renderable, in creation order (some may be inactive).
    static const std::vector<Renderable*>& All();

private:
    std::uint64_t serial;
    std::size_t index;  // place in All(), kept for the swap-free removal's search start
};

}  // namespace engine
