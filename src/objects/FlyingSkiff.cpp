#include "objects/FlyingSkiff.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/BodySwap.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kFlyingSkiffAnimDepth = 3.0f;
/// The body-swap record of the rooster's rose.
constexpr int32 kFlyingSkiffRoseRecord = 81;
constexpr uint32 kFlyingSkiffDefenseMask = 5;
constexpr uint32 kFlyingSkiffCategory = kPhysCategory_Platform;
constexpr uint32 kCrushCategory = kPhysCategory_MovingLayer;
constexpr uint32 kIceCategory = kPhysCategory_Platform | kPhysCategory_Ice;
constexpr f32 kPathDropY = -0.8f;
constexpr f32 kHalfTileShift = 0.8f;
constexpr int32 kSoundBurst[2] = {193, 364};
constexpr f32 kFlyingSkiffShake = 9.0f, kFlyingSkiffShakeTime = 0.3f;
constexpr f32 kPoofColumn = 2.4f, kPoofRow = 1.6f, kPoofJitter = 0.5f;
constexpr f32 kFlyOffEntry = 0.8f;
constexpr f32 kLookSlowdown = 1.2f;
constexpr f32 kRoseThrowX = -19.0f, kRoseThrowY = 28.0f, kRoseGravity = 60.0f;
constexpr f32 kRoseMargin = 5.0f;
constexpr f32 kRoseLeaveY = 2.0f;
constexpr f32 kParadeBackDepth = 17.0f;
/// The parade's first frames: a skiff in the back row starts in this stretch of frames, the
/// others within the first ones.
constexpr f32 kParadeBackFirstFrame = 17.0f, kParadeBackFrameSpread = 2.9f, kParadeFrameSpread = 8.0f;
/// One hit wrecks a skiff.
constexpr f32 kFlyingSkiffHealth = 1.0f;
/// The two sweat drops sit this far out along the facing, this far apart either side, this
/// high and just in front of the skiff.
constexpr f32 kSweatReach = 1.5f, kSweatSpread = 0.2f, kSweatHeight = 1.0f, kSweatInFront = 0.1f;

FlyingSkiff::SkySceneryReader g_flyingSkiffSkyReader = nullptr;

bool ReadPositive(tbSpawnPoint* point, const char* key, f32* value) {
    if (!point->HasProperty(key)) return false;
    const f32 read = point->GetPropertyFloat(key, *value);
    // A period of 0 or less would divide by zero on the patrol: the default stays.
    if (read > 0.0f) {
        *value = read;
        return true;
    }
    tbLog("FlyingSkiff: %s %.2f is not above 0; %.1f kept\n", key, double(read), double(*value));
    return false;
}

}  // namespace

tbVector3 FlyingSkiff::PatrolTarget(const tbVector3& home, f32 t, f32 periodX, f32 periodY, f32 widthX, f32 widthY) {
    return home + tbVector3(-std::cos(kTwoPi * t / periodX) * widthX * 0.5f,
                            std::sin(kTwoPi * t / periodY) * widthY * 0.5f, 0.0f);
}

bool FlyingSkiff::CanBeShot(bool noHit, f32 viewTop, f32 y, uint64 attackFlags, int32 attackerType) {
    if (noHit || !(viewTop > y + kTopSafeZone)) return false;
    return (attackFlags & kSpecialHitFlag) != 0 || attackerType == kCannonballType;
}

void FlyingSkiff::SetSkySceneryReader(SkySceneryReader reader) { g_flyingSkiffSkyReader = reader; }

bool FlyingSkiff::ReadSkyScenery(SkyScenery* out) {
    *out = SkyScenery();
    return g_flyingSkiffSkyReader && g_flyingSkiffSkyReader(out);
}

FlyingSkiff::FlyingSkiff(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : tbActor(env, spawnPoint), m_lightning(this), m_state(this) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    m_notParade = tbGameFlow::GetState() != kParadeGameState ? 1 : 0;
    tbVector3 s = GetTransform().GetScale();
    if (scale.y < 0.0f) s.y = -s.y;
    if (scale.x < 0.0f) s.x = -s.x;
    GetTransform().SetScale(s);

    MakeSprite(spawnPoint);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_pPhysics = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(position, m_pAnim, "world_collision"));
    }
    const uint32 category = spawnPoint ? ReadSpawnKeys(spawnPoint) : kFlyingSkiffCategory;
    AttachParts(env, spawnPoint, category);
    LayPath(position);
    AddSweat(s.x);
    AddComponent(&m_state, false);
    if (!m_notParade) {
        StartParade(spawnPoint);
    } else {
        m_state.SetState(kState_InPlace);
    }
}

void FlyingSkiff::MakeSprite(tbSpawnPoint* spawnPoint) {
    const char* bundle = spawnPoint ? spawnPoint->GetProperty("ANIM") : nullptr;
    m_pAnim = LevelObjectUtil::AddSprite(this, (bundle && *bundle) ? bundle : kBundle,
                                         tbVector3(0.0f, 0.0f, kFlyingSkiffAnimDepth));
    const char* sequence = spawnPoint ? spawnPoint->GetProperty("SEQUENCE") : nullptr;
    m_pAnim->PlaySequence((sequence && *sequence) ? sequence : "idle", -1, 1.0f, false);
    m_pAnim->GetRenderObject().m_stencilMasked = 1;
    if (spawnPoint && spawnPoint->HasProperty("rooster")) {
        // The level names the rooster's bundle with ANIM; the rooster's look and toss play on it.
        m_rooster = 1;
        m_roseTimer = kRoseWait;
    }
}

uint32 FlyingSkiff::ReadSpawnKeys(tbSpawnPoint* spawnPoint) {
    uint32 category = kFlyingSkiffCategory;
    if (spawnPoint->HasProperty("HALFTILE")) m_halfTile = 0;
    if (const char* behaviour = spawnPoint->GetProperty("BEHAVIOR")) {
        if (std::strcmp(behaviour, "PATROL") == 0) m_behaviour = kBehaviour_Patrol;
        if (std::strcmp(behaviour, "MOVE") == 0) {
            m_behaviour = kBehaviour_Move;
            m_velocity.x = kMoveSpeed;
        }
    }
    if (spawnPoint->HasProperty("PATROL_X")) m_widthX = spawnPoint->GetPropertyFloat("PATROL_X", 0.0f) * kPatrolUnit;
    if (spawnPoint->HasProperty("PATROL_Y")) m_widthY = spawnPoint->GetPropertyFloat("PATROL_Y", 0.0f) * kPatrolUnit;
    ReadPositive(spawnPoint, "TIME_X", &m_periodX);
    ReadPositive(spawnPoint, "TIME_Y", &m_periodY);
    m_phase = spawnPoint->GetPropertyFloat("TIME_OFFSET", 0.0f);
    m_velocity.x = spawnPoint->GetPropertyFloat("VEL_X", m_velocity.x);
    m_velocity.y = spawnPoint->GetPropertyFloat("VEL_Y", m_velocity.y);
    if (spawnPoint->HasProperty("CRUSH")) category |= kCrushCategory;
    return category;
}

void FlyingSkiff::AttachParts(tbEnv* env, tbSpawnPoint* spawnPoint, uint32 category) {
    const bool ignoreLightning = spawnPoint && spawnPoint->HasProperty("IGNORELIGHTNING");
    m_lightning.SetTargets(this, m_pAnim);
    AddComponent(&m_lightning, false);
    m_lightning.SetEnabled(!ignoreLightning);

    if (m_pPhysics) {
        m_pPhysics->m_acceleration = tbVector3();
        AttachPhysicsComponent(m_pPhysics, true);
        m_pPhysics->SetCollisionFilter(category, 0);
        if (m_pAnim->HasNode("ice")) m_pPhysics->SetCollisionFilter(kIceCategory, 0);
    }
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, kFlyingSkiffHealth, kFlyingSkiffDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

void FlyingSkiff::LayPath(const tbVector3& position) {
    // The box sits half a tile right of the spawn place unless the level says otherwise.
    const f32 shiftX = (m_halfTile ? kHalfTileShift : 0.0f) - (m_pAnim->HasNode("half_x") ? kHalfTileShift : 0.0f);
    SetPosition(position + tbVector3(shiftX, 0.0f, 0.0f));
    m_home = GetPosition();
    // The path keys of the spawn point are read by the path component; its points are laid
    // for the box, so the skiff rides them from the box's offset.
    EntitySplineParams pathParams;
    pathParams.m_offset = tbVector3(shiftX, kPathDropY, 0.0f);
    m_pSpline = new EntitySplineComponent(this, pathParams);
    AddComponent(m_pSpline, true);
}

void FlyingSkiff::AddSweat(f32 scaleX) {
    for (int32 i = 0; i < 2; ++i) {
        const f32 x = scaleX * kSweatReach + (i == 0 ? kSweatSpread : -kSweatSpread);
        m_sweat[i] = LevelObjectUtil::AddSprite(this, kSweatBundle,
                                                tbVector3(x, kSweatHeight, kFlyingSkiffAnimDepth + kSweatInFront));
        m_sweat[i]->PlaySequence("sweat", -1, 1.0f, false);
        m_sweat[i]->SetVisible(false);
    }
}

void FlyingSkiff::StartParade(tbSpawnPoint* spawnPoint) {
    m_waitTime = spawnPoint ? spawnPoint->GetPropertyFloat("WAIT", 0.0f) : 0.0f;
    // The parade's skiffs start their loops at scattered frames so they do not bob in step.
    if (spawnPoint && spawnPoint->HasProperty("BACK")) {
        m_pAnim->SetOffset(m_pAnim->GetOffset() + tbVector3(0.0f, 0.0f, kParadeBackDepth - kFlyingSkiffAnimDepth));
        m_pAnim->SetFrameElapsed(kParadeBackFirstFrame + tbRandom::Float(kParadeBackFrameSpread));
    } else {
        m_pAnim->SetFrameElapsed(tbRandom::Float(kParadeFrameSpread));
    }
    SetCullMode(kCull_Never);
    m_hideUntilWait = 1;
    m_state.SetState(kState_Parade);
}

FlyingSkiff::~FlyingSkiff() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_lightning);
}

tbVector3 FlyingSkiff::GetTopPoint() const {
    const f32 half = m_pPhysics ? m_pPhysics->GetHalfExtents().y : 0.0f;
    return GetPosition() + tbVector3(0.0f, half, 0.0f);
}

void FlyingSkiff::AddRooster() {
    m_rooster = 1;
    m_pAnim->SetAnimResource(kRoosterBundle);
    m_pAnim->PlaySequence("idle", -1, 1.0f, true);
    m_sweat[0]->SetOffset(tbVector3(1.7f, 2.0f, m_sweat[0]->GetOffset().z));
    m_sweat[1]->SetOffset(tbVector3(1.3f, 2.0f, m_sweat[1]->GetOffset().z));
}

void FlyingSkiff::FlyOff(const tbVector3& velocity, const tbVector3& accel) {
    m_velocity = velocity;
    m_accel = accel;
    m_state.SetState(kState_FlyOff);
}

bool FlyingSkiff::IsSweating() const { return m_sweat[0] && m_sweat[0]->IsVisible(); }

uint32 FlyingSkiff::GetHitFlags(const AttackData& attack) {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return 0;
    tbShape view;
    camera->GetViewBounds(view);
    const tbActor* attacker = attack.GetAttacker();
    return CanBeShot(m_noHit != 0, view.GetMax().y, GetPosition().y, attack.GetFlags(),
                     attacker ? attacker->GetTypeKey() : 0)
               ? 1
               : 0;
}

void FlyingSkiff::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void FlyingSkiff::OnDamaged(const AttackData&) { m_hit = 1; }

void FlyingSkiff::MoveBy(const tbVector3& delta) {
    const f32 dt = m_state.GetDeltaTime();
    if (m_pPhysics && dt > 0.0f) {
        m_pPhysics->SetVelocity(delta * (1.0f / dt));
    } else {
        if (m_pPhysics) m_pPhysics->SetVelocity(tbVector3());
        SetPosition(GetPosition() + delta);
    }
}

void FlyingSkiff::UpdateRooster(f32 dt) {
    if (!m_rooster) return;
    if (m_roseTimer > 0.0f) {
        m_roseTimer -= dt;
        if (m_roseTimer <= 0.0f) {
            m_pAnim->PlaySequence("look", -1, 1.0f, true);
            m_tossTimer = kLookTime;
        }
        return;
    }
    if (m_tossTimer > 0.0f) {
        m_velocity.x -= kLookSlowdown * dt;
        m_tossTimer -= dt;
        if (m_tossTimer <= 0.0f) {
            m_pAnim->PlaySequence("toss", -1, 1.0f, true);
            // The rose is the wamsel's, in the look the first player's body-swap setting gives him.
            const char* roseBundle = BodySwap::GetVariantPath(kFlyingSkiffRoseRecord, 0);
            m_pRose = LevelObjectUtil::AddSprite(this, roseBundle ? roseBundle : kRoosterBundle,
                                                 tbVector3(0.5f, 1.0f, kFlyingSkiffAnimDepth + 0.2f));
            m_pRose->PlaySequence("deathRose", -1, 1.0f, true);
            m_roseVelocity = tbVector3(ApplyFacing(kRoseThrowX), kRoseThrowY, 0.0f);
        }
        return;
    }
    if (!m_pRose) return;
    m_pRose->SetOffset(m_pRose->GetOffset() + m_roseVelocity * dt);
    m_roseVelocity.y -= kRoseGravity * dt;
    if (m_roseVelocity.y <= 0.0f) m_pRose->SetAngle(IsFacingLeft() ? 1.5707963f : -1.5707963f);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition() + m_pRose->GetOffset();
    if (!camera || !camera->IsPointOnScreen(at.x, at.y, at.z, kRoseMargin, true)) {
        m_pRose->SetVisible(false);
        m_pRose = nullptr;
        m_velocity.x *= 2.0f;
        m_velocity.y = kRoseLeaveY;
        m_pAnim->PlaySequence("idle", -1, 1.0f, true);
    }
}

void FlyingSkiff::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_FlyOff:
            if (m_pPhysics) {
                m_pPhysics->m_acceleration = tbVector3();
                m_pPhysics->SetCollisionFilter(0, kFlyOffMask);
            }
            break;
        case kState_Destroyed: {
            if (m_spawner.Get() && s_wreckReport) s_wreckReport(m_spawner.Get());
            m_spawner.Set(nullptr);
            tbEnv* env = GetEnv();
            if (m_pPhysics) {
                m_pPhysics->SetCollisionFilter(0, 0);
                m_pPhysics->SetVelocity(tbVector3());
                m_pPhysics->m_acceleration = tbVector3();
            }
            DebrisEffect::SpawnBurst(env, GetPosition());
            LevelObjectUtil::ShakeCamera(env, kFlyingSkiffShake, kFlyingSkiffShakeTime);
            m_pAnim->SetVisible(false);
            for (int32 event : kSoundBurst) LevelObjectUtil::PlaySound(m_sound, event);
            if (!env) break;
            for (int32 r = 0; r < 3; ++r) {
                for (int32 c = 0; c < 3; ++c) {
                    const tbVector3 at =
                        GetPosition() + tbVector3(f32(c - 1) * kPoofColumn + tbRandom::Range(-kPoofJitter, kPoofJitter),
                                                  f32(r - 1) * kPoofRow + tbRandom::Range(-kPoofJitter, kPoofJitter),
                                                  0.0f);
                    env->AddActor(new AnimEffect(env, at, kPoofBundle, "omniPoof", 0, false));
                }
            }
            break;
        }
        case kState_Parade:
            if (m_pPhysics) {
                m_pPhysics->m_acceleration = tbVector3();
                m_pPhysics->SetCollisionFilter(0, 0);
            }
            m_pAnim->SetVisible(false);
            break;
        default: break;
    }
}

void FlyingSkiff::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (m_bossControlled && camera) {
        const tbVector3& p = GetPosition();
        if (camera->IsPointOnScreen(p.x, p.y, p.z, 0.0f, false)) m_seen = 1;
        // While the sky fight's scenery scrolls, a skiff sunk below the camera may be culled.
        SkyScenery sky;
        if ((!m_waitUntilSeen || m_seen) && ReadSkyScenery(&sky) && sky.scrolling && camera->GetPosition().y > p.y) {
            SetCullMode(kCull_OutsideActive);
        }
    }
    UpdateRooster(dt);

    const bool touched = m_pPhysics && m_pPhysics->IsTouchingCeiling();
    if (m_state.GetState() != kState_Destroyed && !m_rooster) {
        m_pAnim->PlaySequence(touched ? "react" : "idle", -1, 1.0f, false);
    }
    for (tbAnimComponent* sweat : m_sweat) sweat->SetVisible(touched);

    switch (m_state.GetState()) {
        case kState_InPlace:
            if (m_behaviour == kBehaviour_Move) {
                if (m_pPhysics) m_pPhysics->SetVelocity(tbVector3(ApplyFacing(m_velocity.x), m_velocity.y, 0.0f));
            } else if (m_behaviour == kBehaviour_Patrol) {
                const f32 t = m_state.GetTimeInState() + m_phase;
                MoveBy(PatrolTarget(m_home, t, m_periodX, m_periodY, m_widthX, m_widthY) - GetPosition());
            }
            break;
        case kState_FlyOff: {
            if (camera && m_pPhysics) {
                tbShape view;
                camera->GetViewBounds(view);
                if (GetPosition().y < view.GetMax().y + kFlyOffEntry)
                    m_pPhysics->SetCollisionFilter(kFlyingSkiffCategory, kFlyOffMask);
            }
            m_velocity += m_accel * (dt * 0.5f);
            const tbVector3 step = m_velocity * dt;
            m_velocity += m_accel * (dt * 0.5f);
            SkyScenery sky;
            if (m_riseWithScenery && ReadSkyScenery(&sky) && sky.bossDead) {
                // Once the boss of the sky fight is down the skiffs barely sink: the heroes
                // standing on them stay in sight for the celebration.
                m_accel.y = 0.0f;
                m_velocity.y = kBossDownFallSpeed;
            } else if (m_accel.y != 0.0f) {
                if (m_velocity.y < kMinFallSpeed) m_velocity.y = kMinFallSpeed;
            } else if (m_bossControlled) {
                m_velocity.y = kMinFallSpeed;
            }
            MoveBy(step);
            if (m_leaveAbove && camera && camera->IsAboveView(GetPosition().y, kLeaveAboveMargin, 1.0f, true)) {
                SetFlag(kFlag_DestroyPending);
            }
            break;
        }
        case kState_Destroyed: SetFlag(kFlag_DestroyPending); break;
        case kState_Parade:
            if (m_waitTime > 0.0f) {
                m_waitTime -= dt;
                break;
            }
            if (m_hideUntilWait) {
                m_hideUntilWait = 0;
                m_pAnim->SetVisible(true);
            }
            if (m_pPhysics) m_pPhysics->SetVelocity(m_velocity);
            break;
        default: break;
    }
    if (m_hit && m_state.GetState() != kState_Destroyed) m_state.SetState(kState_Destroyed, true);
}
