#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "app/tbGameFlow.h"
#include "framework/BodySwap.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/DoroDoduzuCrown.h"
#include "objects/FloatingCrown.h"
#include "math/tbRandom.h"
#include "objects/FloatingCrown.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbRenderPass.h"
#include "world/tbGameCamera.h"

// What the king adds to the shared player states: the ready stance at idle, the rat that saves
// him from spikes, the crown he loses when he dies and his celebration's spins.

namespace {

constexpr int32 kSharedFlag_NoCrown = 258;
constexpr f32 kCrownDropInterval = 8.0f;
constexpr uint32 kRatSaveFlags = 0x401080u;
constexpr int32 kRatSaveSound_Lift = 306;
constexpr int32 kRatSaveSound_Rat = 813;
constexpr f32 kRatSaveJumpOff = 0.75f;
constexpr int32 kCelebrateSpins = 17;
constexpr int32 kKingBodySwapCharacter = 5;
constexpr f32 kMirrorTimeOut = 6.0f;
constexpr f32 kFancyTimeOut = 8.0f;
constexpr uint32 kRunCond_Sprinting = 0x2000000u;

}  // namespace

void DoroDoduzu::UpdateFloatingCrown() {
    const bool mask = g_sessionManager.IsFlagSet(kSharedFlag_NoCrown);
    const bool baron = m_baronCrown || BodySwap::GetVariantSetting(kKingBodySwapCharacter, m_playerIndex) == 2;
    const int32 kind = mask ? FloatingCrown::kKind_Mask : FloatingCrown::kKind_Baron;
    if (m_floatingCrown && (!(mask || baron) || m_floatingCrown->GetKind() != kind)) {
        RemoveComponent(m_floatingCrown);
        delete m_floatingCrown;
        m_floatingCrown = nullptr;
    }
    if (!(mask || baron) || m_floatingCrown || !m_anim) return;
    m_floatingCrown = new (std::nothrow) FloatingCrown(m_anim, this, kind);
    if (!m_floatingCrown) return;
    m_floatingCrown->SetShown(true);
    AddComponent(m_floatingCrown, false);
}

void DoroDoduzu::DropCrown(const tbVector3& at, const tbVector3& velocity, bool keep) {
    if (m_crownTimer <= 0.0f) {
        if (!g_sessionManager.IsFlagSet(kSharedFlag_NoCrown)) {
            if (m_screen) {
                const bool baron = BodySwap::GetVariantSetting(kKingBodySwapCharacter, m_playerIndex) == 2;
                auto* crown = new (std::nothrow) DoroDoduzuCrown(m_screen, at, velocity, kPalette, baron);
                if (crown) {
                    crown->AddLightningFlash();
                    m_screen->AddActor(crown);
                    if (keep) m_crown.Set(crown);
                    ++m_crownsDropped;
                }
            }
        } else if (m_floatingCrown && m_screen && m_floatingCrown->GetAnim()) {
            const tbVector3 poof =
                m_floatingCrown->GetAnim()->GetPosition() - tbVector3(0.0f, keep ? 0.8f : 0.0f, 0.0f);
            m_screen->AddActor(new AnimEffect(m_screen, poof, 0, false));
        }
        m_crownTimer = kCrownDropInterval;
    }
    if (m_floatingCrown) m_floatingCrown->SetShown(false);
}

void DoroDoduzu::EnterCrownDrop() {
    tbVector3 at = GetPosition();
    if (m_floatingCrown && m_floatingCrown->GetAnim()) {
        at += m_floatingCrown->GetAnim()->GetOffset();
    } else if (m_anim) {
        at += m_anim->GetOffset() + m_anim->GetNodePosition("crownPoint_default");
        at += tbVector3(-1.0f * Facing(), -2.8f, 0.0f);
    }
    const tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr;
    const f32 cameraX = camera ? camera->GetPosition().x : GetPosition().x;
    DropCrown(at, tbVector3(cameraX < GetPosition().x ? -15.0f : 15.0f, 25.0f, 0.0f), true);
}

void DoroDoduzu::UpdateCrownDropInPit() {
    const f32 t = m_state.GetTimeInState();
    if (!(t >= 0.25f && t - m_state.GetDeltaTime() < 0.25f)) return;
    tbVector3 node = m_anim ? m_anim->GetNodePosition("crown") : tbVector3();
    node.x = -node.x;
    DropCrown(GetPosition() + node - tbVector3(0.0f, 3.0f, 0.0f), tbVector3(0.0f, 52.0f, 0.0f), false);
}

void DoroDoduzu::UpdateReadyStance() {
    if (!m_anim) return;
    const bool ready = IsChargeReady();
    const bool up = m_armor == kArmour_Charge && IsHoldingUp();
    const bool idle = m_anim->IsPlaying("idle");
    const bool readyPlays = m_anim->IsPlaying("idleReady");
    const bool readyUpPlays = m_anim->IsPlaying("idleReadyUp");
    const char* next = nullptr;
    if (!ready) {
        if (readyPlays || readyUpPlays) next = "idle";
    } else if (up) {
        if (idle || readyPlays) next = "idleReadyUp";
    } else if (idle || readyUpPlays) {
        next = "idleReady";
    }
    if (next) {
        PlayAnim(next, -1, 1.0f, 0);
        UpdateAppearance();
    }
}

void DoroDoduzu::UpdateIdleTimeOuts() {
    if (!m_anim || m_downPose) return;
    const bool idle = m_anim->IsPlaying("idle") || m_anim->IsPlaying("idleFancy");
    const f32 played = m_anim->GetSequenceTime();
    if (m_idleTimeoutEnabled && idle) {
        if (m_mirrorPose) {
            if (played >= kMirrorTimeOut) PlayAnim("timeOutMirror", 1, 1.0f, 1);
        } else if (HasFancyArmor() && m_anim->IsPlaying("idleFancy") && played >= kFancyTimeOut) {
            PlayAnim("timeOutFancy", 1, 1.0f, 1);
        }
    }
    if (m_anim->HasFinished("timeOutMirror") || m_anim->HasFinished("timeOutFancy")) PlayAnim("idle", -1, 1.0f, 1);
}

void DoroDoduzu::UpdateRunSprint() {
    if (!m_anim) return;
    if (m_skate && !m_anim->IsPlaying("inchOut") && !m_anim->IsPlaying("inchOutFancy")) {
        RequestState(kState_Skate);
        return;
    }
    if (!IsAtFullRun()) {
        if (m_anim->IsPlaying("runFast")) PlayAnim("runLoop", -1, 1.0f, 0);
    } else if (m_anim->IsPlaying("runLoop")) {
        PlayAnim("runFast", -1, 1.0f, 0);
    }
    if (m_anim->HasFinished("inchOutFancy")) {
        PlayAnim("runLoop", -1, 1.0f, 1);
        m_flags.SetFlags(kRunCond_Sprinting);
    }
}

void DoroDoduzu::EnterRatSave() {
    const f32 loss = IsCompletedSlot() ? 4.0f : 8.0f;
    m_combat.ReduceHealth(loss, true);
    if (m_combat.GetHealth() <= 0.0f) {
        RequestState(kPlayerState_DeathLaunched, true);
        return;
    }
    m_flags.SetFlagWord(kRatSaveFlags);
    m_speedX = 0.0f;
    PlayAnim("jumpLift", -1, 1.0f, 1);
    if (m_body) SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
    if (!m_effectAnim) {
        m_effectAnim = new (std::nothrow) tbAnimComponent(&passWorld);
        if (m_effectAnim) {
            m_effectAnim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                               tbTransformFollowerComponent::kFollow_Scale);
            AddComponent(m_effectAnim, true);
        }
    }
    if (m_effectAnim) {
        m_effectAnim->SetAnimResource("playerZova/ratSaver.anb");
        m_effectAnim->PlaySequence("jumpLift", 1, 1.0f, true);
        m_effectAnim->SetOffset(tbVector3(0.0f, 0.0f, -0.2f));
        m_effectAnim->SetVisible(true);
    }
    TryStandUp();
    tbVector3 dig = GetPosition() + (m_anim ? m_anim->GetOffset() : tbVector3());
    if (m_spikeSide.y < 0.0f) dig.y += 1.8f;
    if (m_spikeSide.x != 0.0f) dig += tbVector3(-0.8f * m_spikeSide.x, 0.4f, 0.0f);
    if (m_screen) DebrisEffect::SpawnBurst(m_screen, dig);
    m_riseEase.m_begin = 0.0f;
    m_riseEase.m_change = 1.0f;
    m_riseEase.Start(1, kRatSaveJumpOff);
    PlaySound(kRatSaveSound_Lift);
    PlaySound(kRatSaveSound_Rat);
    m_invulnTime = 2.0f;
    SetInvulnerableBlink(0.033333335f);
    ClearComboValues();
}

void DoroDoduzu::UpdateRatSave() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    TryStandUp();
    if (m_body) {
        if (!m_body->IsTouchingCeiling()) m_riseEase.Update(dt);
        const f32 f = m_riseEase.m_value;
        const f32 lift = 10.0f * (1.0f - f) + 3.0f;
        if (m_spikeSide.y < 0.0f) {
            SetVelocity(tbVector3(0.0f, -(5.0f * (1.0f - f)) - 3.0f, 0.0f));
        } else if (m_spikeSide.x != 0.0f) {
            SetVelocity(tbVector3(lift * m_spikeSide.x, 8.0f * (1.0f - f) + 2.0f, 0.0f));
        } else {
            SetVelocity(tbVector3(0.0f, lift, 0.0f));
        }
    }
    if (t > 0.36666667f) UpdateAirControl(dt, 5.0f, 7.0f);
    if (t > kRatSaveJumpOff && t - dt <= kRatSaveJumpOff) {
        // The jump pressed on this very update takes him off the rat; else it carries him on.
        RequestState(IsJumpPressed() ? int32(kPlayerState_Jump) : int32(kState_RatCarry), true);
    }
    UpdateAppearance();
}

void DoroDoduzu::ExitRatSave(int32 left, int32 next) {
    if (next == kState_RatSave || next == kState_RatCarry) return;
    AlignSpriteToBody();
    if (m_effectAnim) m_effectAnim->SetVisible(false);
    if (!(left == kPlayerState_SpikeHit && next == kPlayerState_DeathLaunched)) {
        SpawnFlyingRat();
        ++m_ratsFlown;
    }
    ApplyGravity();
}

DoroDoduzu::IntroChoice DoroDoduzu::ChooseIntroKind(const IntroQuery& q) {
    IntroChoice c;
    if (q.gameState == 40) {
        c.kind = 2;
    } else if (q.glass) {
        c.kind = q.gameState == 77 ? 5 : 4;
        c.timer = 0.1f;
    } else if (q.fallIn) {
        c.timer = 0.1f;
    } else if (!q.challenge && (q.demo || q.dialogueBit)) {
        const uint32 pick = q.random % 5u;
        const bool noBalloon = q.gameState == 70 || q.gameState == 75 || q.gameState == 46 || q.gameState == 56;
        if (pick == 0) {
            c.kind = 1;
        } else if (pick == 1 && !noBalloon) {
            c.kind = 3;
        }
        c.timer = 1.0f;
    }
    if (q.override >= 0) c.kind = q.override;
    if (c.kind == 1 || c.kind == 2) c.timer = 0.73333335f;
    if (c.kind == 3) c.timer = 2.35f;
    return c;
}

bool DoroDoduzu::IsAtFullRun() const { return m_move.maxRunSpeed > 0.0f && std::fabs(m_speedX) >= m_move.maxRunSpeed; }

void DoroDoduzu::StartAirSpinAttack(bool refill) {
    m_flags.SetFlags(0x80000u);
    m_flags.ClearFlags(0x10000u);
    m_combat.SetAttackMask(AirSpinMask(m_state.GetState()));
    m_combat.SetAttackEnabled(true);
    SetupCombatCore(kSpinAttack, refill);
    m_combat.GetAttackData().AddFlags(0x80u);
    PlayAnim("spinAttack", -1, IsSlidingFast() ? 1.5f : 1.0f, 1);
    m_spinDirection = Facing();
}

uint32 DoroDoduzu::AirSpinMask(int32 state) { return state == kPlayerState_Jump ? 14u : 30u; }

void DoroDoduzu::EnterKingAir(int32 s) {
    if (s == kPlayerState_Jump) ResetBashMomentum();
    // The speed he leaves the ground with decides; the base entry may change it.
    const bool fullRun = IsAtFullRun();
    Player::OnEnterState();
    if (s == kPlayerState_Fall && (HasBashMomentum() || IsGlideTimerRunning())) m_flags.ClearFlags(0x10000u);
    if (s == kPlayerState_Jump && m_skate) m_slideKind = 1;
    if (m_slideKind == 1) {
        if (s == kPlayerState_Fall && std::fabs(m_slideSpeed) <= m_move.maxRunSpeed) m_flags.SetFlags(0x10000u);
        StartAirSpinAttack(s == kPlayerState_Fall);
    } else if (fullRun) {
        // At full run he leaves the ground as a spinning cannonball.
        PlayAnim("cannonballSpin", -1, 1.0f, 0);
        m_spinDirection = Facing();
        m_flags.SetFlags(0x80000u);
    } else if (s == kPlayerState_Jump && HasFancyArmor()) {
        static constexpr const char* kRises[4] = {"jumpRise", "jumpRiseFancy", "jumpRiseFancy2", "jumpRiseFancy3"};
        int32 pick = int32(tbRandom::Next() % 4u);
        if (pick == m_lastFancyJump) pick = (pick + 1) % 4;
        m_lastFancyJump = pick;
        PlayAnim(kRises[pick], -1, 1.0f, 0);
    }
    if (s == kPlayerState_Fall) SetBodyGravity(-70.0f);
}

void DoroDoduzu::UpdateKingAir(int32 s) {
    if (!m_anim) return;
    EmitSpinSparkles();
    if (m_body && std::fabs(GetBodyVelocity().x) > 0.0f) {
        if (IsSpinAttackPlaying() || m_anim->IsPlaying("cannonballSpin")) {
            m_spinDirection = GetBodyVelocity().x > 0.0f ? 1.0f : -1.0f;
        }
    }
    if (!m_anim->IsPlaying("cannonballSpin")) {
        if (s == kPlayerState_Jump && IsAtFullRun() && !IsSpinAttackPlaying()) PlayAnim("cannonballSpin", -1, 1.0f, 0);
        return;
    }
    m_flags.SetFlags(0x80000u);
    if (IsAtFullRun() || IsAttackHeld(false)) return;
    // Slowed below full run, the cannonball opens up again.
    if (s == kPlayerState_Jump) {
        PlayAnim("jumpRise", -1, 1.0f, 0);
        if (m_spinDirection > 0.0f) FaceRight();
        if (m_spinDirection < 0.0f) FaceLeft();
        m_flags.ClearFlags(0x80000u);
    } else {
        PlayAnim("fall", -1, 1.0f, 0);
    }
}

void DoroDoduzu::UpdateCelebrate() {
    if (!m_anim) return;
    if (m_anim->HasFinished("celebrateIntro")) {
        PlayAnim("celebrateSpin", kCelebrateSpins, 1.0f, 1);
    } else if (m_anim->HasFinished("celebrateSpin")) {
        PlayAnim("celebrateOutro", 1, 1.0f, 1);
    }
}
