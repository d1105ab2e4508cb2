#include "pickups/HealthOrb.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kBurstCurve = 17, kSpeedCurve = 16;
constexpr f32 kBurstTime = 0.23333334f, kBurstWait = 0.35f;
constexpr int32 kKingPalette = 572;
constexpr int32 kCollectEffect = 7;

f32 WrapAngle(f32 a) {
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}

tbActor* FindFirstPlayer(tbEnv* env) {
    if (!env) return nullptr;
    tbActor* root = env->GetRootActor();
    if (!root) return nullptr;
    for (tbListNode* node = root->GetChildren().GetHead(); node; node = node->GetNext()) {
        auto* actor = static_cast<tbActor*>(node->GetPayload());
        // The players of the screen are the actors of entity type 1.
        if (actor && !actor->IsDestroyPending() && PickupUtil::FindPlayerOf(actor)) return actor;
    }
    return nullptr;
}

}  // namespace

HealthOrb::HealthOrb(tbEnv* env, const tbVector3& position, int32 kind)
    : tbActor(env, nullptr), m_state(this), m_kind(kind) {
    AddComponent(&m_state, false);
    SetTypeKey(kTypeKey);
    m_target.Set(FindFirstPlayer(env));
    SetCullMode(kCull_OnAreaChange);
    const bool darkness = kind == kKind_SmallDarkness || kind == kKind_LargeDarkness;
    m_sprite = PickupUtil::AddSprite(this, darkness ? "objects/darknessOrb.anb" : "effects/leechOrb.anb",
                                     tbVector3(0.0f, 0.0f, kDepth));
    m_sprite->PlaySequence("Default", -1, 1.0f, false);
    if (darkness && g_saveSlot.uPlayerType == kPlayerType_Zova && PaletteManager::Exists()) {
        m_sprite->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kKingPalette, true));
    }
    // The after-image trail comes with the engine's trail component; the orb flies without it.
    if (darkness) SetCullMode(kCull_Never);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    SetPosition(position);
    tbRandom::UnitCircle(m_launchDir);
    m_state.SetState(kState_Burst);
}

HealthOrb::~HealthOrb() { RemoveComponent(&m_state); }

void HealthOrb::Update(float dt) {
    SetPosition(GetPosition() + m_velocity * (dt * GetTimeScale()));
    tbActor::Update(dt);
}

void HealthOrb::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Burst:
            m_tween.Start(kBurstCurve, kBurstTime);
            m_burstFrom = GetPosition();
            m_burstTo = m_burstFrom + m_launchDir * tbRandom::Range(1.0f, 3.0f);
            break;
        case kState_Homing:
            m_heading = std::atan2(m_launchDir.y, m_launchDir.x);
            m_turnLimit = 0.15f;
            m_speed = 22.0f;
            m_retargetTimer = 3.0f;
            m_tween.Start(kSpeedCurve, 0.5f);
            break;
        case kState_Fading: m_velocity = tbVector3(); break;
        case kState_Parked: m_phase = tbRandom::Range(0.0f, 10.0f); [[fallthrough]];
        case kState_Appearing:
            m_velocity = tbVector3();
            m_sprite->SetVisible(true);
            m_sprite->SetOffset(tbVector3(0.0f, 0.0f, 2.8f));
            break;
        default: break;
    }
}

void HealthOrb::OnExitState() {
    if (m_state.GetPreviousState() == kState_Parked) m_sprite->SetOffset(tbVector3(0.0f, 0.0f, kDepth));
}

void HealthOrb::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Burst:
            m_tween.Update(GetDeltaTime());
            SetPosition(m_burstFrom + (m_burstTo - m_burstFrom) * m_tween.m_value);
            if (m_tween.IsDone() && t >= kBurstWait) m_state.SetState(kState_Homing);
            break;
        case kState_Homing:
            if (t >= kHomingLimit) {
                SetFlag(kFlag_DestroyPending);
                return;
            }
            UpdateHoming();
            break;
        case kState_Fading:
            m_sprite->ToggleVisible();
            if (t >= 0.25f) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Parked:
            m_velocity.x = 0.4f * std::sin(5.0f * (t + m_phase));
            m_velocity.y = 0.4f * std::sin(8.5f * (t + m_phase));
            break;
        case kState_Appearing:
            m_sprite->ToggleVisible();
            if (t >= 0.8f) m_state.SetState(kState_Parked);
            break;
        default: break;
    }
}

void HealthOrb::UpdateHoming() {
    m_retargetTimer -= GetDeltaTime();
    if (m_retargetTimer <= 0.0f) {
        m_retargetTimer = 1.0f;
        m_turnLimit = tbRandom::Range(0.15f, 0.2f);
        m_speed = tbRandom::Range(22.0f, 24.0f);
    }
    tbActor* target = m_target.Get();
    if (target) {
        const tbVector3 away = GetPosition() - target->GetPosition();
        f32 d = WrapAngle(std::atan2(m_velocity.y, m_velocity.x) - std::atan2(away.y, away.x));
        if (d > m_turnLimit) d = m_turnLimit;
        if (d < -m_turnLimit) d = -m_turnLimit;
        m_heading += d;
    }
    if (m_kind != kKind_Leech && m_state.GetTimeInState() >= 0.75f) {
        m_tween.Update(GetDeltaTime());
        m_speed = 22.0f + 10.0f * m_tween.m_value;
    }
    m_velocity = tbVector3(std::cos(m_heading) * m_speed, std::sin(m_heading) * m_speed, 0.0f);
    gkEnvPlayer* player = PickupUtil::FindPlayerOf(target);
    if (!player) return;
    if (player->IsInDeathState()) {
        m_state.SetState(kState_Fading);
        return;
    }
    const tbVector3 d = target->GetPosition() - GetPosition();
    if (std::fabs(d.x) < kCaptureDistance && std::fabs(d.y) < kCaptureDistance) Collect(target);
}

void HealthOrb::Collect(tbActor* target) {
    auto* player = static_cast<Player*>(target);
    if (g_saveSlot.uPlayerType == kPlayerType_Zova && g_saveSlot.uGameCompleteCount > 0) {
        PickupUtil::PlaySound(m_sound, kSound_Magic, 0.7f);
        player->AddMoney(kKingMoney, true, true, false, false, tbVector3(), nullptr);
    } else if (m_kind == kKind_Leech) {
        player->Heal(1);
        PickupUtil::PlaySound(m_sound, kSound_Heal);
    } else {
        PickupUtil::PlaySound(m_sound, kSound_Magic, 0.7f);
        player->AddMagic(m_kind == kKind_SmallDarkness ? 4 : 30);
    }
    auto* effect = new AnimEffect(GetEnv(), GetPosition(), kCollectEffect, false);
    effect->SetDepth(kDepth + tbRandom::Range(-4.0f, -1.0f));
    GetEnv()->AddActor(effect);
    SetFlag(kFlag_DestroyPending);
}
