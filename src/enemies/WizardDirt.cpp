#include "enemies/WizardDirt.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "enemies/WizardDirtHooks.h"
#include "framework/PlayerUtil.h"
#include "math/tbShape.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kWizardDirtBundle = "objects/earthBall.anb";
constexpr uint32 kWizardDirtStruckByHeroes = 4;
bool s_wizardDirtToldNoBlock = false;

}  // namespace

WizardDirt::WizardDirt(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind)
    : MagicProjectile(screen, position, velocity, kind) {
    Launch(kWizardDirtBundle, false, kHalfSize);
}

uint32 WizardDirt::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

void WizardDirt::HoldOverHero() {
    tbActor* block = m_block.Get();
    const WizardDirtHooks& hooks = WizardDirtHooks::Get();
    if (!block || !hooks.moveBlock) return;
    // Without a hero to fall on, the block stays where it is.
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!PlayerUtil::GetNearestActivePlayerX(GetPosition().x) || !camera) return;
    tbVector3 hero;
    PlayerUtil::GetNearestActivePlayerPositionX(&hero, GetPosition().x);
    // Floored, so that left of the origin it still hangs over the hero's own tile.
    const f32 x = std::floor((hero.x + kAheadOfHero) / kTile) * kTile;
    tbShape view;
    camera->GetViewBounds(view);
    const f32 y = camera->GetPosition().y + kViewRise * view.GetHalfExtentsRef().y * 2.0f;
    hooks.moveBlock(block, tbVector3(x, y, block->GetPosition().z));
}

void WizardDirt::OnEnterState() {
    const int32 state = m_state.GetState();
    const WizardDirtHooks& hooks = WizardDirtHooks::Get();
    switch (state) {
        case kState_Charging:
            EnterBaseState(state);
            if (hooks.makeBlock && GetEnv()) {
                m_block.Set(hooks.makeBlock(GetEnv(), GetPosition()));
            } else {
                tbLogOnce(s_wizardDirtToldNoBlock, "WizardDirt: no level objects; the spell raises no block\n");
            }
            break;
        case kState_Flying:
            m_combat.SetAttackMask(0);
            if (m_pAnim) m_pAnim->PlaySequence("magicActive", -1, 1.0f, true);
            PlayFireSound();
            m_combat.SetDefenseMask(kWizardDirtStruckByHeroes);
            if (m_block.Get() && hooks.releaseBlock) hooks.releaseBlock(m_block.Get());
            m_block.Set(nullptr);
            break;
        case kState_Ending:
            if (m_block.Get() && hooks.breakBlock) hooks.breakBlock(m_block.Get());
            m_block.Set(nullptr);
            EnterBaseState(state);
            break;
        default: EnterBaseState(state); break;
    }
}

void WizardDirt::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Charging:
            HoldOverHero();
            UpdateBaseState();
            break;
        case kState_Flying: SetFlag(kFlag_DestroyPending); break;
        default: UpdateBaseState(); break;
    }
}
