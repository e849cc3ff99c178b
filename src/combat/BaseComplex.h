#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <initializer_list>
#include <vector>

namespace engine {
class GameObject;
class Template;
class Transform;
}  // namespace engine

namespace hamfall {

class Balloon;

/// An enemy unit ("complex"): balloons, strings, platforms or a basket and the pigs on them.
/// When the template is created the formation ties its parts together — strings between joint
/// objects, ignored collisions between overlapping parts, pigs welded to their platforms — and
/// keeps the set of live balloons, so that the balloons that remain share the formation's whole
/// balloon mass. Base of every formation, of the pickup carrier and of the bosses. The root
/// object carries the tag "complexroot".
class BaseComplex : public engine::Component {
public:
    /// The tag of every formation's root object.
    static constexpr const char* kRootTag = "complexroot";
    /// A passenger stands this far above its platform's origin.
    static constexpr float kPassengerHeight = 74;
    /// A formation whose last balloon burst is moved to this depth.
    static constexpr float kSpentDepth = -40;

    /// Runs the set-up: the parts are joined, their overlaps ignored, the passengers created
    /// (not in the practices) and the essentials taken.
    void Awake() override;
    void ReportFields(engine::Fields& f) const override;

    /// The number of live balloons in `balloons`.
    int BalloonCount() const;
    /// `balloons` = every balloon under the formation; `compexHP` and `combinedBalloonMass`
    /// from the direct children tagged "balloon"; logs "Essentials calculated for: <name>".
    void CalculateEssentials();
    /// The sum of `HP` over the direct children tagged "balloon".
    int GetComplexHP() const;
    /// The sum of the body masses of the direct children tagged "balloon".
    float GetCombinedBalloonMass() const;
    /// Appends (x, y) to `PassengerPositions`.
    void AddPassengerPosition(float x, float y);
    /// A copy of `pig` at (posX, posY, 0), not parented to the formation; nullptr (logged)
    /// without a pig template.
    virtual engine::Transform* CreatePassenger(float posX, float posY);
    /// Ties `bodyB` to `bodyA` with a string as long as they are apart now: a configurable joint
    /// on A's object whose linear motion is limited to that distance.
    void JoinBodies(engine::Transform* bodyA, engine::Transform* bodyB);
    /// A balloon of the formation burst: it leaves the set and the rest share the mass. A balloon
    /// not in the set changes nothing.
    void DestroyABalloon(Balloon* destroyedBalloon);

    /// Every collider on `a` (and below it) passes through every collider on `b`.
    static void IgnorePair(engine::GameObject* a, engine::GameObject* b);
    /// Whether the day's play state is one of the practices (which carry no pigs).
    static bool InPractice();
    /// The total balloon HP of a formation object (its BaseComplex); 0 without one. The day
    /// script asks for it of every formation it sends.
    static int ComplexHPOf(engine::GameObject* formation);

    // ---- Fields ---------------------------------------------------------------------------------

    /// The passenger template.
    const engine::Template* pig = nullptr;
    /// Not read.
    bool IsActive = false;
    /// Break force of each passenger's fixed joint.
    float breakForce = 250;
    /// Sum of the balloons' HP at set-up.
    int compexHP = 0;
    /// A boss formation.
    bool isBossComplex = false;
    /// Total body mass of the direct balloons at set-up.
    float combinedBalloonMass = 50;
    /// Filled by AddPassengerPosition only.
    std::vector<engine::Vector2> PassengerPositions;
    /// Live balloons anywhere under the formation (each at most once).
    std::vector<engine::Handle<Balloon>> balloons;

protected:
    /// The set-up of the kind: joins, ignored pairs and passengers, in the kind's order. The
    /// base has no parts.
    virtual void SetUpParts() {}
    /// Creates a pig on `platform` (at its world x, y + `height`) welded to its body with
    /// `breakForce`; nullptr in the practices or without a platform or pig.
    engine::Transform* AddPassenger(engine::GameObject* platform, float height = kPassengerHeight);
    /// JoinBodies on two part handles; a missing part is logged and skipped.
    void Join(const engine::Handle<engine::GameObject>& a, const engine::Handle<engine::GameObject>& b);
    /// IgnorePair on two part handles; a missing part is skipped.
    void Ignore(const engine::Handle<engine::GameObject>& a, const engine::Handle<engine::GameObject>& b);
    /// Welds a pig on each platform in order.
    void AddPassengers(std::initializer_list<const engine::Handle<engine::GameObject>*> platforms);
};

/// A part of a formation's template that the set-up joins, ignores or loads.
using Part = engine::Handle<engine::GameObject>;

/// One platform under a big balloon's string hub.
class Basic : public BaseComplex {
public:
    void ReportFields(engine::Fields& f) const override;
    /// Platform.
    Part Platform;
    /// The balloon's joint; the hub above the platform; the platform's two corners.
    Part JBalloon1, JBigToPad, JPlatformLeft, JPlatformRight;

protected:
    void SetUpParts() override;
};

/// A big balloon on two strings over a basket.
class BigBallonWithBasket : public BaseComplex {
public:
    void ReportFields(engine::Fields& f) const override;
    /// The balloon and the basket.
    Part Balloon, Basket;
    /// The balloon's two string ends and the basket's two corners.
    Part JBalloonLeft, JBalloonRight, JBasketLeft, JBasketRight;

protected:
    void SetUpParts() override;
};

/// Two bunches of three balloons over one platform.
class MultiballOne : public BaseComplex {
public:
    void ReportFields(engine::Fields& f) const override;
    /// Platform.
    Part Platform;
    /// The platform's corners.
    Part JPlatformLeft, JPlatformRight;
    /// The left and right bunch's balloon joints.
    Part jBalloonLeft1, jBalloonLeft2, jBalloonLeft3, jBalloonRight1, jBalloonRight2, jBalloonRight3;
    /// The two bunch knots.
    Part jMultiLeft, jMultiRight;

protected:
    void SetUpParts() override;
};

/// Four balloons on one hub over a platform.
class NormalFourBalloons : public BaseComplex {
public:
    void ReportFields(engine::Fields& f) const override;
    /// Platform.
    Part Platform;
    /// The four balloon joints.
    Part JBalloon1, JBalloon2, JBalloon3, JBalloon4;
    /// The hub and the platform's corners.
    Part JBigToPad, JPlatformLeft, JPlatformRight;

protected:
    void SetUpParts() override;
};

/// Two small balloons on the corners and a big one on the hub, over a platform.
class NormalPlusBig : public BaseComplex {
public:
    void ReportFields(engine::Fields& f) const override;
    /// Platform.
    Part Platform;
    /// The three balloon joints.
    Part JBalloonLeft, JBalloonRight, JBalloonMiddle;
    /// The hub and the platform's corners.
    Part JBigToPad, JPlatformLeft, JPlatformRight;

protected:
    void SetUpParts() override;
};

/// One balloon on each corner of a platform.
class OnePlatform : public BaseComplex {
public:
    void ReportFields(engine::Fields& f) const override;
    /// Platform.
    Part Platform;
    /// The balloon joints and the platform's corners.
    Part JBalloonLeft, JBalloonRight, JPlatformLeft, JPlatformRight;

protected:
    void SetUpParts() override;
};

/// Two platforms one above the other, the lower hanging from the upper.
class TwoPlatforms : public BaseComplex {
public:
    void ReportFields(engine::Fields& f) const override;
    /// The two platforms.
    Part Platform1, Platform2;
    /// The balloon joints.
    Part JBallLeft, JBallMiddle, JBallRight;
    /// The link from the upper platform down to the lower one; the platforms' corners.
    Part JPlatform1Platform2, JPlatform1Left, JPlatform1Right, JPlatform2Left, JPlatform2Right;
    /// Not read.
    engine::Vector3 Platform1Pos{}, Platform2Pos{};

protected:
    void SetUpParts() override;
};

/// Two platforms, the lower hanging by two links from the upper.
class TwoPlatforms2 : public BaseComplex {
public:
    void ReportFields(engine::Fields& f) const override;
    /// The two platforms.
    Part Platform1, Platform2;
    /// The balloon joints.
    Part JBallLeft, JBallRight;
    /// The upper platform's corners, the two links and the lower platform's corners.
    Part JPlatform1Left, JPlatform1Right, JPlatform1Platform2Left, JPlatform1Platform2Right, JPlatform2Left,
        JPlatform2Right;
    /// Not read.
    engine::Vector3 Platform1Pos{}, Platform2Pos{};

protected:
    void SetUpParts() override;
};

/// Three platforms stacked under four balloons.
class ThreePlatforms : public BaseComplex {
public:
    void ReportFields(engine::Fields& f) const override;
    /// The three platforms.
    Part Platform1, Platform2, Platform3;
    /// The balloon joints.
    Part JBall1, JBall2, JBall3, JBall4;
    /// The platforms' corners.
    Part JPlatform1Left, JPlatform1Right, JPlatform2Left, JPlatform2Right, JPlatform3Left, JPlatform3Right;

protected:
    void SetUpParts() override;
};

}  // namespace hamfall
