// A fighter that floats can hang above an opponent on the ground: from a little above its
// head, the fighter's own shots from the air strike it, while what it fires along the ground
// passes below. The brain jumps to that height, holds jump (a hover) while it is there, shoots
// from it and starts the fighter's lifting move as it sinks.
#include "fighters/BattleAIBrain.h"

#include <cmath>

#include "fighters/btPlayer.h"

namespace {

/// The brain perches over a target no farther across than this: a target that fires along
/// the ground strikes from as far as its shots fly, and the perch keeps above them on the way in.
constexpr f32 kPerchReach = 22.0f;
/// Only over a target standing about as high as the fighter's own ground.
constexpr f32 kPerchLevel = 1.0f;
/// A target moving up or down slower than this keeps to its height.
constexpr f32 kPerchStill = 0.5f;
/// A shot whose climb or fall is under this share of its speed across flies level; one of
/// those passes under a fighter this little below its perch's low edge.
constexpr f32 kPerchLevelShot = 0.3f;
constexpr f32 kPerchPassMargin = 0.2f;
/// Above this many times the band's top, the fighter falls freely.
constexpr f32 kPerchFarAbove = 2.0f;
/// Seconds at the perch without a strike before the fighter leaves it, and for how long.
constexpr f32 kPerchPatience = 8.0f;
constexpr f32 kPerchRest = 3.0f;
/// The lift is started in this lower share of the band (or below it).
constexpr f32 kPerchLiftShare = 0.4f;

}  // namespace

bool BattleAIBrain::HoldsPerch(const tbActor* target) const {
    const btPlayer* self = m_fighter;
    const auto* foe = dynamic_cast<const btPlayer*>(target);
    btPlayer::AIPerch perch;
    if (!foe || !self->GetAIPerch(&perch)) return false;
    // A target in a move of its own may hold itself off its ground a moment: one that neither
    // rises nor falls stands for the perch.
    if (!foe->IsOnGround() && std::fabs(foe->GetBodyVelocity().y) > kPerchStill) return false;
    const tbVector3 d = self->GetPosition() - foe->GetPosition();
    if (std::fabs(d.x) > kPerchReach) return false;
    // From the ground a jump rises through the target's line quickly; in the air the hover
    // slows every fall toward the band (the lift brings the fighter back up into it), and a
    // fighter far above comes down freely.
    if (self->IsOnGround()) return std::fabs(d.y) < kPerchLevel;
    return d.y < kPerchFarAbove * perch.high;
}

bool BattleAIBrain::UpdatePerch(f32 dt, const tbActor* target) {
    if (m_perchRest > 0.0f) {
        m_perchRest -= dt;
        return false;
    }
    if (!HoldsPerch(target)) return false;
    const f32 dealt = m_fighter->GetDamageDealt();
    if (dealt > m_perchDealt) m_perchTime = 0.0f;
    m_perchDealt = dealt;
    m_perchTime += dt;
    if (m_perchTime < kPerchPatience) return true;
    m_perchTime = 0.0f;
    m_perchRest = kPerchRest;
    return false;
}

void BattleAIBrain::KeepPerch(tbActor* target) {
    btPlayer* self = m_fighter;
    btPlayer::AIPerch perch;
    if (m_pressRow >= 0 || m_moveOnly || !target || !self->CanAct() || !self->GetAIPerch(&perch) ||
        self->GetBodyVelocity().y > 0.0f)
        return;
    const tbVector3 d = self->GetPosition() - target->GetPosition();
    const int32 toward = d.x > 0.0f ? -1 : 1;
    BattleAIAttacks& attacks = self->GetAttacks();
    const auto* foe = dynamic_cast<const btPlayer*>(target);
    // The perch is for shooting: a shot that lands from here goes as soon as the brain's pace
    // and caution allow, whatever else the think weighed; else, sunk into the band's lower
    // part, the lift.
    int32 row = perch.shotRow;
    const bool shoots = row >= 0 && m_attackCooldown <= 0.0f && attacks.PassesRowTest(row, m_skill) &&
                        attacks.PredictsHitAt(row, target, toward) && foe && IsRowSafe(row, foe, toward);
    if (!shoots) {
        row = perch.liftRow;
        const bool sinking = d.y <= perch.low + kPerchLiftShare * (perch.high - perch.low) && d.y >= kPerchLevel;
        if (row < 0 || !sinking || !attacks.PassesRowTest(row, m_skill)) return;
    }
    m_opportunity.row = row;
    attacks.SetCurrentAttack(row, target);
    StartRow(row, toward);
}

bool BattleAIBrain::PerchLetsPass(const BattleAIThreatObjects::Threat& threat) const {
    const btPlayer* self = m_fighter;
    btPlayer::AIPerch perch;
    if (threat.move || self->IsOnGround() || m_perchRest > 0.0f || !self->GetAIPerch(&perch) ||
        !HoldsPerch(m_target.Get()))
        return false;
    const tbVector3& v = threat.velocity;
    if (std::fabs(v.y) > kPerchLevelShot * std::fabs(v.x)) return false;
    return self->GetPosition().y - threat.position.y > perch.low - kPerchPassMargin;
}
