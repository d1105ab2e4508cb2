#include "heroes/ThrowingSickle.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "effects/AnimEffect.h"
#include "framework/PaletteManager.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kSickleHalf(0.8f, 0.8f, 0.0f);
const tbVector3 kSicklePlacementHalf(0.8f, 0.8f, 1.0f);
constexpr uint32 kSickleLevelMask =
    kPhysCategory_Level | kPhysCategory_Platform | kPhysCategory_Hazard | kPhysCategory_Goo | kPhysCategory_Block;
constexpr f32 kSickleDensity = 1.0f;
constexpr int32 kSickleFrame = 8;
constexpr f32 kSickleDepth = -5.0f;
constexpr int32 kSickleFollowFlags = 5;
constexpr int32 kSicklePalette = 418, kSicklePalette_Upgraded = 419;
constexpr uint32 kSickleAttackMask = 14u;
constexpr uint64 kSickleHit_Piercing = 0x20000000u;
constexpr f32 kSickleBattleLift = 2.0f;
constexpr int32 kSickleSound_Fly = 783, kSickleSound_Drop = 782;
constexpr f32 kSickleDropSpeedY = 16.0f, kSickleDropGravityScale = 2.5f, kSickleDropAnimSpeed = 0.5f;
constexpr f32 kSickleThreatDeceleration = 50.0f, kSickleThreatTime = 1.6333333f;
constexpr uint32 kSickleHit_Blocked = 2u, kSickleHit_Reflected = 0x80000u;
constexpr uint32 kSickleHighHit_Unblockable = 0x20u;
constexpr int32 kSickleAttack_Sickle = 2;
constexpr int32 kSickleDropTypes[] = {1, 5, 4, 7, 58, 59};
constexpr int32 kSickleClashTypes[] = {34, 35};
constexpr int32 kSickleType_Mirror = 425, kSickleType_Lantern = 305;
/// What an upgraded sickle flies through even when the hit is blocked: pickups and decor.
constexpr int32 kSicklePassTypes[] = {3, 4, 66, 67, 73, 74, 313};
constexpr int32 kSicklePuffType = 0;

const AttackDef kSickleAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0};

template <size_t N>
bool SickleHolds(const int32 (&list)[N], int32 v) {
    return std::find(list, list + N, v) != list + N;
}

}  // namespace

ThrowingSickle::ThrowingSickle(tbEnv* env, const Def& def)
    : tbActor(env, nullptr), m_owner(def.owner), m_upgraded(def.upgraded), m_extraSpeedX(def.extraSpeedX),
      m_battle(def.battle), m_state(this), m_combat(this) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    const bool inWall = world && world->QueryShape(tbShape(def.position, kSicklePlacementHalf.x, kSicklePlacementHalf.y,
                                                           kSicklePlacementHalf.z),
                                                   kSickleLevelMask, 0, false, 0);

    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(m_battle ? kBattleBundle : kBundle);
    m_anim->PlaySequence("Default", -1, 1.0f, true);
    m_anim->SetFrame(kSickleFrame);
    tbVector3 offset = m_anim->GetOffset();
    offset.z = kSickleDepth;
    m_anim->SetOffset(offset);
    m_anim->SetFollowTarget(&GetTransform(), kSickleFollowFlags);
    AddComponent(m_anim, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    if (world) {
        m_body = tbPhysicsUtils::CreateBoxBody(
            world, this, tbBoxBodyDef(def.position, kSickleHalf).Gravity(kSickleDensity).Filter(0, kSickleLevelMask));
        if (m_body) {
            m_body->EnableGravity(false);
            AttachPhysicsComponent(m_body, true);
        }
    }
    if (!m_battle) {
        if (PaletteManager::Exists()) {
            SetPaletteIndex(m_upgraded ? kSicklePalette_Upgraded : kSicklePalette);
        }
        if (m_body) m_body->SetCollisionFilter(0, kSickleLevelMask);
    }

    m_combat.Init(env, m_anim, 1.0f, 0, 0);
    m_combat.SetAttackMask(kSickleAttackMask);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kSickleAttack;
    attack.m_pAttacker = this;
    if (m_upgraded) attack.m_flags |= kSickleHit_Piercing;
    m_combat.SetAttack(attack);
    m_combat.SetAttackEnabled(true);
    m_combat.SetFollowFacing(false);
    m_combat.GetAttackData().SetKnockbackDir(tbVector3(def.direction.x, m_battle ? kSickleBattleLift : 0.0f, 0.0f));
    AddComponent(&m_combat, false);
    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);

    SetPosition(def.position);
    SetCullMode(m_battle ? kCull_OutsideView : kCull_OutsideActive);
    if (def.direction.x < 0.0f) FaceLeft();
    if (m_body)
        m_body->SetLinearVelocity(tbVector3(def.direction.x * FlightOf().launchSpeed + m_extraSpeedX, 0.0f, 0.0f));
    m_state.SetState(!m_upgraded && !m_battle && inWall ? kState_Drop : kState_Fly);
}

ThrowingSickle::~ThrowingSickle() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void ThrowingSickle::SetPaletteIndex(int32 index) {
    if (PaletteManager::Exists()) m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(index, true));
}

tbVector3 ThrowingSickle::GetVelocityX() const {
    return tbVector3(m_body ? m_body->GetLinearVelocity().x : 0.0f, 0.0f, 0.0f);
}

f32 ThrowingSickle::GetTimeLeft() const {
    const f32 vx = GetVelocityX().x;
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    if (vx * facing > 0.0f) return 0.5f * (0.0f - vx) / (-facing * kSickleThreatDeceleration);
    return kSickleThreatTime - m_state.GetTimeInState();
}

void ThrowingSickle::Update(float dt) {
    m_anim->GetRenderObject().m_tint = 0;
    if (m_battle) {
        tbActor* owner = m_owner.Get();
        if (owner && owner->HasFlag(kFlag_UnscaledTime)) {
            SetFlag(kFlag_UnscaledTime);
        } else {
            ClearFlag(kFlag_UnscaledTime);
        }
    }
    tbActor::Update(dt);
}

void ThrowingSickle::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Fly:
            m_anim->SetVisible(true);
            m_combat.SetAttackEnabled(true);
            PickupUtil::PlaySound(m_sound, kSickleSound_Fly);
            break;
        case kState_Drop:
            if (!m_battle) {
                tbList& refs = GetReferences();
                while (tbListNode* node = refs.GetHead()) node->Get<tbActorRef>()->OnTargetDeleted();
            }
            if (m_body) {
                m_body->SetLinearVelocity(tbVector3(0.0f, kSickleDropSpeedY, 0.0f));
                m_body->EnableGravity(true);
                m_body->SetCollisionFilter(0, 0);
                m_body->SetGravityScale(kSickleDropGravityScale);
            }
            m_combat.SetAttackEnabled(false);
            if (m_battle) m_combat.SetDefenseMask(0);
            m_anim->SetSpeed(kSickleDropAnimSpeed);
            PickupUtil::PlaySound(m_sound, kSickleSound_Drop);
            break;
        default: break;
    }
}

void ThrowingSickle::UpdateFly(f32 dt) {
    const Flight& flight = FlightOf();
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    const f32 t = m_state.GetTimeInState();
    if (m_body && t >= kTurnFrom) {
        f32 v = m_body->GetLinearVelocity().x - m_extraSpeedX;
        v -= dt * facing * flight.deceleration;
        v = std::clamp(v, -flight.speedLimit, flight.speedLimit);
        m_body->SetLinearVelocity(tbVector3(m_extraSpeedX + v, 0.0f, 0.0f));
        m_combat.GetAttackData().SetKnockbackDir(
            tbVector3(v < 0.0f ? -1.0f : 1.0f, m_battle ? kSickleBattleLift : 0.0f, 0.0f));
    }
    if (t >= flight.flightTime) {
        if (m_battle && m_body) m_body->SetLinearVelocity(tbVector3());
        m_state.SetState(kState_Drop);
        return;
    }
    // A gone thrower catches nothing: the sickle flies its time out.
    if (tbActor* owner = m_owner.Get()) {
        if (tbVector3::DistanceSquared(owner->GetPosition(), GetPosition()) < kCatchDistance * kCatchDistance) {
            SetFlag(kFlag_DestroyPending);
            return;
        }
    }
    if (!m_upgraded && m_body && m_body->IsTouchingAnyWall()) m_state.SetState(kState_Drop);
}

void ThrowingSickle::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Fly: UpdateFly(m_state.GetDeltaTime()); break;
        case kState_Drop:
            m_anim->ToggleVisible();
            if (m_state.GetTimeInState() >= (m_battle ? kBattleDropTime : kDropTime)) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

uint32 ThrowingSickle::GetHitFlags(const AttackData& attack) {
    if (!m_battle) return 0u;
    if (attack.HasFlags(0, kSickleHighHit_Unblockable)) return 0u;
    const int32 type = attack.GetType();
    if (type == kSickleAttack_Sickle || SickleHolds(kSickleClashTypes, type)) return kSickleHit_Blocked;
    if (SickleHolds(kSickleDropTypes, type)) m_state.SetState(kState_Drop);
    return 0u;
}

void ThrowingSickle::OnInvulnerabilityHit(const AttackData& attack) {
    if (SickleHolds(kSickleClashTypes, attack.GetType())) m_state.SetState(kState_Drop);
}

void ThrowingSickle::OnAttackLanded(CombatCore* target, uint32 flags) {
    const tbActor* struck = target ? target->GetOwnerEntity() : nullptr;
    const int32 type = struck ? struck->GetTypeKey() : -1;
    if (type == kSickleType_Mirror && !(flags & kSickleHit_Reflected)) return;
    if (!(flags & kSickleHit_Blocked)) {
        if (m_upgraded || type == kSickleType_Lantern) return;
    } else if (m_upgraded && SickleHolds(kSicklePassTypes, type)) {
        return;
    }
    m_state.SetState(kState_Drop);
}

void ThrowingSickle::OnBattleOver() {
    if (!m_battle) return;
    if (GetEnv()) {
        auto* puff = new AnimEffect(GetEnv(), GetPosition(), kSicklePuffType, false);
        puff->SetFlag(kFlag_UnscaledTime);
        GetEnv()->AddActor(puff);
    }
    SetFlag(kFlag_DestroyPending);
}
