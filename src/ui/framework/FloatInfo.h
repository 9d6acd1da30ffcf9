#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Routine.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// A window that places an information panel beside a target, on whichever side has room.
class FloatInfo : public UIBase {
public:
    kw::Vec3 NodeFix;
    kw::Ref<kw::RectTransform> Node;

    void SetPos(kw::RectTransform* target);

private:
    kw::Routine Place(kw::Ref<kw::RectTransform> target);
};

}  // namespace kindwater
