#include "objects/Rowboat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/LightningFlashComponent.h"
#include "framework/EntityFactory.h"
#include "framework/ItemDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/ConveyorBelt.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbShapeQuery.h"
#include "pickups/Pickup.h"
#include "player/AutoScrollBoundsComponent.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "player/WaterLayer.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kRowboatSpriteOffset(0.0f, 0.0f, -0.6f);
const tbVector3 kRowboatAppleOffset(0.0f, 0.0f, 4.0f);
const tbVector3 kRowboatWaterSensor(0.1f, 0.1f, 0.5f);
const tbVector3 kRowboatWaterProbe(1.0f, 0.4f, 0.5f);
const char* const kRowboatColliderNodes[Rowboat::kColCount] = {"world_collision", "world_collision1",
                                                               "world_collision2", "world_collision3"};
const char* const kRowboatAttackLeft[] = {"attack_collision_left"};
const char* const kRowboatAttackRight[] = {"attack_collision_right"};
/// The bash: a heavy shove that knocks along x.
constexpr AttackDef kRowboatBash = {100.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.5f, 0, nullptr, 0.0f};
constexpr f32 kRowboatStopWindow = 0.1f;
constexpr f32 kRowboatWaveGain = 70.0f;
constexpr f32 kRowboatSpillSpeed = 10.0f;
constexpr f32 kRowboatSpillShake = 0.1f;
constexpr f32 kRowboatWobble = 20.0f, kRowboatWobbleScale = 0.1f;
constexpr f32 kRowboatBossRise = 4.8f, kRowboatBossAbove = 1.4f, kRowboatBossDrop = 3.84f;
constexpr f32 kRowboatRiseCap = 5.0f, kRowboatSinkCap = -3.75f, kRowboatSinkBelowLayer = 5.0f;
constexpr f32 kRowboatSitSpeed = -4.0f;
constexpr f32 kRowboatAppleGravity = 2.5f, kRowboatAppleDelay = 1.0f;
constexpr int32 kRowboatSplashA = 439, kRowboatSplashB = 437;
constexpr f32 kRowboatBeltDepth = 10.0f;
constexpr f32 kRowboatColliderDepth = 0.5f;

f32 RowboatSign(f32 v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }
f32 RowboatClamp(f32 v, f32 limit) { return std::max(-limit, std::min(limit, v)); }

tbShape BodyBox(const tbPhysicsComponentBox2D* body) {
    const tbVector3 h = body->GetHalfExtents();
    return tbShape(body->GetPosition(), h.x, h.y, h.z);
}

}  // namespace

Rowboat::Rowboat(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents)
    : tbActor(env, spawnPoint), m_registryNode(static_cast<gkEnvRowboat*>(this)) {
    SetTypeKey(kTypeKey);
    m_screen = LevelObjectUtil::GetGameplayScreen(env);
    tbVector3 at = position;
    const bool flipped = extents.y < 0.0f;
    if (spawnPoint) {
        // Of the boats sharing a group, only the first made takes part.
        const char* group = spawnPoint->GetProperty("SPAWNIFNONE");
        if (group && m_screen) {
            tbListIterator it(m_screen->GetRegistry(gkEnv::kRegistry_Rowboats));
            while (gkEnvRowboat* other = it.NextItem<gkEnvRowboat>()) {
                if (std::strcmp(static_cast<Rowboat*>(other)->GetSpawnGroup(), group) == 0)
                    SetFlag(kFlag_DestroyPending);
            }
        }
        if (spawnPoint->HasProperty("SPAWNBOSS") && m_screen) {
            bool any = false;
            f32 lowest = 0.0f;
            for (int32 i = 0; i < gkEnv::kPlayerMax; ++i) {
                gkEnvPlayer* player = m_screen->GetPlayer(i);
                if (!player || !player->IsActive()) continue;
                const f32 y = player->GetActor()->GetPosition().y;
                lowest = any ? std::min(lowest, y) : y;
                any = true;
            }
            if (any && at.y + kRowboatBossRise > lowest - kRowboatBossAbove) {
                SetCullMode(kCull_OnAreaChange);
                at.y = lowest - kRowboatBossAbove - kRowboatBossDrop;
            }
        }
        m_hasApples = spawnPoint->HasProperty("APPLE") ? 1 : 0;
    }
    SetPosition(at);
    if (flipped) GetTransform().SetScale(tbVector3(1.0f, -1.0f, 1.0f));

    m_anim = LevelObjectUtil::AddSprite(this, kBundle, kRowboatSpriteOffset);
    m_anim->PlaySequence(spawnPoint && spawnPoint->HasProperty("LONG") ? "idle_long" : "idle", -1, 1.0f, false);
    if (m_hasApples) {
        m_apples = LevelObjectUtil::AddSprite(this, kBundle, kRowboatAppleOffset);
        m_apples->PlaySequence("apples", -1, 1.0f, false);
        m_appleRest = kRowboatAppleOffset;
    }
    BuildColliders(at, flipped);
    m_startOffset = m_anim->GetOffset();

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_anim, 1.0f, 0, 0);
    m_combat->SetOwnerEntity(this);
    m_combat->SetAttackShapeCount(1);
    m_combat->SetAttack(kRowboatBash);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->SetFollowFacing(false);

    // The storm's flashes light the boat, unless the level says otherwise.
    m_lightning = new LightningFlashComponent(this);
    m_lightning->SetTargets(this, m_anim, nullptr);
    if (spawnPoint && spawnPoint->HasProperty("IGNORELIGHTNING")) m_lightning->SetEnabled(false);
    AddComponent(m_lightning, true);

    EntitySplineParams params;
    params.m_offset = at - position;
    if (EntitySplineComponent* path = new (std::nothrow) EntitySplineComponent(this, params)) AddComponent(path, true);

    if (m_screen && m_colliders[0]) {
        m_waterListener =
            new WaterListener(m_screen, this, m_colliders[0], kRowboatWaterSensor, WaterListener::kOption_None);
        AddComponent(m_waterListener, true);
    }
    // A boat that takes no part stays off the screen's list.
    if (m_screen && !IsDestroyPending()) m_screen->GetRegistry(gkEnv::kRegistry_Rowboats).PushBack(&m_registryNode);
    m_scrollPusher = new AutoScrollBoundsComponent();
    AddComponent(m_scrollPusher, true);
    m_scrollPusher->Bind(env, m_colliders[0]);
    m_lastX = m_colliders[0] ? m_colliders[0]->GetPosition().x : at.x;
}

Rowboat::~Rowboat() {
    m_registryNode.Unlink();
    if (m_screen && m_screen->GetTransitionCarrier() == this) m_screen->SetTransitionCarrier(nullptr);
}

const char* Rowboat::GetSpawnGroup() const {
    const char* group = GetSpawnPoint() ? GetSpawnPoint()->GetProperty("SPAWNIFNONE") : nullptr;
    return group ? group : "";
}

void Rowboat::BuildColliders(const tbVector3& position, bool flipped) {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world) {
        tbLog("Rowboat: a screen without physics; the boat floats without a body\n");
        return;
    }
    tbAnimComponent::RectNodeFields main = {};
    tbAnimComponent::ReadRectNode(m_anim->GetNodeProperty(kRowboatColliderNodes[0]), &main);
    m_colliders[0] = tbPhysicsUtils::CreateCharacterFromAnimShape(
        world, this, tbAnimShapeBodyDef(position, m_anim, kRowboatColliderNodes[0]));
    if (tbPhysicsCharacterBox2D* body = m_colliders[0]) {
        body->m_acceleration = tbVector3(0.0f, kDryGravity, 0.0f);
        body->SetContactListener(this);
        body->SetShouldCollide(&Rowboat::ShouldCollide);
        AttachPhysicsComponent(body, true);
        body->SetCollisionFilter(0, kBlockMask);
    }
    for (int32 i = 1; i < kColCount; ++i) {
        tbAnimComponent::RectNodeFields rect = {};
        if (!tbAnimComponent::ReadRectNode(m_anim->GetNodeProperty(kRowboatColliderNodes[i]), &rect)) continue;
        tbVector3 offset((rect.x - main.x) * kPixelsToUnits, (rect.y - main.y) * kPixelsToUnits, 0.0f);
        if (flipped) offset = tbVector3() - offset;
        const tbVector3 half(std::fabs(rect.extentX) * kPixelsToUnits, std::fabs(rect.extentY) * kPixelsToUnits,
                             kRowboatColliderDepth);
        tbPhysicsCharacterBox2D* body =
            tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(position + offset, half).PlaceBody());
        if (!body) continue;
        body->m_pusher = 1;
        body->m_acceleration = tbVector3();
        body->SetContactListener(this);
        body->SetShouldCollide(&Rowboat::ShouldCollide);
        AddComponent(body, true);
        body->SetCollisionFilter(kColliderCategory, 0);
        m_colliders[i] = body;
        m_colliderOffsets[i] = offset;
    }
}

bool Rowboat::ShouldCollide(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other, const tbVector3&) {
    const tbActor* mine = self ? reinterpret_cast<const tbActor*>(self->GetUserIndex()) : nullptr;
    const tbActor* theirs = other ? reinterpret_cast<const tbActor*>(other->GetUserIndex()) : nullptr;
    return !(theirs && theirs->GetTypeKey() == kTypeKey && theirs == mine);
}

void Rowboat::GetBox(tbShape& out) const {
    if (!m_colliders[0]) {
        out = tbShape(GetPosition(), 0.0f, 0.0f, 0.0f);
        return;
    }
    out = BodyBox(m_colliders[0]);
}

void Rowboat::GetWideBox(tbShape& out) const {
    GetBox(out);
    const tbVector3 h = out.GetHalfExtentsRef();
    out = tbShape(out.GetCenterRef(), h.x + 1.0f, h.y, h.z);
}

bool Rowboat::IsPlayerInBox(gkEnvPlayer* player) const {
    if (!player || !player->GetActor()) return false;
    tbShape box;
    GetBox(box);
    // A player without a body of its own counts by where it stands.
    const tbPhysicsComponentBox2D* body = player->GetBody();
    return body ? box.Overlaps(BodyBox(body))
                : box.Overlaps2D(tbShape(player->GetActor()->GetPosition(), 0.0f, 0.0f, 0.0f));
}

bool Rowboat::IsPlayerAboard() const {
    if (!m_screen) return false;
    for (int32 i = 0; i < gkEnv::kPlayerMax; ++i) {
        gkEnvPlayer* player = m_screen->GetPlayer(i);
        if (player && player->IsActive() && IsPlayerInBox(player)) return true;
    }
    return false;
}

f32 Rowboat::GetInnerLeftX() const {
    const tbPhysicsComponentBox2D* wall = m_colliders[kLeftWall];
    if (!wall) return GetPosition().x;
    return wall->GetPosition().x + wall->GetHalfExtents().x + kNudge;
}

f32 Rowboat::GetInnerRightX() const {
    const tbPhysicsComponentBox2D* wall = m_colliders[kRightWall];
    if (!wall) return GetPosition().x;
    return wall->GetPosition().x - wall->GetHalfExtents().x - kNudge;
}

bool Rowboat::IsInWater() const { return m_waterListener && m_waterListener->IsInWater(); }

bool Rowboat::OnPlayerBash(gkEnvPlayer* basher, f32 basherX, f32, f32, f32 direction) {
    const f32 left = m_colliders[kLeftWall] ? m_colliders[kLeftWall]->GetPosition().x : GetPosition().x;
    const f32 right = m_colliders[kRightWall] ? m_colliders[kRightWall]->GetPosition().x : GetPosition().x;
    const bool aboard = basherX >= left && basherX <= right;
    const f32 topSpeed = (IsInWater() && !aboard) ? kTopSpeedFromWater : kTopSpeed;
    if (m_bashTimer <= 0.0f) {
        m_velocity.x = RowboatClamp(m_velocity.x - direction * topSpeed, kTopSpeed);
        m_shoveDir = -direction;
        AttackData& attack = m_combat->GetAttackData();
        attack.SetKnockbackDir(tbVector3(-direction, 0.0f, 0.0f));
        if (m_shoveDir < 0.0f) {
            m_combat->SetAttackBoxNames(kRowboatAttackLeft);
        } else {
            m_combat->SetAttackBoxNames(kRowboatAttackRight);
        }
        attack.SetPlayerIndex(basher ? basher->GetPlayerIndex() : -1);
    }
    m_appleShakeTime = kAppleShakeTime;
    m_bashTimer = kBashTime;
    if (m_hasApples) BurstApples(1 + int32(tbRandom::Next() & 1), 20.0f, 15.0f);
    m_bashed = 1;
    return !aboard;
}

void Rowboat::BurstApples(int32 count, f32 launchYMin, f32 launchYSpread) {
    tbEnv* env = GetEnv();
    if (!env) return;
    for (int32 i = 0; i < count; ++i) {
        const tbVector3 at =
            GetPosition() + tbVector3(tbRandom::Range(-1.0f, 1.0f), 1.1f + tbRandom::Float(0.3f), 0.0f);
        tbActor* actor = EntityFactory::CreateItemPickup(env, nullptr, ItemDefines::kItem_Apple, at);
        Pickup* apple = dynamic_cast<Pickup*>(actor);
        if (!apple) {
            tbLog("Rowboat: no apple pickup could be made; the apple is lost\n");
            delete actor;
            continue;
        }
        apple->Launch(tbVector3(tbRandom::Float(30.0f) - 15.0f, tbRandom::Float(launchYSpread) + launchYMin, 0.0f));
        if (apple->GetPhysics()) apple->GetPhysics()->SetGravityScale(kRowboatAppleGravity);
        apple->SetCollectDelay(kRowboatAppleDelay);
        env->AddActor(actor);
    }
}

void Rowboat::Shove(f32 force) {
    const f32 dt = GetDeltaTime();
    m_waveVelocity.x = RowboatClamp(m_waveVelocity.x + dt * force * kRowboatWaveGain, kTopSpeed);
    if (RowboatSign(m_waveVelocity.x) != RowboatSign(m_velocity.x)) {
        m_waveVelocity.x = RowboatClamp(m_waveVelocity.x - m_velocity.x, kTopSpeed);
        m_velocity.x = 0.0f;
    }
    m_shoveDir = force;
}

void Rowboat::Push(f32 strength) {
    m_waveVelocity.x = RowboatClamp(m_waveVelocity.x + strength, kTopSpeed);
    m_shoveDir = strength;
}

void Rowboat::MoveAlong(const tbVector3& from, const tbVector3& to, f32 fraction) {
    if (m_apples) {
        m_apples->SetVisible(m_hasApples != 0);
        m_apples->SetOffset(m_appleRest);
    }
    m_appleShakeTime = 0.0f;
    if (fraction < m_travelFraction) m_travelFraction = 0.0f;
    const tbVector3 move = (to - from) * (fraction - m_travelFraction);
    // The actor carries the main body; the other colliders move by themselves.
    for (int32 i = 1; i < kColCount; ++i) {
        if (m_colliders[i]) m_colliders[i]->SetPosition(m_colliders[i]->GetPosition() + move);
    }
    SetPosition(GetPosition() + move);
    m_bashTimer = 0.0f;
    const f32 sign = RowboatSign(to.x - from.x);
    m_velocity.x = kTransitSpeed * sign;
    m_accel.x = 0.0f;
    m_shoveDir = sign;
    m_travelFraction = fraction;
}

void Rowboat::FollowRoomTransition(gkEnvPlayer*, bool, const tbVector3& from, const tbVector3& to, f32 progress) {
    MoveAlong(from, to, progress);
}

void Rowboat::NudgeRidersInside() {
    if (!m_screen) return;
    const f32 left = GetInnerLeftX(), right = GetInnerRightX();
    for (int32 i = 0; i < gkEnv::kPlayerMax; ++i) {
        gkEnvPlayer* player = m_screen->GetPlayer(i);
        if (!player || !player->IsActive() || !IsPlayerInBox(player)) continue;
        tbActor* actor = player->GetActor();
        const f32 x = actor->GetPosition().x;
        if (x < left) actor->SetPosition(actor->GetPosition() + tbVector3(kNudge, 0.0f, 0.0f));
        if (x > right) actor->SetPosition(actor->GetPosition() - tbVector3(kNudge, 0.0f, 0.0f));
        if (tbPhysicsComponentBox2D* body = player->GetBody()) body->SetPosition(actor->GetPosition());
    }
}

void Rowboat::SpillApples() {
    if (!m_hasApples) return;
    BurstApples(kSpillCount, 28.0f, 10.0f);
    m_velocity.x = RowboatClamp(m_velocity.x, kRowboatSpillSpeed);
    m_hasApples = 0;
    m_accel.x = 0.0f;
    m_appleShakeTime = kRowboatSpillShake;
}

void Rowboat::UpdateAppleShake(f32 dt) {
    if (m_appleShakeTime <= 0.0f || !m_apples) return;
    m_appleShakeTime -= dt;
    if (m_appleShakeTime > 0.0f) {
        m_appleWobble += dt;
        const f32 wobble = std::sin(m_appleWobble * kRowboatWobble * 3.0f) * kRowboatWobble;
        m_apples->SetOffset(m_appleRest + tbVector3(wobble * kRowboatWobbleScale * 0.05f, 0.0f, 0.0f));
        return;
    }
    m_appleShakeTime = 0.0f;
    m_apples->SetVisible(m_hasApples != 0);
    m_apples->SetOffset(m_appleRest);
}

void Rowboat::UndoSqueeze() {
    if (!m_screen) return;
    for (int32 i = 0; i < gkEnv::kPlayerMax; ++i) {
        gkEnvPlayer* player = m_screen->GetPlayer(i);
        const tbPhysicsComponentBox2D* body = player && player->IsActive() ? player->GetBody() : nullptr;
        if (!body || !IsPlayerInBox(player)) continue;
        if (!(body->IsTouchingWallLeft() && body->IsTouchingWallRight())) continue;
        for (tbPhysicsCharacterBox2D* collider : m_colliders) {
            if (collider) collider->SetPosition(collider->GetPosition() - m_lastStep);
        }
        return;
    }
}

void Rowboat::BlockAtWalls() {
    for (const tbPhysicsCharacterBox2D* body : m_colliders) {
        if (!body) continue;
        const bool left = body->IsTouchingWallLeft() && (body->GetWallCategories(true) & kBlockMask) != 0;
        const bool right = body->IsTouchingWallRight() && (body->GetWallCategories(false) & kBlockMask) != 0;
        const f32 bodyVX = body->GetVelocity().x;
        if (left && (m_waveVelocity.x < 0.0f || m_velocity.x < 0.0f || bodyVX < 0.0f)) {
            m_waveVelocity.x = m_velocity.x = 0.0f;
            m_accel.x = 0.0f;
        }
        if (right && (m_waveVelocity.x > 0.0f || m_velocity.x > 0.0f || bodyVX > 0.0f)) {
            m_waveVelocity.x = m_velocity.x = 0.0f;
            m_accel.x = 0.0f;
        }
    }
}

bool Rowboat::HasStopped(f32 velocity) const {
    // Braked to nothing, or through it: braking any further would push it back the other way.
    return (velocity <= kRowboatStopWindow && velocity >= -kRowboatStopWindow) ||
           (m_shoveDir > 0.0f && velocity < 0.0f) || (m_shoveDir < 0.0f && velocity > 0.0f);
}

void Rowboat::Brake(f32 dt) {
    m_accel.x = m_shoveDir * (IsInWater() ? kBrakeInWater : kBrakeDry);
    if (m_drift.x != 0.0f) m_accel.x *= 2.0f;
    if (HasStopped(m_velocity.x)) {
        m_velocity.x = 0.0f;
        m_accel.x = 0.0f;
        m_combat->SetAttackMask(0);
    }
    m_velocity.x += m_accel.x * dt * 0.5f;
    m_step = m_velocity * dt;
    m_velocity.x += m_accel.x * dt * 0.5f;
}

void Rowboat::Drift() {
    m_drift = tbVector3();
    if (!m_screen || !m_colliders[0]) return;
    const tbVector3 centre = m_colliders[0]->GetPosition();
    const tbVector3 half = m_colliders[0]->GetHalfExtents();
    const tbShape box(centre, half.x, half.y, kRowboatBeltDepth);
    tbListIterator it(m_screen->GetRegistry(gkEnv::kRegistry_ConveyorBelts));
    while (ConveyorBelt* belt = it.NextItem<ConveyorBelt>()) {
        const tbVector3& h = belt->GetHalfSize();
        if (!box.Overlaps(tbShape(belt->GetPosition(), h.x, h.y, kRowboatBeltDepth))) continue;
        const f32 s = belt->GetSurfaceSpeed();
        if (s > 0.0f && m_drift.x > 0.0f) {
            m_drift.x = std::max(m_drift.x, s);
        } else if (s < 0.0f && m_drift.x < 0.0f) {
            m_drift.x = std::min(m_drift.x, s);
        } else {
            m_drift.x += s;
        }
    }
}

bool Rowboat::Float(f32 dt) {
    tbPhysicsCharacterBox2D* body = m_colliders[0];
    if (!body) return false;
    if (!IsInWater()) {
        body->m_acceleration.y = kDryGravity;
        return false;
    }
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    tbShapeQuery found;
    const tbVector3 at = body->GetPosition();
    if (world)
        world->QueryShapeInto(found, tbShape(at, kRowboatWaterProbe.x, kRowboatWaterProbe.y, kRowboatWaterProbe.z),
                              WaterLayer::kWaterCategory, false, false, 0);
    f32 rise = 0.0f;
    f32 layerStepY = 0.0f;
    if (found.m_count > 0 && found.m_found[0] && dt != 0.0f) {
        const tbPhysicsComponentBox2D* water = found.m_found[0];
        if (const WaterLayer* layer = WaterLayer::FindByBody(water)) {
            layerStepY = layer->m_lastStep.y;
            rise = layerStepY / dt;
        }
        const f32 top = water->GetPosition().y + water->GetHalfExtents().y;
        const f32 y = at.y;
        if ((top <= y + rise + 0.01f || top <= y) && top + 1.0f >= y && body->GetVelocity().y >= kRowboatSitSpeed) {
            body->m_acceleration.y = 0.0f;
            tbVector3 v = body->GetVelocity();
            v.y = 0.0f;
            body->SetVelocity(v);
            MoveByVelocity(tbVector3(0.0f, (top - y) / dt, 0.0f));
            return true;
        }
    }
    body->m_acceleration.y = kRiseGravity;
    tbVector3 v = body->GetVelocity();
    const f32 low = layerStepY < 0.0f ? rise - kRowboatSinkBelowLayer : kRowboatSinkCap;
    v.y = std::max(low, std::min(kRowboatRiseCap, v.y));
    body->SetVelocity(v);
    return false;
}

void Rowboat::FollowMainBody() {
    tbPhysicsCharacterBox2D* main = m_colliders[0];
    if (!main) return;
    // The colliders collide with nothing: given the main body's motion, the character pass
    // moves them exactly as far.
    for (int32 i = 1; i < kColCount; ++i) {
        tbPhysicsCharacterBox2D* body = m_colliders[i];
        if (!body) continue;
        body->SetPosition(main->GetPosition() + m_colliderOffsets[i]);
        body->SetVelocity(main->GetVelocity());
        body->m_acceleration = main->m_acceleration;
        body->AddMovement(main->GetMovement() - body->GetMovement());
        body->SetStepTime(main->GetStepTime());
    }
    m_lastStep = main->GetStepDisplacement();
    m_lastX = main->GetPosition().x;
}

void Rowboat::Update(float dt) {
    if (IsDestroyPending()) return;
    const bool inWater = IsInWater();
    if (m_splashSkip > 0) {
        --m_splashSkip;
    } else if (inWater && !m_wasInWater) {
        tbSoundManager::GetInstance().PlayOnFirstScene(kRowboatSplashA);
        tbSoundManager::GetInstance().PlayOnFirstScene(kRowboatSplashB);
    }
    m_wasInWater = inWater;
    m_bashed = 0;
    if (m_bashTimer > 0.0f) m_bashTimer = std::max(0.0f, m_bashTimer - dt);
    UpdateAppleShake(dt);
    if (IsPlayerAboard()) UndoSqueeze();
    BlockAtWalls();
    Brake(dt);

    tbActor::Update(dt);
    const f32 scaled = GetDeltaTime();

    Drift();
    tbVector3 move(m_velocity.x + m_drift.x, m_velocity.y, m_velocity.z);
    if (m_waveVelocity.x != 0.0f) {
        f32 accel = kBrakeWave * m_shoveDir;
        if (HasStopped(m_waveVelocity.x)) {
            m_waveVelocity.x = 0.0f;
            accel = 0.0f;
        }
        m_waveVelocity.x += accel * scaled * 0.5f;
        move = tbVector3(m_waveVelocity.x, 0.0f, 0.0f);
        m_waveVelocity.x += accel * scaled * 0.5f;
    }
    MoveByVelocity(move);

    if (!Float(scaled)) {
        m_scrollPusher->Update(scaled);
        if (m_scrollPusher->IsPushedLeft() || m_scrollPusher->IsPushedRight()) {
            m_velocity.x = m_waveVelocity.x = 0.0f;
        }
    }
    FollowMainBody();
}
