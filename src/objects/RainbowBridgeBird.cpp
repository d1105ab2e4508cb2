#include "objects/RainbowBridgeBird.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "objects/RainbowBridge.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kBirdStatueDepth = -0.6f;
/// The barf sits a little below the statue and just behind it.
constexpr f32 kBirdBarfDrop = 0.1f;
constexpr f32 kBirdBarfBehind = 0.001f;
constexpr f32 kBirdBarfReach = 3.4f;
constexpr f32 kBirdBodyDrop = 1.0f;
constexpr f32 kBirdUnderDrop = 3.3f;
constexpr f32 kBirdNodeHalfDepth = 0.5f;
constexpr f32 kBirdPixelsToUnits = 0.1f;
constexpr uint32 kBirdBodyMask = kPhysCategory_Level | kPhysCategory_Platform | kPhysCategory_Block;
constexpr uint32 kBirdTopCategory = kPhysCategory_Platform;
constexpr uint32 kBirdUnderCategory = kPhysCategory_Platform | kPhysCategory_NoClimb;
constexpr uint32 kBirdSinkMask = kPhysMask_Solid;
/// The anchor of a bridge laid rightwards lies this far below the statue's top.
constexpr f32 kBirdBridgeDrop = 2.0f;
constexpr f32 kBirdSlideBlockTime = 0.5f;
constexpr f32 kBirdBlockedWithin = 0.1f;
constexpr f32 kBirdShudderTime = 0.2f;
constexpr f32 kBirdShakeMagnitude = 40.0f;
constexpr f32 kBirdShakeJitter = 0.03f;
constexpr f32 kBirdDriftJitter = 0.05f;
constexpr f32 kBirdSlideSoundAt = 0.11f;
constexpr int32 kBirdSlideSound = 369;
constexpr f32 kBirdDipSpeed = 10.0f;
constexpr f32 kBirdDipTime = 0.1f;
constexpr f32 kBirdBarfTime = 0.5f;
constexpr f32 kBirdSinkClearance = 0.05f;
constexpr f32 kBirdSinkReachExtra = 0.1f;
/// A floor closer than a tile and this margin only lets the statue dip.
constexpr f32 kBirdSinkRoom = 0.1f;
constexpr f32 kBirdBoundsMargin = 0.5f;
constexpr f32 kBirdDriftAccel = 10.0f;
constexpr f32 kBirdDriftMaxSpeed = 4.5f;
constexpr int32 kBirdRiderBlockFrames = 3;
constexpr f32 kBirdRiderReachX = 3.2f;
constexpr f32 kBirdRiderReachY = 1.5f;
constexpr uint32 kBirdAttackSideFlag = 2;
constexpr int32 kBirdStrikeFlags = 289;
constexpr int32 kBirdPlainFlags = 65;
constexpr uint32 kBirdFinishedFlag = 0;
constexpr int32 kBirdReachCasts = 4;
constexpr f32 kBirdReportedSkin = 0.1f + tbPhysicsComponentBox2D::kPolygonRadius;

bool IsSlideBlow(const AttackData& attack) {
    switch (attack.GetType()) {
        case 5:
        case 26:
        case 27:
        case 34:
        case 35: return true;
        case 1: return attack.GetSubKind() == 6;
        case 19:
        case 20: return g_saveSlot.uPlayerType == 0;
        default: return false;
    }
}

/// The speed that a brake of `brake` brings to rest after `distance`.
f32 SpeedToStopAfter(f32 distance, f32 brake) {
    // An arc's horizontal speed over d under gravity g is sqrt(g d / 2); at g = 4 x brake that
    // is the speed sqrt(2 brake d) which the brake stops after exactly d.
    return std::fabs(tbPhysicsUtils::ComputeArcVelocity(tbVector3(), tbVector3(distance, 0.0f, 0.0f), 4.0f * brake).x);
}

}  // namespace

RainbowBridgeBird::RainbowBridgeBird(tbEnv* env, tbSpawnPoint* pSpawnPoint, const tbVector3& position)
    : tbActor(env, pSpawnPoint), m_combat(this), m_state(this) {
    TB_ASSERT(pSpawnPoint);
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    SetPosition(position);
    m_statue = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kBirdStatueDepth));
    m_statue->PlaySequence("statue", -1, 1.0f, false);
    m_barf = LevelObjectUtil::AddSprite(this, RainbowBridge::kBundle,
                                        tbVector3(0.0f, -kBirdBarfDrop, kBirdStatueDepth + kBirdBarfBehind));
    m_barf->SetVisible(false);

    const tbVector3 bodyAt = position - tbVector3(0.0f, kBirdBodyDrop, 0.0f);
    m_bodyA = LevelObjectUtil::AttachCharacterFromAnim(this, m_statue, "world_collision", bodyAt,
                                                       tbVector3(kTile, kTile, kBirdNodeHalfDepth), 0);
    if (m_bodyA) {
        m_bodyA->m_acceleration = tbVector3();
        // The reported extents carry the broad phase's margin and the shapes' rounding.
        const tbVector3 reported = m_bodyA->GetHalfExtents();
        m_halfA = tbVector3(reported.x - kBirdReportedSkin, reported.y - kBirdReportedSkin, reported.z);
        m_bodyA->SetCollisionFilter(0, kBirdBodyMask);
        m_bodyA->SetUserIndex(reinterpret_cast<intptr_t>(static_cast<tbActor*>(this)));
        if (!m_bodyA->IsInManager()) m_bodyA->AddToManager();
        m_bodyB = MakeNodeBody("world_collision1", 0.0f, kBirdTopCategory, m_offsetB);
        m_bodyC = MakeNodeBody("world_collision3", kBirdUnderDrop, kBirdUnderCategory, m_offsetC);
        for (tbPhysicsComponentBox2D* body : {static_cast<tbPhysicsComponentBox2D*>(m_bodyA), m_bodyB, m_bodyC}) {
            if (body) body->SetShouldCollide(&RainbowBridgeBird::FilterContact);
        }
    }
    m_statueOffset = m_statue->GetOffset();
    m_barfOffset = m_barf->GetOffset();

    if (pSpawnPoint) {
        m_bridgeLife = pSpawnPoint->GetPropertyFloat("LIFE", kDefaultLife);
        // A distance of zero or less would slide nowhere and divide the sink by nothing.
        const f32 slide = pSpawnPoint->GetPropertyFloat("DISTANCE", kDefaultSlideTiles);
        const f32 sink = pSpawnPoint->GetPropertyFloat("DISTANCEDOWN", kDefaultSinkTiles);
        if (slide > 0.0f) m_slideDistance = slide * kTile;
        if (sink > 0.0f) m_sinkDistance = sink * kTile;
    }

    AddComponent(&m_sound, false);
    m_combat.Init(env, m_statue, 1.0f, 4, 0);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    m_shake.SetMagnitude(kBirdShakeMagnitude);
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_homeY = position.y;
    AddComponent(&m_state, false);
    m_state.SetState(kState_Idle, true);
}

RainbowBridgeBird::~RainbowBridgeBird() {
    m_bridges.clear();
    RemoveComponent(&m_state);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_sound);
    for (tbPhysicsComponentBox2D* body : {static_cast<tbPhysicsComponentBox2D*>(m_bodyA), m_bodyB, m_bodyC}) {
        if (body) body->SetContactListener(nullptr);
    }
}

tbPhysicsComponentBox2D* RainbowBridgeBird::MakeNodeBody(const char* node, f32 drop, uint32 category,
                                                         tbVector3& offset) {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    tbAnimComponent::RectNodeFields rect;
    if (!world || !tbAnimComponent::ReadRectNode(m_statue->GetNodeProperty(node), &rect)) {
        tbLog("RainbowBridgeBird: the statue's frame has no \"%s\" box; that side of it is not solid\n", node);
        return nullptr;
    }
    const tbVector3 scale = GetTransform().GetScale();
    const f32 units = kBirdPixelsToUnits * std::fabs(scale.x);
    const tbVector3 half(std::fabs(rect.extentX) * units, std::fabs(rect.extentY) * units, kBirdNodeHalfDepth);
    offset = tbVector3(rect.x * units, rect.y * units - drop, 0.0f);
    tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
        world, nullptr, tbBoxBodyDef(m_bodyA->GetPosition() + offset, half).Filter(category, kPhysCategory_Player));
    if (!body) return nullptr;
    body->SetKinematic();
    body->SetPosition(m_bodyA->GetPosition() + offset);
    body->SetUserIndex(reinterpret_cast<intptr_t>(static_cast<tbActor*>(this)));
    body->SetContactListener(this);
    AddComponent(body, true);
    return body;
}

void RainbowBridgeBird::Update(float dt) {
    // Read before the bodies' own updates forget what touched them in the last step.
    uint32 flags = 0;
    if (m_bodyB) flags |= m_bodyB->GetContactFlags();
    if (m_bodyC) flags |= m_bodyC->GetContactFlags();
    m_pressed = (flags & kPhysCategory_Player) != 0;
    tbActor::Update(dt);
}

uint32 RainbowBridgeBird::GetHitFlags(const AttackData& attack) {
    const bool strike = attack.GetType() == 5 || (attack.GetType() == 1 && attack.GetSubKind() == 6);
    return uint32(strike ? kBirdStrikeFlags : kBirdPlainFlags);
}

void RainbowBridgeBird::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void RainbowBridgeBird::OnDamaged(const AttackData& attack) {
    if (m_state.GetState() == kState_Slide) return;
    if (IsSlideBlow(attack)) {
        m_direction = 1.0f;
        const bool sided = attack.HasFlags(kBirdAttackSideFlag);
        if ((sided && attack.GetOrigin().x > GetPosition().x) || (!sided && attack.GetKnockbackDir().x < 0.0f))
            m_direction = -1.0f;
        m_attacker.Set(attack.GetAttacker());
        m_state.SetState(kState_Slide, true);
    } else if (attack.GetType() == 4) {
        m_attacker.Set(attack.GetAttacker());
        m_state.SetState(kState_SinkTest, true);
    }
}

int32 RainbowBridgeBird::PlayerSlotOf(const tbPhysicsComponentBox2D* body) const {
    if (!body) return -1;
    const tbActor* actor = reinterpret_cast<const tbActor*>(body->GetUserIndex());
    const int32 count = std::min(PlayerUtil::GetPlayerActiveCount(), kMaxRiders);
    for (int32 i = 0; i < count; ++i) {
        if (actor && PlayerUtil::GetPlayerActiveEntity(i) == actor) return i;
    }
    return -1;
}

void RainbowBridgeBird::OnCollision(const tbCollisionContact& contact) {
    const int32 slot = PlayerSlotOf(contact.other);
    if (slot < 0) return;
    tbActor* player = PlayerUtil::GetPlayerActiveEntity(slot);
    if (contact.self == m_bodyB && m_bodyB && contact.normal.y < -0.5f) m_onTop[slot] = player;
    if (contact.self == m_bodyC && m_bodyC && contact.normal.y > 0.5f) {
        m_below[slot] = player;
        // A push from below never lets the statue sink onto the player.
        if (m_bodyA)
            m_bodyA->SetVelocity(tbVector3(m_bodyA->GetVelocity().x, std::max(0.0f, m_bodyA->GetVelocity().y), 0.0f));
        for (tbPhysicsComponentBox2D* body : {m_bodyB, m_bodyC}) {
            const tbVector3 v = body->GetLinearVelocity();
            if (v.y < 0.0f) body->SetLinearVelocity(tbVector3(v.x, 0.0f, v.z));
        }
    }
}

bool RainbowBridgeBird::FilterContact(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other,
                                      const tbVector3& normal) {
    (void)normal;
    // The statue's own bodies overlap by design and never hold each other up.
    if (other && other->GetUserIndex() == self->GetUserIndex()) return false;
    auto* bird = dynamic_cast<RainbowBridgeBird*>(reinterpret_cast<tbActor*>(self->GetUserIndex()));
    if (!bird || !other || self != bird->m_bodyB || bird->m_state.GetState() != kState_Slide || !bird->m_bodyA)
        return true;
    // Sliding, the top lets go of what it leaves behind instead of dragging it along.
    const f32 vx = bird->m_bodyA->GetVelocity().x;
    const f32 x = self->GetPosition().x, otherX = other->GetPosition().x;
    if (vx > 0.0f && otherX < x) return false;
    if (vx < 0.0f && otherX > x) return false;
    return true;
}

f32 RainbowBridgeBird::BodyTop() const {
    if (!m_bodyA) return GetPosition().y;
    return m_bodyA->GetPosition().y + m_halfA.y;
}

std::vector<RainbowBridge*> RainbowBridgeBird::GetBridges() {
    DropFinishedBridges();
    std::vector<RainbowBridge*> out;
    for (const tbActorRef& ref : m_bridges) out.push_back(static_cast<RainbowBridge*>(ref.Get()));
    return out;
}

RainbowBridge* RainbowBridgeBird::GetCurrentBridge() const {
    tbActor* bridge = m_bridge.Get();
    if (!bridge || bridge->HasFlag(kBirdFinishedFlag)) return nullptr;
    return static_cast<RainbowBridge*>(bridge);
}

void RainbowBridgeBird::DropFinishedBridges() {
    m_bridges.erase(std::remove_if(m_bridges.begin(), m_bridges.end(),
                                   [](const tbActorRef& ref) { return !ref || ref->HasFlag(kBirdFinishedFlag); }),
                    m_bridges.end());
    if (m_bridge && m_bridge->HasFlag(kBirdFinishedFlag)) m_bridge.Set(nullptr);
}

void RainbowBridgeBird::CreateBridge(bool permanent) {
    if (!GetEnv()) return;
    auto* bridge = new (std::nothrow) RainbowBridge(GetEnv(), GetPosition());
    if (!bridge) return;
    bridge->SetLifetime(permanent ? RainbowBridge::kPermanentLife : m_bridgeLife);
    bridge->Update(0.0f);
    DropFinishedBridges();
    m_bridges.emplace_back(bridge);
    m_bridge.Set(bridge);
    GetEnv()->AddActor(bridge);

    tbVector3 scale = GetTransform().GetScale();
    scale.x = m_direction < 0.0f ? -std::fabs(scale.x) : std::fabs(scale.x);
    GetTransform().SetScale(scale);

    const f32 half = m_halfA.x;
    const f32 x = m_bodyA ? m_bodyA->GetPosition().x : GetPosition().x;
    if (m_direction >= 0.0f)
        bridge->SetMinCorner(tbVector3(x - half, BodyTop() - kBirdBridgeDrop, 0.0f), false);
    else
        bridge->SetMaxCorner(tbVector3(x + half, BodyTop(), 0.0f), false);
    FollowWithBridge();

    if (!permanent && m_bodyA) {
        const f32 speed = SpeedToStopAfter(m_slideDistance, kBrake);
        m_bodyA->SetVelocity(tbVector3(m_direction * speed, 0.0f, 0.0f));
        m_bodyA->m_acceleration = tbVector3(-m_direction * kBrake, 0.0f, 0.0f);
    }
}

void RainbowBridgeBird::FollowWithBridge() {
    RainbowBridge* bridge = GetCurrentBridge();
    if (!bridge) return;
    const f32 half = m_halfA.x;
    const f32 x = m_bodyA ? m_bodyA->GetPosition().x : GetPosition().x;
    // The far corner keeps to the statue's trailing side, the height of its anchor's twin.
    if (bridge->IsAnchoredAtMin())
        bridge->SetMaxCorner(tbVector3(x - half, BodyTop(), 0.0f), true);
    else
        bridge->SetMinCorner(tbVector3(x + half, BodyTop() - kBirdBridgeDrop, 0.0f), true);
}

void RainbowBridgeBird::MeasureSink() {
    m_sinkFraction = 0.0f;
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    const f32 bottom = m_bodyA ? m_bodyA->GetPosition().y - m_halfA.y : GetPosition().y;
    const tbVector3 from(m_bodyA ? m_bodyA->GetPosition().x : GetPosition().x, bottom - kBirdSinkClearance, 0.0f);
    const f32 reach = m_sinkDistance + kBirdSinkReachExtra;
    f32 distance = -1.0f;
    tbVector3 start = from;
    for (int32 i = 0; world && i < kBirdReachCasts; ++i) {
        const tbVector3 to(from.x, from.y - reach, 0.0f);
        tbRayCastResult hit = world->RayCast(start, to, kBirdSinkMask);
        if (!hit.m_hit) break;
        // The statue's own bodies do not count as ground below it.
        const f32 hitY = start.y - hit.m_fraction * (start.y - to.y);
        if (hit.m_hitComponent &&
            hit.m_hitComponent->GetUserIndex() == reinterpret_cast<intptr_t>(static_cast<tbActor*>(this))) {
            start = tbVector3(from.x, hitY - 0.01f, 0.0f);
            continue;
        }
        distance = from.y - hitY;
        break;
    }
    if (distance >= 0.0f) {
        if (distance >= kTile + kBirdSinkRoom) {
            m_sinkFraction = (distance - kTile) / m_sinkDistance;
            m_state.SetState(kState_Sink, true);
        } else {
            m_state.SetState(kState_Dip, true);
        }
        return;
    }
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && camera->IsUsingBoundsOverride()) {
        const f32 floor = camera->GetBoundsOverride().GetMin().y + kBirdBoundsMargin;
        // Far over the view's floor it still sinks no more than its own sink distance.
        m_sinkFraction = std::clamp((from.y - floor - kTile) / m_sinkDistance, 0.0f, 1.0f);
    }
    m_state.SetState(kState_Sink, true);
}

bool RainbowBridgeBird::HasRiderOnTop() const {
    for (const tbActor* rider : m_onTop) {
        if (rider) return true;
    }
    return false;
}

void RainbowBridgeBird::Drift(float dt) {
    if (!m_bodyA) return;
    f32 top = 0.0f, bottom = 0.0f;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && camera->IsUsingBoundsOverride()) {
        top = camera->GetBoundsOverride().GetMax().y;
        bottom = camera->GetBoundsOverride().GetMin().y;
    }
    const f32 y = m_bodyA->GetPosition().y;
    const f32 lastStep = m_hasDriftY ? y - m_driftY : 0.0f;
    bool riderKept = false;
    const tbVector3 v = m_bodyA->GetVelocity();
    if (m_pressed) {
        m_verticalSpeed = std::max(m_verticalSpeed - kBirdDriftAccel * dt, -kBirdDriftMaxSpeed);
        f32 vy = m_verticalSpeed;
        if (m_bodyA->IsOnGround() || y - kTile < bottom) {
            vy = 0.0f;
            m_verticalSpeed = 0.0f;
        }
        if (HasRiderOnTop()) {
            vy = 0.0f;
            m_verticalSpeed = 0.0f;
            m_riderBlock = kBirdRiderBlockFrames;
            riderKept = true;
        }
        m_bodyA->SetVelocity(tbVector3(v.x, vy, 0.0f));
        m_moved = true;
        m_blockTimer = 0.0f;
    } else if (m_riseToTop ? (m_moved && y < top - kTile) : (y < m_homeY)) {
        if (m_blockTimer <= 0.0f) {
            const f32 statueTop = BodyTop(), statueBottom = y - m_halfA.y;
            for (int32 i = 0; i < std::min(PlayerUtil::GetPlayerActiveCount(), kMaxRiders); ++i) {
                const tbActor* rider = m_onTop[i];
                if (!rider) continue;
                const tbVector3 at = rider->GetPosition();
                const bool near =
                    std::fabs(at.x - m_bodyA->GetPosition().x) <= kBirdRiderReachX &&
                    ((std::fabs(at.y - statueTop) <= kBirdRiderReachY) || (at.y >= statueBottom && at.y <= statueTop));
                if (near) {
                    m_riderBlock = kBirdRiderBlockFrames;
                    riderKept = true;
                }
            }
            m_verticalSpeed = std::min(m_verticalSpeed + kBirdDriftAccel * dt, kBirdDriftMaxSpeed);
            if (m_riderBlock > 0) m_verticalSpeed = 0.0f;
            f32 vy = m_verticalSpeed;
            if (m_bodyA->IsTouchingCeiling()) {
                vy = 0.0f;
                m_verticalSpeed = 0.0f;
            }
            m_bodyA->SetVelocity(tbVector3(v.x, vy, 0.0f));
        }
    } else {
        m_bodyA->SetVelocity(tbVector3());
        m_verticalSpeed = 0.0f;
    }
    // A rider boarding mid-step must not be carried by the step that was already taken: undo it.
    if (riderKept && lastStep != 0.0f) {
        const tbVector3 at = m_bodyA->GetPosition();
        m_bodyA->SetPosition(tbVector3(at.x, at.y - lastStep, at.z));
    }
    m_driftY = m_bodyA->GetPosition().y;
    m_hasDriftY = true;
    if (m_riderBlock > 0) --m_riderBlock;
    if (m_blockTimer > 0.0f) m_blockTimer -= dt;
}

void RainbowBridgeBird::CheckBarfTimer(float dt) {
    if (m_periodicMode != 1 || m_period <= 0.0f || !GetEnv()) return;
    const f32 t = GetEnv()->GetEnvTime() + m_periodOffset;
    if (std::fmod(t, m_period) > std::fmod(t + dt, m_period)) m_state.SetState(kState_Shake, true);
}

void RainbowBridgeBird::Jitter(f32 scale) {
    const tbVector3 shake = m_shake.GetOffset() * scale;
    m_statue->SetOffset(m_statueOffset + tbVector3(shake.x, shake.y, 0.0f));
}

void RainbowBridgeBird::MoveOtherBodies(float dt) {
    if (!m_bodyA) return;
    const tbVector3 at = m_bodyA->GetPosition();
    const tbVector3 v = m_bodyA->GetVelocity();
    for (auto [body, offset] : {std::make_pair(m_bodyB, m_offsetB), std::make_pair(m_bodyC, m_offsetC)}) {
        if (!body) continue;
        body->SetPosition(at + offset);
        body->SetLinearVelocity(dt > 0.0f ? v : tbVector3());
    }
}

void RainbowBridgeBird::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Idle:
            if (m_bodyA) {
                m_bodyA->SetVelocity(tbVector3());
                m_bodyA->m_acceleration = tbVector3();
            }
            m_combat.ClearAttackMask();
            break;
        case kState_Slide:
            CreateBridge(false);
            m_blockTimer = kBirdSlideBlockTime;
            m_barf->SetOffset(m_barfOffset);
            m_barf->PlaySequence("barfIntro", 1, 1.0f, true);
            m_barf->SetVisible(true);
            m_barfStarted = true;
            break;
        case kState_SinkTest:
            for (RainbowBridge* bridge : GetBridges()) bridge->SetLifetime(0.0f);
            MeasureSink();
            break;
        case kState_Sink:
            if (m_bodyA) {
                const f32 depth = m_sinkFraction > 0.0f ? m_sinkDistance * m_sinkFraction : m_sinkDistance;
                m_bodyA->SetVelocity(tbVector3(0.0f, -SpeedToStopAfter(depth, kBrake), 0.0f));
                m_bodyA->m_acceleration = tbVector3(0.0f, kBrake, 0.0f);
            }
            break;
        case kState_Dip:
            m_keptY = m_bodyA ? m_bodyA->GetPosition().y : GetPosition().y;
            if (m_bodyA) m_bodyA->SetVelocity(tbVector3(0.0f, -kBirdDipSpeed, 0.0f));
            break;
        case kState_RiseBack:
            if (m_bodyA) m_bodyA->SetVelocity(tbVector3(0.0f, kBirdDipSpeed, 0.0f));
            break;
        case kState_Shake: m_shake.SetDuration(kBirdShudderTime); break;
        case kState_BarfStart: {
            const f32 facing = GetTransform().GetScale().x < 0.0f ? -1.0f : 1.0f;
            // Drawn behind the statue, whichever way it faces.
            m_barf->SetOffset(m_barfOffset + tbVector3(facing < 0.0f ? kBirdBarfReach : -kBirdBarfReach, 0.0f, 0.0f));
            m_barf->PlaySequence("barfIntro", 1, 1.0f, true);
            m_barf->SetVisible(true);
            break;
        }
        case kState_Barf:
            m_barf->PlaySequence("barfIdle", -1, 1.0f, true);
            CreateBridge(true);
            break;
        case kState_BarfEnd: m_barf->PlaySequence("barfOutro", 1, 1.0f, true); break;
        default: break;
    }
}

void RainbowBridgeBird::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 time = m_state.GetTimeInState();
    // Only idle drifts: a step measured across a slide or a dip is not the drift's own.
    if (m_state.GetState() != kState_Idle) m_hasDriftY = false;
    switch (m_state.GetState()) {
        case kState_Idle: UpdateIdle(dt); break;
        case kState_Slide: UpdateSlide(time); break;
        case kState_Sink:
            if (m_bodyA && m_bodyA->GetVelocity().y > 0.0f) {
                m_bodyA->SetVelocity(tbVector3());
                m_bodyA->m_acceleration = tbVector3();
                m_state.SetState(kState_Idle);
            }
            break;
        case kState_Dip:
            if (time >= kBirdDipTime) m_state.SetState(kState_RiseBack);
            break;
        case kState_RiseBack:
            if (!m_bodyA || m_bodyA->GetPosition().y >= m_keptY) {
                if (m_bodyA) m_bodyA->SetVelocity(tbVector3());
                m_state.SetState(kState_Idle);
            }
            break;
        case kState_Shake:
            m_shake.Update(dt);
            Jitter(kBirdShakeJitter);
            if (time >= kBirdShudderTime) {
                m_statue->SetOffset(m_statueOffset);
                m_state.SetState(kState_BarfStart);
            }
            break;
        case kState_BarfStart:
            if (LevelObjectUtil::IsSequenceDone(m_barf, "barfIntro")) m_state.SetState(kState_Barf);
            break;
        case kState_Barf:
            if (time >= kBirdBarfTime) m_state.SetState(kState_BarfEnd);
            break;
        case kState_BarfEnd:
            if (LevelObjectUtil::IsSequenceDone(m_barf, "barfOutro")) {
                m_barf->SetVisible(false);
                m_state.SetState(kState_Idle);
            }
            break;
        default: break;
    }
    FinishFrame(dt);
}

void RainbowBridgeBird::UpdateIdle(f32 dt) {
    Drift(dt);
    CheckBarfTimer(dt);
    if (m_barf->IsVisible()) {
        if (m_barf->IsPlaying("barf") || m_barf->IsPlaying("barfIntro"))
            m_barf->PlaySequence("barfOutro", 1, 1.0f, true);
        else if (LevelObjectUtil::IsSequenceDone(m_barf, "barfOutro"))
            m_barf->SetVisible(false);
    }
    if (m_shakeTimer > 0.0f) {
        m_shake.Update(dt);
        Jitter(kBirdDriftJitter);
        m_shakeTimer -= dt;
        if (m_shakeTimer <= 0.0f) m_statue->SetOffset(m_statueOffset);
    }
}

void RainbowBridgeBird::UpdateSlide(f32 time) {
    if (m_state.PassedTime(kBirdSlideSoundAt)) LevelObjectUtil::PlaySound(&m_sound, kBirdSlideSound);
    if (m_barf->IsVisible() && LevelObjectUtil::IsSequenceDone(m_barf, "barfIntro"))
        m_barf->PlaySequence("barf", -1, 1.0f, true);
    if (!m_bodyA) {
        m_state.SetState(kState_Idle);
        return;
    }
    const bool reversed = m_bodyA->GetVelocity().x * m_direction <= 0.0f;
    const bool walled = m_bodyA->IsTouchingWall(m_direction < 0.0f);
    if (!reversed && !walled) return;
    // The brake takes about a second to stop a slide: stopped this soon, it was blocked
    // (a wall's stop need not leave a wall contact once the mover has zeroed the speed).
    if (time < kBirdBlockedWithin) ShudderInPlace();
    m_bodyA->SetVelocity(tbVector3(0.0f, m_bodyA->GetVelocity().y, 0.0f));
    m_bodyA->m_acceleration.x = 0.0f;
    m_state.SetState(kState_Idle);
}

void RainbowBridgeBird::ShudderInPlace() {
    if (RainbowBridge* bridge = GetCurrentBridge()) bridge->SetFlag(kBirdFinishedFlag);
    m_bridge.Set(nullptr);
    DropFinishedBridges();
    m_barf->SetVisible(false);
    m_shakeTimer = kBirdShudderTime;
    m_shake.SetDuration(kBirdShudderTime);
}

void RainbowBridgeBird::FinishFrame(f32 dt) {
    FollowWithBridge();
    MoveOtherBodies(dt);
    if (m_bodyA && m_bodyA->IsOnGround() && m_bodyA->GetVelocity().y < 0.0f) {
        m_bodyA->SetVelocity(tbVector3(m_bodyA->GetVelocity().x, 0.0f, 0.0f));
        m_bodyA->m_acceleration.y = 0.0f;
    }
    // The contact callbacks find the riders afresh each step.
    for (int32 i = 0; i < kMaxRiders; ++i) m_onTop[i] = m_below[i] = nullptr;
    if (m_bodyB) m_bodyB->ClearContacts();
    if (m_bodyC) m_bodyC->ClearContacts();
}
