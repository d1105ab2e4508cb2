#include "enemies/WallCrawler.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "framework/PaletteManager.h"
#include "math/tbMathUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kWallCrawlerDepth = 2.0f;
constexpr uint32 kWallCrawlerPriority = 6;
constexpr uint32 kWallCrawlerMask = 0x82C7;
constexpr f32 kWallCrawlerHealth = 3.0f;
constexpr f32 kWallCrawlerTile = 1.6f;
constexpr f32 kSpawnLift = 0.1f;
constexpr f32 kSnapAhead = 0.7f, kSnapReach = 0.2f, kGroundEdgeIn = 0.2f;
constexpr f32 kIdleBelow = 0.05f;
constexpr int32 kGraceFrames = 3, kRetryGrace = 2, kTurnLockFrames = 2;
constexpr f32 kSideThreshold = 1.0f;
constexpr f32 kWallCrawlerDefaultHalf = 0.8f;
enum WallCrawlerSound : int32 {
    kWallCrawlerSound_Bounce = 310,  // "EFFECT_PLAYER_BOUNCE"
    kWallCrawlerSound_Land = 164,    // "EFFECT_DIRTCLOD_DIRTCLOD_LAND"
    kWallCrawlerSound_Ignite = 455,  // "EFFECT_BURNER_IGNITE"
};
constexpr f32 kLandVolume = 0.7f, kLandPitch = -0.1f, kIgniteVolume = 0.45f, kIgnitePitch = -0.2f;

tbVector3 WallCrawlerRotated(const tbVector3& v, f32 a) {
    const f32 c = std::cos(a), s = std::sin(a);
    return tbVector3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

}  // namespace

WallCrawler::Frame WallCrawler::FrameFor(f32 rotation, f32 facing) {
    return Frame{WallCrawlerRotated(tbVector3(facing, 0.0f, 0.0f), rotation),
                 WallCrawlerRotated(tbVector3(0.0f, -1.0f, 0.0f), rotation),
                 WallCrawlerRotated(tbVector3(0.0f, 1.0f, 0.0f), rotation)};
}

int32 WallCrawler::SideOf(const tbVector3& v) {
    if (v.y < -kSideThreshold) return 1;
    if (v.y > kSideThreshold) return 2;
    if (v.x < -kSideThreshold) return 3;
    if (v.x > kSideThreshold) return 4;
    return 0;
}

WallCrawler::WallCrawler(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                         f32 rotation)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    if (spawnPoint) {
        const f32 speed = spawnPoint->GetPropertyFloat("SPEED", -1.0f);
        if (spawnPoint->HasProperty("SPEED") && speed >= 0.0f) m_speed = speed;
        const f32 fly = spawnPoint->GetPropertyFloat("SPEED_FLY", 0.0f);
        if (fly > 0.0f) m_leapSpeed = fly;
        const f32 jump = spawnPoint->GetPropertyFloat("JUMP", 0.0f);
        if (jump > 0.0f) m_jump = jump;
        m_range = spawnPoint->GetPropertyFloat("RANGE", m_range);
        m_cooldown = spawnPoint->GetPropertyFloat("COOLDOWN", m_cooldown);
        if (spawnPoint->HasProperty("NO_WALL_SWITCH")) m_wallSwitch = false;
        if (spawnPoint->HasProperty("CRAWL_PLAYER")) m_crawlToPlayer = true;
    }
    SetPalette(kPalette);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, kWallCrawlerDepth));
    anim->PlaySequence("crawl", -1, 1.0f);
    if (PaletteManager::Exists()) anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPalette, true));
    anim->SetAngle(rotation);
    MakeCharacter(position, nullptr, 1.0f, kWallCrawlerPriority, 0);
    m_combat.Init(env, anim, kWallCrawlerHealth, 2, 1);
    m_combat.SetShapesRotate(true);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetAttacker(this);
    if (scale.x < 0.0f) FaceLeft();
    InitPhysics();
    m_state.SetState(kWallCrawlerState_Crawl);
    const Frame f = FrameFor(rotation, IsFacingLeft() ? -1.0f : 1.0f);
    m_forward = f.forward;
    m_down = f.down;
    // An upright crawler's point is where its feet touch the floor, so its body stands off it
    // (a hair lower); any other crawler's point is its body's place, a hair below it.
    const bool upright = std::fabs(rotation) < 1e-4f || std::fabs(std::fabs(rotation) - kTwoPi) < 1e-4f;
    if (upright) {
        SetPosition(position + f.up * HalfWidth() - tbVector3(0.0f, kSpawnLift, 0.0f));
    } else {
        SetPosition(position + tbVector3(0.0f, kSpawnLift, 0.0f));
    }
}

WallCrawler::~WallCrawler() = default;

f32 WallCrawler::GetRotation() const { return m_pAnim ? m_pAnim->GetAngle() : 0.0f; }

void WallCrawler::SetRotation(f32 rotation) {
    if (m_pAnim) m_pAnim->SetAngle(rotation);
}

f32 WallCrawler::HalfWidth() const { return m_pBody ? m_pBody->GetHalfExtents().x : kWallCrawlerDefaultHalf; }

void WallCrawler::OnInvulnerabilityHit(const AttackData& attack) {
    (void)attack;
    PlaySound(kWallCrawlerSound_Bounce);
}

bool WallCrawler::Reorient(bool snap) {
    const Frame f = FrameFor(GetRotation(), IsFacingLeft() ? -1.0f : 1.0f);
    m_forward = f.forward;
    m_down = f.down;
    SetVelocity(tbVector3());
    m_crawlVelocity = m_forward * m_speed;
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration = m_down * kStick;
    if (!snap) return false;
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return false;
    const f32 half = HalfWidth();
    const tbVector3 start = GetPosition() + m_forward * (half + kSnapAhead);
    const tbRayCastResult hit = world->RayCast(start, start + m_down * (half + kSnapReach), kWallCrawlerMask);
    if (!hit.m_hit) return false;
    SetPosition(GetPosition() + (hit.m_point - m_down * half - start));
    return true;
}

bool WallCrawler::HasGroundAhead() const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return false;
    const f32 half = HalfWidth();
    const tbVector3 start = GetPosition() + m_forward * (half - kGroundEdgeIn);
    return world->RayCastHit(start, start + m_down * (half + kSnapReach), kWallCrawlerMask);
}

bool WallCrawler::IsBlockedToward(bool useCrawl) const {
    if (!m_pBody) return false;
    const tbPhysicsCharacterBox2D* body = GetCharacter();
    const tbVector3 v = useCrawl ? m_crawlVelocity : (body ? body->m_acceleration : m_down);
    switch (SideOf(v)) {
        case 1: return m_pBody->IsOnGround();
        case 2: return m_pBody->IsTouchingCeiling();
        case 3: return m_pBody->IsTouchingWallLeft();
        case 4: return m_pBody->IsTouchingWallRight();
        default: return false;
    }
}

bool WallCrawler::IsTargetInLeapRange() {
    if (!GetTarget()) return false;
    const tbVector3 d = GetTargetPosition() - GetPosition();
    // Away from the surface: against the hold to it.
    if (d.x * m_down.x + d.y * m_down.y >= 0.0f) return false;
    const bool onWall = std::fabs(m_down.x) > std::fabs(m_down.y);
    const f32 along = onWall ? std::fabs(d.y) : std::fabs(d.x);
    return along < m_range * kWallCrawlerTile;
}

void WallCrawler::QuarterTurn(f32 sign) { SetRotation(GetRotation() + sign * kHalfPi); }

void WallCrawler::TurnRound() {
    FlipFacing();
    Reorient(false);
}

void WallCrawler::OnEnterState() {
    switch (m_state.GetState()) {
        case kWallCrawlerState_Crawl:
            m_pAnim->PlaySequence(m_speed < kIdleBelow ? "idle" : "crawl", -1, 1.0f);
            m_jumpCountdown = m_jump;
            m_grace = kGraceFrames;
            if (!m_oriented) {
                m_oriented = true;
                Reorient(true);
            }
            if (m_state.GetPreviousState() == kWallCrawlerState_Leap) {
                PlaySoundPitched(kWallCrawlerSound_Land, kLandVolume, kLandPitch);
                QuarterTurn(ApplyFacing(1.0f));
                Reorient(true);
                if (m_crawlToPlayer && GetTarget()) {
                    const tbVector3 d = GetTargetPosition() - GetPosition();
                    if (d.x * m_forward.x + d.y * m_forward.y < 0.0f) TurnRound();
                }
            }
            break;
        case kWallCrawlerState_Leap: {
            ++m_leaps;
            m_pAnim->PlaySequence("glide", -1, 1.0f);
            const Frame f = FrameFor(GetRotation(), IsFacingLeft() ? -1.0f : 1.0f);
            m_crawlVelocity = f.up * m_leapSpeed;
            SetVelocity(m_crawlVelocity);
            if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration = tbVector3();
            PlaySoundPitched(kWallCrawlerSound_Ignite, kIgniteVolume, kIgnitePitch);
            // It turns to glide head first, away from the surface it left.
            QuarterTurn(ApplyFacing(1.0f));
            break;
        }
        default: EnemyEntity::OnEnterState(); break;
    }
}

void WallCrawler::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kWallCrawlerState_Crawl: {
            if (m_turnLock > 0) --m_turnLock;
            // The crawl, and the hold's pull of this step so that setting the crawl never
            // lifts it off its surface.
            SetVelocity(m_crawlVelocity + m_down * (kStick * dt));
            --m_grace;
            if (IsBlockedToward(true)) {
                if (!m_wallSwitch) {
                    TurnRound();
                } else {
                    m_grace = kRetryGrace;
                    QuarterTurn(ApplyFacing(1.0f));
                    if (!Reorient(true)) {
                        m_state.SetState(kWallCrawlerState_Leap);
                        break;
                    }
                }
            }
            if (IsTargetInLeapRange() && m_cooldownLeft <= 0.0f && m_jump == 0.0f) {
                m_cooldownLeft = m_cooldown;
                m_state.SetState(kWallCrawlerState_Leap);
                break;
            }
            if (!HasGroundAhead()) {
                const bool moving = m_crawlVelocity.x != 0.0f || m_crawlVelocity.y != 0.0f;
                if (!m_wallSwitch && m_turnLock <= 0 && moving) {
                    TurnRound();
                    m_turnLock = kTurnLockFrames;
                } else if (m_wallSwitch && m_grace <= 0) {
                    // A convex corner: it wraps round it onto the next face.
                    m_grace = kRetryGrace;
                    QuarterTurn(-ApplyFacing(1.0f));
                    if (!Reorient(true)) {
                        m_state.SetState(kWallCrawlerState_Leap);
                        break;
                    }
                }
            } else if (!IsBlockedToward(false) && m_grace <= 0) {
                m_grace = kRetryGrace;
                TurnRound();
                if (!Reorient(true)) {
                    m_state.SetState(kWallCrawlerState_Leap);
                    break;
                }
            }
            if (m_cooldownLeft > 0.0f) m_cooldownLeft -= dt;
            if (m_jump > 0.0f) {
                m_jumpCountdown -= dt;
                if (m_jumpCountdown <= 0.0f) m_state.SetState(kWallCrawlerState_Leap);
            }
            break;
        }
        case kWallCrawlerState_Leap:
            SetVelocity(m_crawlVelocity);
            if (IsBlockedToward(true)) m_state.SetState(kWallCrawlerState_Crawl);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
