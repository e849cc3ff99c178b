#pragma once

#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A scripted player for headless runs: JSON lines run in order, each at its moment, turned
/// into the raw touch and key events a device would send. Coordinates are world units.
///
/// A line's moment is "t" (seconds since start) or "after" (seconds after the previous line
/// finished), optionally behind "when": "ObjectName" (first wait for an active object of that
/// name, or a copy of it named "ObjectName(Clone)"; "after" then counts from that moment).
/// Actions: a raw touch {"finger", "phase": down|move|up|cancel, "x", "y"}, {"tap": name},
/// {"drag": {"finger", "from": [x, y] or name, "to": [x, y], "duration"}}, {"key": name},
/// {"dump": file}, {"screenshot": file} (a PNG of the frame as it stands) and {"quit": true}. A tap or drag finishes
/// when its finger lifts.
class InputScript {
public:
    /// Reads a script; bad lines are reported with their line number and skipped.
    static std::optional<InputScript> Load(const std::string& path);
    static InputScript Parse(const std::string& text, const std::string& sourceName = "input");

    /// Runs whatever is due; call at the start of each frame, before input is read.
    void BeforeFrame();
    bool QuitRequested() const { return quit; }
    bool Finished() const { return next >= lines.size() && !gesture; }
    std::size_t LineCount() const { return lines.size(); }

    /// World units to screen pixels through the main camera (or the default view without one).
    static Vector2 WorldToScreen(const Vector3& world);

private:
    enum class Action { Touch, Tap, Drag, Key, Focus, Dump, Screenshot, Quit };
    struct Line {
        int number = 0;
        std::optional<double> at;  // "t"
        double after = 0;          // "after"
        std::string when;
        Action action = Action::Touch;
        int finger = 0;
        std::string phase;
        Vector3 point;  // touch point, drag "to"
        Vector3 from;
        std::string target;  // tap target, drag "from" name, key name, dump file
        double duration = 0;
        bool focused = true;  // "focus"
    };
    struct Gesture {
        Line line;
        Vector3 from;
        double startTime = 0;
        bool down = false;
    };

    bool Due(Line& line, double now);
    void Run(const Line& line, double now);
    void AdvanceGesture(double now);

    std::vector<Line> lines;
    std::size_t next = 0;
    double lastFinished = 0;
    std::optional<double> whenSeenAt;
    std::optional<Gesture> gesture;
    std::vector<std::string> keysToRelease;
    bool quit = false;
};

}  // namespace engine
