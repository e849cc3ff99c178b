/*
 * Scrolls a fixed set of text lines in a loop, so a list of any length needs only `visibleItems`
 * objects. Awake places the blank lines and seeds the clock, Start fills them, and Update moves,
 * recycles and fades them each frame. Filling and recycling both draw through ShowNextEntry, which
 * keeps the order by advancing the shared `currentItem`.
 */
#include "ui/CreditsPanel.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Resources.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "ui/ButtonOK.h"
#include "ui/PanelManager.h"

namespace hamfall {

void CreditsPanel::Awake() {
    PanelsBase::Awake();
    animSpeed = 0.5f;
    visibleDestPos = {0, 0, -270};
    hiddenDestPos = {0, -1100, -270};
    scaleToVisible = {1, 1, 1};
    scaleToHidden = {0.1f, 0.1f, 0.1f};
    if (ButtonOK* ok = okButton.Get()) {
        // The callback holds a handle, not a bare pointer, so a press after the panel is gone does
        // nothing.
        engine::Handle<CreditsPanel> self(this);
        ok->SetCallback([self] {
            if (CreditsPanel* p = self.Get()) p->Dismiss();
        });
    } else {
        engine::Log::Error("CreditsPanel '" + Name() + "' has no OK button");
    }

    center = itemHeight * static_cast<float>(visibleItems) * 0.5f;
    lines.clear();
    if (!textLineTemplate) engine::Log::Error("CreditsPanel '" + Name() + "' has no text line template");
    for (int i = 0; textLineTemplate && i < visibleItems; ++i) {
        engine::GameObject* line = engine::Instantiate(textLineTemplate, &GetTransform());
        if (!line) break;
        // With 8 lines of 85, `center` is 340: the first line starts at 255 and the last at -340,
        // one line height apart.
        line->GetTransform().SetLocalPosition({0, center - itemHeight - itemHeight * static_cast<float>(i), -3});
        if (engine::TextLabel* label = line->GetComponentInChildren<engine::TextLabel>(true)) {
            label->SetText("");
            label->SetColor(engine::Color::White());
            label->Commit();
        }
        lines.emplace_back(line);
    }
    currentItem = 0;
    // Both stamps start at now; otherwise the first frame's step would cover all the time since
    // start-up.
    _timeAtCurrentFrame = _timeAtLastFrame = engine::Time::RealtimeSinceStartup();
}

void CreditsPanel::Start() {
    if (theText.empty()) return;
    for (const auto& handle : lines) {
        engine::GameObject* line = handle.Get();
        engine::TextLabel* label = line ? line->GetComponentInChildren<engine::TextLabel>(true) : nullptr;
        if (label) ShowNextEntry(*label);
    }
}

void CreditsPanel::ShowNextEntry(engine::TextLabel& label) {
    if (currentItem < 0 || currentItem >= static_cast<int>(theText.size())) currentItem = 0;
    const TextLines& entry = theText[currentItem];
    label.SetText(entry.id);
    label.SetColor(entry.color);
    label.Commit();
    // Wraps to the first entry after the last: 3 entries over 8 lines fill as 0, 1, 2, 0, 1, 2, 0,
    // 1 and leave 2 next.
    currentItem = (currentItem + 1) % static_cast<int>(theText.size());
}

void CreditsPanel::Update() {
    _timeAtCurrentFrame = engine::Time::RealtimeSinceStartup();
    deltaTime = _timeAtCurrentFrame - _timeAtLastFrame;
    _timeAtLastFrame = _timeAtCurrentFrame;

    speed = engine::Input::TouchCount() > 0 ? kFastSpeed : kSpeed;
    const float column = itemHeight * static_cast<float>(visibleItems);
    const float edge = center - itemHeight;
    for (const auto& handle : lines) {
        engine::GameObject* line = handle.Get();
        if (!line) continue;
        engine::TextLabel* label = line->GetComponentInChildren<engine::TextLabel>(true);
        engine::Vector3 p = line->GetTransform().LocalPosition();
        float y = p.y + speed * deltaTime;
        if (y > center) {
            // Left the top: the next entry, at the bottom of the column.
            if (label && !theText.empty()) ShowNextEntry(*label);
            // Subtracting the whole column instead of setting a fixed place keeps the overshoot
            // and thus the even spacing: 342 becomes -338.
            y -= column;
        }
        p.y = y;
        line->GetTransform().SetLocalPosition(p);
        if (!label) continue;
        engine::Color c = label->GetColor();
        // Alpha changes only within one line height of either end: at 297.5 or -297.5 it is 0.5,
        // and between -255 and 255 it stays as it was.
        if (y > edge) {
            c.a = engine::Mathf::Clamp01(1 - (y - edge) / itemHeight);
        } else if (y < -edge) {
            c.a = engine::Mathf::Clamp01((y + edge) / itemHeight + 1);
        }
        label->SetColor(c);
    }
}

void CreditsPanel::Dismiss() {
    if (PanelManager* pm = PanelManager::GetInstance()) pm->RemovePanel();
}

void CreditsPanel::ReportFields(engine::Fields& f) const {
    f("visibleItems", visibleItems)("speed", speed)("itemHeight", itemHeight)("currentItem", currentItem)(
        "center", center)("entries", static_cast<int>(theText.size()))("lines", static_cast<int>(lines.size()));
}

}  // namespace hamfall
