#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RaycastResult.h"

namespace kw {

class GameObject;

// Turns the backend's pointer samples into UI events: it raycasts under each pointer and
// delivers down, up, click, potential drag, begin drag, drag, end drag, drop, scroll, enter
// and exit to the nearest handler of the object hit. One lives in a scene (on the UI root);
// the most recently enabled one is current and takes the input in the engine's input phase.
class EventSystem : public Component {
public:
    // Movement in screen pixels from the press before a drag begins, on a 96 dpi screen;
    // denser screens scale it up so a finger's wobble stays a tap.
    int pixelDragThreshold = 10;
    // Presses on one object closer together than this count up clickCount.
    float multiClickTime = 0.3f;

    ~EventSystem() override;

    static EventSystem* current();
    // Makes this the current event system (for one that lives outside a scene, in tests).
    void MakeCurrent();

    // A scene object hooks the input phase while it is enabled; one outside a scene hooks
    // it here, and again after Engine::Reset, which drops every hook.
    void InstallHook();
    void RemoveHook();

    // Takes the queued pointer samples and keyboard text and delivers their events.
    void Process();
    void ProcessSample(const PointerSample& sample);

    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const;
    // Whether the pointer is over a raycast target of the UI.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The state of a pointer seen before, or nullptr.
    PointerEventData* GetPointerData(int pointerId);

    GameObject* currentSelectedGameObject() const { return m_selected.Get(); }
    // Deselects the old object and selects the new one (either may be nullptr).
    void SetSelectedGameObject(GameObject* go);

    // Ends every gesture as if each pointer were cancelled: ups, end drags, exits.
    void CancelAll();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
        bool hasPosition = false;
    };

    // Each step answers false once a handler has destroyed this event system.
    std::shared_ptr<PointerState> State(int pointerId);
    bool Move(PointerState& st, Vec2 position);
    bool Press(PointerState& st);
    bool Release(PointerState& st, bool deliverClickAndDrop);
    bool DragStep(PointerState& st);
    bool EnterExit(PointerEventData& data, GameObject* newEnter);
    void DeliverText();
    float DragThreshold() const;

    // Shared: a state outlives the event system while the sample that uses it is delivered.
    std::map<int, std::shared_ptr<PointerState>> m_pointers;
    std::vector<RaycastResult> m_hits;
    Ref<GameObject> m_selected;
    int m_hook = 0;
};

}  // namespace kw
