#include "enemies/MoleMinion.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/ExplodingDeath.h"
#include "enemies/GryphonProjectile.h"
#include "framework/PaletteManager.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kMoleMinionHalfSize(2.4f, 3.0f, 1.0f);
constexpr tbVector3 kMoleMinionSpriteOffset(0.0f, -3.0f, 2.0f);
constexpr f32 kMoleMinionDensity = 3.0f;
constexpr uint32 kMoleMinionPriority = 3, kMoleMinionMask = 0x82C7;
constexpr uint32 kMoleMinionFlags = 0x405C;
constexpr f32 kGlanceReach = 2.8f;
constexpr f32 kIdleHoldBack = 0.23333333f, kThrustSoundTime = 0.53333336f, kReadyHoldBack = 0.1f;
constexpr f32 kReadyWait = 1.0f, kReadyNearX = 14.4f, kReadyNearY = 4.8f;
constexpr int32 kThrustLoops = 18, kThrustLoopsFire = 4, kReadyThrustLoops = 3;
constexpr f32 kMoleDeathFlash = 1.8f;

enum MoleMinionSound : int32 {
    kMoleSound_Die = 276,
    kMoleSound_DieLate = 141,
    kMoleSound_Explode = 128,
    kMoleSound_Fireball = 223,
    kMoleSound_Charge = 327,
    kMoleSound_Thrust = 381,
    kMoleSound_Turn = 457,
};

AttackDef MakePoleAttack() {
    AttackDef def;
    def.m_damage = 2.0f;
    def.m_force = 25.0f;
    def.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    def.m_type = 1;
    def.m_damageTimeout = 0.25f;
    return def;
}

}  // namespace

const AttackDef MoleMinion::kPoleAttack = MakePoleAttack();

MoleMinion::MoleMinion(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kMoleState_Idle);
    m_fire = spawnPoint && spawnPoint->HasProperty("FIRE") ? 1 : 0;
    if (facing.x < 0.0f) FaceLeft();
    tbAnimComponent* anim = MakeSprite(kBundle, kMoleMinionSpriteOffset);
    anim->PlaySequence("idle", 1, 1.0f, true);
    const int32 palette = m_fire ? kFirePalette : kPalette;
    SetPalette(uint16(palette));
    if (PaletteManager::Exists()) {
        if (const tbTexture* texture = PaletteManager::GetInstance()->GetPalette(palette, true))
            anim->SetOverridePalette(texture);
    }
    MakeCharacter(position, &kMoleMinionHalfSize, kMoleMinionDensity, kMoleMinionPriority, 0);
    if (m_pBody) m_pBody->SetCollisionFilter(0, kMoleMinionMask);
    m_combat.Init(env, anim, 4.0f, 2, 1);
    m_combat.SetAttackShapeCount(3);
    m_combat.SetDefenseShapeCount(3);
    SetTouchAttack(false);
    SetEnemyFlags(kMoleMinionFlags);
    InitPhysics();
}

MoleMinion::~MoleMinion() = default;

uint32 MoleMinion::GetHitFlags(const AttackData& attack) {
    if (m_combat.IsDead() || m_state.GetState() == kState_Death) return 0;
    const int32 type = attack.GetType();
    const uint8 box = m_combat.GetLastHitSlot();
    if (box != 0 && box != 2 && type != 31 && type != 39) {
        if (type == 28 || type == 29) return 0;
        if (type == 34 && attack.GetKnockbackDir().x * ApplyFacing(1.0f) > 0.0f) return 0;
        return kGlance;
    }
    // Signed distance of the blow's origin in front of the minion (negative behind it).
    const f32 ahead = ApplyFacing(attack.GetOrigin().x - GetPosition().x);
    const bool exempt = type == 26 || type == 31 || type == 32 || type == 33 || type == 34 || type == 39;
    if (ahead < -kGlanceReach && !exempt) return kGlance;
    if ((type == 4 || type == 40) && ahead <= kGlanceReach) return 0;
    m_struck = true;
    return EnemyEntity::GetHitFlags(attack);
}

void MoleMinion::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    if (m_fire) m_state.SetState(kMoleState_ReadyThrust);
}

void MoleMinion::Shoot() {
    tbEnv* env = GetEnv();
    if (!env || !m_pAnim) return;
    PlaySound(kMoleSound_Explode);
    PlaySound(kMoleSound_Fireball);
    const tbVector3 at = GetPosition() + m_pAnim->GetOffset() + m_pAnim->GetNodePosition("projectile_point");
    env->AddActor(new GryphonProjectile(env, at, tbVector3(ApplyFacing(1.0f), 0.0f, 0.0f), ShotKind(m_shots)));
    auto* flash = new AnimEffect(env, at, "objects/muzzleFlash.anb", "muzzleFlashSmall", 0, IsFacingLeft());
    env->AddActor(flash);
    ++m_shots;
    m_shotTimer = kShotInterval;
}

void MoleMinion::OnEnterState() {
    tbAnimComponent* anim = m_pAnim;
    switch (m_state.GetState()) {
        case kMoleState_Idle:
            if (m_fire) {
                anim->PlaySequence("idle", 1, 1.0f, true);
                if (m_state.GetPreviousState() > 0) anim->RewindFrameTime(kIdleHoldBack);
            } else {
                anim->PlaySequence("idle", (m_attackCount % 2) ? 2 : 1, 1.0f, true);
            }
            break;
        case kMoleState_Shoot:
            ++m_attackCount;
            m_shotTimer = 0.0f;
            m_shots = 0;
            anim->PlaySequence("shoot", 1, 1.0f, true);
            m_combat.SetAttack(kPoleAttack);
            PlaySound(kMoleSound_Charge);
            break;
        case kMoleState_Thrust:
            ++m_attackCount;
            anim->PlaySequence("thrustIntro", 1, 1.0f, true);
            m_combat.SetAttack(kPoleAttack);
            PlaySound(kMoleSound_Charge);
            break;
        case kMoleState_ReadyThrust:
            ++m_attackCount;
            m_waitForTarget = true;
            anim->PlaySequence("thrustIntro", 1, 0.0f, true);
            m_combat.SetAttack(kPoleAttack);
            PlaySound(kMoleSound_Charge);
            break;
        case kState_Death: {
            anim->PlaySequence("thrustIntro", 1, 1.0f, true);
            anim->SetSpeed(0.0f);
            m_combat.SetAttackMask(0);
            StartHurtFlash(kMoleDeathFlash, -1);
            RecordKill();
            const tbVector3 at = GetPosition();
            const int32 money = TakeMoneyValue();
            // Five bursts over a box centred 3 above the minion, 3 by 2 in half size.
            auto* death =
                new ExplodingDeath(GetEnv(), ExplodingDeath::Def(at, kMoleDeathFlash)
                                                 .Drop(ExplodingDeath::kDrop_Nothing, uint32(money > 0 ? money : 0))
                                                 .Box(tbVector3(0.0f, 3.0f, 0.0f), 3.0f, 2.0f)
                                                 .Bursts(5.0f, 1.0f));
            if (m_uDeathFlags & kDeath_BeforeDisplay) {
                death->EnableGamePlusDrop();
            } else if (m_uDeathFlags & kDeath_BonusMoney) {
                death->EnableLootDrop();
            }
            AddComponent(death, true);
            PlaySound(kMoleSound_Die);
            m_combat.SetDefenseMask(0);
            break;
        }
        default: EnemyEntity::OnEnterState(); break;
    }
}

void MoleMinion::UpdateThrust(int32 idleLoops) {
    tbAnimComponent* anim = m_pAnim;
    if (anim->HasFinished("thrustIntro")) {
        PlaySound(kMoleSound_Turn);
        anim->PlaySequence("thrustIdle", idleLoops, 1.0f, true);
    } else if (anim->HasFinished("thrustIdle")) {
        anim->PlaySequence("thrustOutro", 1, 1.0f, true);
    } else if (anim->HasFinished("thrustOutro")) {
        SetTouchAttack(false);
        m_state.SetState(kMoleState_Idle);
    }
}

void MoleMinion::UpdateState() {
    tbAnimComponent* anim = m_pAnim;
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kMoleState_Idle:
            if (m_fire && m_state.GetPreviousState() == kMoleState_ReadyThrust && m_state.PassedTime(kIdleHoldBack)) {
                m_state.SetState(kMoleState_Shoot);
            } else if (anim->HasFinished("idle")) {
                m_state.SetState((!m_fire && (m_attackCount % 2)) ? kMoleState_Thrust : kMoleState_Shoot);
            }
            break;
        case kMoleState_Shoot:
            if (anim->HasNode("projectile_point")) {
                m_shotTimer -= m_state.GetDeltaTime();
                if (m_shotTimer <= 0.0f && m_shots < kShotsPerBurst) Shoot();
            }
            if (anim->HasFinished("shoot")) m_state.SetState(kMoleState_Idle);
            break;
        case kMoleState_Thrust:
            if (m_state.PassedTime(kThrustSoundTime)) PlaySound(kMoleSound_Thrust);
            UpdateThrust(m_fire ? kThrustLoopsFire : kThrustLoops);
            break;
        case kMoleState_ReadyThrust: {
            if (m_state.PassedTime(kThrustSoundTime)) PlaySound(kMoleSound_Thrust);
            if (anim->IsPlaying("thrustIntro") && m_waitForTarget) {
                const bool near = GetTarget() && IsTargetInRangeY(kReadyNearY) &&
                                  IsTargetInRangeX(kReadyNearX, false) && IsTargetOnGround();
                if (t >= kReadyWait || near) {
                    m_waitForTarget = false;
                    anim->SetFrame(1);
                    anim->SetSpeed(1.0f);
                    anim->RewindFrameTime(kReadyHoldBack);
                }
                break;
            }
            UpdateThrust(kReadyThrustLoops);
            break;
        }
        case kState_Death:
            if (m_state.PassedTime(0.5f)) PlaySoundPitched(kMoleSound_DieLate, -1.0f, -0.05f);
            if (m_fHurtFlashTime <= 0.0f && t > 0.0f) SetFlag(kFlag_DestroyPending);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
