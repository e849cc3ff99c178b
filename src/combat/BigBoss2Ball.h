#pragma once

#include "combat/BaseComplex.h"
#include "engine/Vector2.h"

#include <vector>

namespace hamfall {

/// A boss ship under two big balloons, its strings tied to the two poles on deck, with a
/// three-row pyramid of pigs standing in it. It is also where every ship boss keeps what they
/// share: the set-up in the kind's order, the pig pyramid, the collisions a ship ignores when
/// it starts and the escape over the top, which steals every treasure. The bigger ships extend
/// it with their own parts and tables.
class BigBoss2Ball : public BaseComplex {
public:
    /// Above this local height the ship has climbed away with the treasures.
    static constexpr float kEscapeHeight = 2000;
    /// The name of the ship's child whose colliders shape the hull.
    static constexpr const char* kHullName = "BossShipColliders";

    /// The world x, y of each pig of a pyramid of `rows` rows (2 or 3: rows of 3, 2, 1 pigs)
    /// whose origin is (posX, posY), row by row from the bottom, left to right. Any other row
    /// count gives no pigs.
    static std::vector<engine::Vector2> PyramidPositions(int rows, float posX, float posY);

    /// Joins the strings, creates the pyramid and takes the essentials, in the kind's order.
    void Awake() override;
    /// Makes the parts that overlap pass through each other: joints and their balloons, poles
    /// and hull points and the ship, the ship and the balloons, the shields and the balloons
    /// they shelter, and the hull's colliders and the kind's parts.
    void Start() override;
    /// A ship above `kEscapeHeight` steals every treasure (once) and its whole unit goes.
    void FixedUpdate() override;
    void ReportFields(engine::Fields& f) const override;

    /// The pig pyramid of the kind with its origin at (posX, posY); the first pig, or nullptr
    /// when none could be made.
    engine::Transform* CreatePassenger(float posX, float posY) override;

    /// Rows of the kind's pyramid.
    virtual int PyramidRows() const { return 3; }
    /// The pyramid's origin relative to the ship's position.
    virtual engine::Vector2 PyramidOrigin() const { return {85, 105}; }

    /// The big balloons.
    Part BigBalloon1, BigBalloon2;
    /// The ship's body.
    Part Ship;
    /// The joint objects at the balloons' strings.
    Part jBigBalloon1, jBigBalloon2;
    /// The poles on deck.
    Part jPole1, jPole2;

    /// Set once the ship has escaped, so that it steals only once.
    bool escaped = false;

protected:
    /// Joins the strings of the kind, in its order.
    void SetUpParts() override;
    /// Whether the kind takes its essentials before joining (else after).
    virtual bool EssentialsFirst() const { return true; }
    /// Whether the kind logs its theft.
    virtual bool ReportsTheft() const { return true; }
    /// The kind's strings (A → B), in order.
    virtual void JoinStrings();
    /// The big balloons and their joint objects, in order.
    virtual std::vector<const Part*> BigBalloons() const;
    virtual std::vector<const Part*> BalloonJoints() const;
    /// The points on the ship the strings hold: poles first, then hull points.
    virtual std::vector<const Part*> ShipPoints() const;
    /// The balloons that shields shelter.
    virtual std::vector<const Part*> ShieldedBalloons() const;
    /// The parts the hull's colliders pass through.
    virtual std::vector<const Part*> HullIgnores() const;
    /// Whether the kind has the hull step at all.
    virtual bool HasHullStep() const { return true; }

    /// Reports the parts of BigBoss2Ball in their order (for kinds that list them as their own).
    void ReportShipParts(engine::Fields& f) const;
};

}  // namespace hamfall
