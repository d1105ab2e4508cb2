#include "enemies/EnemyEntity.h"
#include "enemies/WalkerTurnRule.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDefs.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/ExplodingDeath.h"
#include "framework/MoveTable.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/RivalUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "minigames/BattleBarSpawner.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/HealthOrb.h"
#include "pickups/ItemPickup.h"
#include "pickups/PickupUtil.h"
#include "pickups/RirozudoPickup.h"
#include "pickups/ZovaHeart.h"
#include "enemies/EnemyEssence.h"
#include "enemies/RoundTableArena.h"
#include "player/CrushDetector.h"
#include "player/JoltSource.h"
#include "player/KnockbackComponent.h"
#include "player/Player.h"
#include "player/VelocityFadeComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kEnemyEntityPlayerTypeKey = 1;
constexpr f32 kEnemyEntityHitStopShake = 0.2f;
constexpr f32 kKnockbackSpeed = 30.0f, kStrongKnockbackSpeed = 50.0f;
constexpr f32 kKnockbackActive = 1.0f / 6.0f, kKnockbackDeceleration = 200.0f;
constexpr f32 kStunnedTime = 3.0f;
constexpr f32 kDefaultLock = 0.5f, kNoTargetLock = 0.1f, kAttackerLock = 2.0f;
constexpr f32 kKingThreshold = 3.0f;
constexpr uint32 kHazardCategory = kPhysCategory_Kill, kLavaCategory = kPhysCategory_Hazard;
/// A contact whose normal points up at least this much is one the body stands on.
constexpr f32 kEnemyEntityStandNormal = 0.5f;
constexpr f32 kProbeInset = 0.2f, kProbeDefaultOffset = 1.0f, kBodylessHalfWidth = 0.4f;
/// The screen-edge tests answer true this far before the edge.
constexpr f32 kScreenEdgeLead = -1.0f;
constexpr f32 kFrictionStopSpeed = 1.0f;
/// The bonus money of a defeat: rolls of 0 .. 9 spawn `count` gems of `kind`; without items the
/// middle row always.
struct BonusGemRow {
    int32 lastRoll;
    int32 kind;
    int32 count;
};
constexpr BonusGemRow kBonusGems[] = {{0, 4, 2}, {4, 3, 3}, {9, 0, 4}};
constexpr uint32 kBonusGemRolls = 10;
constexpr size_t kBonusGemsWithoutItems = 1;
static_assert(kBonusGems[TB_ARRAY_SIZE(kBonusGems) - 1].lastRoll == int32(kBonusGemRolls) - 1,
              "every roll spawns gems");
/// From a boss's death to its essence's release.
constexpr f32 kEssenceReleaseDelay = 0.75f;
/// Below this vertical speed a target counts as falling; beyond this one either way as moving.
constexpr f32 kTargetFallingSpeed = -0.013334f, kTargetStillSpeed = 0.0001333f;

// Session modifier flags.
constexpr int32 kFlag_FastEnemies = 187;
constexpr int32 kFlag_OneHealth = 78;
constexpr int32 kFlag_OneHealthAll = 80;
constexpr int32 kFlag_HalfHealth = 79;
constexpr int32 kEnemyEntityFlag_DoubleSize = 191;
constexpr int32 kFlag_QuadSize = 192;
constexpr int32 kFlag_SureItems = 106;
constexpr int32 kFlag_NoItems = 266;
constexpr int32 kFlag_GemFlags9 = 154;
constexpr int32 kFlag_GemFlag4 = 155;
constexpr int32 kFlag_DoubleOrbs = 178;

bool IsAltCampaign(uint32 hero) { return hero == kPlayerType_Devedid || hero == kPlayerType_Zova; }

/// Every gkEnvPlayer is a Player; the target queries need the player's own movement answers.
Player* EnemyEntityAsPlayer(gkEnvPlayer* player) { return static_cast<Player*>(player); }

/// The player whose combat core was struck: named by the core's owner entity, or, for a core
/// that names none, the player that holds it.
Player* StruckPlayer(CombatCore* core) {
    if (!core) return nullptr;
    if (const tbActor* owner = core->GetOwnerEntity()) {
        gkEnvPlayer* player = PickupUtil::FindPlayerOf(owner);
        return player ? EnemyEntityAsPlayer(player) : nullptr;
    }
    for (int32 i = 0; i < PlayerUtil::GetPlayerCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayer(i);
        if (player && &EnemyEntityAsPlayer(player)->GetCombat() == core) return EnemyEntityAsPlayer(player);
    }
    return nullptr;
}

const tbTexture* EnemyEntityPalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

}  // namespace

EnemyEntity::EnemyEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_envNode(this), m_state(this), m_combat(this) {
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    SetPosition(position);
    m_fHeartThreshold =
        (g_saveSlot.uPlayerType == kPlayerType_Zova && g_saveSlot.uGameCompleteCount == 0) ? kKingThreshold : 4.0f;
    if (gkEnv* screen = GetScreen()) {
        if (screen->IsModeChallenge()) {
            screen->IncrementEnemyCount();
            m_bChallengeCounted = true;
            m_bChallengeKill = spawnPoint != nullptr;
        }
        screen->GetRegistry(gkEnv::kRegistry_Enemies).PushBack(&m_envNode);
    }
    if (g_sessionManager.IsFlagSet(kFlag_FastEnemies)) SetTimeScale(1.5f);
}

EnemyEntity::~EnemyEntity() {
    if (m_bChallengeCounted) {
        if (gkEnv* screen = GetScreen()) {
            screen->DecrementEnemyCount();
            // Only the level's own enemies count towards a defeat goal.
            gkEnvChallenge* challenge = screen->GetChallengeManager();
            if (challenge && m_bChallengeKill) challenge->AddKills(1);
        }
    }
    ReleaseWaveOwner();
    m_envNode.Unlink();
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void EnemyEntity::ReleaseWaveOwner() {
    if (!m_pWave) return;
    static_cast<BattleBarSpawner*>(m_pWave)->ClearEntity(this);
    m_pWave = nullptr;
}

gkEnv* EnemyEntity::GetScreen() const { return PickupUtil::GetGameplayScreen(GetEnv()); }

bool EnemyEntity::IsBattleScreen() const {
    const gkEnv* screen = GetScreen();
    return screen && screen->IsModeBattle();
}

void EnemyEntity::PlaySound(int32 event, f32 volume) { PickupUtil::PlaySound(m_sound, event, volume); }

void EnemyEntity::InitPhysics() {
    if (!(m_uEnemyFlags & kEnemyFlag_NoCrush) && m_pBody) {
        m_pCrushDetector = new CrushDetector(GetEnv(), m_pBody);
        AddComponent(m_pCrushDetector, true);
    }
    if ((m_uEnemyFlags & kEnemyFlag_Jolts) && m_pBody) {
        m_velocityFade = new VelocityFadeComponent(m_pBody);
        AddComponent(m_velocityFade, true);
    }
    uint32 mask = (m_uEnemyFlags & kEnemyFlag_HazardProof) ? 0u : kHazardCategory;
    if (m_uEnemyFlags & kEnemyFlag_LavaKills) mask |= kLavaCategory;
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (mask == 0 || !world) return;
    const tbVector3 half = m_pBody ? m_pBody->GetHalfExtents() : tbVector3(0.5f, 0.5f, 0.5f);
    m_pHazardSensor = tbPhysicsUtils::CreateBoxComponent(GetPosition(), half, world, intptr_t(this), false);
    if (!m_pHazardSensor) return;
    m_pHazardSensor->SetCollisionFilter(0, mask);
    m_pHazardSensor->SetContactListener(this);
    AddComponent(m_pHazardSensor, true);
}

void EnemyEntity::SetTouchAttack(bool damageOne) {
    AttackDef def = IsBattleScreen() ? AttackDefs::kEnemyTouchVersus : AttackDefs::kEnemyTouch;
    if (damageOne) def.m_damage = 1.0f;
    m_combat.SetAttack(def);
}

void EnemyEntity::Update(float dt) {
    gkEnv* screen = GetScreen();
    f32 flashStep = (screen && screen->GetSpeedFactor() != 0.0f) ? screen->GetUnscaledDelta() : dt;
    if (m_fHitStopTime > 0.0f) {
        UpdateHurtFlash(flashStep);
        UpdateHitStop(dt);
        if (m_uEnemyFlags & kEnemyFlag_TimeoutsInHitStop) m_combat.UpdateInvulnerability(0.0f);
        dt = 0.0f;
        flashStep = 0.0f;
    }
    m_fSavedHitStopTime = m_fHitStopTime;
    m_fHitStopTime = 0.0f;
    if (m_pWave && !(m_uEnemyFlags & kEnemyFlag_WaveStarted)) {
        m_uEnemyFlags |= kEnemyFlag_WaveStarted;
        OnWaveStart();
    }
    UpdateHurtFlash(flashStep);
    if (m_fTargetLockTime > 0.0f) {
        m_fTargetLockTime -= GetDeltaTime() * GetTimeScale();
        if (m_fTargetLockTime < 0.0f) m_fTargetLockTime = 0.0f;
    }
    if (m_pCrushDetector && m_pCrushDetector->IsCrushed() && !m_combat.IsDead() && m_state.GetState() != kState_Death) {
        Kill(kDeath_Crushed);
    }
    if (m_pHazardSensor) m_pHazardSensor->SetPosition(GetPosition());
    const bool applied = ApplySizeCheat();
    tbActor::Update(dt);
    UndoSizeCheat(applied);
    m_fHitStopTime = m_fSavedHitStopTime;
}

void EnemyEntity::Kill(uint32 deathFlag) {
    m_uDeathFlags |= deathFlag;
    m_state.SetState(kState_Death);
}

// Hit stop and hurt flash share one saved attack switch: whichever starts first saves it, and
// it comes back only when neither still holds the attack off.
void EnemyEntity::StartHitStop(f32 seconds) {
    if (seconds <= 0.0f) seconds = kDefaultFlashTime;
    if (m_fHitStopTime <= 0.0f && m_fSavedHitStopTime <= 0.0f) {
        m_vSavedPosition = GetPosition();
        if (m_pAnim) m_vSavedAnimOffset = m_pAnim->GetOffset();
        if (m_fHurtFlashTime <= 0.0f && m_bHitStopDisablesAttack) m_bSavedAttackEnabled = m_combat.IsAttackEnabled();
    }
    if (!m_bKeepAttackWhenHurt && m_bHitStopDisablesAttack) m_combat.SetAttackEnabled(false);
    m_fHitStopTime = seconds;
    m_bHitStopShaking = true;
}

void EnemyEntity::StartHitStopSaved(f32 seconds) {
    StartHitStop(seconds);
    m_fSavedHitStopTime = m_fHitStopTime;
}

void EnemyEntity::UpdateHitStop(f32 dt) {
    m_fHitStopTime -= dt;
    if (m_fHitStopTime > 0.0f) {
        if (m_pAnim) {
            m_pAnim->SetOffset(m_vSavedAnimOffset +
                               tbVector3(tbRandom::Range(-kEnemyEntityHitStopShake, kEnemyEntityHitStopShake),
                                         tbRandom::Range(-kEnemyEntityHitStopShake, kEnemyEntityHitStopShake), 0.0f));
        }
        return;
    }
    EndHitStop();
}

void EnemyEntity::EndHitStop() {
    m_fHitStopTime = 0.0f;
    if (m_bHitStopShaking && m_pAnim) m_pAnim->SetOffset(m_vSavedAnimOffset);
    m_bHitStopShaking = false;
    if (m_bHitStopDisablesAttack && m_fHurtFlashTime <= 0.0f) m_combat.SetAttackEnabled(m_bSavedAttackEnabled);
}

void EnemyEntity::StartHurtFlash(f32 seconds, int32 palette) {
    if (m_fHurtFlashTime <= 0.0f && m_fHitStopTime <= 0.0f && m_fSavedHitStopTime <= 0.0f) {
        m_bSavedAttackEnabled = m_combat.IsAttackEnabled();
    }
    if (!m_bKeepAttackWhenHurt) m_combat.SetAttackEnabled(false);
    m_fHurtFlashTime = seconds > 0.0f ? seconds : kDefaultFlashTime;
    if (m_uPalette == kNoPalette) return;
    m_shownPalette = palette >= 0 ? palette : kHurtPalette;
    if (m_pAnim) m_pAnim->SetOverridePalette(EnemyEntityPalette(m_shownPalette));
}

void EnemyEntity::UpdateHurtFlash(f32 dt) {
    if (m_fHurtFlashTime <= 0.0f) return;
    m_fHurtFlashTime -= dt;
    if (m_fHurtFlashTime > 0.0f) return;
    EndHurtFlash();
}

void EnemyEntity::EndHurtFlash() {
    m_fHurtFlashTime = 0.0f;
    const bool hitStopHolds = m_bHitStopDisablesAttack && (m_fHitStopTime > 0.0f || m_fSavedHitStopTime > 0.0f);
    if (!hitStopHolds) m_combat.SetAttackEnabled(m_bSavedAttackEnabled);
    if (m_uPalette == kNoPalette) return;
    m_shownPalette = m_uPalette;
    if (m_pAnim) m_pAnim->SetOverridePalette(EnemyEntityPalette(m_uPalette));
}

void EnemyEntity::Jolt(f32 strength, f32 seconds) {
    if (m_velocityFade) m_velocityFade->SetY(strength, seconds);
    PlaySound(kSound_Jolt, 0.7f);
}

bool EnemyEntity::CanSpawnHeart(f32* direction, tbVector3* position, int32 reason) {
    (void)direction;
    (void)position;
    (void)reason;
    return true;
}

gkEnvPlayer* EnemyEntity::GetTarget(bool option) {
    return PlayerUtil::ChooseTrackedPlayer(m_iTargetIndex, m_fTargetLockTime, GetPosition(), option);
}

bool EnemyEntity::HasPersistentSpawn() const {
    const tbSpawnPoint* point = GetSpawnPoint();
    return point && point->GetFlag();
}

bool EnemyEntity::ApplySizeCheat() {
    if (m_pAltAnim && m_pAltAnim->IsVisible()) return false;
    f32 factor = 0.0f;
    if (g_sessionManager.IsFlagSet(kEnemyEntityFlag_DoubleSize)) {
        factor = 2.0f;
    } else if (g_sessionManager.IsFlagSet(kFlag_QuadSize)) {
        factor = 4.0f;
    }
    if (factor == 0.0f) return false;
    GetTransform().SetScale(GetTransform().GetScale() * factor);
    return true;
}

void EnemyEntity::UndoSizeCheat(bool applied) {
    if (!applied) return;
    f32 factor = 1.0f;
    if (g_sessionManager.IsFlagSet(kEnemyEntityFlag_DoubleSize)) {
        factor = 0.5f;
    } else if (g_sessionManager.IsFlagSet(kFlag_QuadSize)) {
        factor = 0.25f;
    }
    GetTransform().SetScale(GetTransform().GetScale() * factor);
}

uint32 EnemyEntity::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kState_Death || m_combat.IsDead()) return 0;
    const int32 type = attack.GetType();
    if ((m_uEnemyFlags & kEnemyFlag_Type29Proof) && type == 29) return 0;
    if (type == 46) return 0;
    if (m_combat.IsLethalHit(attack)) return (m_uEnemyFlags & kEnemyFlag_SpecialOnKill) ? 0x141u : 0x41u;
    return (m_uEnemyFlags & kEnemyFlag_SpecialOnHit) ? 0x145u : 0x45u;
}

void EnemyEntity::PrepareHit(AttackData& attack) {
    const int32 type = attack.GetType();
    if (m_uEnemyFlags & kEnemyFlag_FixedDamage) {
        if (type == 18 || type == 10 || (type == 4 && attack.HasFlags(0x1000000))) {
            attack.SetDamage(1.0f);
        } else if (type == 31) {
            attack.SetDamage(2.0f);
        } else if (type == 39 || type == 43) {
            attack.SetDamage(3.0f);
        }
    }
    if (type == 44 && attack.GetDamage() == 0.0f) attack.SetDamage(1.0f);
    if (attack.HasFlags(0x200)) attack.SetDamage(m_combat.GetMaxHealth());
}

void EnemyEntity::OnDamaged(const AttackData& attack) {
    if (attack.IsFromPlayer()) {
        g_lastEnemyHitPoint = GetPosition();
        m_iLastAttacker = attack.GetPlayerIndex();
    }
    if ((m_uEnemyFlags & kEnemyFlag_Knockback) && !PushesItselfWhenHit()) ApplyKnockback(attack);
    PlaySound(kSound_Hit);
    if (attack.HasFlags(0x400000) && !(m_uEnemyFlags & kEnemyFlag_NoHitStop)) {
        StartHitStop(kDefaultFlashTime);
    } else if (attack.GetDamage() > 0.0f) {
        StartHurtFlash(0.0f, -1);
    }
    OnHitExtras(attack);
    ApplyDifficulty();
}

void EnemyEntity::OnKilled(const AttackData& attack) {
    if (attack.IsFromPlayer()) {
        g_lastEnemyHitPoint = GetPosition();
        m_iLastAttacker = attack.GetPlayerIndex();
    }
    if (m_uEnemyFlags & kEnemyFlag_Knockback) ApplyKnockback(attack);
    m_state.SetState(kState_Death);
    SetDeathFlagsFrom(attack);
    const f32 x = attack.GetKnockbackDir().x;
    m_fDeathDirection = x != 0.0f ? x : 1.0f;
}

void EnemyEntity::SetDeathFlagsFrom(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 10) m_uDeathFlags |= kDeath_BonusMoney;
    if (attack.GetSubKind() == 5 || attack.GetSubKind() == 6) m_uDeathFlags |= kDeath_Debris;
    if (attack.HasFlags(0x1000000) && !m_bShowcaseReady) m_uDeathFlags |= kDeath_BeforeDisplay;
    OnKillExtras(attack);
    if (attack.HasFlags(0x4000) || g_sessionManager.IsFlagSet(kFlag_SureItems)) m_uDeathFlags |= kDeath_SureItem;
    if (attack.HasFlags(0x10000)) m_uDeathFlags |= kDeath_BonusItem;
    if (type == 39) m_uDeathFlags |= kDeath_GemFlag4;
    if (type == 42) m_uDeathFlags |= kDeath_Scatter;
    if (IsBattleScreen()) m_uDeathFlags &= ~(kDeath_BonusItem | kDeath_SureItem);
}

void EnemyEntity::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)flags;
    if (Player* player = StruckPlayer(target)) player->LinkToEntity(this);
}

void EnemyEntity::ApplyKnockback(const AttackData& attack) {
    if (attack.HasFlags(0x400000)) return;
    if (attack.HasFlags(0x100000) && g_saveSlot.uPlayerType != kPlayerType_Gorvin) return;
    if (!m_pBody) return;
    const f32 speed = (m_uEnemyFlags & kEnemyFlag_StrongKnockback) ? kStrongKnockbackSpeed : kKnockbackSpeed;
    f32 sign = attack.GetKnockbackDir().x < 0.0f ? -1.0f : 1.0f;
    if (attack.HasFlags(0x2)) sign = attack.GetOrigin().x > GetPosition().x ? -1.0f : 1.0f;
    if (auto* knockback = static_cast<KnockbackComponent*>(FindComponent(KnockbackComponent::GetStaticTypeId()))) {
        knockback->Start(sign * speed, kKnockbackActive, sign * kKnockbackDeceleration);
        return;
    }
    if (ThrowsItselfWhenHit()) return;
    // A walking character moves by its own velocity, which its step reads; any other body by
    // its physics velocity.
    const tbVector3 knock = attack.GetKnockbackDir() * attack.GetForce();
    if (GetCharacter()) {
        SetVelocity(knock);
    } else {
        m_pBody->SetLinearVelocity(knock);
    }
}

void EnemyEntity::ApplyDifficulty() {
    if (g_sessionManager.IsFlagSet(kFlag_OneHealth)) m_combat.SetHealthAndMax(1.0f);
    if (g_sessionManager.IsFlagSet(kFlag_OneHealthAll)) {
        m_combat.SetHealthAndMax(1.0f);
        const f32 health = g_saveSlot.uPlayerType == kPlayerType_Zova ? 2.0f : 1.0f;
        for (int32 i = 0; i < PlayerUtil::GetPlayerCount(); ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayer(i);
            if (player && player->IsActive()) player->SetCombatHealth(health);
        }
    }
    // Kept as the mode has always played: every hit halves health and maximum again.
    if (g_sessionManager.IsFlagSet(kFlag_HalfHealth)) {
        m_combat.SetHealth(std::trunc(m_combat.GetHealth() * 0.5f));
        m_combat.SetMaxHealth(std::trunc(m_combat.GetMaxHealth() * 0.5f));
    }
}

void EnemyEntity::TargetAttacker(const AttackData& attack) {
    tbActor* attacker = attack.GetAttacker();
    if (!attacker || attacker->GetTypeKey() != kEnemyEntityPlayerTypeKey) return;
    SetTarget(PickupUtil::FindPlayerOf(attacker));
    if (m_iTargetIndex >= 0) m_fTargetLockTime = kAttackerLock;
}

// Targets.
void EnemyEntity::SetTarget(gkEnvPlayer* player) {
    if (!player) player = PlayerUtil::GetNearestActivePlayer(GetPosition());
    if (!player) {
        m_iTargetIndex = -1;
        m_fTargetLockTime = kNoTargetLock;
        return;
    }
    m_iTargetIndex = player->GetPlayerIndex();
    m_fTargetLockTime = kDefaultLock;
}

tbVector3 EnemyEntity::GetTargetPosition() {
    gkEnvPlayer* target = GetTarget();
    return target ? target->GetActor()->GetPosition() : tbVector3();
}

f32 EnemyEntity::GetTargetDistance() {
    if (!GetTarget()) return 0.0f;
    return (GetPosition() - GetTargetPosition()).Length();
}

tbVector3 EnemyEntity::GetVectorFromTarget() {
    if (!GetTarget()) return tbVector3();
    return GetPosition() - GetTargetPosition();
}

tbVector3 EnemyEntity::GetOffsetFromTarget(const tbVector3& point) {
    if (!GetTarget()) return tbVector3();
    return point - GetTargetPosition();
}

bool EnemyEntity::IsTargetFacingRight() {
    gkEnvPlayer* target = GetTarget();
    return !target || !target->GetActor()->IsFacingLeft();
}

bool EnemyEntity::IsFacingTarget() {
    if (!GetTarget()) return false;
    return IsFacingX(GetTargetPosition().x);
}

void EnemyEntity::FaceTarget(f32 distance) {
    if (!GetTarget()) return;
    const f32 dx = GetTargetPosition().x - GetPosition().x;
    if (distance != 0.0f && std::fabs(dx) < distance) return;
    TurnToward(dx);
}

f32 EnemyEntity::GetDirectionToTarget() {
    if (!GetTarget()) return 0.0f;
    const f32 dx = GetTargetPosition().x - GetPosition().x;
    return dx < 0.0f ? -1.0f : (dx > 0.0f ? 1.0f : 0.0f);
}

bool EnemyEntity::IsBelowTarget(f32 offset) { return GetTarget() && GetPosition().y <= GetTargetPosition().y + offset; }

bool EnemyEntity::IsAboveTarget(f32 offset) { return GetTarget() && GetPosition().y >= GetTargetPosition().y + offset; }

namespace {

bool InRangeX(f32 fromX, f32 targetX, f32 range, bool isSigned) {
    const f32 d = fromX - targetX;
    if (!isSigned) return std::fabs(d) <= range;
    return range >= 0.0f ? (d >= -range && d <= 0.0f) : (d <= -range && d >= 0.0f);
}

}  // namespace

bool EnemyEntity::IsTargetInRangeX(f32 range, bool isSigned) {
    return GetTarget() && InRangeX(GetPosition().x, GetTargetPosition().x, range, isSigned);
}

bool EnemyEntity::IsTargetInRangeY(f32 range) {
    return GetTarget() && std::fabs(GetPosition().y - GetTargetPosition().y) <= range;
}

bool EnemyEntity::IsTargetInRangeXY(f32 rangeX, f32 rangeY) {
    return IsTargetInRangeX(rangeX, false) && IsTargetInRangeY(rangeY);
}

bool EnemyEntity::IsTargetNearSpawn(f32 range, bool isSigned) {
    const tbSpawnPoint* point = GetSpawnPoint();
    return point && GetTarget() && InRangeX(point->GetPosition().x, GetTargetPosition().x, range, isSigned);
}

f32 EnemyEntity::GetTargetMoveX() {
    gkEnvPlayer* target = GetTarget();
    if (!target) return 0.0f;
    const f32 move = EnemyEntityAsPlayer(target)->GetBodyLastMove().x;
    const f32 away = GetPosition().x - GetTargetPosition().x;
    return (move > 0.0f && away > 0.0f) || (move < 0.0f && away < 0.0f) ? move : 0.0f;
}

bool EnemyEntity::IsOnSideOfTarget(f32 direction) {
    if (!GetTarget() || direction == 0.0f) return false;
    const f32 d = GetPosition().x - GetTargetPosition().x;
    return direction > 0.0f ? d > 0.0f : d < 0.0f;
}

bool EnemyEntity::IsTargetFalling() {
    gkEnvPlayer* target = GetTarget();
    return target && EnemyEntityAsPlayer(target)->GetBodyVelocity().y < kTargetFallingSpeed;
}

bool EnemyEntity::IsTargetMovingVertically() {
    gkEnvPlayer* target = GetTarget();
    return target && std::fabs(EnemyEntityAsPlayer(target)->GetBodyVelocity().y) > kTargetStillSpeed;
}

bool EnemyEntity::IsTargetOnGround() {
    gkEnvPlayer* target = GetTarget();
    return target && target->IsOnGround();
}

bool EnemyEntity::IsTargetJumpStarting() {
    gkEnvPlayer* target = GetTarget();
    return target && EnemyEntityAsPlayer(target)->IsJumpStarting();
}

bool EnemyEntity::IsTargetAttackStarting() {
    gkEnvPlayer* target = GetTarget();
    return target && EnemyEntityAsPlayer(target)->IsAttackStarting();
}

void EnemyEntity::StunAllPlayers() { PlayerUtil::ScriptedHitAllActive(false); }

void EnemyEntity::QuakePlayers() {
    static constexpr uint64 kQuakeHitFlag = 0x8;
    static bool s_told = false;
    tbLogOnce(s_told, "EnemyEntity: a quake leaves the players' own condition and control flags alone\n");
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        auto* core =
            actor ? static_cast<CombatCore*>(actor->FindComponent(gkEnvCombatCore::GetStaticTypeId())) : nullptr;
        CombatListener* listener = core ? core->GetListener() : nullptr;
        if (!listener) continue;
        AttackData quake;
        quake.SetFlags(kQuakeHitFlag);
        quake.SetDamage(0.0f);
        quake.SetAttacker(this);
        quake.SetOrigin(GetPosition());
        quake.SetPlayerIndex(-1);
        if (listener->GetHitFlags(quake) & 0x1) listener->OnDamaged(quake);
    }
}

tbVector3 EnemyEntity::GetCameraPosition() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera ? camera->GetPosition() : tbVector3();
}

void EnemyEntity::FaceScreenCenter() {
    if (GetEnv() && GetEnv()->GetGameCamera()) TurnToward(GetCameraPosition().x - GetPosition().x);
}

void EnemyEntity::FaceAwayFromScreenCenter() {
    if (GetEnv() && GetEnv()->GetGameCamera()) TurnToward(GetPosition().x - GetCameraPosition().x);
}

void EnemyEntity::TurnToward(f32 dx) {
    // FaceDirection turns round on 0; a point straight above or below leaves the facing alone.
    if (dx != 0.0f) FaceDirection(dx);
}

bool EnemyEntity::IsFacingScreenCenter() const {
    return GetEnv() && GetEnv()->GetGameCamera() && IsFacingX(GetCameraPosition().x);
}

bool EnemyEntity::IsAboveView(f32 margin) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera && camera->IsAboveView(GetPosition().y, margin, 1.0f, false);
}

bool EnemyEntity::IsOnScreen(f32 margin) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 p = GetPosition();
    return camera && camera->IsPointOnScreen(p.x, p.y, p.z, margin, false);
}

// Collisions.
void EnemyEntity::OnCollision(const tbCollisionContact& contact) {
    if (m_combat.IsDead() || m_state.GetState() == kState_Death) return;
    const uint32 category = contact.otherShape.GetCategoryBits();
    if (contact.self == m_pBody && m_pBody && contact.normal.y > kEnemyEntityStandNormal && contact.other) {
        m_standingOn.Set(dynamic_cast<tbActor*>(contact.other->GetOwner()));
    }
    if ((category & kHazardCategory) && !(m_uEnemyFlags & kEnemyFlag_HazardProof)) {
        Kill(kDeath_Hazard);
        return;
    }
    if ((category & kLavaCategory) && (m_uEnemyFlags & kEnemyFlag_LavaKills)) Kill(kDeath_Lava);
}

// Base states.
void EnemyEntity::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Stunned: m_combat.SetAttackMask(0); break;
        case kState_Death: {
            if (!(m_uEnemyFlags & kEnemyFlag_Silent)) PlaySound(kSound_Death);
            SpawnDeathEffect();
            OnDefeated(m_fDeathDirection, false);
            m_combat.SetAttackMask(0);
            m_bSavedAttackEnabled = false;
            if (m_pAnim) m_pAnim->SetVisible(false);
            if (!(m_uEnemyFlags & kEnemyFlag_KeepBodyOnDeath) && m_pBody) {
                m_pBody->SetLinearVelocity(tbVector3());
                m_pBody->SetCollisionFilter(0, 0);
                if (tbPhysicsCharacterBox2D* character = GetCharacter()) {
                    // A character's gravity is its acceleration; without it the body sinks through the floor.
                    character->SetVelocity(tbVector3());
                    character->m_acceleration = tbVector3();
                } else {
                    m_pBody->SetGravityScale(0.0f);
                }
            }
            ReleaseWaveOwner();
            break;
        }
        case kState_Display:
            m_fStateTimer = tbRandom::Range(5.0f, 10.0f);
            m_bShowcaseReady = false;
            break;
        case kState_Hanging:
            // Its defeat is over and the table's next round goes on: a hero's death counts again.
            if (gkEnv* screen = GetScreen()) screen->SetDeathHandlingSuppressed(false);
            m_combat.SetMasks(0, 0);
            if (m_pBody) {
                tbPhysicsUtils::SetBodyVelocity(m_pBody, tbVector3());
                m_pBody->SetCollisionFilter(kPhysCategory_Enemy, kPhysMask_Solid);
            }
            FaceRight();
            if (m_pAnim) m_pAnim->SetVisible(false);
            if (m_pAltAnim) m_pAltAnim->PlaySequence("hangOn", -1, 1.0f, true);
            break;
        case kState_Dialogue: break;
        default: break;
    }
}

void EnemyEntity::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Stunned:
            if (m_state.GetTimeInState() >= kStunnedTime && (!m_pBody || m_pBody->IsOnGround())) m_state.SetState(1);
            break;
        case kState_Death:
            if (m_state.GetTimeInState() > kDeathRemoveTime) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Display:
            if (!m_bShowcaseReady && m_pAnim) {
                m_bShowcaseReady = true;
                m_combat.SetMasks(0, 0);
                m_uEnemyFlags |= kEnemyFlag_LongDeath;
                if (m_pAltAnim) m_pAltAnim->PlaySequence("idle", -1, 1.0f, true);
                m_pAnim->SetVisible(false);
                FaceScreenCenter();
            }
            m_fStateTimer -= GetDeltaTime() * GetTimeScale();
            if (m_fStateTimer <= 0.0f) {
                if (m_pAltAnim) m_pAltAnim->PlaySequence("timeOut", 1, 1.0f, true);
                m_fStateTimer = tbRandom::Range(10.0f, 20.0f);
            }
            break;
        default: break;
    }
}

void EnemyEntity::OnExitState() {
    if (m_state.GetPreviousState() == kState_Stunned) m_combat.SetAttackMask(1);
}

// Defeat and drops.
bool EnemyEntity::SuppressesDrops() const {
    return (m_uEnemyFlags & kEnemyFlag_LongDeath) != 0 || g_bossRoundTable != nullptr;
}

void EnemyEntity::SetArenaDeathValues() {
    if (!m_pAnim) return;
    tbVector3 offset = m_pAnim->GetOffset();
    offset.z = kArenaDeathOffsetZ;
    m_pAnim->SetOffset(offset);
    m_pAnim->GetRenderObject().m_drawDepth = kArenaDeathDrawDepth;
}

void EnemyEntity::DiscardMainSprite() {
    if (!m_pAnim) return;
    RemoveComponent(m_pAnim);
    delete m_pAnim;
    m_pAnim = nullptr;
}

void EnemyEntity::RecordKill() {
    if (m_iLastAttacker >= 0 && m_iLastAttacker < PlayerUtil::kSlotCount) {
        ++g_sessionManager.GetPlayerRecord(m_iLastAttacker).m_enemiesDefeated;
    }
    if (g_saveSlot.uPlayerType == kPlayerType_Zova && g_saveSlot.uGameCompleteCount != 0) {
        const gkEnv* screen = GetScreen();
        if (screen && !screen->IsModeBattle() && !screen->IsModeCinematic()) {
            SpawnHeart(GetEnv(), GetPosition() + tbVector3(0.0f, 0.8f, 0.0f), 0.0f, true);
        }
    }
}

void EnemyEntity::SpawnDeathEffect() {
    if ((m_uEnemyFlags & kEnemyFlag_AskedPuff) && !(m_uDeathFlags & kDeath_BonusMoney)) return;
    if (!GetEnv()) return;
    tbVector3 point = GetPosition();
    if (m_pBody) point.y -= m_pBody->GetHalfExtents().y - 0.8f;
    const bool raised = (m_uEnemyFlags & (kEnemyFlag_DoublePuff | kEnemyFlag_NoDrops)) != 0;
    int32 type = -1;
    if (m_uDeathFlags & kDeath_SureItem) {
        type = (m_uEnemyFlags & kEnemyFlag_DoublePuff) ? 6 : 5;
    } else if (m_uDeathFlags & kDeath_BonusMoney) {
        type = (m_uEnemyFlags & kEnemyFlag_DoublePuff) ? 4 : 3;
    }
    if (type >= 0) {
        if (raised) point.y += 0.8f;
        auto* effect = new AnimEffect(GetEnv(), point, type, false);
        effect->SetDepth(-1.5f);
        GetEnv()->AddActor(effect);
        return;
    }
    GetEnv()->AddActor(new AnimEffect(GetEnv(), point, 0, false));
    if (m_uEnemyFlags & kEnemyFlag_DoublePuff) {
        GetEnv()->AddActor(new AnimEffect(GetEnv(), point + tbVector3(0.0f, 1.6f, 0.0f), 0, false));
    }
}

bool EnemyEntity::IsDeathFinished(int32 kind) {
    if (kind < 0) {
        const uint32 hero = g_saveSlot.uPlayerType;
        kind = (hero >= 1 && hero <= 3) ? int32(hero) : 0;
    }
    f32 length = 2.5f;
    const int32 type = GetTypeKey();
    if (type == 28 || type == 109) {
        length = SuppressesDrops() ? 2.5f : 0.6f;
    } else if (type == 286) {
        length = 1.0f / 12.0f;
    }
    // A carried essence ends the death once the hero holds it; an orb that is gone falls back
    // on the time rule, so the boss never waits for it forever.
    const EnemyEssence* essence = dynamic_cast<const EnemyEssence*>(m_essence.Get());
    const gkEnv* screen = GetScreen();
    const f32 factor = screen ? screen->GetDeathTimeFactor() : 1.0f;
    const bool done = (kind == 1 && essence) ? essence->IsCollected() : m_state.GetTimeInState() > length * factor;
    if (done && kind == 1 && m_fHurtFlashTime > 0.0f) m_fHurtFlashTime = 0.0001f;
    return done;
}

void EnemyEntity::OnDefeated(f32 direction, bool fewerItems) {
    RecordKill();
    gkEnv* screen = GetScreen();
    const bool battle = screen && screen->IsModeBattle();
    const uint32 hero = g_saveSlot.uPlayerType;
    const bool killerIsPlayer = m_iLastAttacker >= 0 && m_iLastAttacker < PlayerUtil::kSlotCount;
    bool specialDrops = true;
    if (IsAltCampaign(hero) && killerIsPlayer && screen && !battle) {
        specialDrops = false;
        const tbVector3 at =
            GetPosition() + tbVector3(tbRandom::Range(-0.5f, 0.5f), 0.5f + tbRandom::Range(-1.0f, 1.0f), 0.0f);
        GetEnv()->AddActor(new HealthOrb(GetEnv(), at, 1));
    }
    if (hero == kPlayerType_Zova && killerIsPlayer && m_combat.GetMaxHealth() >= 3.0f && screen && !battle &&
        m_fHeartThreshold > 0.0f) {
        m_fHeartCounter += 1.0f;
        while (m_fHeartCounter >= m_fHeartThreshold) {
            m_fHeartCounter = std::fmax(0.0f, m_fHeartCounter - m_fHeartThreshold);
            tbVector3 at = GetPosition() + tbVector3(tbRandom::Range(-0.5f, 0.5f), tbRandom::Range(-1.0f, 1.0f), 0.0f);
            f32 dir = direction;
            if (CanSpawnHeart(&dir, &at, 0)) SpawnHeart(GetEnv(), at, dir);
        }
    }
    if (m_uEnemyFlags & kEnemyFlag_NoDrops) return;

    uint32 gemFlags = g_sessionManager.IsFlagSet(kFlag_GemFlags9) ? 9u : 0u;
    if (g_sessionManager.IsFlagSet(kFlag_GemFlag4)) gemFlags |= 4;
    if (m_uDeathFlags & kDeath_GemFlag4) gemFlags |= 4;
    if (m_uDeathFlags & kDeath_Scatter) {
        direction = (tbRandom::Next() & 1) ? 1.0f : -1.0f;
        gemFlags |= 0x80;
    }
    gemFlags |= uint32(GetDropFlags());

    tbVector3 dropPoint = GetPosition();
    if (!battle && (m_uEnemyFlags & kEnemyFlag_LowerDrops)) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera && camera->IsAboveView(dropPoint.y + 4.64f, 0.4f, 1.0f, false)) dropPoint.y -= 3.2f;
    }
    const bool noItems = g_sessionManager.IsFlagSet(kFlag_NoItems) || (m_uDeathFlags & kDeath_Scatter);
    const bool challenge = screen && screen->IsModeChallenge();
    const uint32 roll = challenge ? 20u : (fewerItems ? tbRandom::Next() % 10 : tbRandom::Next() % 20);
    if (specialDrops && !noItems && (roll < 6 || (m_uDeathFlags & kDeath_SureItem)))
        DropItem(roll == 0 ? kDropItem_Rare : kDropItem_Common, dropPoint, direction);
    if ((m_uDeathFlags & kDeath_BonusItem) && HasPersistentSpawn()) DropItem(kDropItem_Bonus, dropPoint, direction);
    if (HasPersistentSpawn() || m_pWave || (m_uEnemyFlags & kEnemyFlag_AlwaysMoney)) {
        if (tbSpawnPoint* point = GetSpawnPoint()) point->SetFlag(false);
        const int32 value = RivalUtil::GetMoneyValue(GetTypeKey(), GetSpawnPoint());
        RirozudoPickup::DropMoney(GetEnv(), GemDropDef(dropPoint, uint32(value)).Side(direction).Flags(gemFlags));
        if (m_uDeathFlags & kDeath_BonusMoney) {
            const uint32 r = tbRandom::Next() % kBonusGemRolls;
            const BonusGemRow* row = noItems ? &kBonusGems[kBonusGemsWithoutItems] : MoveTable::Pick(kBonusGems, r);
            for (int32 i = 0; i < row->count; ++i) {
                RirozudoPickup::SpawnGem(GetEnv(), row->kind, dropPoint, direction, gemFlags, tbVector3());
            }
        }
    }
}

void EnemyEntity::DropItem(int32 item, const tbVector3& at, f32 direction) {
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* pickup = new (std::nothrow) ItemPickup(env, nullptr, at, item);
    if (!pickup) return;
    env->AddActor(pickup);
    const f32 x = direction > 0.0f ? kDropItemSpeedX : (direction < 0.0f ? -kDropItemSpeedX : 0.0f);
    pickup->Launch(tbVector3(x, kDropItemSpeedY, 0.0f));
}

void EnemyEntity::OnHitExtras(const AttackData& attack) {
    if (attack.IsFromPlayer()) {
        g_lastEnemyHitPoint = GetPosition();
        m_iLastAttacker = attack.GetPlayerIndex();
    }
    const uint32 hero = g_saveSlot.uPlayerType;
    if (attack.HasFlags(0x10000000) && hero != kPlayerType_Zova && GetEnv()) {
        int32 count = int32(std::lround(attack.GetDamage()));
        if (count > 4) count = 4;
        if (g_sessionManager.IsFlagSet(kFlag_DoubleOrbs)) count *= 2;
        tbVector3 from = GetPosition();
        if ((m_uEnemyFlags & kEnemyFlag_MoneyAtOrigin) && attack.GetOrigin() != tbVector3()) from = attack.GetOrigin();
        for (int32 i = 0; i < count; ++i) {
            const tbVector3 at = from + tbVector3(tbRandom::Range(-0.5f, 0.5f), tbRandom::Range(-0.5f, 0.5f), 0.0f);
            GetEnv()->AddActor(new HealthOrb(GetEnv(), at, 0));
        }
    }
}

void EnemyEntity::OnKillExtras(const AttackData& attack) { (void)attack; }

void EnemyEntity::DropMoneyShower(f32 direction) {
    uint32 gemFlags = g_sessionManager.IsFlagSet(kFlag_GemFlags9) ? 9u : 0u;
    if (g_sessionManager.IsFlagSet(kFlag_GemFlag4)) gemFlags |= 4;
    for (int32 i = 0; i < 3; ++i)
        RirozudoPickup::SpawnGem(GetEnv(), 3, GetPosition(), direction, gemFlags, tbVector3());
}

void EnemyEntity::SpawnHeart(tbEnv* screen, const tbVector3& position, f32 direction, bool rising) {
    ZovaHeart::Drop(screen, position, direction, rising);
}

void EnemyEntity::SpawnEssence() {
    if (g_saveSlot.uPlayerType != kPlayerType_Devove) return;
    StartHurtFlash(100.0f, 29);
    gkEnv* screen = GetScreen();
    if (SuppressesDrops() || !m_bDropsEssence || m_essence || (screen && screen->IsModeChallenge())) {
        return;
    }
    tbActor* orb = EnemyEssence::Make(GetEnv(), nullptr, GetPosition(), this, GetTypeKey());
    if (!orb) return;
    m_essence.Set(orb);
    GetEnv()->AddActor(orb);
}

tbActor* EnemyEntity::TriggerEssence() {
    EnemyEssence* essence = dynamic_cast<EnemyEssence*>(m_essence.Get());
    if (essence && !essence->IsReleaseTriggered()) essence->TriggerRelease(kEssenceReleaseDelay);
    return m_essence.Get();
}

int32 EnemyEntity::TakeMoneyValue() {
    if (!HasPersistentSpawn()) return 0;
    GetSpawnPoint()->SetFlag(false);
    return RivalUtil::GetMoneyValue(GetTypeKey(), nullptr);
}

int32 EnemyEntity::GetMoneyValue() const { return RivalUtil::GetMoneyValue(GetTypeKey(), nullptr); }

ExplodingDeath* EnemyEntity::StartExplodingDeath(const ExplodingDeathDef& def) {
    static constexpr f32 kBurstBoxRaise = 3.0f;
    static constexpr uint32 kDropFlag_Loot = 0x10;
    m_combat.SetDead(true);
    m_combat.ClearAttackMask();
    StartHurtFlash(def.seconds, -1);
    RecordKill();
    const tbVector3 at = GetPosition() - tbVector3(0.0f, def.drop, 0.0f);
    const int32 money = TakeMoneyValue();
    auto* death =
        new ExplodingDeath(GetEnv(), ExplodingDeath::Def(at, def.seconds)
                                         .Drop(def.dropKind, uint32(money > 0 ? money : 0))
                                         .Box(tbVector3(0.0f, kBurstBoxRaise, 0.0f), def.halfWidth, def.halfHeight)
                                         .Bursts(def.count, def.interval));
    if (uint32(GetDropFlags()) & kDropFlag_Loot) death->EnableLootDrop();
    AddComponent(death, true);
    return death;
}

// Probes of the walking enemies.
tbPhysicsCharacterBox2D* EnemyEntity::GetCharacter() const {
    return tbPhysicsCharacterBox2D::IsCharacter(m_pBody) ? static_cast<tbPhysicsCharacterBox2D*>(m_pBody) : nullptr;
}

bool EnemyEntity::IsLeavingCameraBounds(f32 direction) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    const tbShape& bounds = camera->GetBoundsOverride();
    const f32 half = m_pBody ? m_pBody->GetHalfExtents().x : kBodylessHalfWidth;
    const f32 x = GetPosition().x + (direction < 0.0f ? -half : half);
    const tbVector3 min = bounds.GetMin(), max = bounds.GetMax();
    const f32 y = bounds.GetCenterRef().y;
    return !(x >= min.x && x <= max.x && y >= min.y && y <= max.y);
}

bool EnemyEntity::IsBelowCameraBounds() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || !camera->IsUsingBoundsOverride()) return false;
    return GetPosition().y < camera->GetBoundsOverride().GetMin().y;
}

bool EnemyEntity::TestCollisionAt(f32 depth, f32 offsetX) const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return false;
    const tbVector3 p = GetPosition();
    if (offsetX == 0.0f) offsetX = ApplyFacing(kProbeDefaultOffset);
    const f32 halfY = m_pBody ? m_pBody->GetHalfExtents().y : 0.0f;
    const f32 startY = depth >= 0.0f ? p.y - halfY + kProbeInset : p.y + halfY - kProbeInset;
    const tbVector3 from(p.x + offsetX, startY, 0.0f);
    const tbVector3 to(from.x, startY - depth, 0.0f);
    const uint32 mask = m_pBody ? m_pBody->GetMaskBits() : 1u;
    return !world->RayCastHit(from, to, mask);
}

bool EnemyEntity::TestCollisionAhead(f32 depth, f32 offset) const {
    const f32 size = offset != 0.0f ? std::fabs(offset) : kProbeDefaultOffset;
    return TestCollisionAt(depth, ApplyFacing(size));
}

bool EnemyEntity::IsWalkTurnDue(const WalkerTurnRule& rule, bool keepToRoom) const {
    if (TestCollisionAhead(rule.ledgeDepth, rule.ledgeAhead) || IsTouchingWallAhead()) return true;
    return keepToRoom && rule.boundStep > 0.0f && IsLeavingCameraBounds(ApplyFacing(rule.boundStep));
}

bool EnemyEntity::TestCollisionDown(f32 distance) const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return false;
    const tbVector3 from = GetPosition();
    const uint32 mask = m_pBody ? m_pBody->GetMaskBits() : 1u;
    return !world->RayCastHit(from, from + tbVector3(0.0f, distance, 0.0f), mask);
}

bool EnemyEntity::IsPastScreenEdge(f32 direction, f32 margin) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || direction == 0.0f) return false;
    const f32 x = GetPosition().x;
    return direction > 0.0f ? camera->IsRightOfView(x + margin, kScreenEdgeLead, 1.0f, false)
                            : camera->IsLeftOfView(x - margin, kScreenEdgeLead, 1.0f, false);
}

bool EnemyEntity::IsPastScreenEdgeY(f32 direction, f32 margin) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || direction == 0.0f) return false;
    const f32 y = GetPosition().y;
    return direction > 0.0f ? camera->IsAboveView(y + margin, kScreenEdgeLead, 1.0f, false)
                            : camera->IsBelowView(y - margin, kScreenEdgeLead, 1.0f, false);
}

bool EnemyEntity::IsAnyPlayerNear(f32 range, bool oneSided) const {
    return PlayerUtil::FindActivePlayerNearX(GetPosition(), range, oneSided) != nullptr;
}

bool EnemyEntity::AreAllPlayersPassing() const { return PlayerUtil::AreAllActivePlayersDying(); }

const EnemyEntity::AirborneRules EnemyEntity::kAirborneRules = {0.1f, -34.0f, -10.0f, 19.0f};

bool EnemyEntity::ApplyAirborneRules(bool inWater, const AirborneRules& rules) {
    tbVector3 v = GetVelocity();
    const f32 cap = inWater ? rules.waterFallCap : rules.fallCap;
    if (v.y < cap) v.y = cap;
    if (m_pBody && m_pBody->IsTouchingCeiling() && v.y > rules.ceilingCap) v.y = rules.ceilingCap;
    SetVelocity(v);
    return IsBelowCameraBounds();
}

bool EnemyEntity::IsAltCampaignBoss() const { return IsAltCampaignSlot(); }

bool EnemyEntity::IsAltCampaignSlot() { return IsAltCampaign(g_saveSlot.uPlayerType); }

void EnemyEntity::ApplyDrag(f32 decelerationX, f32 decelerationY) {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!body) return;
    tbVector3 velocity = body->GetVelocity();
    const auto brake = [](f32 deceleration, f32& v, f32& a) {
        if (deceleration == 0.0f) return;
        // A step's braking never exceeds the stop speed, so a speed that crossed 0 stops here too.
        if (std::fabs(v) < kFrictionStopSpeed) {
            v = 0.0f;
            a = 0.0f;
            return;
        }
        a = v > 0.0f ? -std::fabs(deceleration) : std::fabs(deceleration);
    };
    brake(decelerationX, velocity.x, body->m_acceleration.x);
    brake(decelerationY, velocity.y, body->m_acceleration.y);
    body->SetVelocity(velocity);
}

bool EnemyEntity::LaunchFromLilypad() {
    const tbActor* pad = m_standingOn.Get();
    if (!pad || pad->GetTypeKey() != kLilypadTypeKey) return false;
    return ApplyCarrierJolt();
}

bool EnemyEntity::IsClearAbove(f32 height) const { return TestCollisionAt(-height, ApplyFacing(0.01f)); }

bool EnemyEntity::ApplyCarrierJolt() {
    if (!(m_uEnemyFlags & kEnemyFlag_Jolts)) return false;
    tbActor* pad = m_standingOn.Get();
    if (!pad) return false;
    auto* source = dynamic_cast<JoltSource*>(pad);
    if (!source) return false;
    source->OnJumpedFrom();
    Jolt(source->GetJoltSpeed(), source->GetJoltTime());
    return true;
}

// Set-up and motion shared by the walking enemies.
tbAnimComponent* EnemyEntity::MakeSprite(const char* bundle, const tbVector3& offset) {
    m_pAnim = PickupUtil::AddSprite(this, bundle, offset);
    return m_pAnim;
}

tbPhysicsCharacterBox2D* EnemyEntity::MakeCharacter(const tbVector3& feet, const tbVector3* half, f32 gravityFactor,
                                                    uint32 priority, uint32 category) {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return nullptr;
    tbPhysicsCharacterBox2D* body = nullptr;
    if (half) {
        body = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(feet, *half).Gravity(gravityFactor).Priority(priority).PlaceBody());
    } else if (m_pAnim) {
        body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this,
            tbAnimShapeBodyDef(feet, m_pAnim, "world_collision").Gravity(gravityFactor).Priority(priority));
    }
    if (!body) {
        tbLog("EnemyEntity: type %d has no body (its bundle lacks \"world_collision\")\n", GetTypeKey());
        return nullptr;
    }
    body->SetCollisionFilter(category, kWalkerMask);
    body->SetContactListener(this);
    body->SetTargetTransform(&GetTransform());
    AttachPhysicsComponent(body, true);
    m_pBody = body;
    return body;
}

tbVector3 EnemyEntity::GetVelocity() const {
    const tbPhysicsCharacterBox2D* body = GetCharacter();
    return body ? body->GetVelocity() : tbVector3();
}

void EnemyEntity::SetVelocity(const tbVector3& velocity) {
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetVelocity(velocity);
}

void EnemyEntity::SetVelocityX(f32 x) {
    tbVector3 v = GetVelocity();
    v.x = x;
    SetVelocity(v);
}

void EnemyEntity::SetVelocityY(f32 y) {
    tbVector3 v = GetVelocity();
    v.y = y;
    SetVelocity(v);
}

void EnemyEntity::SetGravity(f32 accelerationY) {
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.y = accelerationY;
}

bool EnemyEntity::IsOnGround() const { return m_pBody && m_pBody->IsOnGround(); }

bool EnemyEntity::IsTouchingWallAhead() const { return m_pBody && m_pBody->IsTouchingWall(IsFacingLeft()); }

void EnemyEntity::PlaySoundPitched(int32 event, f32 volume, f32 pitch) {
    tbSoundManager& manager = tbSoundManager::GetInstance();
    if (!m_sound || event < 0 || !manager.IsInitialised() || manager.GetSceneCount() <= PickupUtil::kSoundScene) return;
    tbSoundHandle handle;
    m_sound->Play(handle, event, PickupUtil::kSoundScene);
    if (!handle.IsEmpty()) {
        if (volume >= 0.0f) handle->SetVolume(volume);
        handle->SetPitch(pitch);
    }
    handle.Release();
}

bool EnemyEntity::AnimEnded() const { return !m_pAnim || m_pAnim->GetLoopsRemaining() == 0; }
