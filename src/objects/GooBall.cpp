#include "objects/GooBall.h"

#include <initializer_list>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

const tbVector3 kGooBallHalf(0.69f, 1.0f, 1.0f);
constexpr uint32 kGooBallPriority = 5;
constexpr uint32 kGooBallDefenseMask = 1028, kGooBallAttackMask = 2;
constexpr uint32 kFlagsGround = 0x80, kFlagsAir = 0x100080;
constexpr f32 kGooBallBattleDepth = 5.6f;
constexpr f32 kKnockSpeed = 12.0f, kDashKnockSpeed = 20.0f;
constexpr f32 kKnockHold = 0.45f, kDashKnockHold = 0.3f;
constexpr f32 kGooBallKnockSettle = 0.6f;
constexpr f32 kCrushTime = 0.2f;
constexpr int32 kKey_BattleThrower = 71;
constexpr int32 kHeroState_Roll = 22;
constexpr uint32 kContact_Solid = 8, kContact_Crush = 0x20, kContact_Dissolve = 0x400;
constexpr uint32 kGooOrLava = 0x220;
constexpr AttackDef kGooBallBallAttack = {0.0f, 50.0f, {1.0f, 0.0f, 0.0f}, 0, 8, 0.0f, 0.25f, 0, nullptr, 0.0f};

bool IsAnyOf(int32 value, std::initializer_list<int32> list) {
    for (int32 v : list) {
        if (v == value) return true;
    }
    return false;
}

}  // namespace

f32 GooBall::KnockSpeed(f32 t, bool dashHit) {
    const f32 hold = dashHit ? kDashKnockHold : kKnockHold;
    if (t < hold) return dashHit ? kDashKnockSpeed : kKnockSpeed;
    return 10.0f - 10.0f * t - hold;
}

GooBall::GooBall(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    AddComponent(&m_state, false);
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3());
    m_pAnim->PlaySequence("fall", -1, 1.0f, false);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(position, kGooBallHalf).Priority(kGooBallPriority));
        if (m_pBody) {
            m_pBody->SetCollisionFilter(kCategory, kMask);
            m_pBody->SetGravityScale(0.0f);
            m_pBody->SetCollisionFlags(kFlagsGround, 0);
            m_pBody->SetContactListener(this);
            AttachPhysicsComponent(m_pBody, true);
        }
    }
    SetPosition(position + tbVector3(0.0f, kGooBallHalf.y, 0.0f));

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 1.0f, kGooBallDefenseMask, kGooBallAttackMask);
    m_combat->SetAttack(kGooBallBallAttack);
    m_combat->SetOwnerEntity(this);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->SetFollowFacing(true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_state.SetState(kState_Rest);
}

GooBall::~GooBall() {
    if (m_spawner.Get() && s_spawnerHooks.gone) s_spawnerHooks.gone(m_spawner.Get());
    RemoveComponent(&m_state);
}

bool GooBall::CanCollide(const tbCollisionContact& contact) {
    if (!m_spawner.Get()) return false;
    return !(contact.other && (contact.other->GetCategoryBits() & kGooOrLava));
}

void GooBall::SetSpawner(tbActor* spawner, int32 index) {
    m_spawner.Set(spawner);
    m_spawnerIndex = index;
}

void GooBall::SetBattleArt(tbActor* owner) {
    m_battleOwner.Set(owner);
    if (!owner) return;
    m_pAnim->SetAnimResource(kBattleBundle, nullptr);
    m_pAnim->PlaySequence("ground", -1, 1.0f, true);
    m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kGooBallBattleDepth));
}

void GooBall::Drop() { m_state.SetState(kState_Drip, true); }

bool GooBall::IsGrounded() const { return m_pBody && (m_pBody->IsOnGround() || m_pBody->WasOnGround()); }

tbVector3 GooBall::GetVelocity() const { return m_pBody ? m_pBody->GetVelocity() : tbVector3(); }

void GooBall::SetVelocityX(f32 vx) {
    if (!m_pBody) return;
    tbVector3 v = m_pBody->GetVelocity();
    v.x = vx;
    m_pBody->SetVelocity(v);
}

void GooBall::SetVelocityY(f32 vy) {
    if (!m_pBody) return;
    tbVector3 v = m_pBody->GetVelocity();
    v.y = vy;
    m_pBody->SetVelocity(v);
}

uint32 GooBall::GetHitFlags(const AttackData& attack) {
    const tbActor* attacker = attack.GetAttacker();
    if (m_battleOwner.Get() || (attacker && attacker->GetTypeKey() == kKey_BattleThrower)) return 0;
    const int32 state = m_state.GetState();
    if (state == kState_Drip || state == kState_Dissipate) return 0;
    const int32 type = attack.GetType();
    if (IsAnyOf(type, {4, 40, 30, 28})) return 0;
    if (type == 5) return 0x121;
    if (type == 7) return 1;
    if (type == 27) return 0x40001;
    return 0x21;
}

void GooBall::OnDamaged(const AttackData& attack) {
    const int32 type = attack.GetType();
    const AttackShape* source = attack.GetSourceShape();
    if (IsAnyOf(type, {4, 40, 7}) || (source && (source->GetMask() & 0x400))) {
        m_state.SetState(kState_Dissipate);
        return;
    }
    const f32 kx = attack.GetKnockbackDir().x;
    if (kx > 0.0f) FaceRight();
    if (kx < 0.0f) FaceLeft();
    const int32 state = m_state.GetState();
    if (state != kState_Rest && state != kState_Knocked) return;
    LevelObjectUtil::PlaySound(m_sound, kSound_Squelch);
    m_dashHit = (type == 34 || type == 35) ? 1 : 0;
    m_state.SetState(kState_Knocked, true);
}

void GooBall::OnAttackLanded(CombatCore*, uint32 flags) {
    if ((flags & 4) && (flags & 0x60)) m_state.SetState(kState_Dissipate);
}

void GooBall::OnCollision(const tbCollisionContact& contact) {
    const uint32 otherCategory = contact.other ? contact.other->GetCategoryBits() : 0;
    if (m_battleOwner.Get()) {
        if (otherCategory & kGooOrLava) m_state.SetState(kState_Dissipate);
        return;
    }
    if (!m_pBody) return;
    const tbVector3 v = GetVelocity();
    if (contact.normal.x < -0.1f && v.x > 0.0f) SetVelocityX(-v.x);
    if (contact.normal.x > 0.1f && v.x < 0.0f) SetVelocityX(-v.x);
    if (contact.normal.y > 0.0f && !m_pBody->WasOnGround() && v.y != 0.0f) SetVelocityX(0.0f);
    const uint32 flags = m_pBody->GetContactFlags();
    if (flags & kContact_Solid) {
        if (contact.normal.y <= -0.9f && (m_pBody->IsOnGround() || m_pBody->WasOnGround()))
            m_state.SetState(kState_Dissipate);
        return;
    }
    const tbActor* owner = contact.other ? reinterpret_cast<const tbActor*>(contact.other->GetUserIndex()) : nullptr;
    if (gkEnv* screen = owner ? LevelObjectUtil::GetGameplayScreen(GetEnv()) : nullptr) {
        for (int32 i = 0; i < screen->GetPlayerCount(); ++i) {
            gkEnvPlayer* player = screen->GetPlayer(i);
            if (player && player->GetActor() == owner && player->GetPlayerState() == kHeroState_Roll) {
                m_state.SetState(kState_Dissipate);
            }
        }
    }
    if (flags & kContact_Crush) m_state.SetState(kState_Crushed);
    if (flags & kContact_Dissolve) m_state.SetState(kState_Dissipate);
}

void GooBall::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Rest:
        case kState_Knocked: {
            const bool ground = IsGrounded();
            m_pAnim->PlaySequence(ground ? "ground" : "fall", -1, 1.0f, false);
            m_combat->SetAttackEnabled(m_state.GetState() == kState_Knocked);
            break;
        }
        case kState_Drip:
            m_pAnim->PlaySequence("drip", 1, 1.0f, true);
            if (m_pBody) m_pBody->SetVelocity(tbVector3());
            m_gravity = 0.0f;
            m_combat->SetAttackEnabled(true);
            break;
        case kState_Crushed:
            m_combat->SetMasks(0, 0);
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            break;
        case kState_Dissipate:
            if (m_pBody) {
                m_pBody->SetCollisionFilter(0, 0);
                m_pBody->SetVelocity(tbVector3());
            }
            m_gravity = 0.0f;
            m_pAnim->PlaySequence("dissipate", 1, 1.0f, true);
            LevelObjectUtil::PlaySound(m_sound, kSound_Squelch);
            break;
        default: break;
    }
}

void GooBall::UpdateRest(f32 dt) {
    const bool ground = IsGrounded();
    if (ground) {
        if (!m_pAnim->IsPlaying("ground")) {
            m_pAnim->PlaySequence("ground", -1, 1.0f, false);
            LevelObjectUtil::PlaySound(m_sound, kSound_Squelch);
        }
    } else {
        m_pAnim->PlaySequence("fall", -1, 1.0f, false);
    }
    if (!m_pBody) return;
    // Gravity is ours, so the fall speed can be held; it presses a resting ball down too, which
    // keeps its ground contact reported.
    const f32 vy = GetVelocity().y + m_gravity * dt;
    SetVelocityY(vy < kMaxFallSpeed ? kMaxFallSpeed : vy);
}

void GooBall::UpdateKnocked() {
    if (!m_pBody) return;
    const f32 t = m_state.GetTimeInState();
    const bool left = IsFacingLeft();
    SetVelocityX((left ? -1.0f : 1.0f) * KnockSpeed(t, m_dashHit != 0));
    bool atEdge = m_pBody->IsTouchingWall(left);
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape view;
        camera->GetViewBounds(view);
        const f32 x = GetPosition().x;
        atEdge = atEdge || x < view.GetMin().x || x > view.GetMax().x;
    }
    if (atEdge) {
        const f32 vx = GetVelocity().x;
        if (m_pBody->GetWallCategories(left) & kGooBits) {
            // Against goo it stays pressed to the wall.
            if (left && vx >= 0.0f) SetVelocityX(-1.0f);
            if (!left && vx <= 1.0f) SetVelocityX(1.0f);
        } else if (!(m_pBody->GetAnyContactCategories() & kGooBits)) {
            m_state.SetState(kState_Dissipate);
        }
    } else if (IsGrounded() && t >= kGooBallKnockSettle) {
        m_state.SetState(kState_Rest);
    }
}

void GooBall::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_spawner.Get()) {
        // A spawner's drop neither hits nor is hit, and meets only goo and lava.
        if (m_pBody) {
            m_pBody->SetCollisionFlags(0, 0);
            m_pBody->SetCollisionFilter(kCategory, m_pBody->GetMaskBits());
        }
        m_combat->SetMasks(0, 0);
    } else if (m_pBody) {
        m_pBody->SetCollisionFlags(IsGrounded() ? kFlagsGround : kFlagsAir, 0);
    }
    switch (m_state.GetState()) {
        case kState_Rest: UpdateRest(dt); break;
        case kState_Knocked:
            UpdateKnocked();
            if (m_state.GetState() == kState_Knocked) UpdateRest(dt);
            break;
        case kState_Drip:
            if (m_pAnim->IsPlaying("dripIdle") || LevelObjectUtil::IsSequenceDone(m_pAnim, "drip")) {
                // A held drop waits on its spawner's word, looping its idle drip.
                if (m_spawner.Get() && s_spawnerHooks.mayFall &&
                    !s_spawnerHooks.mayFall(m_spawner.Get(), m_spawnerIndex)) {
                    if (!m_pAnim->IsPlaying("dripIdle")) m_pAnim->PlaySequence("dripIdle", -1, 1.0f, true);
                    break;
                }
                m_gravity = kGravity;
                SetVelocityY(kDripStartSpeed);
                m_state.SetState(kState_Rest);
            }
            break;
        case kState_Crushed:
            if (m_state.GetTimeInState() >= kCrushTime) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Dissipate:
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "dissipate")) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
