/*
 * Covers the screen with a black wipe or with dimming masks, by fading the materials of objects
 * made from templates. Awake supplies the templates and patterns the other methods use. The dim
 * mask is shared by counting: ShowMask and HideMask calls must pair up, and the last hide fades it
 * out. The secondary mask has no count, and the black mask outlives its scene so that
 * HideBlackMask can open it later.
 */
#include "game/ScreenMasks.h"

#include "engine/CutoffMesh.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/MaskTemplates.h"
#include "util/Tween.h"

namespace hamfall {

namespace {

constexpr float kDimAlpha = 0.7f;
constexpr float kSecondaryDimAlpha = 0.8f;
// The reference frame's centre, where "Anchor_MC" stands in every scene that has one.
constexpr engine::Vector3 kScreenCentre{1024, 768, 0};

// Null at any step gives null, so callers can pass an empty handle's object and simply skip the
// fade.
engine::Material* MaskMaterial(engine::GameObject* mask) {
    if (!mask) return nullptr;
    auto* mesh = mask->GetComponent<engine::CutoffMesh>();
    return mesh ? &mesh->GetMaterial() : nullptr;
}

// Takes x and y from the anchor, or the reference centre without one; the depth is the caller's.
engine::Vector3 AnchorPosition(float z) {
    const engine::GameObject* anchor = engine::GameObject::Find("Anchor_MC");
    engine::Vector3 p = anchor ? anchor->GetTransform().Position() : kScreenCentre;
    p.z = z;
    return p;
}

}  // namespace

void ScreenMasks::Awake() {
    // The scene's settings: the masks and their patterns.
    RegisterMaskTemplates();
    // Fields set beforehand are kept; only empty ones are filled.
    if (!mask) mask = engine::Resources::Load(kDimMaskPath);
    if (!blackMask) blackMask = engine::Resources::Load(kBlackMaskPath);
    if (cutoffTextureNames.empty()) cutoffTextureNames = engine::CutoffMesh::PatternNames();
}

int ScreenMasks::WipePatternIndex(float r, int count) {
    if (count <= 0) return -1;
    return engine::Mathf::RoundToInt(r * 10) % count;
}

Tween* ScreenMasks::OwnTween() { return Tween::GetTween(this); }

engine::GameObject* ScreenMasks::CreateBlackMask() {
    if (!blackMask) {
        engine::Log::Warning("GameManager: no black mask template; the wipe is skipped");
        return nullptr;
    }
    // A wipe still running (a second start before the first ended) gives way to the new one.
    if (engine::GameObject* old = theBlackMask.Get()) engine::Destroy(old);
    engine::GameObject* black = engine::Instantiate(blackMask, AnchorPosition(kBlackMaskZ), {});
    if (!black) return nullptr;
    if (auto* mesh = black->GetComponent<engine::CutoffMesh>()) {
        engine::Material& m = mesh->GetMaterial();
        engine::Color c = m.GetColor("_Color");
        // Starts transparent, so nothing shows before the fade in ShowBlackMask begins.
        c.a = 0;
        m.SetColor("_Color", c);
        m.SetFloat("_Cutoff", 0.1f);
        const int index = WipePatternIndex(engine::Random::Value(), static_cast<int>(cutoffTextureNames.size()));
        if (index >= 0) mesh->SetPattern(cutoffTextureNames[static_cast<std::size_t>(index)]);
    }
    // The wipe closes in one scene and opens in another, so its object must survive the load
    // between them.
    engine::DontDestroyOnLoad(black);
    theBlackMask = black;
    return black;
}

engine::GameObject* ScreenMasks::CreateDimMask(float z) const {
    if (!mask) {
        engine::Log::Warning("GameManager: no mask template; the game is not dimmed");
        return nullptr;
    }
    // Hung under the anchor when there is one, so it moves and is destroyed with it.
    engine::GameObject* anchor = engine::GameObject::Find("Anchor_MC");
    engine::GameObject* dim =
        engine::Instantiate(mask, AnchorPosition(z), {}, anchor ? &anchor->GetTransform() : nullptr);
    if (engine::Material* m = MaskMaterial(dim)) {
        engine::Color c = m->GetColor("_Color");
        c.a = 0;
        m->SetColor("_Color", c);
    }
    return dim;
}

// Fades to opaque black while the cutoff runs from 1 to 0; HideBlackMask runs both the other way.
void ScreenMasks::ShowBlackMask(float seconds) {
    engine::GameObject* black = CreateBlackMask();
    if (engine::Material* m = MaskMaterial(black)) {
        Tween* tween = Tween::GetTween(black);
        tween->ChangeMaterialProperty(m, "_Color", m->GetColor("_Color"), engine::Color(0, 0, 0, 1), seconds, true);
        tween->ChangeMaterialProperty(m, "_Cutoff", 1.0f, 0.0f, seconds, true);
    }
}

void ScreenMasks::HideBlackMask(std::function<void()> callback) {
    engine::GameObject* black = theBlackMask.Get();
    // With nothing to wipe the callback runs at once, so the caller's next step is not lost.
    if (!black) {
        if (callback) callback();
        return;
    }
    if (engine::Material* m = MaskMaterial(black)) {
        engine::Color c = m->GetColor("_Color");
        // Starts from full cover even if the closing fade had not finished.
        c.a = 1;
        m->SetColor("_Color", c);
        Tween* tween = Tween::GetTween(black);
        tween->ChangeMaterialProperty(m, "_Color", c, engine::Color(0, 0, 0, 0), kSceneWipe, true);
        tween->ChangeMaterialProperty(m, "_Cutoff", 0.0f, 1.0f, kSceneWipe, true);
    }
    // A handle, not a pointer, because a new wipe may destroy this mask before the delayed action
    // runs.
    engine::Handle<engine::GameObject> wiped = black;
    OwnTween()->InvokeAction(
        [this, wiped, callback = std::move(callback)] {
            if (engine::GameObject* gone = wiped.Get()) engine::Destroy(gone);
            // Forget it only if no newer wipe has taken its place meanwhile.
            if (theBlackMask.Get() == wiped.Get() || !theBlackMask) theBlackMask.Reset();
            if (callback) callback();
        },
        kSceneWipe, true);
}

// Two panels opening give a count of 2 but one mask; the first to close leaves 1 and the mask
// stays, the second reaches 0 and fades it.
void ScreenMasks::ShowMask() {
    maskCounter += 1;
    if (maskCounter == 1) {
        // A mask still fading out from the last holder goes now; the new one takes its place.
        if (engine::GameObject* fading = theMask.Get()) engine::Destroy(fading);
        theMask = CreateDimMask(kDimMaskZ);
        if (engine::Material* m = MaskMaterial(theMask.Get()))
            Tween::GetTween(theMask.Get())
                ->ChangeMaterialProperty(m, "_Color", m->GetColor("_Color"), engine::Color(0, 0, 0, kDimAlpha),
                                         kDimFade, true);
    }
    isMaskOnScreen = true;
}

// `restore` runs after the fade if the count is still 0 then. A hide without a matching show runs
// it at once and leaves the count at 0.
void ScreenMasks::HideMask(std::function<void()> restore) {
    const auto done = [this, restore = std::move(restore)] {
        isMaskOnScreen = false;
        if (restore) restore();
    };
    if (maskCounter <= 0) {
        maskCounter = 0;
        done();
        return;
    }
    maskCounter -= 1;
    isMaskOnScreen = true;
    // Other holders remain, so this call's `restore` is dropped; the hide that reaches 0 brings
    // its own.
    if (maskCounter > 0) return;
    // Copied because ShowMask may put a new mask in `theMask` during the fade; the action below
    // must destroy the old one.
    engine::Handle<engine::GameObject> fading = theMask;
    if (engine::Material* m = MaskMaterial(fading.Get()))
        Tween::GetTween(fading.Get())
            ->ChangeMaterialProperty(m, "_Color", m->GetColor("_Color"), engine::Color(0, 0, 0, 0), kDimFade, true);
    // Run on the manager's object: the mask may go with its scene before the fade ends.
    OwnTween()->InvokeAction(
        [this, fading, done] {
            if (engine::GameObject* gone = fading.Get()) engine::Destroy(gone);
            // A panel that took the mask again meanwhile keeps the game paused.
            if (maskCounter == 0) done();
        },
        kDimFade, true);
}

// Not counted: a second call replaces the mask at once, and a single hide removes it.
void ScreenMasks::DisplaySecondaryMask(float zPos) {
    if (engine::GameObject* old = theSecondMask.Get()) engine::Destroy(old);
    theSecondMask = CreateDimMask(zPos);
    if (engine::Material* m = MaskMaterial(theSecondMask.Get()))
        Tween::GetTween(theSecondMask.Get())
            ->ChangeMaterialProperty(m, "_Color", m->GetColor("_Color"), engine::Color(0, 0, 0, kSecondaryDimAlpha),
                                     kDimFade, true);
}

void ScreenMasks::HideSecondaryMask() {
    engine::GameObject* second = theSecondMask.Get();
    if (!second) return;
    // Released before the fade, so a new secondary mask shown meanwhile is independent of this
    // one.
    theSecondMask.Reset();
    if (engine::Material* m = MaskMaterial(second))
        Tween::GetTween(second)->ChangeMaterialProperty(m, "_Color", m->GetColor("_Color"), engine::Color(0, 0, 0, 0),
                                                        kDimFade, true);
    Tween::GetTween(second)->InvokeDestroy(kDimFade, true);
}

// Drops the count and the handles without destroying objects or running a `restore`. The black
// mask is left alone.
void ScreenMasks::ForgetDimMasks() {
    isMaskOnScreen = false;
    maskCounter = 0;
    theMask.Reset();
    theSecondMask.Reset();
}

void ScreenMasks::ReportFields(engine::Fields& f) const {
    // Templates are reported by path, with an empty text for none.
    const auto templatePath = [](const engine::Template* t) { return t ? t->Path() : std::string(); };
    f("mask", templatePath(mask))("blackMask", templatePath(blackMask))("isMaskOnScreen", isMaskOnScreen);
    f("cutoffTextureNames", cutoffTextureNames)("maskCounter", maskCounter);
    f("theMask", theMask)("theSecondMask", theSecondMask)("theBlackMask", theBlackMask);
}

}  // namespace hamfall
