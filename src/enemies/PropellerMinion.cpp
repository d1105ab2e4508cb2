#include "enemies/PropellerMinion.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "framework/AirshipHubState.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "minigames/BattleSpawnerEntry.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr tbVector3 kMinionHalfSize(0.78f, 1.4f, 1.0f);
constexpr tbVector3 kMinionSpriteOffset(0.0f, -1.4f, 2.0f);
constexpr uint32 kMinionPriority = 0, kMinionCategory = 16, kMinionMask = 0x82C7;
constexpr uint32 kMinionFlags = 0x83;
constexpr f32 kMinionWakeRange = 24.0f, kMinionPitRay = 4.0f;
constexpr uint32 kMinionPitMask = 32;

enum PropellerMinionSound : int32 {
    kMinionSound_SpinUp = 359,
    kMinionSound_LargeJump = 198,
    kMinionSound_LargeLand = 193,
    kMinionSound_Dash = 243,
    kMinionSound_Thrust = 240,
};

AttackDef MakeMinionAttack() {
    AttackDef def;
    def.m_damage = 2.0f;
    def.m_force = 40.0f;
    def.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    def.m_type = 1;
    def.m_damageTimeout = 0.25f;
    return def;
}

}  // namespace

const AttackDef PropellerMinion::kAttack = MakeMinionAttack();

bool PropellerMinion::HopChoice(f32 absDx, f32* speed, int32* odds) {
    if (absDx > 38.0f) return false;
    if (absDx >= 10.0f) {
        *speed = kHopSpeed;
        *odds = 76;
    } else {
        *speed = 0.0f;
        *odds = 101;
    }
    return true;
}

int32 PropellerMinion::AttackFor(uint32 draw, int32 odds) {
    return int32(draw % 200u) < odds ? kMinionState_Lunge : kMinionState_JumpAttack;
}

f32 PropellerMinion::HoverHeight(f32 base, f32 t) { return base + 0.3f * std::sin(t / 0.8f * kPi * 2.5f); }

bool PropellerMinion::IsHubHovering() {
    // The hub scene's own states are not read here yet: only its active word has landed.
    return false;
}

PropellerMinion::PropellerMinion(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                 const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position), m_knockback(nullptr, 0.0f, 0.0f) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kMinionState_Asleep);
    // A minion made without a spawn point reads every key as absent.
    if (spawnPoint && spawnPoint->HasProperty("AIRSHIP")) {
        if (g_airshipHubFlag) {
            SetCullModeFromSpawn();
            m_floorCheck = m_airship = true;
        } else {
            SetFlag(kFlag_DestroyPending);
        }
    }
    if (spawnPoint && spawnPoint->HasProperty("floorCheck")) m_floorCheck = true;
    if (tbGameFlow::GetState() == kEndingGameState) m_ending = m_floorCheck = m_airship = true;
    SetPalette(uint16(kPalette));
    tbAnimComponent* anim = MakeSprite(kBundle, kMinionSpriteOffset);
    anim->PlaySequence("idle", -1, 0.0f, true);
    if (PaletteManager::Exists()) {
        if (const tbTexture* texture = PaletteManager::GetInstance()->GetPalette(kPalette, true))
            anim->SetOverridePalette(texture);
    }
    MakeCharacter(position, &kMinionHalfSize, 1.0f, kMinionPriority, kMinionCategory);
    if (m_pBody) {
        m_pBody->SetCollisionFilter(kMinionCategory, kMinionMask);
        m_pBody->SetFriction(1.0f);
    }
    SetGravity(kGravity);
    m_combat.Init(env, anim, 4.0f, 2, 1);
    SetTouchAttack(false);
    if (m_ending) m_combat.SetAttackEnabled(false);
    m_knockback.SetTargets(env, m_pBody);
    AddComponent(&m_knockback, false);
    SetEnemyFlags(kMinionFlags);
    InitPhysics();
    if (facing.x < 0.0f) FaceLeft();
    if (m_airship && IsHubHovering()) m_state.SetState(kMinionState_Hover);
}

PropellerMinion::~PropellerMinion() { RemoveComponent(&m_knockback); }

gkEnvPlayer* PropellerMinion::GetTarget(bool option) {
    if (m_ending) {
        if (auto* screen = dynamic_cast<gkEnv*>(GetEnv())) {
            const tbSpawnPoint* point = GetSpawnPoint();
            const char* name = point && point->HasProperty("TARGET") ? "target" : "acolyte";
            // A missing object leaves the ordinary target.
            if (auto* player = dynamic_cast<gkEnvPlayer*>(screen->FindObjectByName(name))) return player;
        }
    }
    return EnemyEntity::GetTarget(option);
}

void PropellerMinion::FaceDefault() {
    if (m_airship && IsHubHovering()) {
        TurnToward(GetCameraPosition().x - 8.0f - GetPosition().x);
        return;
    }
    if (GetTarget()) FaceTarget(0.0f);
}

void PropellerMinion::OnWaveStart() {
    m_spawnerMade = true;
    if (BattleSpawnerEntry::s_leapIn == 1) {
        FaceDefault();
        m_jumpSpeed = ApplyFacing(kHopSpeed);
        m_nextAttack = kMinionState_JumpAttack;
        m_state.SetState(kMinionState_Hop);
    } else {
        m_state.SetState(kMinionState_Ready);
    }
}

void PropellerMinion::OnDamaged(const AttackData& attack) {
    if (m_state.GetState() == kMinionState_Asleep) m_state.SetState(kMinionState_Ready);
    EnemyEntity::OnDamaged(attack);
}

bool PropellerMinion::IsPitBelow() const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return false;
    const tbVector3 from = GetPosition();
    return world->RayCastHit(from, from - tbVector3(0.0f, kMinionPitRay, 0.0f), kMinionPitMask);
}

bool PropellerMinion::MayMove() const { return !IsPastScreenEdge(m_jumpSpeed, 0.0f); }

void PropellerMinion::TurnAbout() {
    if (IsFacingLeft())
        FaceRight();
    else
        FaceLeft();
}

void PropellerMinion::OnEnterState() {
    tbAnimComponent* anim = m_pAnim;
    SetTouchAttack(false);
    if (m_ending) m_combat.SetAttackEnabled(false);
    switch (m_state.GetState()) {
        case kMinionState_Asleep: anim->PlaySequence("idle", -1, 0.0f, true); break;
        case kMinionState_Ready: anim->PlaySequence("idle", -1, 1.0f); break;
        case kMinionState_Hop:
            anim->PlaySequence("jumpIntro", 1, 1.0f, true);
            PlaySound(kMinionSound_LargeJump);
            break;
        case kMinionState_Fall: anim->PlaySequence("jumpFall", -1, 1.0f); break;
        case kMinionState_Land:
            anim->PlaySequence("jumpLand", 1, 1.0f, true);
            PlaySound(kMinionSound_LargeLand);
            break;
        case kMinionState_Recover:
            anim->PlaySequence("jumpFall", -1, 2.0f);
            PlaySound(kMinionSound_SpinUp);
            break;
        case kMinionState_Hover:
            anim->PlaySequence("jumpRise", -1, 2.0f);
            SetVelocityY(0.0f);
            SetGravity(0.0f);
            m_hoverBase = GetPosition().y;
            FaceDefault();
            break;
        case kMinionState_Lunge:
            anim->PlaySequence("lunge", -1, 1.0f, true);
            PlaySound(kMinionSound_Dash);
            SetGravity(0.0f);
            SetVelocityY(0.0f);
            m_nextAttack = kMinionState_Ready;
            m_combat.SetAttack(kAttack);
            if (m_ending) m_combat.SetAttackEnabled(false);
            break;
        case kMinionState_Skid: anim->PlaySequence("skid", -1, 1.0f); break;
        case kMinionState_JumpAttack:
            anim->PlaySequence("jumpAttack", 1, 1.0f, true);
            SetVelocityY(18.0f);
            m_nextAttack = kMinionState_Ready;
            PlaySound(kMinionSound_Thrust);
            m_combat.SetAttack(kAttack);
            if (m_ending) m_combat.SetAttackEnabled(false);
            break;
        case kState_Death:
            anim->SetSpeed(0.0f);
            m_knockback.Start(0.0f, 0.0f, 0.0f);
            EnemyEntity::OnEnterState();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void PropellerMinion::UpdateState() {
    tbAnimComponent* anim = m_pAnim;
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    const f32 vy = GetVelocity().y;
    switch (state) {
        case kMinionState_Asleep: UpdateAsleep(t); break;
        case kMinionState_Ready: UpdateReady(t, dt); break;
        case kMinionState_Hop: UpdateHop(t, vy); break;
        case kMinionState_Fall: UpdateFall(t, vy); break;
        case kMinionState_Land:
            if (anim->HasFinished("jumpLand")) {
                m_state.SetState(m_nextAttack == kMinionState_Lunge ? kMinionState_Lunge : kMinionState_Ready);
            }
            break;
        case kMinionState_Recover: {
            f32 up = vy + dt * 150.0f;
            if (up > 20.0f) up = 20.0f;
            SetVelocityY(up);
            if (t >= 3.0f || (t >= 0.5f && ((GetTarget() && GetVectorFromTarget().y > 2.2f) || IsAboveView(-6.4f)))) {
                m_state.SetState(kMinionState_Hover);
            }
            break;
        }
        case kMinionState_Hover: {
            tbVector3 at = GetPosition();
            at.y = HoverHeight(m_hoverBase, t);
            SetPosition(at);
            SetVelocity(tbVector3());
            if (t >= 0.8f) {
                SetGravity(kGravity);
                m_state.SetState(AttackFor(tbRandom::Next(), 101));
            }
            break;
        }
        case kMinionState_Lunge:
            SetTargetLockTime(0.3f);
            m_jumpSpeed = ApplyFacing(kHopSpeed);
            if (MayMove()) SetVelocityX(m_jumpSpeed);
            SetVelocityY(0.0f);
            if (t >= 0.3f && GetTarget() && !IsFacingTarget()) {
                TurnAbout();
                m_state.SetState(kMinionState_Skid);
            } else if (t >= 0.4f) {
                m_state.SetState(kMinionState_Skid);
            }
            break;
        case kMinionState_Skid: UpdateSkid(); break;
        case kMinionState_JumpAttack:
            if (!IsPastScreenEdge(ApplyFacing(1.0f), 0.0f)) SetVelocityX(ApplyFacing(24.0f));
            if (anim->HasFinished("jumpAttack")) {
                if (IsOnGround()) {
                    m_state.SetState(kMinionState_Land);
                } else {
                    TurnAbout();
                    m_state.SetState(kMinionState_Fall);
                }
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void PropellerMinion::UpdateAsleep(f32 t) {
    FaceDefault();
    if (!IsOnGround() && m_state.GetPreviousState() > 0 && t > 0.0f) {
        m_state.SetState(kMinionState_Fall);
        return;
    }
    if (m_ending || IsAnyPlayerNear(kMinionWakeRange)) {
        if (m_pAnim->GetSpeed() == 0.0f) {
            m_pAnim->PlaySequence("idle", 1, 1.0f, true);
            m_pAnim->SetFrame(1);
            if (m_pAnim->IsVisible()) PlaySound(kMinionSound_SpinUp);
        } else if (m_pAnim->HasFinished("idle")) {
            m_state.SetState(kMinionState_Ready);
        }
    }
}

void PropellerMinion::UpdateReady(f32 t, f32 dt) {
    if (m_hopCooldown > 0.0f) m_hopCooldown -= dt;
    if (!IsOnGround()) {
        if (t > 0.0f) m_state.SetState(kMinionState_Fall);
        return;
    }
    if (m_hopCooldown > 0.0f) return;
    if (m_spawnerMade) {
        if (!m_ending && !IsAnyPlayerNear(kMinionWakeRange)) return;
        m_spawnerMade = false;
    }
    FaceDefault();
    if (!GetTarget()) return;
    f32 speed = 0.0f;
    int32 odds = 0;
    if (!HopChoice(std::fabs(GetVectorFromTarget().x), &speed, &odds)) return;
    m_jumpSpeed = ApplyFacing(speed);
    m_hopCooldown = tbRandom::Range(0.6333333f, 1.8666667f);
    m_nextAttack = AttackFor(tbRandom::Next(), odds);
    m_state.SetState(kMinionState_Hop);
}

void PropellerMinion::UpdateHop(f32 t, f32 vy) {
    if (m_pAnim->HasFinished("jumpIntro")) {
        m_pAnim->PlaySequence("jumpRise", -1, 1.0f, true);
        SetVelocityY(32.0f);
    }
    if (m_pAnim->IsPlaying("jumpRise")) {
        if (vy > 0.0f && MayMove()) SetVelocityX(m_jumpSpeed);
        if (vy < -14.0f) {
            if (m_nextAttack == kMinionState_JumpAttack) {
                m_state.SetState(kMinionState_JumpAttack);
            } else {
                if (m_jumpSpeed != 0.0f) TurnAbout();
                m_state.SetState(kMinionState_Fall);
            }
        } else if (IsOnGround() && t >= 0.15f && vy <= 0.0f) {
            m_state.SetState(kMinionState_Land);
        }
    }
    if (m_state.IsStatePending() && t < 0.05f) m_spawnerMade = false;
}

void PropellerMinion::UpdateFall(f32 t, f32 vy) {
    if (vy < -12.0f) SetVelocityY(-12.0f);
    if (t >= 0.2f) {
        const bool floorFree = !m_floorCheck || !GetEnv() || !PickupUtil::GetPhysicsWorld(GetEnv()) ||
                               !PickupUtil::GetPhysicsWorld(GetEnv())->RayCastHit(
                                   GetPosition(), GetPosition() - tbVector3(0.0f, kMinionPitRay, 0.0f),
                                   m_pBody ? (m_pBody->GetMaskBits() & ~0x20u) : 1u);
        if (floorFree) {
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            const bool nearBottom = camera && camera->IsUsingBoundsOverride() &&
                                    GetPosition().y - camera->GetBoundsOverride().GetMin().y < 3.2f;
            if (nearBottom || IsPitBelow()) {
                m_state.SetState(kMinionState_Recover);
                return;
            }
        }
    }
    if (IsBelowCameraBounds()) {
        m_state.SetState(kState_Death);
    } else if (IsOnGround()) {
        m_state.SetState(kMinionState_Land);
    }
}

void PropellerMinion::UpdateSkid() {
    SetTargetLockTime(0.3f);
    const f32 step = 1.0833334f;
    if (std::fabs(m_jumpSpeed) <= step) {
        m_jumpSpeed = 0.0f;
    } else {
        m_jumpSpeed -= m_jumpSpeed > 0.0f ? step : -step;
    }
    if (m_state.PassedTime(0.2f)) SetGravity(-48.0f);
    if (std::fabs(m_jumpSpeed) <= 0.01f) {
        SetGravity(kGravity);
        SetVelocityX(0.0f);
        if (IsPitBelow()) {
            m_state.SetState(kMinionState_Recover);
        } else if (IsOnGround()) {
            m_state.SetState(kMinionState_Land);
        } else {
            TurnAbout();
            m_state.SetState(kMinionState_Fall);
        }
    } else if (MayMove()) {
        SetVelocityX(m_jumpSpeed);
    } else {
        SetVelocityX(0.0f);
    }
}
