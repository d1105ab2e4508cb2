#include "bosses/RirozudoRuzezeCoinWave.h"

#include "anim/tbAnimComponent.h"
#include "pickups/PickupUtil.h"

const AttackDef RirozudoRuzezeCoinWave::kWaveAttack = {2.0f,    40.0f, {0.5f, 0.5f, 0.0f}, 0, 2, 0.0f, 1.0f, 0x400,
                                                       nullptr, 0.0f};

namespace {

constexpr tbVector3 kCoinWaveSpriteOffset(0.0f, 0.0f, 0.7f);
constexpr uint32 kCoinWaveDefenseMask = 0, kCoinWaveAttackMask = 1;
constexpr int32 kCoinWaveCullMode = 2;

}  // namespace

RirozudoRuzezeCoinWave::RirozudoRuzezeCoinWave(tbEnv* env, const tbVector3& position, int32 direction)
    : EnemyShot(env, nullptr) {
    m_pAnim = PickupUtil::AddSprite(this, kBundle, kCoinWaveSpriteOffset);
    SetUpCombat(env, kCoinWaveDefenseMask, kCoinWaveAttackMask, &kWaveAttack);
    m_combat.SetFollowFacing(true);
    SetCullMode(kCoinWaveCullMode);
    if (direction == 0) {
        m_phase = kPhase_Splash;
        m_pAnim->PlaySequence("coinSplash", 1, 1.0f);
    } else {
        if (direction < 0) {
            FaceLeft();
        } else {
            FaceRight();
        }
        m_phase = kPhase_Intro;
        m_pAnim->PlaySequence("coinWaveIntro", 1, 1.0f);
    }
    SetPosition(position);
}

uint32 RirozudoRuzezeCoinWave::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

void RirozudoRuzezeCoinWave::SetDelay(f32 seconds) {
    m_life = -seconds;
    m_pAnim->SetSpeed(0.0f);
    m_pAnim->SetVisible(false);
    m_combat.SetAttackEnabled(false);
}

void RirozudoRuzezeCoinWave::Update(float dt) {
    tbActor::Update(dt);
    m_life += dt;
    const f32 step = ApplyFacing(kRunSpeed) * dt;
    switch (m_phase) {
        case kPhase_Splash:
            if (m_life >= 0.0f && !m_pAnim->IsVisible()) {
                m_pAnim->SetVisible(true);
                m_combat.SetAttackEnabled(true);
                m_pAnim->PlaySequence("coinSplash", 1, 1.0f, true);
            } else if (m_pAnim->IsVisible() && m_pAnim->HasFinished("coinSplash")) {
                SetFlag(kFlag_DestroyPending);
            }
            break;
        case kPhase_Intro:
            SetPosition(GetPosition() + tbVector3(step, 0.0f, 0.0f));
            if (m_pAnim->HasFinished("coinWaveIntro")) {
                m_phase = kPhase_Run;
                m_pAnim->PlaySequence("coinWave", -1, 1.0f);
            }
            break;
        case kPhase_Run:
            SetPosition(GetPosition() + tbVector3(step, 0.0f, 0.0f));
            if (m_life >= kRunLife) SetFlag(kFlag_DestroyPending);
            break;
    }
}
