#include "app/PhysicsGallery.h"

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/ConfigurableJoint.h"
#include "engine/Fields.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "engine/Routine.h"
#include "engine/SphereCollider.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <cmath>

namespace hamfall {

namespace {

using namespace engine;

bool galleryPhysics = false;

constexpr float kGroundTop = 130;
constexpr float kBalloonMass = 0.1f;
constexpr float kStringZ = 10;
constexpr float kRadToDeg = 57.2957795f;

// Pulls a balloon up like the game's balloons, and keeps it inside the view with soft springs
// at the sides and the top.
class Lift : public Component {
public:
    float force = 500;  // kg × units/s²

    void FixedUpdate() override {
        Rigidbody* rb = body.Get();
        if (!rb) return;
        const Vector3 p = GetTransform().Position();
        Vector3 push{0, force, 0};
        if (p.x < 150) push.x += 20 * (150 - p.x);
        if (p.x > 1900) push.x -= 20 * (p.x - 1900);
        if (p.y > 1000) push.y -= 30 * (p.y - 1000);
        rb->AddForce(push);
    }
    void Awake() override { body = GetGameObject().GetComponent<Rigidbody>(); }
    void ReportFields(Fields& f) const override { f("force", force); }

private:
    Handle<Rigidbody> body;
};

// Draws a joint's string as a stretched sprite from one anchor to the other; it goes when the
// joint does.
class StringLine : public Component {
public:
    Handle<Joint> joint;

    void LateUpdate() override {
        Joint* j = joint.Get();
        if (!j || j->IsDestroyed()) {
            Destroy(&GetGameObject());
            return;
        }
        const Vector3 a = j->GetTransform().TransformPoint(j->Anchor());
        Rigidbody* other = j->ConnectedBody();
        const Vector3 b = other ? other->GetTransform().TransformPoint(j->ConnectedAnchor()) : j->ConnectedAnchor();
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        Transform& t = GetTransform();
        t.SetPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, kStringZ});
        t.SetEulerAngles({0, 0, std::atan2(dy, dx) * kRadToDeg - 90});
        t.SetLocalScale({1, length / 100, 1});  // the string sprite is 100 units long
    }
    void ReportFields(Fields& f) const override { f("joint", joint); }
};

// A short-lived sprite: the star of a popped balloon.
class Flash : public Component {
public:
    void Start() override { StartCoroutine(Fade()); }
    Routine Fade() {
        co_await WaitForSeconds(0.25f);
        Destroy(&GetGameObject());
    }
};

GameObject* SpriteObject(const char* name, const char* sprite, Vector3 position, const char* collection = "physics") {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetPosition(position);
    o->AddComponent<Sprite>()->SetSprite(collection, sprite);
    return o;
}

// A balloon pops when an arrow touches it; what hangs from it falls.
class Popper : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        if (!other.GetGameObject().CompareTag("arrow") || IsDestroyed()) return;
        SpriteObject("Pop", "pop", GetTransform().Position() + Vector3{0, 8, -5})->AddComponent<Flash>();
        Destroy(&GetGameObject());
    }
};

// Turns an arrow along its flight and takes it away once it has left the view.
class ArrowFlight : public Component {
public:
    void Awake() override { body = GetGameObject().GetComponent<Rigidbody>(); }
    void LateUpdate() override {
        Rigidbody* rb = body.Get();
        if (!rb) return;
        const Vector3 v = rb->Velocity();
        const Vector3 p = GetTransform().Position();
        if (p.x > 2300 || p.y < -200 || p.y > 1600) {
            Destroy(&GetGameObject());
            return;
        }
        GetTransform().SetEulerAngles({0, 0, std::atan2(v.y, v.x) * kRadToDeg});
    }

private:
    Handle<Rigidbody> body;
};

// Shoots an arrow from the left edge now and then at one balloon after another (those tagged
// "balloon"), aimed so that it drops onto it.
class ArrowLauncher : public Component {
public:
    void Start() override { StartCoroutine(Shoot()); }
    Routine Shoot() {
        co_await WaitForSeconds(1.2f);
        for (int shot = 0;; ++shot) {
            const auto balloons = GameObject::FindGameObjectsWithTag("balloon");
            if (!balloons.empty()) {
                const Vector3 target =
                    balloons[static_cast<std::size_t>(shot) % balloons.size()]->GetTransform().Position();
                const Vector3 from{-60, target.y - 60, 0};
                const float speed = 2600;
                const float t = (target.x - from.x) / speed;
                const float vy = (target.y - from.y) / t - 0.5f * Physics::Gravity().y * t;
                Launch(from, {speed, vy, 0});
            }
            co_await WaitForSeconds(1.6f);
        }
    }

private:
    static void Launch(Vector3 from, Vector3 velocity) {
        GameObject* arrow = SpriteObject("Arrow", "arrow", from);
        arrow->SetTag("arrow");
        arrow->GetTransform().SetEulerAngles({0, 0, std::atan2(velocity.y, velocity.x) * kRadToDeg});
        auto* tip = arrow->AddComponent<BoxCollider>();
        tip->SetSize({110, 10, 100});
        tip->SetTrigger(true);
        auto* rb = arrow->AddComponent<Rigidbody>();
        rb->SetMass(0.05f);
        rb->SetCollisionDetection(CollisionDetectionMode::Continuous);
        rb->SetVelocity(velocity);
        arrow->AddComponent<ArrowFlight>();
    }
};

// Takes its object away after a while, so that fallen loads do not pile up.
class Lifetime : public Component {
public:
    float seconds = 12;
    void Start() override { StartCoroutine(Expire()); }
    Routine Expire() {
        co_await WaitForSeconds(seconds);
        Destroy(&GetGameObject());
    }
};

Rigidbody* Balloon(const char* colour, Vector3 position, float lift) {
    GameObject* o = SpriteObject("Balloon", colour, position);
    o->SetTag("balloon");
    auto* shape = o->AddComponent<SphereCollider>();
    shape->SetRadius(40);
    shape->SetCenter({0, 8, 0});
    shape->SetTrigger(true);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(kBalloonMass);
    rb->SetDrag(1.2f);
    rb->SetAngularDrag(2);
    o->AddComponent<Lift>()->force = lift;
    o->AddComponent<Popper>();
    return rb;
}

Rigidbody* Crate(Vector3 position, float mass) {
    GameObject* o = SpriteObject("Crate", "crate", position);
    o->AddComponent<BoxCollider>()->SetSize({80, 80, 100});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
}

Rigidbody* Ball(Vector3 position, float mass) {
    GameObject* o = SpriteObject("Ball", "ball", position);
    o->AddComponent<SphereCollider>()->SetRadius(35);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetAngularDrag(0.5f);
    return rb;
}

// A string from `anchor` on `from` to `connectedAnchor` on `to` (or to that world point), as
// long as they are apart now.
void Tie(Rigidbody* from, Vector3 anchor, Rigidbody* to, Vector3 connectedAnchor) {
    auto* string = from->GetGameObject().AddComponent<ConfigurableJoint>();
    string->SetAnchor(anchor);
    string->SetConnectedAnchor(connectedAnchor);
    string->SetConnectedBody(to);
    string->SetLinearMotion(JointMotion::Limited);
    const Vector3 a = from->GetTransform().TransformPoint(anchor);
    const Vector3 b = to ? to->GetTransform().TransformPoint(connectedAnchor) : connectedAnchor;
    string->SetLinearLimit(Vector3::Distance({a.x, a.y, 0}, {b.x, b.y, 0}));
    GameObject* line = SpriteObject("String", "string", {a.x, a.y, kStringZ});
    line->AddComponent<StringLine>()->joint = string;
}

void BalloonBunch(float x, float weightY, Rigidbody* weight, Vector3 weightAnchor,
                  std::initializer_list<const char*> colours, float lift, float height) {
    int i = 0;
    const int n = static_cast<int>(colours.size());
    for (const char* colour : colours) {
        const float offset = (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * 70;
        const float rise = height + (i % 2 ? 40.0f : 0.0f);
        Rigidbody* b = Balloon(colour, {x + offset, weightY + rise, 0}, lift);
        b->GetGameObject().AddComponent<Lifetime>()->seconds = 20;
        Tie(b, {0, -48, 0}, weight, weightAnchor);
        ++i;
    }
    weight->GetGameObject().AddComponent<Lifetime>()->seconds = 20;
}

// The three kinds of load, made in turn.
void MakeBunch(int kind, float x) {
    switch (kind % 3) {
        case 0: {
            // A crate lifted by three balloons, a ball welded under it that breaks off when it lands
            // hard.
            Rigidbody* crate = Crate({x, kGroundTop + 110, 0}, 1.2f);
            Rigidbody* ball = Ball({x, kGroundTop + 35, 0}, 0.4f);
            auto* weld = ball->GetGameObject().AddComponent<FixedJoint>();
            weld->SetConnectedBody(crate);
            weld->SetBreakForce(1500);
            ball->GetGameObject().AddComponent<Lifetime>()->seconds = 20;
            BalloonBunch(x, kGroundTop + 150, crate, {0, 40, 0}, {"balloon_red", "balloon_yellow", "balloon_blue"}, 720,
                         260);
            break;
        }
        case 1: {
            // A ball too heavy for its two balloons: they hover on taut strings.
            Rigidbody* heavy = Ball({x, kGroundTop + 35, 0}, 1.6f);
            BalloonBunch(x, kGroundTop + 70, heavy, {0, 30, 0}, {"balloon_green", "balloon_red"}, 420, 240);
            break;
        }
        default: {
            // A small ball carried away by one balloon.
            Rigidbody* light = Ball({x, kGroundTop + 35, 0}, 0.25f);
            BalloonBunch(x, kGroundTop + 70, light, {0, 30, 0}, {"balloon_blue"}, 420, 200);
            break;
        }
    }
}

// A new load every few seconds, at the next of a few places along the ground.
class BunchMaker : public Component {
public:
    void Start() override { StartCoroutine(Make()); }
    Routine Make() {
        static constexpr float kPlaces[] = {330, 760, 1440, 560, 1250};
        for (int i = 0;; ++i) {
            MakeBunch(i, kPlaces[i % 5]);
            co_await WaitForSeconds(i < 2 ? 0.0f : 2.5f);
        }
    }
};

}  // namespace

void SetGalleryPhysics(bool shown) { galleryPhysics = shown; }

bool GalleryShowsPhysics() { return galleryPhysics; }

void BuildPhysicsGallery() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({1024, 768, -1000});
    cam->AddComponent<Camera>()->fitWidth = 2048;

    GameObject* sky = SpriteObject("Sky", "sky_day", {1024, 900, 900}, "world_forest");
    sky->GetTransform().SetLocalScale({2048.0f / 16 + 1, 1, 1});
    SpriteObject("Cloud", "cloud_1", {420, 980, 800}, "scenery");
    SpriteObject("Cloud", "cloud_2", {1500, 1060, 800}, "scenery");
    SpriteObject("Cloud", "cloud_3", {1020, 880, 800}, "scenery");

    // The ground: solid, the width of the view and more.
    GameObject* ground = GameObject::Create("Ground");
    ground->GetTransform().SetPosition({1024, kGroundTop / 2, 0});
    ground->AddComponent<BoxCollider>()->SetSize({2600, kGroundTop, 200});
    SpriteObject("Grass", "ground_grass", {1024, kGroundTop - 145 + 14, 30}, "world_forest");

    // A balloon on a post.
    SpriteObject("Post", "post", {1130, kGroundTop + 45, 20});
    Rigidbody* tethered = Balloon("balloon_yellow", {1130, kGroundTop + 330, 0}, 300);
    // Neither a target nor poppable: it stays to show the string.
    tethered->GetGameObject().SetTag("Untagged");
    Destroy(tethered->GetGameObject().GetComponent<Popper>());
    Tie(tethered, {0, -48, 0}, nullptr, {1130, kGroundTop + 88, 0});
    // A ball swinging on a string from a fixed point.
    Rigidbody* bob = Ball({1650, 900, 0}, 1);
    Tie(bob, {0, 0, 0}, nullptr, {1880, 900, 0});
    // A stack of crates.
    for (int i = 0; i < 3; ++i)
        Crate({1800 + (i == 1 ? 8.0f : 0.0f), kGroundTop + 40 + 81.0f * static_cast<float>(i), 0}, 1);

    GameObject::Create("BunchMaker")->AddComponent<BunchMaker>();
    GameObject::Create("ArrowLauncher")->AddComponent<ArrowLauncher>();
}

}  // namespace hamfall
