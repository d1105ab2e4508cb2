#include "bosses/Platter.h"

#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/DefenseShape.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "effects/NumberEffect.h"
#include "framework/EntityCreateArgs.h"
#include "framework/ItemDefines.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkEnvTargetPractice.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/Bomb.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/ItemPickup.h"
#include "player/CameraBoundComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleTargetManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kPlatterLootNames[Platter::kKindCount] = {
    "APPLE",         "CARROT", "CHICKEN",       "BOMB",          "CHICKENMAGIC",
    "CHICKENPOTION", "RANDOM", "HEALTHUPGRADE", "CHICKENFLYING", "TARGETBONUS"};

/// A kind's items: plain, and served double.
struct PlatterLootRow {
    int32 kind;
    int32 campaign;  ///< -1 any
    Platter::ItemDrop single[2];
    int32 singleCount;
    Platter::ItemDrop doubled[4];
    int32 doubledCount;
};
constexpr int32 kPlatterAlchemistCampaign = 1;
constexpr int32 kAnyCampaign = -1;
constexpr int32 kItemPotion = 65, kItemFlyingChicken = 243;
constexpr PlatterLootRow kPlatterLoot[] = {
    {Platter::kKind_Apple, kAnyCampaign, {{ItemDefines::kItem_Apple, 0.0f}}, 1, {{ItemDefines::kItem_Apple, 0.0f}}, 1},
    {Platter::kKind_Carrot,
     kAnyCampaign,
     {{ItemDefines::kItem_Carrot, 0.0f}},
     1,
     {{ItemDefines::kItem_Carrot, 0.0f}},
     1},
    {Platter::kKind_Chicken,
     kAnyCampaign,
     {{ItemDefines::kItem_Chicken, 0.0f}},
     1,
     {{ItemDefines::kItem_Chicken, 6.0f}, {ItemDefines::kItem_Chicken, -6.0f}},
     2},
    {Platter::kKind_ChickenMagic,
     kAnyCampaign,
     {{ItemDefines::kItem_Chicken, 4.0f}, {ItemDefines::kItem_MagicLarge, -4.0f}},
     2,
     {{ItemDefines::kItem_Chicken, 4.0f},
      {ItemDefines::kItem_MagicLarge, -4.0f},
      {ItemDefines::kItem_Chicken, -12.0f},
      {ItemDefines::kItem_MagicLarge, 12.0f}},
     4},
    {Platter::kKind_ChickenPotion,
     kPlatterAlchemistCampaign,
     {{ItemDefines::kItem_Chicken, 4.0f}, {kItemPotion, -4.0f}},
     2,
     {{ItemDefines::kItem_Chicken, 4.0f},
      {kItemPotion, -4.0f},
      {ItemDefines::kItem_Chicken, -12.0f},
      {kItemPotion, 12.0f}},
     4},
    {Platter::kKind_ChickenPotion,
     kAnyCampaign,
     {{ItemDefines::kItem_Chicken, 0.0f}},
     1,
     {{ItemDefines::kItem_Chicken, 4.0f}, {ItemDefines::kItem_Chicken, -4.0f}},
     2},
    {Platter::kKind_HealthUpgrade,
     kAnyCampaign,
     {{ItemDefines::kItem_HealthUpgrade, 0.0f}},
     1,
     {{ItemDefines::kItem_HealthUpgrade, 0.0f}},
     1},
    {Platter::kKind_ChickenFlying, kAnyCampaign, {{kItemFlyingChicken, 0.0f}}, 1, {{kItemFlyingChicken, 0.0f}}, 1},
};

// Attack types and hit flags the platter answers to.
constexpr int32 kAtk_Thrust = 3, kAtk_Stab = 4, kAtk_Swing = 5, kAtk_Ground = 1, kAtk_Stomp = 6, kAtk_Blast = 20,
                kAtk_Bomb = 19, kAtk_Shell = 11, kAtk_Charge = 40, kAtk_Pull = 46, kAtk_Grab34 = 34, kAtk_Grab35 = 35;
constexpr int32 kAtk_OpenA = 26, kAtk_OpenB = 33, kAtk_OpenC = 39;
constexpr uint64 kFlag_SwingOpens = 0x400, kFlag_Downward = 0x80, kFlag_HitA = 0x100, kFlag_HitB = 0x800;
constexpr uint32 kPlatterHit = 33, kPlatterGrab = 0x40001;
constexpr int32 kKingHeroType = 3;
constexpr int32 kBonusState6 = 6;

constexpr int32 kGameStateFirstExempt = 126, kGameStateLastExempt = 129, kGameStateAlsoExempt = 245;
constexpr uint16 kVariantPalette = 118, kTargetPalette = 75;
constexpr f32 kLidDepth = 3.0f, kPlateDepth = 3.01f, kVariantLidDepth = -0.6f;
constexpr f32 kVariantKnockSpeed = 10.0f, kKnockFall = 24.0f;
constexpr f32 kTargetSpin = 1.6f;
constexpr f32 kLootLift = 0.01f, kBonusLift = 1.4f;
constexpr f32 kBodyGravity = -64.0f;
constexpr f32 kOutOfSightDrop = 1.6f;
constexpr uint32 kBodyMask = 0x82c3;
constexpr uint32 kPlatterBodyPriority = 5;

const char* const kBattleDefenseBoxes[] = {"defense_collisionBt"};

bool IsExemptGameState(int32 state) {
    return (state >= kGameStateFirstExempt && state <= kGameStateLastExempt) || state == kGameStateAlsoExempt;
}

}  // namespace

int32 Platter::GetItemDrops(int32 kind, bool doubled, int32 campaign, ItemDrop out[4]) {
    for (const PlatterLootRow& row : kPlatterLoot) {
        if (row.kind != kind || (row.campaign != kAnyCampaign && row.campaign != campaign)) continue;
        const int32 count = doubled ? row.doubledCount : row.singleCount;
        for (int32 i = 0; i < count; ++i) out[i] = doubled ? row.doubled[i] : row.single[i];
        return count;
    }
    return 0;
}

Platter::Platter(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 kind, int32 variant)
    : tbActor(env, spawnPoint), m_combat(this), m_flash(this), m_loot(kind), m_variant(variant ? 1 : 0) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    const bool versus = LevelObjectUtil::IsBattleScreen(env);

    // A finished save turns the plain platters into bombs, outside the few scenes that need food.
    const bool bombRule = g_saveSlot.uGameCompleteCount != 0 && !IsExemptGameState(tbGameFlow::GetState()) &&
                          !m_variant && kind != kKind_ChickenMagic;
    if (bombRule) {
        m_loot = kKind_Bomb;
    } else if (const char* name = spawnPoint ? spawnPoint->GetProperty("LOOTDROP") : nullptr) {
        const int32 named = FindLoot(name);
        if (named >= 0) {
            m_loot = named;
        } else {
            tbLog("Platter: no loot named \"%s\"; it keeps its kind %d\n", name, int(m_loot));
        }
    }
    if (versus) {
        if (auto* battle = dynamic_cast<BattleManager*>(LevelObjectUtil::GetBattleManager(env)))
            m_loot = battle->ChoosePlatterLoot(position);
    }

    const bool zova = LevelObjectUtil::GetHeroType() == uint32(kKingHeroType) || versus;
    const char* bundle = zova ? "objects/platterZova.anb" : "objects/platter.anb";
    m_lid = LevelObjectUtil::AddSprite(this, bundle, tbVector3(0.0f, 0.0f, kLidDepth));
    m_lid->PlaySequence("Idle", -1, 1.0f, false);
    m_plate = LevelObjectUtil::AddSprite(this, bundle, tbVector3(0.0f, 0.0f, kPlateDepth));
    m_plate->PlaySequence("Idle", -1, 1.0f, false);
    m_plate->SetVisible(false);

    // Only the target mode's platters fall and carry riders.
    if (g_targetPracticeManager) {
        m_body = LevelObjectUtil::AttachCharacterFromAnim(
            this, m_lid, "world_collision", position, tbVector3(kHalfWidth, kHalfHeight, 1.0f), kPlatterBodyPriority);
        if (m_body) {
            m_body->SetCollisionFilter(0, kBodyMask);
            m_body->SetVelocity(tbVector3());
            m_body->m_acceleration = tbVector3(0.0f, kBodyGravity, 0.0f);
        }
    }
    if (m_variant) {
        if (PaletteManager::Exists())
            m_lid->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(kVariantPalette, false);
        m_knockSpeed = kVariantKnockSpeed;
        m_lid->SetOffset(tbVector3(0.0f, 0.0f, kVariantLidDepth));
    }

    m_combat.Init(env, nullptr, 1.0f, kDefenseMask, 0);
    m_combat.SetOwnerEntity(this);
    if (versus) m_combat.SetDefenseBoxNames(kBattleDefenseBoxes);
    if (DefenseShape* defense = m_combat.GetDefenseShape()) {
        defense->SetBox(new tbShape(position, kHalfWidth, kHalfHeight, 1.0f), 0);
    }
    AddComponent(&m_combat, false);
    m_flash.SetTargets(this, m_lid, m_plate);
    m_flash.SetEnabled(!versus);
    AddComponent(&m_flash, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

Platter::~Platter() {
    RemoveComponent(&m_flash);
    RemoveComponent(&m_combat);
}

tbActor* Platter::Create(const EntityCreateArgs& args) {
    return new (std::nothrow)
        Platter(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetInt(3), args.GetInt(4));
}

const char* Platter::GetLootName(int32 kind) {
    return (kind >= 0 && kind < kKindCount) ? kPlatterLootNames[kind] : nullptr;
}

int32 Platter::FindLoot(const char* name) {
    for (int32 kind = 0; name && kind < kKindCount; ++kind) {
        if (std::strcmp(kPlatterLootNames[kind], name) == 0) return kind;
    }
    return -1;
}

tbActor* Platter::MakeMeal(tbEnv* env, const tbVector3& position) {
    Platter* platter = new Platter(env, nullptr, position, kKind_HealthUpgrade, 1);
    env->AddActor(platter);
    return platter;
}

bool Platter::IsPlayerAttack(const AttackData& attack) const {
    return attack.GetPlayerIndex() >= 0 || dynamic_cast<gkEnvPlayer*>(attack.GetAttacker()) != nullptr;
}

bool Platter::IsKingAttack(const AttackData& attack) const {
    const auto* player = dynamic_cast<gkEnvPlayer*>(attack.GetAttacker());
    return player && player->GetCharacterType() == kKingHeroType;
}

uint32 Platter::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (m_combat.IsInvulnerable() || type == kAtk_Stomp || type == kAtk_Pull) return 0;
    if (type == kAtk_Blast) {
        m_struckByType20 = 1;
        return kPlatterHit;
    }
    if ((type == kAtk_Swing && attack.HasFlags(uint32(kFlag_SwingOpens))) || type == kAtk_OpenA || type == kAtk_OpenB ||
        type == kAtk_OpenC) {
        m_opened = 1;
        return kPlatterHit;
    }
    if (LevelObjectUtil::IsBattleScreen(GetEnv()) &&
        ((IsPlayerAttack(attack) && type != kAtk_Stab) || type == kAtk_Shell))
        return kPlatterHit;
    if (type == kAtk_Grab34 || type == kAtk_Grab35) return kPlatterGrab;
    if (type == kAtk_Thrust || type == kAtk_Stab || type == kAtk_Shell || type == kAtk_Charge) return kPlatterHit;
    if ((type == kAtk_Ground || type == kAtk_Swing) && attack.HasFlags(uint32(kFlag_Downward))) return kPlatterHit;
    if (attack.HasFlags(uint32(kFlag_HitA | kFlag_HitB))) return kPlatterHit;
    if (type == kAtk_Bomb) return kPlatterHit;
    if (CameraBoundComponent::GetCounter()) return kPlatterHit;
    return 0;
}

void Platter::PrepareHit(AttackData& attack) {
    if (attack.GetType() == kAtk_Stab || attack.GetType() == kAtk_Charge) attack.SetDamage(0.0f);
}

void Platter::OnKilled(const AttackData& attack) {
    const bool versus = LevelObjectUtil::IsBattleScreen(GetEnv());
    if (IsPlayerAttack(attack)) {
        m_attackerIndex = attack.GetPlayerIndex();
        if (versus) m_opened = 1;
    }
    if (!m_combat.IsDead()) {
        m_combat.SetDead(true);
        if (attack.GetType() == kAtk_Stab && IsKingAttack(attack) && !versus) m_unscrewing = 1;
    }
    if (m_combat.IsInvulnerable() && attack.GetType() != kAtk_Thrust) m_opened = 1;
}

void Platter::OnDamaged(const AttackData& attack) {
    const bool versus = LevelObjectUtil::IsBattleScreen(GetEnv());
    const int32 type = attack.GetType();
    if (IsPlayerAttack(attack)) m_attackerIndex = attack.GetPlayerIndex();
    if (m_combat.IsInvulnerable() && type != kAtk_Thrust) m_opened = 1;
    if (!versus && IsKingAttack(attack)) {
        if (type == kAtk_Charge) {
            m_combat.SetDead(true);
            m_opened = 1;
        } else if (type == kAtk_Stab) {
            DropLoot(false);
            m_unscrewing = 1;
            m_opened = 0;
            m_combat.SetDead(true);
        }
    }
    if (versus && IsPlayerAttack(attack)) {
        m_opened = 1;
        m_combat.SetDead(true);
    }
}

void Platter::Open() {
    m_opened = 1;
    m_unscrewing = 0;
}

void Platter::SetLidOffsetY(f32 y) {
    tbVector3 offset = m_lid->GetOffset();
    offset.y = y;
    m_lid->SetOffset(offset);
}

void Platter::SpawnItem(int32 item, f32 speedX, const tbVector3& at, bool hold) {
    auto* pickup = new (std::nothrow) ItemPickup(GetEnv(), nullptr, at, item);
    if (!pickup) return;
    if (item == ItemDefines::kItem_HealthUpgrade) pickup->SetTypeKey(kLootTypeKey);
    GetEnv()->AddActor(pickup);
    pickup->Launch(tbVector3(speedX, kLaunchSpeedY, 0.0f));
    // The king's unscrewing hands the food straight out; a broken dish makes it wait a moment.
    if (hold) pickup->SetCollectDelay(kItemRest);
    if (item == ItemDefines::kItem_Chicken && CameraBoundComponent::GetCounter()) {
        auto* bound = new (std::nothrow) CameraBoundComponent(GetEnv(), pickup, nullptr);
        if (bound) {
            pickup->AddComponent(bound, true);
            bound->Activate();
        }
        pickup->Stop();
    }
}

void Platter::GiveTargetBonus(const tbVector3& at) {
    int32 target = m_attackerIndex;
    if (!g_targetPracticeManager) {
        tbLog("Platter: a target bonus outside the target mode scores nothing\n");
        return;
    }
    if (target < 0) {
        tbLog("Platter: a target bonus with no player to score it\n");
        return;
    }
    // The versus target manager counts the bonus (the plain mode record only scores).
    if (auto* manager = dynamic_cast<BattleTargetManager*>(g_targetPracticeManager)) manager->RegisterBonus(target);
    g_targetPracticeManager->AddScore(target, kTargetBonus);
    GetEnv()->AddActor(new NumberEffect(GetEnv(), at + tbVector3(0.0f, kBonusLift, 0.0f), kTargetBonus));
}

void Platter::DropLoot(bool debris) {
    if (m_loot == kKind_Random) {
        m_loot = g_sessionManager.IsFlagSet(kAppleOnlyFlag) ? int32(kKind_Apple) : int32(tbRandom::Next() % 4u);
    }
    const tbVector3 at = GetPosition();
    if (debris) DebrisEffect::SpawnPlatterPieces(GetEnv(), at, m_variant != 0, m_struckByType20 != 0);
    if (m_dropped) return;
    m_dropped = 1;
    const tbVector3 lootAt = at + tbVector3(0.0f, kLootLift, 0.0f);
    const bool hold = debris;
    if (m_loot < 0 || m_loot >= kKindCount) {
        tbLog("Platter: loot kind %d is none; nothing drops\n", int(m_loot));
        return;
    }
    if (m_loot == kKind_Bomb) {
        auto* bomb = new (std::nothrow) Bomb(GetEnv(), nullptr, lootAt, false, m_attackerIndex, 0);
        if (!bomb) return;
        GetEnv()->AddActor(bomb);
        bomb->Throw(0.0f, kLaunchSpeedY, 0.0f);
        return;
    }
    if (m_loot == kKind_TargetBonus) {
        GiveTargetBonus(at);
        return;
    }
    ItemDrop drops[4];
    const int32 count = GetItemDrops(m_loot, m_double != 0, int32(LevelObjectUtil::GetHeroType()), drops);
    for (int32 i = 0; i < count; ++i) SpawnItem(drops[i].item, drops[i].speedX, lootAt, hold);
}

void Platter::Update(float dt) {
    // The box moves with the platter as it slides along the table.
    if (DefenseShape* defense = m_combat.GetDefenseShape()) {
        if (tbShape* box = defense->GetBox(0)) *box = tbShape(GetPosition(), kHalfWidth, kHalfHeight, 1.0f);
    }
    tbActor::Update(dt);
    if (m_loot == kKind_TargetBonus) {
        if (PaletteManager::Exists())
            m_lid->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(kTargetPalette, false);
        m_lidSpin -= kTargetSpin * dt;
    }
    if (LevelObjectUtil::IsBattleScreen(GetEnv())) {
        gkEnvBattle* battle = LevelObjectUtil::GetBattleManager(GetEnv());
        if (battle && (battle->HasResult() || (battle->GetBattleState() == kBonusState6 && battle->IsFightOn()))) {
            m_combat.SetDead(true);
            m_opened = 1;
        }
    }
    const f32 invulnerable = m_combat.GetInvulnerableTime();
    const bool ranOut = m_lastInvulnerable > 0.0f && invulnerable <= 0.0f;
    m_lastInvulnerable = invulnerable;
    // The target mode's falling platters leave once they drop out of sight.
    if (g_targetPracticeManager) {
        if (const tbGameCamera* camera = GetEnv()->GetGameCamera()) {
            tbShape view;
            camera->GetViewBounds(view);
            if (GetPosition().y < view.GetMin().y - kOutOfSightDrop) {
                SetFlag(kFlag_DestroyPending);
                return;
            }
        }
    }
    if (m_unscrewing) {
        m_lid->PlaySequence("lidUnscrew", 1, -1.0f, false);
        m_plate->PlaySequence("plateUnscrew", 1, 1.0f, false);
        m_plate->SetVisible(true);
        m_unscrewTime += dt;
        if (m_unscrewTime >= kUnscrewSeconds) Open();
        return;
    }
    // A dead core with no invulnerability to wait out counts as run out too: a hit that gives
    // none would otherwise leave the broken dish on the table for good.
    if (m_opened || m_struckByType20 || ranOut || (m_combat.IsDead() && invulnerable <= 0.0f)) {
        if (m_combat.IsDead()) {
            LevelObjectUtil::PlaySound(m_sound, kSound_Open);
            DropLoot(true);
            SetFlag(kFlag_DestroyPending);
        }
        if (m_knockSpeed > 0.0f) {
            SetPosition(GetPosition() - tbVector3(m_knockSpeed * dt, 0.0f, 0.0f));
            m_knockSpeed -= kKnockFall * dt;
        }
    }
}
