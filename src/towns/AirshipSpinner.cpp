#include "towns/AirshipSpinner.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "combat/CombatFlags.h"
#include "framework/GameStateTable.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "sound/tbSoundComponent.h"

namespace {

/// The ending's fly-by shows the spinner as scenery only.
constexpr int32 kSpinnerSceneryState = GAMESTATE_CINEMA_ENDING_FLYBY_START;
/// The versus stage of the sky galleon, where some attacks pass it by.
constexpr int32 kSpinnerVersusState = 355;
constexpr int32 kSpinnerVersusPassTypes[] = {38, 2, 56, 49};
constexpr int32 kSpinnerIgnoredAttacker = 330;
constexpr uint32 kSpinnerBounceAnswer = 0x40041, kSpinnerAnswer = 0x41;
constexpr int32 kSpinnerSound = 783;
constexpr f32 kSpinnerVolume = 0.8f;
constexpr f32 kSpinnerRateScale = 4.0f, kSpinnerMinRate = 0.5f;
constexpr uint32 kSpinnerDefenseMask = 4;

}  // namespace

AirshipSpinner::AirshipSpinner(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                               const tbVector3& extents, int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex), m_state(this) {
    AddComponent(&m_state, false);
    m_state.SetState(kState_Idle);
    m_combat = new CombatCore(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    if (tbGameFlow::GetState() != kSpinnerSceneryState) {
        AddComponent(m_combat, true);
        m_combat->Init(env, m_pAnim, 1.0f, kSpinnerDefenseMask, 0);
        m_combat->SetOwnerEntity(this);
    } else {
        delete m_combat;
        m_combat = nullptr;
    }
}

AirshipSpinner::~AirshipSpinner() { RemoveComponent(&m_state); }

void AirshipSpinner::OnEnterState() {
    if (!m_pAnim) return;
    switch (m_state.GetState()) {
        case kState_Idle: m_pAnim->SetSpeed(0.0f); break;
        case kState_Spinning: m_pAnim->PlaySequence("spin", -1, 1.0f, false); break;
        case kState_Slowing: m_pAnim->PlaySequence("spinSlow", 1, 1.0f, true); break;
        default: break;
    }
}

void AirshipSpinner::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Spinning:
            UpdateSpinRate(m_state.GetDeltaTime());
            if (m_timeLeft <= 0.0f) m_state.SetState(kState_Idle);
            break;
        case kState_Slowing:
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "spinSlow")) m_state.SetState(kState_Idle);
            break;
        default: break;
    }
}

uint32 AirshipSpinner::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (tbGameFlow::GetState() == kSpinnerVersusState) {
        for (int32 pass : kSpinnerVersusPassTypes) {
            if (type == pass) return 0;
        }
    }
    const tbActor* attacker = attack.GetAttacker();
    if (attacker && attacker->GetTypeKey() == kSpinnerIgnoredAttacker) return 0;
    return (type == 34 || type == 35) ? kSpinnerBounceAnswer : kSpinnerAnswer;
}

void AirshipSpinner::OnDamaged(const AttackData& attack) {
    m_state.SetState(kState_Spinning);
    const bool fromOrigin = attack.HasFlags(kAttackFlag_BodyContact);
    const f32 dirX = attack.GetKnockbackDir().x;
    f32 push;
    if ((!fromOrigin && dirX >= 0.0f && dirX != 0.0f) || (fromOrigin && attack.GetOrigin().x <= GetPosition().x)) {
        push = m_push;
    } else if (!fromOrigin && dirX == 0.0f) {
        push = m_speed < 0.0f ? -1.0f : 1.0f;
    } else {
        push = -m_push;
    }
    // A push against the spin replaces it; one along it (or from rest) adds to it.
    if ((push < 0.0f) != (m_speed < 0.0f) && m_speed != 0.0f)
        m_speed = push;
    else
        m_speed += push;
    m_timeLeft = std::fabs(m_speed) * 0.5f + 1.0f;
    m_timeAtHit = m_timeLeft;
    LevelObjectUtil::PlaySound(m_sound, kSpinnerSound, kSpinnerVolume, 0.025f + 0.025f * tbRandom::UnitF());
    if (m_speed > kMaxSpeed) m_speed = kMaxSpeed;
    if (m_speed < -kMaxSpeed) m_speed = -kMaxSpeed;
}

void AirshipSpinner::UpdateSpinRate(f32 dt) {
    m_timeLeft -= dt;
    if (m_timeLeft <= 0.0f) {
        m_timeLeft = 0.0f;
        m_speed = 0.0f;
    }
    if (m_speed > kMaxRateSpeed) m_speed = kMaxRateSpeed;
    f32 rate = m_timeAtHit > 0.0f ? m_timeLeft / m_timeAtHit * m_speed * kSpinnerRateScale : 0.0f;
    if (std::fabs(rate) < kSpinnerMinRate) rate = rate < 0.0f ? -kSpinnerMinRate : kSpinnerMinRate;
    if (m_pAnim) m_pAnim->SetSpeed(rate);
}
