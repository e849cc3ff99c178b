/*
 * Answers a refused press with a sound and, if there is a text, a label hung under the control.
 * Show() asks Of() for a note the control already carries and builds one only when there is none,
 * then sets place, time and text on either. From there Update() runs the time down and destroys
 * the whole note object, label included.
 */
#include "ui/DeniedNote.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "game/GameAudioManager.h"

namespace hamfall {

namespace {

// Warm yellow with a dark outline: readable over every sky and panel.
constexpr engine::Color kNoteColor{1, 0.92f, 0.45f, 1};
constexpr engine::Color kOutlineColor{0.16f, 0.08f, 0.03f, 1};
constexpr float kOutline = 4;

}  // namespace

// Searches direct children only. A note already destroyed but still listed is passed over, so a
// new refusal is not written on an object that is about to go.
DeniedNote* DeniedNote::Of(const engine::GameObject& control) {
    for (engine::Transform* child : control.GetTransform().Children())
        if (!child->GetGameObject().IsDestroyed() && child->GetGameObject().Name() == kObjectName)
            if (auto* note = child->GetGameObject().GetComponent<DeniedNote>()) return note;
    return nullptr;
}

DeniedNote* DeniedNote::Show(engine::GameObject& control, const std::string& text, engine::Vector3 offset,
                             engine::TextAnchor anchor) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(kSound, false);
    // The sound has already played by now. A note still showing keeps its old text and remaining
    // time.
    if (text.empty()) return nullptr;
    DeniedNote* note = Of(control);
    if (!note) {
        engine::GameObject* o = engine::GameObject::Create(kObjectName);
        o->GetTransform().SetParent(&control.GetTransform(), false);
        note = o->AddComponent<DeniedNote>();
        auto* label = o->AddComponent<engine::TextLabel>();
        label->font = "display";
        label->size = kTextSize;
        label->outlineWidth = kOutline;
        label->outlineColor = kOutlineColor;
        label->SetColor(kNoteColor);
    }
    note->GetTransform().SetLocalPosition(offset);
    // New and reused notes both start from the full time: one with 0.5 s left goes back to 1.8 s.
    note->timeLeft = kShowTime;
    if (auto* label = note->GetGameObject().GetComponent<engine::TextLabel>()) {
        label->anchor = anchor;
        // Lines of a longer text line up on the side the anchor pins; anchors in the centre column
        // get centred lines.
        const bool left = anchor == engine::TextAnchor::UpperLeft || anchor == engine::TextAnchor::MiddleLeft ||
                          anchor == engine::TextAnchor::LowerLeft;
        const bool right = anchor == engine::TextAnchor::UpperRight || anchor == engine::TextAnchor::MiddleRight ||
                           anchor == engine::TextAnchor::LowerRight;
        label->alignment = left    ? engine::TextAlignment::Left
                           : right ? engine::TextAlignment::Right
                                   : engine::TextAlignment::Center;
        label->SetText(text);
        label->Commit();
    }
    return note;
}

void DeniedNote::Update() {
    timeLeft -= engine::Time::UnscaledDeltaTime();
    if (timeLeft <= 0) engine::Destroy(&GetGameObject());
}

void DeniedNote::ReportFields(engine::Fields& f) const {
    const auto* label = GetGameObject().GetComponent<engine::TextLabel>();
    f("text", label ? label->Text() : std::string())("timeLeft", timeLeft);
}

}  // namespace hamfall
