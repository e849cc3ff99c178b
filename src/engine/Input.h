#pragma once

#include "engine/Vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// One finger's state in the current frame, as a touch screen reports it. Positions are screen
/// pixels, origin at the bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
};

/// Touches, mouse and keys of the current frame. The platform (SDL or the headless runner)
/// queues raw events between frames; the world turns them into the frame's state at the start
/// of each frame. Where no touch screen is used the mouse's primary button acts as finger 0.
class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    static Vector2 MousePosition();
    /// Button 0 is the primary one.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    /// Keys by lower-case name ("escape", "space", "f11", "a").
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);

    static bool TouchSupported();
    /// With touch support the mouse stops acting as finger 0.
    static void SetTouchSupported(bool supported);

    // Raw events from the platform, applied at the start of the next frame in order.
    static void QueueFingerDown(int fingerId, Vector2 screen);
    static void QueueFingerMove(int fingerId, Vector2 screen);
    static void QueueFingerUp(int fingerId, Vector2 screen);
    static void QueueFingerCancel(int fingerId);
    static void QueueMouseMove(Vector2 screen);
    static void QueueMouseButton(int button, bool down);
    static void QueueKey(std::string name, bool down);

    /// Applies the queued events: the world calls this first in every frame.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
