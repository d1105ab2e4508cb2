#include "bosses/HatBossJavelin.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/SpakEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvPlayer.h"
#include "objects/LevelObjectUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef HatBossJavelin::kJavelinAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 1.5f, 0, nullptr, 0.0f};

namespace {

constexpr int32 kJavelinSound_Stick = 263, kJavelinSound_Rise = 234, kJavelinSound_Dive = 235;
constexpr int32 kJavelinHatBossKey = 160;
constexpr uint32 kJavelinKingCampaign = 3;
constexpr int32 kJavelinBatAttack = 5, kJavelinIgnoredAttack = 4;
constexpr f32 kJavelinDepth = 0.7f;
constexpr f32 kJavelinViewMargin = 3.0f;
constexpr f32 kJavelinSpinStep = 0.032f;
constexpr f32 kJavelinWobbleScale = 0.04f;
constexpr f32 kJavelinHalfPi = 1.5707964f, kJavelinPi = 3.1415927f;
/// A pose is turned only once the flight is clearly steep or clearly level.
constexpr f32 kJavelinSteepVy = 5.0f, kJavelinLevelVx = 2.0f;

}  // namespace

HatBossJavelin::HatBossJavelin(tbEnv* env, const tbVector3& position, const tbVector3& velocity)
    : HatBossThrown(env, position, velocity, kBundle, kJavelinDepth) {
    SetTypeKey(kTypeKey);
    m_acceleration = tbVector3(0.0f, kGravity, 0.0f);
    PlayStill();
    if (m_anim) m_anim->SetFrame(1);
}

HatBossJavelin::Pose HatBossJavelin::PoseForVelocity(f32 vx, f32 vy) {
    if (vx > kJavelinLevelVx) {
        if (vy > kJavelinSteepVy) return {1, 0.0f};
        if (vy < -kJavelinSteepVy) return {1, kJavelinHalfPi};
        return {0, kJavelinHalfPi};
    }
    if (vx < -kJavelinLevelVx) {
        if (vy > kJavelinSteepVy) return {1, kJavelinHalfPi};
        if (vy < -kJavelinSteepVy) return {1, 0.0f};
        return {0, kJavelinHalfPi};
    }
    return {0, 0.0f};
}

HatBossJavelin::Pose HatBossJavelin::PoseForSpin(int32 step) {
    static constexpr Pose kSpin[4] = {{0, 0.0f}, {1, 0.0f}, {0, kJavelinHalfPi}, {1, kJavelinHalfPi}};
    return kSpin[step & 3];
}

void HatBossJavelin::SetPose(const Pose& pose) {
    if (!m_anim) return;
    m_anim->SetFrame(pose.frame);
    m_anim->SetAngle(pose.rotation);
}

void HatBossJavelin::OrientToVelocity() { SetPose(PoseForVelocity(m_velocity.x, m_velocity.y)); }

void HatBossJavelin::UpdateSpin() {
    m_spinTimer -= m_state.GetDeltaTime();
    if (m_spinTimer > 0.0f) return;
    m_spinStep += m_velocity.x < -1.0f ? -1 : 1;
    m_spinTimer = kJavelinSpinStep;
    SetPose(PoseForSpin(m_spinStep));
}

void HatBossJavelin::PlayStill() {
    // The frame is picked by code: the sequence only holds the two poses.
    if (m_anim) m_anim->PlaySequence("javelin", -1, 0.0f, false);
}

void HatBossJavelin::RemoveWhenOffScreen() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    const tbVector3& p = GetPosition();
    if (!camera->IsPointOnScreen(p.x, p.y, p.z, kJavelinViewMargin, true)) m_state.SetState(kState_Removed);
}

uint32 HatBossJavelin::GetHitFlags(const AttackData& attack) {
    if (GetState() == kState_Removed || attack.GetType() == kJavelinIgnoredAttack) return 0;
    if (g_saveSlot.uPlayerType == kJavelinKingCampaign) return 0;
    return 1;
}

void HatBossJavelin::OnKilled(const AttackData& attack) {
    const int32 state = GetState();
    if (attack.GetType() == kJavelinBatAttack && (state == kState_Thrown || state == kState_Dive) &&
        m_state.GetTimeInState() > 0.1f) {
        if (tbEnv* env = GetEnv()) {
            auto* spark = new (std::nothrow) SpakEffect(env, GetPosition(), 1.0f, 0, 0.0f);
            if (spark) {
                spark->SetMirrored(IsFacingLeft());
                env->AddActor(spark);
            }
        }
        m_velocity.x = attack.GetKnockbackDir().x < 0.0f ? -kBatSpeed : kBatSpeed;
        m_velocity.y *= -kBatKeep;
        m_state.SetState(kState_BattedBack);
        return;
    }
    if (attack.GetType() == kJavelinBatAttack && state == kState_Stuck) {
        m_velocity = tbVector3(attack.GetKnockbackDir().x > 0.0f ? 10.0f : -10.0f, 25.0f, 0.0f);
        m_acceleration.y = kGravity;
        m_state.SetState(kState_KnockedLoose);
        return;
    }
    const tbActor* attacker = attack.GetAttacker();
    if (attacker && attacker->GetTypeKey() == kJavelinHatBossKey && state == kState_Stuck)
        m_state.SetState(kState_Rise);
}

void HatBossJavelin::OnAttackLanded(CombatCore*, uint32) {
    if (GetState() == kState_BattedBack) m_state.SetState(kState_Removed);
}

void HatBossJavelin::OnEnterState() {
    switch (GetState()) {
        case kState_Thrown: {
            Arm(kJavelinAttack);
            PlayStill();
            break;
        }
        case kState_Stuck:
            SetPose({0, 0.0f});
            m_velocity = tbVector3();
            m_acceleration.y = 0.0f;
            if (m_anim) m_baseOffset = m_anim->GetOffset();
            m_wobble.SetMagnitude(20.0f);
            m_wobble.SetDuration(0.25f);
            m_wobble.m_shakeX = 1;
            m_wobble.m_shakeY = 1;
            LevelObjectUtil::PlaySound(m_sound, kJavelinSound_Stick);
            if (m_anim) m_anim->PlaySequence("straight", -1, 1.0f, false);
            break;
        case kState_Rise:
            m_riseFrom = GetPosition();
            m_riseTo = m_riseFrom + tbVector3(0.0f, kRiseHeight, 0.0f);
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(1, kRiseTime);
            LevelObjectUtil::PlaySound(m_sound, kJavelinSound_Rise);
            PlayStill();
            break;
        case kState_Hover: PlayStill(); break;
        case kState_Dive: {
            m_velocity.y = -kDiveSpeed;
            const gkEnvPlayer* nearest = PlayerUtil::GetNearestActivePlayerX(GetPosition().x);
            tbActor* hero = nearest ? const_cast<gkEnvPlayer*>(nearest)->GetActor() : nullptr;
            const bool left = hero && hero->GetPosition().x < GetPosition().x;
            m_velocity.x = left ? -kDiveSpeed : kDiveSpeed;
            PlayStill();
            SetPose({1, left ? kJavelinHalfPi : kJavelinPi});
            FaceLeft();
            LevelObjectUtil::PlaySound(m_sound, kJavelinSound_Dive);
            break;
        }
        case kState_KnockedLoose:
        case kState_BattedBack: {
            Arm(kJavelinAttack, 0, 2);
            if (GetState() == kState_KnockedLoose) {
                LevelObjectUtil::PlaySound(m_sound, kJavelinSound_Rise);
            } else {
                m_acceleration.y = kGravity;
            }
            PlayStill();
            break;
        }
        case kState_Removed: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void HatBossJavelin::UpdateState() {
    switch (GetState()) {
        case kState_Thrown: {
            OrientToVelocity();
            const tbVector3& p = GetPosition();
            if (p.y <= m_arena.GetMin().y + kStickHeight && p.x >= m_arena.GetMin().x + kStickInset &&
                p.x <= m_arena.GetMax().x - kStickInset) {
                m_state.SetState(kState_Stuck);
                break;
            }
            RemoveWhenOffScreen();
            break;
        }
        case kState_Stuck:
            if (m_released) {
                m_state.SetState(kState_Rise);
                break;
            }
            if (!m_anim) break;
            if (m_wobble.GetTimeLeft() > 0.0f) {
                m_wobble.Update(m_state.GetDeltaTime());
                const tbVector3& w = m_wobble.GetOffset();
                m_anim->SetOffset(m_baseOffset + tbVector3(w.x * kJavelinWobbleScale, w.y * kJavelinWobbleScale, 0.0f));
            } else {
                m_anim->SetOffset(m_baseOffset);
            }
            break;
        case kState_Rise: {
            UpdateSpin();
            m_tween.Update(m_state.GetDeltaTime());
            const f32 v = m_tween.m_value;
            SetPosition(m_riseFrom + (m_riseTo - m_riseFrom) * v);
            if (m_tween.m_progress >= 1.0f) m_state.SetState(kState_Hover);
            break;
        }
        case kState_Hover:
            UpdateSpin();
            if (m_state.GetTimeInState() > kHoverTime) m_state.SetState(kState_Dive);
            break;
        case kState_Dive: RemoveWhenOffScreen(); break;
        case kState_KnockedLoose:
            UpdateSpin();
            RemoveWhenOffScreen();
            break;
        case kState_BattedBack:
            OrientToVelocity();
            RemoveWhenOffScreen();
            break;
        default: break;
    }
}
