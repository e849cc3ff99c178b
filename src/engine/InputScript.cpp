/*
 * Plays a written script of player actions into the game's input queues. Parse turns text holding
 * one JSON object per line into Line records kept in file order; bad lines are logged and dropped
 * there, so the later steps work with checked values. BeforeFrame then walks the records: Due
 * decides whether the next line's moment has come, Run carries it out, and a tap or drag lives on
 * in `gesture`, which AdvanceGesture moves on frame by frame until the finger lifts. No later line
 * starts while a gesture lasts. `lastFinished` links the steps, as the next line's delay counts
 * from it.
 */
#include "engine/InputScript.h"

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/StateDump.h"
#include "engine/Time.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

namespace {

using nlohmann::json;

// An active object with this name, or a copy made from a template of that name.
GameObject* FindByScriptName(const std::string& name) {
    if (GameObject* o = GameObject::Find(name)) return o;
    return GameObject::Find(name + "(Clone)");
}

// A coordinate: a number a float holds (one past it would reach the game as infinity).
bool Coordinate(const json& j) {
    return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

// Seconds: a number from 0 (a moment before the start would reorder the lines).
bool Seconds(const json& j) { return j.is_number() && j.get<double>() >= 0; }

bool ReadPoint(const json& j, Vector3& out) {
    // The size is tested before the elements are read, and `out` is left as it was on failure.
    if (!j.is_array() || j.size() < 2 || !Coordinate(j[0]) || !Coordinate(j[1])) return false;
    out = {j[0].get<float>(), j[1].get<float>(), 0};
    return true;
}

// A finger id: a whole number that fits an int (0 when missing).
bool ReadFinger(const json& j, int& out) {
    if (!j.contains("finger")) return true;
    const json& f = j["finger"];
    // The range is checked as a double before the conversion, since get<int> would silently wrap
    // 3000000000. A value such as 1.0 is stored as a floating-point number and is refused too.
    if (!f.is_number_integer() || f.get<double>() < std::numeric_limits<int>::min() ||
        f.get<double>() > std::numeric_limits<int>::max())
        return false;
    out = f.get<int>();
    return true;
}

}  // namespace

Vector2 InputScript::WorldToScreen(const Vector3& world) {
    if (const Camera* cam = Camera::Main()) return cam->WorldToScreenPoint(world);
    // The default view: the full 2048-unit width, bottom at 0.
    float scale = static_cast<float>(Screen::Width()) / 2048.0f;
    // With a screen 1024 pixels wide the scale is 0.5, so world (300, 200) becomes pixel (150,
    // 100). Height uses the same scale, which keeps the proportions.
    return {world.x * scale, world.y * scale};
}

std::optional<InputScript> InputScript::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("Cannot read the input script " + path);
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path);
}

InputScript InputScript::Parse(const std::string& text, const std::string& sourceName) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        // This only logs; each caller must `continue` itself, or the half-filled line would be
        // stored.
        auto bad = [&](const std::string& why) {
            Log::Error(sourceName + ":" + std::to_string(number) + ": " + why + "; line skipped");
        };
        // The false turns exceptions off: a syntax error comes back as a discarded value, and one
        // bad line cannot end the whole parse.
        json j = json::parse(raw, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            bad("not a JSON object");
            continue;
        }
        Line line;
        line.number = number;
        if (j.contains("t")) {
            if (!Seconds(j["t"])) {
                bad("\"t\" must be a number of seconds");
                continue;
            }
            line.at = j["t"].get<double>();
        }
        if (j.contains("after")) {
            if (!Seconds(j["after"])) {
                bad("\"after\" must be a number of seconds");
                continue;
            }
            line.after = j["after"].get<double>();
        }
        if (j.contains("when")) {
            if (!j["when"].is_string()) {
                bad("\"when\" must be an object name");
                continue;
            }
            line.when = j["when"].get<std::string>();
        }
        if (j.contains("phase")) {
            line.action = Action::Touch;
            line.phase = j["phase"].is_string() ? j["phase"].get<std::string>() : "";
            if (line.phase != "down" && line.phase != "move" && line.phase != "up" && line.phase != "cancel") {
                bad("\"phase\" must be down, move, up or cancel");
                continue;
            }
            // A missing coordinate reads as null, which is not a number. Cancel may go without a
            // point because Run passes only the finger for it.
            if (!Coordinate(j.value("x", json())) || !Coordinate(j.value("y", json()))) {
                if (line.phase != "cancel") {
                    bad("a touch needs numbers \"x\" and \"y\"");
                    continue;
                }
            } else {
                line.point = {j["x"].get<float>(), j["y"].get<float>(), 0};
            }
            if (!ReadFinger(j, line.finger)) {
                bad("\"finger\" must be a whole number");
                continue;
            }
        } else if (j.contains("tap")) {
            if (!j["tap"].is_string()) {
                bad("\"tap\" must be an object name");
                continue;
            }
            line.action = Action::Tap;
            line.target = j["tap"].get<std::string>();
        } else if (j.contains("drag")) {
            const json& d = j["drag"];
            if (!d.is_object()) {
                bad("\"drag\" must be an object");
                continue;
            }
            line.action = Action::Drag;
            if (!ReadFinger(d, line.finger)) {
                bad("\"finger\" must be a whole number");
                continue;
            }
            // A name is kept in `target` and looked up when the drag starts, since the object may
            // not exist yet while parsing. A point goes to `from` and leaves `target` empty, which
            // is how Run tells the two apart.
            if (d.contains("from") && d["from"].is_string()) {
                line.target = d["from"].get<std::string>();
            } else if (!d.contains("from") || !ReadPoint(d["from"], line.from)) {
                bad("a drag needs \"from\" as [x, y] or an object name");
                continue;
            }
            if (!d.contains("to") || !ReadPoint(d["to"], line.point)) {
                bad("a drag needs \"to\" as [x, y]");
                continue;
            }
            if (d.contains("duration")) {
                if (!d["duration"].is_number()) {
                    bad("\"duration\" must be a number of seconds");
                    continue;
                }
                line.duration = d["duration"].get<double>();
            }
            if (line.duration < 0) line.duration = 0;
        } else if (j.contains("key")) {
            if (!j["key"].is_string()) {
                bad("\"key\" must be a key name");
                continue;
            }
            line.action = Action::Key;
            line.target = j["key"].get<std::string>();
        } else if (j.contains("focus")) {
            if (!j["focus"].is_boolean()) {
                bad("\"focus\" must be true or false");
                continue;
            }
            line.action = Action::Focus;
            line.focused = j["focus"].get<bool>();
        } else if (j.contains("dump")) {
            if (!j["dump"].is_string()) {
                bad("\"dump\" must be a file name");
                continue;
            }
            line.action = Action::Dump;
            line.target = j["dump"].get<std::string>();
        } else if (j.contains("screenshot")) {
            if (!j["screenshot"].is_string()) {
                bad("\"screenshot\" must be a file name");
                continue;
            }
            line.action = Action::Screenshot;
            line.target = j["screenshot"].get<std::string>();
        } else if (j.contains("quit")) {
            line.action = Action::Quit;
        } else {
            bad("no action (phase, tap, drag, key, focus, dump, screenshot or quit)");
            continue;
        }
        script.lines.push_back(std::move(line));
    }
    return script;
}

// Tells whether a line may start at `now`. Both limits must hold: with "t" 2 and a previous line
// finished at 3, the line waits until 3.
bool InputScript::Due(Line& line, double now) {
    double base = lastFinished;
    if (!line.when.empty()) {
        // The first sighting is remembered, so the delay goes on even if the object disappears
        // again. Seen at 5 with "after" 0.5, the line is due at 5.5, whenever the previous one
        // finished.
        if (!whenSeenAt) {
            if (!FindByScriptName(line.when)) return false;
            whenSeenAt = now;
        }
        base = *whenSeenAt;
    }
    // A clock built by adding up steps can fall short by rounding: ten steps of 0.1 give
    // 0.9999999999999999, and without the small margin a line set for 1 would slip a frame.
    if (line.at && now + 1e-9 < *line.at) return false;
    return now + 1e-9 >= base + line.after;
}

void InputScript::BeforeFrame() {
    double now = Time::State().unscaledTime;
    // Keys pressed by the previous call are let go first, even while a gesture holds up the
    // script, so a press lasts from one call to the next. Releasing after the loop would end it in
    // the same frame.
    for (const std::string& key : keysToRelease) Input::QueueKey(key, false);
    keysToRelease.clear();
    if (gesture) {
        AdvanceGesture(now);
        if (gesture) return;
    }
    // Lines without a delay run together in one call, in file order, until one is not due, starts
    // a gesture or asks to quit.
    while (!quit && !gesture && next < lines.size() && Due(lines[next], now)) {
        Line line = lines[next++];
        // The sighting belongs to the line just taken; kept, it would let the next "when" line
        // start without looking for its own object.
        whenSeenAt.reset();
        Run(line, now);
        // A started gesture sets this itself when its finger lifts. A skipped tap or drag counts
        // as finished now, so the script does not stall.
        if (!gesture) lastFinished = now;
    }
}

void InputScript::Run(const Line& line, double now) {
    switch (line.action) {
        case Action::Touch: {
            Vector2 p = WorldToScreen(line.point);
            if (line.phase == "down")
                Input::QueueFingerDown(line.finger, p);
            else if (line.phase == "move")
                Input::QueueFingerMove(line.finger, p);
            else if (line.phase == "up")
                Input::QueueFingerUp(line.finger, p);
            else
                Input::QueueFingerCancel(line.finger);
            break;
        }
        case Action::Tap: {
            GameObject* o = FindByScriptName(line.target);
            if (!o) {
                Log::Warning("Input script line " + std::to_string(line.number) + ": no active object named " +
                             line.target + " to tap; skipped");
                break;
            }
            Gesture g{line, o->GetTransform().Position(), now, false};
            // A tap is a drag that ends where it began: the position is taken once, and a later
            // move of the object is not followed.
            g.line.point = g.from;
            g.line.duration = 0;
            gesture = g;
            AdvanceGesture(now);
            break;
        }
        case Action::Drag: {
            Vector3 from = line.from;
            if (!line.target.empty()) {
                GameObject* o = FindByScriptName(line.target);
                if (!o) {
                    Log::Warning("Input script line " + std::to_string(line.number) + ": no active object named " +
                                 line.target + " to drag from; skipped");
                    break;
                }
                from = o->GetTransform().Position();
            }
            gesture = Gesture{line, from, now, false};
            AdvanceGesture(now);
            break;
        }
        case Action::Key:
            Input::QueueKey(line.target, true);
            keysToRelease.push_back(line.target);
            break;
        // As a window losing or regaining the keyboard focus reports it.
        case Action::Focus:
            Application::BroadcastFocus(line.focused);
            break;
        case Action::Dump:
            StateDump::Write(line.target);
            break;
        // The picture of the moment: the frame as the last step left it, drawn offscreen (the
        // device opens on the first such line; textures are made as they are drawn).
        case Action::Screenshot:
            // Without a device the picture is left out and the script goes on.
            if (!Graphics::IsOpen() && !Graphics::OpenOffscreen()) break;
            Graphics::DrawFrame();
            if (Graphics::SaveScreenshot(line.target)) Log::Info("Screenshot written to " + line.target);
            break;
        case Action::Quit:
            quit = true;
            break;
    }
}

// Moves the current gesture on by one step; `gesture` must hold a value. The first call presses,
// later calls move, and the one that reaches the duration moves to the end point and lifts.
void InputScript::AdvanceGesture(double now) {
    Gesture& g = *gesture;
    int finger = g.line.finger;
    if (!g.down) {
        Input::QueueFingerDown(finger, WorldToScreen(g.from));
        g.down = true;
        g.startTime = now;
        return;  // the lift comes on a later frame, as a finger's would
    }
    double elapsed = now - g.startTime;
    double duration = g.line.duration;
    if (elapsed + 1e-9 >= duration) {
        Vector2 end = WorldToScreen(g.line.point);
        Input::QueueFingerMove(finger, end);
        Input::QueueFingerUp(finger, end);
        gesture.reset();
        lastFinished = now;
        return;
    }
    // The duration is above 0 here, because 0 takes the branch above. With 0.5 of 2 seconds gone t
    // is 0.25, so a drag from x 100 to x 500 is at 200.
    float t = static_cast<float>(elapsed / duration);
    Input::QueueFingerMove(finger, WorldToScreen(Vector3::LerpUnclamped(g.from, g.line.point, t)));
}

}  // namespace engine
