/*
 * Makes two mask templates available by path, each built on demand as a root object with a
 * CutoffMesh that differs only in pattern and cut-off.
 */
#include "game/MaskTemplates.h"

#include "engine/Color.h"
#include "engine/CutoffMesh.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace hamfall {

namespace {

engine::GameObject* BuildMask(const char* name, bool withPattern) {
    engine::GameObject* root = engine::GameObject::Create(name);
    auto* mesh = root->AddComponent<engine::CutoffMesh>();
    mesh->GetMaterial().SetColor("_Color", engine::Color(0, 0, 0, 0));
    // Without a pattern every pixel is drawn at cut-off 0.
    mesh->GetMaterial().SetFloat("_Cutoff", withPattern ? 1.0f : 0.0f);
    // With no patterns available the mesh keeps its own default, since front() on an empty list is
    // undefined.
    if (withPattern && !engine::CutoffMesh::PatternNames().empty())
        mesh->SetPattern(engine::CutoffMesh::PatternNames().front());
    return root;
}

}  // namespace

void RegisterMaskTemplates() {
    // A path that already loads keeps its template, which makes repeated calls harmless.
    if (!engine::Resources::Load(kBlackMaskPath))
        engine::Resources::Register(kBlackMaskPath, [] { return BuildMask("BlackMask", true); });
    if (!engine::Resources::Load(kDimMaskPath))
        engine::Resources::Register(kDimMaskPath, [] { return BuildMask("Dim", false); });
}

}  // namespace hamfall
