#include "objects/DigPile.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "framework/AirshipHubState.h"
#include "framework/EntityFactory.h"
#include "framework/ItemDefines.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/DigMoney.h"
#include "objects/LevelObjectUtil.h"
#include "pickups/Pickup.h"
#include "player/OxygenBubbleComponent.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kDigPileWaterProbe = 1.0f;
constexpr f32 kDigPileDigWaterProbe = 0.1f;
constexpr uint8 kMoleSprayCount = 4;
constexpr uint32 kDigPileHeroAlchemist = 1;
constexpr uint32 kDigPileHeroReaper = 2;
constexpr const char* const kShines[] = {"shine1", "shine2", "shine3", "shine4", "shine5"};

bool DigPileIsThrust(int32 type) {
    return type == DigObject::kAttack_Thrust || type == DigObject::kAttack_SpinningDrop;
}

}  // namespace

uint32 DigPile::FindCurio(const char* name) {
    if (!name) return 0;
    for (uint32 item = kLoot_FirstCurio; item <= kLoot_LastCurio; ++item) {
        const char* itemName = ItemDefines::Get(int32(item)).name;
        if (itemName && std::strcmp(itemName, name) == 0) return item;
    }
    return 0;
}

DigPile::DigPile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : DigObject(env, spawnPoint), m_registryNode(this) {
    SetTypeKey(kTypeKey);
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env)) {
        screen->GetRegistry(gkEnv::kRegistry_DigPiles).PushBack(&m_registryNode);
    }
    if (spawnPoint) ReadProperties(spawnPoint);
    const char* bundle = m_digThrough ? kDigThroughBundle : (m_grave ? kGraveBundle : kBundle);
    SetupDig(env, bundle, tbVector3(0.0f, 0.0f, kDepth), kHealth, true);
    m_pAnim->PlaySequence(kShrink, -1, 0.0f, false);
    SetPosition(position);

    if (spawnPoint) {
        const f32 health = spawnPoint->GetKeptValue(0);
        if (health != 0.0f) {
            m_combat->SetHealth(health < 1.0f ? 1.0f : (health > kHealth ? kHealth : health));
            ShowStageFrame();
        }
        // A count that is not a positive number (a damaged or foreign value) counts as none.
        const f32 paid = spawnPoint->GetKeptValue(1);
        if (paid > 0.0f) m_moneyDropped = paid < 4294967040.0f ? uint32(paid) : 0xffffff00u;
        if (g_sessionManager.IsFlagSet(kFlag_NoTreasure)) spawnPoint->SetFlag(false);
        if (spawnPoint->GetPropertyBool("noRirozudo")) {
            spawnPoint->SetFlag(false);
            m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kNoTreasureDepth));
        }
    }

    if (g_sessionManager.IsFlagSet(kFlag_WaterPiles)) m_inWater = 1;
    if (IsWaterAt(kDigPileWaterProbe)) {
        m_inWater = m_recheckWater = 1;
        m_bubbles = new OxygenBubbleComponent(this);
        // It breathes nothing of its own; the digs release their bursts.
        m_bubbles->SetEnabled(true);
        m_bubbles->m_active = 0;
        AddComponent(m_bubbles, true);
    }
}

DigPile::~DigPile() = default;

void DigPile::ReadProperties(tbSpawnPoint* point) {
    if (point->GetPropertyBool("GRAVE")) m_grave = 1;
    if (point->HasProperty("AIRSHIP") && g_airshipHubFlag) SetFlag(kFlag_DestroyPending);
    if (point->HasProperty("DIGTHROUGH")) {
        m_digThrough = m_noDigHits = 1;
        point->SetFlag(false);
    }
    if (point->HasProperty("DIGTHROUGHFLOOR")) {
        m_digThrough = m_noDigHits = 1;
        point->SetFlag(false);
        if (point->HasProperty("MOLEWATER")) m_moleWater = 1;
    }
    if (point->HasProperty("CARROT")) m_lootItem = kLoot_Carrot;
    const uint32 hero = LevelObjectUtil::GetHeroType();
    if (hero == kDigPileHeroAlchemist && point->HasProperty("TONIC")) {
        m_lootItem = kLoot_Tonic;
    } else if (hero == kDigPileHeroReaper) {
        if (const char* curio = point->GetProperty("DDVK_LOOTDROP")) {
            const uint32 item = FindCurio(curio);
            if (item) {
                m_lootItem = item;
            } else {
                tbLog("DigPile: DDVK_LOOTDROP \"%s\" names no curio; the pile pays money\n", curio);
            }
        }
    }
}

bool DigPile::HoldsTreasure() const {
    const tbSpawnPoint* point = GetSpawnPoint();
    return point && point->GetFlag();
}

bool DigPile::HasBeenDug() const { return m_combat->GetHealth() != m_combat->GetMaxHealth(); }

uint32 DigPile::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type != kAttack_DigSlash && !attack.HasFlags(kHitFlag_Digs | kHitFlag_Breaks)) return 0;
    if (m_noDigHits && type == kAttack_SpinningDrop) return 0;
    if (DigPileIsThrust(type) || type == kAttack_ShoulderBash || type == kAttack_Roll) return kAnswer_Bounce;
    return 1;
}

void DigPile::PrepareHit(AttackData& attack) {
    if (m_noDigHits) {
        attack.SetDamage(0.0f);
    } else if (attack.GetType() == kAttack_DeathTouch) {
        attack.SetDamage(1.0f);
    } else if (attack.GetType() == kAttack_ShoulderBash) {
        attack.SetDamage(2.0f);
    }
}

void DigPile::Rumble(const AttackData& attack) {
    // Controller rumble has no device on this platform; the request is dropped.
    (void)attack;
}

void DigPile::DigAtNextUpdate() {
    m_combat->SetInvulnerableTime(kQuickDig);
    m_pendingPortions = 1;
}

void DigPile::ReactToHit(const AttackData& attack) {
    m_hitDirX = attack.GetKnockbackDir().x;
    switch (attack.GetType()) {
        case kAttack_Line: m_hitByLine = 1; break;
        case kAttack_ReaperSlash: m_combat->SetInvulnerableTime(kQuickDig); break;
        case kAttack_SpinLanding:
            DigAtNextUpdate();
            if (attack.HasFlags(kHitFlag_Breaks)) DebrisEffect::SpawnDigBurst(GetEnv(), GetPosition(), 0);
            break;
        default: break;
    }
}

void DigPile::OnDamaged(const AttackData& attack) {
    const int32 type = attack.GetType();
    ReactToHit(attack);
    if (type == kAttack_Wave) {
        m_digNow = m_dropFixed = 1;
        m_hitDirX = 0.0f;
    }
    if (attack.HasFlags(kHitFlag_Breaks)) {
        // A breaker digs the pile out whatever it is; only a pile that can be dug pays at once.
        if (!m_noDigHits) {
            if (type == kAttack_Explosion || type == kAttack_Thrown || DigPileIsThrust(type)) {
                m_digNow = m_dropFixed = 1;
                m_hitDirX = 0.0f;
            } else if (type == kAttack_DeathTouch) {
                m_digNow = m_dropFixed = 1;
            }
        }
        m_dugByBreaker = 1;
        m_combat->SetDead(true);
        if (attack.HasFlags(kHitFlag_Rumble)) Rumble(attack);
    } else if (DigPileIsThrust(type)) {
        DigAtNextUpdate();
    }
    if (type != kAttack_DigSlash) CutProtection();
}

void DigPile::OnKilled(const AttackData& attack) {
    const int32 type = attack.GetType();
    ReactToHit(attack);
    m_combat->SetDead(true);
    if (type == kAttack_Wave || type == kAttack_DeathTouch) {
        m_digNow = 1;
        m_hitDirX = 0.0f;
    } else if (DigPileIsThrust(type)) {
        DigAtNextUpdate();
    }
    if (attack.HasFlags(kHitFlag_Breaks)) m_dugByBreaker = 1;
    if (attack.HasFlags(kHitFlag_Rumble)) Rumble(attack);
    if (type != kAttack_DigSlash) CutProtection();
}

void DigPile::Update(float dt) {
    if (m_moleWater) m_pAnim->SetVisible(false);
    if (!IsDestroyPending()) {
        if (m_digNow || IsDigDue(dt)) {
            Dig();
        } else {
            UpdateShine(dt);
        }
    }
    tbActor::Update(dt);
}

void DigPile::UpdateShine(f32 dt) {
    if (m_idleTimer < kShineWait) {
        m_idleTimer += dt;
        return;
    }
    if (m_pAnim->IsPlaying(kShrink)) {
        m_pAnim->PlaySequence(kShines[GetStage()], 1, 1.0f, false);
    } else if (LevelObjectUtil::IsSequenceDone(m_pAnim, kShines[GetStage()])) {
        ShowStageFrame();
        m_idleTimer = 0.0f;
    }
}

void DigPile::Dig() {
    if (m_recheckWater) m_inWater = IsWaterAt(kDigPileDigWaterProbe) ? 1 : 0;
    tbEnv* env = GetEnv();
    if (m_moleWater) {
        // A mole digging through water throws drops among its dirt.
        DebrisEffect::SpawnDigPileSpray(env, GetPosition(), 0.0f, kMoleSprayCount);
    } else if (m_grave) {
        DebrisEffect::SpawnGraveBones(env, GetPosition(), m_hitDirX);
    } else {
        DebrisEffect::SpawnSpread(
            env, DebrisSpreadDef(GetPosition(), kDirtCount).Toward(m_hitDirX).Rise(kDirtSpeedMin, kDirtSpeedMax));
    }
    PlaySound(kSound_Dig);
    // A dig asked for at once happens once: an attack that asks for it without digging the pile
    // out must not pay a portion every frame.
    m_digNow = 0;
    tbSpawnPoint* point = GetSpawnPoint();
    if (m_combat->IsDead()) {
        DigOut(point, HoldsTreasure());
        return;
    }
    ShowStageFrame();
    if (HoldsTreasure()) {
        point->SetKeptValue(0, m_combat->GetHealth());
        for (uint8 i = 0; i < m_pendingPortions; ++i) DropMoneyPortion();
    }
    m_pendingPortions = 1;
    if (m_inWater && m_bubbles) m_bubbles->SpawnBubbles(kBubblesPerDig);
}

void DigPile::DigOut(tbSpawnPoint* point, bool paying) {
    PlaySound(kSound_DugOut);
    if (m_dugByBreaker && paying) {
        if (m_dropFixed) {
            DropFixedMoney();
        } else {
            while (m_combat->GetHealth() > 0.0f) {
                DropMoneyPortion();
                m_combat->ReduceHealth(1.0f, true);
            }
        }
    }
    if (point) point->SetKeptValue(0, kDugOut);
    ++g_saveSlot.rStats[kStatPilesDug];
    if (paying) DropLoot();
    SetFlag(kFlag_DestroyPending);
    m_idleTimer = 0.0f;
    if (m_inWater && m_bubbles) m_bubbles->SpawnBubbles(kBubblesAtEnd);
}

void DigPile::DropLoot() {
    tbSpawnPoint* point = GetSpawnPoint();
    const bool curio = m_lootItem >= kLoot_FirstCurio && m_lootItem <= kLoot_LastCurio;
    if (m_lootItem == kLoot_Carrot || m_lootItem == kLoot_Tonic || curio) {
        tbEnv* env = GetEnv();
        tbActor* actor = EntityFactory::CreateItemPickup(env, nullptr, int32(m_lootItem), GetPosition());
        Pickup* pickup = dynamic_cast<Pickup*>(actor);
        if (!pickup) {
            tbLog("DigPile: no pickup of item %u could be made; the pile's loot is lost\n", m_lootItem);
            delete actor;
            return;
        }
        pickup->Launch(tbVector3(m_hitDirX * kLootLaunchX, kLootLaunchY, 0.0f));
        env->AddActor(actor);
        return;
    }
    if (m_digThrough) return;
    point->SetFlag(false);
    DropDigMoney(DigMoney::FinalPayout(m_moneyDropped), GetPosition(), GemFlags());
    point->SetKeptValue(1, f32(m_moneyDropped));
}

void DigPile::DropMoneyPortion() {
    if (m_digThrough) return;
    uint32 amount = DigMoney::RollPortion();
    if (g_sessionManager.IsFlagSet(kFlag_FixedPortions)) {
        amount = uint32(g_digMoneyUnit);
    } else if (m_lootItem == kLoot_Carrot && m_combat->GetHealth() == 1.0f) {
        amount = uint32(g_digMoneyUnit) + DigMoney::TopUp(m_moneyDropped);
    }
    DropDigMoney(amount, GetPosition(), GemFlags());
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(1, f32(m_moneyDropped));
}

void DigPile::DropFixedMoney() {
    DropDigMoney(kFixedMoney, GetPosition(), GemFlags());
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(1, f32(m_moneyDropped));
}
