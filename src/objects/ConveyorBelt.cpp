#include "objects/ConveyorBelt.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/WaterCascadeExplosion.h"
#include "enemies/CrowBomberPotion.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "objects/LevelObjectUtil.h"
#include "objects/Valve.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr f32 kSegmentStep = 0.8f;
constexpr f32 kSegmentDepth = -0.4f;
constexpr uint32 kCategorySolid = kPhysCategory_Level;
/// The other body lies on top when the normal points down into it.
constexpr f32 kConveyorBeltOnTop = -0.5f;
/// Characters with this actor flag bit move in the screen's scaled time.
constexpr uint32 kScaledTimeFlag = 1;

const char* const kRight[3] = {"rightLeft", "rightMid", "rightRight"};
const char* const kLeft[3] = {"leftLeft", "leftMid", "leftRight"};

int32 PositionOf(int32 index, int32 count) {
    if (index == 0) return 0;
    if (index == count - 1) return 2;
    return 1;
}

}  // namespace

int32 ConveyorBelt::SegmentCount(f32 halfWidth) {
    const int32 count = halfWidth > 0.0f ? int32(halfWidth / kSegmentStep) : 0;
    return count < kMaxAnims ? count : kMaxAnims;
}

const char* ConveyorBelt::SegmentSequence(int32 index, int32 count, bool left) {
    return (left ? kLeft : kRight)[PositionOf(index, count)];
}

f32 ConveyorBelt::SurfaceSpeed(f32 speed, f32 rampTime, bool left) {
    if (rampTime > 1.0f) return 0.0f;
    f32 surface = speed * kSurfaceFactor;
    if (rampTime > 0.0f) surface *= 1.0f - rampTime;
    return left ? -surface : surface;
}

f32 ConveyorBelt::RampedStep(f32 dt, f32 rampTime) {
    if (rampTime > 1.0f) return 0.0f;
    return rampTime > 0.0f ? dt * (1.0f - rampTime) : dt;
}

ConveyorBelt::ConveyorBelt(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size)
    : tbActor(env, spawnPoint), m_registryNode(this) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    m_halfSize = tbVector3(size.x * kPixelsToUnits * 0.5f, size.y * kPixelsToUnits * 0.5f, 0.0f);
    bool hidden = false, noClimb = false, soft = false;
    const char* centre = nullptr;
    if (spawnPoint) {
        m_speed = spawnPoint->GetPropertyFloat("speed", m_speed);
        const char* direction = spawnPoint->GetProperty("direction");
        m_reverseAtStart = (direction && std::strcmp(direction, "left") == 0) ? 1 : 0;
        m_valveName = spawnPoint->GetProperty("VALVE");
        m_waterFlag = spawnPoint->HasProperty("WATER") ? 1 : 0;
        m_boat = spawnPoint->HasProperty("BOAT") ? 1 : 0;
        m_water = (m_waterFlag || m_boat) ? 1 : 0;
        if (m_water) m_waterStop = spawnPoint->GetPropertyInt("WATER_STOP", 0);
        hidden = spawnPoint->HasProperty("VISIBLE") || m_boat;
        noClimb = spawnPoint->HasProperty("NOCLIMB");
        soft = spawnPoint->HasProperty("SOFT");
        if (spawnPoint->HasProperty("CENTER_L"))
            centre = "CENTER_L";
        else if (spawnPoint->HasProperty("CENTER_R"))
            centre = "CENTER_R";
    }
    m_left = m_reverseAtStart;
    SetPosition(position);
    if (m_halfSize.x <= 0.0f || m_halfSize.y <= 0.0f) {
        // A belt of no size would make a box Box2D refuses; nothing of it could be stood on.
        tbLog("ConveyorBelt: spawn rectangle %.1f x %.1f has no size; the belt is removed\n", size.x, size.y);
        if (spawnPoint) spawnPoint->SetPersistMode(1);
        SetFlag(kFlag_DestroyPending);
        return;
    }

    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env);
    if (world && !m_boat) {
        uint32 category = kCategorySolid | (noClimb ? kCategoryNoClimb : 0) | (soft ? kCategorySoft : 0);
        if (centre) {
            const tbVector3 bottom(position.x, position.y - m_halfSize.y, position.z);
            tbPhysicsCharacterBox2D* body =
                tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(bottom, m_halfSize));
            if (body) {
                body->m_acceleration = tbVector3();
                body->SetFlagBit(std::strcmp(centre, "CENTER_L") == 0 ? 23 : 22);
                m_pBody = body;
            }
        } else {
            m_pBody = tbPhysicsUtils::CreateBoxBody(world, this,
                                                    tbBoxBodyDef(position, m_halfSize).Filter(category, 0).Static());
            if (m_pBody) m_pBody->SetFriction(1.0f);
        }
        if (m_pBody) {
            m_pBody->SetCollisionFilter(category, 0);
            m_pBody->SetUserIndex(reinterpret_cast<intptr_t>(this));
            m_pBody->SetContactListener(this);
            m_pBody->SetCollisionFlags(4, 4);
            AttachPhysicsComponent(m_pBody, true);
        }
    }

    m_segmentCount = SegmentCount(m_halfSize.x);
    for (int32 i = 0; i < m_segmentCount; ++i) {
        const tbVector3 offset(f32(i) * kSegmentLength - m_halfSize.x, m_halfSize.y - kSegmentLength, kSegmentDepth);
        tbAnimComponent* anim = LevelObjectUtil::AddSprite(this, kBundle, offset);
        anim->PlaySequence(SegmentSequence(i, m_segmentCount, false), -1, m_speed, false);
        if (hidden) anim->SetVisible(false);
        m_segments[i] = anim;
    }
    RefreshAnims();
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env)) {
        screen->GetRegistry(gkEnv::kRegistry_ConveyorBelts).PushBack(&m_registryNode);
        if (screen->IsModeBattle()) {
            if (!m_water) m_rampTime = kBattleRampTime;
            gkEnvBattle* battle = screen->GetBattleManager();
            if (battle && battle->IsNoHazards()) {
                if (spawnPoint) spawnPoint->SetPersistMode(1);
                SetFlag(kFlag_DestroyPending);
            }
        }
    }
}

ConveyorBelt::~ConveyorBelt() { m_registryNode.Unlink(); }

void ConveyorBelt::RefreshAnims() {
    const char* const* from = m_left ? kRight : kLeft;
    const char* const* to = m_left ? kLeft : kRight;
    for (int32 i = 0; i < m_segmentCount; ++i) {
        tbAnimComponent* anim = m_segments[i];
        for (int32 k = 0; k < 3; ++k) {
            if (anim->IsPlaying(from[k])) {
                anim->PlaySequence(to[k], -1, m_speed, false);
                break;
            }
        }
    }
}

bool ConveyorBelt::IsBattleRunning() const {
    gkEnvBattle* battle = LevelObjectUtil::GetBattleManager(GetEnv());
    return battle && battle->GetBattleState() != 0;
}

void ConveyorBelt::Update(float dt) {
    if (m_valveName && !m_valveLooked) {
        m_valveLooked = 1;
        m_pValve = Valve::FindByName(GetEnv(), m_valveName);
        if (m_pValve) m_pValve->SetCullMode(tbActor::kCull_OnAreaChange);
    }
    if (LevelObjectUtil::IsBattleScreen(GetEnv())) {
        const f32 a = IsBattleRunning() ? dt : 0.0f;
        if (m_rampTime > 0.0f) m_rampTime -= a;
        dt = RampedStep(a, m_rampTime);
    }
    if (m_pValve) {
        const uint8 left = m_pValve->GetValue() <= 0.0f ? m_reverseAtStart : uint8(!m_reverseAtStart);
        if (left != m_left) {
            m_left = left;
            RefreshAnims();
        }
    }
    tbActor::Update(dt);
}

void ConveyorBelt::OnCollision(const tbCollisionContact& contact) {
    if (!(contact.normal.y < kConveyorBeltOnTop) || !contact.other) return;
    if (LevelObjectUtil::IsBattleScreen(GetEnv()) && !IsBattleRunning()) return;
    tbActor* other = reinterpret_cast<tbActor*>(contact.other->GetUserIndex());
    const int32 type = other ? other->GetTypeKey() : 0;
    const f32 surface = GetSurfaceSpeed();
    if (type == kType_Fighter120 || type == kType_Fighter121) return;
    if (type == WaterCascadeExplosion::kTypeKey) {
        static_cast<WaterCascadeExplosion*>(other)->OnConveyor(surface >= 0.0f ? 1 : -1);
        return;
    }
    if (m_water && type == CrowBomberPotion::kTypeKey) {
        // The lizard man's ball shares the bottle's key; only a bottle shatters.
        if (auto* bottle = dynamic_cast<CrowBomberPotion*>(other)) {
            bottle->Shatter(m_waterStop);
            return;
        }
    }
    if (m_water && s_waterBreak && s_waterBreak(other)) return;
    if (!tbPhysicsCharacterBox2D::IsCharacter(contact.other)) {
        contact.other->SetVelocityX(surface);
        contact.other->SetAwake(true);
        return;
    }
    if (type == kType_Player) {
        if (gkEnvPlayer* player = LevelObjectUtil::FindPlayerOf(other)) {
            if (player->ApplyConveyor(this, surface)) return;
        }
    }
    f32 push = surface;
    if (other && (other->GetFlags() & (1u << kScaledTimeFlag)) != 0) {
        if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) push *= screen->GetSpeedFactor();
    }
    contact.other->AddMovementX(push);
}
