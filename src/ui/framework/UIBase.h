#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/TermTexts.h"
#include "src/ui/framework/UIStackIndex.h"
#include "src/ui/framework/UIType.h"

namespace kindwater {

// The base of every window. UIManager makes it from "System/UI/" + its class name, stacks it
// in its layer and destroys it on close.
class UIBase : public kw::Component {
public:
    uint32_t ID = 0;
    UIStackIndex UIStack = UIStackIndex::StackNormal;
    std::function<void()> CloseAction;  // called once on close, then cleared
    kindwater::UIType UIType = UIType::TypeNormal;
    kw::Ref<kw::Transform> frame;
    float zDeep = 0;
    std::string abPath;
    kw::Ref<kw::Canvas> m_canvas;
    std::vector<kw::Ref<kw::Canvas>> m_childCanvas;
    bool isAwaked = false;
    kw::RoutineHandle Coro;  // stopped when the window closes

    // Finds the "Frame" child; windows extend it to wire their controls.
    void Awake() override;
    virtual void OnOpen() {}
    virtual void OnRecover() {}
    virtual void OnClose();
    // The button over the window's background whose click dismisses it, if it has one; the
    // Escape key presses it (a modal window's dimmed background needs none).
    virtual kw::Button* BackgroundButton() { return nullptr; }

    // The window's plain class name: the name it is opened, found and closed by.
    const std::string& UIName() const;

    void Close();
    kw::Transform* Frame();

    // The order of the window's own canvas (0 without one). Writing it moves every canvas
    // gathered under the window by the same amount, so nested ones keep their offsets.
    int SortingOrder() const;
    void SetSortingOrder(int value);

    // Shows every text of the window whose template string is a localization term in the
    // player's language; part: a piece added to the window since it opened (a slot, a tip).
    // The window manager calls it when a window opens and whenever the language changes.
    void TranslateTerms(kw::GameObject* part = nullptr);

    // Counts the label up (or down) from last to target in about a second.
    void TextToValue(kw::Text* label, int64_t last, int64_t target);

private:
    void GatherCanvases();
    static kw::Routine CountUp(kw::Ref<kw::Text> label, int64_t start, int64_t target);
    mutable std::string m_name;
    TermTexts m_terms;
};

}  // namespace kindwater
