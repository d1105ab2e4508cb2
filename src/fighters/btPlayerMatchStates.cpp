// The states the match drives rather than the player: the line-up and its taunt, the jump into
// the arena, the victory pose, the attacking drop-in, and the giant mirror's transform, grab,
// absorption and vanish.
#include "fighters/btPlayer.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "effects/AnimEffectTable.h"
#include "effects/DebrisEffect.h"
#include "effects/AnimTrailComponent.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "versus/BattleSettings.h"
#include "fighters/GigaMirrorBoss.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kScriptedPermissions = 0x3000;
constexpr f32 kMatchGravity = -96.0f;
constexpr int32 kFlag_EveryoneSmallForm = 248;
// The line-up.
constexpr f32 kLineUpFirstTaunt = 0.6f;
constexpr f32 kLineUpStep = 0.4f;
constexpr f32 kLineUpProtect = 5.0f;
constexpr f32 kLineUpShowTime = 0.2f;
constexpr int32 kSound_LineUpAppear = 855;
constexpr int32 kCharacter_Hatless = 14;
/// Characters whose line-up idle is held on its first frame.
constexpr int32 kFrozenIdleCharacters[] = {13, 17, 5};
constexpr f32 kAppearX[] = {-2.0f, 0.0f, 2.0f};
constexpr f32 kAppearY[] = {-2.4f, -0.8f, 0.8f, 2.4f};
constexpr f32 kAppearJitter = 0.5f;
constexpr f32 kAppearPoofDelay = 0.15f;
constexpr f32 kAppearSparkleDelay = 0.35f;
constexpr const char* kFairySparkleBundle = "battle/pickupFairyRod.anb";
constexpr uint32 kMatchCategory = 8, kMatchMask = 0x8AE7;
// The jump in.
constexpr f32 kJumpInBack = 14.4f, kJumpInUp = 16.0f;
constexpr f32 kJumpInGravity = -20.0f;
constexpr f32 kJumpInApex = 14.0f;
constexpr f32 kJumpInFallSpeed = -10.0f;
constexpr f32 kJumpInShow = 1.0f / 12.0f;
constexpr f32 kJumpInCollide = 2.0f;
constexpr f32 kJumpInIdle = 1.0f;
constexpr uint32 kJumpInMask = 0x3;
constexpr int32 kPlayerState_ScriptHold = 73;
// The transform.
constexpr int32 kPalette_MirrorMade = 1103;
constexpr int32 kPalette_MirrorTrail = 1104;
constexpr int32 kSound_Transform = 818;
constexpr f32 kTransformDepth = 3.0f;
constexpr f32 kMirrorBlendRate = 0.8f;
constexpr f32 kTransformRipples = 1.5f;
constexpr int32 kTransformRippleCount = 12;
constexpr f32 kTransformRippleRadius = 2.0f;
constexpr int32 kSound_TransformRipple[] = {117, 139};
constexpr f32 kTransformLeave = 2.0f;
constexpr f32 kTransformLeaveSpeed = 14.0f;
constexpr int32 kSound_TransformLeave[] = {127, 174};
// The mirror's grab.
constexpr f32 kMirrorHeldDepth = -4.5f;
constexpr int32 kHeldTrailCopies = 3;
constexpr f32 kHeldApproach = 0.5f;
constexpr int32 kCurve_Approach = 1, kCurve_Wobble = 2, kCurve_WobbleStep = 18, kCurve_Pull = 40, kCurve_Absorb = 32;
constexpr f32 kMirrorFarX = 7.0f, kMirrorFarY = 10.0f;
constexpr f32 kFarRise = 6.0f, kFarLean = 2.0f;
constexpr f32 kNearPush = 5.0f;
constexpr f32 kPullTime = 10.0f;
constexpr int32 kSound_Grab[] = {124, 123};
constexpr f32 kWobbleFirstMax = 0.01f;
constexpr f32 kWobbleMin = 0.2f, kWobbleMax = 0.6f;
constexpr f32 kWobbleReach = 1.5f;
constexpr f32 kHeldTime = 5.0f;
// The absorption.
constexpr f32 kAbsorbSide = 2.0f;
constexpr f32 kAbsorbTime = 0.8f;
constexpr f32 kAbsorbShow = 1.5f;
constexpr f32 kAbsorbValue = 0.8f;
constexpr f32 kAbsorbJitter = 0.4f;
constexpr const char* kAbsorbBundle = "effects/mirrorAbsorb.anb";
constexpr const char* kAbsorbSequence = "playerWarp";
constexpr const char* kAbsorbHideNode = "hide";
constexpr int32 kSound_Absorb[] = {182, 159, 127};
constexpr f32 kAbsorbShake = 12.0f, kAbsorbShakeTime = 0.3f, kAbsorbHideShake = 32.0f, kAbsorbHideShakeTime = 0.4f,
              kAbsorbEndShakeTime = 0.2f;
constexpr f32 kMatchOverlayStep = 0.1f;

f32 MatchJitter(f32 range) { return tbRandom::Range(-range, range); }

f32 Lerp(f32 a, f32 b, f32 t) { return a + (b - a) * t; }

void StartMatchTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

}  // namespace

// --- Helpers ------------------------------------------------------------------------------------

int32 btPlayer::GetLineUpPlace() const {
    int32 place = 0;
    for (int32 slot = 0; slot < m_playerIndex && slot < BattleSettings::kSlotCount; ++slot) {
        if (BattleSettings::IsPlayerActive(slot)) ++place;
    }
    return place;
}

f32 btPlayer::GetLineUpTauntTime() const { return f32(GetLineUpPlace()) * kLineUpStep + kLineUpFirstTaunt; }

void btPlayer::StepLineUpTaunt() {
    if (!m_anim || !m_anim->HasSequence("taunt")) return;
    if (!m_tauntWanted) {
        // The taunt opens with its intro when the bundle has one, and goes on looping.
        m_tauntWanted = true;
        if (m_anim->HasSequence("tauntIntro")) {
            m_anim->PlaySequence("tauntIntro", 1, 1.0f, true);
        } else {
            m_anim->PlaySequence("taunt", -1, 1.0f, true);
        }
    }
    if (m_anim->IsPlaying("tauntIntro") && m_anim->HasFinished("tauntIntro"))
        m_anim->PlaySequence("taunt", -1, 1.0f, false);
}

void btPlayer::ThrowAppearBurst() {
    tbEnv* env = GetEnv();
    if (!env) return;
    for (f32 x : kAppearX) {
        for (f32 y : kAppearY) {
            const tbVector3 at =
                GetPosition() + tbVector3(x + MatchJitter(kAppearJitter), y + MatchJitter(kAppearJitter), 0.0f);
            if (!m_fairyForm) {
                ThrowPoof(at, AnimEffectTable::kType_RisingPoof, tbRandom::Range(0.0f, kAppearPoofDelay), true);
            } else {
                auto* sparkle = new AnimEffect(env, at, kFairySparkleBundle, "transformEffect", 0,
                                               tbRandom::Range(0.0f, 1.0f) < 0.5f);
                sparkle->SetDelay(tbRandom::Range(0.0f, kAppearSparkleDelay));
                env->AddActor(sparkle);
            }
        }
    }
}

void btPlayer::FaceCamera() {
    const tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera && ((camera->GetPosition().x > GetPosition().x) != IsFacingRight())) FlipFacing();
}

void btPlayer::SetMatchFilter() {
    if (m_body) m_body->SetCollisionFilter(kMatchCategory, kMatchMask);
}

// --- Entries ------------------------------------------------------------------------------------

bool btPlayer::EnterMatchState(int32 state) {
    switch (state) {
        case kStateLineUp:
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
            m_introPosition = GetPosition();
            m_flags.SetFlagWord(kScriptedPermissions);
            SetVelocity(tbVector3());
            m_speedX = 0.0f;
            if (g_sessionManager.IsFlagSet(kFlag_EveryoneSmallForm) && !m_fairyForm) {
                EnterFairyForm(false);
                if (m_anim) m_anim->PlaySequence("idleStanding", -1, 1.0f, false);
            }
            return true;
        case kStateLineUpTaunt:
            if (!m_fairyForm && m_anim) {
                if (GetCharacterType() == kCharacter_Hatless) {
                    m_anim->PlaySequence("hatlessIdle", -1, 0.0f, false);
                } else {
                    m_anim->PlaySequence("idle", -1, 1.0f, false);
                }
            }
            SetProtectTime(kLineUpProtect);
            if (m_anim) m_anim->SetVisible(false);
            PlaySound(kSound_LineUpAppear);
            ThrowAppearBurst();
            return true;
        case kStateJumpIn: {
            const f32 back = IsFacingRight() ? -1.0f : 1.0f;
            m_moveTarget = GetPosition();
            m_moveOrigin = GetPosition() + tbVector3(back * kJumpInBack, kJumpInUp, 0.0f);
            SetPosition(m_moveOrigin, true);
            m_flags.SetFlagWord(0);
            tbVector3 v =
                tbPhysicsUtils::ComputeLaunchVelocity(m_moveOrigin, m_moveTarget, kJumpInGravity, kJumpInApex, false);
            m_moveSpeedX = v.x;
            v.x = 0.0f;
            SetVelocity(v);
            SetBodyGravity(kJumpInGravity);
            if (m_anim) m_anim->PlaySequence("jumpRise", -1, 1.0f, false);
            if (m_body) m_body->RemoveMaskBits(kJumpInMask);
            return true;
        }
        case kStateCelebrate:
            m_celebrateRequested = false;
            m_flags.SetFlagWord(kScriptedPermissions);
            if (m_anim) m_anim->PlaySequence("celebrate", -1, 1.0f, false);
            if (m_celebrateFaceX == 0.0f || m_celebrateFaceX > GetPosition().x) {
                FaceRight();
            } else {
                FaceLeft();
            }
            if (m_combat.GetHealth() < 1.0f) m_combat.SetHealth(1.0f);
            if (m_body) m_body->SetMovement(tbVector3());
            SetVelocity(tbVector3());
            m_speedX = 0.0f;
            return true;
        case kStateDropIn:
            m_combat.SetAttackEnabled(true);
            m_pushHandling = true;
            Player::OnEnterState();
            return true;
        case kStateTransform:
            SetSpritePalette(kPalette_MirrorMade);
            HoldBody();
            m_introPosition = GetPosition();
            m_flags.SetFlagWord(kScriptedPermissions);
            SwitchAttackOff();
            SetCompanionShown(false);
            m_displacer.SetEnabled(false);
            PlaySound(kSound_Transform);
            return true;
        case kStateMirrorHeld: EnterMirrorHeld(); return true;
        case kStateMirrorAbsorbed: EnterMirrorAbsorbed(); return true;
        case kStateVanish: return true;
        default: return false;
    }
}

void btPlayer::EnterMirrorHeld() {
    HoldBody();
    m_introPosition = GetPosition();
    m_flags.SetFlagWord(kScriptedPermissions);
    SwitchAttackOff();
    SetCompanionShown(false);
    m_displacer.SetEnabled(false);
    SetSpriteDepth(kMirrorHeldDepth);
    m_outOfPlay = true;
    SetInputEnabled(false);
    if (m_anim) m_anim->PlaySequence("getHit", -1, 1.0f, false);
    if (!m_mirrorHeldTrail && m_anim) {
        m_mirrorHeldTrail = new AnimTrailComponent(m_anim, m_normalBundle.c_str(), "getHit");
        m_mirrorHeldTrail->SetCopyCount(kHeldTrailCopies);
        if (PaletteManager::Exists())
            m_mirrorHeldTrail->SetPalette(PaletteManager::GetInstance()->GetPalette(kPalette_MirrorTrail, true));
        AddComponent(m_mirrorHeldTrail, true);
    }
    if (m_mirrorHeldTrail) m_mirrorHeldTrail->SetEnabled(true);
    StartMatchTween(m_koTween, kCurve_Approach, kHeldApproach);
    m_moveOrigin = m_moveTarget = GetPosition();
    const GigaMirrorBoss* boss = GigaMirrorBoss::GetInstance();
    const tbVector3 d = boss ? boss->GetPosition() - GetPosition() : tbVector3();
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    const tbVector3 n = length > 0.0f ? tbVector3(d.x / length, d.y / length, 0.0f) : tbVector3();
    if (std::fabs(d.x) >= kMirrorFarX && std::fabs(d.y) >= kMirrorFarY) {
        m_moveTarget.y += kFarRise * n.y + kFarLean * n.x;
    } else {
        m_moveTarget = m_moveTarget - n * kNearPush;
    }
    FaceCamera();
    StartMatchTween(m_pullTween, kCurve_Pull, kPullTime);
    for (int32 sound : kSound_Grab) PlaySound(sound);
}

void btPlayer::EnterMirrorAbsorbed() {
    m_moveOrigin = GetPosition();
    const GigaMirrorBoss* boss = GigaMirrorBoss::GetInstance();
    tbVector3 target = boss ? boss->GetPosition() : GetPosition();
    // With two or more people fighting, the first of them is drawn to the left of the mirror and
    // every other fighter to its right.
    int32 humans = 0, first = -1;
    for (int32 i = 0; g_currentEnv && i < g_currentEnv->GetPlayerCount(); ++i) {
        gkEnvPlayer* player = g_currentEnv->GetPlayer(i);
        if (!player || player->IsComputerControlled() || player->IsExitingStage()) continue;
        if (first < 0) first = player->GetPlayerIndex();
        ++humans;
    }
    if (humans >= 2) target.x += first == m_playerIndex ? -kAbsorbSide : kAbsorbSide;
    StartMatchTween(m_mirrorTween, kCurve_Absorb, kAbsorbTime);
    m_moveTarget = target;
    if (target.x >= GetPosition().x) {
        FaceRight();
    } else {
        FaceLeft();
    }
    for (int32 sound : kSound_TransformLeave) PlaySound(sound);
    if (m_swallowAnim) {
        AnimEffect::LoadBundle(m_swallowAnim, kAbsorbBundle);
        m_swallowAnim->PlaySequence(kAbsorbSequence, -1, 1.0f, false);
        m_swallowAnim->SetVisible(false);
    }
    if (m_anim) m_anim->PlaySequence("getHit", -1, 1.0f, false);
}

// --- Updates ------------------------------------------------------------------------------------

bool btPlayer::UpdateMatchState(int32 state) {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    switch (state) {
        case kStateLineUp: {
            // The line-up shows only where the set-up's display byte lets it.
            const bool shown = BattleSettings::IsDisplayOn();
            if (m_anim) m_anim->SetVisible(shown);
            if (shown) StepLineUpTaunt();
            if (t > GetLineUpTauntTime()) RequestState(kStateLineUpTaunt);
            return true;
        }
        case kStateLineUpTaunt: UpdateLineUpShow(t); return true;
        case kStateJumpIn: UpdateJumpIn(t, dt); return true;
        case kStateCelebrate: return true;
        case kStateDropIn: Player::UpdateState(); return true;
        case kStateTransform: UpdateMirrorTransform(t, dt); return true;
        case kStateMirrorHeld: UpdateMirrorHeld(t, dt); return true;
        case kStateMirrorAbsorbed: UpdateMirrorAbsorbed(t, dt); return true;
        case kStateVanish:
            if (m_anim) m_anim->PlaySequence("getHit", -1, 1.0f, false);
            if (m_anim && m_anim->IsVisible()) {
                m_anim->SetVisible(false);
                ThrowAppearBurst();
            }
            return true;
        default: return false;
    }
}

void btPlayer::UpdateLineUpShow(f32 t) {
    if (m_state.PassedTime(kLineUpShowTime) && m_anim) m_anim->SetVisible(true);
    if (!m_fairyForm) {
        const bool stillHatless =
            GetCharacterType() == kCharacter_Hatless && m_anim && m_anim->IsPlaying("hatlessIdle");
        if (!stillHatless && m_state.PassedTime(kLineUpShowTime)) m_tauntWanted = false;
        if (!stillHatless && t >= kLineUpShowTime) StepLineUpTaunt();
        for (int32 character : kFrozenIdleCharacters) {
            if (GetCharacterType() == character && m_anim && m_anim->IsPlaying("idle")) {
                m_anim->SetFrame(0);
                m_anim->SetSpeed(0.0f);
            }
        }
    } else if (m_anim) {
        const bool down = IsFighterInputHeld1();
        if (down || m_anim->IsPlaying("idleStanding") || m_anim->IsPlaying("idleStandingDown"))
            m_anim->PlaySequence(down ? "idleStandingDown" : "idleStanding", -1, 1.0f, false);
    }
}

void btPlayer::UpdateJumpIn(f32 t, f32 dt) {
    if (m_anim && m_anim->IsPlaying("jumpRise") && m_body &&
        tbPhysicsUtils::GetBodyVelocity(m_body).y <= kJumpInFallSpeed)
        m_anim->PlaySequence("fall", -1, 1.0f, false);
    if (m_state.PassedTime(kJumpInShow)) SetVisible(true);
    if (m_state.PassedTime(kJumpInCollide)) {
        SetVisible(true);
        if (m_body) m_body->AddMaskBits(kJumpInMask);
    }
    if (IsOnGround() && t > kJumpInShow) {
        if (m_anim && !m_anim->IsPlaying("idle")) {
            m_anim->PlaySequence("idle", -1, 1.0f, false);
            m_jumpInIdleTime = 0.0f;
        }
        SetVelocityX(0.0f);
        m_jumpInIdleTime += dt;
        if (m_jumpInIdleTime > kJumpInIdle) RequestState(kPlayerState_ScriptHold);
    } else {
        SetVelocityX(m_moveSpeedX);
    }
}

void btPlayer::UpdateMirrorTransform(f32 t, f32 dt) {
    if (const GigaMirrorBoss* boss = GigaMirrorBoss::GetInstance()) SetPosition(boss->GetPosition(), true);
    SetSpriteDepth(kTransformDepth);
    m_paletteBlend += dt * kMirrorBlendRate;
    if (m_state.PassedTime(kTransformRipples)) {
        if (tbEnv* env = GetEnv()) {
            for (int32 i = 0; i < kTransformRippleCount; ++i) {
                const tbVector3 at = GetPosition() + tbVector3(MatchJitter(kTransformRippleRadius),
                                                               MatchJitter(kTransformRippleRadius), 0.0f);
                DebrisEffect::SpawnRipples(env, at.x, at.y, at.z);
            }
        }
        for (int32 sound : kSound_TransformRipple) PlaySound(sound);
    }
    if (t > kTransformLeave) {
        SetVelocityY(kTransformLeaveSpeed);
        RequestState(kStateAir);
        for (int32 sound : kSound_TransformLeave) PlaySound(sound);
    }
}

void btPlayer::RestartWobble(bool vertical) {
    tbTween& tween = vertical ? m_mirrorTween : m_koTween;
    bool& flip = vertical ? m_wobbleFlipY : m_wobbleFlipX;
    StartMatchTween(tween, kCurve_WobbleStep, tbRandom::Range(kWobbleMin, kWobbleMax));
    flip = !flip;
    const f32 current = vertical ? GetPosition().y : GetPosition().x;
    const f32 pull = vertical ? m_mirrorPull.y : m_mirrorPull.x;
    const f32 base = vertical ? m_wobbleBase.y : m_wobbleBase.x;
    (vertical ? m_moveOrigin.y : m_moveOrigin.x) = current - pull;
    (vertical ? m_moveTarget.y : m_moveTarget.x) = flip ? base + kWobbleReach : base - kWobbleReach;
}

void btPlayer::UpdateMirrorHeld(f32 t, f32 dt) {
    if (m_anim) {
        m_anim->PlaySequence("getHit", -1, 1.0f, false);
        m_anim->SetVisible(true);
    }
    const GigaMirrorBoss* boss = GigaMirrorBoss::GetInstance();
    if (m_state.PassedTime(kHeldApproach)) {
        StartMatchTween(m_koTween, kCurve_Wobble, tbRandom::Range(0.0f, kWobbleFirstMax));
        StartMatchTween(m_mirrorTween, kCurve_Wobble, tbRandom::Range(0.0f, kWobbleFirstMax));
        m_wobbleBase = GetPosition();
        m_wobbleFlipX = tbRandom::Range(0.0f, 1.0f) < 0.5f;
        m_wobbleFlipY = tbRandom::Range(0.0f, 1.0f) < 0.5f;
        m_moveOrigin = m_moveTarget = GetPosition();
    }
    if (t < kHeldApproach) {
        m_koTween.Update(dt);
        const f32 v = m_koTween.m_value;
        SetPosition(tbVector3(Lerp(m_moveOrigin.x, m_moveTarget.x, v), Lerp(m_moveOrigin.y, m_moveTarget.y, v),
                              GetPosition().z),
                    true);
    } else {
        m_mirrorPull = boss ? (boss->GetPosition() - m_wobbleBase) * m_pullTween.m_value : tbVector3();
        const f32 x = Lerp(m_moveOrigin.x, m_moveTarget.x, m_koTween.m_value);
        const f32 y = Lerp(m_moveOrigin.y, m_moveTarget.y, m_mirrorTween.m_value);
        m_koTween.Update(dt);
        m_mirrorTween.Update(dt);
        m_pullTween.Update(dt);
        SetPosition(tbVector3(x, y, GetPosition().z) + tbVector3(m_mirrorPull.x, m_mirrorPull.y, 0.0f), true);
        if (m_mirrorTween.IsDone()) RestartWobble(true);
        if (m_koTween.IsDone()) RestartWobble(false);
    }
    SetSpriteDepth(kMirrorHeldDepth);
    if (t >= kHeldTime) RequestState(kStateMirrorAbsorbed);
}

void btPlayer::DropMirrorTrail() {
    if (!m_mirrorHeldTrail) return;
    RemoveComponent(m_mirrorHeldTrail);
    delete m_mirrorHeldTrail;
    m_mirrorHeldTrail = nullptr;
}

void btPlayer::UpdateMirrorAbsorbed(f32 t, f32 dt) {
    if (m_anim) m_anim->PlaySequence("getHit", -1, 1.0f, false);
    m_mirrorTween.Update(dt);
    const f32 v = m_mirrorTween.m_value;
    SetPosition(m_moveOrigin + (m_moveTarget - m_moveOrigin) * v, true);
    if (v > kAbsorbValue) {
        SetSpritePalette(kPalette_MirrorTrail);
        m_paletteBlend += dt * kMirrorBlendRate;
        const bool overlayShown = m_swallowAnim && m_swallowAnim->IsVisible();
        if (m_anim && !overlayShown)
            m_anim->SetOffset(m_savedSpriteOffset +
                              tbVector3(MatchJitter(kAbsorbJitter), MatchJitter(kAbsorbJitter), 0.0f));
        tbEnv* env = GetEnv();
        tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
        if (m_state.PassedTime(kAbsorbShow) && m_swallowAnim) {
            m_swallowAnim->SetVisible(true);
            m_swallowAnim->PlaySequence(kAbsorbSequence, 1, 1.0f, true);
            const tbVector3 o = m_swallowAnim->GetOffset();
            m_swallowAnim->SetOffset(tbVector3(o.x, o.y, GetSpriteDepth() - kMatchOverlayStep));
            if (camera) camera->AddShake(kAbsorbShake, kAbsorbShakeTime);
            for (int32 sound : kSound_Absorb) PlaySound(sound);
        }
        if (m_swallowAnim && m_swallowAnim->IsVisible()) {
            if (m_anim && m_anim->IsVisible() && m_swallowAnim->HasNode(kAbsorbHideNode)) {
                m_overheadTime = m_scoreShowTime = m_livesShowTime = m_healthHudTime = m_crownHoldTime = 0.0f;
                m_anim->SetVisible(false);
                DropMirrorTrail();
                if (camera) camera->AddShake(kAbsorbHideShake, kAbsorbHideShakeTime);
            }
            if (m_swallowAnim->HasFinished(kAbsorbSequence)) {
                if (camera) camera->AddShake(kAbsorbShake, kAbsorbEndShakeTime);
                m_swallowAnim->SetVisible(false);
                if (m_anim) m_anim->SetVisible(false);
                DropMirrorTrail();
            }
        }
    }
    SetSpriteDepth(kMirrorHeldDepth);
    // The mirror boss decides what comes after the absorption.
    (void)t;
}

// --- Exits --------------------------------------------------------------------------------------

bool btPlayer::ExitMatchState(int32 left) {
    const int32 next = m_state.GetState();
    switch (left) {
        case kStateLineUp: Player::OnExitState(); return true;
        case kStateLineUpTaunt:
            if (next == kStateLineUp || next == kStateLineUpTaunt) return true;
            for (int32 character : {13, 17}) {
                if (GetCharacterType() == character && m_anim && m_anim->IsPlaying("idle")) m_anim->SetSpeed(1.0f);
            }
            SetMatchFilter();
            SetBodyGravity(kMatchGravity);
            if (m_anim) m_anim->SetVisible(true);
            // However the line-up ends, the fighter that wants its trail gets it now.
            if (m_trailWanted && m_animTrail && !m_animTrail->IsEnabled()) {
                m_animTrail->ResetFrames();
                m_animTrail->SetEnabled(true);
            }
            return true;
        case kStateJumpIn:
            if (m_body) m_body->AddMaskBits(kJumpInMask);
            ApplyGravity();
            return true;
        case kStateCelebrate:
        case kStateDropIn: Player::OnExitState(); return true;
        case kStateTransform:
            m_paletteIndex = GetOwnPalette() >= 0 ? GetOwnPalette() : m_paletteIndex;
            RestoreBattlePalette();
            ApplyGravity();
            SetMatchFilter();
            SetBodyGravity(kMatchGravity);
            if (m_anim) m_anim->SetVisible(true);
            SetCompanionShown(true);
            m_displacer.SetEnabled(true);
            m_combat.SetAttackEnabled(true);
            SetSpriteDepth(1.0f);
            return true;
        case kStateMirrorHeld:
        case kStateMirrorAbsorbed:
        case kStateVanish: return true;
        default: return false;
    }
}

const btPlayer* btPlayer::GetFighterInSlot(int32 slot) const {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    gkEnvPlayer* player = screen && slot >= 0 && slot < gkEnv::kPlayerMax ? screen->GetPlayer(slot) : nullptr;
    return player ? dynamic_cast<const btPlayer*>(player->GetActor()) : nullptr;
}
