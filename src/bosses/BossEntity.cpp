#include "bosses/BossEntity.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "npc/NPCComponent.h"
#include "player/KnockbackComponent.h"
#include "player/PlayerHUD.h"

const BossDef& BossEntity::DefFor(const DefTable& defs, uint32 campaign) {
    return defs[campaign < kCampaignCount ? campaign : 0];
}

BossEntity::BossEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const DefTable& defs)
    : EnemyEntity(env, spawnPoint, position), m_campaign(g_saveSlot.uPlayerType), m_def(DefFor(defs, m_campaign)) {
    SetPalette(m_def.palette);
}

f32 BossEntity::GetBossHealth() const { return PlayerUtil::IsCoop() ? m_def.coopHealth : m_def.health; }

PlayerHUD* BossEntity::GetMeterHud() const {
    gkEnv* screen = GetScreen();
    return screen ? dynamic_cast<PlayerHUD*>(screen->GetHud(0)) : nullptr;
}

void BossEntity::PointMeterAt(tbActor* target, f32 rate) {
    PlayerHUD* hud = GetMeterHud();
    if (!hud) return;
    hud->SetHealthTarget(target);
    if (rate != kKeepMeterRate) hud->SetHealthTargetRate(rate);
}

void BossEntity::BindHealthMeter(f32 rate) { PointMeterAt(this, rate); }

void BossEntity::ReleaseHealthMeter() { PointMeterAt(nullptr, kKeepMeterRate); }

void BossEntity::SetHealthMeterRate(f32 rate) {
    if (PlayerHUD* hud = GetMeterHud()) hud->SetHealthTargetRate(rate);
}

void BossEntity::RevealHealthMeter(f32 at, f32 rate) {
    if (m_state.PassedTime(at)) BindHealthMeter(rate);
}

NPCComponent* BossEntity::AddGuestTalk(tbAnimComponent* anim, const char* key, f32 interactX) {
    auto* talk = new (std::nothrow) NPCComponent();
    if (!talk) return nullptr;
    talk->Init(this, nullptr, anim);
    if (interactX > 0.0f) talk->SetInteractX(interactX);
    talk->SetDialogueKey(key);
    talk->SetTalkEnabled(true);
    AddComponent(talk, true);
    return talk;
}

bool BossEntity::CelebrateDefeat(f32 wait) {
    const bool fancy = !SuppressesDrops();
    if (CelebratesDefeat()) PlayerUtil::CelebrateAll(fancy);
    return m_state.GetTimeInState() > wait && (!CelebratesDefeat() || PlayerUtil::AllCelebrationsDone(0.0f));
}

KnockbackComponent* BossEntity::AddBodyKnockback(tbEnv* env) {
    auto* knockback = new (std::nothrow) KnockbackComponent(m_pBody, 0.0f, 0.0f);
    if (!knockback) return nullptr;
    knockback->SetTargets(env, m_pBody);
    AddComponent(knockback, true);
    return knockback;
}

NPCComponent* BossEntity::StandAsGuest(tbAnimComponent* eating, const char* key, f32 interactX) {
    if (eating) {
        eating->PlaySequence("idleStanding", -1, 1.0f, false);
        tbVector3 o = eating->GetOffset();
        o.z = 1.8f;
        eating->SetOffset(o);
    }
    SetVelocityX(0.0f);
    return AddGuestTalk(eating ? eating : m_pAnim, key, interactX);
}
