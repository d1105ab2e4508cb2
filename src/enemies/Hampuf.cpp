#include "enemies/Hampuf.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "framework/AirshipHubState.h"
#include "framework/PaletteManager.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "player/CameraBoundComponent.h"
#include "player/EntitySplineComponent.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

// Left and right are not mirrors: the meanie blows from its back, and the left area hangs low.
const WindBlower::AreaTable Hampuf::kAreas = {
    {{-1, 0, 0, 0}, {1, 0, 0, 0}, {0, -1, 0, 0}, {0, 1, 1, 0}},          // up
    {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, -1, 0, -1.25f}, {0, 1, 0, 0.25f}},  // right
    {{-1, 0, 0, 0}, {1, 0, 0, 0}, {0, -1, -1, 0}, {0, 1, 0, 0}},         // down
    {{0, -1, -1, 0}, {0, 0, 0, 0}, {-1.5f, 0, 0, 0}, {0.5f, 0, 0, 0}},   // left
};

namespace {

constexpr const char* kHampufBundle = "enemies/hampuf.anb";
constexpr uint32 kHampufDefenseMask = 2, kHampufAttackMask = 1;
constexpr f32 kHampufTouchDamage = 2.0f;
constexpr int32 kHampufAttack_Thrust = 4, kHampufAttack_KingDown = 40;
constexpr uint32 kHampufHit_Damage = 0x1, kHampufHit_Bounce = 0x41;
constexpr int32 kHampufSound_Blow = 385;
constexpr f32 kHampufSwoopHeight = 15.0f, kHampufViewSideMargin = 2.0f, kHampufRetreatAbove = 5.0f,
              kHampufRetreatSide = 16.0f, kHampufRetreatBelow = 10.0f;
constexpr f32 kHampufSpring = 1.5f, kHampufFollow = 6.0f, kHampufCoast = 4.8f, kHampufSpringTime = 1.5f,
              kHampufOffsetPeriod = 2.75f;
const tbVector3 kHampufSpriteOffset(0.0f, -0.4f, -0.95f);
const tbVector3 kSmallBlow(1.2f, 0.4f, 0.0f);
const tbVector3 kHampufPoofLow(0.0f, -1.2f, 0.0f), kHampufPoofHigh(0.0f, 0.4f, 0.0f);

bool ViewBounds(const tbEnv* env, tbShape* out) {
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return false;
    camera->GetViewBounds(*out);
    return true;
}

}  // namespace

Hampuf::Hampuf(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale, bool rappel)
    : EnemyEntity(env, spawnPoint, position), m_knockback(nullptr, 0.0f, 0.0f),
      m_blower(kAreas, kSmallBlow, kDefaultDistance) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kMeanieState_Lurk);
    SetPalette(kPalette);
    tbAnimComponent* anim = MakeSprite(kHampufBundle, kHampufSpriteOffset);
    anim->PlaySequence("swoopDown", -1, 1.0f, true);
    anim->SetVisible(false);
    m_combat.Init(env, anim, kHealth, kHampufDefenseMask, kHampufAttackMask);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetDamage(kHampufTouchDamage);
    m_rappel = rappel;

    const tbSpawnPoint* sp = spawnPoint;
    f32 triggerRangeX = kDefaultTriggerRangeX;
    if (sp) {
        m_blower.Wind().m_maxSpeed = sp->GetPropertyFloat("VELCAP", WindSource::kDefaultMaxSpeed);
        if (sp->HasProperty("AIRSHIP") && g_airshipHubFlag == 0) SetFlag(kFlag_DestroyPending);
        m_respawn = sp->HasProperty("RESPAWN");
    }
    m_spawnedFacingRight = scale.x >= 0.0f;
    m_fromBottom = sp && sp->HasProperty("BOTTOM");
    AddEnemyFlags(kEnemyFlag_AskedPuff);
    if (sp) {
        triggerRangeX = sp->GetPropertyFloat("TRIGGER_RANGE_X", triggerRangeX);
        m_triggerRangeY = sp->GetPropertyFloat("TRIGGER_RANGE_Y", m_triggerRangeY);
        if (sp->HasProperty("DISTANCE")) m_blower.m_blowDistance = sp->GetPropertyFloat("DISTANCE", 0.0f) * 1.6f;
    }
    const char* behavior = sp && !rappel ? sp->GetProperty("BEHAVIOR") : nullptr;
    const bool track = rappel || (behavior && std::strcmp(behavior, "TRACK") == 0);
    if (track || (behavior && std::strcmp(behavior, "STRAIGHT") == 0)) {
        m_behavior = track ? kBehavior_Track : kBehavior_Straight;
        m_state.SetState(kMeanieState_Hover);
        SetPalette(kBlowerPalette);
        if (PaletteManager::Exists())
            anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kBlowerPalette, true));
    }
    if (track) {
        AddEnemyFlags(kEnemyFlag_Knockback);
        m_blower.m_blowDir = rappel ? WindBlower::kBlowDir_Any : WindBlower::kBlowDir_XDir;
        if (rappel) m_blower.m_blowDistance += kRappelExtraDistance;
    }
    m_blower.m_suck = sp && sp->HasProperty("SUCK");
    m_moveDuringWind = sp && sp->HasProperty("MOVEDURINGWIND");

    m_home = position + tbVector3(0.0f, kHomeRise, 0.0f);
    if (m_behavior != kBehavior_Track) {
        m_blower.m_blowDir = m_spawnedFacingRight ? WindBlower::kBlowDir_Left : WindBlower::kBlowDir_Right;
        m_triggerX = m_spawnedFacingRight ? position.x - triggerRangeX : position.x + triggerRangeX;
    }
    m_blower.m_blowDir = WindBlower::ReadDirectionKeys(sp, m_blower.m_blowDir);
    m_blower.m_triggerDir = m_blower.m_blowDir;
    if (sp) {
        m_blowTime = sp->GetPropertyFloat("IDLE", m_blowTime);
        m_velocity.y = sp->GetPropertyFloat("VEL_Y", 0.0f);
        m_velocity.x = sp->GetPropertyFloat("VEL_X", 0.0f);
        m_cooldown = sp->GetPropertyFloat("COOLDOWN", m_cooldown);
    }
    SetPosition(m_home);
    if (m_behavior == kBehavior_None && IsTargetInTrigger()) m_state.SetState(kMeanieState_SwoopIn);

    m_goneTimer = kGoneTime;
    m_hoverOffsetTimer = 0.0f;
    const f32 y = tbRandom::Float(8.0f) - 4.0f;
    m_hoverOffset = tbVector3(tbRandom::Float(8.0f) - 4.0f, y, 0.0f);

    m_knockback.SetTargets(env, nullptr);
    AddComponent(&m_knockback, false);
    AddComponent(&m_blower.Wind(), false);
    m_blower.OrientBlowSize();
    InitPhysics();
    EntitySplineParams params;
    params.m_loopMode = 2;
    m_spline = new (std::nothrow) EntitySplineComponent(this, params);
    if (m_spline) AddComponent(m_spline, true);
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
}

Hampuf::~Hampuf() {
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_blower.Wind());
    RemoveComponent(&m_knockback);
}

uint32 Hampuf::GetHitFlags(const AttackData& attack) {
    if (EnemyEntity::GetHitFlags(attack) == 0) return 0;
    const int32 type = attack.GetType();
    return (type == kHampufAttack_Thrust || type == kHampufAttack_KingDown) ? kHampufHit_Bounce : kHampufHit_Damage;
}

bool Hampuf::IsTargetInTrigger() {
    if (!IsTargetInRangeY(m_triggerRangeY)) return false;
    const f32 t = GetTargetPosition().x, p = GetPosition().x;
    return m_spawnedFacingRight ? (m_triggerX < t && t <= p) : (p <= t && t < m_triggerX);
}

void Hampuf::DrawHoverOffset() {
    m_hoverOffset.x = tbRandom::Range(3.2f, 4.4f);
    m_hoverOffset.y = tbRandom::Range(2.8f, 4.4f);
    m_hoverOffset.z = 0.0f;
    if (tbRandom::Next() % 2u == 0) m_hoverOffset.x = -m_hoverOffset.x;
    if (tbRandom::Next() % 2u == 0) m_hoverOffset.y = -m_hoverOffset.y;
    m_hoverOffsetTimer = 0.0f;
}

void Hampuf::UpdateHoverMovement() {
    const f32 dt = Dt();
    const bool onPath = m_spline && m_spline->GetMover();
    const bool held = m_behavior == kBehavior_Track && m_state.GetState() == kMeanieState_Blow && !m_moveDuringWind;
    if (!onPath && !held) {
        if (m_behavior == kBehavior_Track) {
            if (m_hoverOffsetTimer < kHampufSpringTime) {
                const tbVector3 d = GetTargetPosition() + m_hoverOffset - GetPosition();
                m_velocity -= (m_velocity - d * kHampufSpring) * (kHampufFollow * dt);
            } else {
                m_velocity -= m_velocity * (kHampufCoast * dt);
            }
            if (m_hoverOffsetTimer > kHampufOffsetPeriod) DrawHoverOffset();
            SetPosition(GetPosition() + m_velocity * dt);
            m_hoverOffsetTimer += dt;
        } else {
            SetPosition(GetPosition() + m_velocity * dt);
        }
    }
    Translate(tbVector3(m_knockback.GetSpeed() * dt, 0.0f, 0.0f));
}

void Hampuf::EnterDeath(tbAnimComponent* anim) {
    if (anim) anim->SetSpeed(0.0f);
    if (m_blower.Effect()) m_blower.StopBlow();
    for (const tbVector3& at : {kHampufPoofLow, kHampufPoofHigh}) {
        if (auto* poof = new (std::nothrow) AnimEffect(GetEnv(), GetPosition() + at, 0, false))
            GetEnv()->AddActor(poof);
    }
    EnemyEntity::OnEnterState();
}

void Hampuf::EnterBlow(tbAnimComponent* anim) {
    if (m_rappelBlowDir >= 0) {
        m_blower.m_blowDir = uint8(m_rappelBlowDir);
        m_blowTime = -1.0f;
        SetEnemyFlags(GetEnemyFlags() & ~uint32(kEnemyFlag_Knockback));
        m_moveDuringWind = true;
        if (anim) anim->SetVisible(true);
        m_rappelBlowDir = -1;
        m_behavior = kBehavior_None;
    }
    if (!IsDestroyPending()) PlaySound(kHampufSound_Blow);
    // The hampuf blows out behind itself.
    m_blower.ShowBlow(this, anim, true, GetEnv());
}

void Hampuf::EnterSwoopIn(tbAnimComponent* anim, const tbVector3& camera, f32 viewW, f32 viewH) {
    if (anim) {
        anim->PlaySequence("swoopDown");
        anim->SetVisible(true);
    }
    m_combat.SetAttackMask(kHampufAttackMask);
    m_combat.SetDefenseMask(kHampufDefenseMask);
    m_swoopStart = m_home + tbVector3(0.0f, kHampufSwoopHeight, 0.0f);
    m_swoopStart.x = camera.x + (m_spawnedFacingRight ? 1.0f : -1.0f) * (viewW * 0.5f + kHampufViewSideMargin);
    if (m_fromBottom) {
        m_swoopStart.x = m_home.x;
        m_swoopStart.y = m_home.y + kHampufSwoopHeight - viewH;
    }
    SetPosition(m_swoopStart);
    m_blower.StartMove(kTweenCurve_Linear, kSwoopTime, kTweenCurve_OutQuad, kSwoopTime, tbVector3());
}

void Hampuf::EnterRetreat(tbAnimComponent* anim, const tbVector3& camera, f32 viewH) {
    if (anim) anim->PlaySequence("retreatUp");
    const tbVector3 s = GetTransform().GetScale();
    GetTransform().SetScale(tbVector3(s.x, 1.0f, s.z));
    m_blower.StopBlow();
    m_swoopStart = m_home;
    m_swoopStart.y = camera.y + viewH * 0.5f + kHampufRetreatAbove;
    if (m_spawnedFacingRight)
        FaceLeft();
    else
        FaceRight();
    const f32 x = GetPosition().x;
    if (m_fromBottom) {
        m_swoopStart.y -= viewH + kHampufRetreatBelow;
        m_swoopStart.x = x;
    } else {
        m_swoopStart.x = x + (m_spawnedFacingRight ? kHampufRetreatSide : -kHampufRetreatSide);
    }
    m_blower.StartMove(kTweenCurve_OutQuad, kRetreatTime, kTweenCurve_Linear, kRetreatTime, tbVector3());
}

void Hampuf::EnterHover(tbAnimComponent* anim, CameraBoundComponent* bound) {
    if (m_rappel && bound) bound->SetFollow(false);
    if (anim) {
        anim->PlaySequence("swoopDown");
        anim->SetVisible(true);
    }
    if (m_blower.m_blowDir == WindBlower::kBlowDir_Down) {
        const tbVector3 s = GetTransform().GetScale();
        GetTransform().SetScale(tbVector3(s.x, 1.0f, s.z));
    }
    m_blower.StopBlow();
}

void Hampuf::EnterGone(tbAnimComponent* anim) {
    SetPosition(m_home);
    if (anim) {
        anim->PlaySequence("swoopDown");
        anim->SetVisible(false);
    }
    m_goneTimer = kGoneTime;
    m_combat.SetAttackMask(0);
    m_combat.SetDefenseMask(0);
}

void Hampuf::OnEnterState() {
    if (m_rappelDescend) {
        m_state.SetState(kMeanieState_RappelDescend);
        m_rappelDescend = false;
    }
    if (m_rappelBlowDir >= 0) m_state.SetState(kMeanieState_Blow);
    tbAnimComponent* anim = m_pAnim;
    CameraBoundComponent* bound = FindComponent<CameraBoundComponent>();
    tbShape view;
    const bool hasView = ViewBounds(GetEnv(), &view);
    const tbVector3 camera = GetCameraPosition();
    const f32 viewW = hasView ? view.GetSize().x : 0.0f, viewH = hasView ? view.GetSize().y : 0.0f;
    switch (m_state.GetState()) {
        case kState_Death: EnterDeath(anim); break;
        case kMeanieState_Blow: EnterBlow(anim); break;
        case kMeanieState_Lurk: WindBlower::ShowLurk(this, anim, m_combat, m_home, m_spawnedFacingRight); break;
        case kMeanieState_SwoopIn: EnterSwoopIn(anim, camera, viewW, viewH); break;
        case kMeanieState_Retreat: EnterRetreat(anim, camera, viewH); break;
        case kMeanieState_Hover: EnterHover(anim, bound); break;
        case kMeanieState_RappelDescend:
            if (anim) {
                anim->PlaySequence("swoopDown");
                anim->SetVisible(true);
            }
            if (bound) bound->SetFollow(true);
            break;
        case kMeanieState_Gone: EnterGone(anim); break;
        default: break;
    }
}

void Hampuf::UpdateState() {
    const f32 dt = Dt();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kMeanieState_Blow:
            m_blower.RefreshArea(GetPosition());
            if (m_spline && m_spline->GetMover()) m_spline->SetFrozen(!m_moveDuringWind);
            UpdateHoverMovement();
            if (m_moveDuringWind) m_blower.RefreshArea(GetPosition());
            if (m_blowTime > 0.0f && t > m_blowTime) {
                m_state.SetState(m_state.GetPreviousState() == kMeanieState_Hover ? kMeanieState_Hover
                                                                                  : kMeanieState_Retreat);
            }
            break;
        case kMeanieState_Lurk:
            GetTarget(true);
            if (IsTargetInTrigger()) m_state.SetState(kMeanieState_SwoopIn);
            break;
        case kMeanieState_SwoopIn:
        case kMeanieState_Retreat: {
            const bool in = m_state.GetState() == kMeanieState_SwoopIn;
            tbTween& tx = m_blower.TweenX();
            tbTween& ty = m_blower.TweenY();
            tx.Update(dt);
            ty.Update(dt);
            const tbVector3 from = in ? m_swoopStart : m_home, to = in ? m_home : m_swoopStart;
            SetPosition(
                tbVector3(from.x + (to.x - from.x) * tx.m_value, from.y + (to.y - from.y) * ty.m_value, from.z));
            if (tx.m_value == 1.0f && ty.IsDone()) {
                m_state.SetState(in ? kMeanieState_Blow : kMeanieState_Gone);
            }
            break;
        }
        case kMeanieState_Hover: {
            if (m_spline) m_spline->SetFrozen(false);
            if (t > m_trackDelay || m_behavior != kBehavior_Track) UpdateHoverMovement();
            FaceTarget(0.0f);
            FlipFacing();
            if (m_state.GetPreviousState() == kMeanieState_Blow && t <= m_cooldown) break;
            if (m_blower.TryDirections(GetPosition(), GetTargetPosition())) m_state.SetState(kMeanieState_Blow);
            break;
        }
        case kMeanieState_RappelDescend: {
            const CameraBoundComponent::Counter* section = CameraBoundComponent::GetCounter();
            if (GetPosition().y > GetCameraPosition().y || (section && section->GetBoundCount() > 0)) {
                if (CameraBoundComponent* bound = FindComponent<CameraBoundComponent>()) bound->Activate();
                m_state.SetState(kMeanieState_Hover);
            }
            break;
        }
        case kMeanieState_Gone:
            if (!m_respawn) SetFlag(kFlag_DestroyPending);
            GetTarget(true);
            m_goneTimer -= dt;
            if (m_goneTimer <= 0.0f) {
                m_goneTimer = 0.0f;
                if (m_respawn) m_state.SetState(kMeanieState_Lurk);
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void Hampuf::OnExitState() { EnemyEntity::OnExitState(); }
