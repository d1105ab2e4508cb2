#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "effects/AnimTrailComponent.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkWorld.h"
#include "heroes/DaveravEruzar.h"
#include "math/tbRandom.h"
#include "objects/CoinFlip.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/PlayerRules.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kScriptedWord = 0x3000u;
constexpr uint32 kScriptedWord_Knock = 0x403000u;
constexpr uint32 kScriptedWord_Slam = 0x4003000u;
constexpr uint32 kScriptedCond_Act = 0x8u;
constexpr int32 kScriptedSound_Jump = 806;
constexpr int32 kScriptedSound_Vanish = 402;
constexpr int32 kScriptedSound_Hurt = 306;
constexpr int32 kScriptedSound_Angry = 361;
constexpr int32 kScriptedSound_Surprise = 320;
constexpr int32 kScriptedSound_Blink = 394;
constexpr int32 kScriptedSound_Charge = 328;
constexpr int32 kScriptedSound_Locket = 317;
constexpr int32 kScriptedSound_Kiss = 130;
constexpr int32 kScriptedSound_Recover = 296;
constexpr int32 kScriptedSound_Fly = 163;
constexpr int32 kScriptedSound_Outro = 841;
constexpr int32 kScriptedSound_Lift = 156;
constexpr int32 kScriptedSound_Pickup = 155;
constexpr int32 kScriptedSound_Laugh = 835;
constexpr int32 kScriptedMusic_Redemption = 767;
constexpr f32 kRedemptionChimes[] = {0.8f, 1.8f, 3.5f, 5.5f, 7.5f, 9.0f, 10.0f, 10.8f, 12.0f};
constexpr f32 kScriptedCoinReach = 2.0f;
constexpr f32 kScriptedCoinLift = 1.4f;
constexpr f32 kScriptedSlamTime = 2.2f;
constexpr f32 kScriptedSlamSpeed = -38.0f;

/// The jitters of the poses: amplitude and the bounds of the rest between shakes.
struct ScriptedJitter {
    f32 amplitude, minRest, maxRest;
};
constexpr ScriptedJitter kJitterSmall = {0.1f, 0.3f, 0.7f};
constexpr ScriptedJitter kJitterLarge = {0.4f, 0.15f, 0.3f};

}  // namespace

void DaveravEruzar::StartScenePath(const tbVector3& end, uint32 xCurve, f32 xTime, uint32 yCurve, f32 yTime) {
    m_sceneStart = GetPosition();
    m_sceneEnd = end;
    m_sceneTween.m_begin = 0.0f;
    m_sceneTween.m_change = 1.0f;
    m_sceneTween.Start(xCurve, xTime);
    m_sceneArcTween.m_begin = 0.0f;
    m_sceneArcTween.m_change = 1.0f;
    m_sceneArcTween.Start(yCurve, yTime);
}

void DaveravEruzar::FollowScenePath(f32 dt) {
    m_sceneTween.Update(dt);
    m_sceneArcTween.Update(dt);
    const tbVector3 d = m_sceneEnd - m_sceneStart;
    const tbVector3 at(m_sceneStart.x + d.x * m_sceneTween.m_value, m_sceneStart.y + d.y * m_sceneArcTween.m_value,
                       m_sceneStart.z + d.z * m_sceneTween.m_value);
    SetPosition(at, false);
    if (m_body) m_body->SetPosition(at);
}

void DaveravEruzar::TossCoins() {
    tbEnv* env = GetEnv();
    if (!env) return;
    for (int32 n = 0; n < kTossedCoins; ++n) {
        const tbVector3 at = GetPosition() + tbVector3(kScriptedCoinReach * Facing() + tbRandom::Range(-0.1f, 0.1f),
                                                       kScriptedCoinLift + tbRandom::Range(-0.1f, 0.1f), 0.0f);
        const tbVector3 velocity(tbRandom::Range(0.4f, 3.0f) * Facing(), tbRandom::Range(4.0f, 12.0f), 0.0f);
        auto* coin = new (std::nothrow) CoinFlip(env, at, velocity, CoinFlip::kKind_DelayedCoin);
        if (!coin) continue;
        coin->SetStartDelay(f32(n) * kCoinInterval);
        coin->SetCullMode(0);
        env->AddActor(coin);
    }
}

bool DaveravEruzar::EnterReactionPose(int32 s) {
    switch (s) {
        case kState_ScriptedJump:
            m_flags.SetFlagWord(kScriptedWord);
            PlayAnim("jumpRise", 1, 1.0f, 1);
            PlaySound(kScriptedSound_Jump);
            FaceRight();
            ApplyGravity();
            SetVelocity(tbVector3(5.0f, 25.0f, 0.0f));
            if (m_body) m_body->SetCollisionFilter(0u, 0u);
            break;
        case kState_BlownUp: EnterBlownUp(); break;
        case kState_Vanish:
            m_flags.SetFlagWord(kScriptedWord);
            PlayAnim("teleportOut", 1, 1.0f, 1);
            PlaySound(kScriptedSound_Vanish);
            FaceRight();
            HoldSceneStill();
            SetBodyGravity(0.0f);
            break;
        case kState_HurtLoop:
            m_flags.SetFlagWord(kScriptedWord);
            PlayAnim("getHit", -1, 1.0f, 0);
            PlaySound(kScriptedSound_Hurt);
            HoldSceneStill();
            break;
        case kState_Stunned: EnterStunned(); break;
        case kState_Angry:
            PlayAnim("angryReactFromSitIntro", 1, 1.0f, 1);
            m_jitterShaking = false;
            m_jitterTimer = 0.0f;
            break;
        case kState_Surprised:
            PlayAnim("surprise", -1, 0.25f, 0);
            PlaySound(kScriptedSound_Surprise);
            m_redemptionStage = 0;
            break;
        default: return false;
    }
    return true;
}

bool DaveravEruzar::EnterPartnerPose(int32 s) {
    switch (s) {
        case kState_BlinkToPartner: EnterBlinkToPartner(); break;
        case kState_Defiant:
            PlayAnim("idleDefiantIntro", 1, 1.0f, 1);
            StopBlinkTrail();
            FaceLeft();
            break;
        case kState_SummonLocket:
            PlayAnim("summonLocketIntro", 1, 1.0f, 1);
            PlaySound(kScriptedSound_Locket);
            break;
        case kState_Redemption: EnterRedemption(); break;
        case kState_RedemptionOutro: EnterRedemptionOutro(); break;
        case kState_LiftPartner:
            PlayAnim("liftRirir", 1, 1.0f, 1);
            StopBlinkTrail();
            PlaySound(kScriptedSound_Lift, 0.6f);
            break;
        case kState_HoldPartner:
            PlayAnim("liftRirirIdle", -1, 1.0f, 0);
            if (tbActor* boss = m_sceneBoss.Get()) {
                if (auto* anim = boss->FindComponent<tbAnimComponent>()) anim->PlaySequence("idle", -1, 1.0f, false);
            }
            break;
        case kState_PickUpPartner:
            PlayAnim("liftRirirPickup", 1, 1.0f, 1);
            m_sceneStart = GetPosition() + tbVector3(0.9f, 0.0f, 0.0f);
            StartScenePath(m_sceneStart + tbVector3(0.0f, 2.4f, 0.0f), 4, 2.0f, 18, 2.0f);
            m_sceneStart = GetPosition() + tbVector3(0.9f, 0.0f, 0.0f);
            PlaySound(kScriptedSound_Pickup);
            break;
        case kState_FlyOff: {
            PlayAnim("flyRirir", -1, 1.0f, 0);
            const tbVector3 end = GetPosition() + tbVector3(-41.600002f, 4.8000002f, 0.0f);
            StartScenePath(end, 0, 5.0f, 4, 8.0f);
            FaceLeft();
            HoldSceneStill();
            break;
        }
        default: return false;
    }
    return true;
}

bool DaveravEruzar::EnterBoutPose(int32 s) {
    switch (s) {
        case kState_CoinToss:
            m_flags.SetFlagWord(kScriptedWord);
            PlayAnim("throwCoin", 1, 1.0f, 1);
            HoldSceneStill();
            ApplyGravity();
            break;
        case kState_Kissed: EnterKissed(); break;
        case kState_KissRecover: EnterKissRecover(); break;
        case kState_Knockback: {
            m_sceneHit = true;
            m_flags.SetFlagWord(kScriptedWord_Knock);
            PlayAnim("getHit", 1, 1.0f, 1);
            const f32 push = PlayerUtil::IsCoop() ? -12.0f : -9.0f;
            SetVelocity(tbVector3(push * Facing(), 14.0f, 0.0f));
            break;
        }
        case kState_ArmsCrossed:
            FlipFacing();
            PlayAnim("idleDownArmsCrossedIntro", 1, 1.0f, 1);
            break;
        case kState_SpinSlam:
            m_flags.SetFlagWord(kScriptedWord_Slam);
            HoldSceneStill();
            SetBodyGravity(0.0f);
            PlayAnim("spin", -1, 1.0f, 0);
            m_slamLanded = false;
            m_wiggleTimer = 0.0f;
            break;
        default: return false;
    }
    return true;
}

void DaveravEruzar::EnterPoseState(int32 s, int32 prev) {
    (void)prev;
    if (EnterReactionPose(s) || EnterPartnerPose(s)) return;
    EnterBoutPose(s);
}

void DaveravEruzar::HoldSceneStill() {
    SetVelocity(tbVector3());
    if (m_body) m_body->ClearMovement();
}

void DaveravEruzar::StopBlinkTrail() {
    if (m_blinkTrail) m_blinkTrail->SetEnabled(false);
}

void DaveravEruzar::EnterBlownUp() {
    m_flags.SetFlagWord(kScriptedWord);
    PlayAnim("jumpRise", 1, 1.0f, 1);
    PlaySound(kScriptedSound_Jump);
    FaceRight();
    ApplyGravity();
    SetVelocity(tbVector3(0.0f, 30.0f, 0.0f));
    m_sceneArcTween.m_begin = 0.0f;
    m_sceneArcTween.m_change = 1.0f;
    m_sceneArcTween.Start(40, 1.5f);
    StopBlinkTrail();
}

void DaveravEruzar::EnterStunned() {
    m_flags.SetFlagWord(kScriptedWord);
    PlayAnim("stunned", -1, 1.0f, 0);
    PlaySound(kScriptedSound_Hurt);
    HoldSceneStill();
    StopBlinkTrail();
    m_jitterShaking = false;
    m_jitterTimer = 0.0f;
}

void DaveravEruzar::EnterBlinkToPartner() {
    PlayAnim("blinkSlashMove", -1, 1.0f, 0);
    UpdateTrailPalette();
    PlaySound(kScriptedSound_Blink);
    const tbActor* partner = m_scenePartner.Get();
    const tbVector3 end = (partner ? partner->GetPosition() : GetPosition()) + tbVector3(-3.2f, 1.6f, 0.0f);
    StartScenePath(end, 5, 0.5f, 18, 0.6f);
    if (m_blinkTrail) m_blinkTrail->SetEnabled(true);
    if (end.x >= GetPosition().x) {
        FaceRight();
    } else {
        FaceLeft();
    }
    HoldSceneStill();
    SetBodyGravity(0.0f);
    m_redemptionStage = 1;
}

void DaveravEruzar::EnterRedemption() {
    PlayAnim("redemptionIntro", 1, 1.0f, 1);
    FaceRight();
    PlaySound(318);
    PlaySound(839);
    PlaySound(kScriptedSound_Blink);
    StartScenePath(GetPosition() + tbVector3(-8.0f, -0.8f, 0.0f), 5, 0.6f, 17, 0.6f);
    StopBlinkTrail();
    HoldSceneStill();
    SetBodyGravity(0.0f);
}

void DaveravEruzar::EnterRedemptionOutro() {
    HoldSceneStill();
    PlayAnim("redemptionOutro", 1, 0.75f, 1);
    StopBlinkTrail();
    FaceRight();
    StartScenePath(GetPosition() + tbVector3(9.0f, -4.2000003f, 0.0f), 2, 2.5f, 17, 2.5f);
    m_redemptionStage = 2;
    if (gkWorld::Exists()) {
        gkWorld::GetInstance()->SetMenuGateFlag(true);
        gkWorld::GetInstance()->StopMusic();
    }
    PlaySound(kScriptedSound_Outro, 0.8f);
}

void DaveravEruzar::EnterKissed() {
    m_flags.SetFlagWord(kScriptedWord);
    PlayAnim("kissed", 1, 1.0f, 1);
    if (m_anim) m_anim->RewindFrameTime(0.016666668f);
    HoldSceneStill();
    ApplyGravity();
    if (m_anim) m_anim->GetRenderObject().m_drawDepth = 2.1f;
    PlaySound(kScriptedSound_Kiss);
}

void DaveravEruzar::EnterKissRecover() {
    m_flags.SetFlagWord(kScriptedWord);
    PlayAnim("kissedRecover", -1, 1.0f, 0);
    HoldSceneStill();
    m_sceneEnd = GetPosition();
    m_sceneStart = GetPosition() - tbVector3(0.8f, 0.0f, 0.0f);
    m_sceneTween.m_begin = 0.0f;
    m_sceneTween.m_change = 1.0f;
    m_sceneTween.Start(0, 0.4f);
    SetPosition(m_sceneStart, false);
    if (m_body) m_body->SetPosition(m_sceneStart);
    ApplyGravity();
    PlaySound(kScriptedSound_Recover);
}

void DaveravEruzar::UpdateSpinSlam(f32 dt) {
    if (m_state.PassedTime(kScriptedSlamTime)) {
        ApplyGravity();
        SetVelocity(tbVector3(GetBodyVelocity().x, kScriptedSlamSpeed, 0.0f));
    }
    if (!IsOnGroundNow()) return;
    if (!m_slamLanded) {
        // The slam leaves him one point of health, once.
        m_slamLanded = true;
        PlaySound(kScriptedSound_Hurt);
        PlayAnim("stunned", -1, 1.0f, 0);
        m_combat.SetHealth(1.0f);
        if (GetEnv() && GetEnv()->GetGameCamera()) GetEnv()->GetGameCamera()->AddShake(9.0f, 0.3f);
    }
    if (!m_anim) return;
    const f32 played = m_anim->GetSequenceTime();
    const tbVector3 offset = m_anim->GetOffset();
    if (played < 0.4f) {
        m_anim->SetOffset(tbVector3(tbRandom::Range(-0.15f, 0.15f), offset.y, offset.z));
    } else if (played > 1.5f) {
        AlignSpriteToBody();
    } else {
        if (IsHoldingLeft() || IsHoldingRight() || IsHoldingUp() || IsHoldingDown()) m_wiggleTimer = 0.075f;
        if (m_wiggleTimer > 0.0f) {
            m_wiggleTimer -= dt;
            m_anim->SetOffset(
                tbVector3(m_wiggleTimer > 0.0f ? tbRandom::Range(-0.1f, 0.1f) : 0.0f, offset.y, offset.z));
        }
    }
    m_flags.SetFlags(kScriptedCond_Act);
}

DaveravEruzar::CarryHook DaveravEruzar::s_carryHook = nullptr;

void DaveravEruzar::UpdatePoseState(int32 s, f32 dt) {
    if (s_carryHook && (s == kState_PickUpPartner || s == kState_FlyOff)) s_carryHook(true);
    const f32 t = m_state.GetTimeInState();
    const bool ended = AnimEnded();
    const auto jitter = [this, dt](const ScriptedJitter& j) { UpdateJitter(dt, j.amplitude, j.minRest, j.maxRest); };
    switch (s) {
        case kState_ScriptedJump:
            if (m_state.PassedTime(0.5f) && m_anim) m_anim->GetRenderObject().m_drawDepth = 10.0f;
            if (m_state.PassedTime(2.0f)) SetVisible(false);
            if (GetBodyVelocity().y < -0.5f && m_anim && !m_anim->IsPlaying("fall")) PlayAnim("fall", -1, 1.0f, 0);
            break;
        case kState_BlownUp:
            if (m_anim && m_anim->IsPlaying("fall")) {
                m_sceneArcTween.Update(dt);
                const f32 v = m_sceneArcTween.m_value;
                const f32 frequency = v * 2.5f + 0.5f;
                const f32 amplitude = (1.0f - v) * 2.0f + 1.0f;
                SetBodyGravity(0.0f);
                SetVelocity(tbVector3(std::sin(t * frequency * 5.0f) * amplitude,
                                      std::sin(t * frequency * 4.0f) * amplitude, 0.0f));
            } else if (GetBodyVelocity().y < -0.5f) {
                PlayAnim("fall", -1, 1.0f, 0);
            }
            break;
        case kState_Vanish:
            if (ended && m_anim) m_anim->SetVisible(false);
            break;
        case kState_Stunned:
        case kState_Surprised: jitter(kJitterSmall); break;
        case kState_Angry:
            if (m_anim && m_anim->IsPlaying("angryReactFromSitIntro") && ended) {
                PlayAnim("angryReactIdle", -1, 1.0f, 0);
                PlaySound(kScriptedSound_Angry);
            }
            if (m_anim && m_anim->IsPlaying("angryReactIdle")) jitter(kJitterSmall);
            break;
        case kState_BlinkToPartner:
        case kState_Defiant:
        case kState_SummonLocket:
        case kState_Redemption:
        case kState_RedemptionOutro:
        case kState_LiftPartner:
        case kState_HoldPartner:
        case kState_PickUpPartner:
        case kState_FlyOff: UpdateRedemptionPose(s, t, dt, ended); break;
        case kState_CoinToss:
            if (m_state.PassedTime(0.16f)) TossCoins();
            if (ended) RequestState(kPlayerState_Idle);
            break;
        case kState_Kissed:
            if (m_state.PassedTime(0.5f)) PlaySound(131);
            if (m_state.PassedTime(0.9f)) PlaySound(kScriptedSound_Fly);
            if (m_state.PassedTime(2.2f)) PlaySound(314);
            if (ended) RequestState(kState_KissRecover);
            break;
        case kState_KissRecover: {
            m_sceneTween.Update(dt);
            tbVector3 at = m_sceneStart + (m_sceneEnd - m_sceneStart) * m_sceneTween.m_value;
            at.y = GetPosition().y;
            SetPosition(at, false);
            if (m_body) m_body->SetPosition(at);
            if (t >= 1.0f) RequestState(kPlayerState_Idle);
            break;
        }
        case kState_Knockback:
            if (IsOnGroundNow() && GetBodyVelocity().y <= 0.0f && t > 0.05f) {
                SetVelocity(tbVector3());
                RequestState(kState_ArmsCrossed);
            }
            break;
        case kState_ArmsCrossed:
            if (m_anim && m_anim->IsPlaying("idleDownArmsCrossedIntro") && ended)
                PlayAnim("idleDownArmsCrossed", -1, 1.0f, 0);
            break;
        case kState_SpinSlam: UpdateSpinSlam(dt); break;
        default: break;
    }
}

// The redemption: he blinks to his partner, stands defiant, summons the locket and is redeemed,
// then lifts his partner and flies off.
void DaveravEruzar::UpdateRedemptionPose(int32 s, f32 t, f32 dt, bool ended) {
    const auto jitter = [this, dt](const ScriptedJitter& j) { UpdateJitter(dt, j.amplitude, j.minRest, j.maxRest); };
    switch (s) {
        case kState_BlinkToPartner:
            FollowScenePath(dt);
            if (m_sceneTween.IsDone() && m_anim && !m_anim->IsPlaying("chargeSlashStanding")) {
                PlaySound(kScriptedSound_Charge);
                PlayAnim("chargeSlashStanding", 1, 1.0f, 1);
                FaceLeft();
                if (m_blinkTrail) m_blinkTrail->SetEnabled(false);
            } else if (m_anim && m_anim->IsPlaying("chargeSlashStanding") && ended) {
                RequestState(kState_Defiant);
            }
            break;
        case kState_Defiant:
            if (m_anim && m_anim->IsPlaying("idleDefiantIntro") && ended) PlayAnim("idleDefiant", -1, 1.0f, 0);
            if (m_anim && m_anim->IsPlaying("idleDefiant")) jitter(kJitterLarge);
            break;
        case kState_SummonLocket:
            jitter(kJitterLarge);
            if (m_anim && m_anim->IsPlaying("summonLocketIntro") && ended) PlayAnim("summonLocketIdle", -1, 1.0f, 0);
            if (t >= 1.5f) RequestState(kState_Redemption);
            break;
        case kState_Redemption:
            if (m_anim && m_anim->IsPlaying("redemptionIntro") && ended) PlayAnim("redemptionIdle", -1, 1.0f, 0);
            FollowScenePath(dt);
            for (f32 chime : kRedemptionChimes) {
                if (m_state.PassedTime(chime)) PlaySound(410, 0.8f);
            }
            if (m_state.PassedTime(4.0f)) PlaySound(111, 0.8f);
            if (m_state.PassedTime(2.0f) && gkWorld::Exists()) {
                gkWorld::GetInstance()->SetMenuGateFlag(false);
                gkWorld::GetInstance()->StopMusic();
                gkWorld::GetInstance()->PlayMusic(kScriptedMusic_Redemption);
            }
            if (t >= 2.0f) jitter(kJitterLarge);
            if (t >= kRedemptionTime) RequestState(kState_RedemptionOutro);
            break;
        case kState_RedemptionOutro:
            if (m_anim && m_anim->IsPlaying("redemptionOutro") && ended) PlayAnim("redemptionOutroHold", -1, 1.0f, 0);
            if (m_state.PassedTime(3.75f)) {
                PlayAnim("fly", -1, 1.0f, 0);
                PlaySound(kScriptedSound_Fly);
            }
            if (m_anim && m_anim->IsPlaying("fly")) {
                FollowScenePath(dt);
                if (m_sceneArcTween.IsDone()) RequestState(kState_LiftPartner);
            }
            break;
        case kState_LiftPartner:
            if (ended) RequestState(kState_HoldPartner);
            break;
        case kState_HoldPartner:
            if (DialogueManager::GetInstance().IsFinished()) RequestState(kState_PickUpPartner);
            break;
        case kState_PickUpPartner:
            if (m_anim && m_anim->IsPlaying("liftRirirPickup") && ended) PlayAnim("flyRirir", -1, 1.0f, 0);
            if (m_anim && m_anim->IsPlaying("flyRirir")) FollowScenePath(dt);
            if (m_state.PassedTime(2.0f)) FaceLeft();
            if (!IsFacingRight() && DialogueManager::GetInstance().GetRevealCount() > 1.0f) RequestState(kState_FlyOff);
            break;
        case kState_FlyOff:
            if (m_state.PassedTime(0.4f)) PlaySound(kScriptedSound_Fly);
            if (m_state.PassedTime(1.4f)) {
                if (tbActor* boss = m_sceneBoss.Get()) {
                    if (auto* anim = boss->FindComponent<tbAnimComponent>())
                        anim->PlaySequence("laugh", -1, 1.0f, false);
                }
                PlaySound(kScriptedSound_Laugh, 0.2f);
            }
            FollowScenePath(dt);
            break;
        default: break;
    }
}

bool DaveravEruzar::ExitPoseState(int32 left, int32 next) {
    const auto carrying = [](int32 state) { return state == kState_PickUpPartner || state == kState_FlyOff; };
    if (s_carryHook && carrying(left) && !carrying(next)) s_carryHook(false);
    switch (left) {
        case kState_Vanish:
            if (m_anim) m_anim->SetVisible(true);
            ApplyGravity();
            return true;
        case kState_BlownUp:
            ApplyGravity();
            SetVelocity(tbVector3());
            if (next != kState_Vanish && m_armor == kArmour_Fancy && m_blinkTrail) m_blinkTrail->SetEnabled(true);
            return true;
        case kState_Kissed:
            if (m_anim) m_anim->GetRenderObject().m_drawDepth = 1.0f;
            return true;
        case kState_SpinSlam: AlignSpriteToBody(); return true;
        case kState_ScriptedJump: RestoreCollisionFilter(); return false;
        default: return false;
    }
}
