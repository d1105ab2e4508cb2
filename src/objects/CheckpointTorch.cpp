#include "objects/CheckpointTorch.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "combat/CombatFlags.h"
#include "combat/DefenseShape.h"
#include "math/tbRandom.h"
#include "effects/DebrisEffect.h"
#include "framework/EntityFactory.h"
#include "framework/ItemDefines.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "objects/LevelObjectUtil.h"
#include "pickups/HealthOrb.h"
#include "pickups/Pickup.h"
#include "pickups/RirozudoPickup.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr f32 kCheckpointTorchDepth = 3.0f;
constexpr f32 kCracksDepth = 2.99f;
constexpr f32 kCheckpointTorchHealth = 3.0f;
/// The alchemist and the king strike harder than the torch was made for.
constexpr f32 kStrongHeroHealth = 5.0f;
constexpr uint32 kCheckpointTorchDefenseMask = 4;
constexpr f32 kCheckpointTorchFlickerTime = 0.1f;
constexpr f32 kFlickerRange = 0.44f;
constexpr f32 kKingBoxScale = 0.8f;
const tbVector3 kKingBoxOffset(0.0f, 0.8f, 0.0f);
const tbVector3 kRiskItemLift(0.0f, 3.0f, 0.0f);
const tbVector3 kPayoutDrop(0.0f, 0.2f, 0.0f);
/// The reaper's risk upgrade is bought (bit 2) and not yet spent (bit 4).
constexpr uint32 kRiskUpgradeOwned = 0x2, kRiskUpgradeSpent = 0x4;
constexpr int32 kReaperHeroKind = 2;
constexpr uint32 kGemFlag_Hover = 0x2;
constexpr int32 kOrbKind = 2;
const tbVector3 kOrbOffsets[] = {{-1.4f, 4.0f, 0.0f}, {-0.9f, 5.1f, 0.0f}, {1.2f, 3.6f, 0.0f}};

bool IsStrongHero(uint32 hero) { return hero == kPlayerType_Devove || hero == kPlayerType_Zova; }

/// The hero of player 0 has the unspent risk upgrade.
bool FirstPlayerTakesRisk() {
    gkEnvPlayer* first = PlayerUtil::GetPlayer(0);
    auto* player = first ? dynamic_cast<Player*>(first->GetActor()) : nullptr;
    if (!player || player->GetCharacterType() != kReaperHeroKind) return false;
    const uint32 upgrades = player->GetUpgradeFlags();
    return (upgrades & kRiskUpgradeOwned) && !(upgrades & kRiskUpgradeSpent);
}

}  // namespace

int32 CheckpointTorch::GetRingGemCount(int32 gem, int32 treasure) {
    const int32 rest = treasure >= kBigGem ? treasure - kBigGem : treasure;
    return rest / GetGem(gem).gemValue;
}

CheckpointTorch::CheckpointTorch(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : Checkpoint(env, spawnPoint, position), m_registryNode(this) {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    if (screen) screen->GetRegistry(gkEnv::kRegistry_Checkpoints).PushBack(&m_registryNode);
    if (spawnPoint) {
        const int32 gem = spawnPoint->GetPropertyInt("VALUE", 0);
        m_gem = uint8((gem >= 0 && gem < kGemCount) ? gem : 0);
    }

    m_baseAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kCheckpointTorchDepth));
    m_baseAnim->PlaySequence("base", 1, 1.0f, false);
    m_torchAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kCheckpointTorchDepth));
    m_torchAnim->PlaySequence("unlit", 1, 1.0f, false);
    m_cracksAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kCracksDepth));
    m_cracksAnim->PlaySequence("cracks", 1, 0.0f, false);

    const uint32 hero = LevelObjectUtil::GetHeroType();
    m_combat->Init(env, m_torchAnim, IsStrongHero(hero) ? kStrongHeroHealth : kCheckpointTorchHealth,
                   kCheckpointTorchDefenseMask, 0);

    if ((m_order == 1 && g_sessionManager.IsFlagSet(kTimedRunFlag)) || g_sessionManager.IsFlagSet(kDemoFlag) ||
        (spawnPoint && spawnPoint->GetPropertyBool("UNBREAKABLE"))) {
        m_unbreakable = 1;
        m_cracksAnim->PlaySequence("unbreakable", -1, 1.0f, false);
    }

    if (spawnPoint && spawnPoint->GetKeptValue(0) < 0.0f && !m_unbreakable) {
        m_combat->SetDead(true);
        m_torchAnim->SetVisible(false);
        m_torchAnim->SetSpeed(0.0f);
        m_cracksAnim->SetVisible(false);
    } else if (spawnPoint && spawnPoint->GetKeptValue(1) == 1.0f) {
        m_lit = 1;
        m_torchAnim->PlaySequence(m_unbreakable ? "idleUnbreakable" : GetGem(m_gem).idle, -1, 1.0f, false);
    }
    if (spawnPoint && spawnPoint->GetKeptValue(0) > 0.0f && !m_unbreakable && hero == kPlayerType_Gorvin) {
        f32 health = spawnPoint->GetKeptValue(0);
        health = health < 1.0f ? 1.0f : (health > kCheckpointTorchHealth ? kCheckpointTorchHealth : health);
        m_combat->SetHealth(health);
        m_cracksAnim->SetFrame(GetCrackStage());
    }

    if (hero == kPlayerType_Devedid && !m_unbreakable && FirstPlayerTakesRisk()) {
        m_riskItem = kRiskItem;
        m_riskAnim = LevelObjectUtil::AddSprite(this, ItemDefines::Get(kRiskItem).iconAnim,
                                                tbVector3(0.0f, 0.0f, kCheckpointTorchDepth));
        if (m_lit) {
            m_torchAnim->PlaySequence("unlit", 1, 1.0f, false);
            m_riskAnim->PlaySequence("checkpointIdle", -1, 1.0f, false);
        } else {
            m_riskAnim->SetVisible(false);
        }
        if (m_combat->IsDead()) m_riskAnim->SetVisible(false);
    }
    if (hero == kPlayerType_Zova) {
        if (DefenseShape* shape = m_combat->GetDefenseShape()) {
            shape->SetBoxScale(kKingBoxScale);
            shape->SetOffset(kKingBoxOffset);
        }
    }
}

CheckpointTorch::~CheckpointTorch() = default;

void CheckpointTorch::Activate() {
    LevelObjectUtil::PlaySound(m_sound, kSound_Ignite);
    if (m_unbreakable) {
        m_torchAnim->PlaySequence("igniteUnbreakable", 1, 1.0f, true);
    } else if (m_riskItem && m_riskAnim) {
        m_riskAnim->SetVisible(true);
        m_riskAnim->PlaySequence("ignite", 1, 1.0f, true);
    } else {
        m_torchAnim->PlaySequence(GetGem(m_gem).ignite, 1, 1.0f, true);
    }
    if (g_saveSlot.uGameCompleteCount > 0 && LevelObjectUtil::GetHeroType() == kPlayerType_Devedid) {
        tbEnv* env = GetEnv();
        gkEnvPlayer* nearest = PlayerUtil::GetNearestActivePlayer(GetPosition());
        for (const tbVector3& offset : kOrbOffsets) {
            auto* orb = new HealthOrb(env, GetPosition() + offset, kOrbKind);
            if (nearest) orb->SetTarget(nearest->GetActor());
            orb->RequestState(HealthOrb::kState_Homing);
            env->AddActor(orb);
        }
    }
    Checkpoint::Activate();
}

void CheckpointTorch::SetShake(f32 x) {
    tbAnimComponent* const anims[] = {m_baseAnim, m_torchAnim, m_cracksAnim};
    for (tbAnimComponent* anim : anims) {
        tbVector3 offset = anim->GetOffset();
        offset.x = x;
        anim->SetOffset(offset);
    }
}

void CheckpointTorch::Update(float dt) {
    if (m_flicker > 0.0f) {
        m_flicker -= dt;
        if (m_flicker > 0.0f) {
            SetShake(tbRandom::UnitF() * kFlickerRange - kFlickerRange * 0.5f);
        } else {
            SetShake(0.0f);
        }
    }
    const GemRow& gem = GetGem(m_gem);
    if (m_torchAnim->HasFinished("igniteUnbreakable")) {
        m_torchAnim->PlaySequence("idleUnbreakable", -1, 1.0f, false);
    } else if (m_torchAnim->HasFinished(gem.ignite)) {
        m_torchAnim->PlaySequence(m_riskItem ? "unlit" : gem.idle, -1, 1.0f, false);
    }
    if (m_riskAnim && m_riskAnim->HasFinished("ignite")) m_riskAnim->PlaySequence("checkpointIdle", -1, 1.0f, false);
    Checkpoint::Update(dt);
}

void CheckpointTorch::OnDamaged(const AttackData& attack) {
    Checkpoint::OnDamaged(attack);
    m_cracksAnim->SetFrame(GetCrackStage());
    LevelObjectUtil::PlaySound(m_sound, m_unbreakable ? kSound_CrackUnbreakable : kSound_Crack);
    m_flicker = kCheckpointTorchFlickerTime;
}

void CheckpointTorch::OnKilled(const AttackData& attack) {
    m_cracksAnim->SetVisible(false);
    if (m_riskAnim) m_riskAnim->SetVisible(false);
    m_torchAnim->SetVisible(false);
    m_torchAnim->SetSpeed(0.0f);
    m_flicker = kCheckpointTorchFlickerTime;
    LevelObjectUtil::PlaySound(m_sound, kSound_Break);
    Checkpoint::OnKilled(attack);
    DebrisEffect::SpawnBurst(GetEnv(), m_torchAnim->GetNodePosition("flame_point") + GetPosition());
    PayOut();
}

void CheckpointTorch::PayOut() {
    tbSpawnPoint* point = GetSpawnPoint();
    if (!point || !point->GetFlag()) return;
    point->SetFlag(false);
    tbEnv* env = GetEnv();
    int32 treasure = GetGem(m_gem).treasure;
    uint32 gemFlags = kGemFlag_Hover;
    if (m_riskItem) {
        gemFlags = 0;
        tbActor* item = EntityFactory::CreateItemPickup(env, nullptr, kRiskItem, GetPosition() + kRiskItemLift);
        if (item) {
            if (auto* pickup = dynamic_cast<Pickup*>(item)) pickup->HoldBobbing();
            env->AddActor(item);
        } else {
            tbLog("CheckpointTorch: no item pickup class is registered; the risk power-up is not placed\n");
        }
    }
    if (treasure >= kBigGem) {
        RirozudoPickup::DropMoney(env, GemDropDef(GetPosition() - kPayoutDrop, uint32(kBigGem)).Flags(gemFlags));
        treasure -= kBigGem;
    }
    const tbVector3 at = GetPosition();
    RirozudoPickup::SpawnGemRing(env, at, m_gem, uint32(treasure), 0);
}

void CheckpointTorch::Strike() {
    if (m_combat->IsDead()) return;
    AttackData hit;
    hit.SetDamage(1.0f);
    // An unbreakable torch stays whole whoever strikes it.
    PrepareHit(hit);
    m_combat->ApplyHit(kHitFlag_Damage, hit);
    LevelObjectUtil::PlaySound(m_sound, kSound_Strike);
}
