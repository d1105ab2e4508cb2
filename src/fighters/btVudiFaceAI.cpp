// The computer alchemist girl held up in the air against a face, a swinger of her kind on the
// floor before it. A body resting on a face stands off it by the physics' margin, one pushed into
// it 0.13 nearer: against the lab's left block, the floor before it 8 wide, a tapper at the room's
// wall stood 6.33 from her middle as she hung there in a fall, a snap or a parry, inside its pages'
// reach (6.35), and pushed in she stands 6.46 from it, outside. So while no row of the brain's is
// pressed, the stick holds her into the face.
#include <cmath>

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/VudiPotionStandOff.h"
#include "fighters/btVudi.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavManager.h"

int32 btVudi::GetAIFaceToPressInto() const {
    const BattleAIBrain* brain = GetBrain();
    // Not as she lands: the stick held then runs her on the ground, or turns her from the foe.
    if (!brain || brain->GetLevel() < kAIFacePressLevel || IsOnGround() || !CanAct() ||
        m_state.GetState() >= kStateFirstOwn || brain->IsPressingRow() || IsLandingSoon(kAIFaceLandLead))
        return 0;
    const auto* foe = dynamic_cast<const btVudi*>(brain->GetTarget());
    if (!foe || VudiPotionStandOff::IsAway(foe) || m_standOff.GetSwingShare() < VudiPotionStandOff::kSwingShare)
        return 0;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    const f32 across = std::fabs(d.x);
    if (across < kAIFacePressNear || across > VudiPotionStandOff::kTooNear ||
        std::fabs(d.y) > VudiPotionStandOff::kHoldAbove)
        return 0;
    BattleNavManager* nav = GetBattleNavigationData();
    const BattleNavGraph* graph = nav ? nav->GetGraph(BattleAINavigator::MoverOf(this)) : nullptr;
    if (!graph) return 0;
    const int32 away = d.x < 0.0f ? 1 : -1;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    return graph->IsBodyClear(GetPosition().x + f32(away) * kAIFaceProbe, feet) ? 0 : away;
}

void btVudi::KeepAIPressedToFace() {
    using B = BattleAICommandInput;
    if (!ReadsVirtualPad()) return;
    const int32 face = GetAIFaceToPressInto();
    if (face == 0) return;
    m_aiInput.Release(face < 0 ? B::kButton_Right : B::kButton_Left);
    m_aiInput.Press(face < 0 ? B::kButton_Left : B::kButton_Right, kAIFacePress);
}
