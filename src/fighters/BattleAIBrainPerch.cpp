// A fighter that floats can hang above an opponent on the ground: from a little above its
// head, the fighter's own shots from the air strike it, while what it fires along the ground
// passes below. The brain jumps to that height, holds jump (a hover) while it is there, shoots
// from it and starts the fighter's lifting move as it sinks.
#include "fighters/BattleAIBrain.h"

#include <algorithm>
#include <cmath>

#include "fighters/btPlayer.h"
#include "physics/tbPhysicsCategories.h"

namespace {

/// The brain perches over a target no farther across than this: a target that fires along
/// the ground strikes from as far as its shots fly, and the perch keeps above them on the way in.
constexpr f32 kPerchReach = 22.0f;
/// Once up, the perch holds a little farther: each shot's recoil pushes the fighter back, and
/// one that let go of its hover there would sink into the stream it hung above.
constexpr f32 kPerchKeepReach = 32.0f;
/// At the perch the fighter drifts toward a target farther across than this, and away from one
/// nearer than the other: a target right under it jumps and fires into the perch.
constexpr f32 kPerchDriftFar = 14.0f, kPerchDriftNear = 6.5f;
/// How far ahead of a drift the fall below and the room above are looked at.
constexpr f32 kPerchDriftLook = 1.5f;
/// How far back a shot's recoil is looked at for the void: a hovering fighter pushed back by a
/// few shots in a row drifts a couple of units.
constexpr f32 kPerchRecoilLook = 2.5f;
/// Room above the band's top for the head, and how far to each side (by which steps) a fighter
/// under a ceiling looks for room to rise.
constexpr f32 kPerchHeadroom = 0.1f, kPerchRoomSearch = 6.0f, kPerchRoomStep = 0.5f;
/// Only over a target standing no more than this above the fighter's own ground (which may lie
/// up to the band's low edge above the target: a respawn platform).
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
/// Over a target that fires nothing the perch keeps out of no stream, and is only worth its
/// shots: without a strike it is left sooner (hung by the gym's left climbing wall over a held
/// foe 20 across, or over one on the overhang whose edge takes every shot, the patience's 8 s
/// went by where nothing reached).
constexpr f32 kPerchQuietPatience = 2.5f;
/// Seconds without a move of its own after which a target is taken to fire nothing below.
constexpr f32 kPerchQuiet = 3.0f;
/// The lift is started in this lower share of the band (or below it).
constexpr f32 kPerchLiftShare = 0.4f;

}  // namespace

bool BattleAIBrain::HoldsPerch(const tbActor* target) const {
    const btPlayer* self = m_fighter;
    const auto* foe = dynamic_cast<const btPlayer*>(target);
    btPlayer::AIPerch perch;
    if (!foe || !self->GetAIPerch(&perch)) return false;
    // A target in a move of its own may hold itself off its ground a moment: one that neither
    // rises nor falls stands for the perch. Once up, the fighter keeps hovering over a target
    // knocked or jumping into the air: the target comes back down into its line.
    if (self->IsOnGround() && !foe->IsOnGround() && std::fabs(foe->GetBodyVelocity().y) > kPerchStill) return false;
    const tbVector3 d = self->GetPosition() - foe->GetPosition();
    if (std::fabs(d.x) > (self->IsOnGround() ? kPerchReach : kPerchKeepReach)) return false;
    // From the ground a jump rises through the target's line quickly; in the air the hover
    // slows every fall toward the band (the lift brings the fighter back up into it), and a
    // fighter far above comes down freely.
    if (self->IsOnGround()) return d.y > -kPerchLevel && d.y < perch.low;
    return d.y < kPerchFarAbove * perch.high;
}

bool BattleAIBrain::UpdatePerch(f32 dt, const tbActor* target) {
    if (m_perchRest > 0.0f) {
        m_perchRest -= dt;
        // Shifting, the fighter keeps hovering; once the shift is stopped, it has let go.
        if (!m_perchShift) return false;
        if (m_perchRest <= 0.0f) m_perchShift = false;
        return HoldsPerch(target);
    }
    if (!HoldsPerch(target)) return false;
    const f32 dealt = m_fighter->GetDamageDealt();
    if (dealt > m_perchDealt) m_perchTime = 0.0f;
    m_perchDealt = dealt;
    m_perchTime += dt;
    if (m_perchTime < (IsPerchTargetFiring(target) ? kPerchPatience : kPerchQuietPatience)) return true;
    // Nothing struck from here. Over a target that fires, the fighter drifts in toward it for
    // the rest's time, still hovering (a line out of reach may open nearer, and a drop lands in
    // the stream); from one that does not, it leaves the perch to strike another way.
    m_perchTime = 0.0f;
    m_perchRest = kPerchRest;
    m_perchShift = !m_fighter->IsOnGround() && IsPerchTargetFiring(target);
    return m_perchShift;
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
    // Each shot's recoil pushes the fighter back from the way it faces: no shot pushes it out
    // over a fall that kills.
    const f32 feet = self->GetPosition().y - BattleAINavigator::MoverOf(self).halfHeight;
    const auto pushesOut = [&](int32 facing) {
        return m_navigator.IsFallDeadly(self->GetPosition().x - f32(facing) * kPerchRecoilLook, feet);
    };
    int32 row = perch.shotRow;
    const bool shoots = row >= 0 && !m_perchShift && m_attackCooldown <= 0.0f && attacks.PassesRowTest(row, m_skill) &&
                        attacks.PredictsHitAt(row, target, toward) && foe && !pushesOut(toward) &&
                        IsRowSafe(row, foe, toward);
    // Away from a target off its near edge the lift faces away and is pushed back in (its ball
    // strikes nothing from there); either way it faces so that its push keeps off the void.
    bool faceAway = std::fabs(d.x) > kPerchDriftNear;
    if (!shoots) {
        row = perch.liftRow;
        const bool sinking = d.y <= perch.low + kPerchLiftShare * (perch.high - perch.low) && d.y >= kPerchLevel;
        if (row < 0 || !sinking || !attacks.PassesRowTest(row, m_skill)) return;
        if (pushesOut(faceAway ? -toward : toward)) faceAway = !faceAway;
        if (pushesOut(faceAway ? -toward : toward)) return;
    }
    m_opportunity.row = row;
    attacks.SetCurrentAttack(row, target);
    m_perchFaceAway = row == perch.liftRow && faceAway;
    // The lift only keeps the fighter up: the pause it would leave after it is not the shots'.
    m_perchLiftPause = row == perch.liftRow ? m_attackCooldown : -1.0f;
    StartRow(row, toward);
}

bool BattleAIBrain::PerchRoomAt(f32 x, const tbActor* target, f32 bandTop) const {
    const btPlayer* self = m_fighter;
    const BattleNavMover mover = BattleAINavigator::MoverOf(self);
    const f32 from = target->GetPosition().y;
    const f32 to = from + bandTop + mover.halfHeight + kPerchHeadroom;
    for (f32 side : {-1.0f, 0.0f, 1.0f}) {
        const f32 at = x + side * mover.halfWidth;
        if (self->IsLineBlocked(tbVector3(at, from, 0.0f), tbVector3(at, to, 0.0f), kPhysMask_Firm)) return false;
    }
    return true;
}

int32 BattleAIBrain::PerchWayOut(const tbActor* target, f32 bandTop) const {
    const f32 x = m_fighter->GetPosition().x;
    if (PerchRoomAt(x, target, bandTop)) return 0;
    const int32 toward = target->GetPosition().x > x ? 1 : -1;
    for (f32 step = kPerchRoomStep; step <= kPerchRoomSearch; step += kPerchRoomStep)
        for (int32 way : {toward, -toward})
            if (PerchRoomAt(x + f32(way) * step, target, bandTop)) return way;
    return 0;
}

bool BattleAIBrain::IsPerchTargetFiring(const tbActor* target) const {
    const auto* foe = dynamic_cast<const btPlayer*>(target);
    return foe && m_threats.GetNotes().GetFreeTime(foe->GetPlayerIndex()) <= kPerchQuiet;
}

int32 BattleAIBrain::PerchDrift(const tbActor* target, f32 bandTop) const {
    const btPlayer* self = m_fighter;
    const tbVector3 at = self->GetPosition();
    const f32 dx = target->GetPosition().x - at.x;
    const int32 toward = dx > 0.0f ? 1 : -1;
    int32 way = 0;
    if (std::fabs(dx) > kPerchDriftFar || m_perchShift) way = toward;
    if (std::fabs(dx) < kPerchDriftNear) way = -toward;
    if (way == 0) return 0;
    const f32 ahead = at.x + f32(way) * kPerchDriftLook;
    // Never over a fall that kills (a knock there drops the fighter into it), nor under a ceiling
    // that holds it below the band.
    const f32 feet = at.y - BattleAINavigator::MoverOf(self).halfHeight;
    if (m_navigator.IsFallDeadly(ahead, feet) || !PerchRoomAt(ahead, target, bandTop)) return 0;
    return way;
}

bool BattleAIBrain::SteerPerch(tbActor* target, BattleAISteer* steer) {
    btPlayer::AIPerch perch;
    if (!target || !m_fighter->GetAIPerch(&perch)) return false;
    // Under a ceiling (a wall hanging low, an overhang) the band is out of reach: a jump there
    // bumps the fighter's head and drops it back into the target's line. It moves out first.
    const int32 out = PerchWayOut(target, perch.high);
    if (m_fighter->IsOnGround()) {
        if (out == 0) return true;
        steer->moveX = out;
        return false;
    }
    using B = BattleAICommandInput;
    m_input->Press(B::kButton_Jump);
    if (m_pressRow < 0 && m_perchLiftPause >= 0.0f) {
        m_attackCooldown = std::min(m_attackCooldown, m_perchLiftPause);
        m_perchLiftPause = -1.0f;
    }
    KeepPerch(target);
    if (m_pressRow < 0) {
        steer->moveX = out != 0 ? out : PerchDrift(target, perch.high);
        // A drift in stopped by a wall hanging low is let go of once the target has fired
        // nothing for a while: there is no stream below to drop into.
        if (m_perchShift && steer->moveX == 0 && !IsPerchTargetFiring(target) &&
            std::fabs(target->GetPosition().x - m_fighter->GetPosition().x) >= kPerchDriftNear)
            m_perchShift = false;
        return true;
    }
    // A shot aims by the stick as it goes: the stick holds the way the row faces (a drift held
    // from before would turn it).
    const int32 toward = target->GetPosition().x > m_fighter->GetPosition().x ? 1 : -1;
    const int32 face = m_pressRow == perch.liftRow && m_perchFaceAway ? -toward : toward;
    m_input->Release(face > 0 ? B::kButton_Left : B::kButton_Right);
    m_input->Press(face > 0 ? B::kButton_Right : B::kButton_Left);
    return true;
}

bool BattleAIBrain::PerchLetsPass(const BattleAIThreatObjects::Threat& threat) const {
    const btPlayer* self = m_fighter;
    btPlayer::AIPerch perch;
    if (threat.move || (m_perchRest > 0.0f && !m_perchShift) || !self->GetAIPerch(&perch) ||
        !HoldsPerch(m_target.Get()))
        return false;
    const tbVector3& v = threat.velocity;
    if (std::fabs(v.y) > kPerchLevelShot * std::fabs(v.x)) return false;
    // On the ground, about to rise, a parry would hold the fighter in a stream whose next shot
    // strikes its counter: it rises instead.
    if (self->IsOnGround()) return PerchRoomAt(self->GetPosition().x, m_target.Get(), perch.high);
    return self->GetPosition().y - threat.position.y > perch.low - kPerchPassMargin;
}
