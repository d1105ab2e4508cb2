// How a computer brain reads its exchanges with an opponent: a parry against a move is judged
// by how far off the move was started, since the same swing that a parry catches up close may
// fall short from a step farther (the parry then catches nothing and leaves the fighter open),
// and the counter a caught parry throws reaches only so far before the opponent swings again.
#include "fighters/BattleAIBrain.h"

#include <cmath>

#include "fighters/btPlayer.h"

namespace {

/// What a parry's catches count for before the first parry against a kind of threat.
constexpr f32 kParryPrior = 1.0f;
/// The upper ends of the bands of distance (across, world units) a move's parries are kept in;
/// farther than the last is a band of its own.
constexpr f32 kParryBandEnds[] = {1.2f, 2.0f, 3.0f};

}  // namespace

int32 BattleAIBrain::ParryBand(const BattleAIThreatObjects::Threat& threat) const {
    if (!threat.move || !threat.object || !m_fighter) return 0;
    const f32 across = std::fabs(threat.object->GetPosition().x - m_fighter->GetPosition().x);
    int32 band = 0;
    for (f32 end : kParryBandEnds) {
        if (across < end) break;
        ++band;
    }
    return band;
}

f32 BattleAIBrain::ParryReliability(const BattleAIThreatObjects::Threat& threat) {
    const ParryRecord& own = m_parryRecords[FindParryRecord(threat)];
    // The same move's record over every band, for a brain that reads distance less well.
    int32 caught = 0, missed = 0;
    for (int32 i = 0; i < m_parryRecordCount; ++i) {
        const ParryRecord& r = m_parryRecords[i];
        if (r.owner != own.owner || r.state != own.state || r.move != own.move) continue;
        caught += r.caught;
        missed += r.missed;
    }
    const f32 banded = (f32(own.caught) + kParryPrior) / (f32(own.caught + own.missed) + kParryPrior);
    const f32 all = (f32(caught) + kParryPrior) / (f32(caught + missed) + kParryPrior);
    return all + (banded - all) * m_skills.exchange;
}
