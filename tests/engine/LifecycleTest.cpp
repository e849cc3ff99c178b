#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by all recorders, so the order of calls across different objects can be checked too.
std::vector<std::string> calls;

// Records every lifecycle call it receives as "name:Call".
class Recorder : public Component {
public:
    // On an active object Awake runs inside AddComponent, before a test can assign its own label,
    // and is then recorded under this default.
    std::string label = "r";
    void Awake() override { calls.push_back(label + ":Awake"); }
    void OnEnable() override { calls.push_back(label + ":OnEnable"); }
    void Start() override { calls.push_back(label + ":Start"); }
    void Update() override { calls.push_back(label + ":Update"); }
    void FixedUpdate() override { calls.push_back(label + ":FixedUpdate"); }
    void LateUpdate() override { calls.push_back(label + ":LateUpdate"); }
    void OnDisable() override { calls.push_back(label + ":OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ":OnDestroy"); }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Resources::Clear();
        // Cleared after the reset, so that nothing recorded while the old world goes away is left
        // in the list.
        calls.clear();
    }
    void TearDown() override { World::Reset(); }
};

}  // namespace

TEST_F(Lifecycle, AwakeRunsInsideInstantiateAfterTheWholeTemplateIsBuilt) {
    // While a template is being built Awake is held back, unlike for an object created directly in
    // the world. That is why the labels assigned after AddComponent show up in the recorded calls.
    Resources::Register("Things/Box", [] {
        GameObject* root = GameObject::Create("Box");
        root->AddComponent<Recorder>()->label = "root";
        GameObject* child = GameObject::Create("Lid");
        child->GetTransform().SetParent(&root->GetTransform());
        child->AddComponent<Recorder>()->label = "child";
        return root;
    });
    GameObject* copy = Instantiate(Resources::Load("Things/Box"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Box(Clone)");
    // The label set by the builder is seen by Awake, so Awake came after the build.
    EXPECT_EQ(calls, (std::vector<std::string>{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
    // A path that was never registered ends in a null object instead of a failure.
    EXPECT_EQ(Instantiate(Resources::Load("Things/Missing")), nullptr);
}

TEST_F(Lifecycle, StartPrecedesTheFirstFrameCallAndFrameOrderHolds) {
    GameObject::Create("A")->AddComponent<Recorder>()->label = "a";
    // Drops the Awake and OnEnable calls that AddComponent has just caused, leaving only those of
    // the frame.
    calls.clear();
    World::Get().Step(0.02);  // exactly one fixed step
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    calls.clear();
    World::Get().Step(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            // Without the flag another object would be made in each frame.
            if (done) return;
            done = true;
            GameObject::Create("Late")->AddComponent<Recorder>()->label = "late";
        }
    };
    GameObject::Create("S")->AddComponent<Spawner>();
    World::Get().Step(1.0 / 60);
    // Awake ran inside the call (and saw the default label); no frame call yet.
    std::vector<std::string> firstFrame = calls;
    EXPECT_EQ(firstFrame, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    calls.clear();
    World::Get().Step(1.0 / 60);
    // Only the first entry matters here: Start has to come before the other calls of the new
    // object's first full frame.
    EXPECT_EQ(calls.front(), "late:Start");
}

TEST_F(Lifecycle, DestroyTakesChildrenAtTheEndOfTheFrameAndCallsOnDestroyOnce) {
    GameObject* parent = GameObject::Create("Parent");
    parent->AddComponent<Recorder>()->label = "p";
    GameObject* child = GameObject::Create("Child");
    child->GetTransform().SetParent(&parent->GetTransform());
    child->AddComponent<Recorder>()->label = "c";
    // Handles are used because the plain pointers must not be followed once the objects are
    // destroyed.
    Handle<GameObject> hp(parent), hc(child);

    struct Killer : Component {
        Handle<GameObject> target;
        void Update() override {
            Destroy(target.Get());
            Destroy(target.Get());  // a second call changes nothing
            // Still true here, since Destroy only marks the object and the removal comes after the
            // updates.
            seenDuringFrame = static_cast<bool>(target);
        }
        bool seenDuringFrame = false;
    };
    // The killer is an object of its own, outside the tree it destroys, so its fields can still be
    // read after the step.
    auto* killer = GameObject::Create("Killer")->AddComponent<Killer>();
    killer->target = hp;
    World::Get().Step(1.0 / 60);
    EXPECT_TRUE(killer->seenDuringFrame) << "a handle reads empty only after the end-of-frame destruction";
    EXPECT_FALSE(hp);
    // Only the parent was passed to Destroy; the child went with it.
    EXPECT_FALSE(hc);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p:OnDestroy"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "c:OnDestroy"), 1);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    // The killer goes on calling Destroy in each Update. With an empty handle the next step must
    // bring no second OnDestroy.
    killer->target = Handle<GameObject>();
    World::Get().Step(1.0 / 60);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p:OnDestroy"), 1);
}

TEST_F(Lifecycle, DeactivationDisablesChildrenAndActivationWakesLateComponents) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->GetTransform().SetParent(&parent->GetTransform());
    // The child itself stays switched on, but an inactive parent makes it inactive in the
    // hierarchy.
    parent->SetActive(false);
    // Awake is put off here, so the label is already in place when it runs, and the list reads
    // "c:Awake" instead of "r:Awake".
    child->AddComponent<Recorder>()->label = "c";
    EXPECT_TRUE(calls.empty()) << "Awake waits until the object is active";
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(GameObject::Find("Child"), nullptr) << "lookups skip inactive objects";
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(calls.back(), "c:OnDisable");
    // Empties the list so that the check after the step sees only calls made while inactive.
    calls.clear();
    World::Get().Step(1.0 / 60);
    EXPECT_TRUE(calls.empty()) << "no frame calls while inactive";
}

TEST_F(Lifecycle, LookupsByNameTagAndComponent) {
    GameObject* a = GameObject::Create("Balloon");
    a->SetTag("balloon");
    GameObject* b = GameObject::Create("Balloon");
    b->SetTag("balloon");
    GameObject* kid = GameObject::Create("Kid");
    kid->GetTransform().SetParent(&b->GetTransform());
    auto* rec = kid->AddComponent<Recorder>();
    // Two objects share the name and the tag; the single lookups give the one created first.
    EXPECT_EQ(GameObject::Find("Balloon"), a);
    EXPECT_EQ(GameObject::FindWithTag("balloon"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("balloon").size(), 2u);
    // The object itself has no recorder, so this is found one level down.
    EXPECT_EQ(b->GetComponentInChildren<Recorder>(), rec);
    // The upward search begins with the object itself: the recorder sits on the child, not on its
    // parent.
    EXPECT_EQ(kid->GetComponentInParent<Recorder>(), rec);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(b->GetTransform().Find("Kid"), &kid->GetTransform());
}

TEST_F(Lifecycle, OnlyMarkedObjectsSurviveSceneLoads) {
    int loadedEvents = 0;
    SceneManager::Register("one", [] { GameObject::Create("FromOne")->AddComponent<Recorder>()->label = "one"; });
    SceneManager::Register("two", [] { GameObject::Create("FromTwo"); });
    // Loads at once, without waiting for a step, so the first scene's object exists from here on.
    ASSERT_TRUE(SceneManager::LoadSceneNow("one"));
    // Subscribed after the first load, so only the load of "two" is counted.
    SceneManager::SceneLoaded().Subscribe([&](const std::string& name) {
        EXPECT_EQ(name, "two");
        ++loadedEvents;
    });
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject* keeperChild = GameObject::Create("KeeperChild");
    keeperChild->GetTransform().SetParent(&keeper->GetTransform());
    // Called on the child, yet the parent survives as well, because the mark is put on the top of
    // the tree.
    DontDestroyOnLoad(keeperChild);  // marks its root
    Handle<GameObject> k(keeper), kc(keeperChild);
    SceneManager::LoadScene("two");
    EXPECT_NE(GameObject::Find("FromOne"), nullptr) << "the load waits for the end of the frame";
    World::Get().Step(1.0 / 60);
    EXPECT_EQ(GameObject::Find("FromOne"), nullptr);
    EXPECT_NE(GameObject::Find("FromTwo"), nullptr);
    EXPECT_TRUE(k);
    EXPECT_TRUE(kc);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "two");
    EXPECT_EQ(loadedEvents, 1);
    // An unmarked object is properly destroyed by the load, with its OnDestroy called once.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "one:OnDestroy"), 1);
    LogCapture log;
    // Only the echo is turned off around the expected error; the capture still receives it.
    Log::SetEchoToStderr(false);
    // An unknown name is reported straight away, without waiting for the end of the frame.
    SceneManager::LoadScene("nowhere");
    Log::SetEchoToStderr(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'nowhere' couldn't be loaded because it has not been registered"));
}
