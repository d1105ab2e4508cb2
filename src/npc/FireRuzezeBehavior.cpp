#include "npc/FireRuzezeBehavior.h"

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/DialogueManager.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/TowerFlags.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"

namespace {

using FireRow = FireRuzezeBehavior::StageRow;
constexpr int32 kFireNoPalette = -1;

constexpr FireRow kFireStages[FireRuzezeBehavior::kStageCount] = {
    {0, kFireNoPalette, kFireNoPalette, 0.0f, 0.0f, true, false, nullptr, nullptr, nullptr},
    {TowerFlags::kTower_FireRed, 16, 16, 0.75f, 0.0f, false, false, "fireRuzeze_red_01", "fireRuzeze_burnRed_01",
     "fireRuzeze_burnRed_01"},
    {TowerFlags::kTower_FirePurple, 19, 19, 1.25f, 0.0f, false, false, "fireRuzeze_purple_01",
     "fireRuzeze_burnPurple_01", "fireRuzeze_burnPurple_01"},
    {TowerFlags::kTower_FireGreen, 17, 359, 0.0f, 2.0f, false, false, "fireRuzeze_green_01", "fireRuzeze_burnGreen_01",
     "fireRuzeze_burnGreen_01"},
    {TowerFlags::kTower_FireSilver, 18, 360, 0.2f, 0.0f, false, true, "fireRuzeze_silver_01",
     "fireRuzeze_burnSilver_01", "fireRuzeze_burnSilver_01"},
    {TowerFlags::kTower_FireDragon, kFireNoPalette, kFireNoPalette, 0.0f, 1.5f, false, false, "fireRuzeze_dragon_01",
     "fireRuzeze_dragon_01", "fireRuzeze_burnDragon_01"},
};

constexpr f32 kFireBreakSeconds = 0.7f;
constexpr f32 kFireBurnProgressSeconds = 0.8f, kFireBurnDrift = 0.25f;
constexpr f32 kFireDragonRoarAt = 1.4f, kFireKnightCryAt = 1.5f, kFireBurnSeconds = 1.7f;
constexpr f32 kFireMissTurnSeconds = 1.0f, kFireMissBlockSeconds = 2.0f, kFireMissSeconds = 2.2f;
constexpr f32 kFireHeldWander = 3.0f, kFireStopWalkWithin = 1.5f;
constexpr int32 kFireBreakTurnEvery = 6, kFireMissTurnEvery = 10;
constexpr f32 kFireMissIdleSpeed = 2.0f;
constexpr int32 kFireMissEffect = 12;
constexpr tbVector3 kFireMissEffectOffset(0.0f, 4.2f, 0.0f);
constexpr f32 kFireBurnt = 1.0f;

enum FireRuzezeSound : int32 {
    kFireSound_Burn = 356,
    kFireSound_DragonRoar = 141,
    kFireSound_KnightCry = 154,
    kFireSound_Missed = 326,
};

}  // namespace

const FireRuzezeBehavior::StageRow& FireRuzezeBehavior::GetStageRow(int32 stage) {
    return kFireStages[stage < 0 ? 0 : stage >= kStageCount ? kStageCount - 1 : stage];
}

int32 FireRuzezeBehavior::StageOf(uint32 towerFlags) {
    for (int32 stage = kStageCount - 1; stage > kStage_Unlit; --stage) {
        if (towerFlags & kFireStages[stage].bit) return stage;
    }
    return kStage_Unlit;
}

FireRuzezeBehavior::FireRuzezeBehavior(const NPCBehavior::Context& context) : m_context(context), m_state(this) {
    m_state.ForceState(kState_Standing);
    m_lastFacing = 0.0f;
    m_armed = true;
    const tbSpawnPoint* point = context.npc ? context.npc->GetSpawnPoint() : nullptr;
    m_burnt = point && point->GetKeptValue(0) > 0.0f;
    ApplyStage(StageOf(g_saveSlot.uTowerFlags), false);
}

FireRuzezeBehavior::~FireRuzezeBehavior() = default;

void FireRuzezeBehavior::SetKey(const char* key) const {
    if (m_context.component && key) m_context.component->SetDialogueKey(key);
}

void FireRuzezeBehavior::PlaySound(int32 event) {
    if (tbSoundManager::GetInstance().GetSceneCount() <= 0) return;
    tbSoundHandle handle;
    m_sound.Play(handle, event, 0);
    handle.Release();
}

void FireRuzezeBehavior::ApplyStage(int32 stage, bool byBurning) {
    NPCEntity* npc = m_context.npc;
    tbAnimComponent* anim = m_context.anim;
    if (!npc) return;
    const StageRow& row = GetStageRow(stage);
    if (stage == kStage_Dragon) {
        if (!byBurning && anim) {
            anim->SetAnimResource(kDragonBundle);
            anim->PlaySequence("idle", -1, 1.0f, true);
        }
        if (!byBurning) m_armed = false;
    } else {
        const int32 palette = g_sessionManager.IsJapanese() ? row.paletteJapanese : row.palette;
        if (palette != kFireNoPalette && anim && PaletteManager::Exists())
            anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
    }
    if (row.wanderFrozen) npc->SetWanderFrozen(true);
    if (row.alwaysMove) npc->SetWanderAlwaysMoveNT(true);
    const bool slowerSilver = byBurning && stage == kStage_Silver;
    if (row.idleTimeScale != 0.0f) npc->SetIdleTimeScale(slowerSilver ? kBurntSilverIdleScale : row.idleTimeScale);
    if (slowerSilver) npc->SetWalkSpeed(kBurntSilverWalkSpeed);
    if (row.walkSpeed != 0.0f) npc->SetWalkSpeed(row.walkSpeed);
    SetKey(byBurning ? row.burnLine : m_burnt ? row.burntLine : row.line);
}

void FireRuzezeBehavior::Ignite() {
    if (m_state.GetState() == kState_Standing && !m_state.IsStatePending()) m_state.SetState(kState_ShieldBreaks);
}

void FireRuzezeBehavior::Miss() {
    if (m_state.GetState() != kState_Standing || m_state.IsStatePending()) return;
    m_state.SetState(kState_Missed);
    SetKey(kMissedLine);
}

void FireRuzezeBehavior::Update(float dt) {
    m_state.Update(dt);
    m_sound.Update(dt);
}

void FireRuzezeBehavior::OnEnterState() {
    NPCEntity* npc = m_context.npc;
    NPCComponent* component = m_context.component;
    tbAnimComponent* anim = m_context.anim;
    if (!npc || !component) return;
    switch (m_state.GetState()) {
        case kState_ShieldBreaks:
            npc->PlaySequence("dizadiBreak", -1);
            npc->StopWalking(false);
            // A talk running when the flame lands is cut off at once.
            if (component->m_talking) DialogueManager::GetInstance().CloseNow();
            component->m_locked = true;
            npc->SetWanderFrozen(true);
            break;
        case kState_Burning: {
            component->m_locked = true;
            npc->SetWanderFrozen(true);
            npc->StopWalking(false);
            if (tbSpawnPoint* point = npc->GetSpawnPoint()) point->SetKeptValue(0, kFireBurnt);
            PlaySound(kFireSound_Burn);
            const int32 next = StageOf(g_saveSlot.uTowerFlags) + 1;
            const int32 stage = next >= kStageCount ? kStage_Dragon : next;
            g_saveSlot.uTowerFlags |= GetStageRow(stage).bit;
            ApplyStage(stage, true);
            break;
        }
        case kState_NewForm:
            if (g_saveSlot.uTowerFlags & TowerFlags::kTower_FireDragon) {
                if (anim) anim->SetAnimResource(kDragonBundle);
            }
            if (m_context.env) DebrisEffect::SpawnBurst(m_context.env, npc->GetPosition());
            npc->PlaySequence("idle", -1);
            npc->StopWalking(false);
            m_paletteOffset = 0.0f;
            component->m_locked = false;
            npc->SetWanderFrozen(false);
            m_armed = false;
            break;
        case kState_Missed:
            npc->PlaySequence("idle", -1, kFireMissIdleSpeed, true);
            if (m_context.env)
                m_context.env->AddActor(
                    new AnimEffect(m_context.env, npc->GetPosition() + kFireMissEffectOffset, kFireMissEffect, false));
            npc->StopWalking(false);
            PlaySound(kFireSound_Missed);
            component->m_locked = true;
            break;
        default: break;
    }
}

void FireRuzezeBehavior::UpdateState() {
    NPCEntity* npc = m_context.npc;
    NPCComponent* component = m_context.component;
    if (!npc || !component) return;
    const f32 time = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Standing: {
            const tbSpawnPoint* point = npc->GetSpawnPoint();
            if (!m_armed || !npc->IsWalking() || !point || npc->GetWanderTimer() > kFireStopWalkWithin) break;
            // He stops his walks where they turn away from home, once per direction.
            const f32 facing = npc->IsFacingLeft() ? -1.0f : 1.0f;
            const f32 homeX = point->GetPosition().x, x = npc->GetPosition().x;
            const bool away = (facing > 0.0f && homeX <= x) || (facing < 0.0f && homeX >= x);
            if (facing != m_lastFacing && away) {
                npc->StopWalking(true);
                m_lastFacing = facing;
            }
            break;
        }
        case kState_ShieldBreaks:
            npc->SetWanderTimer(kFireHeldWander);
            if (m_state.GetUpdateCount() % kFireBreakTurnEvery == 0) npc->FlipFacing();
            if (time > kFireBreakSeconds) m_state.SetState(kState_Burning);
            break;
        case kState_Burning: {
            m_paletteOffset = m_state.GetProgress(kFireBurnProgressSeconds) + kFireBurnDrift * time;
            const bool dragon = (g_saveSlot.uTowerFlags & TowerFlags::kTower_FireDragon) != 0;
            if (dragon && m_state.PassedTime(kFireDragonRoarAt)) PlaySound(kFireSound_DragonRoar);
            if (!dragon && m_state.PassedTime(kFireKnightCryAt)) PlaySound(kFireSound_KnightCry);
            if (time > kFireBurnSeconds) m_state.SetState(kState_NewForm);
            break;
        }
        case kState_Missed:
            npc->SetWanderTimer(kFireHeldWander);
            if (time <= kFireMissTurnSeconds) {
                if (m_state.GetUpdateCount() % kFireMissTurnEvery == 0) npc->FlipFacing();
            } else if (time <= kFireMissBlockSeconds) {
                if (!npc->IsPlaying("blockUp")) npc->PlaySequence("blockUp", -1);
            }
            if (time >= kFireMissSeconds) {
                m_state.SetState(kState_Standing);
                component->m_locked = false;
                npc->PlaySequence("idle", -1);
            }
            break;
        default: break;
    }
}
