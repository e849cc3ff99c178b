#pragma once

#include "engine/Handle.h"
#include "engine/SlicedSprite.h"
#include "engine/TextLabel.h"
#include "engine/Vector3.h"
#include "progress/Achievement.h"
#include "ui/PanelsBase.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace hamfall {

/// Every achievement in a list that one finger drags up and down and that glides on when let
/// go, losing 5 % of its speed a frame. Only the rows that fit plus one exist: a row leaving
/// the top comes back at the bottom with the next achievement, and the other way round. Rows
/// fade out at the bottom edge, behind a footer that ends the list above the close button. A
/// line in the title band counts the reached ones, and a bar at the side shows where the list
/// stands while some rows are out of sight. Runs on a real-time clock, since the game is paused under it.
class AchievementsPanel : public PanelsBase {
public:
    /// The list's speed is clamped to this many units a frame while dragged.
    static constexpr float kMaxDragSpeed = 150;
    /// The glide keeps this much of the last frame's movement.
    static constexpr float kGlide = 0.95f;

    int visibleItems = 7;
    int itemGap = 20;
    /// This frame's movement of the list in scene units; positive moves it up.
    float maxSpeed = 1;
    /// A row view (an object with an AchievementItem).
    const engine::Template* itemTemplate = nullptr;
    /// Parent of the row views; its origin is the list's top edge.
    engine::Handle<engine::GameObject> itemHolder;
    /// The close button, placed under the list.
    engine::Handle<engine::GameObject> button2;
    /// The frame behind the list, fitted to the rows shown (its top edge stays where it is).
    engine::Handle<engine::SlicedSprite> frame;
    /// In front of the rows from the list's lower edge down: a row on its way in or out is
    /// hidden there, never under the close button.
    engine::Handle<engine::SlicedSprite> footer;
    /// "12 of 30" in the title band.
    engine::Handle<engine::TextLabel> countLabel;
    /// The scroll bar at the side of the rows; shown only while some rows are out of sight.
    engine::Handle<engine::SlicedSprite> scrollTrack;
    engine::Handle<engine::SlicedSprite> scrollThumb;
    int itemHeight = 130;
    std::vector<Achievement> achievements;
    std::vector<engine::Handle<engine::GameObject>> items;
    int topItemIndex = 0;
    float visibleAreaHeight = 0;
    float currentScrollPos = 0;
    float totalHeight = 0;
    float fadeAreaTop = 0;
    float fadeAreaBottom = 0;
    float _timeAtCurrentFrame = 0;
    float _timeAtLastFrame = 0;
    float deltaTime = 0;
    engine::Vector3 mouseDownPos;
    engine::Vector3 touchEndPos;
    bool isMouseDown = false;

    /// A row's height with the gap under it.
    float Step() const { return static_cast<float>(itemHeight + itemGap); }
    /// The list's lower edge: the bottom of the last visible row.
    float ViewportBottom() const;
    /// The count line: "12 of 30".
    static std::string CountText(int reached, int total);

    void Awake() override;
    void Start() override;
    void Update() override;
    void ReportFields(engine::Fields& f) const override;

private:
    void ReadPointer();
    void Scroll(float a);
    void SetupRow(engine::GameObject* row, int index, float alpha) const;
    void PlaceScrollCue();
};

}  // namespace hamfall
