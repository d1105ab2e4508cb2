#include "fighters/BattleAIMoveNotes.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "enemies/Projectile.h"
#include "fighters/btPlayer.h"
#include "heroes/FighterData.h"
#include "math/tbShape.h"

namespace {

/// A chain of a move's states is followed this far (a wind-up, the strike, the recovery).
constexpr int32 kNotesChainLimit = 4;
/// The half size taken for an object of a fighter's own that has no attack box.
constexpr f32 kNotesObjectHalf = 1.0f;
/// Strikes this close in time are kept as one.
constexpr f32 kNotesStrikeMerge = 0.02f;
/// A state whose length varies more than this gives no sure time for what follows it.
constexpr f32 kNotesSureSpread = 0.1f;
/// A move begun at least once in this many of a fighter's starts is one it uses often.
constexpr int32 kNotesOftenShare = 10;
/// How far a slower start moves a fighter's patience.
constexpr f32 kNotesPatienceBlend = 0.1f;
/// How much a new sighting moves a duration kept from the earlier ones.
constexpr f32 kNotesBlend = 0.5f;
/// A box the notes saw this near the moment the move is at now should be there now.
constexpr f32 kNotesBoxDue = 1.0f / 30.0f;

/// Whose notes: the fighter in its slot, in its present form (a transformed fighter's states
/// are other moves).
BattleAIMoveNotes::Key NotesKind(const btPlayer* fighter) {
    return {fighter->GetAnim() ? fighter->GetAnim()->GetBundle() : nullptr, fighter->GetPlayerIndex()};
}

bool NotesOwnState(int32 state) { return state >= btPlayer::kStateFirstOwn; }

/// The box of a sample `elapsed` into a state that began at `at` facing `facing`, in the
/// world: a box the fighter strikes with goes along with it as the state takes it on.
void NotesWorldBox(const BattleAIMoveNotes::Note& n, const BattleAIMoveNotes::StrikeSample& s, const tbVector3& at,
                   f32 facing, tbVector3* centre, tbVector3* half) {
    tbVector3 base = at;
    if (s.attached && n.duration > 0.0f) {
        const f32 share = std::min(1.0f, s.time / n.duration);
        base = base + tbVector3(n.travel.x * facing * share, n.travel.y * share, 0.0f);
    }
    const f32 midX = 0.5f * (s.low.x + s.high.x), midY = 0.5f * (s.low.y + s.high.y);
    *centre = base + tbVector3(midX * facing, midY, 0.0f);
    *half = tbVector3(0.5f * (s.high.x - s.low.x), 0.5f * (s.high.y - s.low.y), 0.0f);
}

bool NotesBoxesMeet(const tbVector3& a, const tbVector3& ah, const tbVector3& b, const tbVector3& bh) {
    return std::fabs(a.x - b.x) <= ah.x + bh.x && std::fabs(a.y - b.y) <= ah.y + bh.y;
}

}  // namespace

void BattleAIMoveNotes::Clear() {
    m_notes.clear();
    for (Watched& w : m_watched) w = Watched();
}

BattleAIMoveNotes::Note* BattleAIMoveNotes::FindOrAdd(Key kind, int32 state) {
    for (Note& n : m_notes) {
        if (n.kind == kind.kind && n.slot == kind.slot && n.state == state) return &n;
    }
    Note n;
    n.kind = kind.kind;
    n.slot = kind.slot;
    n.state = state;
    m_notes.push_back(n);
    return &m_notes.back();
}

const BattleAIMoveNotes::Note* BattleAIMoveNotes::FindKind(Key kind, int32 state) const {
    for (const Note& n : m_notes) {
        if (n.kind == kind.kind && n.slot == kind.slot && n.state == state) return &n;
    }
    return nullptr;
}

const BattleAIMoveNotes::Note* BattleAIMoveNotes::Find(const btPlayer* fighter, int32 state) const {
    return fighter ? FindKind(NotesKind(fighter), state) : nullptr;
}

void BattleAIMoveNotes::Watch(int32 slot, const btPlayer* fighter, f32 dt) {
    if (slot < 0 || slot >= kMaxWatched || !fighter || !NotesKind(fighter).kind) return;
    Watched& w = m_watched[slot];
    const int32 state = fighter->GetState().GetState();
    const f32 time = fighter->GetState().GetTimeInState();
    Key kind = NotesKind(fighter);
    const bool entered = state != w.state || time < w.time;
    if (entered) {
        // The state the fighter left: how long it lasted and what came after.
        if (NotesOwnState(w.state)) {
            Note* left = FindOrAdd(kind, w.state);
            left->duration = left->duration < 0.0f ? w.time : left->duration + kNotesBlend * (w.time - left->duration);
            left->shortest = left->shortest < 0.0f ? w.time : std::min(left->shortest, w.time);
            left->longest = std::max(left->longest, w.time);
            left->next = state;
            const tbVector3 moved = fighter->GetPosition() - w.entry;
            const tbVector3 ahead(moved.x * w.facing, moved.y, 0.0f);
            left->travel = left->duration == w.time ? ahead : left->travel + (ahead - left->travel) * kNotesBlend;
            left->farthest = std::max(left->farthest, std::fabs(ahead.x));
        }
        if (NotesOwnState(state)) FindOrAdd(kind, state)->from = w.state;
        if (NotesOwnState(state) && !NotesOwnState(w.state) && state < kCountedStates) {
            ++w.starts[state];
            ++w.startCount;
            // Its patience follows a quicker start at once and a slower one a little.
            const f32 gap = w.freeFor;
            w.patience = w.patience < 0.0f
                             ? gap
                             : w.patience + (gap - w.patience) * (gap < w.patience ? kNotesBlend : kNotesPatienceBlend);
        }
        w.state = state;
        w.entry = fighter->GetPosition();
        w.facing = fighter->IsFacingLeft() ? -1.0f : 1.0f;
    }
    w.time = time;
    w.clock += dt;
    w.freeFor = !NotesOwnState(state) && fighter->CanAct() ? w.freeFor + dt : 0.0f;
    WatchObjects(&w, fighter);
    if (!NotesOwnState(state)) return;
    Note* note = FindOrAdd(kind, state);
    const CombatCore& core = fighter->GetCombat();
    const AttackShape* shape = core.GetAttackShape();
    const tbShape* box = shape && core.IsAttackEnabled() ? shape->GetBox(0) : nullptr;
    if (!box) return;
    const tbVector3 at = box->GetCenterRef() - fighter->GetPosition();
    const tbVector3& half = box->GetHalfExtentsRef();
    StrikeSample strike;
    strike.time = time;
    strike.low = tbVector3(at.x * w.facing - half.x, at.y - half.y, 0.0f);
    strike.high = tbVector3(at.x * w.facing + half.x, at.y + half.y, 0.0f);
    strike.performance = w.clock - time;
    AddStrike(note, strike);
}

void BattleAIMoveNotes::AddStrike(Note* note, const StrikeSample& strike) {
    note->lastStrike = std::max(note->lastStrike, strike.time);
    if (strike.attached) note->lastBodyStrike = std::max(note->lastBodyStrike, strike.time);
    if (note->strikeAt < 0.0f || strike.time < note->strikeAt) note->strikeAt = strike.time;
    // Into the sample of its kind seen nearest in time, when it is near enough or there is no
    // room left.
    int32 nearest = -1;
    for (int32 i = 0; i < note->strikeCount; ++i) {
        const StrikeSample& s = note->strikes[i];
        if (s.attached != strike.attached) continue;
        if (nearest < 0 || std::fabs(s.time - strike.time) < std::fabs(note->strikes[nearest].time - strike.time))
            nearest = i;
    }
    if (nearest < 0 ||
        (std::fabs(note->strikes[nearest].time - strike.time) > kNotesStrikeMerge && note->strikeCount < kMaxStrikes)) {
        if (note->strikeCount < kMaxStrikes) note->strikes[note->strikeCount++] = strike;
        return;
    }
    StrikeSample& s = note->strikes[nearest];
    s.time = std::min(s.time, strike.time);
    if (std::fabs(s.performance - strike.performance) < kNotesStrikeMerge) {
        // The same performance: the box is all it struck.
        s.low = tbVector3(std::min(s.low.x, strike.low.x), std::min(s.low.y, strike.low.y), 0.0f);
        s.high = tbVector3(std::max(s.high.x, strike.high.x), std::max(s.high.y, strike.high.y), 0.0f);
        return;
    }
    s.low = s.low + (strike.low - s.low) * kNotesBlend;
    s.high = s.high + (strike.high - s.high) * kNotesBlend;
    s.performance = strike.performance;
}

void BattleAIMoveNotes::WatchObjects(Watched* w, const btPlayer* fighter) {
    Key kind = NotesKind(fighter);
    Thrown now[kMaxObjects];
    int32 count = 0;
    const FighterData& refs = fighter->GetObjectRefs();
    for (int32 group = 0; group < FighterData::kGroupCount; ++group) {
        for (int32 i = 0; i < FighterData::GetCapacity(group) && count < kMaxObjects; ++i) {
            const tbActor* object = refs.Get(group, i);
            if (!object || object->IsDestroyPending()) continue;
            Thrown& t = now[count++];
            t = Thrown();
            // The reference registers itself with the object and changes nothing of it.
            t.object.Set(const_cast<tbActor*>(object));
            bool known = false;
            for (int32 k = 0; k < w->objectCount && !known; ++k) {
                if (w->objects[k].object.Get() != object || object->GetClock() < w->objects[k].clock) continue;
                t = w->objects[k];
                known = true;
            }
            t.clock = object->GetClock();
            // New: it belongs to the move the fighter is making, if it is making one.
            if (!known && NotesOwnState(w->state)) {
                t.state = w->state;
                t.entry = w->entry;
                t.facing = w->facing;
                t.began = w->clock - w->time;
            }
            if (t.state < 0) continue;
            // Where it strikes: a shot's own attack box, else a box round it.
            tbVector3 at = object->GetPosition() - t.entry;
            tbVector3 half(kNotesObjectHalf, kNotesObjectHalf, 0.0f);
            const auto* shot = dynamic_cast<const Projectile*>(object);
            const AttackShape* shape = shot ? shot->GetCombat().GetAttackShape() : nullptr;
            if (const tbShape* box = shape ? shape->GetBox(0) : nullptr) {
                at = box->GetCenterRef() - t.entry;
                half = box->GetHalfExtentsRef();
            }
            StrikeSample strike;
            strike.time = w->clock - t.began;
            strike.low = tbVector3(at.x * t.facing - half.x, at.y - half.y, 0.0f);
            strike.high = tbVector3(at.x * t.facing + half.x, at.y + half.y, 0.0f);
            strike.attached = false;
            strike.performance = t.began;
            AddStrike(FindOrAdd(kind, t.state), strike);
        }
    }
    for (int32 k = 0; k < count; ++k) w->objects[k] = now[k];
    w->objectCount = count;
}

bool BattleAIMoveNotes::HasStrikeBox(const btPlayer* fighter) {
    const AttackShape* shape = fighter->GetCombat().GetAttackShape();
    if (!shape || !fighter->GetCombat().IsAttackEnabled()) return false;
    for (int32 i = 0; i < CombatShape::kCombatShapeCount; ++i)
        if (shape->GetBox(i)) return true;
    return false;
}

BattleAIMoveNotes::Strike BattleAIMoveNotes::NextStrike(int32 slot, const btPlayer* fighter, const tbVector3& centre,
                                                        const tbVector3& half, f32 horizon) const {
    if (!fighter || !NotesKind(fighter).kind || slot < 0 || slot >= kMaxWatched) return Strike();
    const Watched& w = m_watched[slot];
    const int32 state = fighter->GetState().GetState();
    // The state it is in strikes about where it began; a state still to come, about where the
    // fighter is now.
    const bool same = w.state == state;
    const tbVector3 from = same ? w.entry : fighter->GetPosition();
    const f32 facing = same ? w.facing : (fighter->IsFacingLeft() ? -1.0f : 1.0f);
    TargetBox target;
    target.centre = centre;
    target.half = half;
    const f32 elapsed = fighter->GetState().GetTimeInState();
    // A blow the notes saw at this moment of the move, with no attack box now, does not come in
    // this performance (the frames that carry it were cut short or skipped).
    bool spent = false;
    const Note* n = HasStrikeBox(fighter) ? nullptr : FindKind(NotesKind(fighter), state);
    for (int32 i = 0; n && i < n->strikeCount && !spent; ++i)
        spent = n->strikes[i].attached && std::fabs(n->strikes[i].time - elapsed) <= kNotesBoxDue;
    return FollowChain(NotesKind(fighter), state, elapsed, {from, facing}, target,
                       {horizon, fighter->CanAIThrow(), spent});
}

BattleAIMoveNotes::Strike BattleAIMoveNotes::StrikeOfMove(const btPlayer* fighter, int32 state, const MoveStart& start,
                                                          const TargetBox& target, f32 horizon, bool* known) const {
    const Note* n = fighter && NotesOwnState(state) ? FindKind(NotesKind(fighter), state) : nullptr;
    *known = n && n->duration >= 0.0f;
    if (!*known) return Strike();
    Look look;
    look.horizon = horizon;
    return FollowChain(NotesKind(fighter), state, 0.0f, start, target, look);
}

BattleAIMoveNotes::Strike BattleAIMoveNotes::FollowChain(Key kind, int32 state, f32 elapsed, MoveStart start,
                                                         const TargetBox& target, const Look& look) const {
    Strike out;
    f32 wait = 0.0f;
    for (int32 step = 0; step < kNotesChainLimit && NotesOwnState(state) && wait <= look.horizon; ++step) {
        const Note* n = FindKind(kind, state);
        if (!n) return out;
        for (int32 i = 0; i < n->strikeCount; ++i) {
            const StrikeSample& s = n->strikes[i];
            if (s.time < elapsed || (!s.attached && !look.thrown) || (s.attached && look.spent && step == 0)) continue;
            tbVector3 at, size;
            NotesWorldBox(*n, s, start.from, start.facing, &at, &size);
            const f32 t = wait + s.time - elapsed;
            const tbVector3 there = target.centre + target.velocity * t + target.acceleration * (0.5f * t * t);
            if (t <= look.horizon && NotesBoxesMeet(at, size, there, target.half) && (out.time < 0.0f || t < out.time))
                out.time = t;
        }
        if (out.time >= 0.0f || n->duration < 0.0f || n->next < 0) return out;
        // The soonest it may end, and whether that is when it ends.
        wait += std::max(0.0f, n->shortest - elapsed);
        if (n->longest - n->shortest > kNotesSureSpread) out.sure = false;
        elapsed = 0.0f;
        start.from = start.from + tbVector3(n->travel.x * start.facing, n->travel.y, 0.0f);
        state = n->next;
    }
    return out;
}

bool BattleAIMoveNotes::QuickReach(int32 slot, const btPlayer* fighter, f32 within, f32 farthest, Reach* out) const {
    if (!fighter) return false;
    const Key kind = NotesKind(fighter);
    if (!kind.kind || slot < 0 || slot >= kMaxWatched) return false;
    const Watched& w = m_watched[slot];
    // A thrower with all it throws still out strikes next with its own boxes alone.
    const bool thrown = fighter->CanAIThrow();
    bool any = false;
    for (const Note& n : m_notes) {
        if (!(n.kind == kind.kind && n.slot == kind.slot) || n.strikeAt < 0.0f || n.strikeAt > within ||
            NotesOwnState(n.from))
            continue;
        if (n.state >= kCountedStates || w.starts[n.state] * kNotesOftenShare < w.startCount) continue;
        for (int32 i = 0; i < n.strikeCount; ++i) {
            const StrikeSample& s = n.strikes[i];
            tbVector3 centre, half;
            NotesWorldBox(n, s, tbVector3(), 1.0f, &centre, &half);
            const tbVector3 low = centre - half, high = centre + half;
            if (s.time > within || high.x > farthest || (!s.attached && !thrown)) continue;
            if (!any) {
                out->low = low;
                out->high = high;
                out->startup = s.time;
                any = true;
                continue;
            }
            out->low = tbVector3(std::min(out->low.x, low.x), std::min(out->low.y, low.y), 0.0f);
            out->high = tbVector3(std::max(out->high.x, high.x), std::max(out->high.y, high.y), 0.0f);
            out->startup = std::min(out->startup, s.time);
        }
    }
    return any;
}

f32 BattleAIMoveNotes::RecoveryLeft(const btPlayer* fighter) const {
    if (!fighter) return 0.0f;
    f32 elapsed = fighter->GetState().GetTimeInState();
    // Open only after the move's strike: later in a state that struck, or in one that follows
    // a striking state without striking itself.
    const Note* n = Find(fighter, fighter->GetState().GetState());
    if (!n || n->duration < 0.0f) return 0.0f;
    const Note* before = n->from >= 0 ? Find(fighter, n->from) : nullptr;
    // A thrower is open once its throw is out: the shot flies on without it.
    const bool after = n->strikeAt >= 0.0f ? elapsed > n->lastBodyStrike : (before && before->strikeAt >= 0.0f);
    if (!after) return 0.0f;
    f32 left = 0.0f;
    for (int32 step = 0; step < kNotesChainLimit && n; ++step) {
        if ((step > 0 && n->strikeAt >= 0.0f) || n->duration < 0.0f) break;
        left += std::max(0.0f, n->duration - elapsed);
        elapsed = 0.0f;
        n = NotesOwnState(n->next) ? Find(fighter, n->next) : nullptr;
    }
    return left;
}
