#pragma once

#include "engine/Handle.h"
#include "ui/PanelsBase.h"
#include "ui/TextLines.h"

#include <vector>

namespace engine {
class GameObject;
class Template;
class TextLabel;
}  // namespace engine

namespace hamfall {

class ButtonOK;

/// The credits: a column of `visibleItems` text lines that scrolls up without end in real
/// time, five times faster while a finger is down. The column starts filled with the first
/// entries of `theText`, top to bottom, so the panel never opens empty; a line leaving the top
/// takes the next entry and goes back to the bottom; lines fade in and out at both edges.
class CreditsPanel : public PanelsBase {
public:
    static constexpr float kSpeed = 120;
    static constexpr float kFastSpeed = 600;

    /// The close button; its action is `Dismiss`.
    engine::Handle<ButtonOK> okButton;
    /// One text line (an object with a TextLabel).
    const engine::Template* textLineTemplate = nullptr;
    int visibleItems = 8;
    /// Units per second of real time; set every frame.
    float speed = kSpeed;
    std::vector<TextLines> theText;
    std::vector<engine::Handle<engine::GameObject>> lines;
    float itemHeight = 85;
    /// The entry of `theText` the next line to wrap shows.
    int currentItem = 0;
    /// Half the column's height.
    float center = 0;
    float _timeAtCurrentFrame = 0;
    float _timeAtLastFrame = 0;
    float deltaTime = 0;

    void Awake() override;
    /// Fills the column, with whatever `theText` holds by the first frame.
    void Start() override;
    void Update() override;
    void ReportFields(engine::Fields& f) const override;

private:
    /// The OK button's action.
    void Dismiss();
    /// Gives `label` the entry `currentItem` names (its text and colour) and moves on to the next;
    /// `theText` must not be empty.
    void ShowNextEntry(engine::TextLabel& label);
};

}  // namespace hamfall
