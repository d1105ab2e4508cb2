#include "bosses/RirirBossPlan.h"

#include "framework/PlayerUtil.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"

namespace RirirBossPlan {

void StartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

bool UpdateDropIn(tbActor* boss, const tbStateComponent& state, tbTween& tween, const tbVector3& from,
                  const tbVector3& to) {
    const f32 t = state.GetTimeInState();
    PlayerUtil::SetAllActiveScriptedButton(kDropInButton, t < kDropInHold);
    if (t <= kDropInLag) return false;
    tween.Update(state.GetDeltaTime());
    const tbVector3 at = Lerp(from, to, tween.m_value);
    boss->SetPosition(tbVector3(at.x, at.y, boss->GetPosition().z));
    if (!tween.IsDone()) return false;
    PlayerUtil::ReleaseAllButtonsAllActive();
    return true;
}

int32 DropInSound(const tbStateComponent& state) {
    if (state.PassedTime(kDropInJumpSound)) return kSound_Jump;
    if (state.PassedTime(kDropInLandSound)) return kSound_Land;
    return 0;
}

}  // namespace RirirBossPlan
