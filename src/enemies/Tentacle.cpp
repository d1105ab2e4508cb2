#include "enemies/Tentacle.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/DefenseShape.h"
#include "effects/AnimEffect.h"
#include "enemies/TentacleProjectile.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kTentacleWallLow = 1.5f, kTentacleWallHigh = 1.6f;
constexpr tbVector3 kTentacleHeadOffset{0.0f, 0.0f, 2.0f};
constexpr f32 kTentacleSegmentDepth = 0.1f;
constexpr int32 kTentacleHeadFrame = 2;
constexpr f32 kTentacleBoxHalfWidth = 0.7f, kTentacleBoxHalfDepth = 2.0f;
constexpr f32 kTentacleHeadReach = 3.0f, kTentacleWallNear = 4.0f, kTentacleWallFar = 2.0f;
constexpr f32 kTentacleDefenceShrink = 0.9f, kTentacleBodyShrink = 0.5f, kTentacleBodyTrim = 0.2f;
constexpr f32 kTentacleBodyGap = 0.002f;
constexpr uint32 kTentacleWallMask = 7;
constexpr uint32 kTentacleColumnCategory = 0x10004;
constexpr f32 kTentacleHealth = 1.0f;
constexpr uint32 kTentacleDefenseMask = 2, kTentacleHeadAttackMask = 0, kTentacleBodyAttackMask = 1;
constexpr uint32 kTentacleOwnFlags = EnemyEntity::kEnemyFlag_AskedPuff;
constexpr f32 kTentacleExitDelay = 1.0f;
constexpr f32 kTentaclePoofStep = 1.6f, kTentaclePoofJitter = 0.2f;
constexpr int32 kTentacleAttackSpinA = 34, kTentacleAttackSpinB = 35, kTentacleAttackThrust = 27;
constexpr int32 kTentacleAttackKing = 28, kTentacleAttackBlink = 29, kTentacleAttackStomp = 4;
constexpr uint32 kTentacleSpinAnswer = 0x800002, kTentacleBodyAnswer = 74;
constexpr f32 kTentacleSpinKnock = 0.05f;
constexpr uint32 kTentacleKingHero = 3;
enum TentacleSound : int32 {
    kTentacleSound_Enter = 385,  // "EFFECT_SHOP_WINDOW_SLIDE_DOWN"
    kTentacleSound_Stop = 387,   // "EFFECT_SHOP_WINDOW_STOP_MOVING"
    kTentacleSound_Exit = 386,   // "EFFECT_SHOP_WINDOW_SLIDE_UP"
};

}  // namespace

int32 Tentacle::OrientationFor(f32 facingX) {
    if (facingX > kTentacleWallLow && facingX < kTentacleWallHigh) return kFromRightWall;
    if (facingX < -kTentacleWallLow && facingX > -kTentacleWallHigh) return kFromLeftWall;
    return kUpright;
}

int32 Tentacle::SegmentsFor(int32 orientation, f32 length) {
    // Upright, the column's sprites stand two grid tiles apart.
    const f32 spacing = orientation == kUpright ? kGrid * 2.0f : kSegmentSpacing;
    const f32 fit = orientation == kUpright ? (length + 0.1f) / spacing : length / spacing;
    return std::clamp(int32(fit), 0, kSegmentSprites);
}

int32 Tentacle::CycleStart(f32 phase, f32 hidden, f32 enter, f32 out, f32 exit, f32* carry) {
    const f32 period = hidden + enter + out + exit;
    f32 p = period > 0.0f ? std::fmod(phase, period) : 0.0f;
    if (p < 0.0f) p += period;
    int32 state = kTentacleState_Exiting;
    f32 into = p - hidden - enter - out;
    if (p <= hidden) {
        state = kTentacleState_Hidden;
        into = p;
    } else if (p <= hidden + enter) {
        state = kTentacleState_Entering;
        into = p - hidden;
    } else if (p <= hidden + enter + out) {
        state = kTentacleState_Out;
        into = p - hidden - enter;
    }
    if (carry) *carry = into;
    return state;
}

Tentacle::Tentacle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position), m_headCore(this) {
    SetTypeKey(kTypeKey);
    if (spawnPoint) ReadKeys(*spawnPoint);
    m_orientation = OrientationFor(facing.x);
    m_facingY = facing.y < 0.0f ? -1.0f : 1.0f;
    tbVector3 at = position;
    if (m_orientation == kUpright && m_facingY < 0.0f) at.y += kCeilingShift;
    m_home = at;
    SetPosition(at);
    if (m_orientation == kUpright) {
        GetTransform().SetScale(tbVector3(facing.x < 0.0f ? -1.0f : 1.0f, m_facingY, 1.0f));
    } else {
        GetTransform().SetAngle(m_orientation == kFromRightWall ? kHalfPi : -kHalfPi);
    }
    FindEnds(at);
    if (m_orientation == kUpright) {
        m_hidden = tbVector3(at.x, m_facingY > 0.0f ? m_lowerY : m_upperY, at.z);
        m_segments = SegmentsFor(m_orientation, std::fabs(at.y - m_hidden.y));
    } else {
        m_hidden = tbVector3(m_wallX, at.y, at.z);
        m_segments =
            SegmentsFor(m_orientation, m_orientation == kFromRightWall ? m_wallX - at.x + 0.1f : at.x - m_wallX - 0.1f);
    }

    SetPalette(kPalette);
    tbAnimComponent* head = MakeSprite(kBundle, kTentacleHeadOffset);
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(kPalette, true) : nullptr;
    if (palette) head->SetOverridePalette(palette);
    head->PlaySequence("head", -1, 0.0f, true);
    head->SetFrame(kTentacleHeadFrame);
    for (int32 i = 0; i < kSegmentSprites; ++i) {
        const f32 along = f32(i + 1) * kSegmentSpacing;
        tbVector3 offset = kTentacleHeadOffset;
        if (m_orientation == kUpright)
            offset.y -= along * m_facingY;
        else
            offset.x += m_orientation == kFromRightWall ? along : -along;
        offset.z += kTentacleSegmentDepth;
        tbAnimComponent* segment = PickupUtil::AddSprite(this, kBundle, offset);
        if (palette) segment->SetOverridePalette(palette);
        segment->PlaySequence("body", -1, 1.0f, true);
        segment->SetVisible(i < m_segments);
        m_segmentAnims[i] = segment;
    }

    m_headCore.SetOwnerEntity(this);
    m_headCore.Init(env, head, kTentacleHealth, kTentacleDefenseMask, kTentacleHeadAttackMask);
    m_headCore.SetRoundUpDamage(true);
    AddComponent(&m_headCore, false);
    m_combat.Init(env, nullptr, kTentacleHealth, kTentacleDefenseMask, kTentacleBodyAttackMask);
    m_combat.GetAttackShape()->SetBox(new tbShape(), 0);
    m_combat.GetDefenseShape()->SetBox(new tbShape(), 0);
    SetTouchAttack(false);
    AddEnemyFlags(kTentacleOwnFlags);
    SetCullMode(kCull_OnAreaChange);
    UpdateBoxes();
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        tbVector3 half = m_attackHalf;
        half.x *= kTentacleBodyShrink;
        m_column =
            tbPhysicsUtils::CreateCharacterBody(world, nullptr, tbCharacterBodyDef(m_attackCentre, half).PlaceBody());
        if (m_column) {
            m_column->SetCollisionFilter(kTentacleColumnCategory, 0);
            m_column->SetUserIndex(reinterpret_cast<intptr_t>(this));
            AddComponent(m_column, true);
        }
    }
    InitPhysics();

    if (m_timeOut > 0.0f) {
        const gkEnv* screen = GetScreen();
        const f32 clock = screen ? screen->GetTime() : 0.0f;
        m_state.SetState(CycleStart(clock + m_carry, m_timeHidden, m_timeEnter, m_timeOut, m_timeExit, &m_carry));
    } else {
        m_carry = 0.0f;
        m_state.SetState(kTentacleState_Hidden);
    }
}

Tentacle::~Tentacle() { RemoveComponent(&m_headCore); }

void Tentacle::ReadKeys(const tbSpawnPoint& point) {
    m_timeCycle = point.GetPropertyFloat("TIME_CYCLE", 0.0f);
    m_timeCycleOffset = point.GetPropertyFloat("TIME_CYCLE_OFFSET", 0.0f);
    if (point.HasProperty("SHOOT")) m_shooting = false;
    m_shotTime = point.GetPropertyFloat("SHOT_TIME", m_shotTime);
    m_rangeX = point.GetPropertyFloat("TRIGGER_RANGE_X", m_rangeX);
    m_rangeY = point.GetPropertyFloat("TRIGGER_RANGE_Y", m_rangeY);
    m_enterSpeed = point.GetPropertyFloat("VEL_ENTER", m_enterSpeed);
    m_exitSpeed = point.GetPropertyFloat("VEL_EXIT", m_exitSpeed);
    m_timeEnter = point.GetPropertyFloat("TIME_ENTER", m_timeEnter);
    m_timeExit = point.GetPropertyFloat("TIME_EXIT", m_timeExit);
    m_timeOut = point.GetPropertyFloat("TIME_IDLE", m_timeOut);
    m_timeHidden = point.GetPropertyFloat("TIME_OFF", m_timeHidden);
    m_carry = point.GetPropertyFloat("TIME_OFFSET", 0.0f);
    if (point.HasProperty("CANT_EXIT")) m_canExit = false;
    m_swayX = point.GetPropertyFloat("SIN_DISTANCE_X", m_swayX);
    m_swaySpeedX = point.GetPropertyFloat("SIN_SPEED_X", m_swaySpeedX);
    m_swayY = point.GetPropertyFloat("SIN_DISTANCE_Y", m_swayY);
    m_swaySpeedY = point.GetPropertyFloat("SIN_SPEED_Y", m_swaySpeedY);
    m_outVelocityX = point.GetPropertyFloat("VEL_OVERRIDE_X", m_outVelocityX);
}

void Tentacle::FindEnds(const tbVector3& at) {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbShape room(at, 20.0f, 12.0f, 1.0f);
    if (camera) camera->GetBoundsAtPoint(room, at, false);
    const tbVector3& c = room.GetCenterRef();
    const tbVector3& h = room.GetHalfExtentsRef();
    m_upperY = c.y + h.y + kEndBeyondRoom;
    m_lowerY = c.y - h.y - kEndBeyondRoom;
    if (m_orientation == kUpright) return;
    const f32 edge = m_orientation == kFromRightWall ? c.x + h.x : c.x - h.x;
    f32 wall = edge;
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv())) {
        const tbRayCastResult hit = world->RayCast(at, tbVector3(edge, at.y, at.z), kTentacleWallMask);
        if (hit.m_hit) wall = hit.m_point.x;
    }
    m_wallX = wall + (m_orientation == kFromRightWall ? kIntoWall : -kIntoWall);
}

tbVector3 Tentacle::ReachDir() const {
    if (m_orientation == kFromRightWall) return tbVector3(-1.0f, 0.0f, 0.0f);
    if (m_orientation == kFromLeftWall) return tbVector3(1.0f, 0.0f, 0.0f);
    return tbVector3(0.0f, m_facingY, 0.0f);
}

tbVector3 Tentacle::GetAimPoint() const {
    if (m_orientation == kUpright) return GetPosition() + tbVector3(0.0f, m_facingY * kAimReach - kAimReach, 0.0f);
    return GetPosition() + ReachDir() * kAimReach;
}

void Tentacle::UpdateBoxes() {
    const tbVector3 p = GetPosition();
    f32 lo, hi;
    if (m_orientation == kUpright) {
        const f32 head = p.y + kTentacleHeadReach * m_facingY;
        const f32 far = m_facingY > 0.0f ? m_lowerY : m_upperY;
        lo = std::min(head, far);
        hi = std::max(head, far);
        m_attackCentre = tbVector3(p.x, (lo + hi) * 0.5f, p.z);
        m_attackHalf = tbVector3(kTentacleBoxHalfWidth, (hi - lo) * 0.5f, kTentacleBoxHalfDepth);
    } else {
        if (m_orientation == kFromRightWall) {
            lo = p.x - kTentacleWallNear;
            hi = m_wallX + kTentacleWallFar;
        } else {
            lo = m_wallX - kTentacleWallFar;
            hi = p.x + kTentacleWallNear;
        }
        m_attackCentre = tbVector3((lo + hi) * 0.5f, p.y, p.z);
        m_attackHalf = tbVector3(std::fabs(hi - lo) * 0.5f, kTentacleBoxHalfWidth, kTentacleBoxHalfDepth);
    }
    tbVector3 defence = m_attackHalf;
    if (m_orientation == kUpright) {
        defence.x *= kTentacleDefenceShrink;
    } else {
        defence.x *= kTentacleDefenceShrink;
        defence.y *= kTentacleDefenceShrink;
    }
    if (tbShape* box = m_combat.GetAttackShape() ? m_combat.GetAttackShape()->GetBox(0) : nullptr) {
        box->GetCenterRef() = m_attackCentre;
        box->GetHalfExtentsRef() = m_attackHalf;
    }
    if (tbShape* box = m_combat.GetDefenseShape() ? m_combat.GetDefenseShape()->GetBox(0) : nullptr) {
        box->GetCenterRef() = m_attackCentre;
        box->GetHalfExtentsRef() = defence;
    }
    tbVector3 body = m_attackHalf;
    if (m_orientation == kUpright) {
        body.x *= kTentacleBodyShrink;
        body.y -= kTentacleBodyTrim;
    } else {
        body.x *= kTentacleBodyShrink;
        body.y *= kTentacleBodyShrink;
    }
    MoveBody(m_attackCentre, body);
}

void Tentacle::MoveBody(const tbVector3& centre, const tbVector3& half) {
    if (!m_column) return;
    const f32 dt = m_state.GetDeltaTime();
    if (dt <= 0.0f) {
        m_column->SetPosition(centre);
    } else {
        m_column->AddMovement((centre - m_column->GetPosition()) * (1.0f / dt));
    }
    if (half.x != m_lastHalf.x || half.y != m_lastHalf.y) {
        m_column->SetBoxSize(tbVector3(half.x, half.y - kTentacleBodyGap, 0.0f));
        m_lastHalf = half;
    }
}

bool Tentacle::HeroInBox() const {
    return PlayerUtil::FindActivePlayerInRange(m_home + m_sway, m_rangeX, m_rangeY, false) != nullptr;
}

f32 Tentacle::Progress(f32 duration) const {
    if (duration <= 0.0f) return 1.0f;
    return std::clamp((m_state.GetTimeInState() + m_carry) / duration, 0.0f, 1.0f);
}

uint32 Tentacle::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == kTentacleAttackBlink && m_state.GetState() != kTentacleState_Out) return 0;
    if (attack.GetTargetCore() == &m_headCore) {
        const uint32 flags = EnemyEntity::GetHitFlags(attack);
        if ((flags & 1) && type != kTentacleAttackKing && type != kTentacleAttackBlink) m_headHit = true;
        return flags;
    }
    if (type == kTentacleAttackSpinA || type == kTentacleAttackSpinB) {
        if (LiesSideways() && std::fabs(attack.GetKnockbackDir().x) > kTentacleSpinKnock) return 0;
        return kTentacleSpinAnswer;
    }
    if (type == kTentacleAttackThrust || type == kTentacleAttackKing) return 0;
    if (type == kTentacleAttackStomp && SaveManager::GetSaveSlot().uPlayerType == kTentacleKingHero &&
        !LiesSideways()) {
        return 0;
    }
    return (m_headCore.GetHealth() > 0.0f && !m_headHit) ? kTentacleBodyAnswer : 0;
}

void Tentacle::PrepareHit(AttackData& attack) {
    // The column shields the head: blows on it push, never hurt.
    if (attack.GetTargetCore() == &m_combat) attack.SetDamage(0.0f);
    EnemyEntity::PrepareHit(attack);
}

void Tentacle::OnKilled(const AttackData& attack) {
    if (m_column) m_column->SetCollisionFilter(0, 0);
    m_headCore.SetMasks(0, 0);
    m_combat.SetMasks(0, 0);
    EnemyEntity::OnKilled(attack);
}

void Tentacle::OnEnterState() {
    const tbVector3 reach = ReachDir();
    switch (m_state.GetState()) {
        case kTentacleState_Hidden:
            m_velocity = tbVector3();
            SetPosition(m_hidden);
            break;
        case kTentacleState_Entering:
            PlaySound(kTentacleSound_Enter);
            m_velocity = reach * m_enterSpeed;
            break;
        case kTentacleState_Out:
            if (m_state.GetPreviousState() != kTentacleState_Shoot) m_shotTimer = 0.0f;
            m_velocity = tbVector3(m_outVelocityX, 0.0f, 0.0f);
            SetPosition(m_home + m_sway);
            PlaySound(kTentacleSound_Stop);
            break;
        case kTentacleState_Shoot:
            if (GetEnv()) {
                GetEnv()->AddActor(new TentacleProjectile(GetEnv(), GetPosition() + reach * kAimReach, reach));
                ++m_shots;
            }
            m_state.SetState(kTentacleState_Out);
            break;
        case kTentacleState_Exiting:
            PlaySound(kTentacleSound_Exit);
            m_velocity = reach * -m_exitSpeed;
            break;
        case kState_Death: {
            tbEnv* env = GetEnv();
            const tbVector3 back = reach * -kTentaclePoofStep;
            auto poof = [env](const tbVector3& at) {
                auto* effect = new AnimEffect(env, at, 0, false);
                effect->SetDelay(tbRandom::Float(kTentaclePoofJitter));
                env->AddActor(effect);
            };
            if (env) {
                for (int32 i = 0; i < 3; ++i) poof(GetPosition() + back * f32(i));
                for (tbAnimComponent* segment : m_segmentAnims) {
                    if (!segment || !segment->IsVisible()) continue;
                    const tbVector3 at = GetPosition() + segment->GetOffset();
                    poof(tbVector3(at.x, at.y, GetPosition().z));
                    poof(tbVector3(at.x + back.x, at.y + back.y, GetPosition().z));
                }
            }
            EnemyEntity::OnEnterState();
            break;
        }
        default: EnemyEntity::OnEnterState(); break;
    }
}

void Tentacle::UpdateOut() {
    const f32 t = m_state.GetTimeInState();
    if (m_timeOut > 0.0f) {
        // Each shot restarts the state; the time out counts across them.
        m_shotTimer += m_state.GetDeltaTime();
        if (m_shooting && m_shotTime > 0.0f && t > m_shotTime) m_state.SetState(kTentacleState_Shoot);
        if (m_shotTimer >= m_timeOut - m_carry) {
            m_carry = std::max(0.0f, m_shotTimer - (m_timeOut - m_carry));
            m_state.SetState(kTentacleState_Exiting);
        }
        return;
    }
    if (m_shooting) {
        bool fire = false;
        if (m_timeCycle > 0.0f) {
            const gkEnv* screen = GetScreen();
            const f32 clock = (screen ? screen->GetTime() : 0.0f) + m_timeCycleOffset;
            fire = std::fmod(clock, m_timeCycle) < std::fmod(clock - m_state.GetDeltaTime(), m_timeCycle);
        } else {
            fire = m_shotTime > 0.0f && t > m_shotTime;
        }
        if (fire) m_state.SetState(kTentacleState_Shoot);
    }
    if (m_canExit && t > kTentacleExitDelay && !HeroInBox()) m_state.SetState(kTentacleState_Exiting);
}

void Tentacle::UpdateState() {
    const int32 state = m_state.GetState();
    const bool cycle = m_timeOut > 0.0f;
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kTentacleState_Hidden:
            if (cycle ? t >= m_timeHidden - m_carry : HeroInBox()) {
                if (cycle) m_carry = std::max(0.0f, t - (m_timeHidden - m_carry));
                m_state.SetState(kTentacleState_Entering);
            }
            break;
        case kTentacleState_Entering:
            if (cycle) {
                const f32 p = Progress(m_timeEnter);
                SetPosition(m_hidden + (m_home - m_hidden) * p);
                if (p >= 1.0f) {
                    m_carry = std::max(0.0f, t + m_carry - m_timeEnter);
                    m_state.SetState(kTentacleState_Out);
                }
            } else {
                const tbVector3 to = m_home - GetPosition();
                if (to.x * m_velocity.x + to.y * m_velocity.y <= 0.0f) m_state.SetState(kTentacleState_Out);
            }
            break;
        case kTentacleState_Out: UpdateOut(); break;
        case kTentacleState_Exiting:
            if (cycle) {
                const f32 p = Progress(m_timeExit);
                SetPosition(m_home + (m_hidden - m_home) * p);
                if (p >= 1.0f) {
                    m_carry = std::max(0.0f, t + m_carry - m_timeExit);
                    m_state.SetState(kTentacleState_Hidden);
                }
            } else if (HeroInBox()) {
                m_state.SetState(kTentacleState_Entering);
            } else {
                const tbVector3 to = m_hidden - GetPosition();
                if (to.x * m_velocity.x + to.y * m_velocity.y <= 0.0f) m_state.SetState(kTentacleState_Hidden);
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void Tentacle::Update(float dt) {
    m_headHit = false;
    const bool cycleMove = m_timeOut > 0.0f && (m_state.GetState() == kTentacleState_Entering ||
                                                m_state.GetState() == kTentacleState_Exiting);
    tbVector3 p = GetPosition() - m_sway;
    if (!cycleMove) p = p + m_velocity * dt;
    SetPosition(p);
    if (GetTarget()) {
        const tbVector3 target = GetTargetPosition();
        if (m_orientation == kUpright) {
            FaceTarget(0.0f);
            FlipFacing();
        } else {
            const bool above = target.y > GetPosition().y;
            const bool flip = m_orientation == kFromRightWall ? above : !above;
            GetTransform().SetScale(tbVector3(flip ? -1.0f : 1.0f, 1.0f, 1.0f));
        }
    }
    EnemyEntity::Update(dt);
    const f32 clock = GetClock();
    m_sway = tbVector3(std::sin(m_swaySpeedX * clock) * m_swayX, std::sin(m_swaySpeedY * clock) * m_swayY, 0.0f);
    SetPosition(GetPosition() + m_sway);
    UpdateBoxes();
    if (m_pAnim) {
        for (tbAnimComponent* segment : m_segmentAnims) {
            if (!segment) continue;
            segment->SetOverridePalette(m_pAnim->GetOverridePalette());
            segment->GetRenderObject().m_tint = m_pAnim->GetRenderObject().m_tint;
            segment->GetRenderObject().m_addColour = m_pAnim->GetRenderObject().m_addColour;
        }
    }
}
