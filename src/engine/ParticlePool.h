#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// Hands out ready-made copies of particle effect templates, so that effects do not build
/// objects in the middle of play. Copies are made when first needed (or at `Prewarm`), up to a
/// capacity per template, and wait inactive under the pool's own object "ParticlePool", which
/// survives scene loads. A copy that is handed out is active, at the scene's root; once none of
/// its particle systems is alive any more, the pool takes it back at the end of the frame (turned
/// off, detached from whatever it was put under, its template's rotation and scale restored).
/// A copy that someone else destroys (with its parent, or by a scene load) is forgotten and
/// made anew when needed.
class ParticlePool : public Component {
public:
    static constexpr int kDefaultCapacity = 8;

    /// How many copies of the template at `path` may be out at once (at least 1).
    static void SetCapacity(const std::string& path, int capacity);
    /// The capacity of `path`: as set, else kDefaultCapacity.
    static int Capacity(const std::string& path);
    /// Makes waiting copies of `path` now, until `count` exist (at most the capacity; −1: the
    /// capacity).
    static void Prewarm(const std::string& path, int count = -1);
    /// A copy of the template at `path`, activated, at the scene's root; nullptr when every copy
    /// is out, or with an error line when there is no such template.
    static GameObject* Take(const std::string& path);
    /// Copies of `path` that are handed out now.
    static int InUse(const std::string& path);
    /// Copies of `path` that exist, out or waiting.
    static int Count(const std::string& path);
    /// Takes back every finished copy now (the pool does this at the end of every frame).
    static void Collect();
    /// Forgets the capacities and destroys every copy (tests).
    static void Reset();

    void LateUpdate() override;
    void ReportFields(Fields& f) const override;

private:
    struct Copy {
        Handle<GameObject> object;
        bool out = false;
        int takenFrame = 0;
        Vector3 eulerAngles;  // the template's, put back on return
        Vector3 scale{1, 1, 1};
    };

    /// The pool on its object, made when missing.
    static ParticlePool& Get();
    static ParticlePool* Existing();
    GameObject* MakeCopy(const std::string& path, std::vector<Copy>& copies);
    void PutBack(Copy& copy);
    void CollectFinished();

    std::map<std::string, std::vector<Copy>> copies;
};

}  // namespace engine
