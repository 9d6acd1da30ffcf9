/*
 * Turns queued pointer samples into UI events once per input phase, then hands typed text to the
 * selected object. A sample flows from Process to ProcessSample, where Move raycasts, updates
 * hover and advances a drag, and Press or Release opens or closes the gesture using the hit Move
 * stored. State is kept per pointer id in m_pointers, while the selection is shared by all
 * pointers. Systems sit on a static stack whose last live entry is current and takes the input.
 * Handlers may destroy the system at nearly any delivery, so the steps return false to stop their
 * callers from touching members.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/TextInput.h"

namespace kw {
namespace {
// Never destroyed: cached templates holding an event system are freed by other statics at exit,
// after a plain function-local stack would already be gone.
std::vector<Ref<EventSystem>>& Stack() {
    static auto* s = new std::vector<Ref<EventSystem>>;
    return *s;
}

// Also sweeps out dead entries anywhere in the stack; current() pops them just from the back.
void RemoveFromStack(const EventSystem* es) {
    auto& s = Stack();
    s.erase(std::remove_if(s.begin(), s.end(), [es](const Ref<EventSystem>& r) { return !r || r.Get() == es; }),
            s.end());
}

GameObject* ParentOf(const GameObject* go) {
    Transform* p = go ? go->transform()->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

// The chain from go up to (not including) stop, go first.
std::vector<Ref<GameObject>> ChainUpTo(GameObject* go, const GameObject* stop) {
    std::vector<Ref<GameObject>> out;
    for (GameObject* t = go; t && t != stop; t = ParentOf(t)) out.emplace_back(t);
    return out;
}

// Nearest object that is an ancestor of both, where each counts as its own ancestor: for a label
// inside a button and the button itself, the answer is the button. Null when either is null or
// they share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (GameObject* x = a; x; x = ParentOf(x))
        for (GameObject* y = b; y; y = ParentOf(y))
            if (x == y) return x;
    return nullptr;
}

// Ids from 0 up are fingers, whose state ends with the touch. A negative id keeps its state
// between presses, and with it hover and click counting.
bool IsTouch(int pointerId) { return pointerId >= 0; }
}  // namespace

EventSystem::~EventSystem() {
    RemoveHook();
    RemoveFromStack(this);
}

EventSystem* EventSystem::current() {
    auto& s = Stack();
    while (!s.empty() && !s.back()) s.pop_back();
    return s.empty() ? nullptr : s.back().Get();
}

void EventSystem::MakeCurrent() {
    // Presses made while no UI listened (a scene change) were aimed at nothing on screen now.
    if (!current()) {
        PointerInput::Clear();
        TextInput::Clear();
    }
    // Removing first moves a system already on the stack to the back instead of listing it twice.
    RemoveFromStack(this);
    Stack().emplace_back(this);
}

void EventSystem::InstallHook() {
    // Drops an earlier hook so that a second call doesn't leave two of them running Process.
    RemoveHook();
    m_hook = Engine::AddHook(Engine::Phase::Input, [self = Ref<EventSystem>(this)](float) {
        EventSystem* es = self.Get();
        // Several enabled systems can be hooked at once; the ones that aren't current must leave
        // the queue alone for the one that is.
        if (es && es == current()) es->Process();
    });
}

void EventSystem::RemoveHook() {
    if (m_hook) Engine::RemoveHook(m_hook);
    m_hook = 0;
}

void EventSystem::OnEnable() {
    MakeCurrent();
    InstallHook();
}

void EventSystem::OnDisable() {
    CancelAll();
    RemoveHook();
    // If this was the current system, the one below it on the stack takes over the input.
    RemoveFromStack(this);
}

void EventSystem::Process() {
    for (const PointerSample& s : PointerInput::Drain()) {
        // A handler may destroy the event system (a scene change from a click).
        Ref<EventSystem> self(this);
        ProcessSample(s);
        if (!self) return;
    }
    // Text comes after the pointers, so a press that changes the selection already decides where
    // this round's typing goes.
    DeliverText();
}

void EventSystem::DeliverText() {
    std::vector<TextInput::Event> events = TextInput::Drain();
    for (const TextInput::Event& e : events) {
        // Read again for each event: a handler that moves the selection sends the rest of the text
        // to the new object.
        GameObject* go = m_selected.Get();
        if (!go || !go->activeInHierarchy()) return;  // typing with nothing selected goes nowhere
        for (const auto& c : go->components()) {
            if (!c->isActiveAndEnabled()) continue;
            // The first enabled component that takes text consumes the event. Leaving the loop at
            // once also avoids walking the component list after a handler may have changed it.
            if (auto* h = dynamic_cast<ITextInputHandler*>(c.get())) {
                h->OnTextInput(e);
                break;
            }
        }
    }
}

std::shared_ptr<EventSystem::PointerState> EventSystem::State(int pointerId) {
    auto& slot = m_pointers[pointerId];
    if (!slot) {
        slot = std::make_shared<PointerState>();
        slot->data.pointerId = pointerId;
    }
    return slot;
}

// The result points into the stored state, so don't keep it: a touch's state is dropped after its
// up or cancel, and every state in CancelAll.
PointerEventData* EventSystem::GetPointerData(int pointerId) {
    auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : &it->second->data;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it != m_pointers.end() && it->second->data.pointerEnter;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const {
    Raycaster::RaycastAll(data.position, out);
}

// A handler may destroy this event system (a click that loads another scene): every step
// checks `self` after delivering and stops, and the pointer's state is held until the end.
void EventSystem::ProcessSample(const PointerSample& sample) {
    const Ref<EventSystem> self(this);
    std::shared_ptr<PointerState> keep = State(sample.id);
    PointerState& st = *keep;
    PointerEventData& d = st.data;
    d.button = PointerEventData::InputButton::Left;
    bool alive = true;
    switch (sample.phase) {
    case PointerSample::Phase::Down:
        // A finger lands somewhere new, so the distance from its last known place must not be
        // reported as movement.
        if (IsTouch(sample.id)) st.hasPosition = false;
        if (st.pressed) alive = Release(st, false);  // a lost up: end the old gesture first
        // Move has to run before Press, which reads the position and raycast result that Move
        // stores.
        alive = alive && Move(st, sample.position) && Press(st);
        break;
    case PointerSample::Phase::Move:
        alive = Move(st, sample.position);
        break;
    case PointerSample::Phase::Up:
        // Moving first gives the drag its last step and makes the click or drop test use the
        // object under the final position.
        alive = Move(st, sample.position) && Release(st, true);
        break;
    case PointerSample::Phase::Cancel:
        alive = Release(st, false);
        break;
    case PointerSample::Phase::Scroll:
        alive = Move(st, sample.position);
        if (!alive) break;
        d.scrollDelta = sample.scrollDelta;
        EventDispatch::ExecuteHierarchy(d.pointerCurrentRaycast.gameObject.Get(), d, EventTriggerType::Scroll);
        // The delta belongs to this one event, so later events must not see it. Writing it is
        // valid even if the handler destroyed this system, because keep still owns the state.
        d.scrollDelta = {};
        alive = static_cast<bool>(self);
        break;
    }
    // A lifted finger is gone: it leaves whatever it was over.
    if (alive && IsTouch(sample.id) &&
        (sample.phase == PointerSample::Phase::Up || sample.phase == PointerSample::Phase::Cancel)) {
        // Erased just when EnterExit succeeds; on false m_pointers is gone along with this system.
        if (EnterExit(d, nullptr)) m_pointers.erase(sample.id);
    }
}

bool EventSystem::Move(PointerState& st, Vec2 position) {
    PointerEventData& d = st.data;
    // The first sample has no earlier position to measure from, so its delta is zero.
    d.delta = st.hasPosition ? position - d.position : Vec2{};
    d.position = position;
    st.hasPosition = true;
    Raycaster::RaycastAll(position, m_hits);
    d.pointerCurrentRaycast = m_hits.empty() ? RaycastResult{} : m_hits.front();
    if (!EnterExit(d, d.pointerCurrentRaycast.gameObject.Get())) return false;
    return !st.pressed || DragStep(st);
}

bool EventSystem::Press(PointerState& st) {
    const Ref<EventSystem> self(this);
    PointerEventData& d = st.data;
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    // Reset before the handlers run, so an InitializePotentialDrag handler can clear it and have
    // the drag begin on the next move, however small.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    st.pressed = true;

    const Ref<GameObject> over = d.pointerCurrentRaycast.gameObject;
    // The selection survives a press on the selected object, or on a descendant whose nearest
    // Select handler is that object. A press anywhere else clears it, and selecting something new
    // is left to callers of SetSelectedGameObject.
    if (GameObject* sel = m_selected.Get(); sel && EventDispatch::GetEventHandler(over.Get(), EventTriggerType::Select) != sel) {
        SetSelectedGameObject(nullptr);
        if (!self) return false;
    }

    Ref<GameObject> pressed(EventDispatch::ExecuteHierarchy(over.Get(), d, EventTriggerType::PointerDown));
    if (!self) return false;
    // An object that handles clicks but not downs still becomes the pressed object, otherwise
    // Release could never click it.
    if (!pressed) pressed = EventDispatch::GetEventHandler(over.Get(), EventTriggerType::PointerClick);

    const double now = Time::unscaledTime();
    // With multiClickTime at 0.3, presses of one object at 1.0, 1.2 and 1.6 seconds count 1, 2 and
    // 1, since the last gap is 0.4. Release sets lastPress, so a press has to be finished before
    // it can count.
    if (pressed && d.lastPress == pressed && now - d.clickTime < multiClickTime) ++d.clickCount;
    else d.clickCount = 1;
    d.clickTime = now;

    d.pointerPress = pressed;
    d.rawPointerPress = over;
    d.pointerDrag = EventDispatch::GetEventHandler(over.Get(), EventTriggerType::Drag);
    if (GameObject* drag = d.pointerDrag.Get())
        EventDispatch::Execute(drag, d, EventTriggerType::InitializePotentialDrag);
    return static_cast<bool>(self);
}

bool EventSystem::DragStep(PointerState& st) {
    const Ref<EventSystem> self(this);
    PointerEventData& d = st.data;
    if (!d.pointerDrag) {
        // The drag target is gone (or there never was one): nothing to drag, nothing to drop.
        d.dragging = false;
        return true;
    }
    bool began = false;
    if (!d.dragging) {
        const Vec2 moved = d.position - d.pressPosition;
        const float t = DragThreshold();
        // Squared lengths are compared to avoid a root. With a threshold of 20, a move of (12, 16)
        // gives 400 against 400, which is not less, so the drag begins.
        if (d.useDragThreshold && moved.x * moved.x + moved.y * moved.y < t * t) return true;
        d.eligibleForClick = false;
        EventDispatch::Execute(d.pointerDrag.Get(), d, EventTriggerType::BeginDrag);
        if (!self) return false;
        // Set after the delivery, so a BeginDrag handler still sees dragging as false.
        d.dragging = true;
        began = true;
    }
    // A drag that goes to another object than the press ends the press there.
    if (d.pointerPress && d.pointerPress != d.pointerDrag) {
        EventDispatch::Execute(d.pointerPress.Get(), d, EventTriggerType::PointerUp);
        if (!self) return false;
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    // The first Drag follows BeginDrag even without movement in this sample. The target is tested
    // again because the handlers above may have destroyed it.
    if ((began || d.IsPointerMoving()) && d.pointerDrag)
        EventDispatch::Execute(d.pointerDrag.Get(), d, EventTriggerType::Drag);
    return static_cast<bool>(self);
}

float EventSystem::DragThreshold() const {
    // A threshold of 10 stays 10 at 96 dpi or below and becomes 20 at 192 dpi.
    return static_cast<float>(pixelDragThreshold) * std::max(1.f, Screen::dpi() / 96.f);
}

bool EventSystem::Release(PointerState& st, bool deliverClickAndDrop) {
    const Ref<EventSystem> self(this);
    PointerEventData& d = st.data;
    if (!st.pressed) return true;
    // Cleared before any handler runs, so a nested Release, for example through CancelAll, returns
    // at once and sends no second up.
    st.pressed = false;
    const Ref<GameObject> over = d.pointerCurrentRaycast.gameObject;
    // The gesture is over whatever the handlers do; they see its last state.
    const Ref<GameObject> press = d.pointerPress, drag = d.pointerDrag;
    const bool dragging = d.dragging, eligible = d.eligibleForClick;

    if (press) EventDispatch::Execute(press.Get(), d, EventTriggerType::PointerUp);
    if (!self) return false;

    GameObject* clickHandler = EventDispatch::GetEventHandler(over.Get(), EventTriggerType::PointerClick);
    // The object under the pointer need not be the one pressed; its nearest click handler must be.
    // A started drag has cleared eligible, so a release gives a click or a drop, not both.
    if (deliverClickAndDrop && eligible && press && press == clickHandler) {
        EventDispatch::Execute(press.Get(), d, EventTriggerType::PointerClick);
    } else if (deliverClickAndDrop && dragging && drag) {
        EventDispatch::ExecuteHierarchy(over.Get(), d, EventTriggerType::Drop);
    }
    if (!self) return false;
    // EndDrag follows the drop, and is sent for a cancelled gesture too.
    if (dragging && drag) EventDispatch::Execute(drag.Get(), d, EventTriggerType::EndDrag);
    if (!self) return false;

    d.eligibleForClick = false;
    // Null when a drag to another object ended the press early, so the next press counts from 1
    // again.
    d.lastPress = press;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.dragging = false;
    d.pointerDrag.Reset();
    return true;
}

bool EventSystem::EnterExit(PointerEventData& d, GameObject* newEnter) {
    const Ref<EventSystem> self(this);
    // Forget hovered objects that are gone; they cannot be told they were left.
    d.hovered.erase(std::remove_if(d.hovered.begin(), d.hovered.end(), [](const Ref<GameObject>& r) { return !r; }),
                    d.hovered.end());
    Ref<GameObject> target(newEnter);
    // Also taken when the object last entered was destroyed: its surviving ancestors are exited,
    // then the whole new chain is entered. Walking backwards exits the innermost first.
    if (!newEnter || !d.pointerEnter) {
        std::vector<Ref<GameObject>> left;
        left.swap(d.hovered);
        d.pointerEnter.Reset();
        for (auto it = left.rbegin(); it != left.rend(); ++it) {
            if (GameObject* go = it->Get()) EventDispatch::Execute(go, d, EventTriggerType::PointerExit);
            if (!self) return false;
        }
        if (!target) return true;
    }
    if (d.pointerEnter == target.Get()) return true;

    // Objects from the common root upwards stay hovered and hear nothing. Moving from a button's
    // label to the button exits the label and enters nobody.
    GameObject* root = CommonRoot(d.pointerEnter.Get(), target.Get());
    for (auto& ref : ChainUpTo(d.pointerEnter.Get(), root)) {
        d.hovered.erase(std::remove(d.hovered.begin(), d.hovered.end(), ref), d.hovered.end());
        if (GameObject* go = ref.Get()) EventDispatch::Execute(go, d, EventTriggerType::PointerExit);
        if (!self) return false;
    }
    // An exit handler may have destroyed the object about to be entered.
    if (!target) {
        d.pointerEnter.Reset();
        return true;
    }
    d.pointerEnter = target;
    // Outermost first in the stack; the enters themselves go innermost first.
    auto entering = ChainUpTo(target.Get(), root);
    for (auto it = entering.rbegin(); it != entering.rend(); ++it) d.hovered.push_back(*it);
    for (auto& ref : entering) {
        if (GameObject* go = ref.Get()) EventDispatch::Execute(go, d, EventTriggerType::PointerEnter);
        if (!self) return false;
    }
    return true;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (m_selected == go) return;
    const Ref<EventSystem> self(this);
    const Ref<GameObject> next(go);
    PointerEventData d;
    if (GameObject* old = m_selected.Get()) {
        // Cleared before Deselect is sent, so the handler sees no selection and a nested call to
        // deselect does nothing.
        m_selected.Reset();
        EventDispatch::Execute(old, d, EventTriggerType::Deselect);
        if (!self) return;
    }
    m_selected = next;
    if (GameObject* n = next.Get()) EventDispatch::Execute(n, d, EventTriggerType::Select);
}

void EventSystem::CancelAll() {
    std::vector<std::shared_ptr<PointerState>> states;
    for (auto& [id, st] : m_pointers) states.push_back(st);
    // The states are moved out first, so handlers that add or drop pointers can't disturb the walk
    // below.
    m_pointers.clear();
    for (auto& st : states) {
        if (!Release(*st, false) || !EnterExit(st->data, nullptr)) return;
    }
}

}  // namespace kw
