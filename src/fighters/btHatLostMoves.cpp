// The computer hat knight's moves whose carry would leave him over a fall that kills: the
// saucer and the javelin throw that hold him still in the air, the teacup dodge that leaps him
// back, and the slash and the throw that slide him on with the speed he had.

#include <cmath>

#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/btHat.h"
#include "versus/BattleNavGraph.h"

namespace {

/// The dodge leaps him back this far across from where it is pressed, at least and at most: 4.2
/// to 4.8 seen from the ground (with what was left of a walk), 3.2 pressed on a jump.
constexpr f32 kAIDodgeLeapShort = 3.2f, kAIDodgeLeapLong = 5.0f;
/// ...and tops out this much over the feet it leaves from (4.6 to 5.0 seen), where the toss that
/// follows holds his drift across and lets him down straight.
constexpr f32 kAIDodgeRise = 4.5f;
/// The slash's friction on the ground: the speed across it brakes in a second.
constexpr f32 kAISlashBrake = 19.5f;
/// The javelin throw's friction on the ground, twice the slash's.
constexpr f32 kAIThrowBrake = 39.0f;
/// The looks along a leap go in steps this long; a look goes from this far over the feet (which
/// may stand a hair inside the ground's top).
constexpr f32 kAILookStep = 0.25f, kAILookLift = 0.1f;
/// The looks along a burst's drift before a hang go in steps this long.
constexpr f32 kAIBurstStep = 0.1f;

}  // namespace

bool btHat::IsAIRowLost(int32 row, int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !brain->GetNavigator().GetGraph()) return false;
    if (IsAIDodgePress(row)) return IsAIDodgeLeapLost(direction);
    if (IsAISlashPress(row)) return IsAISlashSlideLost(direction);
    if (IsAIJavelinPress(row)) return IsOnGround() ? IsAISlideLost(direction, kAIThrowBrake) : IsAIHangLost(direction);
    if (row != kAISaucerRow || m_form != kForm_Fancy || IsOnGround()) return false;
    return IsAIHangLost(direction);
}

bool btHat::IsAIHangLost(int32 direction) const {
    // Pressed on a route's jump off the citadel's floor end over the middle pit, the saucer hung
    // him over the pit and he came down in it; the javelin throw, pressed so, did the same. Looked
    // at the graph's margin either side, where the body fits.
    // In a blow's recovery window the press bursts first, and the burst drifts him the row's way
    // at his run speed as he falls: a throw pressed 0.4 over the citadel's left platform's corner
    // toward a foe on the floor burst him 0.5 on, past it, and hung him over the side gap with his
    // feet under the platform's top, through which he sank. Looked at all along that drift.
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight;
    if (navigator.IsFlightOverVoid(x, feet)) return true;
    const bool bursts = GetRecoveryWindow() > 0.0f && direction != 0;
    const f32 burst = bursts ? GetMovement().maxRunSpeed * kRecoveryBurstHold : 0.0f;
    const f32 vy = std::fmax(VelocityY() + 0.5f * mover.gravity * kRecoveryBurstHold, mover.maxFall);
    const f32 sink = bursts ? std::fmin(0.0f, vy * kRecoveryBurstHold) : 0.0f;
    for (f32 d = 0.0f; d <= burst + 0.5f * kAIBurstStep; d += kAIBurstStep) {
        const f32 part = burst > 0.0f ? std::fmin(d / burst, 1.0f) : 0.0f;
        const f32 from = x + f32(direction) * part * burst, at = feet + part * sink;
        for (const f32 shift : {0.0f, -mover.margin, mover.margin}) {
            if (navigator.IsFallLost(navigator.FitBody(from + shift, at), at)) return true;
        }
    }
    return false;
}

bool btHat::IsAIDodgePress(int32 row) const {
    if (m_form != kForm_Fancy || m_dodgeCount != 0) return false;
    if (row == kAIDodgeRow) return true;
    if (row != kAICupTossRow && row != kAICupTossAirRow) return false;
    // The brain aims a plain attack up at a target that high above, and up held makes the toss
    // the dodge.
    const tbActor* target = GetBrain()->GetTarget();
    return target && target->GetPosition().y - GetPosition().y > BattleAIBrain::kAimHeight;
}

bool btHat::IsAIDodgeLeapLost(int32 direction) const {
    // The dodge turns him to the stick and leaps him back, up and away from it; the toss after it
    // lets him down straight from the leap's top. From the citadel's floor at the middle pit's
    // lips, a dodge at a foe on the floor behind him leapt him out over the pit, under the top of
    // the platform above it, and he came down in the pit. A wall across stops the leap there.
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    const BattleNavGraph& graph = *navigator.GetGraph();
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 way = -f32(direction != 0 ? direction : (IsFacingLeft() ? -1 : 1));
    const f32 from = GetPosition().x;
    const f32 look = GetPosition().y - mover.halfHeight + kAIDodgeRise;
    const auto lostAt = [&](f32 x) {
        for (const f32 shift : {0.0f, -mover.margin, mover.margin}) {
            if (navigator.IsFallLost(navigator.FitBody(x + shift, look), look)) return true;
        }
        return false;
    };
    f32 last = from;
    for (f32 d = kAILookStep; d <= kAIDodgeLeapLong + 0.5f * kAILookStep; d += kAILookStep) {
        const f32 x = from + way * d;
        if (!graph.IsBodyClear(x, look)) return lostAt(last);
        if (d >= kAIDodgeLeapShort && lostAt(x)) return true;
        last = x;
    }
    return false;
}

bool btHat::IsAISlashPress(int32 row) const {
    if (m_form != kForm_Military) return false;
    const BattleAIAttackEntry* entry = GetAttacks().GetRow(row);
    if (!entry) return false;
    // The classes the brain presses with the item button or with down held; every other presses
    // attack, which is the slash in this form.
    switch (entry->m_class) {
        case 1:
        case 2:
        case 3:
        case 12:
        case 13:
        case 14: return false;
        default: return true;
    }
}

bool btHat::IsAIJavelinPress(int32 row) const {
    if (m_form != kForm_Military) return false;
    const BattleAIAttackEntry* entry = GetAttacks().GetRow(row);
    return entry && entry->HasState(kState_JavelinThrow);
}

bool btHat::IsAISlashSlideLost(int32 direction) const {
    // The slash keeps the speed across he has and brakes it under its own friction: slashing as he
    // ran at the citadel's middle pit's lips or the floor's right end, or landing there in the air
    // slash with his drift, it slid him 2 to 2.5 on and off the end. Begun in the air it slides
    // from where he comes down; over nothing, it is the way back's to judge.
    return IsAISlideLost(direction, kAISlashBrake);
}

bool btHat::IsAISlideLost(int32 direction, f32 brake) const {
    // A drift whose stick flipped each frame read the other way as the row was chosen, and the
    // press then drifted him on toward it: that way is looked along at the same speed too.
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    // His own run and drift are the move's speed, not the body's (which shows only a blow's).
    const f32 vx = GetHorizontalSpeed();
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight + kAILookLift;
    const f32 slide = vx * vx / (2.0f * brake);
    const int32 way = vx < 0.0f ? -1 : 1;
    if (navigator.IsLandingSlideLost(GetPosition().x, feet, way, slide)) return true;
    return direction != 0 && direction != way && navigator.IsLandingSlideLost(GetPosition().x, feet, direction, slide);
}
