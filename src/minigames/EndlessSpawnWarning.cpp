#include "minigames/EndlessSpawnWarning.h"

#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnvTargetPractice.h"
#include "math/tbRandom.h"
#include "minigames/EndlessSpawner.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kEndlessWarningSoundScene = 0;
EndlessSpawnWarning::SpawnBlockFn s_endlessWarningBlock = nullptr;
EndlessSpawnWarning::TreasureTestFn s_endlessWarningTreasure = nullptr;
EndlessSpawnWarning::EffectHooks s_endlessWarningEffects;
/// The clock of the last warning sound, shared by all warnings so that a crowd beeps once.
f32 s_endlessWarningLastSound = -1.0f;

bool EndlessWarningDefaultTreasure(int32 type) {
    return type == 11 || type == 12 || type == 89 || type == 137 || type == 302;
}

}  // namespace

void EndlessSpawnWarning::SetSpawnBlock(SpawnBlockFn fn) { s_endlessWarningBlock = fn; }
void EndlessSpawnWarning::SetEffectHooks(const EffectHooks& hooks) { s_endlessWarningEffects = hooks; }

void EndlessSpawnWarning::Burst(const tbVector3& at, bool warningPalette) {
    if (s_endlessWarningEffects.burst && GetEnv()) s_endlessWarningEffects.burst(GetEnv(), at, warningPalette);
}
void EndlessSpawnWarning::SetTreasureTest(TreasureTestFn fn) { s_endlessWarningTreasure = fn; }
bool EndlessSpawnWarning::IsTreasureType(int32 type) {
    return s_endlessWarningTreasure ? s_endlessWarningTreasure(type) : EndlessWarningDefaultTreasure(type);
}

EndlessSpawnWarning::EndlessSpawnWarning(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                         EndlessSpawner* spawner)
    : tbActor(env, spawnPoint), m_spawner(spawner), m_state(this) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_effectPoint = position + tbVector3(0.0f, kEffectRise, 0.0f);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    if (spawner) spawner->SetActive(false);
    if (spawnPoint && spawnPoint->HasProperty("NO_WARNING")) {
        m_noWarning = true;
        m_state.SetState(kState_Spawned);
    } else {
        m_state.SetState(kState_Warning, true);
    }
}

EndlessSpawnWarning::~EndlessSpawnWarning() {
    // A warning that goes before its entity came leaves its spawner free to spawn again.
    if (EndlessSpawner* spawner = GetSpawner()) {
        if (m_state.GetState() != kState_Spawned) spawner->SetActive(true);
    }
    RemoveComponent(&m_state);
}

EndlessSpawner* EndlessSpawnWarning::GetSpawner() const { return static_cast<EndlessSpawner*>(m_spawner.Get()); }

void EndlessSpawnWarning::OffsetStoredPositions(const tbVector3& offset) {
    m_effectPoint = m_effectPoint + offset;
    m_spawnOffset = m_spawnOffset + offset;
}

void EndlessSpawnWarning::SetCloseGem(f32 extraTime, f32 ringRate) {
    m_extraTime = extraTime;
    m_ringRate = ringRate;
}

int32 EndlessSpawnWarning::GetSpawnType() const {
    const EndlessSpawner* spawner = GetSpawner();
    return spawner ? spawner->GetEntityType() : 0;
}

bool EndlessSpawnWarning::IsGemSpawn() const {
    const EndlessSpawner* spawner = GetSpawner();
    return spawner && IsTreasureType(spawner->GetEntityType());
}

void EndlessSpawnWarning::PlaySound(int32 event) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!m_sound || !sound.IsInitialised() || sound.GetSceneCount() <= kEndlessWarningSoundScene) return;
    tbSoundHandle handle;
    m_sound->Play(handle, event, kEndlessWarningSoundScene);
    handle.Release();
}

void EndlessSpawnWarning::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Warning: {
            const f32 now = GetEnv() ? GetEnv()->GetEnvTime() : 0.0f;
            if (s_endlessWarningLastSound < 0.0f || now - s_endlessWarningLastSound >= kSoundRepeatGap ||
                now < s_endlessWarningLastSound) {
                s_endlessWarningLastSound = now;
                PlaySound(kSound_Warning);
            }
            if (EndlessSpawner* spawner = GetSpawner()) spawner->SetActive(false);
            break;
        }
        case kState_Spawned: {
            EndlessSpawner* spawner = GetSpawner();
            if (!spawner) break;
            const tbVector3 raised = GetPosition() + tbVector3(0.0f, kBurstRise, 0.0f);
            if (tbGameFlow::GetState() == GAMESTATE_BATTLE_GIGA_MIRROR && s_endlessWarningBlock &&
                s_endlessWarningBlock()) {
                Burst(raised, false);
                break;
            }
            spawner->SetActive(true);
            tbActor* entity = spawner->SpawnEntity(m_spawnOffset, false);
            m_entity.Set(entity);
            if (!IsTreasureType(spawner->GetEntityType())) {
                PlaySound(kSound_Spawned);
            } else if (m_noWarning && tbGameFlow::GetState() == GAMESTATE_BATTLE_ALCHEMY_LAB) {
                Burst(raised, false);
                if (entity && s_endlessWarningEffects.popGem) {
                    const f32 speedX = f32(int32(tbRandom::Next() % 3u) - 1) * kGemPopSpeedX;
                    s_endlessWarningEffects.popGem(entity, speedX);
                }
                PlaySound(kSound_GemPop);
            }
            break;
        }
        default: break;
    }
}

void EndlessSpawnWarning::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Warning:
            if (g_targetPracticeManager) g_targetPracticeManager->HoldForWarning();
            if (!m_ringShown) {
                m_ringShown = true;
                const f32 seconds = m_duration + m_extraTime - m_state.GetTimeInState();
                if (s_endlessWarningEffects.ring && GetEnv() && seconds > 0.0f) {
                    s_endlessWarningEffects.ring(GetEnv(), m_effectPoint, m_ringRate, seconds);
                }
            }
            if (m_state.GetTimeInState() > m_duration + m_extraTime) {
                Burst(m_effectPoint, true);
                m_state.SetState(kState_Spawned);
                m_extraTime = 0.0f;
            }
            break;
        case kState_Spawned:
            if (!m_entity.Get()) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void EndlessSpawnWarning::OnExitState() {
    if (m_state.GetState() == kState_Warning && m_sound) m_sound->StopAll(true);
}
