/*
 * Collects raw finger, mouse and key events in a queue and turns them into one consistent state
 * per frame. BeginFrame clears last frame's edges, replays the queue in order, and rebuilds the
 * touch list from the fingers; the getters only read that result. Without touch support the
 * primary button also drives finger 0. Events that would end a touch in the frame it began stay
 * queued for the next one. All of it lives in one static state without a lock, so queueing and
 * reading belong on one thread.
 */
#include "engine/Input.h"

#include "engine/Time.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace engine {

namespace {

// One queued event of any kind. id holds the finger id or the button number; fields a kind does
// not use keep a neutral value.
struct RawEvent {
    enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, MouseMove, MouseButton, Key } kind;
    int id = 0;
    Vector2 position;
    bool down = false;
    std::string key;
};

// A tracked contact. ended and canceled do not remove it at once: it stays through the frame so
// that its last phase can be reported, and the next BeginFrame erases it.
struct Finger {
    Vector2 position;
    Vector2 lastFramePosition;
    bool began = false;  // went down in this frame
    bool ended = false;
    bool canceled = false;
};

struct InputState {
    std::vector<RawEvent> queue;
    std::map<int, Finger> fingers;  // ordered by finger id, as devices list them
    std::vector<Touch> touches;
    Vector2 mouse;
    // Held state and the two edges, indexed by button 0 to 2. buttons carries over from frame to
    // frame; the edges last for one.
    std::array<bool, 3> buttons{}, buttonsDown{}, buttonsUp{};
    // The transparent std::less<> lets the getters search by string_view without building a
    // string.
    std::set<std::string, std::less<>> keys, keysDown, keysUp;
    bool touchSupported = false;
};

InputState& S() {
    static InputState s;
    return s;
}

constexpr int kMouseFinger = 0;

}  // namespace

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    // An index out of range yields a default Touch, whose phase is Began, so callers must check
    // TouchCount first.
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
// The reference stays usable, but BeginFrame rebuilds the list, so copy a Touch that has to
// outlive the frame.
const std::vector<Touch>& Input::Touches() { return S().touches; }
Vector2 Input::MousePosition() { return S().mouse; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().buttonsDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().buttonsUp[b]; }
bool Input::GetKey(std::string_view n) { return S().keys.find(n) != S().keys.end(); }
bool Input::GetKeyDown(std::string_view n) { return S().keysDown.find(n) != S().keysDown.end(); }
bool Input::GetKeyUp(std::string_view n) { return S().keysUp.find(n) != S().keysUp.end(); }
bool Input::TouchSupported() { return S().touchSupported; }
void Input::SetTouchSupported(bool supported) { S().touchSupported = supported; }

void Input::QueueFingerDown(int id, Vector2 p) { S().queue.push_back({RawEvent::Kind::FingerDown, id, p, true, {}}); }
void Input::QueueFingerMove(int id, Vector2 p) { S().queue.push_back({RawEvent::Kind::FingerMove, id, p, true, {}}); }
void Input::QueueFingerUp(int id, Vector2 p) { S().queue.push_back({RawEvent::Kind::FingerUp, id, p, false, {}}); }
void Input::QueueFingerCancel(int id) { S().queue.push_back({RawEvent::Kind::FingerCancel, id, {}, false, {}}); }
void Input::QueueMouseMove(Vector2 p) { S().queue.push_back({RawEvent::Kind::MouseMove, 0, p, false, {}}); }
// Carries no position: a press lands wherever the last mouse move left the pointer, so the
// platform must queue that move first.
void Input::QueueMouseButton(int b, bool down) { S().queue.push_back({RawEvent::Kind::MouseButton, b, {}, down, {}}); }
void Input::QueueKey(std::string name, bool down) {
    S().queue.push_back({RawEvent::Kind::Key, 0, {}, down, std::move(name)});
}

void Input::BeginFrame() {
    InputState& s = S();
    // Fingers reported as ended or canceled last frame are gone now.
    std::erase_if(s.fingers, [](const auto& f) { return f.second.ended || f.second.canceled; });
    // The start position for this frame's delta is taken before any event is applied. Moves from x
    // = 10 to 12 and then 15 in one frame give a single delta of 5.
    for (auto& [id, f] : s.fingers) {
        f.lastFramePosition = f.position;
        f.began = false;
    }
    s.buttonsDown.fill(false);
    s.buttonsUp.fill(false);
    s.keysDown.clear();
    s.keysUp.clear();

    auto fingerDown = [&](int id, Vector2 p) {
        auto it = s.fingers.find(id);
        // A repeated press of a finger that is still down is ignored, so it neither restarts the
        // touch nor loses its movement.
        if (it != s.fingers.end() && !it->second.ended && !it->second.canceled) return;
        s.fingers[id] = Finger{p, p, true, false, false};
    };
    auto fingerMove = [&](int id, Vector2 p) {
        auto it = s.fingers.find(id);
        if (it != s.fingers.end() && !it->second.ended && !it->second.canceled) it->second.position = p;
    };

    // A screen reports a touch as began for one frame at least: a lift or a second press in the
    // frame the finger went down waits for the next frame, with everything after it.
    std::vector<RawEvent> later;
    // Ids of fingers with a deferred lift. Their later events must wait too, or a move or new
    // press would overtake the lift. Other fingers carry on in this frame.
    std::set<int> blocked;
    for (RawEvent& e : s.queue) {
        // Button events count as finger 0 here, whichever button they name. Mouse moves and keys
        // are not held back.
        if (!later.empty() &&
            (e.kind == RawEvent::Kind::FingerDown || e.kind == RawEvent::Kind::FingerMove ||
             e.kind == RawEvent::Kind::FingerUp || e.kind == RawEvent::Kind::FingerCancel ||
             e.kind == RawEvent::Kind::MouseButton) &&
            blocked.count(e.kind == RawEvent::Kind::MouseButton ? kMouseFinger : e.id)) {
            later.push_back(std::move(e));
            continue;
        }
        switch (e.kind) {
            case RawEvent::Kind::FingerDown:
                fingerDown(e.id, e.position);
                break;
            case RawEvent::Kind::FingerMove:
                fingerMove(e.id, e.position);
                break;
            case RawEvent::Kind::FingerUp:
            case RawEvent::Kind::FingerCancel: {
                auto it = s.fingers.find(e.id);
                if (it == s.fingers.end()) break;
                // For finger 5 pressed and lifted between two frames, this frame reports Began.
                // The lift goes to the next frame, where began has been cleared and it can take
                // effect.
                if (it->second.began) {
                    blocked.insert(e.id);
                    later.push_back(std::move(e));
                    break;
                }
                if (e.kind == RawEvent::Kind::FingerUp) {
                    it->second.position = e.position;
                    it->second.ended = true;
                } else {
                    it->second.canceled = true;
                }
                break;
            }
            case RawEvent::Kind::MouseMove:
                s.mouse = e.position;
                // Finger 0 follows the pointer only while the primary button is held, so hovering
                // makes no touch.
                if (!s.touchSupported && s.buttons[0]) fingerMove(kMouseFinger, e.position);
                break;
            case RawEvent::Kind::MouseButton: {
                if (e.id < 0 || e.id > 2) break;
                // Decided before the button state changes, so that button 0 and finger 0 are
                // released in the same frame.
                if (e.id == 0 && !s.touchSupported && !e.down) {
                    auto it = s.fingers.find(kMouseFinger);
                    if (it != s.fingers.end() && it->second.began) {
                        blocked.insert(kMouseFinger);
                        later.push_back(std::move(e));
                        break;
                    }
                }
                // Only a real change sets an edge; a repeated press or release does nothing.
                if (s.buttons[e.id] != e.down) {
                    s.buttons[e.id] = e.down;
                    (e.down ? s.buttonsDown : s.buttonsUp)[e.id] = true;
                }
                if (e.id == 0 && !s.touchSupported) {
                    if (e.down) {
                        fingerDown(kMouseFinger, s.mouse);
                    } else if (auto it = s.fingers.find(kMouseFinger); it != s.fingers.end()) {
                        it->second.position = s.mouse;
                        it->second.ended = true;
                    }
                }
                break;
            }
            case RawEvent::Kind::Key:
                // Key repeat from the platform is dropped because the key is already held. A key
                // pressed and released between frames has both GetKeyDown and GetKeyUp true while
                // GetKey is false.
                if (e.down && !s.keys.count(e.key)) {
                    s.keys.insert(e.key);
                    s.keysDown.insert(e.key);
                } else if (!e.down && s.keys.count(e.key)) {
                    s.keys.erase(e.key);
                    s.keysUp.insert(e.key);
                }
                break;
        }
    }
    // Deferred events become the front of the next frame's queue, ahead of anything the platform
    // adds later, which keeps the order.
    s.queue = std::move(later);

    s.touches.clear();
    float dt = Time::UnscaledDeltaTime();
    for (const auto& [id, f] : s.fingers) {
        Touch t;
        t.fingerId = id;
        t.position = f.position;
        // Zero for a finger that went down in this frame, unless it also moved after the press.
        t.deltaPosition = f.position - f.lastFramePosition;
        t.deltaTime = dt;
        // Began is tested first, so a finger that went down and moved in the same frame still
        // reports Began. Canceled wins over Ended if both were set.
        if (f.began)
            t.phase = TouchPhase::Began;
        else if (f.canceled)
            t.phase = TouchPhase::Canceled;
        else if (f.ended)
            t.phase = TouchPhase::Ended;
        else if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0)
            t.phase = TouchPhase::Moved;
        else
            t.phase = TouchPhase::Stationary;
        s.touches.push_back(t);
    }
}

// Also drops queued events and turns touch support off, so SetTouchSupported has to be called
// again afterwards where it is wanted.
void Input::Reset() { S() = InputState{}; }

}  // namespace engine
