#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace kindwater {

// A frame that holds a model on show.
class ModelFrame : public kw::Component {
public:
    kw::Ref<kw::Transform> NodeModel;
    kw::Ref<kw::GameObject> ViewModel;
    std::map<std::string, kw::Ref<kw::GameObject>> models;

    void SetUp() {}
    // Hides the model on show.
    void Clear();
};

}  // namespace kindwater
