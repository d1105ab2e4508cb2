#include "enemies/BigBug.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr uint32 kHit_Ordinary = 65;
constexpr uint32 kCategory_Body = kPhysCategory_Platform, kMask_Body = kPhysCategory_Level;
constexpr uint32 kCategory_Player = kPhysCategory_Player, kCategory_Level = kPhysCategory_Level;
constexpr int32 kBigBugPlayerTypeKey = 1;
constexpr f32 kGooShiftX = 0.6f, kGooLift = 0.05f, kAltGooOffsetY = 1.6f;
constexpr uint8 kSquishSteps = 6;
constexpr f32 kSquishInterval = 0.05f;
constexpr f32 kRouteHeight = 9.6f;
constexpr f32 kBigBugRunAnimSpeed = 2.0f, kBigBugFallAnimSpeed = 4.0f;
constexpr f32 kIdleGroundGrace = 0.2f;

/// A marker's named number; a missing one reads as 0.
f32 BigBugMarkerFloat(const tbSpawnMarker& marker, const char* name) {
    const tbProperty* p = tbPropertyList::Find(marker.m_properties, marker.m_propertyCount, tbHash::HashString(name));
    return (p && p->m_text) ? f32(std::strtod(p->m_text, nullptr)) : 0.0f;
}

int32 MarkerInt(const tbSpawnMarker& marker, const char* name) {
    const tbProperty* p = tbPropertyList::Find(marker.m_properties, marker.m_propertyCount, tbHash::HashString(name));
    return (p && p->m_text) ? int32(std::strtol(p->m_text, nullptr, 10)) : 0;
}

f32 ClampSpeed(f32 value, f32 fallback) {
    if (value == 0.0f) return fallback;
    if (value < BigBug::kMinSpeed) return BigBug::kMinSpeed;
    if (value > BigBug::kMaxSpeed) return BigBug::kMaxSpeed;
    return value;
}

bool SameVector(const tbVector3& a, const tbVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

BigBug::BigBug(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extent)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    uint32 gooMask = kGooMask;
    if (spawnPoint) {
        m_running = spawnPoint->GetPropertyBool("RUN");
        m_walkSpeed = ClampSpeed(spawnPoint->GetPropertyFloat("WALK_SPEED", 0.0f), m_walkSpeed);
        m_runSpeed = ClampSpeed(spawnPoint->GetPropertyFloat("RUN_SPEED", 0.0f), m_runSpeed);
        if (spawnPoint->HasProperty("NO_GOO_CHANGE")) gooMask = 0;
        m_markerGroup = spawnPoint->GetPropertyInt("INDEX_GROUP", -1);
    }
    SetCullMode(kCull_OnAreaChange);
    m_state.SetState(kBug_Idle);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, 2.0f));
    anim->PlaySequence("idle", -1, 1.0f, true);
    if (extent.x < 0.0f) FaceLeft();
    const uint32 hero = g_saveSlot.uPlayerType;
    const bool alt = hero == kPlayerType_Devedid || hero == kPlayerType_Zova;
    const char* node = alt ? "world_collision_ex" : "world_collision";
    const tbVector3 gooOffset(0.0f, alt ? kAltGooOffsetY : 0.0f, 0.0f);
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    tbPhysicsCharacterBox2D* body = world ? tbPhysicsUtils::CreateCharacterFromAnimShape(
                                                world, this, tbAnimShapeBodyDef(position, anim, node).Gravity(1.0f))
                                          : nullptr;
    if (body) {
        body->SetTargetTransform(&GetTransform());
        body->SetCollisionFilter(kCategory_Body, kMask_Body);
        body->SetContactListener(this);
        body->m_pusher = 1;
        AttachPhysicsComponent(body, true);
        m_pBody = body;
    } else {
        tbLog("BigBug: the bundle has no \"%s\"; the bug has no body\n", node);
    }
    if (body && anim->HasNode("goo_collision")) {
        tbVector3 p = anim->GetRectNodePosition("goo_collision");
        const tbVector3 s = anim->GetRectNodeSize("goo_collision");
        if (IsFacingLeft()) p.x = -p.x;
        const tbVector3 at = GetPosition();
        const f32 h = body->GetHalfExtents().y;
        const tbVector3 centre(at.x + p.x - kGooShiftX + gooOffset.x, at.y + p.y + kGooLift + gooOffset.y - h,
                               at.z + p.z + gooOffset.z);
        m_goo = tbPhysicsUtils::CreateCharacterBody(
            world, nullptr, tbCharacterBodyDef(centre - tbVector3(0.0f, s.y, 0.0f), s).Gravity(1.0f).PlaceBody());
        if (m_goo) {
            m_goo->SetPosition(centre);
            m_goo->SetUserIndex(reinterpret_cast<intptr_t>(this));
            m_goo->SetCollisionFilter(kGooCategory, gooMask);
            m_goo->SetContactListener(this);
            m_goo->m_pusher = 1;
            m_goo->SetShouldCollide(&GooContactFilter);
            m_goo->m_attachedTo = body;
            AddComponent(m_goo, true);
        }
    } else if (body) {
        // A bundle without the goo's rectangle makes a plain bug that carries nothing.
        tbLog("BigBug: the bundle has no \"goo_collision\"; the bug carries no goo platform\n");
    }
    if (world) {
        m_sensor = tbPhysicsUtils::CreateBoxComponent(GetPosition(), tbVector3(kSensorHalfX, kSensorHalfY, 1.0f), world,
                                                      reinterpret_cast<intptr_t>(this), false);
        if (m_sensor) {
            m_sensor->SetCollisionFilter(0, kCategory_Level);
            m_sensor->SetContactListener(this);
            AddComponent(m_sensor, true);
        }
    }
    m_speed = ApplyFacing(m_running ? m_runSpeed : m_walkSpeed);
    m_nextSpeed = 0.0f;
    m_combat.Init(env, anim, 1.0f, 2, 0);
    SetEnemyFlags(kEnemyFlag_NoCrush | kEnemyFlag_HazardProof);
    InitPhysics();
}

BigBug::~BigBug() = default;

uint32 BigBug::GetHitFlags(const AttackData&) { return kHit_Ordinary; }

void BigBug::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

bool BigBug::GooContactFilter(tbPhysicsComponentBox2D*, tbPhysicsComponentBox2D* other, const tbVector3&) {
    const auto* owner = other ? reinterpret_cast<const tbActor*>(other->GetUserIndex()) : nullptr;
    return !(owner && owner->GetTypeKey() == kBigBugPlayerTypeKey);
}

void BigBug::SetMarkers(const tbSpawnMarker* markers, uint32 count) {
    m_ownMarkers = markers;
    m_ownMarkerCount = markers ? count : 0;
    m_hasOwnMarkers = true;
}

const tbSpawnMarker* BigBug::Markers(uint32* count) const {
    *count = 0;
    if (m_hasOwnMarkers) {
        *count = m_ownMarkerCount;
        return m_ownMarkers;
    }
    const gkEnv* screen = GetScreen();
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (!spawns || spawns->GetMarkerCount() == 0) return nullptr;
    *count = spawns->GetMarkerCount();
    return spawns->GetMarker(0);
}

tbVector3 BigBug::FindNearestMarker(const tbVector3& position, f32 direction) {
    uint32 count = 0;
    const tbSpawnMarker* markers = Markers(&count);
    // The marks follow the route, however long it is.
    if (m_markerUsed.size() < count) m_markerUsed.resize(count, false);
    tbVector3 result;
    f32 best = FLT_MAX;
    int32 bestIndex = -1;
    for (uint32 i = 0; i < count; ++i) {
        if (m_markerUsed[i]) continue;
        const tbSpawnMarker& marker = markers[i];
        const f32 dir = BigBugMarkerFloat(marker, "Dir");
        if (dir != 0.0f && dir != direction) continue;
        const f32 d = std::fabs(marker.m_position.x - position.x);
        const bool onSide = direction > 0.0f   ? marker.m_position.x > position.x
                            : direction < 0.0f ? marker.m_position.x < position.x
                                               : true;
        if (d < best && onSide) {
            m_nextSpeed = BigBugMarkerFloat(marker, "Speed");
            best = d;
            result = marker.m_position;
            bestIndex = int32(i);
        }
    }
    if (bestIndex >= 0) m_markerUsed[size_t(bestIndex)] = true;
    return result;
}

tbVector3 BigBug::FindGroupMarker(int32 index) {
    uint32 count = 0;
    const tbSpawnMarker* markers = Markers(&count);
    for (uint32 i = 0; i < count; ++i) {
        if (MarkerInt(markers[i], "Group") == m_markerGroup && MarkerInt(markers[i], "Index") == index) {
            m_nextSpeed = BigBugMarkerFloat(markers[i], "Speed");
            return markers[i].m_position;
        }
    }
    return tbVector3();
}

void BigBug::OnCollision(const tbCollisionContact& contact) {
    // The sensor's contacts are heard here: its contact word is cleared before the state runs.
    if (m_sensor && contact.self == m_sensor) {
        if (contact.otherShape.GetCategoryBits() & kCategory_Level) m_sensorMetLevel = true;
        return;
    }
    if (!contact.other || (contact.other->GetCategoryBits() & kCategory_Player) == 0) return;
    if (m_state.GetState() == kBug_Idle && m_state.GetPreviousState() != kBug_Walk) m_state.SetState(kBug_Walk);
    if (contact.ownShape.GetCategoryBits() & kGooCategory) {
        m_squishSteps = kSquishSteps;
        m_squishTimer = 0.0f;
    }
}

void BigBug::FollowWithGoo() {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!m_goo || !body) return;
    m_goo->SetVelocity(body->GetVelocity());
    m_goo->m_acceleration = body->m_acceleration;
    m_goo->SetMovement(body->GetMovement());
}

void BigBug::UpdateSquish(f32 dt) {
    if (m_squishSteps == 0) return;
    m_squishTimer -= dt;
    if (m_squishTimer > 0.0f) return;
    --m_squishSteps;
    m_squishTimer = kSquishInterval;
    static const char* const kSwaps[][2] = {
        {"walkSquish", "walk"}, {"walk", "walkSquish"}, {"idle", "idleSquish"}, {"idleSquish", "idle"}};
    for (const auto& swap : kSwaps) {
        if (m_pAnim->IsPlaying(swap[0])) {
            m_pAnim->SetSequenceByName(swap[1]);
            break;
        }
    }
}

void BigBug::OnEnterState() {
    switch (m_state.GetState()) {
        case kBug_Idle:
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            if (tbPhysicsCharacterBox2D* body = GetCharacter()) {
                tbVector3 v = body->GetVelocity();
                v.x = 0.0f;
                body->SetVelocity(v);
            }
            break;
        case kBug_Walk:
            m_pAnim->PlaySequence("walk", -1, 1.0f);
            m_target = m_markerGroup >= 1 ? FindGroupMarker(m_markerIndex)
                                          : FindNearestMarker(GetPosition(), m_speed >= 0.0f ? 1.0f : -1.0f);
            break;
        case kBug_Fall:
            m_pAnim->PlaySequence("walk", -1, kBigBugFallAnimSpeed, true);
            if (m_goo) m_goo->RemoveMaskBits(kGooMask);
            break;
        case kState_Death:
            m_pAnim->SetSpeed(0.0f);
            EnemyEntity::OnEnterState();
            break;
        default: break;
    }
    FollowWithGoo();
}

void BigBug::Walk() {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!body) return;
    if (!body->IsOnGround()) m_state.SetState(kBug_Fall);
    const bool route = m_markerGroup >= 1;
    const f32 reach = route ? 0.0f : kSensorHalfX;
    const tbVector3 at = GetPosition();
    const bool heightOk = !route || std::fabs(m_target.y - at.y) < kRouteHeight;
    if (!SameVector(m_target, tbVector3()) && heightOk &&
        ((m_speed > 0.0f && at.x + reach >= m_target.x) || (m_speed < 0.0f && at.x - reach <= m_target.x))) {
        if (m_nextSpeed != 0.0f) {
            m_speed = m_nextSpeed;
            m_nextSpeed = 0.0f;
            f32 animSpeed = std::fabs(m_speed) > m_walkSpeed ? kBigBugRunAnimSpeed : 1.0f;
            // It never turns round: against its facing it walks backwards.
            if ((IsFacingRight() && m_speed < 0.0f) || (IsFacingLeft() && m_speed > 0.0f)) animSpeed = -animSpeed;
            m_pAnim->SetSpeed(animSpeed);
        } else {
            m_running = !m_running;
            m_speed = (m_speed >= 0.0f ? 1.0f : -1.0f) * (m_running ? m_runSpeed : m_walkSpeed);
            m_pAnim->SetSpeed(m_running ? kBigBugRunAnimSpeed : 1.0f);
        }
        tbVector3 next;
        if (route) {
            next = FindGroupMarker(m_markerIndex + 1);
            ++m_markerIndex;
        } else {
            next = FindNearestMarker(at, m_speed >= 0.0f ? 1.0f : -1.0f);
        }
        m_target = SameVector(next, m_target) ? tbVector3() : next;
    }
    tbVector3 v = body->GetVelocity();
    v.x = m_speed;
    body->SetVelocity(v);
    if (m_sensorMetLevel) m_state.SetState(kBug_Idle);
}

void BigBug::UpdateState() {
    if (m_sensor) m_sensor->SetPosition(GetPosition());
    UpdateSquish(m_state.GetDeltaTime());
    tbPhysicsCharacterBox2D* body = GetCharacter();
    switch (m_state.GetState()) {
        case kBug_Idle:
            if (body && m_state.GetTimeInState() > kIdleGroundGrace && !body->IsOnGround()) {
                m_state.SetState(kBug_Fall);
            } else if (body && (body->GetContactFlags() & kCategory_Player) &&
                       m_state.GetPreviousState() != kBug_Walk) {
                m_state.SetState(kBug_Walk);
            }
            break;
        case kBug_Walk: Walk(); break;
        case kBug_Fall: break;
        default: EnemyEntity::UpdateState(); break;
    }
    m_sensorMetLevel = false;
    FollowWithGoo();
}
