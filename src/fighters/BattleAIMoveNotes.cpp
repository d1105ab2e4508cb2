#include "fighters/BattleAIMoveNotes.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "fighters/btPlayer.h"
#include "math/tbShape.h"

namespace {

/// A chain of a move's states is followed this far (a wind-up, the strike, the recovery).
constexpr int32 kNotesChainLimit = 4;
/// How much a new sighting moves a duration kept from the earlier ones.
constexpr f32 kNotesBlend = 0.5f;

const void* NotesKind(const btPlayer* fighter) {
    return fighter->GetAnim() ? fighter->GetAnim()->GetBundle() : nullptr;
}

bool NotesOwnState(int32 state) { return state >= btPlayer::kStateFirstOwn; }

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

f32 BattleAIMoveNotes::ChainStrike(const void* kind, int32 state, f32 elapsed, const Note** striking) const {
    f32 wait = 0.0f;
    for (int32 step = 0; step < kNotesChainLimit && NotesOwnState(state); ++step) {
        const Note* n = FindKind(kind, state);
        if (!n) return -1.0f;
        if (n->strikeAt >= elapsed) {
            if (striking) *striking = n;
            return wait + n->strikeAt - elapsed;
        }
        if (n->duration < 0.0f || n->next < 0) return -1.0f;
        wait += std::max(0.0f, n->duration - elapsed);
        elapsed = 0.0f;
        state = n->next;
    }
    return -1.0f;
}

void BattleAIMoveNotes::Watch(int32 slot, const btPlayer* fighter) {
    if (slot < 0 || slot >= kMaxWatched || !fighter || !NotesKind(fighter)) return;
    Watched& w = m_watched[slot];
    const int32 state = fighter->GetState().GetState();
    const f32 time = fighter->GetState().GetTimeInState();
    const void* kind = NotesKind(fighter);
    if (state != w.state || time < w.time) {
        // The state the fighter left: how long it lasted and what came after.
        if (NotesOwnState(w.state)) {
            Note* left = FindOrAdd(kind, w.state);
            left->duration = left->duration < 0.0f ? w.time : left->duration + kNotesBlend * (w.time - left->duration);
            left->next = state;
        }
        if (NotesOwnState(state)) FindOrAdd(kind, state)->from = w.state;
        w.state = state;
        w.entry = fighter->GetPosition();
        w.facing = fighter->IsFacingLeft() ? -1.0f : 1.0f;
    }
    w.time = time;
    if (!NotesOwnState(state)) return;
    const CombatCore& core = fighter->GetCombat();
    const AttackShape* shape = core.GetAttackShape();
    const tbShape* box = shape && core.IsAttackEnabled() ? shape->GetBox(0) : nullptr;
    if (!box) return;
    Note* note = FindOrAdd(kind, state);
    const tbVector3 at = box->GetCenterRef() - w.entry;
    const tbVector3& half = box->GetHalfExtentsRef();
    const tbVector3 low(at.x * w.facing - half.x, at.y - half.y, 0.0f),
        high(at.x * w.facing + half.x, at.y + half.y, 0.0f);
    if (note->strikeAt < 0.0f) {
        note->low = low;
        note->high = high;
    } else {
        note->low = tbVector3(std::min(note->low.x, low.x), std::min(note->low.y, low.y), 0.0f);
        note->high = tbVector3(std::max(note->high.x, high.x), std::max(note->high.y, high.y), 0.0f);
    }
    note->lastStrike = std::max(note->lastStrike, time);
    if (note->strikeAt < 0.0f || time < note->strikeAt) note->strikeAt = time;
}

BattleAIMoveNotes::Strike BattleAIMoveNotes::NextStrike(const btPlayer* fighter) const {
    Strike out;
    if (!fighter || !NotesKind(fighter)) return out;
    const Note* striking = nullptr;
    out.time = ChainStrike(NotesKind(fighter), fighter->GetState().GetState(), fighter->GetState().GetTimeInState(),
                           &striking);
    if (!striking) return out;
    const f32 facing = fighter->IsFacingLeft() ? -1.0f : 1.0f;
    const tbVector3 mid = (striking->low + striking->high) * 0.5f;
    out.centre = fighter->GetPosition() + tbVector3(mid.x * facing, mid.y, 0.0f);
    out.half = (striking->high - striking->low) * 0.5f;
    return out;
}

f32 BattleAIMoveNotes::RecoveryLeft(const btPlayer* fighter) const {
    if (!fighter) return 0.0f;
    int32 state = fighter->GetState().GetState();
    f32 elapsed = fighter->GetState().GetTimeInState();
    // Open only after the move's strike: later in a state that struck, or in one that follows
    // a striking state without striking itself.
    const Note* n = Find(fighter, state);
    if (!n || n->duration < 0.0f) return 0.0f;
    const Note* before = n->from >= 0 ? Find(fighter, n->from) : nullptr;
    const bool after = n->lastStrike >= 0.0f ? elapsed > n->lastStrike : (before && before->strikeAt >= 0.0f);
    if (!after) return 0.0f;
    f32 left = 0.0f;
    for (int32 step = 0; step < kNotesChainLimit && n; ++step) {
        if (step > 0 && n->strikeAt >= 0.0f) break;
        if (n->duration < 0.0f) break;
        left += std::max(0.0f, n->duration - elapsed);
        elapsed = 0.0f;
        n = NotesOwnState(n->next) ? Find(fighter, n->next) : nullptr;
    }
    return left;
}

f32 BattleAIMoveNotes::QuickestStrike(const btPlayer* fighter) const {
    const void* kind = fighter ? NotesKind(fighter) : nullptr;
    f32 best = -1.0f;
    for (const Note& n : m_notes) {
        // From the first state of a move, the one entered from outside the fighter's moves.
        if (n.kind != kind || NotesOwnState(n.from)) continue;
        const f32 t = ChainStrike(kind, n.state, 0.0f, nullptr);
        if (t >= 0.0f && (best < 0.0f || t < best)) best = t;
    }
    return best;
}

bool BattleAIMoveNotes::GetReach(const btPlayer* fighter, tbVector3* low, tbVector3* high) const {
    const void* kind = fighter ? NotesKind(fighter) : nullptr;
    bool any = false;
    for (const Note& n : m_notes) {
        if (n.kind != kind || n.strikeAt < 0.0f) continue;
        *low = any ? tbVector3(std::min(low->x, n.low.x), std::min(low->y, n.low.y), 0.0f) : n.low;
        *high = any ? tbVector3(std::max(high->x, n.high.x), std::max(high->y, n.high.y), 0.0f) : n.high;
        any = true;
    }
    return any;
}
