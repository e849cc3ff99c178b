#pragma once

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace engine {

class GameObject;
class PhysicsBody;
class PhysicsWorld;

/// How `AddForce` and `AddTorque` act: a force over the next step (mass × units/s²), an
/// instant impulse (mass × units/s), an instant change of velocity, or an acceleration over
/// the next step whatever the mass.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

/// Discrete bodies are tested where each step leaves them; continuous ones are swept from
/// their last position to the new one, so that a small fast body never steps over a collider.
enum class CollisionDetectionMode { Discrete, Continuous };

/// Axes a body may not move along or turn about. The game's plane is x–y: position z and
/// rotation about x and y are always held, whether asked for or not.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
/// Whether `set` holds every flag of `flags`.
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flags) { return (set & flags) == flags; }

/// A rigid body in the x–y plane. Its object's transform follows the simulation after every
/// fixed step (z and the x and y angles are left as they are); a transform set by code between
/// steps moves the body there (a teleport, velocity kept). Units are the world's: positions in
/// world units, velocities in units per second, angles in degrees, angular velocity in degrees
/// per second about z, mass in kilograms, forces in kg × units/s².
///
/// A kinematic body is moved only by code: by its transform, `MovePosition`, or a velocity it
/// is given, which it keeps; forces and contacts do not move it. Deactivating the object (or
/// disabling the component) takes the body out of the simulation with its velocity kept.
class Rigidbody : public Component {
public:
    /// The rigid body on `object` or on its nearest ancestor, or nullptr.
    static Rigidbody* Of(const GameObject& object);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& value);
    /// Degrees per second about z, as (0, 0, ω).
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& value);

    float Mass() const { return mass; }
    /// The mass in kilograms, whatever the colliders' sizes (at least 1e-6).
    void SetMass(float value);
    /// Linear damping per second: the velocity falls by a factor 1 / (1 + drag × dt) each step.
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return kinematic; }
    void SetIsKinematic(bool value);
    RigidbodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints value);
    CollisionDetectionMode CollisionDetection() const { return collisionDetection; }
    void SetCollisionDetection(CollisionDetectionMode value);

    /// The centre of mass in the object's frame: the colliders' centroid unless one was set.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    /// Goes back to the colliders' centroid.
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;
    /// The rotational inertia about the centre of mass, in kg × units².
    float Inertia() const;

    /// The body's position in world units and its angle about z in degrees.
    Vector3 Position() const;
    float Rotation() const;
    /// Moves the body to `position` in the next step: a kinematic body travels there (and
    /// pushes and touches what lies on the way), any other is placed there, as is a kinematic
    /// body asked to go farther than the simulation moves anything in one step (200 units).
    void MovePosition(const Vector3& position);
    /// Turns the body to `degrees` about z in the next step, as `MovePosition` moves it.
    void MoveRotation(float degrees);

    /// Pushes the body through its centre of mass; only z-free components count.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Turns the body about z with `torque.z`: in kg × units²/s² (an angular acceleration of
    /// torque / inertia radians per s²) for forces and impulses; in degrees per second (and per
    /// second²) for velocity changes and accelerations.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Rigidbody() override;
    void ReportFields(Fields& f) const override;

private:
    friend class PhysicsWorld;
    friend class PhysicsBody;

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool kinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;
    bool customCenterOfMass = false;
    Vector3 centerOfMass{0, 0, 0};

    // What a body not yet in the simulation starts with.
    Vector3 velocity{0, 0, 0};
    float angularVelocity = 0;  // degrees per second
    Vector3 pendingForce{0, 0, 0};
    float pendingTorque = 0;  // kg × units²/s², radians

    // A MovePosition / MoveRotation waiting for the next step.
    bool hasMoveTarget = false;
    Vector3 moveTarget;
    bool hasRotateTarget = false;
    float rotateTarget = 0;

    PhysicsBody* body = nullptr;
    bool queued = false;   // waiting for its body to be made
    bool inWorld = false;  // registered with the simulation
};

}  // namespace engine
