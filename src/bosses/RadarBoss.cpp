#include "bosses/RadarBoss.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/RadarWhip.h"
#include "combat/CombatFlags.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "effects/DebrisEffect.h"
#include "effects/SpakEffect.h"
#include "enemies/Projectile.h"
#include "framework/BodyFollowComponent.h"
#include "framework/BodySwap.h"
#include "framework/PaletteManager.h"
#include "framework/ControllerLight.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbSpawnMarker.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

const AttackDef RadarBoss::kBodyAttack = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef RadarBoss::kWhipAttack = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 1.0f, 0, nullptr, 0.0f};
const AttackDef RadarBoss::kBoltAttack = {1.0f, 30.0f, {1.0f, 0.0f, 0.0f}, 0, 12, 0.0f, 1.0f, 0, nullptr, 0.0f};

namespace {

const BossEntity::DefTable kRadarBossDefs = {
    {20.0f, 40.0f, 82, 0}, {20.0f, 40.0f, 82, 0}, {20.0f, 40.0f, 82, 0}, {20.0f, 40.0f, 619, 1}};

// The hand's offset in the bundle from the whip's anchor on the boss.
const tbVector3 kRadarHandOffset(0.78f, 1.4f, 1.0f);
const tbVector3 kRadarAnimOffset(0.0f, 0.0f, 2.0f);
constexpr uint32 kRadarCategory = 16, kRadarMask = 0x82C5, kRadarExitMask = 0x82C7;
constexpr uint32 kRadarEnemyFlags = 0xC01C;
constexpr uint16 kRadarBarrierPalette = 620;
// The barrier's palette cycles with what is left of it.
constexpr f32 kRadarBarrierCycle = 0.9f;
constexpr int32 kRadarSoundBarrier = 207, kRadarSoundBolt = 451;
/// How fast the bolts from the top of the view fall.
constexpr f32 kFallingBoltSpeed = 64.0f;

/// What tells the boss's bolts apart: the sequence, the body's size, the projectile flags, the
/// hit masks, the hit sound and the lifetime.
struct RadarBoltKind {
    const char* sequence;
    f32 size;
    uint32 flags, attackMask, collisionMask;
    int32 sound;
    f32 lifetime;
};
/// The four rays of a shock burst (their lifetime set by the state).
constexpr RadarBoltKind kRayBolt = {"lightningBoltAngle", 0.2f, 12, 1, 0, -1, 0.0f};
/// A bolt striking down from the top of the view.
constexpr RadarBoltKind kFallingBolt = {"lightningBolt", 1.0f, 14, 3, 1, kRadarSoundBolt, 30.0f};
/// The bolts running along the ground each way; the powered ones silent and short-lived.
constexpr RadarBoltKind kGroundBolt = {"lightningBolt", 1.0f, 8, 1, 0, kRadarSoundBolt, 45.0f};
constexpr RadarBoltKind kPoweredGroundBolt = {"lightningBolt", 1.0f, 12, 1, 0, -1, 0.1f};

ProjectileParams RadarBoltParams(const RadarBoltKind& kind) {
    ProjectileParams bolt;
    bolt.animName = kind.sequence;
    bolt.size = tbVector3(kind.size, kind.size, 0.0f);
    bolt.flags = kind.flags;
    bolt.attackMask = kind.attackMask;
    bolt.collisionMask = kind.collisionMask;
    bolt.hitSound = kind.sound;
    bolt.lifetime = kind.lifetime;
    return bolt;
}
constexpr int32 kRadarWallLayers = 5;
constexpr uint32 kRadarPoweredLight = 0xFF963232u;
constexpr int32 kRadarLightPriority = 5;
constexpr f32 kRadarPi = 3.14159265f;
constexpr int32 kRadarDodgeTypes[] = {152, 184, 185, 186, 195, 218, 225};
constexpr uint32 kRadarDodgeSearch = 10;
bool s_radarMissingLayerTold = false;
bool s_radarMissingMarkerTold = false;

}  // namespace

RadarBoss::RadarBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kRadarBossDefs), m_bgFlash(env) {
    SetTypeKey(kTypeKey);
    SetBoss(true);
    m_zovaVariant = GetCampaign() == 3;
    SetCullMode(kCull_Never);
    m_bDropsEssence = false;
    m_state.SetState(kState_Wait);

    const char* bundle = BodySwap::GetVariantPath(m_zovaVariant ? kKingBodySwapRecord : kBodySwapRecord, 0);
    if (!bundle) bundle = m_zovaVariant ? kKingBundle : kBundle;
    tbAnimComponent* anim = MakeSprite(bundle, kRadarAnimOffset);
    Play("idle", -1, 1.0f, true);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, 3.0f, 5, kRadarCategory)) {
        body->SetFriction(1.0f);
        body->SetCollisionFilter(kRadarCategory, kRadarMask);
    }

    m_combat.Init(env, anim, GetBossHealth(), 2, 5);
    SetTouchAttack(false);
    SetAttack(kBodyAttack);
    m_combat.SetDefenseShapeCount(2);
    m_combat.SetAttackShapeCount(2);
    InitPhysics();
    m_knockback = AddBodyKnockback(env);
    SetEnemyFlags(kRadarEnemyFlags);
    // He stands where his body puts him: its centre, above the spawn point at his feet.
    m_homePosition = GetPosition();
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    FaceLeft();

    gkEnv* screen = GetScreen();
    m_quickIntro = (g_saveSlot.uDialogueFlags & 0x4000u) != 0 || (screen && screen->IsModeChallenge());

    const tbVector3 hand = AnimNode("whip_point");
    m_whip = new (std::nothrow)
        RadarWhip(env, &GetTransform(), hand - kRadarHandOffset + tbVector3(1.0f, -0.4f, 0.0f), false);

    if (m_zovaVariant) {
        const tbVector3 offset = anim ? anim->GetOffset() : kRadarAnimOffset;
        m_barrierAnim = PickupUtil::AddSprite(this, kBarrierBundle, tbVector3(offset.x, offset.y, 0.98f));
        if (m_barrierAnim) {
            m_barrierAnim->PlaySequence("ballLightning", -1, 1.0f, false);
            m_barrierAnim->SetVisible(false);
        }
        SetWallLayer(1);
    }
    // The power-up's outline round the view: one rectangle's four edges.
    m_shapeDraw = new (std::nothrow) tbShapeDraw(&passWorld, 0, 8);
    if (m_shapeDraw) AddComponent(m_shapeDraw, true);
    if (tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr) {
        m_swingMarkers[0] = spawns->GetMarkerPosition("whip_marker_1");
        m_swingMarkers[1] = spawns->GetMarkerPosition("whip_marker_2");
    }
    m_bgFlash.AddLayer("BG");
    for (int32 index : {1, 2, 3}) m_bgFlash.AddSwap(index);
    m_bgFlash.SetRiseTime(1.0f / 15.0f);
    m_bgFlash.SetHoldTime(1.0f / 6.0f);
    AddComponent(&m_bgFlash, false);
    m_bgFlash.SetEnabled(false);
    ApplyDifficulty();
}

RadarBoss::~RadarBoss() {
    // The whip is never on a screen: its owner alone deletes it.
    delete m_whip;
    m_whip = nullptr;
}

RadarBoss* RadarBoss::SpawnBustIn(const tbVector3& position) {
    gkEnv* env = g_currentEnv;
    if (!env) return nullptr;
    tbVector3 at = position;
    if (at.x == 0.0f && at.y == 0.0f && at.z == 0.0f) {
        if (tbSpawnManager* spawns = env->GetSpawnManager()) at = spawns->GetMarkerPosition(kBustInMarker);
    }
    auto* boss = new (std::nothrow) RadarBoss(env, nullptr, at);
    if (!boss) return nullptr;
    boss->SetCullMode(kCull_Never);
    env->AddActor(boss);
    boss->GetStateComponent().SetState(kState_CameoHidden);
    // He was made standing at the point: his body holds him above it, not sunk into the floor.
    return boss;
}

void RadarBoss::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

bool RadarBoss::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }

void RadarBoss::SetAttack(const AttackDef& def) {
    m_combat.SetAttack(def);
    m_combat.GetAttackData().SetAttacker(this);
}

tbVector3 RadarBoss::AnimNode(const char* name) const {
    return (m_pAnim && m_pAnim->HasNode(name)) ? m_pAnim->GetNodePosition(name) : tbVector3();
}

void RadarBoss::Shake(f32 magnitude, f32 seconds) {
    tbEnv* env = GetEnv();
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

tbVector3 RadarBoss::ChooseAnchor(const tbVector3& a, const tbVector3& b, f32 x, bool facingRight, f32 lastAnchorX) {
    const bool aFront = facingRight ? a.x > x : a.x < x;
    const bool bFront = facingRight ? b.x > x : b.x < x;
    if (aFront && bFront) return std::fabs(a.x - x) < std::fabs(b.x - x) ? a : b;
    if (aFront) return a;
    if (bFront) return b;
    return std::fabs(b.x - lastAnchorX) < std::fabs(a.x - lastAnchorX) ? b : a;
}

bool RadarBoss::IsDodged(const tbVector3& offset, bool facingRight) {
    const bool inFront = facingRight ? offset.x > 0.0f : offset.x < 0.0f;
    const f32 below = -offset.y;  // his y minus its y
    return inFront && below >= -1.6f && below <= 2.4f && std::fabs(offset.x) <= 6.4f;
}

uint32 RadarBoss::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (m_zovaVariant && m_barrierTime > 0.0f && attack.IsFromPlayer() &&
        (type == 4 || type == 40 || type == 34 || type == 35)) {
        // The striker may have left the screen since his blow was made.
        const int32 index = attack.GetPlayerIndex();
        auto* player =
            index < PlayerUtil::GetPlayerCount() ? dynamic_cast<Player*>(PlayerUtil::GetPlayer(index)) : nullptr;
        if (!player || !player->IsActive()) return 0;
        // A striker the barrier's shock could not hurt (guarding, protected) strikes nothing;
        // one it can hurt lands his blow and takes the shock on the next update.
        if ((player->GetCombat().TestHit(m_combat.GetAttackData(), 0) & kHitFlag_Damage) == 0) return 0;
        m_shockedPlayer.Set(player);
    }
    const int32 state = m_state.GetState();
    if (state == kState_PowerUp || state == kState_Beaten) return 70;
    if (type == kBoltAttackType) return 6;
    if (state == kState_WhipIdle || state == kState_Run) {
        const f32 above = attack.GetOrigin().y - GetPosition().y;
        if (type == 4) return 6;
        if (type == 40 && above > 0.4f) return 6;
        if (type == 19 && above >= 3.2f) return 10;
    }
    return EnemyEntity::GetHitFlags(attack);
}

void RadarBoss::OnDamaged(const AttackData& attack) {
    if (attack.GetType() == 34) {
        const int32 state = m_state.GetState();
        if (state == kState_AirBall) {
            m_moveVector.x = m_moveVector.x >= 0.0f ? -30.0f : 30.0f;
            m_moveVector.y = m_moveVector.y >= 0.0f ? 30.0f : -30.0f;
            m_ballHit = true;
        } else if (state == kState_BounceBall) {
            const bool flag2 = attack.HasFlags(2);
            const f32 b =
                ((flag2 && attack.GetOrigin().x > GetPosition().x) || (!flag2 && attack.GetKnockbackDir().x < 0.0f))
                    ? -1.0f
                    : 1.0f;
            const f32 n = f32(m_bounceCount < 3 ? m_bounceCount : 3);
            f32 vy = 24.0f;
            if (GetPosition().y - m_roomCenter.y >= 6.4f) vy *= 0.2f * n - 0.5f;
            SetVelocityX((4.0f * n + 13.0f) * b);
            SetVelocityY(vy);
            ++m_bounceCount;
            m_ballHit = true;
        }
    }
    EnemyEntity::OnDamaged(attack);
}

void RadarBoss::OnInvulnerabilityHit(const AttackData& attack) {
    if (attack.GetType() == kBoltAttackType) {
        ShockBurst();
        return;
    }
    if (m_state.GetState() == kState_Beaten && attack.GetType() == 5) {
        // Struck while beaten, he is tossed up (from the ground) and cries faster for a while.
        if (m_pBody && m_pBody->IsOnGround()) SetVelocityY(15.0f);
        if (m_pAnim) m_pAnim->SetSpeed(2.0f);
        m_cryTime = 2.0f;
    }
}

void RadarBoss::CheckPhase() {
    if (m_boltTimer >= 0.0f) return;
    if (m_combat.GetHealthFraction() <= PowerUpFraction(m_zovaVariant)) m_state.SetState(kState_PowerUp);
}

void RadarBoss::SetWallLayer(int32 layer) {
    gkEnv* screen = GetScreen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    for (int32 i = 0; i < kRadarWallLayers; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "PF_Wall%d", int(i));
        const int32 index = layers ? layers->GetLayerIndex(name) : -1;
        if (index >= 0) {
            layers->SetLayerVisible(index, i == layer);
        } else if (i == layer) {
            tbLogOnce(s_radarMissingLayerTold, "RadarBoss: the level has no wall layer \"%s\"; that wall stays\n",
                      name);
        }
    }
    if (m_wallBreaks == 0) return;
    char marker[24];
    std::snprintf(marker, sizeof(marker), "breakWall%d", int(m_wallBreaks - 1));
    const uint32 hash = tbHash::hashlittle(marker, std::strlen(marker), kNameHashSeed);
    bool found = false;
    if (tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr) {
        for (uint32 i = 0; i < spawns->GetMarkerCount(); ++i) {
            const tbSpawnMarker* m = spawns->GetMarker(i);
            if (m && m->m_nameHash == hash) {
                DebrisEffect::SpawnWallPieces(screen, m->m_position);
                found = true;
            }
        }
    }
    if (!found && m_wallBreaks <= kRadarWallLayers) {
        tbLogOnce(s_radarMissingMarkerTold, "RadarBoss: the level has no marker \"%s\"; that wall breaks unseen\n",
                  marker);
    }
    if (m_wallBreaks > 3) DebrisEffect::SpawnWallRain(screen, false);
}

void RadarBoss::BreakNextWall() {
    if (!m_zovaVariant || m_wallBreaks >= kMaxWallBreaks) return;
    ++m_wallBreaks;
    SetWallLayer(m_wallBreaks);
}

void RadarBoss::JumpOverProjectiles() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kRadarDodgeSearch];
    const bool right = IsFacingRight();
    for (int32 type : kRadarDodgeTypes) {
        const uint32 n = env->FindActorsByType(kRadarDodgeSearch, found, type);
        for (uint32 i = 0; i < n; ++i) {
            if (!found[i] || !IsDodged(found[i]->GetPosition() - GetPosition(), right)) continue;
            m_jumpReason = kJump_Projectile;
            m_state.SetState(kState_Jump);
            return;
        }
    }
}

tbVector3 RadarBoss::ChooseSwingPoint() {
    return ChooseAnchor(m_swingMarkers[0], m_swingMarkers[1], GetPosition().x, IsFacingRight(), m_swingAnchor.x);
}

void RadarBoss::CheckSwingPoint() {
    const tbVector3 point = ChooseSwingPoint();
    if (point.x == 0.0f && point.y == 0.0f && point.z == 0.0f) return;
    const f32 away = std::fabs(point.x - GetPosition().x);
    if (away < 8.0f || away > 9.6f) return;
    m_jumpReason = kJump_Swing;
    FaceTowardX(point.x);
    m_state.SetState(kState_Jump);
}

bool RadarBoss::IsNearSnapTarget(bool useNode) {
    const f32 x = GetPosition().x + (useNode ? AnimNode("snapTo").x : 0.0f);
    return std::fabs(x - GetTargetPosition().x) <= 3.2f;
}

void RadarBoss::UpdateSwing() {
    const f32 dt = m_state.GetDeltaTime();
    const bool ballMode = Playing("ballMode") || Playing("whipSwingBallIntro");
    const bool left = !IsFacingRight();
    tbVector3 d = m_swingAnchor - GetPosition();
    d.z = 0.0f;
    const f32 len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len > 0.0f) d = d * (1.0f / len);
    const f32 a = std::atan2(d.x, d.y);
    if (!ballMode && m_pAnim) {
        const f32 eighth = kRadarPi / 8.0f;
        m_pAnim->SetFrame(a <= -eighth ? (left ? 0 : 2) : a >= eighth ? (left ? 2 : 0) : 1);
    }
    const bool ballSwing = m_zovaVariant && m_swingCount % 3 == 2;
    bool front = false, turned = false;
    if (m_swingDir > 0.0f && a > kSwingTurnAngle) {
        turned = true;
        front = left;
    } else if (m_swingDir < 0.0f && a < -kSwingTurnAngle) {
        turned = true;
        front = !left;
    }
    if (turned) {
        m_swingDir = -m_swingDir;
        m_swingSpeed *= 0.75f;
        if (!ballMode) {
            if (m_zovaVariant && m_halfSwings < 2) {
            } else if (ballSwing && Playing("whipSwingForward")) {
                Play("whipSwingBallIntro", 1);
                if (m_whip) {
                    m_whip->AnchorOffset() =
                        AnimNode("whip_point_ball") - kRadarHandOffset + tbVector3(1.0f, 0.2f, 0.0f);
                }
            } else if (m_halfSwings > 1 && m_swingsInRow > 1 && IsFacingScreenCenter()) {
                if (std::fabs(GetPosition().x - m_roomCenter.x) < 9.6f) m_state.SetState(kState_LetGo);
            } else if (front && m_halfSwings > 1) {
                m_state.SetState(kState_LetGo);
            }
        }
    }
    if (ballSwing) {
        if (Playing("whipSwingBallIntro") && m_pAnim->GetLoopsRemaining() == 0) m_state.SetState(kState_AirBall);
    } else if (m_halfSwings > 1 && IsNearSnapTarget(true) && m_swingsInRow < 3) {
        m_state.SetState(kState_LetGo);
    }
    const bool withAccel = (m_swingDir < 0.0f && !left) || (m_swingDir > 0.0f && left);
    const bool moving = m_swingSpeed * m_swingDir > 0.01f;
    if (!ballMode && moving) {
        if (withAccel && !Playing("whipSwingForward")) {
            Play("whipSwingForward", 1, 0.0f);
            ++m_halfSwings;
        } else if (!withAccel && !Playing("whipSwingBackward")) {
            Play("whipSwingBackward", 1, 0.0f);
            ++m_halfSwings;
        }
    }
    const f32 limit = (ballSwing && (m_halfSwings > 1 || Playing("whipSwingBackward"))) ? 6.0f : 3.6f;
    m_swingSpeed += m_swingDir * 12.0f * dt;
    if (m_swingSpeed > limit) m_swingSpeed = limit;
    if (m_swingSpeed < -limit) m_swingSpeed = -limit;
    m_swingAngle += m_swingSpeed * dt;
    const tbVector3 was = GetPosition();
    const tbVector3 now(m_swingAnchor.x + std::sin(m_swingAngle) * kRopeLength,
                        m_swingAnchor.y + std::cos(m_swingAngle) * kRopeLength, was.z);
    tbVector3 step(now.x - was.x, now.y - was.y, 0.0f);
    const f32 stepLen = std::sqrt(step.x * step.x + step.y * step.y);
    if (stepLen > 0.0f) m_moveVector = step * (1.0f / stepLen);
    PlaceAt(now);
    if (m_whip) m_whip->Update(dt);
}

Projectile* RadarBoss::FireBolt(const tbVector3& at, const tbVector3& velocity, const ProjectileParams& kind) {
    ProjectileParams bolt = kind;
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    bolt.anbPath = kBoltBundle;
    bolt.attack = kBoltAttack;
    bolt.attack.m_pAttacker = this;
    auto* projectile = new (std::nothrow) Projectile(env, at, velocity, bolt);
    if (projectile) env->AddActor(projectile);
    return projectile;
}

void RadarBoss::ShockBurst() {
    tbEnv* env = GetEnv();
    const tbVector3 at = GetPosition() + tbVector3(0.0f, 0.2f, 0.0f);
    const f32 mirror = IsFacingRight() ? 1.0f : -1.0f;
    if (m_zovaVariant) {
        m_barrierTime = 1.0f;
        m_bgFlash.Trigger();
        if (env) {
            if (auto* spark = new (std::nothrow) SpakEffect(env, at, mirror, 2, 0.0f)) env->AddActor(spark);
        }
        PlaySound(kRadarSoundBarrier);
        return;
    }
    Shake(4.0f, 0.4f);
    m_lightFlashTime = 0.4f;
    m_bgFlash.Trigger();
    if (env) {
        if (auto* spark = new (std::nothrow) SpakEffect(env, at, mirror, 2, 0.0f)) env->AddActor(spark);
    }
    const f32 life = m_state.GetState() == kState_PowerUp ? 0.25f : 30.0f;
    const struct {
        f32 ox, oy, vx, vy;
    } kRays[] = {{0.6f, -0.6f, 32.0f, -28.0f},
                 {0.6f, 0.6f, 32.0f, 28.0f},
                 {-0.6f, -0.6f, -32.0f, -28.0f},
                 {-0.6f, 0.6f, -32.0f, 28.0f}};
    for (const auto& r : kRays) {
        Projectile* bolt = FireBolt(at + tbVector3(r.ox, r.oy, 0.0f), tbVector3(r.vx, r.vy, 0.0f), [life] {
            ProjectileParams ray = RadarBoltParams(kRayBolt);
            ray.lifetime = life;
            return ray;
        }());
        if (bolt && r.vy > 0.0f) bolt->FlipVertical();
    }
}

void RadarBoss::UpdateLightningBolts() {
    if (m_boltTimer <= 0.0f) return;
    m_boltTimer -= m_state.GetDeltaTime();
    if (m_boltTimer > 0.0f) return;
    tbEnv* env = GetEnv();
    tbShape view;
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) camera->GetViewBounds(view);
    const f32 top = camera ? view.GetMax().y : GetPosition().y + 12.0f;
    const tbVector3 at(GetPosition().x, top, GetPosition().z);
    if (Projectile* bolt = FireBolt(at, tbVector3(0.0f, -kFallingBoltSpeed, 0.0f), RadarBoltParams(kFallingBolt))) {
        bolt->SetRotation(-kRadarPi * 0.5f);
        // The bolt keeps above him as it falls.
        if (bolt->GetPhysics() && m_pBody) {
            auto* follow =
                new (std::nothrow) BodyFollowComponent(bolt->GetPhysics(), m_pBody, this, BodyFollowComponent::kAxis_X);
            if (follow) bolt->AddComponent(follow, true);
        }
    }
    const bool powering = m_state.GetState() == kState_PowerUp;
    if (powering) {
        const tbVector3 side = MakeFacingVector(1.2f, 0.0f);
        if (Projectile* bolt = FireBolt(tbVector3(at.x + side.x, top, at.z), tbVector3(0.0f, -kFallingBoltSpeed, 0.0f),
                                        RadarBoltParams(kFallingBolt))) {
            bolt->SetRotation(-kRadarPi * 0.5f);
        }
    }
    m_boltTimer = (powering && m_state.GetTimeInState() < 0.8f) ? 1.0f / 7.5f : (m_zovaVariant ? 3.0f : 2.0f);
}

void RadarBoss::SpawnGroundBolts(bool powered) {
    const f32 speed = powered ? 34.0f : 32.0f;
    const tbVector3 at = GetPosition();
    FireBolt(at + tbVector3(1.2f, -2.8f, 0.0f), tbVector3(speed, 0.0f, 0.0f),
             RadarBoltParams(powered ? kPoweredGroundBolt : kGroundBolt));
    FireBolt(at + tbVector3(-1.2f, -2.8f, 0.0f), tbVector3(-speed, 0.0f, 0.0f),
             RadarBoltParams(powered ? kPoweredGroundBolt : kGroundBolt));
}

void RadarBoss::UpdateLightFlash(f32 dt) {
    if (m_lightFlashTime <= 0.0f) return;
    // The lights fade in from black to their own colour as the flash runs out.
    const uint32 base = ControllerLight::GetDefaultColor();
    const f32 k = 1.0f - m_lightFlashTime / 0.4f;
    auto scale = [&](int32 shift) { return uint32(f32((base >> shift) & 0xFFu) * k) << shift; };
    ControllerLight::SetColorAll(0xFF000000u | scale(16) | scale(8) | scale(0), kRadarLightPriority);
    m_lightFlashTime -= dt;
    if (m_lightFlashTime <= 0.0f) ControllerLight::SetColorAll(base, kRadarLightPriority);
}

void RadarBoss::UpdateBarrier(f32 dt) {
    if (!m_zovaVariant || m_combat.IsDead()) return;
    if (m_barrierTime > 0.0f) {
        m_barrierTime -= dt;
        if (m_pAnim && PaletteManager::Exists()) {
            m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kRadarBarrierPalette, true));
        }
        if (m_pAnim) m_pAnim->GetRenderObject().m_paletteCyclePhase = m_barrierTime * kRadarBarrierCycle;
        const bool ball = Playing("ballMode");
        if (m_barrierAnim) m_barrierAnim->SetVisible(!ball);
        m_combat.SetAttackShapeCount(ball ? 2 : 3);
        if (auto* player = dynamic_cast<Player*>(m_shockedPlayer.Get())) {
            if (player->IsActive()) {
                AttackData hit(m_combat.GetAttackData());
                hit.SetOrigin(GetPosition());
                hit.SetTargetCore(&player->GetCombat());
                player->GetCombat().ReceiveHit(hit, 0);
            }
        }
        m_shockedPlayer.Set(nullptr);
    } else if (GetHurtFlashTime() <= 0.0f) {
        SetOwnPalette();
        if (m_barrierAnim) m_barrierAnim->SetVisible(false);
        m_combat.SetAttackShapeCount(2);
        m_shockedPlayer.Set(nullptr);
    }
}

void RadarBoss::SetOwnPalette() {
    const uint16 own = GetBossDef().palette;
    if (m_pAnim && PaletteManager::Exists() && own != kNoPalette) {
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(own, true));
    }
}

void RadarBoss::EnterSwing() {
    ++m_swingCount;
    Play("whipSwingForward", 1, 0.0f);
    SetGravity(0.0f);
    SetVelocity(tbVector3());
    if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
    tbVector3 n = GetPosition() - m_swingAnchor;
    n.z = 0.0f;
    m_swingAngle = std::atan2(n.x, n.y);
    m_swingDir = ApplyFacing(-1.0f);
    m_swingSpeed = ApplyFacing(-0.03f);
    m_halfSwings = 0;
    if (m_whip) {
        m_whip->Show(true, m_swingAnchor.x, m_swingAnchor.y, m_swingAnchor.z);
        const tbVector3 hand = AnimNode("whip_point");
        m_whip->AnchorOffset() = tbVector3(std::fabs(hand.x) - kRadarHandOffset.x + 1.0f,
                                           hand.y - kRadarHandOffset.y - 0.4f, hand.z - kRadarHandOffset.z);
    }
    ++m_swingsInRow;
    UpdateSwing();
}

void RadarBoss::OnExitState() {
    EnemyEntity::OnExitState();
    if (m_state.GetPreviousState() == kState_PowerUp && gkWorld::Exists() && gkWorld::GetInstance()->GetEnv()) {
        ControllerLight::SetDefaultColor(kRadarPoweredLight, true);
    }
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    if (left == kState_CameoBurst && m_slowMotion) {
        // A burst that lands before its slow motion has run its course must not leave the hub
        // slowed for good.
        if (gkEnv* screen = GetScreen()) screen->SetSpeedFactor(1.0f);
        m_slowMotion = false;
    }
    if ((left == kState_WhipThrow || left == kState_Swing) && next != kState_WhipThrow && next != kState_Swing) {
        SetGravity(-96.0f);
        if (m_pBody) m_pBody->SetCollisionFilter(kRadarCategory, kRadarExitMask);
        if (m_whip) {
            m_whip->Show(false, 0.0f, 0.0f, 0.0f);
            m_whip->Update(m_state.GetDeltaTime());
        }
    }
}

void RadarBoss::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Idle:
            Play("idle", -1);
            SetGravity(-96.0f);
            SetAttack(kBodyAttack);
            break;
        default:
            if (!EnterSceneState(m_state.GetState())) EnterFightState(m_state.GetState());
            break;
    }
}

void RadarBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (!m_combat.IsDead()) UpdateLightningBolts();
    UpdateLightFlash(dt);
    UpdateBarrier(dt);
    const int32 state = m_state.GetState();
    if (UpdateFightState(state) || UpdateSceneState(state)) return;
    if (state <= 15) EnemyEntity::UpdateState();
}
