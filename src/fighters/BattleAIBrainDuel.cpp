// The timing of a computer brain's fight: how soon each of its rows would strike the target
// (from what it has seen its own moves do), how soon the target could strike back, when a row
// is safe to start, and how far to keep from a free opponent.
#include "fighters/BattleAIBrain.h"

#include <algorithm>
#include <cmath>

#include "combat/AttackShape.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/btPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"

namespace {

/// A row's startup before the brain has measured it: its time and this.
constexpr f32 kDuelDefaultStartup = 0.05f;
constexpr f32 kDuelWatchLimit = 3.0f;
/// A move's recovery is looked for this far ahead.
constexpr f32 kDuelRecoveryLook = 0.6f;
/// A row is started only when it strikes at least this much before the opponent can.
constexpr f32 kDuelTradeMargin = 0.05f;
/// A foe standing free this long is waiting for the fighter to start: a tapping person starts a
/// swing every fifth of a second.
constexpr f32 kDuelWaitingFoe = 1.5f;
/// How long a brain of no skill takes to see an opening, and the chance that it takes one at
/// all (the skill blends it to 1).
constexpr f32 kDuelSightSlow = 0.25f;
constexpr f32 kDuelTakeBase = 0.15f;
/// How long a parry's stance catches hits, and how long one that caught nothing keeps a
/// fighter from acting.
constexpr f32 kDuelStanceTime = 0.38333f;
constexpr f32 kDuelMissTime = 0.31667f;
/// What a row is taken to be worth before it has been tried, and how many tries that guess
/// weighs as.
constexpr f32 kDuelFirstSuccess = 0.5f;
constexpr f32 kDuelOutcomePrior = 2.0f;
/// A brain of full skill starts at once only rows that go well at least this often.
constexpr f32 kDuelSureSuccess = 0.2f;
/// A row never used yet is worth this share more than a worn one.
constexpr f32 kDuelRarity = 0.5f;
/// A strike this soon after a move's start makes the move a quick one.
constexpr f32 kDuelQuickWithin = 0.2f;
/// An opponent whose quick moves the brain has not seen yet: their soonest strike, and the box
/// they reach (ahead of it).
constexpr f32 kDuelQuickStartup = 0.07f;
constexpr f32 kDuelQuickAhead = 2.5f;
constexpr f32 kDuelQuickBehind = 0.5f;
constexpr f32 kDuelQuickHeight = 1.5f;
/// An opponent seen beginning this many moves has shown its quick ones, if it has any.
constexpr int32 kDuelSeenStarts = 3;
/// Until then, the opponent is taken to have quick moves for its first seconds in sight.
constexpr f32 kDuelFirstLook = 2.0f;
/// How far ahead a row's strikes are looked for.
constexpr f32 kDuelHorizon = 1.0f;
/// A fighter lately struck bursts free this long before its move starts.
constexpr f32 kDuelBurstHold = 1.0f / 15.0f;
/// A press starts its move on the next frame.
constexpr f32 kDuelPressLatency = 1.0f / 60.0f;
/// An opponent's approach is reckoned at no slower than this (world units a second).
constexpr f32 kDuelSlowestRun = 2.0f;
/// Beyond this reach an opponent's quick moves are shots: no standing off keeps out of them.
constexpr f32 kDuelSpacingReach = 7.0f;
/// A brain keeping its distance stands this far outside the opponent's reach.
constexpr f32 kDuelSpacingMargin = 0.5f;
/// The runs toward the target a brain weighs before a row (seconds), and how near it runs.
constexpr f32 kDuelCloseSteps[] = {0.05f, 0.1f, 0.15f, 0.2f, 0.3f};
constexpr f32 kDuelCloseNearest = 0.6f;
/// Nothing that can strike is taken as this far off.
constexpr f32 kDuelNever = 10.0f;

f32 DuelRoll() { return tbRandom::UnitF(); }

/// Whether a state of the fighter's own begins a move (it came from a free state).
bool DuelStartsMove(const BattleAIMoveNotes::Note* note) {
    return note && note->duration >= 0.0f && note->from < btPlayer::kStateFirstOwn;
}

}  // namespace

f32 BattleAIBrain::RarityBonus(int32 row) const {
    const int32 uses = row >= 0 && row < BattleAIAttacks::kMaxRows ? m_rowUses[row] : 0;
    return 1.0f + kDuelRarity / f32(1 + uses);
}

f32 BattleAIBrain::RowSuccess(int32 row) const {
    if (row < 0 || row >= BattleAIAttacks::kMaxRows) return kDuelFirstSuccess;
    const RowOutcome& o = m_rowOutcomes[row];
    const f32 n = f32(o.tries) + kDuelOutcomePrior;
    return (f32(o.hits) + kDuelFirstSuccess * kDuelOutcomePrior - f32(o.hurts)) / n;
}

f32 BattleAIBrain::GetRowStartup(int32 row) const {
    if (row >= 0 && row < BattleAIAttacks::kMaxRows && m_rowStartup[row] >= 0.0f) return m_rowStartup[row];
    const BattleAIAttackEntry* entry = m_fighter ? m_fighter->GetAttacks().GetRow(row) : nullptr;
    return (entry ? entry->m_time : 0.1f) + kDuelDefaultStartup;
}

void BattleAIBrain::WatchRowStartup(f32 dt) {
    if (m_startupWatch < 0.0f || m_startupRow < 0 || m_startupRow >= BattleAIAttacks::kMaxRows) return;
    m_startupWatch += dt;
    const BattleAIAttackEntry* entry = m_fighter->GetAttacks().GetRow(m_startupRow);
    const AttackShape* shape = m_fighter->GetCombat().GetAttackShape();
    const int32 state = m_fighter->GetState().GetState();
    // A move the fighter says is still under way (a form it keeps up) counts as the row's too.
    const bool inRow = (entry && entry->HasState(state)) || m_fighter->GetAttacks().IsRowUnderWay(m_startupRow);
    m_startupEntered = m_startupEntered || inRow;
    if (m_startupStrike && inRow && shape && shape->GetBox(0)) {
        f32& known = m_rowStartup[m_startupRow];
        known = known < 0.0f ? m_startupWatch : 0.5f * (known + m_startupWatch);
        m_startupStrike = false;
    }
    // Whether it struck: the target lost health or was knocked into a hurt state.
    if (const auto* foe = dynamic_cast<const btPlayer*>(m_target.Get())) {
        const int32 s = foe->GetState().GetState();
        const f32 health = foe->GetCombat().GetHealth();
        if (health < m_watchHealth || s == btPlayer::kStateHurt || s == btPlayer::kStateHurtHeavy) m_watchHit = true;
        m_watchHealth = health;
    }
    // The move is over once the fighter, back out of its states, may act again (or it was
    // struck out of it).
    const bool free = m_startupEntered && !inRow && state < btPlayer::kStateFirstOwn && m_fighter->CanAct();
    if (free || m_watchHurt || m_startupWatch > kDuelWatchLimit) {
        f32& known = m_rowCommitment[m_startupRow];
        if (m_startupEntered && !m_watchHurt) known = known < 0.0f ? m_startupWatch : 0.5f * (known + m_startupWatch);
        FinishRowWatch();
    }
}

void BattleAIBrain::FinishRowWatch() {
    if (m_startupRow >= 0 && m_startupRow < BattleAIAttacks::kMaxRows) {
        RowOutcome& o = m_rowOutcomes[m_startupRow];
        ++o.tries;
        o.hits += m_watchHit ? 1 : 0;
        o.hurts += m_watchHurt && !m_watchHit ? 1 : 0;
        if (m_watchPlain) NoteRowOutcome(m_startupRow, m_watchHit);
    }
    m_startupWatch = -1.0f;
}

f32 BattleAIBrain::TargetOpenTime(const btPlayer* target) {
    if (!target) return 0.0f;
    const int32 state = target->GetState().GetState();
    const f32 in = target->GetState().GetTimeInState();
    switch (state) {
        case btPlayer::kStateHurt:
        case btPlayer::kStateHurtHeavy: return std::max(0.0f, target->GetHitStunTime() - in);
        case btPlayer::kStateStunned: return std::max(0.0f, target->GetStunTime());
        case btPlayer::kStateParryMiss: return std::max(0.0f, kDuelMissTime - in);
        default: break;
    }
    if (state < btPlayer::kStateFirstOwn) return 0.0f;
    const f32 recovery = m_threats.GetNotes().RecoveryLeft(target);
    if (recovery > 0.0f) return recovery;
    BattleAIStrikeForecast& forecast = m_threats.GetForecast();
    if (!forecast.HasStrikeFrames(target) || forecast.HasStrikeAhead(target, kDuelRecoveryLook)) return 0.0f;
    return forecast.TimeToEnd(target, kDuelRecoveryLook);
}

f32 BattleAIBrain::RowHitTime(int32 row, const btPlayer* target, int32 direction) const {
    return RowHitTimeFrom(row, target, direction, m_fighter->GetPosition(), true);
}

f32 BattleAIBrain::RowHitTimeFrom(int32 row, const btPlayer* target, int32 direction, const tbVector3& from,
                                  bool here) const {
    const btPlayer* self = m_fighter;
    const BattleAIAttacks& attacks = self->GetAttacks();
    const BattleAIAttackEntry* entry = attacks.GetRow(row);
    if (!entry || !target) return kHitMiss;
    BattleAIMoveNotes::TargetBox box;
    BattleAIAttacks::GetTargetBox(target, &box.centre, &box.half);
    // A target on the ground keeps to it: only its run carries it on.
    // A target in a move of its own goes where the move takes it (a lunge's rush is short); one
    // in the air falls as it flies.
    box.velocity = BattleAIAttacks::GetTargetVelocity(target);
    if (target->IsOnGround()) box.velocity.y = 0.0f;
    if (target->GetState().GetState() >= btPlayer::kStateFirstOwn) box.velocity = tbVector3();
    const auto* body = dynamic_cast<const tbPhysicsCharacterBox2D*>(target->GetBody());
    if (body && !target->IsOnGround()) box.acceleration.y = body->m_acceleration.y;
    const BattleAIMoveNotes& notes = m_threats.GetNotes();
    f32 best = -1.0f;
    bool known = false;
    // A shot the fighter reckons for itself (its state shoots other ways for other rows, so
    // what the notes saw of the state is no guide) goes by its record from where it stands.
    const bool byRecord = attacks.IsShotByRecord(row);
    if (byRecord) {
        f32 flight = 0.0f;
        if (!here || !attacks.PredictsHitAt(row, target, direction, &flight)) return kHitMiss;
        best = GetRowStartup(row) + flight;
        known = true;
    }
    for (int32 i = 0; !byRecord && i < entry->m_stateCount && i < BattleAIAttackEntry::kMaxStates; ++i) {
        if (!DuelStartsMove(notes.Find(self, entry->m_states[i]))) continue;
        bool seen = false;
        const BattleAIMoveNotes::Strike s =
            notes.StrikeOfMove(self, entry->m_states[i], {from, f32(direction)}, box, kDuelHorizon, &seen);
        known = known || seen;
        if (s.time >= 0.0f && (best < 0.0f || s.time < best)) best = s.time;
    }
    // A move not yet seen goes by its row's records (which measure from where the fighter is).
    if (!known) return here && attacks.PredictsHitAt(row, target, direction) ? GetRowStartup(row) : kHitMiss;
    if (best < 0.0f) return kHitMiss;
    f32 delay = kDuelPressLatency;
    if (!(entry->m_flags & BattleAIAttacks::kRow_Vertical) && (direction < 0) != self->IsFacingLeft())
        delay += kTurnDelay;
    const bool airOnly =
        (entry->m_flags & BattleAIAttacks::kRow_Air) && !(entry->m_flags & BattleAIAttacks::kRow_Ground);
    if (airOnly && self->IsOnGround()) delay += kAirStartDelay;
    // A fighter lately struck flashes free before its move.
    if (self->GetRecoveryWindow() > 0.0f) delay += kDuelBurstHold;
    return best + delay;
}

bool BattleAIBrain::GetFoeReach(const btPlayer* foe, f32 farthest, BattleAIMoveNotes::Reach* reach) const {
    const BattleAIMoveNotes& notes = m_threats.GetNotes();
    if (notes.QuickReach(foe->GetPlayerIndex(), foe, kDuelQuickWithin, farthest, reach)) return true;
    // An opponent seen making moves, none of them quick, has none; one watched a while that has
    // made none is taken at its word.
    const int32 slot = foe->GetPlayerIndex();
    if (notes.GetStartCount(slot) >= kDuelSeenStarts || notes.GetWatchTime(slot) > kDuelFirstLook) return false;
    reach->low = tbVector3(-kDuelQuickBehind, -kDuelQuickHeight, 0.0f);
    reach->high = tbVector3(kDuelQuickAhead, kDuelQuickHeight, 0.0f);
    reach->startup = kDuelQuickStartup;
    return true;
}

f32 BattleAIBrain::FoeStrikeTime(const btPlayer* foe) {
    if (!foe) return kDuelNever;
    f32 soonest = kDuelNever;
    // What it has under way: its move's strikes and its shots.
    for (int32 i = 0; i < m_threats.GetCount(); ++i) {
        const BattleAIThreatObjects::Threat& t = m_threats.Get(i);
        const bool its = t.move ? t.object == foe : t.owner == foe->GetPlayerIndex();
        if (its && t.impact >= 0.0f && !PerchLetsPass(t)) soonest = std::min(soonest, t.impact);
    }
    // Then a quick move of its own once it is free, turned toward the fighter, after it has
    // come within reach.
    f32 wait = TargetOpenTime(foe);
    const int32 state = foe->GetState().GetState();
    // Lately struck, it flashes free before any move; free, it begins one about as soon as it
    // has done before.
    if (foe->GetRecoveryWindow() > 0.0f) wait += kDuelBurstHold;
    const BattleAIMoveNotes& notes = m_threats.GetNotes();
    const int32 slot = foe->GetPlayerIndex();
    if (wait <= 0.0f && notes.GetPatience(slot) > 0.0f)
        wait = std::max(0.0f, notes.GetPatience(slot) - notes.GetFreeTime(slot));
    if (wait <= 0.0f && state >= btPlayer::kStateFirstOwn && !foe->CanAct()) {
        const BattleAIMoveNotes::Note* note = m_threats.GetNotes().Find(foe, state);
        wait =
            note && note->duration >= 0.0f ? std::max(0.0f, note->duration - foe->GetState().GetTimeInState()) : 0.0f;
    }
    BattleAIMoveNotes::Reach reach;
    if (!GetFoeReach(foe, kDuelNever * kDuelNever, &reach)) return soonest;
    tbVector3 centre, half;
    BattleAIAttacks::GetTargetBox(m_fighter, &centre, &half);
    const tbVector3 at = foe->GetPosition();
    const f32 toward = centre.x < at.x ? -1.0f : 1.0f;
    const f32 nearX = at.x + toward * (toward > 0.0f ? reach.low.x : reach.high.x);
    const f32 farX = at.x + toward * (toward > 0.0f ? reach.high.x : reach.low.x);
    const f32 gapX = std::max(
        0.0f, std::max(std::min(nearX, farX) - (centre.x + half.x), (centre.x - half.x) - std::max(nearX, farX)));
    const f32 gapY =
        std::max(0.0f, std::max(at.y + reach.low.y - (centre.y + half.y), (centre.y - half.y) - (at.y + reach.high.y)));
    const f32 run = std::max(kDuelSlowestRun, foe->GetMovement().maxRunSpeed);
    return std::min(soonest, wait + reach.startup + (gapX + gapY) / run);
}

f32 BattleAIBrain::KeepAwayDistance(const btPlayer* foe) const {
    if (!foe) return 0.0f;
    // Shots fly farther than any standing off: parries and jumps are for them.
    BattleAIMoveNotes::Reach reach;
    if (!GetFoeReach(foe, kDuelSpacingReach, &reach)) return 0.0f;
    tbVector3 centre, half;
    BattleAIAttacks::GetTargetBox(m_fighter, &centre, &half);
    return reach.high.x + half.x + kDuelSpacingMargin;
}

bool BattleAIBrain::IsRowSafe(int32 row, const btPlayer* target, int32 direction) {
    const f32 hit = RowHitTime(row, target, direction);
    if (hit >= 0.0f && hit + kDuelTradeMargin < FoeStrikeTime(target)) return true;
    // A row that strikes elsewhere (a summons, a fighter's own aim at a thing of its own) is
    // safe when nothing is due to strike the fighter before it is under way; so is a shot the
    // fighter fires from a stand-off of its own, out of reach of what the foe swings from where
    // it stands (the foe's run in, which would make any slow shot unsafe, shows as its move).
    int32 aim = btPlayer::kAIAim_None;
    tbVector3 along;
    f32 standOff = 0.0f;
    m_fighter->AIQuery136(row, &aim, &along, &standOff);
    if (hit < 0.0f || aim == btPlayer::kAIAim_StandOff) {
        const BattleAIThreatObjects::Threat* first = m_threats.GetFirstImpact();
        if (!first || first->impact > GetRowStartup(row) + kDuelTradeMargin) return true;
    }
    // A strike into a parry is caught and countered: it must come once the stance is over.
    if (target->GetState().GetState() == btPlayer::kStateParry && DuelRoll() < m_skills.caution) {
        const f32 startup = hit >= 0.0f ? hit : GetRowStartup(row);
        if (startup < kDuelStanceTime - target->GetState().GetTimeInState()) return false;
    }
    // A brain of little skill strikes into what is coming as often as not.
    if (DuelRoll() >= m_skills.caution) return true;
    // Two brains of one kind read each other's answer as quick as their own strike and each
    // waited for the other to start: a foe of the fighter's kind that has stood free a while is
    // struck by a row that lands, the trade between equals taken as even.
    return hit >= 0.0f && target->GetCharacterType() == m_fighter->GetCharacterType() &&
           m_threats.GetNotes().GetFreeTime(target->GetPlayerIndex()) >= kDuelWaitingFoe;
}

bool BattleAIBrain::PlanCloseIn(const btPlayer* target) {
    m_closeIn = 0.0f;
    const btPlayer* self = m_fighter;
    if (!target || !self->IsOnGround() || m_moveOnly) return false;
    const f32 foe = FoeStrikeTime(target);
    const f32 run = self->GetMovement().maxRunSpeed;
    const f32 dx = target->GetPosition().x - self->GetPosition().x;
    const int32 toward = dx < 0.0f ? -1 : 1;
    const BattleAIAttacks& attacks = self->GetAttacks();
    // A run of a moment toward the target and a row from there, landing before it can strike.
    for (f32 walk : kDuelCloseSteps) {
        const f32 step = std::min(run * walk, std::max(0.0f, std::fabs(dx) - kDuelCloseNearest));
        const tbVector3 from = self->GetPosition() + tbVector3(f32(toward) * step, 0.0f, 0.0f);
        for (int32 row = 0; row < attacks.GetRowCount(); ++row) {
            if (!attacks.PassesRowTest(row, m_skill) || RowSuccess(row) < kDuelSureSuccess * m_skills.caution) continue;
            const f32 hit = RowHitTimeFrom(row, target, toward, from, false);
            if (hit < 0.0f || walk + hit + kDuelTradeMargin >= foe) continue;
            m_closeIn = walk + hit;
            return true;
        }
    }
    return false;
}

int32 BattleAIBrain::PickLandingRow(btPlayer* target, int32 toward, f32 before, bool mixed) {
    BattleAIAttacks& attacks = m_fighter->GetAttacks();
    int32 best = -1;
    f32 bestScore = 0.0f;
    for (int32 row = 0; row < attacks.GetRowCount(); ++row) {
        if (!attacks.PassesRowTest(row, m_skill) || attacks.GetDistanceValue(row, target) >= 1.0e5f) continue;
        BattleAIOpportunity o = m_opportunity;
        o.row = row;
        if (!m_fighter->AIQuery138(o) || !m_fighter->AIQuery140(o)) continue;
        const f32 hit = RowHitTime(row, target, toward);
        if (hit < 0.0f || hit + kDuelTradeMargin >= before) continue;
        const f32 success = RowSuccess(row);
        if (mixed && success < kDuelSureSuccess * m_skills.caution) continue;
        const f32 chance = mixed ? 0.85f + 0.3f * DuelRoll() : 1.0f;
        const f32 score = success * RarityBonus(row) * chance / (1.0f + f32(attacks.GetRepeatCount(row)));
        if (best < 0 || score > bestScore) {
            best = row;
            bestScore = score;
        }
    }
    return best;
}

bool BattleAIBrain::TryPunish() {
    // No opening is worth standing in a blast for.
    if (m_clearingBomb) return false;
    // A guard on its way to the ledge takes no opening on the way (it would stop short).
    if (m_moveOnly || m_pressRow >= 0 || !m_opportunity.valid || (m_guarding && !m_atGuardPoint)) return false;
    auto* target = dynamic_cast<btPlayer*>(m_target.Get());
    if (!target) return false;
    m_targetOpen = TargetOpenTime(target);
    // Only an opening: a free target is weighed by the think, the fighter's own wishes and all.
    if (m_targetOpen <= 0.0f) {
        m_openSeen = 0.0f;
        return false;
    }
    BattleAIAttacks& attacks = m_fighter->GetAttacks();
    const int32 toward = target->GetPosition().x < m_fighter->GetPosition().x ? -1 : 1;
    // Of the rows that strike before the target can, the one least used lately (with a little
    // chance): a punish that is always the same move is easy to read.
    const int32 best = PickLandingRow(target, toward, FoeStrikeTime(target), true);
    // Whether the brain takes an opening is drawn once, as it opens; it needs its reaction
    // time to see it, and a press while the fighter is still in its last move would be lost.
    if (m_openSeen <= 0.0f) m_openTaken = DuelRoll() < kDuelTakeBase + (1.0f - kDuelTakeBase) * m_skills.openings;
    m_openSeen += m_fighter->GetDeltaTime();
    if (!m_openTaken || m_openSeen < kDuelSightSlow * (1.0f - m_skills.reaction) || !m_fighter->CanAct()) return false;
    // Nothing lands from here: a short run in may, and the rows are weighed again on the way.
    if (best < 0) {
        if (m_closeIn <= 0.0f) PlanCloseIn(target);
        return false;
    }
    // A move toward an end that kills could carry the fighter off it, and one off the ground of
    // its own accord over a lost fall stops the drift that carries it across.
    if (IsOverOwnLostFall() || IsRowRisky(best, toward)) return false;
    m_opportunity.row = best;
    attacks.SetCurrentAttack(best, target);
    if (!m_fighter->AIQuery131(m_opportunity)) return false;
    ++m_calls.punishes;
    StartRow(best, toward);
    return true;
}
