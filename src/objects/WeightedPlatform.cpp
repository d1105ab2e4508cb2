#include "objects/WeightedPlatform.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "core/tbAssert.h"
#include "enemies/SkeletonEnemy.h"
#include "framework/PlayerUtil.h"
#include "framework/TiledRectAnimSeq.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr f32 kWeightTile = 1.6f;
constexpr f32 kWeightArtDepth = 0.5f;
constexpr uint32 kWeightFollowFlags = 5;
constexpr uint32 kWeightCategory = kPhysCategory_Platform;
constexpr uint32 kWeightCrushing = kPhysCategory_MovingLayer;
constexpr uint32 kWeightLevel = kPhysCategory_Level;
/// A rider pressed into a ceiling of these categories stops the sinking.
constexpr uint32 kWeightCeilingBlock = kPhysCategory_Level | kPhysCategory_Hazard;
/// The flag that makes the body carry its riders.
constexpr int32 kWeightCarryFlagBit = 36;
constexpr int32 kWeightSensorFlagBit = 0;
constexpr f32 kWeightOnTop = -0.5f;
constexpr int32 kWeightPlayerType = 1;
/// Bodies that never weigh the platform down: effects, pickups and flyers of these types.
constexpr int32 kWeightIgnoredTypes[] = {89, 135, 137, 179, 184, 186, 187, 189, 195, 220, 446};
constexpr int32 kWeightBusyType = 106;

}  // namespace

int32 WeightedPlatform::LookFor(int32 riders, f32 offset) {
    if (riders >= 2) return 2;
    if (riders == 1) return offset < 0.0f ? 0 : 1;
    return 0;
}

f32 WeightedPlatform::SinkVelocity(f32 velocity, f32 dt, f32 topSpeed) {
    f32 v = (velocity < 0.0f ? velocity : 0.0f) - kAcceleration * dt;
    if (v < -topSpeed) v = -topSpeed;
    return v;
}

f32 WeightedPlatform::FloatVelocity(f32 velocity, f32 dt, f32 topSpeed) {
    f32 v = (velocity > 0.0f ? velocity : 0.0f) + kAcceleration * dt;
    if (v > topSpeed) v = topSpeed;
    return v;
}

bool WeightedPlatform::IsTypeBusy(const tbActor* actor) {
    const auto* skeleton = dynamic_cast<const SkeletonEnemy*>(actor);
    if (!skeleton) return false;
    const int32 state = skeleton->GetState();
    return state == SkeletonEnemy::kSkeletonState_Hidden || state == SkeletonEnemy::kSkeletonState_WaitExit ||
           state == SkeletonEnemy::kSkeletonState_JumpIn;
}

WeightedPlatform::WeightedPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                   const tbVector3& size)
    : tbActor(env, spawnPoint), m_lightning(this) {
    SetTypeKey(kTypeKey);
    TB_ASSERT(spawnPoint);
    const tbVector3 half(std::fabs(size.x * 0.05f), std::fabs(size.y * 0.05f), 0.0f);
    m_rect = tbShape(position, half.x, half.y, 0.0f);
    if (spawnPoint) {
        m_restOffset = spawnPoint->GetPropertyFloat("OFFSET", 0.0f) * -kWeightTile;
        if (spawnPoint->HasProperty("SPEED")) m_topSpeed = -spawnPoint->GetPropertyFloat("SPEED", -kTopSpeed);
        m_velX = m_startVelX = spawnPoint->GetPropertyFloat("VEL_X", 0.0f);
        m_waitForPlayer = spawnPoint->HasProperty("WAIT_FOR_PLAYER") ? 1 : 0;
        if (spawnPoint->HasProperty("NOBOUNCE")) m_bounce = 0;
    }
    m_active = m_waitForPlayer ? 0 : 1;
    m_offset = m_prevOffset = m_restOffset;

    SetPosition(position);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(position - tbVector3(0.0f, half.y, 0.0f), half));
    }
    SetPosition(position + tbVector3(0.0f, m_restOffset, 0.0f));
    if (m_body) {
        m_body->m_acceleration = tbVector3();
        m_body->SetContactListener(this);
        m_body->SetFlagBit(kWeightCarryFlagBit);
        m_body->m_pusher = 1;
        m_body->SetUserIndex(reinterpret_cast<intptr_t>(static_cast<tbActor*>(this)));
        AttachPhysicsComponent(m_body, true);
        m_body->SetUnitMass();
        m_body->SetCollisionFilter(kWeightCategory, 0);
    }

    m_artOffset = tbVector3(-half.x, half.y - kWeightTile, kWeightArtDepth);
    const int32 columns = int32(std::lround(2.0f * half.x / kWeightTile));
    const int32 rows = int32(std::lround(2.0f * half.y / kWeightTile)) - 1;
    for (int32 n = 0; n < kLookCount; ++n) {
        auto* look = new TiledRectAnimSeq();
        look->m_anbPath = kBundle;
        look->m_centerAnim = "center";
        look->m_leftAnim = look->m_bottomLeftAnim = "left";
        look->m_rightAnim = look->m_bottomRightAnim = "right";
        look->m_topLeftAnim = "skellyUL";
        look->m_topRightAnim = "skellUR";
        look->m_topAnim = "skellyTop";
        look->m_bottomAnim = "center";
        look->m_columnTopAnim = "skellyTop";
        look->m_columnMiddleAnim = look->m_columnBottomAnim = "centerSingle";
        look->m_cornerAnim = look->m_barAnim = nullptr;
        look->SetRenderPass(&passWorld);
        look->Build(columns, rows > 0 ? rows : 1, false);
        look->AttachTo(&GetTransform(), kWeightFollowFlags);
        look->SetPosition(m_artOffset.x, m_artOffset.y, m_artOffset.z);
        // The look's own frame of the bones along the top.
        for (int32 c = 0; c < look->GetColumns(); ++c) {
            tbAnimComponent* tile = look->GetTile(c, 0);
            if (tile && n < tile->GetFrameCount()) {
                tile->SetFrame(n);
                tile->SetSpeed(0.0f);
            }
        }
        look->SetVisible(n == 0);
        AddComponent(look, true);
        m_looks[n] = look;
    }
    m_lightning.SetTiledSeqTarget(this, m_looks[0]);
    AddComponent(&m_lightning, false);
    AddComponent(&m_sound, false);

    m_spline = new (std::nothrow) EntitySplineComponent(this, EntitySplineParams());
    if (m_spline) AddComponent(m_spline, true);
    m_hasPath = m_spline && m_spline->GetMover();
    m_moving = (m_velX != 0.0f || m_hasPath) ? 1 : 0;
    if (m_moving && m_body) m_body->SetCollisionFilter(kWeightCategory | kWeightCrushing, kWeightLevel);
    if (m_hasPath) {
        tbSplineComponent* mover = m_spline->GetMover();
        mover->SetOffset(mover->GetOffset() + tbVector3(0.0f, m_restOffset, 0.0f));
    }
}

WeightedPlatform::~WeightedPlatform() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_sound);
}

void WeightedPlatform::OnCollision(const tbCollisionContact& contact) {
    if (!(contact.normal.y < kWeightOnTop)) return;
    tbPhysicsComponentBox2D* other = contact.other;
    if (!other) return;
    if (other->HasFlagBit(kWeightSensorFlagBit)) return;
    const auto* owner = reinterpret_cast<const tbActor*>(other->GetUserIndex());
    const int32 type = owner ? owner->GetTypeKey() : 0;
    for (int32 ignored : kWeightIgnoredTypes) {
        if (type == ignored) return;
    }
    if (type == kWeightBusyType && IsTypeBusy(owner)) return;
    for (int32 i = 0; i < m_riderCount; ++i) {
        if (m_riders[i] == other) return;
    }
    if (other->GetGroundCategories() & kWeightLevel) return;
    if (m_moving && (other->GetCategoryBits() & kWeightLevel)) return;
    if (type == kWeightPlayerType) {
        gkEnvPlayer* player = LevelObjectUtil::FindPlayerOf(owner);
        int32 active = 0;
        for (int32 i = 0; i < PlayerUtil::GetPlayerCount(); ++i) active += PlayerUtil::IsPlayerInPlay(i) ? 1 : 0;
        if (active < 2 || !player || !player->IsInDeathState()) m_pressed = 1;
        if (m_waitForPlayer && !m_playerArrived) {
            m_shakeTime = kArrivalShake;
            m_playerArrived = 1;
            LevelObjectUtil::PlaySound(&m_sound, 146);
            LevelObjectUtil::PlaySound(&m_sound, 346);
        }
    }
    if (m_riderCount < kMaxRiders) m_riders[m_riderCount++] = other;
}

bool WeightedPlatform::IsBlocked() const {
    for (int32 i = 0; i < m_riderCount; ++i) {
        const auto* owner = reinterpret_cast<const tbActor*>(m_riders[i]->GetUserIndex());
        const bool player = owner && owner->GetTypeKey() == kWeightPlayerType;
        if (!player && m_riders[i]->IsTouchingCeiling() && (m_riders[i]->GetCeilingCategories() & kWeightCeilingBlock))
            return true;
    }
    return false;
}

void WeightedPlatform::SetLook(int32 look) {
    if (look == m_look) return;
    if (m_looks[m_look]) m_looks[m_look]->SetVisible(false);
    m_look = look;
    if (m_looks[m_look]) m_looks[m_look]->SetVisible(true);
    m_sound.StopAll(false);
    LevelObjectUtil::PlaySound(&m_sound, kLookSounds[look]);
}

void WeightedPlatform::Update(float dt) {
    tbSplineComponent* mover = m_spline ? m_spline->GetMover() : nullptr;
    if (mover && mover->JumpedThisFrame()) m_offset = m_restOffset;

    // Riders that stand on solid ground are not on the platform.
    for (int32 i = 0; i < m_riderCount;) {
        if (m_riders[i]->GetGroundCategories() & kWeightLevel)
            m_riders[i] = m_riders[--m_riderCount];
        else
            ++i;
    }
    for (int32 i = m_riderCount; i < kMaxRiders; ++i) m_riders[i] = nullptr;
    bool blocked = IsBlocked();
    if (m_moving && m_body && m_body->IsTouchingCeiling() && (m_body->GetCeilingCategories() & kWeightLevel))
        blocked = true;
    const f32 before = m_offset;
    if (blocked) {
        m_offset = m_prevOffset;
        m_velocity = 0.0f;
    }

    SetLook(LookFor(m_riderCount, m_offset));

    if (m_riderCount >= 2 && !blocked) {
        m_pressed = 1;
        m_velocity = SinkVelocity(m_velocity, dt, m_topSpeed);
        m_offset += dt * m_velocity;
    } else if (m_offset < 0.0f && !blocked && (m_pressed || m_restOffset >= 0.0f)) {
        m_velocity = FloatVelocity(m_velocity, dt, m_topSpeed);
        const f32 was = m_offset;
        m_offset += dt * m_velocity;
        if (m_offset >= 0.0f && was < 0.0f) {
            m_offset = 0.0f;
            LevelObjectUtil::PlaySound(&m_sound, kSurfaceSound);
        }
    }
    m_prevOffset = before;

    const f32 change = m_offset - before;
    f32 velocityX = 0.0f;
    if (m_moving) {
        if (m_playerArrived && m_shakeTime > 0.0f) {
            m_shakeTime -= dt;
            const f32 jitter = m_shakeTime > 0.0f ? tbRandom::Range(-kShakeJitter, kShakeJitter) : 0.0f;
            for (TiledRectAnimSeq* look : m_looks) {
                if (look) look->SetPosition(m_artOffset.x + jitter, m_artOffset.y, m_artOffset.z);
            }
            if (m_shakeTime <= 0.0f) m_active = 1;
        }
        if (mover) mover->SetPaused(!m_active);
        if (m_active && m_velX != 0.0f && m_body) {
            const bool wall = m_velX > 0.0f ? m_body->IsTouchingWallRight() : m_body->IsTouchingWallLeft();
            if (wall && m_bounce) m_velX = -m_velX;
            velocityX = m_velX;
        }
    } else if (m_waitForPlayer && m_playerArrived && m_shakeTime > 0.0f) {
        m_shakeTime -= dt;
        if (m_shakeTime <= 0.0f) m_active = 1;
    }

    if (mover) {
        const tbVector3 o = mover->GetOffset();
        mover->SetOffset(tbVector3(o.x, o.y + change, o.z));
    } else if (m_body) {
        if (dt == 0.0f) {
            m_body->SetPosition(m_body->GetPosition() + tbVector3(0.0f, change, 0.0f));
        } else {
            const tbVector3 velocity(velocityX, change / dt, 0.0f);
            m_body->SetVelocity(velocity);
            if (velocity.y != 0.0f || m_moving)
                m_body->AddCategoryBits(kWeightCrushing);
            else
                m_body->RemoveCategoryBits(kWeightCrushing);
        }
    }

    m_riderCount = 0;
    tbActor::Update(dt);
}
