/*
 * Creates, steps and ends tweens, which live in slots that lead either into m_hot or into a lane
 * through Meta::lane and Meta::dense. A tween starts in m_hot; Update reaps the tweens of
 * destroyed targets, steps the lanes, walks m_hot while moving running float fields into lanes,
 * and only then runs the completions. Whoever moves a record must update its dense index, and a
 * record marked Dead counts in m_holes until Compact sweeps it. Getters, setters, callbacks and
 * destructors of captured state can re-enter the pool, so references into m_hot or m_meta must not
 * be used after them.
 */
#include "engine/tween/TweenPool.h"

#include <algorithm>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace kw {
namespace {

// The same slack the step routines allow, so a tween and a Seconds wait of the same length
// end in the same frame.
constexpr float kTimeEpsilon = 1e-5f;

Vec3 AsVec3(const Vec4& v) { return {v.x, v.y, v.z}; }
Color AsColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
Vec4 AsVec4(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec4 AsVec4(Color c) { return {c.r, c.g, c.b, c.a}; }
Vec4 Lerp(const Vec4& a, const Vec4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

}  // namespace

TweenPool& TweenPool::Get() {
    static TweenPool pool;
    return pool;
}

// Two lanes per curve, one for each clock. The watch only notes ids that have tweens listed; their
// release waits for the next reap, so captured state is not torn down in the middle of an object's
// destruction.
TweenPool::TweenPool() : m_lanes(static_cast<size_t>(Ease::Count) * 2) {
    ObjectTable::SetReleaseWatch([](uint32_t id) {
        TweenPool& pool = Get();
        if (id < pool.m_targetHead.size() && pool.m_targetHead[id]) pool.m_destroyed.push_back(id);
    });
}

TweenPool::~TweenPool() { ObjectTable::SetReleaseWatch(nullptr); }

Tween TweenPool::Create(const Request& request) {
    const uint32_t targetId = request.target->InstanceId();
    const uint32_t targetGen = request.target->Generation();
    // Find answers slot + 1, hence the - 1. The older tween goes first, so its slot can be reused
    // right below under a raised generation that leaves old handles stale. Property 0 opts out of
    // replacement.
    if (request.property != 0)
        if (const uint32_t older = m_byProperty.Find(targetId, targetGen, request.property)) Release(older - 1);

    uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        // m_meta and m_cold grow together, so one slot number indexes both.
        slot = static_cast<uint32_t>(m_meta.size());
        m_meta.emplace_back();
        m_cold.emplace_back();
    }

    Hot h;
    h.targetId = targetId;
    h.targetGen = targetGen;
    h.ptr = request.ptr;
    h.duration = std::max(0.f, request.duration);
    // A zero duration gets 0 here instead of a division by zero; such a tween passes the end test
    // on its first step and is set straight to its end value.
    h.invDuration = h.duration > 0 ? 1 / h.duration : 0;
    h.to = request.end.x;
    h.slot = slot;
    h.kind = request.kind;

    Meta& m = m_meta[slot];
    m.sequence = ++m_sequence;
    m.lane = kNoLane;
    m.dense = static_cast<uint32_t>(m_hot.size());
    m.targetId = targetId;
    m.targetGen = targetGen;
    m.property = request.property;
    m.live = true;
    m_hot.push_back(h);
    m_cold[slot].to = request.end;
    Link(slot, targetId);
    if (request.property != 0) m_byProperty.Insert(targetId, targetGen, request.property, slot);
    ++m_live;
    return Tween(slot, m.generation);
}

bool TweenPool::Live(Tween t) const {
    if (t.m_slot >= m_meta.size()) return false;
    const Meta& m = m_meta[t.m_slot];
    // The generation tells this handle from handles to earlier tweens in the same slot.
    return m.live && m.generation == t.m_generation;
}

TweenPool::Hot* TweenPool::Find(Tween t) {
    if (!Live(t)) return nullptr;
    const Meta& m = m_meta[t.m_slot];
    // The pointer holds only until m_hot grows or is compacted. A tween taken out of its lane here
    // is put into the lane matching its settings by a later walk in Update.
    return &m_hot[m.lane == kNoLane ? m.dense : Unlane(t.m_slot)];
}

void TweenPool::MoveToLane(size_t i) {
    Hot& h = m_hot[i];
    Meta& m = m_meta[h.slot];
    // The index carries both settings: curve 3 on the unscaled clock gives 3 * 2 + 1 = 7, and
    // Unlane gets back 7 / 2 = 3 and 7 % 2 = 1. It must stay below kNoLane to fit Meta::lane,
    // which allows at most 127 curves.
    const size_t lane = LaneIndex(h.ease, h.flags & Unscaled);
    m.lane = static_cast<uint8_t>(lane);
    m.dense = static_cast<uint32_t>(m_lanes[lane].size());
    m_lanes[lane].Push({h.slot, static_cast<float*>(h.ptr), h.elapsed, h.duration, h.invDuration, h.from, h.to});
    // The copy left behind is only a hole now; m.dense already refers to the lane.
    h.flags |= Dead;
    ++m_holes;
}

size_t TweenPool::Unlane(uint32_t slot) {
    Meta& m = m_meta[slot];
    TweenLane& lane = m_lanes[m.lane];
    const TweenLane::Entry e = lane.Get(m.dense);
    const uint32_t moved = lane.Remove(m.dense);
    // The lane filled the gap with its last entry, whose slot must learn its new index.
    if (moved != UINT32_MAX) m_meta[moved].dense = m.dense;
    Hot h;
    h.targetId = m.targetId;
    h.targetGen = m.targetGen;
    h.ptr = e.field;
    h.elapsed = e.elapsed;
    h.duration = e.duration;
    h.invDuration = e.invDuration;
    h.from = e.from;
    h.to = e.to;
    h.slot = slot;
    h.kind = Kind::Field;
    h.ease = static_cast<Ease>(m.lane / 2);
    // Delay and FromSet need no restoring: a lane holds only started tweens, whose delay is spent
    // and whose start value is fixed.
    h.flags = Started | ((m.lane % 2) ? Unscaled : 0);
    m.lane = kNoLane;
    m.dense = static_cast<uint32_t>(m_hot.size());
    m_hot.push_back(h);
    return m.dense;
}

void TweenPool::Bind(Tween t, Binding binding) {
    if (Live(t)) m_cold[t.m_slot].binding = std::move(binding);
}

bool TweenPool::IsActive(Tween t) const { return Live(t); }

void TweenPool::SetEase(Tween t, Ease ease) {
    // Find takes the tween out of its lane first, because a lane's curve applies to all its
    // entries and cannot change for one.
    if (Hot* h = Find(t)) h->ease = ease;
}

void TweenPool::SetDelay(Tween t, float seconds) {
    Hot* h = Find(t);
    // Once the tween has started, a new delay is ignored; a negative one counts as zero.
    if (h && !(h->flags & Started)) h->delay = std::max(0.f, seconds);
}

void TweenPool::SetIgnoreTimeScale(Tween t, bool ignore) {
    if (Hot* h = Find(t)) h->flags = ignore ? (h->flags | Unscaled) : (h->flags & ~Unscaled);
}

void TweenPool::SetFrom(Tween t, Vec4 value) {
    Hot* h = Find(t);
    if (!h) return;
    h->from = value.x;
    h->flags |= FromSet;
    m_cold[t.m_slot].from = value;
    // Shows the start value at once, even while a delay is still running. This may call a user
    // setter, so h is not touched afterwards.
    if (ObjectTable::Resolve(h->targetId, h->targetGen)) Apply(m_meta[t.m_slot].dense, 0, false);
}

void TweenPool::SetOnComplete(Tween t, std::function<void()> callback) {
    if (Live(t)) m_cold[t.m_slot].onComplete = std::move(callback);
}

void TweenPool::SetThen(Tween t, std::function<Tween()> next) {
    if (Live(t)) m_cold[t.m_slot].then = std::move(next);
}

float TweenPool::Elapsed(Tween t) const {
    if (!Live(t)) return 0;
    const Meta& m = m_meta[t.m_slot];
    // A const read cannot unlane the tween, so it looks in whichever place holds it.
    return m.lane == kNoLane ? m_hot[m.dense].elapsed : m_lanes[m.lane].elapsed(m.dense);
}

float TweenPool::Duration(Tween t) const {
    if (!Live(t)) return 0;
    const Meta& m = m_meta[t.m_slot];
    return m.lane == kNoLane ? m_hot[m.dense].duration : m_lanes[m.lane].duration(m.dense);
}

void TweenPool::Begin(size_t i) {
    Hot& h = m_hot[i];
    h.flags |= Started;
    // An explicit start value wins over the current one. Otherwise the value is read at the first
    // step after the delay, so changes made while waiting are taken into account.
    if (h.flags & FromSet) return;
    Cold& c = m_cold[h.slot];
    switch (h.kind) {
        case Kind::Field: h.from = *static_cast<float*>(h.ptr); break;
        case Kind::LocalPosition: c.from = AsVec4(static_cast<Transform*>(h.ptr)->localPosition()); break;
        case Kind::Position: c.from = AsVec4(static_cast<Transform*>(h.ptr)->position()); break;
        case Kind::LocalScale: c.from = AsVec4(static_cast<Transform*>(h.ptr)->localScale()); break;
        case Kind::CustomFloat: {
            auto* b = std::get_if<FloatBinding>(&c.binding);
            const float v = b && b->get ? b->get() : m_hot[i].to;
            // Indexed anew because the getter may create tweens and reallocate m_hot, leaving h
            // dangling. Without a getter the start equals the end, so the value stays constant.
            m_hot[i].from = v;
            break;
        }
        case Kind::CustomVec3: {
            auto* b = std::get_if<Vec3Binding>(&c.binding);
            c.from = b && b->get ? AsVec4(b->get()) : c.to;
            break;
        }
        case Kind::CustomColor: {
            auto* b = std::get_if<ColorBinding>(&c.binding);
            c.from = b && b->get ? AsVec4(b->get()) : c.to;
            break;
        }
    }
}

void TweenPool::Apply(size_t i, float eased, bool atEnd) {
    const Hot& h = m_hot[i];
    // At the end the target value is used as it is, since the interpolation could miss it by
    // rounding. Both f and v are computed before a setter runs, as h may not survive the call.
    const float f = atEnd ? h.to : h.from + (h.to - h.from) * eased;
    if (h.kind == Kind::Field) {
        *static_cast<float*>(h.ptr) = f;
        return;
    }
    Cold& c = m_cold[h.slot];
    const Vec4 v = atEnd ? c.to : Lerp(c.from, c.to, eased);
    switch (h.kind) {
        case Kind::Field: break;
        case Kind::LocalPosition: static_cast<Transform*>(h.ptr)->SetLocalPosition(AsVec3(v)); break;
        case Kind::Position: static_cast<Transform*>(h.ptr)->SetPosition(AsVec3(v)); break;
        case Kind::LocalScale: static_cast<Transform*>(h.ptr)->SetLocalScale(AsVec3(v)); break;
        case Kind::CustomFloat:
            if (auto* b = std::get_if<FloatBinding>(&c.binding); b && b->set) b->set(f);
            break;
        case Kind::CustomVec3:
            if (auto* b = std::get_if<Vec3Binding>(&c.binding); b && b->set) b->set(AsVec3(v));
            break;
        case Kind::CustomColor:
            if (auto* b = std::get_if<ColorBinding>(&c.binding); b && b->set) b->set(AsColor(v));
            break;
    }
}

void TweenPool::Step(size_t i, float dt) {
    // Done records include those the lanes finished earlier in the same Update; skipping them
    // keeps a tween from finishing twice.
    if (m_hot[i].flags & (Dead | Done)) return;
    {
        Hot& h = m_hot[i];
        if (!ObjectTable::Resolve(h.targetId, h.targetGen)) {
            Release(h.slot);
            return;
        }
        if (h.delay > 0) {
            h.delay -= dt;
            if (h.delay > kTimeEpsilon) return;
            // Time beyond the delay goes to the tween itself: a delay of 0.5 with dt = 0.75 leaves
            // -0.25, so the tween advances by 0.25 in this step.
            dt = std::max(0.f, -h.delay);
            h.delay = 0;
        }
        if (!(h.flags & Started)) {
            const uint32_t slot = h.slot;
            const uint32_t gen = m_meta[slot].generation;
            Begin(i);
            // A getter may have killed its own tween.
            if (!m_meta[slot].live || m_meta[slot].generation != gen) return;
        }
    }
    Hot& h = m_hot[i];
    h.elapsed += dt;
    if (h.elapsed >= h.duration - kTimeEpsilon) {
        // The overshoot is kept for a chained tween: a duration of 1 reached at 1.25 passes on
        // 0.25, so chains do not lose time at frame borders.
        const float leftover = std::max(0.f, h.elapsed - h.duration);
        h.elapsed = h.duration;
        h.flags |= Done;
        const uint32_t slot = h.slot;
        // Recorded before Apply, whose setter may reallocate m_hot. If the setter kills the tween,
        // the generation no longer matches and RunFinished skips the entry.
        m_finished.push_back({slot, m_meta[slot].generation, leftover});
        Apply(i, 1, true);
    } else {
        Apply(i, Easing::Evaluate(h.ease, h.elapsed * h.invDuration), false);
    }
}

void TweenPool::ReapDestroyedTargets() {
    // Index loop: a released tween's captured state may destroy more objects.
    for (size_t k = 0; k < m_destroyed.size(); ++k) {
        const uint32_t id = m_destroyed[k];
        if (id >= m_targetHead.size()) continue;
        for (uint32_t s = m_targetHead[id]; s;) {
            const Meta& m = m_meta[s - 1];
            // Read before Release, because Unlink zeroes the links.
            const uint32_t next = m.next;
            // Checked per tween by generation, since the list is keyed by id alone and may also
            // hold tweens of a newer object with the same id.
            if (!ObjectTable::Resolve(m.targetId, m.targetGen)) Release(s - 1);
            s = next;
        }
    }
    m_destroyed.clear();
}

void TweenPool::StepLanes(float deltaTime, float unscaledDeltaTime) {
    for (size_t li = 0; li < m_lanes.size(); ++li) {
        TweenLane& lane = m_lanes[li];
        if (lane.empty()) continue;
        m_ended.clear();
        lane.Step(static_cast<Ease>(li / 2), (li % 2) ? unscaledDeltaTime : deltaTime, kTimeEpsilon, m_ended);
        // Last first: a removal moves the last entry into the hole, and that one is done with.
        for (size_t k = m_ended.size(); k-- > 0;) {
            // With five entries of which 1 and 4 ended, 4 is popped first, then entry 3 moves into
            // 1. The other way round, entry 4 would move to 1 and its recorded index would be past
            // the end.
            const uint32_t slot = lane.slot(m_ended[k]);
            // Taken before Unlane removes the entry these indices refer to.
            const float leftover = std::max(0.f, lane.elapsed(m_ended[k]) - lane.duration(m_ended[k]));
            Hot& h = m_hot[Unlane(slot)];
            h.elapsed = h.duration;
            h.flags |= Done;
            *static_cast<float*>(h.ptr) = h.to;
            m_finished.push_back({slot, m_meta[slot].generation, leftover});
        }
    }
}

void TweenPool::Update(float deltaTime, float unscaledDeltaTime) {
    // A callback that calls Update from inside an update is ignored; a nested walk would disturb
    // m_finished and m_ended.
    if (m_updating) return;
    // Must come before m_updating is set, as Compact refuses to move records during an update.
    Compact();
    m_updating = true;
    // The lanes first: what the walk below moves into them has had its step this frame. They
    // run no code of anyone's, so the targets reaped here stay alive through them.
    ReapDestroyedTargets();
    StepLanes(deltaTime, unscaledDeltaTime);
    // Fixed before the walk: records appended meanwhile are new tweens, which wait for the next
    // frame, or tweens a setter took out of a lane, which had their step there.
    const size_t n = m_hot.size();
    // Tweens of one object sit side by side (move, scale and fade started together), so the
    // last target found alive is remembered; anything that may run user code forgets it.
    uint32_t aliveId = 0, aliveGen = 0;
    for (size_t i = 0; i < n; ++i) {
        Hot& h = m_hot[i];
        const float dt = (h.flags & Unscaled) ? unscaledDeltaTime : deltaTime;
        // The common case, a running float-field tween, stays inline and calls nothing.
        if (h.kind == Kind::Field && (h.flags & ~Unscaled) == Started) {
            if (h.targetId != aliveId || h.targetGen != aliveGen) {
                if (!ObjectTable::Resolve(h.targetId, h.targetGen)) {
                    Release(h.slot);
                    aliveId = 0;
                    continue;
                }
                aliveId = h.targetId;
                aliveGen = h.targetGen;
            }
            // Stored only if the tween goes on. On its last frame h.elapsed is left alone, so that
            // Step below adds dt just once.
            const float elapsed = h.elapsed + dt;
            if (elapsed < h.duration - kTimeEpsilon) {
                h.elapsed = elapsed;
                *static_cast<float*>(h.ptr) = h.from + (h.to - h.from) * Easing::Evaluate(h.ease, elapsed * h.invDuration);
                MoveToLane(i);
                continue;
            }
        }
        Step(i, dt);
        aliveId = 0;
        // Read again because Step may have reallocated m_hot. The test wants Started and nothing
        // else but the clock flag, so waiting, finished and released records stay out of the
        // lanes, as do those with FromSet.
        const Hot& s = m_hot[i];
        if (s.kind == Kind::Field && (s.flags & ~Unscaled) == Started) MoveToLane(i);
    }
    // Completions run in the order the tweens were made, wherever they were stepped.
    if (m_finished.size() > 1)
        std::stable_sort(m_finished.begin(), m_finished.end(), [this](const Finished& a, const Finished& b) {
            return m_meta[a.slot].sequence < m_meta[b.slot].sequence;
        });
    RunFinished();
    m_updating = false;
    Compact();
}

void TweenPool::RunFinished() {
    // Index loop: a completion may start a chained tween that completes at once.
    for (size_t k = 0; k < m_finished.size(); ++k) {
        // A copy, since the callbacks below may append to m_finished or clear it.
        const Finished f = m_finished[k];
        const Meta& m = m_meta[f.slot];
        if (!m.live || m.generation != f.generation) continue;
        Cold& c = m_cold[f.slot];
        auto onComplete = std::move(c.onComplete);
        auto then = std::move(c.then);
        // Released before its callbacks run, so they see the tween as inactive and may start
        // another on the same property. The callbacks were moved out first, or Release would
        // destroy them.
        Release(f.slot);
        if (onComplete) onComplete();
        if (!then) continue;
        const Tween next = then();
        // Find brings the next tween into m_hot, where Step can use up the time its predecessor
        // left over. A stale handle, such as an empty one, ends the chain.
        if (Find(next)) Step(m_meta[next.m_slot].dense, f.leftover);
    }
    m_finished.clear();
}

void TweenPool::Kill(Tween t, bool complete) {
    if (!Live(t)) return;
    const Meta& m = m_meta[t.m_slot];
    // Completing needs a living target to write to; without one the tween is dropped and its
    // callback does not run.
    if (!complete || !ObjectTable::Resolve(m.targetId, m.targetGen)) {
        Release(t.m_slot);
        return;
    }
    Find(t);  // out of its lane, if in one
    Apply(m_meta[t.m_slot].dense, 1, true);
    if (!Live(t)) return;  // the setter killed it
    // Only onComplete is rescued. The chained function is destroyed by Release, so completing by
    // hand does not start the next tween.
    auto onComplete = std::move(m_cold[t.m_slot].onComplete);
    Release(t.m_slot);
    if (onComplete) onComplete();
}

int TweenPool::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    const uint32_t id = target->InstanceId(), gen = target->Generation();
    if (id >= m_targetHead.size()) return 0;
    int count = 0;
    if (!complete) {
        for (uint32_t s = m_targetHead[id]; s;) {
            const Meta& m = m_meta[s - 1];
            const uint32_t next = m.next;
            // The list is shared by id, so the generation picks out the tweens of this very
            // object.
            if (m.targetGen == gen) {
                Release(s - 1);
                ++count;
            }
            s = next;
        }
        return count;
    }
    // Completion callbacks may start or kill tweens, so collect first; oldest completes first.
    std::vector<Tween> tweens;
    for (uint32_t s = m_targetHead[id]; s; s = m_meta[s - 1].next)
        if (m_meta[s - 1].targetGen == gen) tweens.push_back(Tween(s - 1, m_meta[s - 1].generation));
    // Link puts new tweens at the head, so the list runs newest first and is walked backwards
    // here. The handles go stale if an earlier callback kills a later tween, which is then not
    // counted.
    for (auto it = tweens.rbegin(); it != tweens.rend(); ++it) {
        if (!Live(*it)) continue;
        Kill(*it, true);
        ++count;
    }
    return count;
}

bool TweenPool::IsTweening(const Object* target) const {
    if (!target) return false;
    const uint32_t id = target->InstanceId(), gen = target->Generation();
    if (id >= m_targetHead.size()) return false;
    for (uint32_t s = m_targetHead[id]; s; s = m_meta[s - 1].next)
        if (m_meta[s - 1].targetGen == gen) return true;
    return false;
}

void TweenPool::KillAllSilently() {
    for (uint32_t s = 0; s < m_meta.size(); ++s)
        if (m_meta[s].live) Release(s);
    m_finished.clear();
    m_destroyed.clear();
    Compact();
}

void TweenPool::Release(uint32_t slot) {
    Meta& m = m_meta[slot];
    // Makes a second release of the same slot harmless, which the free list depends on: a slot
    // entered twice would be handed to two tweens.
    if (!m.live) return;
    if (m.lane != kNoLane) {
        const uint32_t moved = m_lanes[m.lane].Remove(m.dense);
        if (moved != UINT32_MAX) m_meta[moved].dense = m.dense;
        m.lane = kNoLane;
    } else {
        m_hot[m.dense].flags |= Dead;
        ++m_holes;
    }
    Unlink(slot);
    // Must run while m still holds the target and property that form the key.
    if (m.property != 0) m_byProperty.Erase(m.targetId, m.targetGen, m.property, slot);
    m.live = false;
    // Raising the generation makes existing handles stale. On wrapping it skips 0, so no slot
    // carries generation 0.
    if (++m.generation == 0) m.generation = 1;
    --m_live;
    m_free.push_back(slot);
    Cold& c = m_cold[slot];
    // Tweens without captured state leave here, which spares the plain kinds the moves below.
    if (!c.onComplete && !c.then && c.binding.index() == 0) return;
    // Captured state is destroyed after the bookkeeping, in case a destructor re-enters.
    auto onComplete = std::move(c.onComplete);
    auto then = std::move(c.then);
    auto binding = std::move(c.binding);
    c.onComplete = nullptr;
    c.then = nullptr;
    c.binding = std::monostate{};
}

void TweenPool::Link(uint32_t slot, uint32_t targetId) {
    if (targetId >= m_targetHead.size()) m_targetHead.resize(targetId + 1, 0);
    Meta& m = m_meta[slot];
    const uint32_t head = m_targetHead[targetId];
    // Links hold slot + 1 so that 0 can mean none: slot 4 is stored as 5.
    m.prev = 0;
    m.next = head;
    if (head) m_meta[head - 1].prev = slot + 1;
    m_targetHead[targetId] = slot + 1;
}

void TweenPool::Unlink(uint32_t slot) {
    Meta& m = m_meta[slot];
    // Without a predecessor the slot is the head of its list, so the head entry moves on instead.
    if (m.prev) m_meta[m.prev - 1].next = m.next;
    else m_targetHead[m.targetId] = m.next;
    if (m.next) m_meta[m.next - 1].prev = m.prev;
    m.prev = m.next = 0;
}

void TweenPool::Compact() {
    // Dead records cost the walk little, so they are swept out only once they are a quarter
    // of the array: a few tweens ending per frame must not move all the others every frame.
    if (!m_holes || m_updating || m_holes * 4 < m_hot.size()) return;
    size_t w = 0;
    for (size_t r = 0; r < m_hot.size(); ++r) {
        if (m_hot[r].flags & Dead) continue;
        if (w != r) m_hot[w] = m_hot[r];
        // Set for every survivor, moved or not; the records keep their relative order.
        m_meta[m_hot[w].slot].dense = static_cast<uint32_t>(w);
        ++w;
    }
    m_hot.resize(w);
    m_holes = 0;
}

size_t TweenPool::PropertyIndex::Home(uint32_t targetId, uint32_t targetGen, uintptr_t property) const {
    // Field addresses differ only in a few low bits, so the key is mixed through fully.
    uint64_t h = (static_cast<uint64_t>(targetId) << 32 | targetGen) ^ (static_cast<uint64_t>(property) * 0x9E3779B97F4A7C15ull);
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    // The mask replaces a modulo and needs a power-of-two size, which Insert keeps by starting at
    // 64 and doubling.
    return static_cast<size_t>(h) & (table.size() - 1);
}

size_t TweenPool::PropertyIndex::Probe(uint32_t targetId, uint32_t targetGen, uintptr_t property) const {
    const size_t mask = table.size() - 1;
    size_t i = Home(targetId, targetGen, property);
    // Ends at the key or at the first empty entry. Insert keeps the table at most half full, so an
    // empty entry exists, but callers must rule out a table of size zero.
    while (table[i].slot) {
        const Entry& e = table[i];
        if (e.targetId == targetId && e.targetGen == targetGen && e.property == property) return i;
        i = (i + 1) & mask;
    }
    return i;
}

uint32_t TweenPool::PropertyIndex::Find(uint32_t targetId, uint32_t targetGen, uintptr_t property) const {
    if (table.empty()) return 0;
    return table[Probe(targetId, targetGen, property)].slot;
}

void TweenPool::PropertyIndex::Insert(uint32_t targetId, uint32_t targetGen, uintptr_t property, uint32_t slot) {
    // The 33rd key in a table of 64 gives 66 > 64 and doubles it to 128. An empty table takes the
    // same path and gets its first 64 entries.
    if ((count + 1) * 2 > table.size()) {
        std::vector<Entry> old;
        old.swap(table);
        table.resize(std::max<size_t>(64, old.size() * 2));
        for (const Entry& e : old)
            if (e.slot) table[Probe(e.targetId, e.targetGen, e.property)] = e;
    }
    Entry& e = table[Probe(targetId, targetGen, property)];
    // A key already present is overwritten with the new slot and does not count again.
    if (!e.slot) ++count;
    e = {targetId, targetGen, property, slot + 1};
}

void TweenPool::PropertyIndex::Erase(uint32_t targetId, uint32_t targetGen, uintptr_t property, uint32_t slot) {
    if (table.empty()) return;
    size_t hole = Probe(targetId, targetGen, property);
    // Leaves the entry alone if it names another tween; an absent key lands on an empty entry,
    // whose 0 does not match either.
    if (table[hole].slot != slot + 1) return;
    table[hole].slot = 0;
    --count;
    // Shift later members of the probe run back, so no lookup stops early at the new hole.
    const size_t mask = table.size() - 1;
    for (size_t j = (hole + 1) & mask; table[j].slot; j = (j + 1) & mask) {
        const size_t home = Home(table[j].targetId, table[j].targetGen, table[j].property);
        // An entry stays if its home lies after the hole and up to j, going round the end. With
        // the hole at 3 and j = 5, home 4 stays but home 2 moves to 3. With the hole at 62 and j =
        // 1, home 63 stays and home 62 moves.
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (stays) continue;
        table[hole] = table[j];
        table[j].slot = 0;
        hole = j;
    }
}

}  // namespace kw
