#pragma once

#include "engine/GameObject.h"
#include "ui/PanelsBase.h"

#include <string>

namespace hamfall::testing {

/// A plain panel named `name` that slides up from below, so its shown and hidden places differ.
inline engine::GameObject* BuildTestPanel(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create(name);
    auto* panel = root->AddComponent<PanelsBase>();
    panel->visibleDestPos = {0, 0, -260};
    panel->hiddenDestPos = {0, -1300, -260};
    return root;
}

}  // namespace hamfall::testing
