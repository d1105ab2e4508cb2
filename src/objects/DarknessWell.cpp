#include "objects/DarknessWell.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "pickups/HealthOrb.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kKingPlaces[DarknessWell::kOrbCount] = {{-1.2f, 3.6f, 0.0f}, {0.0f, 4.8f, 0.0f}, {1.2f, 3.6f, 0.0f}};
const tbVector3 kPlaces[DarknessWell::kOrbCount] = {{-1.4f, 2.0f, 0.0f}, {-0.9f, 4.1f, 0.0f}, {1.2f, 2.6f, 0.0f}};
const tbVector3 kDarknessWellSpriteOffset(0.0f, 0.0f, 3.0f);

}  // namespace

bool DarknessWell::IsInNeed(const Need& need, uint32 heroType, uint32 gameCompleteCount) {
    if (need.magic < need.maxMagic) return true;
    if (gameCompleteCount == 0) return false;
    if (heroType == uint32(kReaperHero)) return need.health < need.maxHealth;
    if (heroType == uint32(kKingHero)) return need.money == 0 && !need.moneyBlocker;
    return false;
}

tbVector3 DarknessWell::OrbPlace(int32 i, uint32 heroType) {
    if (i < 0 || i >= kOrbCount) return tbVector3();
    return heroType == uint32(kKingHero) ? kKingPlaces[i] : kPlaces[i];
}

DarknessWell::DarknessWell(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    if (spawnPoint) {
        m_range = spawnPoint->GetPropertyFloat("RANGE", kDefaultRange) * kTile;
        m_waitForControl = spawnPoint->HasProperty("WAIT_PLAYER_CONTROL") ? 1 : 0;
    }
    AddComponent(&m_state, false);
    const bool king = LevelObjectUtil::GetHeroType() == uint32(kKingHero);
    m_anim = LevelObjectUtil::AddSprite(this, king ? kStatueBundle : kCandleBundle, kDarknessWellSpriteOffset);
    m_anim->PlaySequence("Default", -1, 1.0f, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    SetPosition(position);
    if (direction.x < 0.0f) FaceLeft();
    for (int32 i = 0; i < kOrbCount; ++i) SpawnOrb(i, false);
    m_state.SetState(0);
}

DarknessWell::~DarknessWell() {
    for (tbActorRef& orb : m_orbs) {
        if (tbActor* actor = orb.Get()) {
            if (!actor->IsDestroyPending()) actor->Destroy();
        }
        orb.Set(nullptr);
    }
    RemoveComponent(&m_state);
}

HealthOrb* DarknessWell::GetOrb(int32 i) const {
    return i >= 0 && i < kOrbCount ? static_cast<HealthOrb*>(m_orbs[i].Get()) : nullptr;
}

void DarknessWell::SpawnOrb(int32 i, bool popIn) {
    if (!GetEnv()) return;
    auto* orb = new HealthOrb(GetEnv(), GetPosition() + OrbPlace(i, LevelObjectUtil::GetHeroType()), kOrbKind);
    m_orbs[i].Set(orb);
    orb->RequestState(popIn ? HealthOrb::kState_Appearing : HealthOrb::kState_Parked);
    GetEnv()->AddActor(orb);
}

void DarknessWell::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void DarknessWell::OnEnterState() {
    if (m_state.GetState() == 0) m_anim->PlaySequence("Default", -1, 1.0f, false);
}

bool DarknessWell::PlayerNeeds(tbActor* actor) const {
    const auto* player = dynamic_cast<const Player*>(actor);
    if (!player) return false;
    const Need need = {player->GetMagic(),        player->GetMaxMagic(),
                       player->GetCombatHealth(), f32(player->GetMaxHealth()),
                       player->GetMoney(),        GetEnv()->CountActorsByType(kMoneyBlockerKey) > 0};
    return IsInNeed(need, LevelObjectUtil::GetHeroType(), g_saveSlot.uGameCompleteCount);
}

void DarknessWell::UpdateState() {
    if (m_state.GetState() != 0) return;
    const f32 dt = m_state.GetDeltaTime();
    gkEnvPlayer* nearest = PlayerUtil::GetNearestActivePlayer(GetPosition());
    tbActor* actor = nearest ? nearest->GetActor() : nullptr;
    if (m_waitForControl && nearest) {
        const int32 state = nearest->GetPlayerState();
        if (state == 0 || state == 1) m_waitForControl = 0;
    }
    if (actor && !m_waitForControl && (actor->GetPosition() - GetPosition()).Length() < m_range && PlayerNeeds(actor)) {
        for (int32 i = 0; i < kOrbCount; ++i) {
            HealthOrb* orb = GetOrb(i);
            if (!orb || orb->GetState() == HealthOrb::kState_Appearing) continue;
            LevelObjectUtil::PlaySound(m_sound, kSound_Orb);
            orb->SetTarget(actor);
            orb->RequestState(HealthOrb::kState_Homing);
            m_orbs[i].Set(nullptr);
            m_refill[i] = tbRandom::Range(kRefillMin, kRefillMax);
        }
    }
    for (int32 i = 0; i < kOrbCount; ++i) {
        if (m_orbs[i].Get() || m_refill[i] <= 0.0f) continue;
        m_refill[i] -= dt;
        if (m_refill[i] <= 0.0f) {
            m_refill[i] = 0.0f;
            LevelObjectUtil::PlaySound(m_sound, kSound_Orb);
            SpawnOrb(i, true);
        }
    }
}
