#include "fighters/BattleAIMoveNotes.h"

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
constexpr f32 kNotesStrikeMerge = 0.05f;
/// A state whose length varies more than this gives no sure time for what follows it.
constexpr f32 kNotesSureSpread = 0.1f;
/// How much a new sighting moves a duration kept from the earlier ones.
constexpr f32 kNotesBlend = 0.5f;

const void* NotesKind(const btPlayer* fighter) {
    return fighter->GetAnim() ? fighter->GetAnim()->GetBundle() : nullptr;
}

bool NotesOwnState(int32 state) { return state >= btPlayer::kStateFirstOwn; }

/// The box of a sample ahead of a fighter standing at `at` facing `facing`, in the world.
void NotesWorldBox(const BattleAIMoveNotes::StrikeSample& s, const tbVector3& at, f32 facing, tbVector3* centre,
                   tbVector3* half) {
    const f32 midX = 0.5f * (s.low.x + s.high.x), midY = 0.5f * (s.low.y + s.high.y);
    *centre = at + tbVector3(midX * facing, midY, 0.0f);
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

BattleAIMoveNotes::Note* BattleAIMoveNotes::FindOrAdd(const void* kind, int32 state) {
    for (Note& n : m_notes) {
        if (n.kind == kind && n.state == state) return &n;
    }
    Note n;
    n.kind = kind;
    n.state = state;
    m_notes.push_back(n);
    return &m_notes.back();
}

const BattleAIMoveNotes::Note* BattleAIMoveNotes::FindKind(const void* kind, int32 state) const {
    for (const Note& n : m_notes) {
        if (n.kind == kind && n.state == state) return &n;
    }
    return nullptr;
}

const BattleAIMoveNotes::Note* BattleAIMoveNotes::Find(const btPlayer* fighter, int32 state) const {
    return fighter ? FindKind(NotesKind(fighter), state) : nullptr;
}

void BattleAIMoveNotes::Watch(int32 slot, const btPlayer* fighter, f32 dt) {
    if (slot < 0 || slot >= kMaxWatched || !fighter || !NotesKind(fighter)) return;
    Watched& w = m_watched[slot];
    const int32 state = fighter->GetState().GetState();
    const f32 time = fighter->GetState().GetTimeInState();
    const void* kind = NotesKind(fighter);
    const bool entered = state != w.state || time < w.time;
    if (entered) {
        // The state the fighter left: how long it lasted and what came after.
        if (NotesOwnState(w.state)) {
            Note* left = FindOrAdd(kind, w.state);
            left->duration = left->duration < 0.0f ? w.time : left->duration + kNotesBlend * (w.time - left->duration);
            left->shortest = left->shortest < 0.0f ? w.time : std::min(left->shortest, w.time);
            left->longest = std::max(left->longest, w.time);
            left->next = state;
        }
        if (NotesOwnState(state)) FindOrAdd(kind, state)->from = w.state;
        w.state = state;
        w.entry = fighter->GetPosition();
        w.facing = fighter->IsFacingLeft() ? -1.0f : 1.0f;
    }
    w.time = time;
    w.clock += dt;
    WatchObjects(&w, fighter);
    if (!NotesOwnState(state)) return;
    Note* note = FindOrAdd(kind, state);
    const CombatCore& core = fighter->GetCombat();
    const AttackShape* shape = core.GetAttackShape();
    const tbShape* box = shape && core.IsAttackEnabled() ? shape->GetBox(0) : nullptr;
    if (!box) return;
    const tbVector3 at = box->GetCenterRef() - w.entry;
    const tbVector3& half = box->GetHalfExtentsRef();
    AddStrike(note, time, tbVector3(at.x * w.facing - half.x, at.y - half.y, 0.0f),
              tbVector3(at.x * w.facing + half.x, at.y + half.y, 0.0f));
}

void BattleAIMoveNotes::AddStrike(Note* note, f32 time, const tbVector3& low, const tbVector3& high) {
    note->lastStrike = std::max(note->lastStrike, time);
    if (note->strikeAt < 0.0f || time < note->strikeAt) note->strikeAt = time;
    // Into the sample seen nearest in time, when it is near enough or there is no room left.
    int32 nearest = -1;
    for (int32 i = 0; i < note->strikeCount; ++i) {
        if (nearest < 0 || std::fabs(note->strikes[i].time - time) < std::fabs(note->strikes[nearest].time - time))
            nearest = i;
    }
    if (nearest < 0 ||
        (std::fabs(note->strikes[nearest].time - time) > kNotesStrikeMerge && note->strikeCount < kMaxStrikes)) {
        StrikeSample& s = note->strikes[note->strikeCount++];
        s.time = time;
        s.low = low;
        s.high = high;
        return;
    }
    StrikeSample& s = note->strikes[nearest];
    s.time = std::min(s.time, time);
    s.low = tbVector3(std::min(s.low.x, low.x), std::min(s.low.y, low.y), 0.0f);
    s.high = tbVector3(std::max(s.high.x, high.x), std::max(s.high.y, high.y), 0.0f);
}

void BattleAIMoveNotes::WatchObjects(Watched* w, const btPlayer* fighter) {
    const void* kind = NotesKind(fighter);
    Thrown now[kMaxObjects];
    int32 count = 0;
    const FighterData& refs = fighter->GetObjectRefs();
    for (int32 group = 0; group < FighterData::kGroupCount; ++group) {
        for (int32 i = 0; i < FighterData::GetCapacity(group) && count < kMaxObjects; ++i) {
            const tbActor* object = refs.Get(group, i);
            if (!object || object->IsDestroyPending()) continue;
            Thrown& t = now[count++];
            t.object = object;
            bool known = false;
            for (int32 k = 0; k < w->objectCount && !known; ++k) {
                if (w->objects[k].object != object) continue;
                t = w->objects[k];
                known = true;
            }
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
            AddStrike(FindOrAdd(kind, t.state), w->clock - t.began,
                      tbVector3(at.x * t.facing - half.x, at.y - half.y, 0.0f),
                      tbVector3(at.x * t.facing + half.x, at.y + half.y, 0.0f));
        }
    }
    for (int32 k = 0; k < count; ++k) w->objects[k] = now[k];
    w->objectCount = count;
}

BattleAIMoveNotes::Strike BattleAIMoveNotes::NextStrike(int32 slot, const btPlayer* fighter, const tbVector3& centre,
                                                        const tbVector3& half, f32 horizon) const {
    Strike out;
    if (!fighter || !NotesKind(fighter) || slot < 0 || slot >= kMaxWatched) return out;
    const void* kind = NotesKind(fighter);
    const Watched& w = m_watched[slot];
    int32 state = fighter->GetState().GetState();
    f32 elapsed = fighter->GetState().GetTimeInState();
    // The state it is in strikes about where it began; a state still to come, about where the
    // fighter is now.
    tbVector3 from = w.state == state ? w.entry : fighter->GetPosition();
    f32 facing = w.state == state ? w.facing : (fighter->IsFacingLeft() ? -1.0f : 1.0f);
    f32 wait = 0.0f;
    for (int32 step = 0; step < kNotesChainLimit && NotesOwnState(state) && wait <= horizon; ++step) {
        const Note* n = FindKind(kind, state);
        if (!n) return out;
        for (int32 i = 0; i < n->strikeCount; ++i) {
            const StrikeSample& s = n->strikes[i];
            if (s.time < elapsed) continue;
            tbVector3 at, size;
            NotesWorldBox(s, from, facing, &at, &size);
            const f32 t = wait + s.time - elapsed;
            if (t <= horizon && NotesBoxesMeet(at, size, centre, half) && (out.time < 0.0f || t < out.time))
                out.time = t;
        }
        if (out.time >= 0.0f || n->duration < 0.0f || n->next < 0) return out;
        // The soonest it may end, and whether that is when it ends.
        wait += std::max(0.0f, n->shortest - elapsed);
        if (n->longest - n->shortest > kNotesSureSpread) out.sure = false;
        elapsed = 0.0f;
        state = n->next;
        from = fighter->GetPosition();
        facing = fighter->IsFacingLeft() ? -1.0f : 1.0f;
    }
    return out;
}

f32 BattleAIMoveNotes::RecoveryLeft(const btPlayer* fighter) const {
    if (!fighter) return 0.0f;
    f32 elapsed = fighter->GetState().GetTimeInState();
    // Open only after the move's strike: later in a state that struck, or in one that follows
    // a striking state without striking itself.
    const Note* n = Find(fighter, fighter->GetState().GetState());
    if (!n || n->duration < 0.0f) return 0.0f;
    const Note* before = n->from >= 0 ? Find(fighter, n->from) : nullptr;
    const bool after = n->lastStrike >= 0.0f ? elapsed > n->lastStrike : (before && before->strikeAt >= 0.0f);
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
