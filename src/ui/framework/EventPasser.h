#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventListeners.h"
#include "src/ui/widgets/UIButtonEffect.h"

namespace kw {
class GameObject;
class Graphic;
}  // namespace kw

namespace kindwater {

// An overlay that reacts to a tap and then hands the same event to what lies beneath it, so it
// never swallows input. A whole gesture that starts on it goes through: the object that took
// the press gets the release, a drag goes to what drags beneath, and while it drags the objects
// beneath are told the pointer entered and left them. A gesture it did not start is left alone:
// shown in the middle of one, it lets the pointer through until that gesture ends.
class EventPasser : public kw::Component,
                    public kw::IPointerDownHandler,
                    public kw::IPointerUpHandler,
                    public kw::IPointerClickHandler,
                    public kw::IBeginDragHandler,
                    public kw::IDragHandler,
                    public kw::IEndDragHandler,
                    public kw::IDropHandler {
public:
    kw::EventListeners<> action;
    // Press effects this relay pressed through to; each is released on every pointer up.
    std::vector<kw::Ref<UIButtonEffect>> btns;

    void OnPointerDown(kw::PointerEventData& eventData) override;
    void OnPointerUp(kw::PointerEventData& eventData) override;
    void OnPointerClick(kw::PointerEventData& eventData) override;
    void OnBeginDrag(kw::PointerEventData& eventData) override;
    void OnDrag(kw::PointerEventData& eventData) override;
    void OnEndDrag(kw::PointerEventData& eventData) override;
    void OnDrop(kw::PointerEventData& eventData) override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A gesture that started on this relay is still going (its pointer is down).
    bool Relaying() const { return m_relaying; }

private:
    // The first object under the pointer that is not a relay (running the actions of relays
    // above it when passing a click), or nullptr.
    kw::GameObject* Beneath(kw::PointerEventData& data, bool isClick);
    kw::GameObject* PassEvent(kw::PointerEventData& data, kw::EventTriggerType kind, bool isClick);
    // Sends the event to go the way the engine bubbles it; the object that handled it.
    kw::GameObject* Pass(kw::GameObject* go, kw::PointerEventData& data, kw::EventTriggerType kind);
    void Hover(kw::PointerEventData& data);
    void LeaveHover(kw::PointerEventData* data);
    void ReleaseButtons();
    static bool OtherGestureGoing(const kw::GameObject* self);
    kw::Graphic* OwnGraphic() const;

    kw::Ref<kw::GameObject> m_pressed;  // took the press beneath; gets the release
    kw::Ref<kw::GameObject> m_drag;     // drags beneath for the gesture
    kw::Ref<kw::GameObject> m_hover;    // entered beneath during a relayed drag
    bool m_relaying = false;
    bool m_aside = false;  // stepped out of the raycast while another gesture goes on
};

}  // namespace kindwater
