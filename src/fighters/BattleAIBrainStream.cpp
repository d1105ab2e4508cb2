// How a computer brain answers an opponent who attacks in a stream (BattleAIStreamReader): the
// stream says when the next move comes (the rhythm's next beat, or as soon as the opponent is
// free), so the brain strikes in the gap before it with a row that lands first, and parries the
// move as it comes without waiting to see it. Against an opponent whose moves come at uneven
// times after uneven waits (another computer) none of this takes part.
#include <algorithm>

#include "fighters/BattleAIBrain.h"
#include "fighters/btPlayer.h"
#include "math/tbRandom.h"

namespace {

/// The next move's first strike before the brain has seen any of its quick moves.
constexpr f32 kStreamFirstStrike = 0.07f;
/// How often, at full skill, a stream's move is parried, whatever the record of the parries.
constexpr f32 kStreamParryRate = 1.0f;

}  // namespace

void BattleAIBrain::WatchStream(f32 dt) {
    const auto* target = dynamic_cast<const btPlayer*>(m_target.Get());
    if (m_skills.stream <= 0.0f || !target) {
        m_stream.Clear();
        return;
    }
    BattleAIStreamReader::Sight sight;
    sight.slot = target->GetPlayerIndex();
    sight.starts = m_threats.GetNotes().GetStartCount(sight.slot);
    sight.state = target->GetState().GetState();
    sight.timeInState = target->GetState().GetTimeInState();
    sight.inMove = sight.state >= btPlayer::kStateFirstOwn;
    sight.freeFor = m_threats.GetNotes().GetFreeTime(sight.slot);
    m_stream.Watch(sight, dt);
    if (m_stream.IsSteady()) ++m_calls.streamReads;
}

bool BattleAIBrain::ReadsStreamOf(const btPlayer* foe) const {
    return m_skills.stream > 0.0f && foe && foe->GetPlayerIndex() == m_stream.GetSlot() && m_stream.IsSteady();
}

bool BattleAIBrain::TryAnswerStream() {
    if (m_clearingBomb || m_moveOnly || m_pressRow >= 0 || !m_opportunity.valid || m_attackCooldown > 0.0f ||
        (m_guarding && !m_atGuardPoint))
        return false;
    auto* target = dynamic_cast<btPlayer*>(m_target.Get());
    if (!ReadsStreamOf(target) || !m_fighter->CanAct()) return false;
    // Whether the brain strikes in this gap is drawn once, as the gap opens.
    if (m_stream.GetStartNumber() != m_streamDrawn) {
        m_streamDrawn = m_stream.GetStartNumber();
        m_streamTaken = tbRandom::UnitF() < m_skills.stream;
    }
    if (!m_streamTaken) return false;
    BattleAIAttacks& attacks = m_fighter->GetAttacks();
    const int32 toward = target->GetPosition().x < m_fighter->GetPosition().x ? -1 : 1;
    // The row that goes well most often, a little less each time it was just used.
    const int32 best = PickLandingRow(target, toward, StreamStrikeTime(target), false);
    if (best < 0 || IsOverOwnLostFall() || IsRowRisky(best, toward)) return false;
    const bool counted = m_fighter->IsAIStreamMissCounted();
    if (counted && IsStuckMissing(best)) return false;
    m_opportunity.row = best;
    attacks.SetCurrentAttack(best, target);
    if (!m_fighter->AIQuery131(m_opportunity)) return false;
    StartRow(best, toward);
    m_watchPlain = counted;
    return true;
}

f32 BattleAIBrain::StreamStrikeTime(const btPlayer* target) {
    // What it has under way, or the first strike of its next move: on the rhythm's next beat,
    // or as soon as it is free.
    f32 foe = m_stream.IsRhythmic() ? m_stream.NextStartIn() : TargetOpenTime(target);
    BattleAIMoveNotes::Reach reach;
    foe += GetFoeReach(target, 1.0e6f, &reach) ? reach.startup : kStreamFirstStrike;
    for (int32 i = 0; i < m_threats.GetCount(); ++i) {
        const BattleAIThreatObjects::Threat& t = m_threats.Get(i);
        const bool its = t.move ? t.object == target : t.owner == target->GetPlayerIndex();
        if (its && t.impact >= 0.0f) foe = std::min(foe, t.impact);
    }
    return foe;
}

bool BattleAIBrain::IsStreamThreat(const BattleAIThreatObjects::Threat& threat) const {
    // A shot's parry throws a counter that does not reach its shooter, and holds the fighter
    // where the stream's next shots come: shots keep to the plain rate.
    return threat.move && m_skills.stream > 0.0f && m_stream.GetSlot() == threat.owner && m_stream.IsSteady();
}

f32 BattleAIBrain::ParryChance(const BattleAIThreatObjects::Threat& threat) {
    const f32 chance = GetParryRate() * ParryReliability(threat);
    if (!IsStreamThreat(threat)) return chance;
    // A stream's next move comes whether or not the last parry caught: one caught is a counter
    // into the gap, one missed no worse than the blow let through. The record of the parries,
    // kept against moves that came at their own times, says little of those.
    return std::max(chance, kStreamParryRate * m_skills.stream);
}
