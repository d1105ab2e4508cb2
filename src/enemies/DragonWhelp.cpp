#include "enemies/DragonWhelp.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/DragonWhelpFireball.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "player/CameraBoundComponent.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const DragonWhelp::ElementRow DragonWhelp::kElements[kElementCount] = {
    {nullptr, "enemies/dragonWhelp.anb", 78},
    {"ICE", "enemies/dragonWhelpIce.anb", 79},
    {"FIRE", "enemies/dragonWhelpFire.anb", 80},
    {"ELECTRIC", "enemies/dragonWhelp.anb", 81},
};

namespace {

constexpr f32 kDragonWhelpHealth = 2.0f;
constexpr uint32 kDragonWhelpDefenseMask = 2, kDragonWhelpAttackMask = 1;
constexpr f32 kDragonWhelpDepth = -0.5f;
constexpr f32 kSwoopNear = 6.4f, kSwoopRange = 17.6f;
constexpr f32 kFireTime = 0.6f, kRappelFireTime = 0.01f, kRappelPredict = -1.6f;
constexpr f32 kHorizontalWindowY = 6.4f;
constexpr f32 kEasedFireTime = 0.3f;
constexpr f32 kDragonWhelpHorizontalY = 0.1f;
constexpr f32 kFarMargin = 1.6f;
constexpr f32 kSwoopDrop = 2.4f, kSwoopFireRise = 4.0f, kSwoopAhead = 30.0f, kFireSwoopCeiling = 1.6f;
constexpr f32 kSwoopLeadFactor = 0.85f, kSwoopArrive = 1.5f;
constexpr f32 kForwardRise = 2.0f, kForwardFacing = 1.25f, kForwardAway = 0.3f;
constexpr f32 kUpX = 16.0f * 0.707f, kUpY = 11.312f, kUpYHorizontal = 5.656f, kUpTime = 0.5f, kUpTimeHorizontal = 0.3f;
constexpr f32 kDragonWhelpTopMargin = -3.2f, kDragonWhelpRappelTopMargin = -9.6f, kDragonWhelpRappelSideMargin = -4.8f;
constexpr f32 kDragonWhelpHoverRise = 3.0f, kDragonWhelpHoverBack = 4.0f, kDragonWhelpHoverChase = 8.0f,
              kDragonWhelpHoverFall = -10.0f, kDragonWhelpHoverSink = -3.0f;
constexpr f32 kHoverLong = 0.75f, kHoverInY = 9.6f, kRappelInY = 12.8f, kFireNearFactor = 1.5f;
constexpr f32 kFireHold = 0.4f, kFireEasedSpeed = 1.5f;
constexpr f32 kFacingReach = 2.4f;
constexpr f32 kHoverStartGrace = 1.0f / 30.0f;
constexpr f32 kDragonWhelpIgniteVolume = 0.75f;
constexpr f32 kIceThrustHeight = 0.4f;
constexpr int32 kDragonWhelpAttack_Thrust = 4, kDragonWhelpAttack_Reaper27 = 27, kDragonWhelpAttack_KingDown = 40;
constexpr uint32 kDragonWhelpHit_Damage = 0x1, kDragonWhelpHit_Bounce = 0x6, kDragonWhelpHit_Reaper = 0x40000,
                 kDragonWhelpHit_IceReaper = 0x4a, kDragonWhelpHit_Swooping = 0x8000;
enum DragonWhelpSound : int32 { kDragonWhelpSound_Swoop = 385, kDragonWhelpSound_Ignite = 455 };

/// Each sequence and its shot form.
struct ShotForm {
    const char* normal;
    const char* shot;
};
constexpr ShotForm kShotForms[] = {{"fly", "flyShoot"},
                                   {"flyEx", "flyEXShoot"},
                                   {"swoopDown", "swoopDownShoot"},
                                   {"swoopForward", "swoopForwardShoot"},
                                   {"swoopUp", "swoopUpShoot"}};

f32 KeyTiles(const tbSpawnPoint* point, const char* key, f32 fallback) {
    const char* text = point ? point->GetProperty(key) : nullptr;
    return text ? f32(std::strtod(text, nullptr)) * DragonWhelp::kTile : fallback;
}

f32 KeySeconds(const tbSpawnPoint* point, const char* key, f32 fallback) {
    const char* text = point ? point->GetProperty(key) : nullptr;
    return text ? f32(std::strtod(text, nullptr)) : fallback;
}

}  // namespace

int32& DragonWhelp::SwoopCounter() {
    static int32 s_counter = 0;
    return s_counter;
}

DragonWhelp::DragonWhelp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                         int32 rappel)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    m_state.SetState(kState_Fly);
    const tbSpawnPoint* sp = spawnPoint;
    ReadElement(sp);
    if (sp && sp->HasProperty("COOP_KILL") && g_sessionManager.IsCoop()) SetFlag(kFlag_DestroyPending);
    const ElementRow& row = kElements[m_element];
    SetPalette(row.palette);
    tbAnimComponent* anim = MakeSprite(row.bundle, tbVector3(0.0f, 0.0f, kDragonWhelpDepth));
    anim->PlaySequence(Sequence("fly"), -1, 1.0f, true);
    m_combat.Init(env, anim, kDragonWhelpHealth, kDragonWhelpDefenseMask, kDragonWhelpAttackMask);
    SetTouchAttack(false);
    InitPhysics();
    if (scale.x < 0.0f) FaceLeft();
    ReadBehavior(sp, rappel);
    if (IsFire()) SetupFire(rappel);
    const tbVector3 at = StartAt(position, env);
    if (PaletteManager::Exists())
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(row.palette, true));
    if (sp) {
        ReadPatrolKeys(*sp);
        ReadFireKeys(*sp);
        m_spawnTime = sp->GetPropertyFloat("SPAWN_TIME", 0.0f);
    }
    m_fireEaseTime = (!m_fireInRange && m_fireEase) ? kEasedFireTime : 0.0f;
    if (m_spawnTime > 0.0f) m_state.SetState(kState_SpawnDelay);
    if (rappel != 0) {
        m_cameraBound = new CameraBoundComponent(env, this, nullptr);
        AddComponent(m_cameraBound, true);
    }
    m_flash.SetTargets(this, anim);
    AddComponent(&m_flash, false);
    SetPosition(at);
    m_home = at;
}

void DragonWhelp::ReadElement(const tbSpawnPoint* sp) {
    const char* type = sp ? sp->GetProperty("TYPE") : nullptr;
    if (!type) return;
    // The plain whelp's row has no key: it is what a point without a known type gets.
    for (int32 i = kElement_Normal + 1; i < kElementCount; ++i) {
        if (std::strcmp(type, kElements[i].key) == 0) m_element = i;
    }
}

// A swooping or rappelling whelp waits hovering for its swoop; a rappel overrides the point's
// behaviour.
void DragonWhelp::ReadBehavior(const tbSpawnPoint* sp, int32 rappel) {
    if (const char* behavior = sp ? sp->GetProperty("BEHAVIOR") : nullptr) {
        if (std::strcmp(behavior, "PATROL") == 0) {
            m_behavior = kBehavior_Patrol;
        } else if (std::strcmp(behavior, "SWOOP") == 0) {
            m_behavior = kBehavior_Straight;
            m_swoopNear = kSwoopNear;
            m_swoopRange = kSwoopRange;
            m_state.SetState(kState_Hover);
        } else if (std::strcmp(behavior, "STRAIGHT") == 0) {
            m_behavior = kBehavior_Straight;
        }
    }
    if (rappel != 0) {
        m_rappelActive = m_rappelSwoop = true;
        m_behavior = kBehavior_RappelSwoop;
        m_swoopNear = kSwoopNear;
        m_swoopRange = kSwoopRange;
        m_state.SetState(kState_Hover);
    }
}

void DragonWhelp::SetupFire(int32 rappel) {
    const f32 length = std::sqrt(m_fireDir.x * m_fireDir.x + m_fireDir.y * m_fireDir.y);
    m_fireDir = m_fireDir * (1.0f / length);
    m_fireTime = m_fireTimer = kFireTime;
    if (rappel != 0) {
        m_fireInRange = true;
        m_fireTime = m_fireTimer = kRappelFireTime;
        m_firePredict = kRappelPredict;
    }
}

// A straight flier facing right starts at the view's left edge, to cross the whole screen.
tbVector3 DragonWhelp::StartAt(const tbVector3& position, tbEnv* env) const {
    tbVector3 at = position;
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (m_behavior == kBehavior_Straight && IsFacingRight() && camera) {
        tbShape view;
        camera->GetViewBounds(view);
        at.x = view.GetMin().x;
    }
    return at;
}

void DragonWhelp::ReadPatrolKeys(const tbSpawnPoint& sp) {
    m_patrolSize.x = KeyTiles(&sp, "PATROL_X", m_patrolSize.x);
    m_patrolSize.y = KeyTiles(&sp, "PATROL_Y", m_patrolSize.y);
    m_patrolOffset.x = KeyTiles(&sp, "PATROL_OFFSET_X", 0.0f);
    m_patrolOffset.y = KeyTiles(&sp, "PATROL_OFFSET_Y", 0.0f);
    if (sp.HasProperty("PATROL_NEGX")) m_patrolSign.x = -1.0f;
    if (sp.HasProperty("PATROL_NEGY")) m_patrolSign.y = -1.0f;
    m_period = KeySeconds(&sp, "TIME", m_period);
    m_timeOffset = KeySeconds(&sp, "TIME_OFFSET", 0.0f);
    m_timeOffsetX = KeySeconds(&sp, "TIME_OFFSET_X", 0.0f);
    m_speed = KeySeconds(&sp, "VEL", m_speed);
}

void DragonWhelp::ReadFireKeys(const tbSpawnPoint& sp) {
    m_fireVel = KeySeconds(&sp, "FIRE_VEL", m_fireVel);
    m_firePredict = KeyTiles(&sp, "FIRE_PREDICT", m_firePredict);
    m_swoopRange = KeyTiles(&sp, "SWOOP_RANGE", m_swoopRange);
    m_fireInRangeY = KeyTiles(&sp, "FIRE_INRANGE_Y", m_fireInRangeY);
    if (sp.HasProperty("FIRE_TIME")) m_fireTime = m_fireTimer = KeySeconds(&sp, "FIRE_TIME", 0.0f);
    m_fireTimer += KeySeconds(&sp, "FIRE_TIME_OFFSET", 0.0f);
    if (sp.HasProperty("FIRE_CULL_SCREEN")) m_fireCullScreen = true;
    if (sp.HasProperty("FIRE_INRANGE")) m_fireInRange = true;
    if (sp.HasProperty("FACING")) m_keepFacing = true;
    if (sp.HasProperty("SCREEN_BOUND")) m_screenBound = true;
    if (sp.HasProperty("FIRE_CYCLE_FIX")) {
        m_fireCycleFix = true;
        m_fireEase = false;
    }
    if (sp.HasProperty("FIRE_PAUSE")) m_fireEase = false;
    if (sp.HasProperty("FIRE_HORZ")) {
        m_fireDir = tbVector3(1.0f, 0.0f, 0.0f);
        m_fireInRange = false;
        m_fireInRangeY = kHorizontalWindowY;
    }
}

DragonWhelp::~DragonWhelp() { RemoveComponent(&m_flash); }

void DragonWhelp::OffsetStoredPositions(const tbVector3& offset) {
    // The screen's room shift is the offset it hands every actor it moves.
    m_swoopTarget += offset;
    m_home += offset;
    EnemyEntity::OffsetStoredPositions(offset);
}

const char* DragonWhelp::Sequence(const char* name) const {
    if (!g_sessionManager.IsJapanese()) return name;
    if (std::strcmp(name, "fly") == 0) return "flyEx";
    if (std::strcmp(name, "flyShoot") == 0) return "flyEXShoot";
    return name;
}

bool DragonWhelp::IsHorizontalFire() const { return std::fabs(m_fireDir.y) <= kDragonWhelpHorizontalY; }

bool DragonWhelp::OffScreen(f32 margin) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    const f32 x = GetPosition().x;
    return camera->IsLeftOfView(x, margin, 1.0f, false) || camera->IsRightOfView(x, margin, 1.0f, false);
}

bool DragonWhelp::AboveView(f32 margin) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera && camera->IsAboveView(GetPosition().y, margin, 1.0f, false);
}

uint32 DragonWhelp::GetHitFlags(const AttackData& attack) {
    if (m_element == kElement_Electric) return 0;
    uint32 flags = EnemyEntity::GetHitFlags(attack);
    if (flags == 0) return 0;
    const int32 type = attack.GetType();
    if (m_element == kElement_Ice) {
        const bool fromAbove = attack.GetOrigin().y > GetPosition().y + kIceThrustHeight;
        if (type == kDragonWhelpAttack_Thrust || (type == kDragonWhelpAttack_KingDown && fromAbove))
            flags = (flags & ~kDragonWhelpHit_Damage) | kDragonWhelpHit_Bounce;
    }
    if (type == kDragonWhelpAttack_Reaper27) {
        flags |= kDragonWhelpHit_Reaper;
        if (m_element == kElement_Ice && attack.GetKnockbackDir().y < 0.0f) {
            flags = (flags & ~(kDragonWhelpHit_Reaper | kDragonWhelpHit_Damage)) | kDragonWhelpHit_IceReaper;
        }
    }
    const int32 state = m_state.GetState();
    if ((type == kDragonWhelpAttack_Thrust || type == kDragonWhelpAttack_KingDown) &&
        (state == kState_SwoopForward || state == kState_SwoopUp)) {
        flags |= kDragonWhelpHit_Swooping;
    }
    return flags;
}

bool DragonWhelp::TestIntercept(const tbVector3& target) const {
    const f32 vx = m_fireDir.x * Facing() * m_fireVel, vy = m_fireDir.y * m_fireVel;
    const tbVector3 d = GetPosition() - target;
    if (d.y <= 0.0f) return false;
    // A shot with no speed along an axis never arrives along it.
    if (vx == 0.0f || vy == 0.0f) return false;
    return std::fabs((d.x + m_firePredict * Facing()) / vx - d.y / vy) < kInterceptWindow;
}

bool DragonWhelp::CanFire(f32 t) {
    if (!IsFire()) return false;
    const int32 state = m_state.GetState();
    bool allowed = state != kState_SwoopDown && state != kState_SwoopUp;
    if (IsHorizontalFire()) {
        allowed = allowed && state != kState_SwoopForward &&
                  !(state == kState_Hover && m_state.GetTimeInState() < kHoverStartGrace);
    }
    bool ready = m_fireTimer == 0.0f;
    if (!ready) {
        m_fireTimer -= m_state.GetDeltaTime() * t;
        ready = m_fireTimer <= 0.0f;
    }
    if (ready && m_fireInRange) ready = GetTarget() && TestIntercept(GetTargetPosition());
    if (ready && m_fireInRangeY != 0.0f) {
        ready = GetTarget() && std::fabs(GetTargetPosition().y - GetPosition().y) < m_fireInRangeY;
    }
    if (!allowed || !ready) return false;
    m_fireTimer += m_fireTime;
    return true;
}

void DragonWhelp::FireShot() {
    const tbVector3 start = GetPosition() + m_pAnim->GetOffset() + m_pAnim->GetNodePosition("fire_pos");
    const tbVector3 velocity(m_fireDir.x * Facing() * m_fireVel, m_fireDir.y * m_fireVel, 0.0f);
    auto* fireball = new DragonWhelpFireball(GetEnv(), start, velocity);
    fireball->SetCullScreen(m_fireCullScreen);
    const tbGameCamera* camera = GetEnv()->GetGameCamera();
    gkEnv* screen = GetScreen();
    const bool transition = screen && screen->IsTransitionFrame();
    if (camera && camera->IsPointOnScreen(start.x, start.y, start.z, 0.0f, false) && !transition) {
        PlaySound(kDragonWhelpSound_Ignite, kDragonWhelpIgniteVolume);
    }
    GetEnv()->AddActor(fireball);
}

void DragonWhelp::PlayShotForm() {
    for (const ShotForm& form : kShotForms) {
        if (m_pAnim->IsPlaying(form.normal)) {
            m_pAnim->SetSequenceByName(form.shot);
            return;
        }
    }
}

void DragonWhelp::EndShotPose() {
    for (const ShotForm& form : kShotForms) {
        // A diving pose stays until the next state plays its own sequence.
        if (std::strcmp(form.normal, "swoopDown") == 0) continue;
        if (m_pAnim->IsPlaying(form.shot)) {
            m_pAnim->SetSequenceByName(form.normal);
            return;
        }
    }
}

void DragonWhelp::UpdateSwoopShot() {
    if (!m_shooting) {
        const bool aimed = IsFacingTarget() || IsTargetInRangeX(kFacingReach, false);
        if (aimed && CanFire(1.0f) && (!IsBelowTarget(0.0f) || IsHorizontalFire())) {
            m_shotTime = 0.0f;
            m_shooting = true;
            PlayShotForm();
            FireShot();
        }
        return;
    }
    m_shotTime += m_state.GetDeltaTime();
    if (m_shotTime > kShotPoseTime) {
        m_shooting = false;
        EndShotPose();
    }
}

void DragonWhelp::Move(f32 t) {
    if (m_behavior == kBehavior_Patrol) {
        const f32 angle = m_timeOffset + m_patrolTime;
        const f32 x = m_home.x + std::cos((m_timeOffsetX + angle) * 2.0f * kPi * m_patrolSign.x / m_period) *
                                     m_patrolSize.x * 0.5f;
        const f32 y = m_home.y + std::sin(angle * 2.0f * kPi * m_patrolSign.y / m_period) * m_patrolSize.y * 0.5f;
        const tbVector3 p(x + m_patrolOffset.x, y + m_patrolOffset.y, GetPosition().z);
        if (m_patrolSize.y < m_patrolSize.x) {
            TurnToward(p.x - GetPosition().x);
        } else if (!m_keepFacing) {
            FaceTarget(0.0f);
        }
        SetPosition(p);
        if (GetHitStopTime() <= 0.0f) m_patrolTime += m_state.GetDeltaTime() * t;
    } else if (m_behavior == kBehavior_Straight) {
        m_velocity.x = m_speed * t * Facing();
    }
}

bool DragonWhelp::RappelChecks(bool hover) {
    if (!(m_rappelActive && m_rappelSwoop)) return false;
    if (m_rappelReady) {
        m_rappelActive = false;
        return true;
    }
    (void)hover;
    // It joins in its height band, or as soon as the rappel section has another bound object in play.
    const bool inBand = AboveView(kDragonWhelpRappelTopMargin) && !AboveView(kDragonWhelpTopMargin);
    const CameraBoundComponent::Counter* section = CameraBoundComponent::GetCounter();
    if (inBand || (section && section->GetBoundCount() > 0)) {
        m_rappelActive = false;
        if (m_cameraBound) m_cameraBound->Activate();
    }
    return true;
}

void DragonWhelp::UpdateFly() {
    if (RappelChecks(false)) return;
    if (m_swoopRange != 0.0f && IsTargetInRangeX(m_swoopRange, false) && IsAboveTarget(0.0f)) {
        m_state.SetState(kState_SwoopDown);
    } else if (CanFire(1.0f)) {
        m_state.SetState(kState_Fire);
    }
    Move(1.0f);
}

void DragonWhelp::UpdateFire() {
    bool shoot = false;
    if (!m_fireEase) {
        Move(1.0f);
        if (CanFire(1.0f) && m_fireCycleFix) m_state.SetState(kState_Fire, true);
        shoot = true;
    } else {
        m_pAnim->SetSpeed(kFireEasedSpeed);
        if (!m_fireInRange) {
            m_fireTween.Update(m_state.GetDeltaTime());
            const f32 e = m_fireReverse ? 1.0f - m_fireTween.m_value : m_fireTween.m_value;
            if (m_fireTween.IsDone()) {
                // Eased to a halt: it shoots and eases back up to speed.
                m_fireReverse = false;
                m_fireTween.Start(kTweenCurve_InSine, m_fireEaseTime);
                shoot = true;
            }
            Move(e);
            if (CanFire(e) && m_fireCycleFix) m_state.SetState(kState_Fire, true);
        } else {
            m_velocity = m_acceleration = tbVector3();
            shoot = true;
        }
    }
    if (shoot && !m_firedThisState) {
        m_firedThisState = true;
        if (m_state.GetPreviousState() == kState_Fly) m_pAnim->SetSequenceByName(Sequence("flyShoot"));
        FireShot();
    }
    const f32 hold = m_fireEase ? 2.0f * m_fireEaseTime : kFireHold;
    if (m_state.GetTimeInState() > hold) {
        m_pAnim->SetSpeed(1.0f);
        m_state.SetState(kState_Fly);
    }
}

void DragonWhelp::UpdateHover() {
    if (RappelChecks(true)) return;
    if (!m_keepFacing) FaceTarget(0.0f);
    UpdateSwoopShot();
    const f32 dt = m_state.GetDeltaTime();
    const bool near = IsTargetInRangeX(m_swoopNear * (IsFire() ? kFireNearFactor : 1.0f), false);
    const bool far = !IsTargetInRangeX(m_swoopRange, false);
    if (near) m_velocity.x = -Facing() * kDragonWhelpHoverBack;
    if (far) m_velocity.x = Facing() * kDragonWhelpHoverBack;
    if (m_behavior != kBehavior_Patrol && OffScreen(0.0f)) {
        m_velocity.x = Facing() * kDragonWhelpHoverChase;
        if (OffScreen(kFarMargin) && dt != 0.0f) {
            const f32 cameraSpeed = (GetCameraPosition().x - m_lastCameraPos.x) / dt;
            if (cameraSpeed * Facing() > 0.0f) m_velocity.x += cameraSpeed;
        }
    }
    const bool rappel = m_behavior == kBehavior_RappelSwoop;
    const bool inY = IsTargetInRangeY(rappel ? kRappelInY : kHoverInY);
    const bool above = AboveView(kDragonWhelpTopMargin);
    const bool longer = m_state.GetTimeInState() > kHoverLong;
    bool swoop = false;
    if (rappel) {
        const tbGameCamera* camera = GetEnv()->GetGameCamera();
        const f32 x = GetPosition().x;
        if (camera && (camera->IsLeftOfView(x, kDragonWhelpRappelSideMargin, 1.0f, false) ||
                       camera->IsRightOfView(x, kDragonWhelpRappelSideMargin, 1.0f, false))) {
            m_velocity.x = Facing() * kDragonWhelpHoverBack;
        }
        if (above && m_rappelCounter == 1) swoop = true;
    }
    if (longer || above) {
        if (inY && !above) {
            if (m_velocity.y < 0.0f) m_velocity.y = kDragonWhelpHoverRise;
        } else {
            m_acceleration.y = above ? 0.0f : kDragonWhelpHoverFall;
            if (m_velocity.y <= 0.0f) {
                m_velocity.y = 0.0f;
                m_acceleration.y = 0.0f;
            }
            if (above) m_velocity.y = kDragonWhelpHoverSink;
        }
        if (!far && !near && longer) swoop = true;
    }
    if (swoop) {
        m_rappelCounter = 0;
        m_state.SetState(kState_SwoopDown);
    } else if (rappel) {
        if (above) {
            m_rappelCounter = 2;
        } else if (m_rappelCounter > 0) {
            --m_rappelCounter;
        }
    }
}

void DragonWhelp::EnterSwoopDown() {
    FaceTarget(0.0f);
    m_pAnim->PlaySequence("swoopDown", -1, 1.0f, true);
    if (m_shooting) PlayShotForm();
    PlaySound(kDragonWhelpSound_Swoop);
    m_swoopTarget = GetTargetPosition();
    // C's remainder keeps the counter's sign, so a wrapped (negative) count changes nothing.
    switch (SwoopCounter() % 4) {
        case 0:
        case 2: m_swoopTarget.y -= kSwoopDrop; break;
        case 1:
        case 3:
            if (IsFire()) {
                m_swoopTarget.y += IsHorizontalFire() ? -kSwoopFireRise : kSwoopFireRise;
            } else if (SwoopCounter() % 4 == 1) {
                m_swoopTarget.x += Facing() * kSwoopAhead;
            } else {
                m_swoopTarget.y -= kSwoopDrop;
            }
            break;
        default: break;
    }
    m_swoopLead = std::fabs(m_swoopTarget.x - GetPosition().x) * kSwoopLeadFactor;
    if (IsFire() && m_swoopTarget.y > GetPosition().y + kFireSwoopCeiling) {
        m_swoopTarget.y = GetPosition().y + kFireSwoopCeiling;
    }
    m_velocity = m_acceleration = tbVector3();
    SwoopCounter() = int32(uint32(SwoopCounter()) + 1u);
}

void DragonWhelp::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Fly:
            if (m_state.GetPreviousState() == kState_Fire) {
                m_pAnim->SetSequenceByName(Sequence("fly"));
            } else {
                m_pAnim->PlaySequence(Sequence("fly"), -1, 1.0f, true);
            }
            break;
        case kState_Fire:
            m_firedThisState = false;
            m_fireReverse = true;
            m_fireTween.m_begin = 0.0f;
            m_fireTween.m_change = 1.0f;
            m_fireTween.Start(kTweenCurve_OutSine, m_fireEaseTime);
            break;
        case kState_SwoopDown: EnterSwoopDown(); break;
        case kState_SwoopForward:
            m_pAnim->PlaySequence("swoopForward", -1, 1.0f, true);
            if (m_shooting) PlayShotForm();
            break;
        case kState_SwoopUp:
            m_pAnim->PlaySequence("swoopUp", -1, 1.0f, true);
            if (m_shooting) PlayShotForm();
            PlaySound(kDragonWhelpSound_Swoop);
            break;
        case kState_Hover:
            m_pAnim->PlaySequence(Sequence("fly"), -1, 1.0f, true);
            if (m_shooting) PlayShotForm();
            m_velocity = tbVector3(0.0f, kDragonWhelpHoverRise, 0.0f);
            break;
        case kState_SpawnDelay:
            m_pAnim->SetVisible(false);
            m_combat.SetAttackEnabled(false);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void DragonWhelp::OnExitState() {
    if (m_state.GetPreviousState() == kState_SpawnDelay) {
        m_pAnim->SetVisible(true);
        m_combat.SetAttackEnabled(true);
    }
    EnemyEntity::OnExitState();
}

void DragonWhelp::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    m_velocity += m_acceleration * (dt * 0.5f);
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity += m_acceleration * (dt * 0.5f);
    const bool notPatrol = m_behavior != kBehavior_Patrol;
    const bool farOff = notPatrol && OffScreen(kFarMargin);
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Fly: UpdateFly(); break;
        case kState_Fire: UpdateFire(); break;
        case kState_SwoopDown: {
            UpdateSwoopShot();
            const tbVector3 aim(m_swoopTarget.x - Facing() * m_swoopLead, m_swoopTarget.y, 0.0f);
            tbVector3 to = aim - GetPosition();
            to.z = 0.0f;
            const f32 length = to.Length();
            m_velocity = length > 0.0f ? to * (kSwoopSpeed / length) : tbVector3();
            m_swoopLead = std::fmax(0.0f, m_swoopLead - kSwoopSpeed * dt);
            if (farOff) {
                m_swoopLead = 0.0f;
                m_state.SetState(kState_Hover);
            } else if (std::fabs(GetPosition().y - m_swoopTarget.y) <= kSwoopArrive) {
                m_swoopLead = 0.0f;
                m_state.SetState(kState_SwoopForward);
            }
            break;
        }
        case kState_SwoopForward:
            UpdateSwoopShot();
            m_velocity = tbVector3(Facing() * kSwoopSpeed, kForwardRise, 0.0f);
            if (farOff) {
                m_state.SetState(kState_Hover);
            } else if (t > (IsFacingTarget() ? kForwardFacing : kForwardAway)) {
                m_state.SetState(kState_SwoopUp);
            }
            break;
        case kState_SwoopUp: {
            UpdateSwoopShot();
            const bool flat = IsFire() && IsHorizontalFire();
            m_velocity = tbVector3(Facing() * kUpX, flat ? kUpYHorizontal : kUpY, 0.0f);
            if (farOff || t > (flat ? kUpTimeHorizontal : kUpTime) || AboveView(kDragonWhelpTopMargin))
                m_state.SetState(kState_Hover);
            break;
        }
        case kState_Hover: UpdateHover(); break;
        case kState_SpawnDelay:
            if (t > m_spawnTime) m_state.SetState(m_behavior == kBehavior_RappelSwoop ? kState_SwoopDown : kState_Fly);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
    m_lastCameraPos = GetCameraPosition();
}
