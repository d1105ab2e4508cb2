#include "objects/SwitchToggle.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/SpakEffect.h"
#include "effects/SparkleEffect.h"
#include "framework/SwitchManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "objects/LevelObjectUtil.h"
#include "objects/MovingPlatform.h"
#include "player/EntitySplineComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace {

constexpr f32 kSwitchToggleHealth = 1.0f;
constexpr uint32 kSwitchToggleDefenseMask = 2;
constexpr uint32 kSwitchToggleAttackMask = 1;
constexpr uint32 kSwitchToggleFollow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
/// The sparkle of a toggle coming back: count, spread and depth.
constexpr uint8 kSwitchToggleSparkleCount = 5;
constexpr f32 kSwitchToggleSparkleSpread = 1.0f, kSwitchToggleSparkleDepth = -1.0f;
constexpr f32 kSwitchToggleSparkleRise = 0.8f;
/// Attack types that never flip a toggle.
constexpr int32 kSwitchToggleIgnoredTypes[] = {46, 51};

}  // namespace

SwitchToggle::SwitchToggle(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, const tbVector3&)
    : tbActor(env, point), m_state(this) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    if (IsVersus()) {
        gkEnvBattle* battle = LevelObjectUtil::GetBattleManager(env);
        if (battle && battle->IsNoHazards()) return;
    }
    m_switchId = point ? point->GetPropertyInt("ID", 0) : 0;
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    SwitchManager* manager = screen ? screen->GetSwitchManager() : nullptr;
    if (!manager) {
        tbLog("SwitchToggle: no switch manager on the screen; the toggle stays inert\n");
    } else if (!manager->IsValidChannel(m_switchId)) {
        tbLog("SwitchToggle: \"ID\" %d is outside 0..%d; the toggle stays inert\n", m_switchId,
              SwitchManager::kChannelCount - 1);
    } else {
        m_pManager = manager;
    }
    AddComponent(&m_state, false);

    m_pAnim = new tbAnimComponent(&passWorld);
    m_pAnim->SetAnimResource(kBundle);
    m_pAnim->PlaySequence("off", -1, 1.0f, false);
    m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kAnimDepth));
    m_pAnim->SetFollowTarget(&GetTransform(), kSwitchToggleFollow);
    AddComponent(m_pAnim, true);
    m_restOffset = m_pAnim->GetOffset();

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, kSwitchToggleHealth, kSwitchToggleDefenseMask, kSwitchToggleAttackMask);
    m_combat->SetOwnerEntity(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    if (point) {
        if (const char* layer = point->GetProperty("ART_LAYER")) {
            tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
            const int32 index = layers ? layers->GetLayerIndex(layer) : -1;
            if (index < 0) {
                tbLog("SwitchToggle: \"ART_LAYER\" %s is no layer of the level; skipped\n", layer);
            } else {
                m_artLayer = index;
                m_hasArtLayer = true;
            }
        }
        m_noTarget = point->HasProperty("NO_TARGET");
        m_platformName = point->GetProperty("PLATFORM");
        if (const char* time = point->GetProperty("DEACTIVATE_TIME")) m_deactivateTime = static_cast<f32>(atof(time));
    }
    if (m_deactivateTime <= 0.0f && IsVersus()) m_deactivateTime = kVersusDeactivateTime;

    m_lastOn = SignalOn() ? kState_On : kState_Off;
    ShowArtLayer(SignalOn());
    m_state.ForceState(IsVersus() && m_deactivateTime > 0.0f ? kState_Deactivated : m_lastOn);
}

SwitchToggle::~SwitchToggle() {
    if (m_pAnim) RemoveComponent(&m_state);
}

bool SwitchToggle::IsVersus() const { return LevelObjectUtil::IsBattleScreen(GetEnv()); }

bool SwitchToggle::SignalOn() const { return m_pManager && m_pManager->IsOn(m_switchId); }

void SwitchToggle::ShowArtLayer(bool on) {
    if (!m_hasArtLayer) return;
    if (tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr)
        layers->SetLayerVisible(m_artLayer, on);
}

void SwitchToggle::AddSparkle() {
    const tbVector3 at = GetPosition();
    AddComponent(
        new SparkleEffect(GetEnv(), tbVector3(at.x, at.y + kSwitchToggleSparkleRise, at.z), kSwitchToggleSparkleCount,
                          tbVector3(kSwitchToggleSparkleSpread, kSwitchToggleSparkleSpread, kSwitchToggleSparkleSpread),
                          kSwitchToggleSparkleDepth),
        true);
}

uint32 SwitchToggle::GetHitFlags(const AttackData& attack) {
    if (!m_pManager) return 0;
    const int32 state = m_state.GetState();
    const int32 type = attack.GetType();
    if (m_deactivateTime > 0.0f && state == kState_Hit) return 0;
    if (attack.HasFlags(kAttackFlag_Repeat) && m_cooldown > 0.0f) return 0;
    if (type == kAttack_Heavy && m_repeatCooldown > 0.0f) return 0;
    if (state == kState_Deactivated) return 0;
    if (type == kAttack_Targeted && m_noTarget) return 0;
    for (int32 ignored : kSwitchToggleIgnoredTypes) {
        if (type == ignored) return 0;
    }
    const tbActor* attacker = attack.GetAttacker();
    if (attacker && attacker->GetTypeKey() == static_cast<int32>(kIgnoredAttackerType)) return 0;
    return type == kAttack_Pogo ? kHitFlags_Pogo : 1;
}

void SwitchToggle::OnDamaged(const AttackData& attack) {
    if (!m_pManager) return;
    m_cooldown = kHitCooldown;
    if (attack.HasFlags(kAttackFlag_Repeat)) m_repeatCooldown = kHitCooldown;
    m_spinHit = attack.GetType() == kAttack_Spin;
    m_knockbackX = attack.GetKnockbackDir().x;
    m_state.SetState(IsVersus() ? kState_VersusHit : kState_Hit, true);
}

void SwitchToggle::OnEnterState() {
    const int32 state = m_state.GetState();
    switch (state) {
        case kState_Off: m_pAnim->PlaySequence("off", -1, 1.0f, false); break;
        case kState_On: m_pAnim->PlaySequence("on", -1, 1.0f, false); break;
        case kState_VersusHit:
            if (m_pManager->GetNextSecond(m_switchId) == m_pManager->GetSecond(m_switchId)) {
                if (gkEnvBattle* battle = LevelObjectUtil::GetBattleManager(GetEnv())) battle->ReportSwitch(m_switchId);
            }
            break;
        case kState_Hit: {
            LevelObjectUtil::PlaySound(m_sound, kSoundClick, kHitSoundVolume);
            m_pAnim->PlaySequence("toggleHit", 1, 1.0f, true);
            const int32 value = m_pManager->GetNextSecond(m_switchId);
            // A number flips at most once per update, however many strikes land in it.
            if (value == m_pManager->GetSecond(m_switchId)) m_pManager->AddSecond(m_switchId, (1 - value) - value);
            LevelObjectUtil::PlaySound(m_sound, kSoundSwitch);
            LevelObjectUtil::PlaySound(m_sound, kSoundClick);
            if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) {
                if (IsVersus()) {
                    screen->SetFreezeTimer(kVersusFreezeTime);
                } else if (screen->GetFreezeTimer() <= 0.0f) {
                    screen->SetFreezeTimer(kFreezeTime);
                }
            }
            m_recoil.m_begin = 1.0f;
            m_recoil.m_change = -1.0f;
            m_recoil.Start(kRecoilCurve, kRecoilSeconds);
            if (m_spinHit && GetEnv())
                GetEnv()->AddActor(new SpakEffect(GetEnv(), GetPosition(), m_knockbackX, 0, 0.0f));
            break;
        }
        case kState_Deactivated:
            m_pAnim->SetVisible(false);
            if (m_state.GetPreviousState() == kState_Hit) AddSparkle();
            break;
        default: break;
    }
    if ((state == kState_Off || state == kState_On) && m_deactivateTime > 0.0f) m_state.SetState(kState_Deactivated);
}

void SwitchToggle::UpdateState() {
    if (!m_pManager) return;
    const f32 dt = GetDeltaTime();
    m_cooldown = m_cooldown > dt ? m_cooldown - dt : 0.0f;
    m_repeatCooldown = m_repeatCooldown > dt ? m_repeatCooldown - dt : 0.0f;
    RidePlatform(dt);
    const bool on = SignalOn();
    switch (m_state.GetState()) {
        case kState_Off:
            if (on) {
                m_lastOn = kState_On;
                m_state.SetState(kState_On);
            }
            break;
        case kState_On:
            if (!on) {
                m_lastOn = kState_Off;
                m_state.SetState(kState_Off);
            }
            break;
        case kState_VersusHit:
            if (m_state.GetTimeInState() >= kVersusHitDelay) m_state.ForceState(kState_Hit, true);
            break;
        case kState_Hit: {
            if (!m_recoil.IsDone()) {
                m_recoil.Update(dt);
                m_pAnim->SetOffset(m_restOffset + tbVector3(0.0f, m_recoil.m_value * kRecoilScale, 0.0f));
            } else {
                m_pAnim->SetOffset(m_restOffset);
            }
            ShowArtLayer(on);
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "toggleHit")) {
                m_pAnim->SetOffset(m_restOffset);
                m_lastOn = on ? kState_On : kState_Off;
                m_state.SetState(m_lastOn);
            }
            break;
        }
        case kState_Deactivated: {
            f32 limit = m_deactivateTime;
            if (m_state.GetPreviousState() == kState_Hit) limit -= kDeactivateShortening;
            if (IsVersus() && !m_deactivatedOnce) limit += kVersusDeactivateTime;
            if (m_state.GetTimeInState() > limit) {
                m_deactivatedOnce = true;
                AddSparkle();
                m_pAnim->SetVisible(true);
                m_state.SetState(m_lastOn);
            }
            break;
        }
        default: break;
    }
}

void SwitchToggle::RidePlatform(f32) {
    // The toggle has no body: it is simply placed where the platform carries it.
    MovingPlatform* ridden =
        LevelObjectUtil::FindSwitchPlatform(this, m_platformName, m_rotation, m_platform, m_platformOffset);
    if (ridden) SetPosition(ridden->GetPosition() + m_platformOffset);
}
