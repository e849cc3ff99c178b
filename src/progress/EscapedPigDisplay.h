#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace hamfall {

/// A row of eight pig heads beside the treasures: one pig shows as escaped for every treasure
/// stolen.
class EscapedPigDisplay : public engine::Component {
public:
    static constexpr int kPigs = 8;
    static constexpr float kSpacing = 60;

    /// The first pig; the others are copies of it to its right (a setting).
    engine::Handle<engine::Sprite> piggySprite;
    std::string normalImage = "pig_icon";
    std::string escapedImage = "pig_icon_escaped";
    engine::Handle<engine::Sprite> baseSprite;
    int normalId = -1;
    int escapedId = -1;
    std::vector<engine::Handle<engine::Sprite>> sprites;

    /// Pig i escaped while i treasures or more are stolen.
    void UpdateDisplay();
    /// Every pig at home.
    void ResetDisplay();

    void Start() override;
    void ReportFields(engine::Fields& f) const override;

private:
    void Show(int index, int id);
};

}  // namespace hamfall
