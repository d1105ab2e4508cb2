#include "bosses/ZovaHawfelBoss.h"

#include "anim/tbAnimComponent.h"
#include "bosses/ZovaHawfelBlock.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

ZovaHawfelBoss* ZovaHawfelBoss::s_instance = nullptr;

const BossEntity::DefTable ZovaHawfelBoss::kDefs = {{kHealth, kCoopHealth, kPalette, 0},
                                                    {kHealth, kCoopHealth, kPalette, 0},
                                                    {kHealth, kCoopHealth, kPalette, 0},
                                                    {kHealth, kCoopHealth, kPalette, 0}};

namespace {

constexpr uint32 kZovaHawfelCategory = 0x10, kZovaHawfelMask = 0x82C5;
constexpr uint32 kZovaHawfelEnemyFlags = 0xC01C;
constexpr int32 kZovaHawfelAfterDialogue = 20;
constexpr uint32 kZovaHawfelBodyPriority = 3;
const tbVector3 kZovaHawfelAnimOffset(0.0f, 0.0f, 2.0f);
const tbVector3 kZovaHawfelSeatOffset(-8.0f, 6.4f, 0.0f);
const AttackDef kZovaHawfelBodyAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
constexpr f32 kZovaHawfelWallTime = 1.5f;
constexpr int32 kZovaHawfelWallCurve = 40;

}  // namespace

ZovaHawfelBoss::ZovaHawfelBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kDefs) {
    SetTypeKey(kTypeKey);
    s_instance = this;
    SetCullMode(kCull_Never);
    FaceLeft();
    m_bDropsEssence = true;
    SetBoss(true);
    SetStateAfterDialogue(kZovaHawfelAfterDialogue);
    m_state.SetState(kState_Intro);

    MakeSprite(kBundle, kZovaHawfelAnimOffset);
    if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        tbPhysicsCharacterBox2D* body =
            m_pAnim ? tbPhysicsUtils::CreateCharacterFromAnimShape(position, m_pAnim, world, this, nullptr, 0.0f,
                                                                   kZovaHawfelBodyPriority, "world_collision")
                    : nullptr;
        if (body) {
            body->SetFriction(1.0f);
            body->SetCollisionFilter(kZovaHawfelCategory, kZovaHawfelMask);
            body->m_pushable = 1;
            body->SetShouldCollide(&ZovaHawfelBoss::CanCollideWith);
            body->SetContactListener(this);
            body->SetTargetTransform(&GetTransform());
            AttachPhysicsComponent(body, true);
            m_pBody = body;
        }
    }
    m_combat.Init(env, m_pAnim, GetBossHealth(), 2, 1);
    SetTouchAttack(false);
    InitPhysics();
    AddBodyKnockback(env);
    SetEnemyFlags(kZovaHawfelEnemyFlags);

    m_spawnPos = position;
    m_seatPos = position + kZovaHawfelSeatOffset;
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    FaceLeft();

    gkEnv* screen = GetScreen();
    m_skipIntro = (spawnPoint && spawnPoint->GetKeptValue(0) >= 1.0f) || (screen && screen->IsModeChallenge());
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(m_arenaBounds, position, true);
    } else {
        m_arenaBounds = tbShape(position, 24.0f, 13.5f, 1.0f);
    }
    m_arenaCentre = m_arenaBounds.GetCenterRef();
    ApplyDifficulty();
    m_baseAnimOffset = m_pAnim ? m_pAnim->GetOffset() : kZovaHawfelAnimOffset;
}

ZovaHawfelBoss::~ZovaHawfelBoss() {
    if (s_instance == this) s_instance = nullptr;
    RemoveComponent(&m_deathFlash);
}

bool ZovaHawfelBoss::CanCollideWith(tbPhysicsComponentBox2D* own, tbPhysicsComponentBox2D* other, const tbVector3&) {
    auto* owner = other ? dynamic_cast<tbActor*>(other->GetOwner()) : nullptr;
    if (!owner || owner->GetTypeKey() != ZovaHawfelBlock::kTypeKey) return true;
    auto* boss = own ? dynamic_cast<ZovaHawfelBoss*>(own->GetOwner()) : nullptr;
    auto* body = own && tbPhysicsCharacterBox2D::IsCharacter(own) ? static_cast<tbPhysicsCharacterBox2D*>(own) : nullptr;
    if (!boss || !body) return true;
    return !(body->GetVelocity() == tbVector3()) && !(boss->m_flipCooldown > 0.0f);
}

uint32 ZovaHawfelBoss::GetHitFlags(const AttackData& attack) {
    if (m_dead) return 0;
    uint32 flags = EnemyEntity::GetHitFlags(attack);
    if (flags & 0x8u) flags = (flags & ~0x8u) | 0x4u;
    return flags;
}

void ZovaHawfelBoss::SetHoverSpeed(f32 x, f32 y) {
    m_hoverSpeedX = x;
    m_hoverSpeedY = y;
}

void ZovaHawfelBoss::ReachWallStage(int32 stage, f32 hoverSpeedX) {
    m_wallStage = stage;
    m_wallStagePending = true;
    m_state.SetState(kState_BlockMoveIntro);
    SetHoverSpeed(hoverSpeedX, 9.0f);
}

void ZovaHawfelBoss::OnDamaged(const AttackData& attack) {
    const f32 fraction = m_combat.GetHealthFraction();
    m_wasHit = true;
    // One hit may pass several thresholds: the stage lands on the deepest, with one step pending.
    if (fraction < 0.5f && m_wallStage < 1) ReachWallStage(1, 16.0f);
    if (fraction <= 0.3f && m_wallStage < 2) ReachWallStage(2, 14.0f);
    if (fraction <= 0.1f && m_wallStage < 3) ReachWallStage(3, 12.0f);
    if (fraction < 0.75f && m_phase == 0) {
        m_phase = 1;
        m_attackCounter = 0;
        m_phaseChanged = true;
    }
    if (fraction < 0.5f && m_phase == 1) {
        m_phase = 2;
        m_attackCounter = 0;
        m_phaseChanged = true;
    }
    if (fraction <= 0.9f && !m_belowNinety) {
        SetHoverSpeed(18.0f, 9.0f);
        m_idleTime = 1.5f;
        m_attackRepeats = 1;
        m_belowNinety = true;
        m_attackCounter %= 3u;
        m_state.SetState(kState_TeleportOut);
    }
    m_fast = fraction < 0.8f;
    EnemyEntity::OnDamaged(attack);
}

void ZovaHawfelBoss::RequestAttack(int32 attack) {
    m_attackKind = attack;
    switch (attack) {
        case kAttack_Laser: m_state.SetState(kState_LaserShotIntro); break;
        case kAttack_Bombs: m_state.SetState(kState_BombDrop); break;
        case kAttack_Teleport: m_state.SetState(kState_TeleportOut); break;
        case kAttack_BlockMove: m_state.SetState(kState_BlockMoveIntro); break;
        default: m_state.SetState(kState_DashIntro); break;
    }
}

void ZovaHawfelBoss::ChooseNextAttack() {
    m_attackRepeats = 1;
    int32 attack = kAttack_Laser;
    if (m_phase == 0) {
        if (m_belowNinety) {
            m_idleTime = 1.5f;
            SetHoverSpeed(18.0f, 9.0f);
        } else {
            m_idleTime = 2.0f;
            SetHoverSpeed(14.0f, 9.0f);
        }
        m_bandCentreY = m_arenaCentre.y - 4.0f;
        m_bandBelow = m_bandAbove = 2.56f;
        m_hoverMode = 3;
        static constexpr int32 kCycle[4] = {kAttack_Laser, kAttack_Laser, kAttack_Bombs, kAttack_Teleport};
        attack = kCycle[m_attackCounter % (m_belowNinety ? 4u : 3u)];
        if (attack == kAttack_Bombs || (m_attackCounter % (m_belowNinety ? 4u : 3u) == 0 && m_attackCounter > 4))
            m_idleTime = 1.0f;
    } else if (m_phase == 1) {
        m_idleTime = 2.0f;
        SetHoverSpeed(18.0f, 9.0f);
        m_bandCentreY = m_arenaCentre.y + 2.5f;
        m_bandBelow = 2.56f;
        m_bandAbove = 3.56f;
        if (m_phaseChanged) {
            // The phase opens with a block move, then a long dash; the cycle starts after them.
            m_attackCounter = 0;
            if (m_attackKind != kAttack_BlockMove) {
                RequestAttack(kAttack_BlockMove);
                return;
            }
            m_dashTime = tbRandom::Range(5.0f, 6.0f);
            RequestAttack(kAttack_Dash);
            m_phaseChanged = false;
            return;
        }
        static constexpr int32 kCycle[7] = {kAttack_Bombs,  kAttack_Bombs,     kAttack_Bombs, kAttack_Teleport,
                                            kAttack_Laser,  kAttack_BlockMove, kAttack_Dash};
        attack = kCycle[m_attackCounter % 7u];
        if (attack == kAttack_Bombs) m_idleTime = 1.0f;
        if (attack == kAttack_Dash) m_dashTime = tbRandom::Range(3.0f, 4.0f);
    } else {
        m_idleTime = 2.0f;
        m_hoverMode = 4;
        static constexpr int32 kCycle[6] = {kAttack_Laser, kAttack_Bombs,    kAttack_Laser,
                                            kAttack_Bombs, kAttack_Teleport, kAttack_BlockMove};
        attack = kCycle[m_attackCounter % 6u];
    }
    m_attackCounter += 1;
    RequestAttack(attack);
    m_phaseChanged = false;
}

void ZovaHawfelBoss::SetBodyAttack() {
    AttackDef attack = kZovaHawfelBodyAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void ZovaHawfelBoss::StartWallStage() {
    if (!m_wallStagePending) return;
    m_wallFrom = m_wallTo;
    m_wallTo = tbVector3(kWallShift[m_wallStage], 0.0f, 0.0f);
    m_wallTween.Start(kZovaHawfelWallCurve, kZovaHawfelWallTime);
    m_wallStagePending = false;
    m_combat.AddHealth(kStageHeal, true);
}

void ZovaHawfelBoss::OnEnterState() {
    m_speedFactor = 1.0f;
    if (m_pAnim) m_pAnim->SetOffset(m_baseAnimOffset);
    SetBodyAttack();
    switch (m_state.GetState()) {
        case kState_BlockMoveIdle: StartWallStage(); return;
        default: EnemyEntity::OnEnterState(); return;
    }
}

void ZovaHawfelBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_flipCooldown > 0.0f) m_flipCooldown -= dt;
    EnemyEntity::UpdateState();
    m_wallTween.Update(dt);
    m_wasHit = false;
}
