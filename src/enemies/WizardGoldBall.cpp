#include "enemies/WizardGoldBall.h"

#include "anim/tbAnimComponent.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kWizardGoldBallBundle = "objects/goldBall.anb";
constexpr f32 kWizardGoldBallDepth = -5.0f;

/// A plain tile's look, the gilding it plays and the gilded loop it keeps afterwards.
struct WizardGoldBallLook {
    const char* plain;
    const char* gilding;
    const char* gilded;
};
constexpr WizardGoldBallLook kWizardGoldBallLooks[] = {{"idle1", "gilding1", "gildedIdle1"},
                                                       {"idle2", "gilding2", "gildedIdle2"}};

}  // namespace

WizardGoldBall::WizardGoldBall(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind)
    : MagicProjectile(screen, position, velocity, kind) {
    Launch(kWizardGoldBallBundle, false, kHalfSize);
    if (m_pAnim) m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kWizardGoldBallDepth));
}

uint32 WizardGoldBall::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

bool WizardGoldBall::GildNearbyTile() {
    tbEnv* env = GetEnv();
    if (!env) return false;
    tbActor* tiles[kMaxTiles] = {};
    const uint32 count = env->FindActorsByType(kMaxTiles, tiles, kDecorType);
    const tbVector3 at = GetPosition();
    for (uint32 i = 0; i < count; ++i) {
        tbVector3 d = tiles[i]->GetPosition() - at;
        d.z = 0.0f;
        if (d.Length() > kGildRange) continue;
        auto* anim = tiles[i]->FindComponent<tbAnimComponent>();
        if (!anim) continue;
        for (int32 look = 0; look < int32(TB_ARRAY_SIZE(kWizardGoldBallLooks)); ++look) {
            if (!anim->IsPlaying(kWizardGoldBallLooks[look].plain)) continue;
            anim->PlaySequence(kWizardGoldBallLooks[look].gilding, 1, 1.0f, true);
            m_tile.Set(tiles[i]);
            m_look = look;
            return true;
        }
    }
    return false;
}

void WizardGoldBall::OnEnterState() {
    const int32 state = m_state.GetState();
    if (state == kState_Ending) {
        EnterBurst();
        return;
    }
    EnterBaseState(state);
    if (state == kState_Flying) FaceDirection(m_velocity.x);
}

void WizardGoldBall::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Flying:
            if (GildNearbyTile()) {
                m_state.SetState(kState_Ending);
                return;
            }
            if (IsVersusKind()) {
                m_lifetime -= m_state.GetDeltaTime();
                if (m_lifetime <= 0.0f) m_state.SetState(kState_Ending);
                return;
            }
            UpdateBaseState();
            break;
        case kState_Ending: {
            if (m_pAnim && PickupUtil::IsSequenceDone(m_pAnim, "explode")) m_pAnim->SetVisible(false);
            tbActor* tile = m_tile.Get();
            auto* anim = tile ? tile->FindComponent<tbAnimComponent>() : nullptr;
            const WizardGoldBallLook& look = kWizardGoldBallLooks[m_look];
            if (anim && PickupUtil::IsSequenceDone(anim, look.gilding)) {
                anim->PlaySequence(look.gilded, -1, 1.0f, true);
                m_tile.Set(nullptr);
            }
            const bool ballDone = !m_pAnim || PickupUtil::IsSequenceDone(m_pAnim, "explode");
            if (ballDone && !m_tile.Get()) SetFlag(kFlag_DestroyPending);
            break;
        }
        default: UpdateBaseState(); break;
    }
}
