#include "fighters/VudiDescent.h"

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/VudiPotionStandOff.h"
#include "fighters/btVudi.h"
#include "versus/BattleNavGraph.h"

#include <algorithm>
#include <cmath>

const btPlayer* VudiDescent::SwingerBelow(const BattleAIBrain* brain, f32 swingShare, bool waiting, int32 firstLevel) {
    const auto* foe = dynamic_cast<const btVudi*>(brain->GetTarget());
    if (brain->GetLevel() < firstLevel || swingShare < VudiPotionStandOff::kSwingShare ||
        VudiPotionStandOff::IsAway(foe) || !foe->IsActive() || foe->IsInDeathState())
        return nullptr;
    // A foe leaving the ground under her as she waits is jumping up at her: the wait goes on.
    if (!foe->IsOnGround() && !waiting) return nullptr;
    return foe;
}

bool VudiDescent::OnSolidGround(const btVudi* self, const BattleAIBrain* brain) {
    const BattleNavGraph* graph = brain->GetNavigator().GetGraph();
    if (!graph) return false;
    const f32 feet = self->GetPosition().y - BattleAINavigator::MoverOf(self).halfHeight;
    const int32 surface = graph->FindStandingSurface(self->GetPosition().x, feet);
    return surface >= 0 && !graph->GetSurface(surface).oneWay && !graph->GetSurface(surface).hazard;
}

bool VudiDescent::IsOverSwinger(const btVudi* self, const BattleAIBrain* brain, f32 swingShare) const {
    if (m_rest > 0.0f || m_held > kHoldLongest) return false;
    const f32 across =
        std::fabs(self->GetPosition().x - (brain->GetTarget() ? brain->GetTarget()->GetPosition().x : 0.0f));
    // In the air, only on the way down from higher ground (a hop from its own ground over it is
    // the brain's, and the stand-off's leap, to play), and on until she lands: the swinger's jump
    // at her as she comes down is what a snap there met.
    if (!self->IsOnGround())
        return !IsActive() && SwingerBelow(brain, swingShare, true, kFirstAirLevel) &&
               m_ground - m_foeGround > kJumpAbove && across <= kJumpAcross + kAirLead;
    const btPlayer* foe = SwingerBelow(brain, swingShare, IsActive(), kFirstLevel);
    if (!foe) return false;
    const f32 up = self->GetPosition().y - foe->GetPosition().y;
    return up > kJumpAbove && up <= kHoldAboveMost && across <= kJumpAcross && OnSolidGround(self, brain);
}

bool VudiDescent::Stop(btVudi* self) {
    if (m_held > 0.0f) {
        self->GetAIInput().ReleaseAll();
        m_rest = m_held > kHoldLongest ? kRest : 0.0f;
    }
    m_held = 0.0f;
    m_parried = false;
    return false;
}

const btPlayer* VudiDescent::AirSwingerUnder(const btVudi* self, const BattleAIBrain* brain, f32 swingShare,
                                             bool* parried) const {
    if (self->IsOnGround() || !self->CanAct() || brain->IsPressingRow() ||
        self->GetState().GetState() >= btPlayer::kStateFirstOwn || !IsOverSwinger(self, brain, swingShare))
        return nullptr;
    const auto* foe = static_cast<const btPlayer*>(brain->GetTarget());
    if (!foe->IsOnGround()) return foe;
    // Back on its ground: its next jump is met again.
    *parried = false;
    return nullptr;
}

void VudiDescent::ParryRiseInAir(btVudi* self, const BattleAIBrain* brain, f32 swingShare) {
    if (brain->GetLevel() >= kFirstLevel) return;
    const btPlayer* foe = AirSwingerUnder(self, brain, swingShare, &m_airParried);
    if (!foe) return;
    // Pressed as it leaves the ground, the parry's window ran out before the rising swings came
    // up to her; pressed once they are within its page's height of her, it meets them.
    if (m_airParried || self->GetPosition().y - foe->GetPosition().y > kJumpAbove) return;
    self->GetAIInput().Press(BattleAICommandInput::kButton_Parry, kParryPress);
    m_airParried = true;
}

void VudiDescent::ParryUnforeseenRise(btVudi* self, const BattleAIBrain* brain, f32 swingShare) {
    if (brain->GetLevel() < kFirstLevel) return;
    const btPlayer* foe = AirSwingerUnder(self, brain, swingShare, &m_unforeseenParried);
    if (!foe) return;
    // Pressed while it rises within its page's height under her, the parry meets the swing that
    // comes out on her; beside or over her, the jump has passed.
    const f32 under = self->GetPosition().y - foe->GetPosition().y;
    // Its own jump and the swings it starts in it: flung up reeling from a blow it strikes nothing.
    const int32 state = foe->GetState().GetState();
    const bool jumping =
        state == btPlayer::kStateJump || state == btPlayer::kStateJumpRise || state == btVudi::kStateBook;
    if (m_unforeseenParried || !jumping || foe->GetBodyVelocity().y <= 0.0f || under <= 0.0f || under > kJumpAbove)
        return;
    self->GetAIInput().Press(BattleAICommandInput::kButton_Parry, kParryPress);
    m_unforeseenParried = true;
}

bool VudiDescent::Update(btVudi* self, BattleAIBrain* brain, f32 swingShare, f32 dt) {
    using B = BattleAICommandInput;
    m_rest = std::max(0.0f, m_rest - dt);
    if (self->IsOnGround()) m_ground = self->GetPosition().y;
    const auto* target = dynamic_cast<const btPlayer*>(brain->GetTarget());
    if (target && target->IsOnGround()) m_foeGround = target->GetPosition().y;
    ParryRiseInAir(self, brain, swingShare);
    ParryUnforeseenRise(self, brain, swingShare);
    if (!self->IsOnGround() || !self->CanAct() || brain->IsPressingRow() ||
        self->GetState().GetState() >= btPlayer::kStateFirstOwn || !IsOverSwinger(self, brain, swingShare))
        return Stop(self);
    m_held += dt;
    BattleAICommandInput& input = self->GetAIInput();
    for (int32 b : {B::kButton_Left, B::kButton_Right, B::kButton_Jump, B::kButton_Item, B::kButton_Attack})
        input.Release(b);
    // One parry a jump: pressed again while its swings come, a parry's miss stands open under them.
    const auto* foe = static_cast<const btPlayer*>(brain->GetTarget());
    if (foe->IsOnGround()) m_parried = false;
    if (!foe->IsOnGround() && !m_parried) {
        input.Press(B::kButton_Parry, kParryPress);
        m_parried = true;
    }
    return true;
}
