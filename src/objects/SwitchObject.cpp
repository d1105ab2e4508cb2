#include "objects/SwitchObject.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "framework/gkEnv.h"
#include "objects/CountdownTimerComponent.h"
#include "objects/LevelObjectUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kSwitchObjectHealth = 1.0f;
constexpr uint32 kSwitchObjectDefenseMask = 4;

/// Hit flags by attack type; any other type gets the default row's flags.
struct SwitchObjectHitRow {
    int32 type;
    uint32 flags;
};
constexpr SwitchObjectHitRow kSwitchObjectHits[] = {{5, 0x141}, {27, 0x40001}, {28, 0}, {29, 0}};
constexpr uint32 kSwitchObjectDefaultHit = 0x41;

}  // namespace

CountdownTimerComponent* SwitchObject::FindCountdown(tbEnv* env) {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    return screen ? dynamic_cast<CountdownTimerComponent*>(screen->GetCountdownTimer()) : nullptr;
}

SwitchObject::SwitchObject(tbEnv* env, tbSpawnPoint* point, const tbVector3& position)
    : tbActor(env, point), m_state(this) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    m_pAnim = new tbAnimComponent(&passWorld);
    m_pAnim->SetAnimResource(kBundle);
    m_pAnim->PlaySequence("off", -1, 1.0f, false);
    m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kAnimDepth));
    m_pAnim->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    AddComponent(m_pAnim, true);
    SetPosition(position);

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, kSwitchObjectHealth, kSwitchObjectDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    if (point && point->HasProperty("TIME_ON")) m_timeOn = point->GetPropertyFloat("TIME_ON", kDefaultTimeOn);
    m_pCountdown = FindCountdown(env);
    if (!m_pCountdown) tbLog("SwitchObject: the screen has no countdown; the lever does nothing\n");
    m_state.ForceState(IsRunning() ? kState_On : kState_Off);
}

SwitchObject::~SwitchObject() { RemoveComponent(&m_state); }

bool SwitchObject::IsRunning() const { return m_pCountdown && m_pCountdown->IsRunning(); }

uint32 SwitchObject::GetHitFlags(const AttackData& attack) {
    for (const SwitchObjectHitRow& row : kSwitchObjectHits) {
        if (row.type == attack.GetType()) return row.flags;
    }
    return kSwitchObjectDefaultHit;
}

void SwitchObject::OnDamaged(const AttackData&) {
    if (!m_pCountdown) return;
    if (!m_pCountdown->IsRunning()) LevelObjectUtil::PlaySound(m_sound, kSoundStart);
    m_pCountdown->SetTime(m_timeOn);
}

void SwitchObject::PlayState(const char* idle, const char* change) {
    if (m_pAnim->IsPlaying(idle) || m_state.GetPreviousState() < 0) {
        m_pAnim->PlaySequence(idle, -1, 1.0f, false);
    } else {
        m_pAnim->PlaySequence(change, 1, 1.0f, true);
    }
}

void SwitchObject::OnEnterState() {
    if (m_state.GetState() == kState_On) {
        PlayState("on", "switchOn");
    } else {
        PlayState("off", "switchOff");
    }
}

void SwitchObject::UpdateState() {
    const bool on = m_state.GetState() == kState_On;
    const char* change = on ? "switchOn" : "switchOff";
    if (m_pAnim->IsPlaying(change) && LevelObjectUtil::IsSequenceDone(m_pAnim, change)) {
        m_pAnim->PlaySequence(on ? "on" : "off", -1, 1.0f, false);
    }
    if (IsRunning() != on) m_state.SetState(on ? kState_Off : kState_On);
}
