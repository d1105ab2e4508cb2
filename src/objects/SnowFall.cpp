#include "objects/SnowFall.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "objects/LevelObjectUtil.h"
#include "objects/MovingPlatform.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/EntitySplineComponent.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kSnowTile = 1.6f;
constexpr f32 kSnowHalfTile = 0.8f;
constexpr f32 kSnowDepth = 1.0f;
constexpr f32 kSnowArtDepth = 2.9f;
constexpr f32 kSnowSpikeArtDepth = -0.6f;
constexpr f32 kSnowPuffLift = 0.4f;
constexpr uint32 kSnowPlayerMask = kPhysCategory_Player;
constexpr uint32 kSnowFallMask = kPhysMask_SolidNoSoft;
constexpr uint32 kSnowSpikes = kPhysCategory_Hazard;
constexpr uint32 kSnowGround = kPhysCategory_Level | kPhysCategory_Platform;
constexpr uint32 kSnowSolid = kPhysCategory_Level;
/// Collision flags: sensor contacts reported, and the second report bit.
constexpr uint32 kSnowFlags = 3;
constexpr uint32 kSnowSensorFlag = 1;
constexpr int32 kSnowRemoveFlag = 0;

tbPhysicsComponentBox2D* SnowBox(tbActor* owner, const tbVector3& at, const tbVector3& half, uint32 category,
                                 uint32 mask) {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(owner->GetEnv());
    if (!world) return nullptr;
    tbPhysicsComponentBox2D* body =
        tbPhysicsUtils::CreateBoxBody(world, owner, tbBoxBodyDef(at, half).Filter(category, mask));
    owner->SetPosition(at);
    if (body) {
        owner->AttachPhysicsComponent(body, true);
        body->SetUnitMass();
    }
    return body;
}

}  // namespace

tbVector3 SnowFall::SpikeSnap(const tbVector3& at) {
    const f32 x = std::trunc(at.x / kSnowTile) * kSnowTile + kSnowHalfTile;
    const f32 y = std::trunc((at.y - kSnowTile) / kSnowTile) * kSnowTile - kSnowHalfTile;
    return tbVector3(x, y, at.z);
}

int32 SnowFall::LandingStateFor(uint32 ground) {
    if (ground & kSnowSpikes) return kState_OnSpikes;
    if (ground & kSnowGround) return kState_Shattering;
    return -1;
}

SnowFall::SnowFall(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents)
    : tbActor(env, spawnPoint), m_state(this), m_combat(this) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    if (extents.x < 0.0f) GetTransform().SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    m_stayDown = spawnPoint && spawnPoint->HasProperty("STAY_DOWN") ? 1 : 0;
    m_body = SnowBox(this, position, tbVector3(kHalfSize, kSnowHalfTile, kSnowDepth), 0, kSnowPlayerMask);
    if (m_body) {
        m_body->SetCollisionFlags(kSnowFlags, 0);
        m_body->SetContactListener(this);
    }
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(-kHalfSize, -kHalfSize, kSnowArtDepth));
    AddComponent(&m_sound, false);
    m_combat.Init(env, m_anim, 1.0f, 4, 0);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    AddComponent(&m_state, false);
    const bool landed = m_stayDown && spawnPoint->GetKeptValue(kKeptLanded) > 0.0f;
    m_state.SetState(landed ? kState_OnSpikes : kState_Hanging, true);
}

SnowFall::~SnowFall() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_sound);
}

void SnowFall::OnCollision(const tbCollisionContact& contact) {
    if (IsHanging()) {
        m_state.SetState(kState_Falling);
        return;
    }
    if (m_state.GetState() == kState_Falling && contact.other && m_body) {
        // What the falling block meets under its middle is what it lands on.
        if (contact.other->GetPosition().y < m_body->GetPosition().y)
            m_landCategories |= contact.other->GetCategoryBits();
    }
    const tbActor* other = contact.other ? reinterpret_cast<const tbActor*>(contact.other->GetUserIndex()) : nullptr;
    if (other && other->GetTypeKey() == MovingPlatform::kTypeKey) {
        m_platform.Set(const_cast<tbActor*>(other));
        m_onPlatform = 1;
    }
}

bool SnowFall::IsHanging() const {
    // A block made this frame has its first state still pending.
    const int32 state = m_state.IsStatePending() ? m_state.GetPendingState() : m_state.GetState();
    return state == kState_Hanging;
}

uint32 SnowFall::GetHitFlags(const AttackData& attack) { return attack.GetType() == kStrikeAttackType ? 1u : 0u; }

void SnowFall::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void SnowFall::OnDamaged(const AttackData& attack) {
    (void)attack;
    if (IsHanging()) m_state.SetState(kState_Falling);
}

void SnowFall::OnEnterState() {
    tbSpawnPoint* point = GetSpawnPoint();
    switch (m_state.GetState()) {
        case kState_Hanging:
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, false);
            break;
        case kState_Falling:
            if (m_body) {
                m_body->RemoveMaskBits(kSnowPlayerMask);
                m_body->AddMaskBits(kSnowFallMask);
                m_body->ClearCollisionFlags(kSnowSensorFlag, 0);
                m_body->SetGravityScale(0.0f);
            }
            if (m_anim) m_anim->PlaySequence("fall", -1, 1.0f, false);
            DebrisEffect::SpawnSnowCrumble(GetEnv(), GetPosition() + tbVector3(0.0f, kSnowPuffLift, 0.0f));
            LevelObjectUtil::PlaySound(&m_sound, kFallSound);
            if (m_stayDown) SetCullMode(kCull_OnAreaChange);
            break;
        case kState_OnSpikes: {
            const bool kept = m_stayDown && point && point->GetKeptValue(kKeptLanded) > 0.0f;
            tbVector3 at = GetPosition();
            if (kept) at.y = point->GetKeptValue(kKeptHeight);
            if (m_anim) {
                tbVector3 offset = m_anim->GetOffset();
                offset.z = kSnowSpikeArtDepth;
                m_anim->SetOffset(offset);
                m_anim->PlaySequence("onSpikes", -1, 1.0f, false);
            }
            // A kept landing was snapped when it was stored.
            if (!kept) at = SpikeSnap(at);
            if (m_body) {
                m_body->SetCollisionFilter(kSnowSolid, 0);
                m_body->SetGravityScale(0.0f);
                m_body->SetLinearVelocity(tbVector3());
                m_body->SetStatic();
                m_body->SetBoxSize(tbVector3(kSnowHalfTile, kSnowHalfTile, kSnowDepth));
                m_body->SetPosition(at);
            }
            SetPosition(at);
            if (!kept) {
                DebrisEffect::SpawnSnowBurst(GetEnv(), at);
                if (m_stayDown) {
                    SetCullModeFromSpawn();
                    if (point) {
                        point->SetKeptValue(kKeptLanded, 1.0f);
                        point->SetKeptValue(kKeptHeight, at.y);
                    }
                }
            }
            break;
        }
        case kState_Shattering:
            DebrisEffect::SpawnSnowBurst(GetEnv(), GetPosition());
            SetFlag(kSnowRemoveFlag);
            break;
        default: break;
    }
}

void SnowFall::UpdateState() {
    if (m_state.GetState() != kState_Falling || !m_body) return;
    m_body->SetVelocityY(kFallSpeed);
    const uint32 ground = m_body->GetGroundCategories() | m_landCategories;
    if (!m_body->IsOnGround() && !ground && !m_onPlatform) return;
    tbActor* platform = m_platform.Get();
    if (m_onPlatform && platform && platform->GetTypeKey() == MovingPlatform::kTypeKey) {
        LevelObjectUtil::PlaySound(&m_sound, kLandSound);
        DebrisEffect::SpawnSnowBurst(GetEnv(), GetPosition());
        if (GetEnv()) {
            auto* piece = new (std::nothrow) SnowFallPiece(
                GetEnv(), platform, GetPosition() - tbVector3(0.0f, kHalfSize, 0.0f), GetTransform().GetScale());
            if (piece) GetEnv()->AddActor(piece);
        }
        SetFlag(kSnowRemoveFlag);
        return;
    }
    m_onPlatform = 0;
    const int32 next = LandingStateFor(ground);
    if (next < 0) return;
    LevelObjectUtil::PlaySound(&m_sound, kLandSound);
    m_state.SetState(next);
}

SnowFallPiece::SnowFallPiece(tbEnv* env, tbActor* platform, const tbVector3& position, const tbVector3& scale)
    : tbActor(env, nullptr), m_platform(platform) {
    GetTransform().SetScale(scale);
    const tbVector3 base = platform ? platform->GetPosition() : position;
    f32 x = base.x;
    if (position.x <= base.x - kSnowHalfTile)
        x -= kSnowTile;
    else if (position.x >= base.x + kSnowHalfTile)
        x += kSnowTile;
    // The piece stands half a tile above the platform's centre, and rides at that height.
    const tbVector3 at(x, base.y + kSnowHalfTile, 0.0f);
    m_body = SnowBox(this, at, tbVector3(kSnowHalfTile, kSnowHalfTile, kSnowDepth), kSnowSolid, 0);
    if (m_body) m_body->SetKinematic();
    m_anim = LevelObjectUtil::AddSprite(this, SnowFall::kBundle,
                                        tbVector3(-SnowFall::kHalfSize, -SnowFall::kHalfSize, kSnowArtDepth));
    m_anim->PlaySequence("onSpikes", -1, 1.0f, false);
    m_offset = at - base;
}

void SnowFallPiece::Update(float dt) {
    tbActor::Update(dt);
    auto* platform = dynamic_cast<MovingPlatform*>(m_platform.Get());
    if (!platform || platform->GetTypeKey() != MovingPlatform::kTypeKey) {
        // Its platform has gone: nothing carries the snow any more.
        SetFlag(kSnowRemoveFlag);
        return;
    }
    const EntitySplineComponent* path = platform->GetPath();
    const bool jumped = path && path->GetMover() && path->GetMover()->JumpedThisFrame();
    if (jumped || dt <= 0.0f || !platform->GetBody() || !m_body) {
        SetPosition(platform->GetPosition() + m_offset);
        if (m_body) m_body->SetPosition(GetPosition());
    } else {
        m_body->SetPosition(platform->GetPosition() + m_offset);
    }
}
