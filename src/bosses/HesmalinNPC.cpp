#include "bosses/HesmalinNPC.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/HesmalinProj.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/AnimTrailComponent.h"
#include "framework/FairyObjectLists.h"
#include "framework/BodySwap.h"
#include "framework/GameStateTable.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

HesmalinNPC* s_hesmalinNPC = nullptr;

const AttackDef HesmalinNPC::kNPCAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 2.0f, 0, nullptr, 0.0f};

namespace {

const tbVector3 kHesmalinNPCAnimOffset(0.0f, 0.0f, 2.0f);
const tbVector3 kBirdKingOffset(0.0f, 0.0f, -0.5f);
constexpr int32 kRingEffect = 14;
constexpr f32 kHesmalinNPCBallSpeed = 30.0f, kHesmalinNPCRingSpeed = 25.0f, kHesmalinNPCRingCurl = 40.0f;
/// Her bob's height above and below home, and the smaller one of her low idle.
constexpr f32 kHesmalinNPCBobAmplitude = 0.8f, kHesmalinNPCIdleLowAmplitude = 0.16f;
/// A jitter or camera shake with this duration runs until it is stopped.
constexpr f32 kHesmalinNPCEndless = -1.0f;
// Her flights: where each goes from where it starts, and its two legs' times.
const tbVector3 kFlyUpStep(12.8f, 20.8f, 0.0f);
constexpr f32 kFlyUpLegTimeX = 1.5f, kFlyUpLegTimeY = 2.0f;
const tbVector3 kFlyDownRightStep(12.8f, -12.8f, 0.0f);
constexpr f32 kFlyDownRightLegTimeX = 2.0f, kFlyDownRightLegTimeY = 3.0f;
/// The flight down ends in a bob after this long, wherever it has reached.
constexpr f32 kFlyDownRightTime = 3.0f;
const tbVector3 kCloakedRiseStep(-0.16f, 1.6f, 0.0f);
constexpr f32 kCloakedRiseLegTime = 2.0f;
/// Seconds into the cloaked rise when she throws her cloak off.
constexpr f32 kCloakedRevealTime = 2.5f;
// A volley: its shots, the slower intro of a rapid one, the charge before the first shot, and
// the faster throw of each shot after it.
constexpr int32 kVolleyShots = 5, kRapidVolleyShots = 10;
constexpr f32 kRapidShotIntroSpeed = 0.5f;
constexpr f32 kHesmalinNPCChargeTime = 0.3f;
constexpr f32 kVolleyRepeatSpeed = 2.0f;
constexpr f32 kBurstAnimSpeed = 2.0f;
constexpr f32 kShotIntroShake = 2.0f, kShotIntroShakeTime = 0.1f;
constexpr f32 kChargeShake = 4.0f, kChargeShakeTime = 0.3f;
constexpr f32 kShootShake = 7.0f, kShootShakeTime = 0.3f;
constexpr f32 kVanishShake = 12.0f, kVanishShakeTime = 0.4f;
// Her transformation: the sprite's jitter (its size, and how much of it shows before and while
// she rises), her rise and its time, the camera's shakes, and how much higher the new body stands.
constexpr f32 kTransformJitter = 40.0f, kTransformIntroJitterTime = 0.2f;
constexpr f32 kTransformIntroJitterFactor = 0.03f, kTransformJitterFactor = 0.06f, kTransformJitterGrowth = 0.12f;
const tbVector3 kTransformRise(0.0f, 8.0f, 0.0f);
constexpr f32 kTransformRiseTime = 3.0f;
constexpr f32 kTransformShake = 3.0f;
constexpr f32 kTransformOutroShake = 20.0f, kTransformOutroShakeTime = 0.4f;
const tbVector3 kTransformedLift(0.0f, 2.1f, 0.0f);
enum HesmalinNPCSound : int32 {
    kHesmalinNPCSound_Shoot = 176,
    kHesmalinNPCSound_Transform = 182,
    kHesmalinNPCSound_Charge = 186,
    kHesmalinNPCSound_Ring = 201,
    kHesmalinNPCSound_Outro = 410,
};

void HesmalinNPCStartUnitTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

}  // namespace

HesmalinNPC::HesmalinNPC(tbEnv* env, const tbVector3& position, int32 variant)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_variant(variant) {
    SetTypeKey(kTypeKey);
    FairyObjectLists::s_hesmalinNpc.Set(this);
    SetCullMode(kCull_Never);
    m_state.SetState(kState_Idle, true);
    AddComponent(&m_state, false);

    s_hesmalinNPC = this;
    const char* path = nullptr;
    tbVector3 offset = kHesmalinNPCAnimOffset;
    if (variant == kVariant_BirdKing) {
        s_hesmalinNPC = nullptr;
        path = kBirdKingBundle;
        offset = kBirdKingOffset;
    } else {
        path = variant == kVariant_Cloaked ? kCloakBundle : ActorBundle();
    }
    m_anim = PickupUtil::AddSprite(this, path, offset);
    m_anim->PlaySequence("idle", -1, 1.0f, true);

    m_combat.Init(env, m_anim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kNPCAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackMask(0);
    AddComponent(&m_combat, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    SetPosition(position);
    m_spawnPos = position;
    m_lightningFlash.SetTargets(this, m_anim);
    AddComponent(&m_lightningFlash, false);
    m_from = m_to = position;
    m_amplitude = variant == kVariant_Hesmalin ? kHesmalinNPCBobAmplitude : 0.0f;
    m_jitter.m_shakeX = m_jitter.m_shakeY = 1;
    m_jitter.SetDuration(0.0f);
}

HesmalinNPC::~HesmalinNPC() {
    if (s_hesmalinNPC == this) s_hesmalinNPC = nullptr;
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

const char* HesmalinNPC::ActorBundle() const {
    if (tbGameFlow::GetState() == GAMESTATE_SEPIA_DEATH) return kBundleSP;
    const char* swap = BodySwap::GetVariantPath(kBodySwapEntry, 0);
    return swap ? swap : kBundle;
}

void HesmalinNPC::ApplyBundle(const char* path) {
    if (!m_anim || !path) return;
    if (!tbFileReader::IsAvailable(path)) {
        static bool s_told = false;
        tbLogOnce(s_told, "HesmalinNPC: no bundle \"%s\"; her sprite is kept\n", path);
        return;
    }
    m_anim->SetAnimResource(path, m_anim->GetRenderObject().m_palette);
}

uint32 HesmalinNPC::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

void HesmalinNPC::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_anim) m_anim->PlaySequence(name, loops, speed, restart);
}

void HesmalinNPC::PlaySequence(const char* name, int32 loops, f32 speed, bool restart) {
    Play(name, loops, speed, restart);
}

bool HesmalinNPC::AnimDone() const { return !m_anim || m_anim->GetLoopsRemaining() == 0; }

bool HesmalinNPC::IsSequenceDone() const { return AnimDone(); }

void HesmalinNPC::Shake(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void HesmalinNPC::PlaySound(int32 event) { PickupUtil::PlaySound(m_sound, event); }

void HesmalinNPC::PlaceAt(const tbVector3& position) {
    SetPosition(position);
    m_from = m_to = m_home = position;
    m_restartLegs = true;
}

void HesmalinNPC::SetHomeX(f32 x) { m_from.x = m_to.x = m_home.x = x; }

// --- Motion ------------------------------------------------------------------------------------

void HesmalinNPC::StartLegX() {
    m_from.x = GetPosition().x;
    if (m_legKind == kLeg_Fixed) {
        HesmalinNPCStartUnitTween(m_tweenX, kTweenCurve_InOutQuad, m_legTimeX);
    } else if (m_variant == kVariant_BirdKing) {
        m_to.x = m_home.x + (m_upNext ? m_amplitude : -m_amplitude);
        HesmalinNPCStartUnitTween(m_tweenX, kTweenCurve_Linear, tbRandom::RangeF(m_legTime, 1.1f * m_legTime));
    } else {
        HesmalinNPCStartUnitTween(m_tweenX, kTweenCurve_InOutQuad, 1.5f);
    }
}

void HesmalinNPC::StartLegY() {
    m_from.y = GetPosition().y;
    if (m_legKind == kLeg_Fixed) {
        HesmalinNPCStartUnitTween(m_tweenY, kTweenCurve_InOutQuad, m_legTimeY);
        return;
    }
    m_to.y = m_home.y + (m_upNext ? m_amplitude : -m_amplitude);
    if (m_variant == kVariant_BirdKing) {
        HesmalinNPCStartUnitTween(m_tweenY, kTweenCurve_Linear, tbRandom::RangeF(m_legTime, 1.1f * m_legTime));
    } else {
        HesmalinNPCStartUnitTween(m_tweenY, kTweenCurve_InOutSine, m_legTime);
    }
    m_upNext = !m_upNext;
}

void HesmalinNPC::UpdateMotion() {
    const tbVector3 p = GetPosition();
    m_from.z = p.z;
    if (m_restartLegs) {
        m_home = p;
        m_upNext = false;
        StartLegX();
        StartLegY();
        m_restartLegs = false;
    }
    if (m_tweenX.IsDone()) StartLegX();
    if (m_tweenY.IsDone()) StartLegY();
    const tbVector3 next(m_from.x + (m_to.x - m_from.x) * m_tweenX.m_value,
                         m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value, p.z);
    const f32 dt = m_state.GetDeltaTime();
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    SetPosition(next);
    if (m_variant != kVariant_BirdKing && m_idleFacing) UpdateIdleFacing();
}

void HesmalinNPC::UpdateIdleFacing() {
    if (!m_anim) return;
    const f32 dx = GetPosition().x - m_spawnPos.x;
    if (std::fabs(dx) <= 0.1f) return;
    const bool behind = IsFacingRight() ? dx < 0.0f : dx > 0.0f;
    if (m_anim->IsPlaying("idle") && behind) {
        Play("idleBackward", -1);
    } else if (m_anim->IsPlaying("idleBackward") && !behind) {
        Play("idle", -1);
    }
}

void HesmalinNPC::UpdateJitter(f32 factor) {
    m_jitter.Update(m_state.GetDeltaTime());
    if (!m_anim) return;
    const tbVector3 o = m_jitter.GetOffset();
    m_anim->SetOffset(m_savedAnimOffset + tbVector3(o.x * factor, o.y * factor, 0.0f));
}

// --- Shots -------------------------------------------------------------------------------------

void HesmalinNPC::UpdateVolley() {
    UpdateMotion();
    tbEnv* env = GetEnv();
    if (!env || !m_anim || !m_anim->HasFrameChanged() || !m_anim->HasNode("shoot")) return;
    f32 a = 0.0f;
    const tbVector3 node = m_anim->GetNodePositionAndValue("shoot", &a);
    const int32 gameState = tbGameFlow::GetState();
    if (m_rapidFire) a += 0.3f;
    if (gameState == GAMESTATE_CINEMA_ENDING_FLYBY_START) a -= kPi / 2.0f;
    if (gameState == GAMESTATE_CINEMA_ENDING_ARMORY) {
        a -= kPi / 2.0f + 0.6f;
        m_from.x = m_to.x;
        m_to.x += 1.6f;
        HesmalinNPCStartUnitTween(m_tweenX, kTweenCurve_InOutQuad, 0.3f);
    }
    a += m_spread;
    const tbVector3 offset = m_anim->GetOffset();
    const tbVector3 muzzle(GetPosition().x + offset.x + node.x, GetPosition().y + offset.y + node.y, 0.0f);
    const f32 thetas[3] = {-a, 0.1f - a, -a - 0.1f};
    for (int32 i = 0; i < 3; ++i) {
        const tbVector3 v(kHesmalinNPCBallSpeed * std::sin(thetas[i]), kHesmalinNPCBallSpeed * std::cos(thetas[i]),
                          0.0f);
        auto* ball = new (std::nothrow) HesmalinProj(env, muzzle, v, tbVector3(), HesmalinProj::kVariant_Plain);
        if (!ball) continue;
        if (i == 1 && gameState == GAMESTATE_CINEMA_ENDING_ARMORY) ball->Reflect();
        env->AddActor(ball);
    }
    m_spread += m_rapidFire ? 0.01f : 0.1f;
}

void HesmalinNPC::FireRing(f32 phase, f32 speed, f32 curl) {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 p = GetPosition();
    for (int32 m = 0; m < 8; ++m) {
        const f32 theta = phase + f32(m) * kPi / 4.0f;
        const tbVector3 dir(std::sin(-theta), std::cos(-theta), 0.0f);
        const tbVector3 bend(std::sin(kPi / 4.0f - theta), std::cos(kPi / 4.0f - theta), 0.0f);
        auto* ball = new (std::nothrow)
            HesmalinProj(env, p + dir * 2.0f, dir * speed, bend * curl, HesmalinProj::kVariant_Plain);
        if (!ball) continue;
        ball->Disarm();
        env->AddActor(ball);
    }
}

void HesmalinNPC::UpdateRings(f32 t) {
    UpdateMotion();
    if (m_state.PassedTime(0.5f)) {
        Play("exit", 1);
        FireRing(kPi / 8.0f, kHesmalinNPCRingSpeed, -kHesmalinNPCRingCurl);
    }
    if (m_state.PassedTime(0.7f)) {
        if (tbEnv* env = GetEnv()) {
            if (auto* effect = new (std::nothrow) AnimEffect(env, GetPosition(), kRingEffect, IsFacingLeft())) {
                env->AddActor(effect);
            }
        }
        PlaySound(kHesmalinNPCSound_Ring);
    }
    if (m_state.PassedTime(0.78f)) FireRing(0.0f, kHesmalinNPCBallSpeed, kHesmalinNPCRingCurl);
    (void)t;
}

// --- States ------------------------------------------------------------------------------------

void HesmalinNPC::Update(f32 dt) {
    if (m_variant == kVariant_BirdKing && m_anim) m_anim->SetFlashValue(m_anim->GetFlashValue() - 0.8f * dt);
    tbActor::Update(dt);
}

void HesmalinNPC::EnterLeave(const tbVector3& p) {
    m_legKind = kLeg_Fixed;
    m_restartLegs = true;
    m_legTimeX = tbRandom::RangeF(0.8f, 0.9f);
    m_legTimeY = 1.0f;
    FaceLeft();
    m_from = p;
    if (m_variant == kVariant_Cloaked) {
        Play("dissappear", 1);
        m_to = p;
        FaceRight();
    } else {
        m_to = p + tbVector3(4.8f, 32.0f, 0.0f);
        Play("idle", -1);
        FaceRight();
        if (!m_trail && m_anim) {
            m_trail = new (std::nothrow) AnimTrailComponent(m_anim, kBirdKingBundle, "idle");
            if (m_trail) {
                m_trail->SetEnabled(true);
                AddComponent(m_trail, true);
            }
        }
    }
}

void HesmalinNPC::OnEnterState() {
    const int32 state = m_state.GetState();
    const bool again = m_state.GetPreviousState() == state;
    const tbVector3 p = GetPosition();
    switch (state) {
        case kState_Idle: EnterIdle(); break;
        case kState_FlyUp: StartFixedFlight(p + kFlyUpStep, kFlyUpLegTimeX, kFlyUpLegTimeY); break;
        case kState_ShotIntro: EnterShotIntro(); break;
        case kState_Charge:
            Play("energyChargeShotLoop", -1);
            if (!m_rapidFire) Shake(kChargeShake, kChargeShakeTime);
            break;
        case kState_Shoot:
            PlaySound(kHesmalinNPCSound_Shoot);
            Shake(kShootShake, kShootShakeTime);
            Play("energyShotDownAngle", 1, again ? kVolleyRepeatSpeed : 1.0f);
            break;
        case kState_Burst:
            Play("jewelShatterIntro", -1, kBurstAnimSpeed);
            PlaySound(kHesmalinNPCSound_Charge);
            break;
        case kState_Leave: EnterLeave(p); break;
        case kState_Laugh: Play("laugh", -1); break;
        case kState_CloakedSit:
            if (m_anim) m_anim->SetVisible(true);
            Play("cloakedSit", -1);
            break;
        case kState_CloakedRise:
            Play("cloakedRise", 1);
            StartFixedFlight(p + kCloakedRiseStep, kCloakedRiseLegTime, kCloakedRiseLegTime);
            break;
        case kState_IdleLow: EnterIdleLow(); break;
        case kState_Appear: Play("appear", 1); break;
        case kState_TransformIntro: EnterTransformIntro(); break;
        case kState_Transform: EnterTransform(p); break;
        case kState_TransformOutro: EnterTransformOutro(); break;
        case kState_FlyDownRight:
            StartFixedFlight(p + kFlyDownRightStep, kFlyDownRightLegTimeX, kFlyDownRightLegTimeY);
            m_idleFacing = false;
            Play("idle", -1);
            break;
        default: break;
    }
}

void HesmalinNPC::StartFixedFlight(const tbVector3& to, f32 legTimeX, f32 legTimeY) {
    m_legTimeX = legTimeX;
    m_legTimeY = legTimeY;
    m_legKind = kLeg_Fixed;
    m_restartLegs = true;
    m_to = to;
}

void HesmalinNPC::SettleToBob(const tbVector3& home) {
    m_amplitude = kHesmalinNPCBobAmplitude;
    m_legKind = kLeg_Bob;
    m_restartLegs = true;
    m_from = m_to = m_home = home;
}

void HesmalinNPC::EnterIdle() {
    if (m_anim) m_anim->SetVisible(true);
    Play("idle", -1, 1.0f, false);
    m_restartLegs = true;
    m_legKind = kLeg_Bob;
}

void HesmalinNPC::EnterShotIntro() {
    Play("energyShotIntro", 1, m_rapidFire ? kRapidShotIntroSpeed : 1.0f);
    m_volleyShots = m_rapidFire ? kRapidVolleyShots : kVolleyShots;
    Shake(kShotIntroShake, kShotIntroShakeTime);
    m_spread = 0.0f;
    PlaySound(kHesmalinNPCSound_Charge);
}

void HesmalinNPC::EnterIdleLow() {
    Play("idle", -1);
    m_restartLegs = true;
    m_amplitude = kHesmalinNPCIdleLowAmplitude;
    m_legKind = kLeg_Bob;
}

void HesmalinNPC::EnterTransformIntro() {
    Play("transformIntro", 1);
    PlaySound(kHesmalinNPCSound_Transform);
    m_jitter.SetMagnitude(kTransformJitter);
    m_jitter.SetDuration(kTransformIntroJitterTime);
    if (m_anim) m_savedAnimOffset = m_anim->GetOffset();
}

void HesmalinNPC::EnterTransform(const tbVector3& p) {
    Play("transformIdle", -1);
    m_from = p;
    m_to = p + kTransformRise;
    HesmalinNPCStartUnitTween(m_tweenX, kTweenCurve_InOutQuad, kTransformRiseTime);
    HesmalinNPCStartUnitTween(m_tweenY, kTweenCurve_InOutQuad, kTransformRiseTime);
    m_jitter.SetMagnitude(kTransformJitter);
    m_jitter.SetDuration(kHesmalinNPCEndless);
    Shake(kTransformShake, kHesmalinNPCEndless);
}

void HesmalinNPC::EnterTransformOutro() {
    Play("transformOutro", 1);
    if (m_anim) m_anim->SetOffset(m_savedAnimOffset);
    Shake(kTransformOutroShake, kTransformOutroShakeTime);
    PlaySound(kHesmalinNPCSound_Outro);
}

void HesmalinNPC::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_Idle:
        case kState_Laugh:
        case kState_CloakedSit:
        case kState_IdleLow: UpdateMotion(); break;
        case kState_FlyUp:
            UpdateMotion();
            if (m_tweenY.IsDone()) m_state.SetState(kState_Stop);
            break;
        case kState_ShotIntro:
            UpdateMotion();
            if (AnimDone()) m_state.SetState(kState_Charge);
            break;
        case kState_Charge:
            UpdateMotion();
            if (t > kHesmalinNPCChargeTime) m_state.SetState(kState_Shoot);
            break;
        case kState_Shoot: UpdateShoot(); break;
        case kState_Burst: UpdateRings(t); break;
        case kState_Leave: UpdateLeave(t); break;
        case kState_CloakedRise: UpdateCloakedRise(); break;
        case kState_Appear:
            if (AnimDone() && m_anim && m_anim->IsPlaying("appear")) Play("idle", -1);
            break;
        case kState_TransformIntro:
            UpdateJitter(kTransformIntroJitterFactor);
            if (AnimDone()) m_state.SetState(kState_Transform);
            break;
        case kState_Transform: UpdateTransform(); break;
        case kState_TransformOutro: UpdateTransformOutro(); break;
        case kState_FlyDownRight: UpdateFlyDownRight(); break;
        default: break;
    }
}

void HesmalinNPC::UpdateShoot() {
    UpdateVolley();
    if (!AnimDone()) return;
    --m_volleyShots;
    m_state.SetState(m_volleyShots > 0 ? kState_Shoot : kState_Idle, true);
}

void HesmalinNPC::UpdateLeave(f32 t) {
    if (m_variant == kVariant_Cloaked && AnimDone()) {
        Shake(kVanishShake, kVanishShakeTime);
        Destroy();
        return;
    }
    UpdateMotion();
    if (m_variant == kVariant_BirdKing && m_tweenY.IsDone() && t > 0.0f) Destroy();
}

void HesmalinNPC::UpdateCloakedRise() {
    UpdateMotion();
    if (AnimDone()) {
        if (m_anim && m_anim->IsPlaying("cloakedIdleReveal")) {
            m_state.SetState(kState_IdleLow);
        } else if (m_anim && !m_anim->IsPlaying("cloakedIdleHidden")) {
            Play("cloakedIdleHidden", -1);
        }
    }
    if (m_state.PassedTime(kCloakedRevealTime)) Play("cloakedIdleReveal", 1);
}

void HesmalinNPC::UpdateTransform() {
    // The shaking grows as she rises.
    UpdateJitter(kTransformJitterFactor + kTransformJitterGrowth * m_tweenY.m_value);
    SetPosition(tbVector3(m_from.x + (m_to.x - m_from.x) * m_tweenX.m_value,
                          m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value, GetPosition().z));
    const f32 dt = m_state.GetDeltaTime();
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    if (m_tweenY.IsDone()) m_state.SetState(kState_TransformOutro);
}

void HesmalinNPC::UpdateTransformOutro() {
    if (!AnimDone()) return;
    // Her new body stands higher than the transforming one.
    const tbVector3 p = GetPosition() + kTransformedLift;
    SetPosition(p);
    SettleToBob(p);
    ApplyBundle(ActorBundle());
    Play("idle", -1, 1.0f, true);
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->ClearShakes();
    m_state.SetState(kState_Idle);
}

void HesmalinNPC::UpdateFlyDownRight() {
    UpdateMotion();
    if (!m_state.PassedTime(kFlyDownRightTime)) return;
    Play("idle", -1, 1.0f, true);
    m_idleFacing = false;
    SettleToBob(GetPosition());
    m_state.SetState(kState_Idle);
}
