#include "enemies/HoverFatty.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "effects/AnimEffect.h"
#include "effects/ParticlePresets.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "player/EntitySplineComponent.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

// A symmetric box round the fatty's axis: 1.6 across, 2.4 along a vertical blow (turned for a
// horizontal one), reaching DISTANCE past its size.
const WindBlower::AreaTable HoverFatty::kAreas = {
    {{-0.5f, 0, 0, 0}, {0.5f, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}},    // up
    {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, -0.5f, 0, 0}, {0, 0.5f, 0, 0}},    // right
    {{-0.5f, 0, 0, 0}, {0.5f, 0, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 0}},   // down
    {{-1, 0, -1, 0}, {0, 0, 0, 0}, {0, -0.5f, 0, 0}, {0, 0.5f, 0, 0}},  // left
};

namespace {

constexpr const char* kHoverFattyBundle = "enemies/hampufFat.anb";
constexpr uint32 kHoverFattyDefenseMask = 2, kHoverFattyAttackMask = 1, kHoverFattySlamMaskBit = 4;
constexpr uint32 kHoverFattyPriority = 5;
constexpr uint32 kHoverFattyOwnFlags = 0x800088 | 0x1;
constexpr int32 kHoverFattyAttack_Thrust = 4, kHoverFattyAttack_KingDown = 40;
constexpr uint32 kHoverFattyHit_Damage = 0x1, kHoverFattyHit_Bounce = 0x41, kHoverFattyHit_FromOrigin = 0x2;
enum HoverFattySound : int32 {
    kHoverFattySound_Jump = 198,
    kHoverFattySound_KnockDie = 204,
    kHoverFattySound_Blow = 385,
    kHoverFattySound_Charge = 341,
    kHoverFattySound_Impact = 744,
    kHoverFattySound_Thwomp = 745,
};
const tbVector3 kSpriteRest(0.0f, 0.0f, -0.95f);
const tbVector3 kBigBlow(1.6f, 2.4f, 0.0f);
const tbVector3 kHoverFattyPoofLow(0.0f, -1.2f, 0.0f), kHoverFattyPoofHigh(0.0f, 0.4f, 0.0f);
const tbVector3 kSweatOffset(0.5f, 1.0f, 0.0f);
constexpr f32 kHoverFattyTile = 1.6f;
constexpr f32 kHoverFattyTrackSide = 6.4f, kHoverFattySpring = 1.5f, kHoverFattyFollow = 6.0f,
              kHoverFattyMaxTrackX = 9.0f;
constexpr f32 kHoverFattyNearX = 3.2f, kHoverFattyNearY = 2.4f, kHoverFattyOffsetPeriod = 2.9f;
constexpr f32 kAttackRangeX = 6.4f, kAttackRangeY = 3.2f, kSwoopCeiling = 6.4f;
constexpr f32 kHoverFattySwoopHeight = 15.0f, kHoverFattySwoopSide = 6.4f;
constexpr f32 kFarX = 12.8f, kCrossX = 7.2f;
constexpr f32 kSlamFallSpeed = -15.0f, kSlamFallAccel = -96.0f;
constexpr uint32 kLevelCategories = kPhysMask_Walls, kSlamMask = kPhysMask_Solid,
                 kSoftGround = kPhysCategory_MovingLayer | kPhysCategory_Block;
constexpr f32 kSlamGiveUp = 1.0f, kSlamViewCheck = 0.25f, kSlamViewRise = 2.4f, kSlamViewMargin = 1.6f;
constexpr f32 kHoverFattyImpactTime = 0.31f, kHoverFattyShakeMagnitude = 40.0f, kHoverFattyShakeTime = 7.0f / 60.0f,
              kHoverFattyShakeScale = 0.15f;
constexpr f32 kHoverFattyRetreatX = 4.0f, kHoverFattyRetreatY = 7.0f, kHoverFattyRetreatTime = 1.0f,
              kHoverFattyTiredTime = 2.5f, kHoverFattySweatStopLead = 2.0f / 15.0f;
constexpr f32 kHoverFattyKnockMin = 9.6f, kHoverFattyKnockMax = 10.4f, kHoverFattyRiseMax = 0.4f,
              kHoverFattyKnockRiseFactor = 1.5f, kHoverFattyKnockGravity2 = 76.0f;
constexpr f32 kHoverFattyKnockStop = 2.0f, kHoverFattyStill = 0.2f, kHoverFattyEdgeMargin = -3.2f;
constexpr f32 kFlybyWait = 0.4f;

/// The slam that the fall carries.
AttackDef SlamAttack() {
    AttackDef def;
    def.m_damage = 2.0f;
    def.m_force = 25.0f;
    def.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    def.m_subKind = 0;
    def.m_type = 1;
    def.m_invulnerableTime = 2.0f / 15.0f;
    def.m_damageTimeout = 0.25f;
    def.m_flags = 0;
    return def;
}

f32 HoverFattyClamp(f32 v, f32 lo, f32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

/// It swoops once or twice before its first blow.
constexpr uint32 kSwoopsBeforeBlowSpread = 2;
/// Its path turns around at each end.
constexpr int32 kPathTurnAround = 2;

}  // namespace

HoverFatty::HoverFatty(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position), m_knockback(nullptr, 0.0f, 0.0f),
      m_blower(kAreas, kBigBlow, kDefaultDistance), m_spriteOffset(kSpriteRest) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    SetPalette(kPalette);
    tbAnimComponent* anim = MakeSprite(kHoverFattyBundle, kSpriteRest);
    anim->PlaySequence("swoopDown", -1, 1.0f, true);
    anim->SetVisible(false);
    if (PaletteManager::Exists()) anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPalette, true));
    m_home = position + tbVector3(0.0f, kHomeRise, 0.0f);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, 0.0f, kHoverFattyPriority, 0)) {
        body->SetCollisionFilter(0, 0);
        body->m_pusher = 1;
    }
    m_combat.Init(env, anim, kHealth, kHoverFattyDefenseMask, kHoverFattyAttackMask);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetDamage(kTouchDamage);
    AddEnemyFlags(kHoverFattyOwnFlags);
    m_blower.Wind().m_maxSpeed = WindSource::kDefaultMaxSpeed;
    m_spawnedFacingLeft = scale.x < 0.0f;

    const bool triggered = spawnPoint && ReadSpawnKeys(*spawnPoint);
    AimBlower(spawnPoint, position, triggered);
    m_swoopsBeforeBlow = int32(tbRandom::Next() % kSwoopsBeforeBlowSpread) + 1;
    AttachParts(env, anim);
    SetPosition(m_home);

    m_state.SetState(triggered ? kState_Lurk : kState_Hover);
    m_endingFlyby = tbGameFlow::GetState() == GAMESTATE_CINEMA_ENDING_FLYBY_START;
    // The fly-by swoops without choosing in the hover state: it starts with one slam left.
    if (m_endingFlyby) {
        m_slamsLeft = 1;
        m_state.SetState(kState_EndingFlyby);
    }
    if (m_spawnedFacingLeft) FaceLeft();
}

bool HoverFatty::ReadSpawnKeys(const tbSpawnPoint& sp) {
    bool triggered = false;
    m_blower.Wind().m_maxSpeed = sp.GetPropertyFloat("VELCAP", WindSource::kDefaultMaxSpeed);
    m_fromBottom = sp.HasProperty("BOTTOM");
    if (sp.HasProperty("TRIGGER_RANGE_X")) {
        m_triggerRangeX = sp.GetPropertyFloat("TRIGGER_RANGE_X", 0.0f) * kHoverFattyTile;
        triggered = true;
    }
    if (sp.HasProperty("TRIGGER_RANGE_Y")) {
        m_triggerRangeY = sp.GetPropertyFloat("TRIGGER_RANGE_Y", 0.0f) * kHoverFattyTile;
        triggered = true;
    }
    if (const char* marker = sp.GetProperty("TRIGGER_MARKER")) {
        // A marker the level lacks leaves the zero point.
        const gkEnv* screen = GetScreen();
        const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
        m_triggerPoint = spawns ? spawns->GetMarkerPosition(marker) : tbVector3();
        m_hasTriggerMarker = triggered = true;
    }
    if (sp.HasProperty("DISTANCE")) m_blower.m_blowDistance = sp.GetPropertyFloat("DISTANCE", 0.0f) * kHoverFattyTile;
    if (const char* behavior = sp.GetProperty("BEHAVIOR")) {
        if (std::strcmp(behavior, "STRAIGHT") == 0) m_behavior = kBehavior_Straight;
        if (std::strcmp(behavior, "TRACK") == 0) m_behavior = kBehavior_Track;
    }
    m_moveDuringWind = sp.HasProperty("MOVEDURINGWIND");
    m_blower.m_suck = sp.HasProperty("SUCK");
    m_blowTime = sp.GetPropertyFloat("IDLE", m_blowTime);
    m_velocity.y = sp.GetPropertyFloat("VEL_Y", 0.0f);
    m_velocity.x = sp.GetPropertyFloat("VEL_X", 0.0f);
    m_cooldown = sp.GetPropertyFloat("COOLDOWN", m_cooldown);
    return triggered;
}

void HoverFatty::AimBlower(const tbSpawnPoint* sp, const tbVector3& position, bool triggered) {
    // A triggered blower blows the way it faces unless the level says otherwise.
    uint8 dir = WindBlower::kBlowDir_XDir;
    if (triggered) dir = m_spawnedFacingLeft ? WindBlower::kBlowDir_Left : WindBlower::kBlowDir_Right;
    m_blower.m_blowDir = WindBlower::ReadDirectionKeys(sp, dir);
    if (triggered && !m_hasTriggerMarker) {
        m_triggerPoint = position + tbVector3(m_spawnedFacingLeft ? -m_triggerRangeX : m_triggerRangeX, 0.0f, 0.0f);
    }
    m_blower.m_triggerDir = m_blower.m_blowDir;
    m_blower.OrientBlowSize();
}

void HoverFatty::AttachParts(tbEnv* env, tbAnimComponent* anim) {
    m_blower.Wind().SetActive(false);
    AddComponent(&m_blower.Wind(), false);
    m_knockback.SetTargets(env, nullptr);
    AddComponent(&m_knockback, false);
    InitPhysics();
    for (int32 i = 0; i < 2; ++i) {
        const f32 side = i == 0 ? 1.0f : -1.0f;
        m_sweatEffects[i] = ParticlePresets::Sweat(env, side, 0.0f);
        if (m_sweatEffects[i]) {
            m_sweatEffects[i]->SetEmitting(false);
            m_sweatEffects[i]->SetEffectOffset(tbVector3(kSweatOffset.x * side, kSweatOffset.y, 0.0f));
            AddComponent(m_sweatEffects[i], true);
        }
    }
    EntitySplineParams params;
    params.m_loopMode = kPathTurnAround;
    m_spline = new (std::nothrow) EntitySplineComponent(this, params);
    if (m_spline) AddComponent(m_spline, true);
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
}

HoverFatty::~HoverFatty() {
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_knockback);
    RemoveComponent(&m_blower.Wind());
}

uint32 HoverFatty::GetHitFlags(const AttackData& attack) {
    if (EnemyEntity::GetHitFlags(attack) == 0) return 0;
    const int32 type = attack.GetType();
    return (type == kHoverFattyAttack_Thrust || type == kHoverFattyAttack_KingDown) ? kHoverFattyHit_Bounce
                                                                                    : kHoverFattyHit_Damage;
}

void HoverFatty::OnDamaged(const AttackData& attack) {
    m_knockDir = 1.0f;
    if (attack.GetFlags() & kHoverFattyHit_FromOrigin) {
        if (attack.GetOrigin().x > GetPosition().x) m_knockDir = -1.0f;
    } else if (attack.GetKnockbackDir().x < 0.0f) {
        m_knockDir = -1.0f;
    }
    m_state.SetState(kState_Knockback, true);
    EnemyEntity::OnDamaged(attack);
}

bool HoverFatty::IsTargetInTrigger() {
    const tbVector3 t = GetTargetPosition(), p = GetPosition();
    if (std::fabs(m_triggerPoint.y - t.y) > m_triggerRangeY) return false;
    if (m_hasTriggerMarker) return std::fabs(t.x - m_triggerPoint.x) <= m_triggerRangeX;
    return m_spawnedFacingLeft ? (t.x <= m_triggerPoint.x && t.x <= p.x) : (t.x >= m_triggerPoint.x && t.x >= p.x);
}

void HoverFatty::RandomizeHoverOffset() {
    m_hoverOffset.y = tbRandom::Range(3.2f, 4.8f);
    m_hoverOffset.x = tbRandom::Range(0.0f, 1.2f);
    m_hoverOffset.z = 0.0f;
    if (tbRandom::Next() % 2u == 0) m_hoverOffset.x = -m_hoverOffset.x;
    if (tbRandom::Next() % 2u == 0) m_hoverOffset.y -= 1.6f;
    m_hoverOffsetTimer = 0.0f;
}

bool HoverFatty::UpdateHoverMovement() {
    const f32 dt = Dt();
    bool near = false;
    const bool onPath = m_spline && m_spline->GetMover();
    const bool blowing = m_state.GetState() == kState_Blow;
    if (!onPath) {
        if (m_behavior == kBehavior_Track && !(blowing && !m_moveDuringWind)) {
            const tbVector3 hover =
                GetTargetPosition() + tbVector3(-ApplyFacing(kHoverFattyTrackSide), 0.0f, 0.0f) + m_hoverOffset;
            const tbVector3 d = hover - GetPosition();
            const tbVector3 wanted(
                HoverFattyClamp(kHoverFattySpring * d.x, -kHoverFattyMaxTrackX, kHoverFattyMaxTrackX),
                kHoverFattySpring * d.y, kHoverFattySpring * d.z);
            m_velocity -= (m_velocity - wanted) * (kHoverFattyFollow * dt);
            near = std::fabs(d.x) < kHoverFattyNearX && std::fabs(d.y) <= kHoverFattyNearY;
            if (m_hoverOffsetTimer > kHoverFattyOffsetPeriod) RandomizeHoverOffset();
            SetPosition(GetPosition() + m_velocity * dt);
            m_hoverOffsetTimer += dt;
        } else if (m_behavior == kBehavior_Straight) {
            SetPosition(GetPosition() + m_velocity * dt);
        }
    }
    Translate(tbVector3(m_knockback.GetSpeed() * dt, 0.0f, 0.0f));
    return near;
}

void HoverFatty::CheckBlowTrigger() {
    const int32 state = m_state.GetState();
    const int32 next = (state == kState_SlamImpact || state == kState_TiredRetreat) ? kState_HopBack : kState_Blow;
    if (m_blower.TryDirections(GetPosition(), GetTargetPosition())) m_state.SetState(next);
}

void HoverFatty::StopBlowEffects() { m_blower.StopBlow(); }

void HoverFatty::SetBodyVertical(f32 velocity, f32 acceleration) {
    if (tbPhysicsCharacterBox2D* body = Character()) {
        tbVector3 v = GetVelocity();
        v.y = velocity;
        body->SetVelocity(v);
        body->m_acceleration.y = acceleration;
    }
}

void HoverFatty::OnEnterState() {
    tbAnimComponent* anim = m_pAnim;
    const tbVector3 v = GetVectorFromTarget();
    switch (m_state.GetState()) {
        case kState_Death: EnterDeath(); break;
        case kState_Lurk: WindBlower::ShowLurk(this, anim, m_combat, m_home, !m_spawnedFacingLeft); break;
        case kState_SwoopIn: EnterSwoopIn(); break;
        case kState_Hover:
            ShowSequence("swoopDown");
            if (m_blower.m_blowDir == WindBlower::kBlowDir_Down) {
                const tbVector3 s = GetTransform().GetScale();
                GetTransform().SetScale(tbVector3(s.x, 1.0f, s.z));
            }
            StopBlowEffects();
            break;
        case kState_SwoopRise: EnterSwoopRise(v); break;
        case kState_SlamWindUp:
            if (anim) anim->PlaySequence("retreatUp", -1, 2.0f, true);
            SetBodyVertical(0.0f, 0.0f);
            m_moveOrigin = GetPosition();
            m_blower.StartMove(kTweenCurve_OutQuad, 13.0f / 60.0f, kTweenCurve_OutSine, 8.0f / 60.0f,
                               tbVector3(ApplyFacing(2.0f), 2.4f, 0.0f));
            break;
        case kState_SlamFall:
            if (anim) anim->PlaySequence("slam");
            m_combat.SetAttack(SlamAttack());
            PlaySound(kHoverFattySound_Charge);
            SetBodyVertical(kSlamFallSpeed, kSlamFallAccel);
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            m_combat.SetAttackMask(kHoverFattyAttackMask | kHoverFattySlamMaskBit);
            break;
        case kState_SlamImpact:
            if (anim) anim->PlaySequence("slamImpact");
            PlaySound(kHoverFattySound_Impact);
            m_spriteShake.m_shakeX = m_spriteShake.m_shakeY = 1;
            m_spriteShake.SetMagnitude(kHoverFattyShakeMagnitude);
            m_spriteShake.SetDuration(kHoverFattyShakeTime);
            break;
        case kState_Reapproach: EnterReapproach(v); break;
        case kState_HopBack:
            if (anim) anim->PlaySequence("knockback", -1, 1.0f, true);
            FaceTargetNow();
            SetBodyVertical(0.0f, 0.0f);
            m_moveOrigin = GetPosition();
            m_blower.StartMove(kTweenCurve_OutSine, 1.0f / 6.0f, kTweenCurve_OutSine, 2.0f / 15.0f,
                               tbVector3(ApplyFacing(-1.92f), 0.8f, 0.0f));
            break;
        case kState_BlowApproach:
            if (anim) anim->PlaySequence("knockback", -1, 1.0f, true);
            FaceTargetNow();
            m_blower.m_blowDir = IsFacingLeft() ? WindBlower::kBlowDir_Left : WindBlower::kBlowDir_Right;
            SetBodyVertical(0.0f, 0.0f);
            m_moveOrigin = GetPosition();
            m_blower.StartMove(kTweenCurve_OutSine, 0.2f, kTweenCurve_OutSine, 0.25f,
                               GetTargetPosition() - GetPosition() + tbVector3(ApplyFacing(-6.4f), 0.8f, 0.0f));
            break;
        case kState_Blow: {
            PlaySound(kHoverFattySound_Blow);
            m_blower.ShowBlow(this, anim, false, GetEnv());
            break;
        }
        case kState_TiredRetreat:
            if (anim) anim->PlaySequence("retreatUp");
            FaceTargetNow();
            FlipFacing();
            for (tbParticleEffectComponent* sweat : m_sweatEffects) {
                if (sweat) sweat->SetEmitting(true);
            }
            break;
        case kState_Knockback: EnterKnockback(); break;
        case kState_EndingFlyby:
            ShowSequence("swoopDown");
            FaceRight();
            break;
        default: break;
    }
}

void HoverFatty::ShowSequence(const char* sequence) {
    if (!m_pAnim) return;
    m_pAnim->PlaySequence(sequence);
    m_pAnim->SetVisible(true);
}

void HoverFatty::EnterDeath() {
    if (m_pAnim) m_pAnim->SetSpeed(0.0f);
    if (m_blower.Effect()) StopBlowEffects();
    for (const tbVector3& at : {kHoverFattyPoofLow, kHoverFattyPoofHigh}) {
        if (auto* poof = new (std::nothrow) AnimEffect(GetEnv(), GetPosition() + at, 0, false))
            GetEnv()->AddActor(poof);
    }
    EnemyEntity::OnEnterState();
}

void HoverFatty::EnterSwoopIn() {
    ShowSequence("swoopDown");
    m_combat.SetAttackMask(kHoverFattyAttackMask);
    m_combat.SetDefenseMask(kHoverFattyDefenseMask);
    m_swoopStart = m_home + tbVector3(m_spawnedFacingLeft ? kHoverFattySwoopSide : -kHoverFattySwoopSide,
                                      kHoverFattySwoopHeight, 0.0f);
    if (m_fromBottom) {
        tbShape view;
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera) camera->GetViewBounds(view);
        m_swoopStart =
            tbVector3(m_home.x, m_home.y + kHoverFattySwoopHeight - (camera ? view.GetSize().y : 0.0f), m_home.z);
    }
    SetPosition(m_swoopStart);
    m_blower.StartMove(kTweenCurve_Linear, kSwoopTime, kTweenCurve_OutQuad, kSwoopTime, tbVector3());
}

void HoverFatty::EnterSwoopRise(const tbVector3& v) {
    ShowSequence("swoopDown");
    PlaySound(kHoverFattySound_Jump);
    FaceTargetNow();
    f32 a = 1.2f, T = 0.7f;
    if (std::fabs(v.x) >= kFarX) {
        a = -2.0f;
        T = 0.8f;
    } else if (tbRandom::Next() % 2u == 0 && std::fabs(v.x) <= kCrossX) {
        FlipFacing();
        a = 3.2f;
    }
    SetBodyVertical(0.0f, 0.0f);
    m_moveOrigin = GetPosition();
    m_swoopOffsetX = ApplyFacing(-a);
    const tbVector3 target = GetTargetPosition();
    m_blower.StartMove(kTweenCurve_InQuad, T, kTweenCurve_OutQuad, T,
                       target - GetPosition() + tbVector3(m_swoopOffsetX, m_endingFlyby ? 3.2f : 6.4f, 0.0f));
    --m_slamsLeft;
}

void HoverFatty::EnterReapproach(const tbVector3& v) {
    ShowSequence("retreatUp");
    PlaySound(kHoverFattySound_Jump);
    const f32 T = std::fabs(v.x) < kFarX ? 0.7f : 1.2f;
    FaceTargetNow();
    SetBodyVertical(0.0f, 0.0f);
    m_moveOrigin = GetPosition();
    m_blower.StartMove(kTweenCurve_InOutQuad, T, kTweenCurve_OutQuad, 0.7f,
                       GetTargetPosition() - GetPosition() + tbVector3(-ApplyFacing(4.8f), 5.6f, 0.0f));
    --m_slamsLeft;
}

void HoverFatty::EnterKnockback() {
    if (m_pAnim) m_pAnim->PlaySequence("knockback");
    PlaySound(kHoverFattySound_KnockDie);
    const f32 s = tbRandom::Range(kHoverFattyKnockMin, kHoverFattyKnockMax) * m_knockDir;
    const f32 h = tbRandom::Range(0.0f, kHoverFattyRiseMax);
    m_velocity = tbVector3(-2.0f * m_knockDir, 10.0f, m_velocity.z);
    if (tbPhysicsCharacterBox2D* body = Character()) {
        const f32 vx = (s < 0.0f ? -1.0f : 1.0f) * std::sqrt(2.0f * kKnockDecel * std::fabs(s));
        body->SetVelocity(tbVector3(vx, kHoverFattyKnockRiseFactor * std::sqrt(kHoverFattyKnockGravity2 * h), 0.0f));
        body->m_acceleration = tbVector3(-m_knockDir * kKnockDecel, 0.0f, 0.0f);
    }
}

void HoverFatty::UpdateState() {
    const f32 dt = Dt();
    const f32 t = m_state.GetTimeInState();
    tbAnimComponent* anim = m_pAnim;
    switch (m_state.GetState()) {
        case kState_Lurk:
            GetTarget(true);
            if (IsTargetInTrigger()) m_state.SetState(kState_SwoopIn);
            break;
        case kState_SwoopIn: UpdateSwoopIn(dt); break;
        case kState_Hover: UpdateHover(t); break;
        case kState_SwoopRise:
            if (m_endingFlyby) {
                m_blower.MoveVector().x = (1.0f - t) * 4.0f;
                FaceRight();
            } else {
                m_blower.MoveVector().x = GetTargetPosition().x - m_moveOrigin.x + m_swoopOffsetX;
            }
            m_blower.StepMove(this, dt, false);
            if (m_blower.TweenX().IsDone()) m_state.SetState(kState_SlamWindUp);
            break;
        case kState_SlamWindUp:
            if (m_blower.TweenY().IsDone() && anim && !anim->IsPlaying("slam")) {
                anim->PlaySequence("slam");
                PlaySound(kHoverFattySound_Thwomp);
            }
            m_blower.StepMove(this, dt, false);
            if (m_blower.TweenX().IsDone()) m_state.SetState(kState_SlamFall);
            break;
        case kState_SlamFall: UpdateSlamFall(t); break;
        case kState_SlamImpact: UpdateSlamImpact(t, dt); break;
        case kState_Reapproach:
            m_blower.StepMove(this, dt, false);
            if (m_blower.TweenX().IsDone()) {
                m_state.SetState(GetPosition().x - GetTargetPosition().x > kFarX ? kState_Hover : kState_SlamWindUp);
            }
            break;
        case kState_HopBack:
            m_blower.StepMove(this, dt, true);
            if (m_blower.TweenX().IsDone()) m_state.SetState(kState_Blow);
            break;
        case kState_BlowApproach:
            m_blower.StepMove(this, dt, true);
            if (m_blower.TweenY().IsDone()) m_state.SetState(kState_Blow);
            break;
        case kState_Blow:
            m_blower.RefreshArea(GetPosition());
            if (m_spline && m_spline->GetMover()) m_spline->SetFrozen(!m_moveDuringWind);
            UpdateHoverMovement();
            if (m_moveDuringWind) m_blower.RefreshArea(GetPosition());
            if (m_blowTime > 0.0f && t > m_blowTime) m_state.SetState(kState_Hover);
            break;
        case kState_TiredRetreat: UpdateTiredRetreat(t, dt); break;
        case kState_Knockback: UpdateKnockback(); break;
        case kState_EndingFlyby:
            if (t > kFlybyWait) m_state.SetState(kState_SwoopRise);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void HoverFatty::UpdateSwoopIn(f32 dt) {
    tbTween& tx = m_blower.TweenX();
    tbTween& ty = m_blower.TweenY();
    tx.Update(dt);
    ty.Update(dt);
    const tbVector3 d = m_home - m_swoopStart;
    SetPosition(tbVector3(m_swoopStart.x + d.x * tx.m_value, m_swoopStart.y + d.y * ty.m_value, m_swoopStart.z));
    if (tx.IsDone() && ty.IsDone()) m_state.SetState(kState_Hover);
}

void HoverFatty::UpdateHover(f32 t) {
    if (m_spline) m_spline->SetFrozen(false);
    const bool near = UpdateHoverMovement();
    FaceTargetNow();
    const tbVector3 v = GetVectorFromTarget();
    const bool attack =
        (t > m_cooldown && std::fabs(v.x) <= kAttackRangeX && v.y >= -kAttackRangeY && v.y <= kAttackRangeY) ||
        (near && t > m_cooldown * 0.25f);
    if (!attack) return;
    if (GetPosition().y < GetCameraPosition().y + kSwoopCeiling && m_swoopsBeforeBlow > 0) {
        RandomizeHoverOffset();
        m_state.SetState(kState_SwoopRise);
        m_slamsLeft = (tbRandom::Next() % 3u == 0) ? 2 : 1;
        --m_swoopsBeforeBlow;
    } else {
        m_state.SetState(kState_BlowApproach);
        m_swoopsBeforeBlow = int32(tbRandom::Next() % 2u) + 1;
    }
}

void HoverFatty::UpdateSlamFall(f32 t) {
    uint32 category = 0, mask = 0;
    if (m_pBody) m_pBody->GetCollisionFilter(category, mask);
    if (mask != 0 || !m_pBody) {
        // The fall already collides with the level.
    } else if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv())) {
        const tbShape box(m_pBody->GetPosition(), m_pBody->GetHalfExtents().x, m_pBody->GetHalfExtents().y,
                          m_pBody->GetHalfExtents().z);
        if (!world->QueryShape(box, kLevelCategories, 0, false, 0)) m_pBody->SetCollisionFilter(0, kSlamMask);
    }
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (m_pBody && m_pBody->IsOnGround() && (m_pBody->GetGroundCategories() & ~kSoftGround) != 0) {
        m_state.SetState(kState_SlamImpact);
    } else if (t > kSlamGiveUp) {
        m_state.SetState(kState_TiredRetreat);
    } else if (t > kSlamViewCheck && camera &&
               camera->IsBelowView(GetPosition().y + kSlamViewRise, kSlamViewMargin, 1.0f, false)) {
        m_state.SetState(kState_TiredRetreat);
    }
}

void HoverFatty::UpdateSlamImpact(f32 t, f32 dt) {
    if (m_spriteShake.GetTimeLeft() > 0.0f) {
        m_spriteShake.Update(dt);
        if (m_pAnim)
            m_pAnim->SetOffset(m_spriteOffset +
                               tbVector3(kHoverFattyShakeScale * m_spriteShake.GetOffset().x, 0.0f, 0.0f));
    } else if (m_pAnim) {
        m_pAnim->SetOffset(m_spriteOffset);
    }
    if (t > kHoverFattyImpactTime) {
        if (m_slamsLeft != 0) {
            m_state.SetState(kState_Reapproach);
        } else {
            CheckBlowTrigger();
            if (!m_state.IsStatePending()) m_state.SetState(kState_TiredRetreat);
        }
    }
}

void HoverFatty::UpdateTiredRetreat(f32 t, f32 dt) {
    if (!IsFacingScreenCenter() && IsPastScreenEdge(ApplyFacing(1.0f), 1.6f)) FaceScreenCenter();
    SetPosition(GetPosition() + tbVector3(ApplyFacing(kHoverFattyRetreatX), kHoverFattyRetreatY, 0.0f) * dt);
    const bool afterFall = m_state.GetPreviousState() == kState_SlamFall;
    const f32 R = afterFall ? kHoverFattyTiredTime : kHoverFattyRetreatTime;
    if (afterFall && t > 1.0f / 6.0f && GetPosition().y - GetTargetPosition().y > -0.4f) CheckBlowTrigger();
    if (t >= R - kHoverFattySweatStopLead) {
        for (tbParticleEffectComponent* sweat : m_sweatEffects) {
            if (sweat) sweat->SetEmitting(false);
        }
    }
    if (t > R && !m_state.IsStatePending()) m_state.SetState(kState_Hover);
}

void HoverFatty::UpdateKnockback() {
    tbPhysicsCharacterBox2D* body = Character();
    tbVector3 bv = GetVelocity();
    const f32 ax = body ? body->m_acceleration.x : 0.0f;
    auto settle = [&]() {
        RandomizeHoverOffset();
        if (body) {
            body->SetVelocity(tbVector3(0.0f, 0.0f, bv.z));
            body->m_acceleration.x = 0.0f;
        }
    };
    if (IsPastScreenEdge(bv.x, kHoverFattyEdgeMargin)) {
        settle();
        m_state.SetState(kState_Hover);
        return;
    }
    if (std::fabs(bv.y) <= kHoverFattyStill && body) {
        bv.y = 0.0f;
        body->SetVelocity(bv);
    }
    if (std::fabs(bv.x) <= kHoverFattyKnockStop || ((bv.x >= 0.0f) == (ax >= 0.0f))) {
        settle();
        CheckBlowTrigger();
        if (!m_state.IsStatePending()) m_state.SetState(kState_Hover);
    }
}

void HoverFatty::OnExitState() {
    switch (m_state.GetPreviousState()) {
        case kState_SlamFall:
            if (tbPhysicsCharacterBox2D* body = Character()) {
                body->SetVelocity(tbVector3());
                body->m_acceleration.y = 0.0f;
            }
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            m_combat.SetAttackMask(kHoverFattyAttackMask);
            break;
        case kState_SlamImpact:
            if (m_pAnim) m_pAnim->SetOffset(m_spriteOffset);
            break;
        case kState_TiredRetreat:
            for (tbParticleEffectComponent* sweat : m_sweatEffects) {
                if (sweat) sweat->SetEmitting(false);
            }
            break;
        case kState_Knockback:
            if (tbPhysicsCharacterBox2D* body = Character()) {
                body->SetVelocity(tbVector3());
                body->m_acceleration = tbVector3();
            }
            break;
        default: break;
    }
    EnemyEntity::OnExitState();
}
