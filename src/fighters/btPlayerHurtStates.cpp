// The fighter's defensive states: the knock-backs (8, 9), the dizzy stun (16) and the lightning
// zap (101), and the parry (91), its miss (92), its counter (93) and the recovery burst (90).
#include "fighters/btPlayer.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "fighters/BattleAIBrain.h"
#include "framework/ControllerLight.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderObject.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kHurtPermissions = 0x400080;
constexpr uint32 kZapPermissions = 0x10401080;
constexpr uint32 kStunStandPermission = 0x4;
constexpr uint32 kBurstAirPermission = 0x10000;
constexpr uint32 kBurstJumpPermission = 0x20000;
constexpr f32 kKnockbackFallSpeed = -34.0f;
constexpr f32 kHurtSettleTime = 0.15f;
constexpr f32 kHurtFrame = 1.0f / 30.0f;
constexpr f32 kHurtWallTime = 1.0f / 60.0f;
constexpr f32 kHurtLedgeStun = 1.0f / 3.0f;
constexpr f32 kHurtCeilingStun = 0.4f;
constexpr f32 kHurtDisplaceTime = 0.5f;
constexpr f32 kHurtRecoveryWindow = 1.5f;
constexpr f32 kHitFlashBlendRate = 1.2f;
constexpr f32 kHitFlashClockRate = 0.7f;

constexpr f32 kStunFirstTime = 0.6f;
constexpr f32 kStunSettleTime = 1.0f / 15.0f;
constexpr f32 kStunTime = 2.1f;
constexpr f32 kFrozenStunTime = 3.25f;
constexpr f32 kStunMash = 0.2625f;
constexpr f32 kFrozenStunMash = 0.25f;
constexpr f32 kHumanMashTime = 60.0f;
constexpr f32 kStunShake = 0.075f;
constexpr f32 kStunPuffRaise = 0.6f;
constexpr f32 kFrozenStunLaunch = 20.0f;
constexpr int32 kSound_StunEnd = 322;

constexpr const char* kZapBundles[btPlayer::kZapEffectCount] = {
    "battle/boltLightningBolt.anb", "battle/pickupLightningBolt.anb", "battle/pickupLightningBolt.anb"};
constexpr const char* kZapSequences[btPlayer::kZapEffectCount] = {"bolt", "zappedEffect", "zappingIdle"};
constexpr f32 kZapHeight = 22.4f;
constexpr uint32 kZapRenderFlag = 0x40;
constexpr f32 kZapTime = 1.5f;
constexpr f32 kZapInvulnerability = 2.0f;
constexpr f32 kZapStun = 0.53333f;
constexpr f32 kZapRecoveryWindow = 2.0f;
constexpr f32 kZapBlendRate = 0.75f;
constexpr f32 kZapShake = 0.4f;
constexpr f32 kZapLightStep = 0.2f;
constexpr f32 kFairySpriteY = -0.8f;
constexpr f32 kZapHealth = 2.0f;
constexpr int32 kZapLightPriority = 5;
constexpr uint32 kLightBlack = 0xFF000000u, kLightWhite = 0xFFFFFFFFu;

constexpr const char* kBurstBundle = "effects/battleRecoverCircle.anb";
constexpr const char* kBurstSequence = "circle";
constexpr f32 kBurstViewMargin = 1.0f;

constexpr int32 kSound_ParryStart = 116;
constexpr f32 kParryStartVolume = 0.8f;
constexpr f32 kParryHangFall = -5.0f;
constexpr f32 kParrySlideTime = 1.0f / 3.0f;
constexpr f32 kParryBlinkFirst = 1.0f / 15.0f, kParryBlinkSecond = 0.15f, kParryBlinkPeriod = 0.2f;
constexpr int32 kSound_Counter = 574;
constexpr f32 kCounterInvulnerability = 0.25f;
constexpr f32 kCounterRecoverTime = 0.31667f;
constexpr f32 kCounterEndTime = 0.4f;
constexpr f32 kCounterShake = 12.0f, kCounterShakeTime = 1.0f / 3.0f;

AttackDef MakeCounterAttack() {
    AttackDef def;
    def.m_damage = 0.0f;
    def.m_force = 20.0f;
    def.m_knockbackDir = tbVector3(0.585f, 1.49f, 0.0f);
    def.m_subKind = 0;
    def.m_type = 44;
    def.m_invulnerableTime = 0.0f;
    def.m_damageTimeout = 1.0f;
    def.m_flags = 0x402;
    return def;
}

const AttackDef kCounterAttack = MakeCounterAttack();

bool IsKnockbackState(int32 state) {
    return state == btPlayer::kStateHurt || state == btPlayer::kStateHurtHeavy || state == btPlayer::kStateStunned;
}

/// Characters whose counter plays once and those that show the recover pose during it.
bool CounterPlaysOnce(int32 character) { return character == 4 || character == 14 || character == 17; }
bool CounterShowsRecover(int32 character) { return character == 14 || character == 9; }

void RemoveActor(tbActorRef& ref) {
    if (tbActor* actor = ref.Get()) actor->SetFlag(tbActor::kFlag_DestroyPending);
    ref.Set(nullptr);
}

}  // namespace

const AttackDef& btPlayer::GetCounterAttack() { return kCounterAttack; }

void btPlayer::EndKnockbackChain(int32 next) {
    if (IsKnockbackState(next)) return;
    ApplyGravity();
    m_maxFallSpeed = m_savedMaxFallSpeed;
    SetVelocityX(0.0f);
    m_comboHits = 0;
}

// --- Entries ------------------------------------------------------------------------------------

bool btPlayer::EnterCombatState(int32 state) {
    const int32 from = m_state.GetPreviousState();
    if (IsDeathStateId(state) || state == kStateRespawn) return EnterKnockOutState(state);
    switch (state) {
        case kStateHurt:
        case kStateHurtHeavy: EnterHurtState(state, from); return true;
        case kStateStunned: EnterStunned(from); return true;
        case kStateZapped: EnterZapped(from); return true;
        case kStateRecoverBurst: EnterRecoverBurst(); return true;
        case kStateParry: EnterParry(from); return true;
        case kStateParryMiss:
            m_parryRecoverShown = false;
            m_speedX = 0.0f;
            m_parryCooldown = kParryCooldown;
            return true;
        case kStateParryCounter: EnterParryCounter(); return true;
        default: return false;
    }
}

void btPlayer::EnterHurtState(int32 state, int32 from) {
    if (state == kStateHurt) {
        m_blinkPhaseTime = kHurtFrame;
    } else {
        m_blinkPhaseTime = 0.0f;
        m_recoveryWindow = 0.0f;
        m_blinkOn = false;
        if (m_anim) m_anim->SetVisible(true);
    }
    ++m_comboHits;
    if (from != 10) PlayHurtFeedback(state == kStateHurt, m_heavyHitSound);
    // A chain of knock-backs keeps the fall speed the first one saved.
    if (!IsKnockbackState(from) && from != kStateZapped) m_savedMaxFallSpeed = m_maxFallSpeed;
    m_maxFallSpeed = kKnockbackFallSpeed;
    m_flags.SetFlagWord(kHurtPermissions);
    if (m_anim) m_anim->PlaySequence("getHit", 1, 1.0f, true);
    m_speedX = 0.0f;
    m_runBoostTime = 0.0f;
    SetCompanionShown(false);
    m_displacer.SetEnabled(false);
    m_fallingByte = false;
    SetBodyGravity(kGravity);
    // The swing under way stops: its box goes until the next attack frame gives one.
    DeleteAttackBoxes();
    if (m_hitFlashPalette > 0) {
        SetSpritePalette(m_hitFlashPalette);
        m_paletteBlend = 0.0f;
    }
    m_wasOnGround = IsOnGround();
    m_wasOnCeiling = m_body && m_body->IsTouchingCeiling();
}

void btPlayer::EnterStunned(int32 from) {
    m_blinkPhaseTime = 0.0f;
    m_recoveryWindow = 0.0f;
    m_blinkOn = false;
    if (m_anim) m_anim->SetVisible(true);
    m_flags.SetFlagWord(0);
    if (m_anim) m_anim->PlaySequence("getHit", 1, 1.0f, true);
    m_speedX = 0.0f;
    StopKnockback();
    m_stunTime = kStunFirstTime;
    m_stunStarted = false;
    SetBodyGravity(kGravity);
    ++m_comboHits;
    m_runBoostTime = 0.0f;
    if (!IsKnockbackState(from) && from != kStateZapped) m_savedMaxFallSpeed = m_maxFallSpeed;
    if (m_computer && m_brain) {
        m_stunMashTime = tbRandom::Range(0.01f, 0.3f) * (1.0f - m_brain->GetSkill()) + 0.01f;
    } else {
        m_stunMashTime = kHumanMashTime;
    }
}

void btPlayer::EnterZapped(int32 from) {
    m_flags.SetFlagWord(kZapPermissions);
    if (m_anim) m_anim->PlaySequence(m_fairyForm ? "idle" : "getHit", 1, 1.0f, true);
    if (!IsKnockbackState(from) && from != kStateZapped) m_savedMaxFallSpeed = m_maxFallSpeed;
    m_maxFallSpeed = kKnockbackFallSpeed;
    SetCompanionShown(false);
    m_displacer.SetEnabled(false);
    SetBodyGravity(0.0f);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    m_invulnTime = kZapInvulnerability;
    ResetAirActions();
    StopKnockback();
    m_zapUpdates = 0;
    if (tbEnv* env = GetEnv()) {
        for (int32 i = 0; i < kZapEffectCount; ++i) {
            RemoveActor(m_zapEffects[i]);
            const tbVector3 at = GetPosition() + tbVector3(0.0f, i == 2 ? kZapHeight : 0.0f, 0.0f);
            auto* effect = new AnimEffect(env, at, kZapBundles[i], kZapSequences[i], 0, false);
            if (tbAnimComponent* anim = effect->GetAnim()) {
                anim->PlaySequence(kZapSequences[i], -1, 1.0f, true);
                anim->GetRenderObject().m_flags |= kZapRenderFlag;
            }
            effect->SetDepth(0.0f);
            m_zapEffects[i].Set(effect);
            env->AddActor(effect);
        }
    }
    m_pushHandling = false;
}

void btPlayer::EnterRecoverBurst() {
    uint32 word = 0;
    if (!IsOnGround()) word = kBurstAirPermission | (m_jumpHoldTime > 0.0f ? kBurstJumpPermission : 0u);
    m_flags.SetFlagWord(word);
    if (tbEnv* env = GetEnv()) {
        auto* circle = new AnimEffect(env, GetPosition(), kBurstBundle, kBurstSequence, 0, false);
        if (HasFlag(kFlag_UnscaledTime)) circle->SetFlag(kFlag_UnscaledTime);
        env->AddActor(circle);
    }
    EndInvulnerability();
    if (IsFighterInputHeld3()) {
        if (IsFacingLeft()) FlipFacing();
    } else if (IsFighterInputHeld2()) {
        if (IsFacingRight()) FlipFacing();
    }
    m_fallStore = 0.0f;
    const f32 vy = tbPhysicsUtils::GetBodyVelocity(m_body).y;
    if (IsBeyondViewTopOrBottom(-1) && vy <= 0.0f && m_body) {
        m_fallStore = vy;
        SetVelocityY(0.0f);
    }
}

void btPlayer::EnterParry(int32 from) {
    m_parryResult = 0;
    m_counterIntroPending = false;
    SetBodyGravity(kParryGravity);
    PlaySound(kSound_ParryStart, kParryStartVolume);
    ++m_parryCount;
    TryTurnAround();
    const bool again = m_anim && (m_anim->IsPlaying("parry") || m_anim->IsPlaying("parryAir"));
    m_parryInAir = !IsOnGround();
    if (m_parryInAir) {
        if (m_anim)
            m_anim->PlaySequence(again ? "parryRecoverAir" : "parryAir", again ? 1 : -1, again ? 1.5f : 1.0f, true);
        m_flags.SetFlagWord(kParryAirPermissions);
        SetVelocityY(kParryHop);
    } else {
        if (m_anim) m_anim->PlaySequence(again ? "parryRecover" : "parry", again ? 1 : -1, again ? 1.5f : 1.0f, true);
        m_flags.SetFlagWord(kParryGroundPermissions);
        if (from == kStateAir && IsFighterInputHeld3()) m_speedX = m_move.maxRunSpeed;
        if (from == kStateAir && IsFighterInputHeld2()) m_speedX = -m_move.maxRunSpeed;
    }
    if (m_invulnerableBlinkTime <= 0.0f) EndInvulnerability();
    m_effectTimer = 0.0f;
}

void btPlayer::EnterParryCounter() {
    m_speedX = 0.0f;
    m_flags.SetFlagWord(0);
    ++m_counterCount;
    const char* intro = nullptr;
    if (m_anim && m_parryInAir && m_anim->HasSequence("parryAttackIntroAir")) intro = "parryAttackIntroAir";
    if (!intro && m_anim && m_anim->HasSequence("parryAttackIntro")) intro = "parryAttackIntro";
    if (intro) {
        m_anim->PlaySequence(intro, 1, 1.0f, true);
        m_counterIntroPending = true;
    } else {
        if (m_anim)
            m_anim->PlaySequence(m_parryInAir ? "parryAttackAir" : "parryAttack",
                                 CounterPlaysOnce(GetCharacterType()) ? 1 : -1, 1.0f, true);
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
            camera->AddShake(kCounterShake, kCounterShakeTime);
    }
    ResetAttackMask();
    SetupCombatCore(kCounterAttack, false);
    m_combat.SetAttackEnabled(true);
    m_invulnTime = kCounterInvulnerability;
    StopKnockback();
    SetBodyGravity(0.0f);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    PlaySound(kSound_Counter);
}

// --- Updates ------------------------------------------------------------------------------------

void btPlayer::UpdateHurt(bool light) {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    if (light) {
        m_blinkOn = true;
        m_recoveryWindow = kHurtRecoveryWindow;
    }
    const bool ground = IsOnGround();
    bool slideDone = false;
    if (ground && t > kHurtSettleTime) {
        tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
        if (m_slideTime > 0.0f) {
            m_slideTime -= dt;
            slideDone = m_slideTime <= 0.0f;
        }
    }
    if (m_body && t > kHurtWallTime) {
        const f32 vx = tbPhysicsUtils::GetBodyVelocity(m_body).x;
        if (vx != 0.0f && m_body->IsTouchingWall(vx < 0.0f)) SetVelocityX(0.0f);
    }
    const bool ceiling = m_body && m_body->IsTouchingCeiling();
    if (t > kHurtFrame) {
        if (m_wasOnGround && !ground) m_hitStunTime = std::fmin(m_hitStunTime, kHurtLedgeStun);
        if (ceiling && !m_wasOnCeiling) m_hitStunTime = std::fmin(m_hitStunTime, kHurtCeilingStun);
    }
    m_wasOnGround = ground;
    m_wasOnCeiling = ceiling;
    if (t > kHurtDisplaceTime) m_displacer.SetEnabled(true);
    if (m_hitFlashPalette > 0) {
        if (t > kHurtFrame) {
            m_paletteBlend = 0.0f;
            SetSpritePalette(m_paletteIndex);
            m_hitFlashPalette = 0;
            if (GetSpriteDepth() <= 1.0f) NudgeDepth(0.2f);
        } else {
            m_hitFlashTime += dt;
            m_paletteBlend = m_hitFlashTime * kHitFlashClockRate;
        }
    }
    if (t > m_hitStunTime || slideDone) {
        if (!ground) {
            m_hurtCarrySpeedX = tbPhysicsUtils::GetBodyVelocity(m_body).x;
            RequestState(kStateAir);
        } else {
            ResetAirActions();
            RequestState(kStateIdle);
        }
    }
}

void btPlayer::UpdateStun() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    if (!m_frozen) m_stunTime -= dt;
    if (!m_stunStarted) {
        if (!m_stunVariant) {
            if (IsOnGround() && t > kStunSettleTime) {
                m_stunTime = kStunTime;
                m_stunStarted = true;
                tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
                if (m_anim && m_anim->HasSequence("stunned")) m_anim->PlaySequence("stunned", -1, 1.0f, false);
                m_flags.SetFlags(kStunStandPermission);
            }
            if (!m_stunStarted && m_stunTime <= 0.0f && t > m_hitStopTotal) RequestState(kStateAir);
        } else if (m_stunTime <= 0.0f && t > m_hitStopTotal) {
            m_stunTime = kFrozenStunTime;
            m_stunStarted = true;
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            SetBodyGravity(0.0f);
            if (m_anim && m_anim->HasSequence("stunned")) m_anim->PlaySequence("stunned", -1, 1.0f, false);
        }
        return;
    }
    if (m_stunMashTime > 0.0f) m_stunMashTime -= dt;
    // Any number of buttons in one frame is one mash.
    const bool pressed = IsFighterRightPressed() || IsFighterLeftPressed() || IsFighterUpPressed() ||
                         IsFighterDownPressed() || IsFighterJumpPressed() || IsFighterAttackPressed() ||
                         IsFighterItemPressed() || IsFighterParryPressed();
    if (pressed || m_stunMashTime <= 0.0f) {
        if (m_computer && m_brain && m_stunMashTime <= 0.0f)
            m_stunMashTime = tbRandom::Range(0.01f, 0.3f) * ((1.0f - m_brain->GetSkill()) + 0.1f) + 0.01f;
        if (m_anim) {
            tbVector3 offset = m_anim->GetOffset();
            offset.x = offset.x >= 0.0f ? -kStunShake : kStunShake;
            m_anim->SetOffset(offset);
            if (offset.x < 0.0f) {
                if (tbEnv* env = GetEnv())
                    DebrisEffect::SpawnPuffBurst(env, GetPosition() + tbVector3(0.0f, kStunPuffRaise, 0.0f));
            }
        }
        m_stunTime -= m_stunVariant ? kFrozenStunMash : kStunMash;
    }
    if (m_stunTime > 0.0f) return;
    PlaySound(kSound_StunEnd);
    if (m_stunVariant) {
        tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(0.0f, kFrozenStunLaunch, 0.0f));
        RequestState(kStateAir);
    } else {
        RequestState(IsOnGround() ? kStateIdle : kStateAir);
    }
}

void btPlayer::UpdateZap() {
    const f32 t = m_state.GetTimeInState();
    ++m_zapUpdates;
    if (m_controller)
        ControllerLight::SetColor(m_controller,
                                  std::fmod(t, kZapLightStep) <= kZapLightStep * 0.5f ? kLightBlack : kLightWhite,
                                  kZapLightPriority);
    for (int32 i = 0; i < kZapEffectCount; ++i) {
        if (tbActor* effect = m_zapEffects[i].Get())
            effect->SetPosition(GetPosition() + tbVector3(0.0f, i == 2 ? kZapHeight : 0.0f, 0.0f));
    }
    if (m_anim) {
        m_anim->PlaySequence("getHit", -1, 1.0f, false);
        tbVector3 offset = m_anim->GetOffset();
        if (m_zapUpdates % 2 == 0)
            offset.y = tbRandom::Range(-kZapShake, kZapShake) + (m_fairyForm ? kFairySpriteY : m_alignedSpriteY);
        if (m_zapUpdates % 3 == 0) offset.x = tbRandom::Range(-kZapShake, kZapShake);
        m_anim->SetOffset(offset);
    }
    m_paletteBlend = t * kZapBlendRate;
    if (t > kZapTime) {
        tbVector3 v = m_pendingKnockback * m_pendingKnockbackScale;
        if (IsFacingLeft()) v.x = -v.x;
        tbPhysicsUtils::SetBodyVelocity(m_body, v);
        m_hitStunTime = kZapStun;
        m_recoveryWindow = kZapRecoveryWindow;
        m_blinkOn = true;
        RequestState(m_fairyForm ? kStateFairyHurt : kStateHurt);
    }
}

bool btPlayer::UpdateCombatState(int32 state) {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    if (IsDeathStateId(state) || state == kStateRespawn) return UpdateKnockOutState(state);
    switch (state) {
        case kStateHurt:
        case kStateHurtHeavy: UpdateHurt(state == kStateHurt); return true;
        case kStateStunned: UpdateStun(); return true;
        case kStateZapped: UpdateZap(); return true;
        case kStateRecoverBurst: UpdateRecoverBurst(dt, t); return true;
        case kStateParry: UpdateParry(dt, t); return true;
        case kStateParryMiss: UpdateParryMiss(t); return true;
        case kStateParryCounter: UpdateParryCounter(); return true;
        default: return false;
    }
}

void btPlayer::UpdateRecoverBurst(f32 dt, f32 t) {
    SetFlashColour(kFlashWhite);
    if (IsOnGround()) {
        m_flags.ClearFlags(kBurstAirPermission);
        ApplyFriction(m_move.runDecel * dt);
    } else {
        m_flags.SetFlags(kBurstAirPermission);
    }
    const f32 vy = tbPhysicsUtils::GetBodyVelocity(m_body).y;
    if (IsBeyondViewTopOrBottom(-1) && vy < 0.0f && m_body) {
        if (m_fallStore == 0.0f) m_fallStore = vy;
        SetVelocityY(0.0f);
    }
    if (t > kRecoveryBurstHold) {
        if (m_fallStore != 0.0f && !m_state.IsStatePending() && m_body) SetVelocityY(m_fallStore);
        int32 next = m_stateAfterRecover;
        if (next == -1 || next == 45 || next == kStateRespawn || next == kStateDeathCount || next == kStateKODown ||
            next == kStateRespawnWait || next == kStateRecoverBurst)
            next = kStateIdle;
        if (next == kStateJump) next = kStateJumpRise;
        RequestState(next);
    }
}

void btPlayer::UpdateParry(f32 dt, f32 t) {
    if (m_bodyAttackShape) m_bodyAttackShape->SetMask(0);
    m_displacer.SetEnabled(true);
    const bool air = !IsOnGround();
    if (m_anim) {
        if (m_anim->GetLoopsRemaining() == 0 &&
            (m_anim->IsPlaying("parryRecoverAir") || m_anim->IsPlaying("parryRecover"))) {
            m_anim->PlaySequence(air ? "parryAir" : "parry", -1, 1.0f, false);
        } else {
            MatchAnimToGround("parry", "parryAir");
        }
    }
    if (air) {
        m_flags.SetFlagWord(kParryAirPermissions);
        if (m_body) {
            if (!(m_parryResult & 1)) {
                if (tbPhysicsUtils::GetBodyVelocity(m_body).y < kParryHangFall) SetVelocityY(kParryHangFall);
            } else {
                SetVelocityY(0.0f);
                SetBodyGravity(0.0f);
            }
        }
        const f32 k = t / kParrySlideTime;
        m_parrySlideFactor = 1.0f - (k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k));
    } else {
        m_flags.SetFlagWord(kParryGroundPermissions);
        ApplyFriction(m_move.maxRunSpeed / 20.0f * 60.0f * dt);
        ResetAirActions();
    }
    if (t > dt && m_invulnerableBlinkTime <= 0.0f) {
        if (!(m_parryResult & 1)) {
            if (m_effectTimer <= kParryBlinkFirst) {
                if (m_flashPalettes[0] && m_anim) m_anim->GetRenderObject().m_palette = m_flashPalettes[0];
            } else if (m_effectTimer <= kParryBlinkSecond) {
                if (m_flashPalettes[1] && m_anim) m_anim->GetRenderObject().m_palette = m_flashPalettes[1];
            } else {
                SetSpritePalette(m_paletteIndex);
            }
            m_effectTimer += dt;
            if (m_effectTimer >= kParryBlinkPeriod) m_effectTimer = 0.0f;
        } else {
            SetSpritePalette(m_paletteIndex);
            SetFlashColour(kFlashWhite);
        }
    }
    if (m_combat.IsInvulnerable()) return;
    if (m_parryResult & 1) {
        RequestState(kStateParryCounter);
    } else if (t > kParryMissTime) {
        SetVelocityY(kParryMissDrop);
        RequestState(kStateParryMiss);
    }
}

void btPlayer::UpdateParryMiss(f32 t) {
    const bool air = !IsOnGround();
    if (!air) ResetAirActions();
    if (m_anim) {
        if (t < kParryRecoverShowTime) {
            m_anim->PlaySequence(air ? "parryAir" : "parry", -1, 1.0f, false);
        } else {
            m_anim->PlaySequence(air ? "parryRecoverAir" : "parryRecover", 1, 1.0f, false);
        }
    }
    if (t >= kParryRecoverShowTime) m_parryRecoverShown = true;
    m_flags.SetFlagWord(air ? kParryAirPermissions : kParryGroundPermissions);
    if (m_parryRecoverShown) {
        for (int32* value : {&m_attackBuf, &m_jumpBuf, &m_itemBuf}) {
            if (*value > 0) *value = kBufferFrames;
        }
    }
    if (m_state.PassedTime(kParryMissEndTime)) RequestState(air ? kStateAir : kStateIdle);
}

void btPlayer::UpdateParryCounter() {
    const bool air = !IsOnGround();
    if (CounterShowsRecover(GetCharacterType()) && m_state.PassedTime(kCounterRecoverTime) && m_anim)
        m_anim->PlaySequence(air ? "parryRecoverAir" : "parryRecover", 1, 1.0f, true);
    if (m_counterIntroPending && m_anim && m_anim->GetLoopsRemaining() == 0) {
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
            camera->AddShake(kCounterShake, kCounterShakeTime);
        m_anim->PlaySequence(m_parryInAir ? "parryAttackAir" : "parryAttack",
                             CounterPlaysOnce(GetCharacterType()) ? 1 : -1, 1.0f, true);
        m_counterIntroPending = false;
    }
    if (m_state.PassedTime(kCounterEndTime)) RequestState(kStateAir);
}

// --- Exits --------------------------------------------------------------------------------------

bool btPlayer::ExitCombatState(int32 left) {
    const int32 next = m_state.GetState();
    if (IsDeathStateId(left) || left == kStateRespawn) {
        if (!IsDeathStateId(next)) SetCompanionShown(true);
        return ExitKnockOutState(left);
    }
    switch (left) {
        case kStateHurt:
        case kStateHurtHeavy:
            SetCompanionShown(true);
            m_displacer.SetEnabled(true);
            m_hitFlashTime = 0.0f;
            if (m_hitFlashPalette > 0) {
                m_paletteBlend = 0.0f;
                SetSpritePalette(m_paletteIndex);
                m_hitFlashPalette = 0;
            }
            EndKnockbackChain(next);
            return true;
        case kStateStunned:
            AlignSpriteToBody();
            EndKnockbackChain(next);
            if (m_stunVariant) ApplyGravity();
            m_stunVariant = false;
            return true;
        case kStateZapped:
            if (m_brain) m_brain->Reset();
            m_pushHandling = true;
            for (tbActorRef& effect : m_zapEffects) RemoveActor(effect);
            m_paletteBlend = 0.0f;
            SetSpritePalette(m_paletteIndex);
            // The zap leaves the fighter on its last two points, but a knock-out during the zap
            // stays a knock-out and nobody rises above the most health it may have.
            if (!IsDeathStateId(next) && !m_combat.IsDead()) {
                const f32 most = m_combat.GetMaxHealth();
                m_combat.SetHealth(kZapHealth < most ? kZapHealth : most);
            }
            if (m_anim && m_fairyForm) {
                m_anim->SetOffset(tbVector3(0.0f, kFairySpriteY, 0.0f));
            } else {
                AlignSpriteToBody();
            }
            SetCompanionShown(true);
            m_displacer.SetEnabled(true);
            ApplyGravity();
            if (m_controller)
                ControllerLight::SetColor(m_controller, BattleSettings::GetPlayerColor(m_playerIndex),
                                          kZapLightPriority);
            return true;
        case kStateRecoverBurst:
            SetFlashColour(kFlashNone);
            if (!m_fairyForm) ApplyGravity();
            return true;
        case kStateParry:
            if (m_invulnerableBlinkTime <= 0.0f) SetSpritePalette(m_paletteIndex);
            SetFlashColour(kFlashNone);
            m_paletteBlend = 0.0f;
            if (next != kStateParryMiss && next != kStateParryCounter) ApplyGravity();
            return true;
        case kStateParryMiss: ApplyGravity(); return true;
        case kStateParryCounter:
            ApplyGravity();
            SetSpriteDepth(1.0f);
            NudgeDepth(0.2f);
            return true;
        default: return false;
    }
}
