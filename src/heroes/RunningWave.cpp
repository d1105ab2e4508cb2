#include "heroes/RunningWave.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "objects/LevelObjectUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kRunningWaveArtOffset(0.0f, 0.0f, -1.0f);
constexpr AttackDef kRunningWaveAttack = {1.0f, 20.0f, {0.5f, 0.5f, 0.0f}, 0, 1, 0.5f, 0.5f, 0, nullptr, 0.0f};

}  // namespace

RunningWave::RunningWave(tbEnv* env, const tbVector3& position, int32 playerIndex)
    : tbActor(env, nullptr), m_playerIndex(playerIndex) {
    SetTypeKey(kTypeKey);
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, kRunningWaveArtOffset);
    m_pAnim->PlaySequence("intro", 1, 1.0f, true);
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 0.0f, 0, kAttackMask);
    m_combat->SetAttack(kRunningWaveAttack);
    m_combat->SetAttackMask(kAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->SetAttackPlayerIndex(playerIndex);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    SetPosition(position);
    LevelObjectUtil::PlaySound(m_sound, kSound_Wave);
    SetCullMode(kCull_OutsideNewArea);
}

void RunningWave::PlayOutro() {
    if (m_phase == kPhase_Outro) return;
    m_phase = kPhase_Outro;
    m_pAnim->PlaySequence("outro", 1, 1.0f, true);
}

void RunningWave::Update(float dt) {
    if (m_phase == kPhase_Intro && LevelObjectUtil::IsSequenceDone(m_pAnim, "intro")) {
        m_phase = kPhase_Idle;
        m_pAnim->PlaySequence("idle", -1, 1.0f, true);
    } else if (m_phase == kPhase_Outro && LevelObjectUtil::IsSequenceDone(m_pAnim, "outro")) {
        SetFlag(kFlag_DestroyPending);
    }
    tbActor::Update(dt);
}
