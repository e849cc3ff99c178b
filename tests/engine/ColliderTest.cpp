// Colliders as shapes: ray tests against one collider, bounds, and mesh outlines.
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshCollider.h"
#include "engine/Physics.h"
#include "engine/Ray.h"
#include "engine/RaycastHit.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

enum class Shape { Box, TurnedBox, Sphere, LShape };

// Puts one collider on a new object at (500, 500, 0) and returns it; the object keeps ownership.
// No rigidbody is added. Null comes back only for a value outside the enum.
Collider* Make(Shape shape) {
    GameObject* o = GameObject::Create("Button");
    o->GetTransform().SetPosition({500, 500, 0});
    switch (shape) {
        case Shape::Box: {
            auto* c = o->AddComponent<BoxCollider>();
            // Spans x 400 to 600, y 450 to 550 and z -50 to 50.
            c->SetSize({200, 100, 100});
            return c;
        }
        case Shape::TurnedBox: {
            // Turned by 45 degrees, the square stands on a corner and reaches 50 x √2 = 70.7 from
            // its centre along x and y.
            o->GetTransform().SetEulerAngles({0, 0, 45});
            auto* c = o->AddComponent<BoxCollider>();
            c->SetSize({100, 100, 100});
            return c;
        }
        case Shape::Sphere: {
            auto* c = o->AddComponent<SphereCollider>();
            // A ray along z meets this as a disc with a flat face, not as a ball. At 49 from the
            // centre a ball's surface would lie near z = -10, but the SphereRim case expects the
            // hit at z = -50.
            c->SetRadius(50);
            return c;
        }
        case Shape::LShape: {
            // An L: the notch at the top right is outside.
            auto* c = o->AddComponent<MeshCollider>();
            // The points are offsets from the object, so the notch covers x and y from 500 to 600.
            // No depth is set; the LShapeArm case finds the front face at z = -50.
            c->SetPoints({{-100, -100}, {100, -100}, {100, 0}, {0, 0}, {0, 100}, {-100, 100}});
            return c;
        }
    }
    return nullptr;
}

// One ray along +z against one shape. The distance is compared only for a hit, so the misses carry
// 0. The name also becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct RayCase {
    const char* name;
    Shape shape;
    Vector3 origin;
    float maxDistance;
    bool hits;
    float distance;
};

class ColliderRays : public hamfall::testing::WorldTest, public ::testing::WithParamInterface<RayCase> {};

class ColliderShapes : public hamfall::testing::WorldTest {};

}  // namespace

TEST_P(ColliderRays, HitInsideTheShapeWithinReachAndMissBeside) {
    const RayCase& c = GetParam();
    Collider* collider = Make(c.shape);
    RaycastHit hit;
    const bool hits = collider->Raycast(Ray{c.origin, {0, 0, 1}}, c.maxDistance, hit);
    ASSERT_EQ(hits, c.hits) << c.name;
    if (!hits) return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The direction has length 1 along z, so the distance adds straight to the origin's z.
    EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f);
    EXPECT_EQ(hit.collider, collider);
}

// The box's face at z = -50 is 950 from z = -1000, so a reach of 900 falls short. A ray starting
// inside hits at distance 0. At the turned corner 69 is within 70.7, while an offset of (48, 48)
// is outside since 48 + 48 = 96 exceeds 70.7, though an unturned box would hold it. For the sphere
// an offset of (36, 36) is 50.9 from the centre, just over the radius.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderRays,
    ::testing::Values(RayCase{"BoxCentre", Shape::Box, {500, 500, -1000}, 1000, true, 950},
                      RayCase{"BoxEdge", Shape::Box, {599, 549, -1000}, 1000, true, 950},
                      RayCase{"BesideTheBox", Shape::Box, {601, 500, -1000}, 1000, false, 0},
                      RayCase{"ShortOfTheBox", Shape::Box, {500, 500, -1000}, 900, false, 0},
                      RayCase{"StartingInsideTheBox", Shape::Box, {500, 500, 10}, 1, true, 0},
                      RayCase{"PastTheBox", Shape::Box, {500, 500, 60}, 1000, false, 0},
                      RayCase{"TurnedBoxCorner", Shape::TurnedBox, {500, 569, -100}, 1000, true, 50},
                      RayCase{"OutsideTheTurnedCorner", Shape::TurnedBox, {548, 548, -100}, 1000, false, 0},
                      RayCase{"SphereRim", Shape::Sphere, {549, 500, -100}, 1000, true, 50},
                      RayCase{"OutsideTheSphere", Shape::Sphere, {536, 536, -100}, 1000, false, 0},
                      RayCase{"LShapeArm", Shape::LShape, {450, 580, -100}, 1000, true, 50},
                      RayCase{"LShapeNotch", Shape::LShape, {550, 550, -100}, 1000, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColliderShapes, RaysAlongOtherDirectionsEnterThroughTheSide) {
    Collider* box = Make(Shape::Box);
    RaycastHit hit;
    ASSERT_TRUE(box->Raycast(Ray{{0, 500, 0}, {1, 0, 0}}, 1000, hit));
    // The left side is at x = 500 - 100 = 400, and its normal points back at the ray. A reach of
    // 399 then stops one short.
    EXPECT_NEAR(hit.distance, 400, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
    EXPECT_FALSE(box->Raycast(Ray{{0, 500, 0}, {1, 0, 0}}, 399, hit));
    // A disabled collider answers no ray, even one through its middle.
    box->SetEnabled(false);
    EXPECT_FALSE(box->Raycast(Ray{{500, 500, -1000}, {0, 0, 1}}, 2000, hit));
}

TEST_F(ColliderShapes, BoundsSpanTheTurnedShapeAndTheDepthRange) {
    Collider* box = Make(Shape::TurnedBox);
    const Bounds b = box->GetBounds();
    EXPECT_NEAR(b.center.x, 500, 1e-3f);
    // The bounds stay parallel to the axes, so they grow to half the square's diagonal, 70.7. A
    // turn about z leaves the depth at 50.
    EXPECT_NEAR(b.extents.x, 50 * std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(b.extents.y, 50 * std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(b.extents.z, 50, 1e-3f);
    // Each axis is clamped on its own: x rises from 0 to 429.3, y is already inside, and z drops
    // from 300 to 50. A point inside comes back unchanged.
    const Vector3 p = box->ClosestPointOnBounds({0, 500, 300});
    EXPECT_NEAR(p.x, 500 - 50 * std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(p.y, 500, 1e-3f);
    EXPECT_NEAR(p.z, 50, 1e-3f);
    EXPECT_EQ(box->ClosestPointOnBounds({510, 490, 0}), (Vector3{510, 490, 0}));
}

TEST_F(ColliderShapes, ScaleSizesTheShapeAndItsDepth) {
    GameObject* o = GameObject::Create("Scaled");
    o->GetTransform().SetPosition({0, 0, 100});
    o->GetTransform().SetLocalScale({2, 3, 0.5f});
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({10, 10, 40});
    box->SetCenter({5, 0, 20});
    // The scale applies to the centre as well as the size: x is centred at 5 x 2 = 10 with half
    // width 5 x 2 = 10, and half the height is 5 x 3 = 15. In depth, 100 + (20 - 20) x 0.5 = 100
    // and 100 + (20 + 20) x 0.5 = 120.
    const Bounds b = box->GetBounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4f);
    EXPECT_NEAR(b.extents.x, 10, 1e-4f);
    EXPECT_NEAR(b.extents.y, 15, 1e-4f);
    EXPECT_NEAR(box->DepthMin(), 100, 1e-4f);
    EXPECT_NEAR(box->DepthMax(), 120, 1e-4f);
}

TEST_F(ColliderShapes, AConvexMeshUsesItsHullAndAFlatOneTakesNoPart) {
    // The cast holds because Make builds a MeshCollider for the L shape.
    auto* mesh = static_cast<MeshCollider*>(Make(Shape::LShape));
    RaycastHit hit;
    // 50 right of and above the centre, which is exactly on the hull's edge from (100, 0) to (0,
    // 100). The hit expected below therefore also shows that the edge counts as inside.
    const Ray intoNotch{{550, 550, -100}, {0, 0, 1}};
    EXPECT_FALSE(mesh->Raycast(intoNotch, 1000, hit));
    mesh->SetConvex(true);  // the notch is filled
    EXPECT_TRUE(mesh->Raycast(intoNotch, 1000, hit));

    // Many points are cut down to eight corners of their hull, still covering the outline.
    std::vector<Vector2> circle;
    // 32 equal steps make one full turn on a radius of 100.
    for (int i = 0; i < 32; ++i) circle.push_back({100 * std::cos(i * 0.19634954f), 100 * std::sin(i * 0.19634954f)});
    mesh->SetPoints(circle);
    ColliderShape shape;
    mesh->BuildShape({1, 1, 1}, shape);
    // The collider is still convex from above, so the new outline gives a single piece.
    ASSERT_EQ(shape.pieces.size(), 1u);
    EXPECT_EQ(shape.pieces[0].count, 8);

    // Capturing starts before the collider exists, so a warning raised anywhere up to the end of
    // the step is seen.
    LogCapture log;
    GameObject* o = GameObject::Create("Flat");
    o->AddComponent<Rigidbody>();
    // The three points lie on one line, so the outline encloses no area.
    o->AddComponent<MeshCollider>()->SetPoints({{0, 0}, {10, 0}, {20, 0}});
    World::Get().Step(Time::kFixedStep);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "MeshCollider on Flat has no area to collide with; it takes no part in the simulation"));
}

TEST_F(ColliderShapes, ANonConvexMeshCollidesAlongItsOutline) {
    GameObject* l = GameObject::Create("Ledge");
    // The ledge has no rigidbody, so it stays in place while the crate falls.
    l->AddComponent<MeshCollider>()->SetPoints({{-100, -100}, {100, -100}, {100, 0}, {0, 0}, {0, 100}, {-100, 100}});
    // A crate dropped into the notch lands on the lower arm at y = 0, not on the hull's top.
    GameObject* crate = GameObject::Create("Crate");
    // The crate spans x 30 to 70, wholly over the notch. On the hull, whose slope is at y = 70
    // where x = 30, it would first touch with its centre near 90.
    crate->GetTransform().SetPosition({50, 150, 0});
    crate->AddComponent<BoxCollider>()->SetSize({40, 40, 40});
    crate->AddComponent<Rigidbody>();
    for (int i = 0; i < 60; ++i) World::Get().Step(Time::kFixedStep);
    // Half the crate's height above the arm's top at y = 0 is 20; the tolerance of 3 leaves room
    // for contact slack and settling.
    EXPECT_NEAR(crate->GetTransform().Position().y, 20, 3);
}
