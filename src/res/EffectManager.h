#pragma once
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "src/core/Manager.h"

namespace kindwater {

// Plays the particle templates under "Effects/" from the Effect pool, at a place or on a node,
// and can cap how many of one name live at once.
class EffectManager : public Manager<EffectManager> {
public:
    static constexpr const char* EffectPath = "Effects/";
    // Between the normal windows and the top layer.
    static constexpr int EffectSortingOrder = 2900;

    kw::Ref<kw::Transform> EffectNode;
    std::map<std::string, int32_t> Effects;  // live effects of a name that were played with a cap

    // Makes "EffectNode" under the root, after the base's one-frame wait. Played before that,
    // an effect makes the node at the scene root.
    kw::Routine Init(kw::Component* host) override;

    // Nothing when cap > 0 and cap effects of the name live, or when the template is missing.
    // The effect keeps the template's scale under EffectNode.
    kw::GameObject* PlayEffect(const std::string& name, kw::Vec3 position, kw::Quat rotation, int32_t cap = 0);
    // At the node; degree 0 takes the node's rotation, any other turns the effect level, to the
    // node's heading plus degree about the vertical.
    kw::GameObject* PlayEffect(const std::string& name, kw::Transform* node, float degree, int32_t cap = 0);
    // On the node (EffectNode when none), at its pivot with the template's own scale, so it
    // moves with it.
    kw::GameObject* PlayEffectFollow(const std::string& name, kw::Transform* node, int32_t cap = 0);
    // Destroys every live effect at once (each lowers its count as it goes).
    void Clear();
    void OnEffectRecycle(const std::string& name);
    void OnUpdate(float) {}

    // The live count of a name, 0 when it has none.
    int32_t Count(const std::string& name) const;

private:
    kw::Transform* Node();
};

}  // namespace kindwater
