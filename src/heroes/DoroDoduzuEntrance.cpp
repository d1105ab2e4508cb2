#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbLogOnce.h"
#include "framework/DialogueManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "heroes/DoroDoduzu.h"
#include "math/tbRandom.h"
#include "objects/RatRopeBalloon.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnMarker.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

// The king's level entrances: the drop from above the view (with its splat and float looks, and
// the glass drops of the castle levels), the rat rope balloon that lowers him, the run-in and the
// bash-in, the rope he hangs from in a scene, and the wake-up from his bed.

namespace {

constexpr uint32 kEntranceFlags = 0x3000u;
constexpr f32 kEntranceDropHeight = 4.8f;
constexpr int32 kEntranceSound_Drop = 308;
constexpr int32 kEntranceSound_Land = 246;
constexpr int32 kEntranceSound_Splat = 306;
constexpr int32 kEntranceSound_Reveal = 247;
constexpr int32 kEntranceSound_Bash = 248;
constexpr int32 kEntranceSound_Roll = 831;
constexpr f32 kEntranceSplatSpendDelay = 0.083333336f;
constexpr f32 kEntranceLandShakeTime = 0.5f;
constexpr f32 kEntranceLandShake = 0.15f;
constexpr f32 kEntranceBalloonAbove = 6.4f;
constexpr f32 kEntranceBalloonViewMargin = 8.0f;
constexpr f32 kEntranceBalloonLetGo = 1.0f;
constexpr f32 kEntranceBalloonGravity = -18.0f;
constexpr f32 kEntranceBalloonHop = 6.0f;
constexpr f32 kEntranceHangingLaunchX = 11.0f, kEntranceHangingLaunchY = 18.0f;
constexpr int32 kEntranceRopeStill = 2;
constexpr f32 kEntranceRunInFrom = 6.4f;
constexpr f32 kEntranceBashInFrom = 14.4f, kEntranceBashInAbove = 2.4f;
constexpr f32 kEntranceBashFast = 40.0f, kEntranceBashSlow = 12.0f;
constexpr f32 kEntranceEnd = 2.0f;
constexpr f32 kWakeShakeTime = 0.075f;
constexpr f32 kWakeShake = 0.1f;
constexpr const char* kWakeDialogue = "GladeFairyGodmother_Wakeup_01";
constexpr int32 kGame_BedroomWake = 73;
constexpr int32 kGame_AfterBedroom = 80;
constexpr int32 kGame_Glass = 77;
constexpr int32 kGame_SplatIntro = 40;
constexpr int32 kGame_RunInDepth = 66;
constexpr int32 kFlag_Demo = 233;

f32 Progress(f32 t, f32 from, f32 length) {
    const f32 p = (t - from) / length;
    return p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
}

}  // namespace

f32 DoroDoduzu::EntranceBalloonHeight(f32 introY, f32 viewTop) {
    const f32 y = introY + kEntranceBalloonAbove;
    const f32 cap = viewTop - kEntranceBalloonViewMargin;
    return y < cap ? y : cap;
}

tbVector3 DoroDoduzu::LaunchVelocityTo(const tbVector3& from, const tbVector3& to, f32 rise, f32 gravity) {
    // The flight time solves to.y = from.y + rise t + gravity t^2 / 2 on its falling root.
    const f32 dy = to.y - from.y;
    const f32 a = 0.5f * gravity;
    const f32 disc = rise * rise + 4.0f * a * dy;
    f32 time = 0.0f;
    if (a != 0.0f && disc >= 0.0f) time = (-rise - std::sqrt(disc)) / (2.0f * a);
    if (time <= 0.0f) return tbVector3(0.0f, rise, 0.0f);
    return tbVector3((to.x - from.x) / time, rise, 0.0f);
}

tbVector3 DoroDoduzu::EntranceDropTop() const {
    const tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr;
    tbVector3 top = m_introPoint;
    top.y =
        camera ? camera->GetPosition().y + 0.5f * camera->GetViewHeight() : m_introPoint.y + kEntranceBalloonViewMargin;
    top.y += kEntranceDropHeight;
    return top;
}

void DoroDoduzu::EnterFallIn() {
    m_introPoint = GetPosition();
    SetVisible(true);
    m_introKind = 0;
    const int32 game = tbGameFlow::GetState();
    m_glassIntro = game == 32 || game == 51 || game == kGame_RunInDepth || game == kGame_Glass;
    if (game == kGame_BedroomWake) {
        FaceRight();
        SetBodyGravity(0.0f);
        RequestState(kState_WakeRight, true);
        return;
    }
    if (game == kGame_AfterBedroom && tbGameFlow::GetPreviousState() == kGame_BedroomWake) {
        FaceRight();
        tbSpawnManager* spawns = m_screen ? m_screen->GetSpawnManager() : nullptr;
        const tbSpawnMarker* bed = spawns ? spawns->FindMarker("zova_bed") : nullptr;
        if (bed) {
            const tbVector3 at = bed->m_position + tbVector3(-1.3f, 1.3f, 0.0f);
            SetPosition(at, true);
            if (m_body) m_body->SetPosition(at);
            if (tbGameCamera* camera = m_screen->GetGameCamera()) camera->SetPosition(at);
        }
        SetBodyGravity(0.0f);
        RequestState(kState_WakeLeft, true);
        return;
    }
    IntroQuery q;
    q.gameState = game;
    q.glass = m_glassIntro;
    q.fallIn = m_fallIn;
    q.challenge = m_screen && m_screen->IsModeChallenge();
    q.demo = g_sessionManager.IsFlagSet(kFlag_Demo);
    q.dialogueBit = (g_saveSlot.uDialogueFlags & 1u) != 0;
    q.random = tbRandom::Next();
    q.override = m_introOverride;
    m_introOverride = -1;
    const IntroChoice c = ChooseIntroKind(q);
    m_introKind = c.kind;
    m_introTimer = c.timer;
    // The chosen kind's timer is the wait before he drops.
    m_entryWait = c.timer;
    if (game == kGame_SplatIntro) FaceRight();
    if (game == kGame_Glass && c.kind == 5 && m_screen) {
        tbLayerManager* layers = m_screen->GetLayerManager(0);
        const int32 glass = (layers && layers->IsSetup()) ? layers->GetLayerIndex("PF_BGGlass") : -1;
        if (glass >= 0) layers->SetLayerVisible(glass, false);
    }
    PlayAnim(c.kind == 1 || c.kind == 2 ? "fallSplat" : "fallFloat", -1, 1.0f, 0);
}

void DoroDoduzu::UpdateFallInWait() {
    if (m_state.IsStatePending()) return;
    // Out of sight above the view until the drop takes him.
    const tbVector3 top = EntranceDropTop();
    SetPosition(top, true);
    if (m_body) m_body->SetPosition(top);
    SetVisible(false);
}

void DoroDoduzu::EnterEntrance(int32 s, int32 prev) {
    m_entranceLeft = false;
    m_dropLanded = -1.0f;
    switch (s) {
        case kState_EnterDrop:
            if (m_introKind == 3) {
                RequestState(kState_EnterBalloon, true);
                return;
            }
            if (m_introKind == 5) {
                RequestState(kState_EnterBash, true);
                return;
            }
            if (m_introKind == 4) {
                RequestState(kState_EnterRun, true);
                return;
            }
            m_flags.SetFlagWord(kEntranceFlags);
            PlayAnim(m_introKind == 1 || m_introKind == 2 ? "fallSplat" : "fallFloat", -1, 1.0f, 0);
            SetPosition(m_introPoint, true);
            if (m_body) m_body->SetPosition(m_introPoint);
            SetVelocity(tbVector3());
            SetBodyGravity(0.0f);
            PlaySound(kEntranceSound_Drop);
            return;
        case kState_EnterBalloon:
        case kState_EnterHanging:
            if (s == kState_EnterHanging && prev != kPlayerState_EnterOffscreen) m_introPoint = GetPosition();
            m_flags.SetFlagWord(kEntranceFlags);
            PlayAnim("hangOn", -1, 1.0f, 1);
            if (m_body) m_body->SetCollisionFilter(0, 0);
            SetVelocity(tbVector3());
            SetBodyGravity(0.0f);
            m_balloonHold.Set(nullptr);
            return;
        case kState_EnterRun:
        case kState_EnterBash: {
            const bool bash = s == kState_EnterBash;
            m_flags.SetFlagWord(kEntranceFlags);
            PlayAnim(bash ? "shoulderBash" : "runLoop", -1, 1.0f, 1);
            if (m_body) m_body->SetCollisionFilter(0, 0);
            SetVelocity(tbVector3());
            SetBodyGravity(0.0f);
            // He comes in from behind the glass: deep in the scene, drawn behind its layers.
            m_spriteShift.z = bash ? 14.0f : 13.0f;
            const tbVector3 from = m_introPoint - tbVector3(bash ? kEntranceBashInFrom : kEntranceRunInFrom,
                                                            bash ? -kEntranceBashInAbove : 0.0f, 0.0f);
            SetPosition(from, true);
            if (m_body) m_body->SetPosition(from);
            FaceRight();
            SetVisible(true);
            ShiftSprite(m_spriteShift);
            if (bash) PlaySound(kEntranceSound_Bash);
            return;
        }
        case kState_WakeLeft:
        case kState_WakeRight:
            PlayAnim("catapultOnGround", -1, 1.0f, 1);
            m_flags.SetFlagWord(kEntranceFlags);
            SetVelocity(tbVector3());
            SetBodyGravity(0.0f);
            if (m_body) m_body->SetCollisionFilter(0, 0);
            if (s == kState_WakeLeft) {
                FaceLeft();
            } else {
                FaceRight();
            }
            m_introPoint = GetPosition();
            m_spriteShift.x = 0.0f;
            m_wakeShake = 0.0f;
            m_dialogueStarted = false;
            return;
        default: return;
    }
}

void DoroDoduzu::UpdateEntrance(int32 s, f32 dt, f32 t) {
    switch (s) {
        case kState_EnterDrop: UpdateDrop(t); break;
        case kState_EnterBalloon:
        case kState_EnterHanging: UpdateBalloonEntrance(s, t); break;
        case kState_EnterRun:
        case kState_EnterBash: UpdateRunIn(s, dt, t); break;
        case kState_WakeLeft:
        case kState_WakeRight: UpdateWakeUp(s, t); break;
        default: break;
    }
    ShiftSprite(m_spriteShift);
    UpdateAppearance();
}

void DoroDoduzu::UpdateDrop(f32 t) {
    if (m_state.IsStatePending()) return;
    const f32 fall = DropTimeForKind(m_introKind);
    const tbVector3 top = EntranceDropTop();
    tbVector3 at = m_introPoint;
    if (t < fall) at.y = top.y + (m_introPoint.y - top.y) * Progress(t, 0.0f, fall);
    SetPosition(at, true);
    if (m_body) m_body->SetPosition(at);
    SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
    if (m_state.GetUpdateCount() >= 2) SetVisible(true);
    if (m_state.PassedTime(fall)) {
        m_dropLanded = t;
        if (tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr) camera->AddShake(2.5f, 0.25f);
        PlaySound(kEntranceSound_Land);
        if (m_anim && m_anim->IsPlaying("fallFloat")) PlayAnim("fallFloatLand", 1, 1.0f, 1);
        if (m_anim && m_anim->IsPlaying("fallSplat")) PlayAnim("fallSplatIdle", 1, 1.0f, 1);
    }
    if (m_introKind == 2 && m_state.PassedTime(fall + kEntranceSplatSpendDelay)) {
        PlaySound(kEntranceSound_Splat);
        if (!IsCompletedSlot()) SetMagic(0);
    }
    if (m_dropLanded >= 0.0f) {
        m_spriteShift.x =
            t - m_dropLanded < kEntranceLandShakeTime ? tbRandom::Range(-kEntranceLandShake, kEntranceLandShake) : 0.0f;
    }
    if (!m_anim || t < fall) return;
    if (m_anim->HasFinished("fallFloatLand")) {
        PlayAnim("fallFloatLandReveal", 1, 1.0f, 1);
        PlaySound(kEntranceSound_Reveal);
    } else if (m_anim->HasFinished("fallSplatIdle")) {
        PlayAnim("fallSplatRecover", 1, 1.0f, 1);
        PlaySound(kEntranceSound_Reveal);
    } else if (m_anim->HasFinished("fallFloatLandReveal") || m_anim->HasFinished("fallSplatRecover") ||
               !(m_anim->IsPlaying("fallFloatLand") || m_anim->IsPlaying("fallSplatIdle") ||
                 m_anim->IsPlaying("fallFloatLandReveal") || m_anim->IsPlaying("fallSplatRecover"))) {
        RequestState(kPlayerState_Idle);
    }
}

void DoroDoduzu::HangOnEntranceBalloon() {
    auto* rope = dynamic_cast<RatRopeBalloon*>(m_balloonHold.Get());
    if (!rope || !m_anim) return;
    const tbVector3 hold = rope->HangOnHands(m_anim);
    const tbVector3 at(hold.x, hold.y, GetPosition().z);
    SetPosition(at, true);
    if (m_body) m_body->SetPosition(at);
}

void DoroDoduzu::LeaveEntranceBalloon(const tbVector3& velocity) {
    if (auto* rope = dynamic_cast<RatRopeBalloon*>(m_balloonHold.Get())) {
        rope->ClearHangers();
        // The entrance's own rope flies off; a scene's rope is the scene's to move.
        if (m_state.GetState() == kState_EnterBalloon) rope->RequestState(RatRopeBalloon::kState_FlyAway);
    }
    m_entranceLeft = true;
    PlayAnim("jumpRise", -1, 1.0f, 1);
    m_speedX = 0.0f;
    ResetBashMomentum();
    ResetGlideTimer();
    RestoreCollisionFilter();
    SetBodyGravity(kEntranceBalloonGravity);
    SetVelocity(velocity);
}

void DoroDoduzu::UpdateBalloonEntrance(int32 s, f32 t) {
    if (!m_entranceLeft) {
        if (!m_balloonHold.Get()) {
            if (s == kState_EnterHanging) {
                // A scene's rope: the screen's first rope balloon; without one he waits here.
                tbActor* found = nullptr;
                if (m_screen && m_screen->FindActorsByType(1, &found, RatRopeBalloon::kTypeKey) == 1) {
                    m_balloonHold.Set(found);
                }
                if (!m_balloonHold.Get()) {
                    static bool s_told = false;
                    tbLogOnce(s_told, "DoroDoduzu: the hanging entrance finds no rope balloon; he waits for one\n");
                    m_state.SetTimeInState(0.0f);
                    return;
                }
            } else if (m_screen) {
                const tbGameCamera* camera = m_screen->GetGameCamera();
                const f32 viewTop = camera ? camera->GetPosition().y + 0.5f * camera->GetViewHeight() : 1.0e6f;
                const tbVector3 at(m_introPoint.x, EntranceBalloonHeight(m_introPoint.y, viewTop), m_introPoint.z);
                auto* rope = new (std::nothrow) RatRopeBalloon(m_screen, nullptr, at, Facing(), false);
                if (rope) {
                    // It hangs still while he holds on, instead of waiting for a hero to take it.
                    rope->RequestState(kEntranceRopeStill);
                    m_screen->AddActor(rope);
                    m_balloonHold.Set(rope);
                }
            }
        }
        SetVisible(true);
        HangOnEntranceBalloon();
        SetVelocity(tbVector3());
        if (t >= kEntranceBalloonLetGo) {
            if (s == kState_EnterHanging) {
                PlaySound(m_jumpSoundId);
                LeaveEntranceBalloon(tbVector3(kEntranceHangingLaunchX * Facing(), kEntranceHangingLaunchY, 0.0f));
            } else {
                LeaveEntranceBalloon(
                    LaunchVelocityTo(GetPosition(), m_introPoint, kEntranceBalloonHop, kEntranceBalloonGravity));
            }
        }
        return;
    }
    if (!m_body) return;
    const f32 vy = GetBodyVelocity().y;
    if (vy < 0.0f && m_anim && !m_anim->IsPlaying("fall")) PlayAnim("fall", -1, 1.0f, 1);
    if (vy <= 0.0f && IsOnGroundNow() && t > kEntranceBalloonLetGo) {
        SetVelocity(tbVector3());
        if (IsHoldingLeft() || IsHoldingRight()) {
            m_speedX = m_move.maxRunSpeed * (IsHoldingLeft() ? -1.0f : 1.0f);
            RequestState(kPlayerState_Run);
        } else {
            RequestState(kPlayerState_Idle);
        }
    }
}

void DoroDoduzu::UpdateRunIn(int32 s, f32 dt, f32 t) {
    const bool bash = s == kState_EnterBash;
    const bool idle = m_anim && (m_anim->IsPlaying("idle") || m_anim->IsPlaying("idleFancy"));
    if (!bash) {
        tbVector3 at = GetPosition();
        if (at.x < m_introPoint.x) {
            at.x += m_move.maxRunSpeed * dt;
            if (at.x >= m_introPoint.x) {
                at.x = m_introPoint.x;
                PlayAnim("timeOut", -1, 1.0f, 1);
                m_spriteShift.z = 0.0f;
            }
            SetPosition(at, true);
            if (m_body) m_body->SetPosition(at);
        }
        if (t >= 0.3f) m_spriteShift.z = 13.0f * (1.0f - Progress(t, 0.18333334f, 1.0f / 3.0f));
        if (tbGameFlow::GetState() == kGame_RunInDepth && t >= 0.3f) m_spriteShift.z = 0.0f;
    } else {
        if (!idle)
            MoveByVelocity(tbVector3((t < 0.15f ? kEntranceBashFast : kEntranceBashSlow) * Facing(), 0.0f, 0.0f));
        if (t >= 0.13333334f) m_spriteShift.z = 14.0f * (1.0f - Progress(t, 0.13333334f, 1.0f / 3.0f));
        if (m_state.PassedTime(0.15f)) m_spriteShift.z = 0.0f;
        if (m_state.PassedTime(0.2f)) {
            PlayAnim("rollIntro", 1, 1.0f, 1);
            ApplyGravity();
            RestoreCollisionFilter();
            StopSound(kEntranceSound_Bash, false);
            PlaySound(kEntranceSound_Roll);
        }
        if (m_state.PassedTime(0.3f)) PlayAnim("roll", 1, 1.0f, 1);
        if (t > 0.3f && m_anim && m_anim->HasFinished("roll")) PlayAnim("idle", -1, 1.0f, 1);
    }
    if (t >= kEntranceEnd) RequestState(kPlayerState_Idle);
}

void DoroDoduzu::UpdateWakeUp(int32 s, f32 t) {
    const f32 dt = m_state.GetDeltaTime();
    if (IsLeftPressed() || IsRightPressed() || IsUpPressed() || IsDownPressed()) m_wakeShake = kWakeShakeTime;
    if (m_wakeShake > 0.0f) {
        m_wakeShake -= dt;
        m_spriteShift.x = m_wakeShake > 0.0f ? tbRandom::Range(-kWakeShake, kWakeShake) : 0.0f;
    }
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (s == kState_WakeLeft && m_state.PassedTime(2.0f)) {
        m_dialogueStarted = dialogue.StartDialogue(kWakeDialogue, false, 0);
    }
    const bool waited = s == kState_WakeLeft ? (t >= 2.0f && (!m_dialogueStarted || dialogue.IsFinished())) : t >= 0.5f;
    if (!waited || !(IsJumpPressed() || m_scriptedWake)) return;
    m_wakeShake = 0.0f;
    m_spriteShift.x = 0.0f;
    m_scriptedWake = false;
    static bool s_told = false;
    tbLogOnce(s_told, "DoroDoduzu: the wake-up's bed is not an object of the screen here; nothing is taken away\n");
    SetPosition(m_introPoint, true);
    if (m_body) m_body->SetPosition(m_introPoint);
    SetVisible(true);
    SetVelocity(tbVector3());
    RequestState(kPlayerState_Idle);
}

void DoroDoduzu::ExitEntrance(int32 left, int32 next) {
    (void)next;
    if (left < kState_EnterBalloon || left > kState_WakeRight) return;
    // The rope he came down by does not take him up again.
    if (m_balloonHold.Get()) m_entranceRope.Set(m_balloonHold.Get());
    m_balloonHold.Set(nullptr);
    RestoreCollisionFilter();
    ShiftSprite(tbVector3());
    AlignSpriteToBody();
    ApplyGravity();
    const bool quiet = (g_sessionManager.IsCoop() && m_playerIndex == 1) || m_subWeaponType == 29 || m_battleMode == 1;
    if (!quiet && gkWorld::Exists()) gkWorld::GetInstance()->PlayLevelMusic();
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(true);
}
