// The computer alchemist girl against a swinger of her kind reeling against a wall. On the alchemy
// lab's left floor, walled in by the room's wall and the left block's face, her parry's counter
// flings a tapper against the room's wall, 6.5 from her as she hangs by the face. Struck there, a
// body is stopped by the wall: it pops straight up and comes down where it was, and it gets up
// walking in and swinging at once. Held up in the air by a snap or a swing of the brain's, she was
// still up as it got up, and its pages struck her against the face, each as the hurt of the one
// before ended, for the rest of the stock. Let fall at once, she is down a few frames before it,
// and a step in and a swing strike it as it comes down: against the wall it is hers to hold so.
#include <cmath>

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/VudiPotionStandOff.h"
#include "fighters/btVudi.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavManager.h"

const btVudi* btVudi::GetAISwinger() const {
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const btVudi*>(brain->GetTarget()) : nullptr;
    if (!foe || VudiPotionStandOff::IsAway(foe) || m_standOff.GetSwingShare() < VudiPotionStandOff::kSwingShare)
        return nullptr;
    return foe;
}

bool btVudi::IsReeling(const btPlayer* fighter) {
    const int32 state = fighter->GetState().GetState();
    return state == kStateHurt || state == kStateHurtHeavy || state == kStateRecoverBurst;
}

bool btVudi::IsAIRowAfterCounter(const BattleAIOpportunity& o) const {
    // Out of her counter she hangs by the face with the swinger flung off her: whatever the brain
    // starts up there (a snap, an air swing, a climb after it) holds her up past its get-up.
    const BattleAIBrain* brain = GetBrain();
    if (!brain || brain->GetLevel() < kAIWallReelLevel || IsOnGround() || o.row < 0 ||
        m_aiSinceCounter > kAIAfterCounterHold)
        return false;
    const btVudi* foe = GetAISwinger();
    return foe && IsReeling(foe) && std::fabs(foe->GetPosition().x - GetPosition().x) <= VudiPotionStandOff::kStepFar;
}

const btVudi* btVudi::GetAIWallReelFoe() const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || brain->GetLevel() < kAIWallReelLevel || !IsOnGround() || !CanAct() ||
        m_state.GetState() >= kStateFirstOwn || brain->IsPressingRow())
        return nullptr;
    const btVudi* foe = GetAISwinger();
    if (!foe) return nullptr;
    // A burst out of the blow carries it off; flung in the open it flies on (on the plains her
    // swings at such a tapper met nothing).
    const int32 state = foe->GetState().GetState();
    if (state != kStateHurt && state != kStateHurtHeavy) return nullptr;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    if (std::fabs(d.x) > VudiPotionStandOff::kStepFar || d.y < -VudiPotionStandOff::kLevelSlack ||
        d.y > VudiPotionStandOff::kAirAbove)
        return nullptr;
    BattleNavManager* nav = GetBattleNavigationData();
    const BattleNavGraph* graph = nav ? nav->GetGraph(BattleAINavigator::MoverOf(foe)) : nullptr;
    if (!graph) return nullptr;
    // The mover's extents carry the broad phase's margin: its feet read that much under the
    // ground it stands on, and the box would meet the floor.
    const BattleNavMover mover = BattleAINavigator::MoverOf(foe);
    const f32 away = d.x < 0.0f ? -1.0f : 1.0f;
    const f32 feet = foe->GetPosition().y - mover.halfHeight + mover.margin;
    return graph->IsBodyClear(foe->GetPosition().x + away * kAIFaceProbe, feet) ? nullptr : foe;
}

bool btVudi::UpdateAIMeetWallReel() {
    const btVudi* foe = GetAIWallReelFoe();
    if (!foe) return false;
    using B = BattleAICommandInput;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    const bool right = d.x > 0.0f;
    const int32 toward = right ? B::kButton_Right : B::kButton_Left;
    // The brain's parry, held for the swings it foresees, would stand her still by the face.
    m_aiInput.Release(B::kButton_Parry);
    m_aiInput.Release(right ? B::kButton_Left : B::kButton_Right);
    if (std::fabs(d.x) > VudiPotionStandOff::kSwingAt) {
        m_aiInput.Press(toward);
        return true;
    }
    // Still high over her, her page would pass under it: she stands and waits for it.
    if (d.y > kAIReelSwingAbove) {
        m_aiInput.Release(toward);
        return true;
    }
    // The tap toward it turns her to it as the swing starts.
    m_aiInput.Press(toward, VudiPotionStandOff::kTapTime);
    m_aiInput.Press(B::kButton_Attack, VudiPotionStandOff::kTapTime);
    return true;
}
