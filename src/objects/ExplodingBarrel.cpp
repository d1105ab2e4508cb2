#include "objects/ExplodingBarrel.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "objects/SecretPFDirt.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "system/tbPlatform.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kExplodingBarrelAttackType_AlchemistBomb = 19;
constexpr int32 kExplodingBarrelAttackType_Blast = 20;
constexpr int32 kExplodingBarrelAttackType_Hazard = 6;
/// The blast: its type becomes 20 and its timeout 0.3 s once it is set.
constexpr AttackDef kBlastAttack = {
    2.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, kExplodingBarrelAttackType_Hazard, 1.0f, 0.0f, 0, nullptr, 0.0f};
constexpr f32 kExplodingBarrelBlastTimeout = 0.3f;
constexpr f32 kExplodingBarrelDepth = 0.3f, kExplodingBarrelBackDepth = 0.4f, kExplodingBarrelHeavyDepthAdd = 3.0f;
constexpr f32 kPositionShiftX = 0.8f;
constexpr f32 kExplodingBarrelShake = 12.0f, kExplodingBarrelShakeTime = 0.3f;
constexpr uint32 kExplodingBarrelPersistGoneForVisit = 1;
constexpr uint32 kPersistGoneForGood = 13;
constexpr int32 kPassByMode = 5;
constexpr int32 kExplosionType = 0;

bool IsBarrelOrDirt(const tbActor* attacker) {
    if (!attacker) return false;
    const int32 key = attacker->GetTypeKey();
    return key == ExplodingBarrel::kTypeKey || key == SecretPFDirt::kTypeKey;
}

}  // namespace

f32 ExplodingBarrel::GetWholePuffInterval(f32 health, f32 roll) {
    const f32 k = (health - 1.0f) / kHealth;
    return k * kPuffSpread + kLitPuffMin + roll * (kLitPuffMax - kLitPuffMin);
}

f32 ExplodingBarrel::GetTrembleMagnitude(f32 health) {
    const f32 k = (health - 1.0f) / kHealth;
    return (1.0f - k) * kTrembleGrowth + kTrembleMagnitude;
}

ExplodingBarrel::ExplodingBarrel(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    const int32 gameState = tbGameFlow::GetState();
    AddComponent(&m_state, false);
    m_state.SetState(kState_Whole);
    if (gameState == kNoBarrelState) {
        if (spawnPoint) spawnPoint->SetPersistMode(kPersistGoneForGood);
        SetFlag(kFlag_DestroyPending);
    }
    m_heavyHits = gameState == kHeavyHitState ? 1 : 0;

    const bool back = spawnPoint && spawnPoint->HasProperty("BACK");
    const f32 depth = (back ? kExplodingBarrelBackDepth : kExplodingBarrelDepth) +
                      (m_heavyHits ? kExplodingBarrelHeavyDepthAdd : 0.0f);
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, depth));
    m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    const bool smoke = spawnPoint && spawnPoint->HasProperty("SMOKE");
    if (spawnPoint && spawnPoint->HasProperty("NO_DEVOVE")) m_devove = 0;
    if (spawnPoint && spawnPoint->HasProperty("CHUD") && tbPlatform::GetInstance().GetLanguage() == kLanguage_German) {
        m_pAnim->GetRenderObject().m_stencilMasked = 1;
    }

    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_pPhysics = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(position, m_pAnim, "world_collision").Gravity(1.0f));
    }
    if (m_pPhysics) {
        m_pPhysics->m_acceleration = tbVector3();
        AttachPhysicsComponent(m_pPhysics, true);
        m_pPhysics->SetCollisionFilter(m_heavyHits ? 0u : kPhysCategory_Platform, 0);
    }

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, kHealth, kDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_combat->SetFollowFacing(false);
    m_combat->SetAttack(kBlastAttack);
    AttackData& blast = m_combat->GetAttackData();
    blast.SetType(kExplodingBarrelAttackType_Blast);
    blast.SetTimeout(kExplodingBarrelBlastTimeout);
    blast.SetAttacker(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_tremble.m_shakeX = m_tremble.m_shakeY = 1;
    m_tremble.SetDuration(-1.0f);

    SetPosition(position - tbVector3(kPositionShiftX, 0.0f, 0.0f));
    m_restOffset = m_pAnim->GetOffset();

    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    if (screen && screen->GetMode() == kPassByMode) {
        if (spawnPoint) spawnPoint->SetPersistMode(kExplodingBarrelPersistGoneForVisit);
        SetFlag(kFlag_DestroyPending);
    }
    if (m_heavyHits) m_chained = 1;
    if (smoke) m_state.SetState(kState_Smoking);
}

ExplodingBarrel::~ExplodingBarrel() { RemoveComponent(&m_state); }

void ExplodingBarrel::OnDestroy() {
    tbSpawnPoint* point = GetSpawnPoint();
    if (m_blastReached && point) point->SetPersistMode(kPersistGoneForGood);
}

uint32 ExplodingBarrel::GetHitFlags(const AttackData& attack) {
    // Two barrels blowing up side by side would light each other again for ever, never
    // getting to their removal: one that is exploding takes no more hits.
    if (m_state.GetState() == kState_Exploding) return 0;
    const int32 type = attack.GetType();
    if (m_devove && (type == kExplodingBarrelAttackType_AlchemistBomb || type == kExplodingBarrelAttackType_Blast))
        return 1;
    return IsBarrelOrDirt(attack.GetAttacker()) ? 1 : 0;
}

void ExplodingBarrel::PrepareHit(AttackData& attack) {
    if (m_heavyHits) attack.SetDamage(kHeavyHitDamage);
}

void ExplodingBarrel::OnDamaged(const AttackData& attack) {
    m_puffTimer = 0.0f;
    if (m_state.GetState() == kState_Whole) {
        m_trembleTime = kTrembleTime;
        if (m_combat->GetHealth() <= 0.0f) {
            m_combat->SetHealth(kRelitHealth);
            m_state.SetState(kState_Lit);
        }
    }
    if (IsBarrelOrDirt(attack.GetAttacker())) {
        m_chained = 1;
        m_state.SetState(kState_Lit);
    }
}

void ExplodingBarrel::Puff(f32 nextMin, f32 nextMax) {
    DebrisEffect::SpawnBarrelSmoke(GetEnv(), GetPosition());
    m_puffTimer = tbRandom::Range(nextMin, nextMax);
}

void ExplodingBarrel::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Whole:
            m_tremble.SetMagnitude(kTrembleMagnitude);
            m_combat->SetAttackMask(0);
            m_pAnim->PlaySequence("idle", -1, 1.0f, true);
            break;
        case kState_Lit:
        case kState_Smoking:
            m_puffTimer = 0.0f;
            m_pAnim->SetOffset(m_restOffset);
            break;
        case kState_Exploding:
            m_combat->SetAttackMask(kBlastMask);
            m_pAnim->SetVisible(false);
            Explosion::SpawnCluster(GetEnv(), GetPosition(), kExplosionType, false, false, -1);
            LevelObjectUtil::ShakeCamera(GetEnv(), kExplodingBarrelShake, kExplodingBarrelShakeTime);
            if (tbSpawnPoint* point = GetSpawnPoint()) point->SetPersistMode(kExplodingBarrelPersistGoneForVisit);
            break;
        default: break;
    }
}

void ExplodingBarrel::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 health = m_combat->GetHealth();
    switch (m_state.GetState()) {
        case kState_Whole:
            if (health <= kBrokenHealth) m_pAnim->PlaySequence("broken", -1, 1.0f, false);
            if (health <= kWeakHealth) {
                m_tremble.SetMagnitude(GetTrembleMagnitude(health));
                m_puffTimer -= dt;
                if (m_puffTimer <= 0.0f) {
                    const f32 base = GetWholePuffInterval(health, 0.0f);
                    Puff(base, base + (kLitPuffMax - kLitPuffMin));
                }
            }
            if (m_trembleTime > 0.0f) {
                m_trembleTime -= dt;
                m_tremble.Update(dt);
                const tbVector3& shake = m_tremble.GetOffset();
                m_pAnim->SetOffset(m_restOffset + tbVector3(shake.x * kTrembleScale, shake.y * kTrembleScale, 0.0f));
            } else {
                m_pAnim->SetOffset(m_restOffset);
            }
            break;
        case kState_Lit:
        case kState_Smoking:
            m_puffTimer -= dt;
            if (m_puffTimer <= 0.0f) Puff(kLitPuffMin, kLitPuffMax);
            if (m_state.GetState() == kState_Lit &&
                m_state.GetTimeInState() >= (m_chained ? kChainedBurnTime : kBurnTime)) {
                m_state.SetState(kState_Exploding);
            }
            break;
        case kState_Exploding:
            if (m_state.GetTimeInState() >= kRemoveDelay) {
                SetFlag(kFlag_DestroyPending);
                BlowUpNeighbours();
            }
            break;
        default: break;
    }
}

void ExplodingBarrel::BlowUpNeighbours() {
    tbEnv* env = GetEnv();
    tbActor* found[kMaxBarrels > kMaxDirtWalls ? kMaxBarrels : kMaxDirtWalls];
    const uint32 barrels = env->FindActorsByType(kMaxBarrels, found, kTypeKey);
    for (uint32 i = 0; i < barrels; ++i) static_cast<ExplodingBarrel*>(found[i])->MarkBlastReached();
    const uint32 walls = env->FindActorsByType(kMaxDirtWalls, found, SecretPFDirt::kTypeKey);
    for (uint32 i = 0; i < walls; ++i) {
        auto* wall = static_cast<SecretPFDirt*>(found[i]);
        // The blast takes the tiles laid for it, and they stay gone.
        if (!(wall->GetKind() & SecretPFDirt::kKind_Barrel)) continue;
        wall->MarkForRemoval();
        wall->BreakOpen();
    }
}
