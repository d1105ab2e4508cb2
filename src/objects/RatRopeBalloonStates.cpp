// The rope's scenes: a table of 24 states, each with what it does on entry, every frame and how
// it leaves. Most move the rope along a straight line timed by its tween.
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "objects/RatRopeBalloon.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kScenesWobble = 40.0f;
constexpr f32 kScenesFront = -1.0f, kScenesBack = 1.3f;
constexpr f32 kScenesBalloonEnd = 4.5f, kScenesHatBalloonEnd = 7.0f;
constexpr int32 kScenesBalloonFadeOut = kTransition_WipeTopOpen, kScenesBalloonFadeIn = kTransition_WipeBottomClose;
constexpr int32 kScenesWinchTurnSound = 422, kScenesCrankSound = 166, kScenesBreakSound = 423;
constexpr int32 kScenesPlayerWinch = 98, kScenesPlayerBusy = 89;
constexpr int32 kScenesDebrisKind = 136, kScenesDebrisPieces = 5;

tbVector3 ScenesLerp(const tbVector3& a, const tbVector3& b, f32 t) { return a + (b - a) * t; }

SaveData& ScenesSlot() { return SaveManager::GetSaveSlot(); }

void ScenesAskPlayers(int32 state, bool update, f32 dt) {
    PlayerUtil::RequestStateAllActive(state);
    if (update) PlayerUtil::UpdateAllActive(dt);
}

}  // namespace

/// The scenes, one entry and one frame routine per state.
struct RatRopeBalloonScenes {
    using Fn = void (*)(RatRopeBalloon& rope, f32 dt);
    struct Row {
        int32 state;
        Fn enter;
        Fn frame;
    };
    static const Row kRows[];
    static const Row* Find(int32 state) {
        for (const Row* row = kRows; row->state >= 0; ++row)
            if (row->state == state) return row;
        return nullptr;
    }

    static f32 Time(const RatRopeBalloon& r) { return r.m_state.GetTimeInState(); }

    // 0 hidden above
    static void EnterHidden(RatRopeBalloon& r, f32) {
        tbVector3 p = r.GetPosition();
        p.y = r.m_room.GetMax().y + 4.8f;
        r.SetPosition(p);
        if (r.m_forceEnter) ScenesAskPlayers(42, false, 0.0f);
    }
    // 1 descend
    static void EnterDescend(RatRopeBalloon& r, f32) {
        r.StartMove(kTweenCurve_OutQuad, 1.0f, r.GetPosition(), r.m_home);
        r.PlayMain("dongle");
    }
    static void FrameDescend(RatRopeBalloon& r, f32 dt) {
        r.StepMove(dt);
        if (r.m_tween.IsDone()) r.m_state.SetState(RatRopeBalloon::kState_Waiting);
    }
    // 3 waiting
    static void EnterWaiting(RatRopeBalloon& r, f32) {
        r.PlayMain("dongleSpin");
        r.SetPosition(r.m_home);
        r.m_followerReady = 1;
    }
    static void FrameWaiting(RatRopeBalloon& r, f32) { r.GrabTest(); }
    // 5 companion lift
    static void EnterCompanionLift(RatRopeBalloon& r, f32) {
        r.ToFront();
        const tbVector3 from = r.m_from, to = r.m_to;
        r.StartMove(kTweenCurve_OutQuad, 0.7f, from, to);
        r.m_pAnim->SetOffset(tbVector3(r.m_pAnim->GetOffset().x, r.m_pAnim->GetOffset().y, kScenesFront));
        r.StrikeAll();
        r.m_wobbleBase = tbVector3();
        r.m_wobble.SetMagnitude(kScenesWobble);
        r.m_wobble.SetDuration(0.5f);
        r.PlayMain("hangOnRatRope");
    }
    static void FrameCompanionLift(RatRopeBalloon& r, f32 dt) {
        if (r.m_state.GetUpdateCount() > 1) r.m_pAnim->SetVisible(true);
        r.StepMove(dt);
        if (r.m_tween.IsDone() && Time(r) > 0.8f) r.m_state.SetState(RatRopeBalloon::kState_FlyAway);
    }
    // 6 lift
    static void EnterLift(RatRopeBalloon& r, f32) {
        r.ToFront();
        g_sessionManager.SetSecretRopeByte(r.m_secret);
        const f32 drop = r.m_isFake ? 6.4f : 4.8f;
        const f32 seconds = r.m_isFake && r.m_held ? 1.2f : 1.0f;
        r.StartMove(r.m_isFake ? kTweenCurve_InOutQuad : kTweenCurve_OutQuad, seconds, r.GetPosition(),
                    r.GetPosition() - tbVector3(0.0f, drop, 0.0f));
        if (!r.m_isFairy) r.PlayMain("dongle");
        r.m_pAnim->SetOffset(tbVector3(r.m_pAnim->GetOffset().x, r.m_pAnim->GetOffset().y, kScenesFront));
        r.StrikeAll();
        r.SetRopeRide(true);
        r.m_wobble.SetMagnitude(kScenesWobble);
        r.m_wobble.SetDuration(0.5f);
    }
    static void FrameLift(RatRopeBalloon& r, f32 dt) {
        r.StepMove(dt, true, r.m_wobbleBase);
        if (Time(r) > 0.6f) {
            if (r.m_held) {
                r.m_wobble.Update(dt);
                const tbVector3 o = r.m_wobble.GetOffset() * 0.1f;
                r.m_wobbleBase = tbVector3(o.x, o.y, 0.0f);
                if (Time(r) > 1.2f) r.m_lifting = 1;
            } else {
                r.m_lifting = 1;
            }
        }
        if (r.m_state.PassedTime(0.4f)) r.CompanionLift();
        if (r.m_tween.IsDone() && !r.m_held) r.m_state.SetState(RatRopeBalloon::kState_FlyAway);
    }
    // 7 fly away
    static void EnterFlyAway(RatRopeBalloon& r, f32) {
        const bool slow = !(ScenesSlot().uHubFlags & 1u) && tbGameFlow::GetState() == GAMESTATE_ZVK_WORLD1_CARD_1;
        r.SetDrawFlags(false);
        r.StartMove(kTweenCurve_InQuad, slow ? 3.0f : 2.0f, r.GetPosition(),
                    r.GetPosition() + tbVector3(0.0f, 35.2f, 0.0f));
    }
    static void FrameMove(RatRopeBalloon& r, f32 dt) { r.StepMove(dt); }
    // 8 rats fly off
    static void EnterRatsFlyOff(RatRopeBalloon& r, f32) {
        r.ToFront();
        ScenesAskPlayers(138, false, 0.0f);
        r.m_wobble.SetMagnitude(kScenesWobble);
        r.m_wobble.SetDuration(0.5f);
        r.m_wobbleBase = r.GetPosition();
        if (r.m_pieceCount) r.m_ropePieces[r.m_pieceCount - 1]->SetVisible(false);
        r.m_winkTimer = tbRandom::Range(0.3f, 0.5f);
    }
    static void FrameRatsFlyOff(RatRopeBalloon& r, f32 dt) {
        r.SetPosition(r.GetPosition() + r.m_motion);
        r.m_motion = tbVector3();
        if (r.m_cluster) {
            r.m_cluster->SetOffset(r.m_cluster->GetOffset() + tbVector3(0.0f, 10.0f * dt, 0.0f));
            if (Time(r) > 1.0f) r.m_cluster->SetVisible(false);
        }
        r.m_wobble.Update(dt);
        tbVector3 target = r.m_wobbleBase;
        if (r.m_wobble.GetTimeLeft() > 0.0f) {
            target = target + r.m_wobble.GetOffset() * 0.04f;
        } else {
            r.m_winkTimer -= dt;
            if (r.m_winkTimer <= 0.0f) {
                r.m_winkTimer = tbRandom::Range(1.0f, 2.0f);
                r.m_wobble.SetMagnitude(20.0f);
                r.m_wobble.SetDuration(0.2f);
            }
        }
        r.m_motion = target - r.GetPosition();
    }
    // 9 and 10 the rope snaps
    static void EnterHatSnap(RatRopeBalloon& r, f32 dt) {
        if (r.m_pieceCount >= 2) r.m_ropePieces[r.m_pieceCount - 2]->SetOverridePalette(nullptr);
        r.m_pAnim->SetAnimResource(RatRopeBalloon::kHatRopeBundle);
        EnterSnapMove(r, dt);
    }
    static void EnterSnap(RatRopeBalloon& r, f32 dt) {
        if (r.m_cluster) {
            const tbVector3 world = r.m_cluster->GetOffset() + r.GetPosition();
            r.m_cluster->SetFollowTarget(nullptr, 0);
            r.m_cluster->SetPosition(world);
        }
        EnterSnapMove(r, dt);
    }
    static void EnterSnapMove(RatRopeBalloon& r, f32) {
        r.PlayMain("ropeTopFrayed");
        r.m_from = r.GetPosition();
        r.m_to = r.m_from + tbVector3(19.2f, 3.2f, 0.0f);
        r.m_tween.Start(kTweenCurve_OutQuad, 0.3f);
        r.m_sideTween.Start(kTweenCurve_Linear, 1.5f);
        r.m_motion = tbVector3();
    }
    static void FrameHatSnap(RatRopeBalloon& r, f32 dt) { r.UpdateRopeSnap(dt, false); }
    static void FrameSnap(RatRopeBalloon& r, f32 dt) {
        r.UpdateRopeSnap(dt, true);
        if (Time(r) > 2.2f) r.m_state.SetState(RatRopeBalloon::kState_CompanionHidden);
    }
    // 11 the balloon scene
    static void EnterBalloon(RatRopeBalloon& r, f32) { r.EnterBalloonScene(); }
    static void FrameBalloon(RatRopeBalloon& r, f32 dt) { r.UpdateBalloonScene(dt); }
    // 12 the companion in the balloon scene
    static void EnterCompanionBalloon(RatRopeBalloon& r, f32) {
        r.ToFront();
        r.m_riseStep = 0;
        const tbVector3 p = r.GetPosition();
        const tbVector3 from(p.x - 4.8f, p.y - 16.0f, p.z), to(p.x - 4.8f, p.y + 100.8f, p.z);
        r.SetPosition(from);
        r.StartMove(kTweenCurve_InOutQuad, 6.2f, from, to);
        r.PlayMain("hangOnRatRope");
        r.m_pAnim->SetVisible(false);
        r.m_pAnim->Update(0.0f);
        r.SetDrawFlags(false);
        r.AddSessionRiders(1, RatRopeBalloon::kState_CompanionBalloon, true, false, -1);
        r.SetupCamera(false);
    }
    static void FrameCompanionBalloon(RatRopeBalloon& r, f32 dt) {
        r.UpdateRiders();
        r.m_pAnim->SetVisible(true);
        if (r.m_state.PassedTime(3.8f))
            r.StartMove(kTweenCurve_InQuad, 1.2f, r.GetPosition(), r.GetPosition() + tbVector3(0.0f, 80.0f, 0.0f));
        r.StepMove(dt);
        if (dt != 0.0f) r.m_riseVelocity = r.m_motion * (1.0f / dt);
    }
    // 13 and 14 arrival
    static void EnterArrival(RatRopeBalloon& r, f32) {
        r.ToFront();
        r.SetPosition(r.m_target);
        r.StartMove(kTweenCurve_OutBack, 3.0f, r.m_target - tbVector3(0.0f, 22.4f, 0.0f) + r.m_arrivalOffset,
                    r.m_target, 1.7f);
        r.PlayMain("dongle");
        r.HeroGrabs();
        ScenesAskPlayers(140, true, 0.0f);
        if (g_currentEnv) {
            for (int32 i = 0; i < g_currentEnv->GetActiveCount(); ++i)
                if (auto* player = dynamic_cast<Player*>(g_currentEnv->GetActivePlayer(i)))
                    player->SendFairyToRope(&r, &r);
        }
        r.SetDrawFlags(true);
        r.SetDepth(kScenesFront);
        r.AddSessionRiders(0, RatRopeBalloon::kState_Arrival, false, false, 3);
        r.CreateHatBuildingRope();
        if (RatRopeBalloon* companion = r.GetCompanionForFairy())
            companion->m_state.SetState(RatRopeBalloon::kState_CompanionArrival);
    }
    static void FrameArrival(RatRopeBalloon& r, f32 dt) {
        if (r.m_state.PassedTime(r.m_arrivalDelay + 1.0f)) r.SetDepth(kScenesBack);
        r.UpdateRiders();
        r.UpdateHatBuildingRope();
        r.StepMove(dt, !r.m_arrivalDelayed || Time(r) > r.m_arrivalDelay + 0.3f);
        if (r.m_tween.m_progress > 0.4f) r.m_state.SetState(RatRopeBalloon::kState_AfterArrival);
    }
    static void EnterCompanionArrival(RatRopeBalloon& r, f32) {
        r.ToFront();
        r.m_target.x -= 4.8f;
        r.SetPosition(r.m_target);
        r.StartMove(kTweenCurve_OutBack, 3.0f, r.m_target - tbVector3(0.0f, 22.4f, 0.0f), r.m_target, 1.7f);
        r.PlayMain("hangOnRatRope");
        r.SetDrawFlags(true);
        r.SetDepth(kScenesFront);
        r.AddSessionRiders(1, RatRopeBalloon::kState_CompanionArrival, false, false, -1);
    }
    static void FrameCompanionArrival(RatRopeBalloon& r, f32 dt) {
        if (r.m_state.PassedTime(1.0f)) r.SetDepth(kScenesBack);
        r.UpdateRiders();
        r.StepMove(dt, Time(r) > 0.3f);
        if (r.m_tween.m_progress > 0.4f) r.m_state.SetState(RatRopeBalloon::kState_AfterArrival);
    }
    // 15 after arrival
    static void FrameAfterArrival(RatRopeBalloon& r, f32) {
        r.UpdateRiders();
        r.UpdateHatBuildingRope();
        r.SetPosition(r.GetPosition() + r.m_motion);
        if (Time(r) > 1.5f) {
            r.ClearHangers();
            r.m_state.SetState(RatRopeBalloon::kState_HiddenAbove);
        }
    }
    // 16 and 17 landing
    static void EnterLanding(RatRopeBalloon& r, f32) {
        r.ToFront();
        r.StartMove(kTweenCurve_OutQuad, 1.5f, r.m_home + tbVector3(0.0f, 22.4f, 0.0f), r.m_home, 1.7f);
        r.PlayMain("dongle");
        r.SetDrawFlags(true);
        r.SetDepth(kScenesFront);
        r.m_riderCursor = 0;
        r.AddSessionRiders(0, RatRopeBalloon::kState_Landing, false, true, -1);
        if (RatRopeBalloon* companion = r.GetCompanionForFairy()) {
            companion->m_home = r.m_home;
            companion->m_dismissWithScreen = r.m_dismissWithScreen;
            companion->m_state.SetState(RatRopeBalloon::kState_CompanionLanding);
        }
    }
    static void FrameLanding(RatRopeBalloon& r, f32 dt) {
        r.UpdateLanding(0.8f);
        r.StepMove(dt);
        if (r.m_tween.m_progress >= 1.0f) {
            r.ClearHangers();
            r.m_state.SetState(r.m_dismissWithScreen ? RatRopeBalloon::kState_SummonedLeaves
                                                     : RatRopeBalloon::kState_Waiting);
        }
    }
    static void EnterCompanionLanding(RatRopeBalloon& r, f32) {
        r.ToFront();
        const tbGameCamera* camera = r.GetEnv() ? r.GetEnv()->GetGameCamera() : nullptr;
        const f32 cx = camera ? camera->GetPosition().x : r.GetPosition().x;
        r.m_home.x += r.GetPosition().x <= cx ? 4.8f : -4.8f;
        r.m_home.y -= 1.6f;
        r.StartMove(kTweenCurve_OutQuad, 2.0f, r.m_home + tbVector3(0.0f, 22.4f, 0.0f), r.m_home, 1.7f);
        r.PlayMain("hangOnRatRope");
        r.SetDepth(kScenesFront);
        r.SetDrawFlags(true);
        r.m_riderCursor = 0;
        r.AddSessionRiders(1, RatRopeBalloon::kState_CompanionLanding, false, true, -1);
    }
    static void FrameCompanionLanding(RatRopeBalloon& r, f32 dt) {
        r.UpdateLanding(1.5f);
        r.StepMove(dt);
        if (r.m_tween.m_progress >= 1.0f) {
            r.ClearHangers();
            r.m_state.SetState(RatRopeBalloon::kState_CompanionLeaves);
        }
    }
    // 18 the companion leaves
    static void EnterCompanionLeaves(RatRopeBalloon& r, f32) {
        const tbVector3 from = r.m_from;
        r.m_from = r.m_to;
        r.m_to = from;
        r.m_tween.Start(kTweenCurve_InQuad, 1.0f);
    }
    static void FrameCompanionLeaves(RatRopeBalloon& r, f32 dt) {
        r.StepMove(dt);
        if (r.m_tween.IsDone()) r.m_pAnim->SetVisible(false);
    }
    // 19 the companion hidden
    static void EnterCompanionHidden(RatRopeBalloon& r, f32) {
        r.m_pAnim->SetVisible(false);
        for (uint32 i = 0; i < r.m_pieceCount; ++i) r.m_ropePieces[i]->SetVisible(false);
    }
    // 20 the summoned rope leaves
    static void EnterSummonedLeaves(RatRopeBalloon& r, f32) {
        r.StartMove(kTweenCurve_InQuad, 3.0f, r.GetPosition(), r.GetPosition() + tbVector3(0.0f, 28.8f, 0.0f));
        r.PlayMain("dongle");
    }
    // 21 to 23 the winch
    static void EnterWinch(RatRopeBalloon& r, f32) { r.PlaceWinchRiders(); }
    static void FrameWinch(RatRopeBalloon& r, f32) {
        const gkEnvPlayer* player = PlayerUtil::GetPlayer(0);
        if (player && player->GetPlayerState() == kScenesPlayerWinch)
            r.m_state.SetState(RatRopeBalloon::kState_WinchTurns);
    }
    static void EnterWinchTurns(RatRopeBalloon& r, f32) {
        LevelObjectUtil::PlaySound(r.m_sound, kScenesWinchTurnSound);
        r.m_pAnim->PlaySequence("spool", -1, 0.0f, false);
        r.m_wobbleBase = tbVector3();
        r.m_wobble.SetMagnitude(kScenesWobble);
        r.m_wobble.SetDuration(3.0f);
    }
    static void FrameWinchTurns(RatRopeBalloon& r, f32 dt) {
        if (r.m_state.PassedTime(0.5f)) LevelObjectUtil::PlaySound(r.m_sound, kScenesCrankSound);
        if (r.m_state.PassedTime(1.5f))
            if (tbGameCamera* camera = r.GetEnv() ? r.GetEnv()->GetGameCamera() : nullptr) camera->AddShake(4.0f, 1.0f);
        r.m_pAnim->SetFrame(SpoolFrameAt(Time(r)));
        r.m_wobble.Update(dt);
        const tbVector3 o = r.m_wobble.GetOffset() * 0.04f;
        r.m_pAnim->SetOffset(tbVector3(o.x, o.y, 0.0f));
        if (Time(r) > kScenesBalloonEnd) r.m_state.SetState(RatRopeBalloon::kState_WinchBreaks);
    }
    static int32 SpoolFrameAt(f32 seconds) { return (int32(std::lround(seconds * 60.0f)) % 20) < 10 ? 1 : 0; }
    static void EnterWinchBreaks(RatRopeBalloon& r, f32) {
        LevelObjectUtil::PlaySound(r.m_sound, kScenesBreakSound);
        tbEnv* env = r.GetEnv();
        if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->AddShake(15.0f, 0.25f);
        r.m_pAnim->SetVisible(false);
        if (env) env->AddActor(new AnimEffect(env, r.GetPosition() + tbVector3(0.8f, 0.8f, 0.0f), 0, false));
        for (int32 i = 0; i < r.m_riderCount; ++i) {
            RopeRider& rider = r.m_riders[i];
            if (!rider.anim) continue;
            rider.state = RopeRider::kKnockedOff;
            tbActor* actor = rider.actor.Get();
            if (!rider.birdHeld) {
                bool left;
                if (i % 2 == 0) {
                    rider.velocity.x = -4.0f - f32(i % 5);
                    left = (i + 2) % 3 == 1;
                } else {
                    rider.velocity.x = f32((i + 2) % 3) + 6.0f;
                    left = (i + 1) % 3 != 1;
                }
                if (actor) {
                    if (left)
                        actor->FaceLeft();
                    else
                        actor->FaceRight();
                }
            } else {
                if (actor) {
                    rider.anim->SetFollowTarget(&actor->GetTransform(), 15);
                    actor->FaceLeft();
                    actor->SetPosition(actor->GetPosition() + tbVector3(-1.6f, 4.8f, 0.0f));
                }
                rider.velocity.x = 7.0f;
            }
            rider.velocity.y = i == 0 ? 10.0f : rider.birdHeld ? 9.0f : 5.0f + tbRandom::Range(0.0f, 4.0f);
        }
        // The snapped rope falls apart along its length, from the spool to 19.2 below it.
        for (int32 k = 0; env && k < kScenesDebrisPieces; ++k) {
            const tbVector3 at = r.GetPosition() - tbVector3(0.0f, 19.2f * f32(k) / f32(kScenesDebrisPieces - 1), 0.0f);
            env->AddActor(new DebrisEffect(env, at, tbVector3(tbRandom::Range(-4.5f, 4.5f), 10.0f, 0.0f),
                                           kScenesDebrisKind, nullptr));
        }
        for (uint32 i = 0; i < r.m_pieceCount; ++i) r.m_ropePieces[i]->SetVisible(false);
    }
};

const RatRopeBalloonScenes::Row RatRopeBalloonScenes::kRows[] = {
    {RatRopeBalloon::kState_HiddenAbove, &EnterHidden, nullptr},
    {RatRopeBalloon::kState_Descend, &EnterDescend, &FrameDescend},
    {2, nullptr, nullptr},
    {RatRopeBalloon::kState_Waiting, &EnterWaiting, &FrameWaiting},
    {4, nullptr, nullptr},
    {RatRopeBalloon::kState_CompanionLift, &EnterCompanionLift, &FrameCompanionLift},
    {RatRopeBalloon::kState_Lift, &EnterLift, &FrameLift},
    {RatRopeBalloon::kState_FlyAway, &EnterFlyAway, &FrameMove},
    {RatRopeBalloon::kState_RatsFlyOff, &EnterRatsFlyOff, &FrameRatsFlyOff},
    {RatRopeBalloon::kState_HatRopeSnaps, &EnterHatSnap, &FrameHatSnap},
    {RatRopeBalloon::kState_RopeSnaps, &EnterSnap, &FrameSnap},
    {RatRopeBalloon::kState_Balloon, &EnterBalloon, &FrameBalloon},
    {RatRopeBalloon::kState_CompanionBalloon, &EnterCompanionBalloon, &FrameCompanionBalloon},
    {RatRopeBalloon::kState_Arrival, &EnterArrival, &FrameArrival},
    {RatRopeBalloon::kState_CompanionArrival, &EnterCompanionArrival, &FrameCompanionArrival},
    {RatRopeBalloon::kState_AfterArrival, nullptr, &FrameAfterArrival},
    {RatRopeBalloon::kState_Landing, &EnterLanding, &FrameLanding},
    {RatRopeBalloon::kState_CompanionLanding, &EnterCompanionLanding, &FrameCompanionLanding},
    {RatRopeBalloon::kState_CompanionLeaves, &EnterCompanionLeaves, &FrameCompanionLeaves},
    {RatRopeBalloon::kState_CompanionHidden, &EnterCompanionHidden, nullptr},
    {RatRopeBalloon::kState_SummonedLeaves, &EnterSummonedLeaves, &FrameMove},
    {RatRopeBalloon::kState_Winch, &EnterWinch, &FrameWinch},
    {RatRopeBalloon::kState_WinchTurns, &EnterWinchTurns, &FrameWinchTurns},
    {RatRopeBalloon::kState_WinchBreaks, &EnterWinchBreaks, nullptr},
    {-1, nullptr, nullptr},
};

void RatRopeBalloon::OnEnterState() {
    // The ride is the lift and the flight away; any other scene ends it.
    const int32 state = m_state.GetState();
    if (state != kState_Lift && state != kState_FlyAway) SetRopeRide(false);
    const RatRopeBalloonScenes::Row* row = RatRopeBalloonScenes::Find(state);
    if (row && row->enter) row->enter(*this, 0.0f);
}

void RatRopeBalloon::UpdateState() {
    // A companion whose screen lost its fairy has nothing left to carry.
    const RatRopeBalloonScenes::Row* row = RatRopeBalloonScenes::Find(m_state.GetState());
    if (row && row->frame) row->frame(*this, m_state.GetDeltaTime());
}

// --- Scene helpers --------------------------------------------------------------------------------

void RatRopeBalloon::ToFront() {
    tbEnv* env = GetEnv();
    if (!env || GetParent() != env->GetRootActor()) return;
    env->RemoveActor(this);
    env->AddActor(this, true);
}

void RatRopeBalloon::StartMove(uint32 curve, f32 seconds, const tbVector3& from, const tbVector3& to, f32 overshoot) {
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.m_shape.overshoot = overshoot > 0.0f ? overshoot : tbTweenShape().overshoot;
    m_tween.Start(curve, seconds);
    m_from = from;
    m_to = to;
    m_motion = tbVector3();
}

void RatRopeBalloon::StepMove(f32 dt, bool advance, const tbVector3& extra) {
    if (advance) m_tween.Update(dt);
    SetPosition(GetPosition() + m_motion);
    m_motion = ScenesLerp(m_from, m_to, m_tween.m_value) + extra - GetPosition();
}

void RatRopeBalloon::PlayMain(const char* sequence) {
    if (m_pAnim && m_pAnim->HasSequence(sequence)) m_pAnim->PlaySequence(sequence, -1, 1.0f, false);
}

void RatRopeBalloon::ShowRope(bool visible) {
    if (m_cluster) m_cluster->SetVisible(visible);
    m_pAnim->SetVisible(visible);
    for (uint32 i = 0; i < m_pieceCount; ++i) m_ropePieces[i]->SetVisible(visible);
}

void RatRopeBalloon::SetDepth(f32 depth) {
    const auto set = [depth](tbAnimComponent* anim) {
        tbVector3 o = anim->GetOffset();
        o.z = depth;
        anim->SetOffset(o);
    };
    if (m_cluster) set(m_cluster);
    set(m_pAnim);
    for (uint32 i = 0; i < m_pieceCount; ++i) set(m_ropePieces[i]);
}

void RatRopeBalloon::SetDrawFlags(bool on) {
    // The anims' late-advance flag stands for the engine draw flag the scenes switch.
    if (m_cluster) m_cluster->SetLateAdvance(on);
    m_pAnim->SetLateAdvance(on);
    for (uint32 i = 0; i < m_pieceCount; ++i) m_ropePieces[i]->SetLateAdvance(on);
}

void RatRopeBalloon::HeroGrabs() {
    gkEnvPlayer* player = PlayerUtil::GetPlayer(0);
    const RatRopeBalloonHooks& hooks = RatRopeBalloonHooks::Get();
    if (!player) return;
    if (!hooks.grab) {
        static bool s_told = false;
        tbLogOnce(s_told, "RatRopeBalloon: no king hero takes the rope\n");
        return;
    }
    hooks.grab(player, this);
}

void RatRopeBalloon::GrabTest() {
    if (ScenesSlot().uDialogueFlags & 0x8000000u) return;
    const tbVector3 centre = GetPosition() - tbVector3(0.0f, 0.6f, 0.0f);
    const RatRopeBalloonHooks& hooks = RatRopeBalloonHooks::Get();
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        const tbVector3 d = actor->GetPosition() - centre;
        if (std::fabs(d.x) > 2.0f || std::fabs(d.y) > 2.4f || std::fabs(d.z) > 1.0f) continue;
        if (player->IsInDeathState() || player->GetPlayerState() == kScenesPlayerBusy || !player->IsInputEnabled())
            continue;
        if (tbGameFlow::GetState() == GAMESTATE_ZVK_WORLD1_CARD_1) {
            PlayerUtil::SetInputEnabledAllActive(false);
            ScenesAskPlayers(153, true, 0.0f);
            PlayerUtil::FaceAllActiveRight();
            PlayerUtil::SetVelocityAllActive(0.0f, 2.0f, -1.0f);
            CardHouseAlert();
            continue;
        }
        if (PlayerUtil::GetPlayerHero(player->GetPlayerIndex()) == 3 || hooks.grab) {
            if (hooks.grab)
                hooks.grab(player, this);
            else
                HeroGrabs();
        }
    }
}

void RatRopeBalloon::CardHouseAlert() {
    tbEnv* env = GetEnv();
    if (!env) return;
    // Every player starts at the rope with an exclamation mark ahead of him, in his own draw list.
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        const tbVector3 at = actor->GetPosition() + tbVector3(actor->ApplyFacing(kCardHouseAlertReach), 0.0f, 0.0f);
        AnimEffect* mark = new AnimEffect(env, at, kEffect_Exclamation, false);
        if (player->GetAnim() && mark->GetAnim()) mark->GetAnim()->SetRenderPass(player->GetAnim()->GetRenderPass());
        env->AddActor(mark);
    }
    // The crew waiting in the house walks in to the rope.
    const RatRopeBalloonHooks& hooks = RatRopeBalloonHooks::Get();
    if (!hooks.setCrewState) return;
    for (const char* name : {"rooster", "bard"}) {
        if (tbActor* npc = env->FindActorBySpawnName(name)) hooks.setCrewState(npc, kCrewState_WalkIn);
    }
}

void RatRopeBalloon::CompanionLift() {
    RatRopeBalloon* companion = GetCompanionForFairy();
    if (!companion) return;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 cx = camera ? camera->GetPosition().x : GetPosition().x;
    tbShape view = m_room;
    if (camera) camera->GetViewBounds(view);
    companion->m_from = companion->GetPosition() + tbVector3(GetPosition().x <= cx ? 4.8f : -4.8f, 0.0f, 0.0f);
    companion->m_pAnim->SetVisible(false);
    companion->m_to = companion->m_from;
    companion->m_to.y = view.GetMax().y - 3.2f;
    companion->SetPosition(companion->m_from);
    companion->Update(0.0f);
    companion->m_state.SetState(kState_CompanionLift);
}

void RatRopeBalloon::SetupCamera(bool move) {
    m_cameraTween.m_begin = 0.0f;
    m_cameraTween.m_change = 1.0f;
    m_cameraTween.Start(kTweenCurve_InQuad, 5.4f);
    m_cameraTween.Update(0.5f);
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) {
        m_cameraFrom = m_cameraTo = GetPosition();
        return;
    }
    if (move) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
    }
    m_cameraFrom = camera->GetPosition() + tbVector3(0.0f, 24.0f, 0.0f);
    m_cameraTo = m_cameraFrom + tbVector3(0.0f, 64.0f, 0.0f);
    if (move) camera->SetPosition(m_cameraFrom);
}

void RatRopeBalloon::PlaceClouds(int32 count, bool first) {
    tbShape view = m_room;
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->GetViewBounds(view);
    const tbVector3 lo = view.GetMin(), hi = view.GetMax();
    const f32 width = hi.x - lo.x;
    for (int32 i = 0; i < count; ++i) {
        const f32 x = lo.x + width * tbRandom::Range(0.0f, 1.0f);
        const f32 y = first ? hi.y - (3.2f * tbRandom::Range(0.0f, 1.0f) - 1.6f) - 3.2f * f32(i)
                            : hi.y + tbRandom::Range(1.6f, 3.2f) * f32(i);
        SpawnCloud(GetEnv(), tbVector3(x, y, 0.0f));
    }
}

void RatRopeBalloon::EnterBalloonScene() {
    ToFront();
    m_riseStep = 0;
    StartMove(kTweenCurve_InOutQuad, 1.9f, GetPosition(), GetPosition() + tbVector3(0.0f, 30.4f, 0.0f));
    PlayMain("dongle");
    m_pAnim->Update(0.0f);
    HeroGrabs();
    ScenesAskPlayers(139, true, 0.0f);
    if (RatRopeBalloon* companion = GetCompanionForFairy()) {
        companion->m_pAnim->SetVisible(true);
        companion->m_state.SetState(kState_CompanionBalloon);
    }
    SetDrawFlags(false);
    AddSessionRiders(0, kState_Balloon, true, false, 2);
    CreateHatBuildingRope();
    SetupCamera(true);
    m_cloudSpeed = -20.0f;
    m_cloudTimer = 0.0f;
    PlaceClouds(5, true);
    const RatRopeBalloonHooks& hooks = RatRopeBalloonHooks::Get();
    if (!m_skipPrompt && hooks.createSkipPrompt) {
        m_skipPrompt = hooks.createSkipPrompt();
        if (m_skipPrompt) AddComponent(m_skipPrompt, true);
    }
}

void RatRopeBalloon::RiseSubSteps(f32 dt) {
    const tbVector3 drift = m_cameraDrift * dt;
    for (bool again = true; again;) {
        again = false;
        m_riseTime += dt;
        const int32 step = m_riseStep;
        switch (step) {
            case 0:
                m_to = m_to + drift;
                m_motion = ScenesLerp(m_from, m_to, m_tween.m_value) - GetPosition();
                if (m_tween.m_value >= 1.0f) {
                    m_riseStep = 1;
                    m_riseTime = 0.0f;
                    m_tween.Start(kTweenCurve_InQuart, 1.0f);
                    again = true;
                }
                break;
            case 1:
                m_motion = m_riseVelocity * (dt * (1.0f - 0.5f * m_tween.m_value));
                if (m_riseTime > 1.0f) {
                    m_riseStep = 2;
                    m_from = m_to = GetPosition();
                    m_to.y += 12.8f;
                    if (m_hatBuildingRope)
                        m_tween.Start(kTweenCurve_InQuad, 2.7f);
                    else
                        m_tween.Start(kTweenCurve_InSine, 2.0f);
                    again = true;
                }
                break;
            case 2:
                if (m_hatBuildingRope || !(m_motion.y > m_cameraDrift.y)) {
                    m_from = m_from + drift * 0.4f;
                    m_to = m_to + drift * 1.2f;
                    m_motion = ScenesLerp(m_from, m_to, m_tween.m_value) - GetPosition();
                    if (m_tween.IsDone()) {
                        m_riseStep = 3;
                        again = true;
                    }
                } else {
                    m_riseStep = 3;
                    m_motion = m_riseVelocity * (0.7f * dt) + drift;
                }
                break;
            default: m_motion = m_riseVelocity * dt + drift; break;
        }
        if (step <= 2 && dt != 0.0f) m_riseVelocity = m_motion * (1.0f / dt);
        if (m_hatBuildingRope && m_riseStep >= 3) again = false;
    }
}

void RatRopeBalloon::UpdateBalloonScene(f32 dt) {
    UpdateRiders();
    UpdateHatBuildingRope();
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 before = camera ? camera->GetPosition() : tbVector3();
    m_cameraTween.Update(dt);
    if (m_hatBuildingRope && m_tween.IsDone()) m_cameraTo = m_cameraTo + m_cameraDrift * dt;
    if (camera) camera->SetPosition(ScenesLerp(m_cameraFrom, m_cameraTo, m_cameraTween.m_value));
    if (camera && dt != 0.0f) m_cameraDrift = (camera->GetPosition() - before) * (1.0f / dt);
    m_tween.Update(dt);
    SetPosition(GetPosition() + m_motion);
    if (!m_hatBuildingRope || m_riseStep < 3) {
        RiseSubSteps(dt);
    } else {
        if (dt != 0.0f) m_riseStep = 4;
        m_motion = m_cameraDrift * dt + m_riseVelocity * (1.5f * dt);
    }

    const RatRopeBalloonHooks& hooks = RatRopeBalloonHooks::Get();
    if (m_skipPrompt && hooks.setSkipPromptActive)
        hooks.setSkipPromptActive(m_skipPrompt, !tbGameFlow::HasTransition());
    const bool skip = m_skipPrompt && hooks.isSkipRequested && hooks.isSkipRequested(m_skipPrompt);

    if (m_cloudTimer > 0.0f) {
        m_cloudTimer -= dt;
    } else {
        m_cloudTimer = tbRandom::Range(0.1f, 0.2f);
        PlaceClouds(int32(tbRandom::Range(0.0f, 3.999f)), false);
    }
    const f32 end = m_hatBuildingRope ? kScenesHatBalloonEnd : kScenesBalloonEnd;
    if (m_state.GetTimeInState() > end || skip) EndBalloonScene();
}

void RatRopeBalloon::EndBalloonScene() {
    if (tbGameFlow::IsChangingState()) return;
    const bool quick = !(ScenesSlot().uHubFlags & 1u) && tbGameFlow::GetPreviousState() == GAMESTATE_ZVK_WORLD1_CARD_1;
    tbGameFlow::ChangeState(GAMESTATE_ZVK_AIRSHIP, kScenesBalloonFadeIn, kScenesBalloonFadeOut, quick ? 1.3f : -1.0f,
                            quick ? 0.75f : -1.0f);
}

void RatRopeBalloon::UpdateLanding(f32 first) {
    if (m_state.PassedTime(1.3f)) SetDepth(kScenesBack);
    UpdateRiders();
    if (m_riderCursor < 0) return;
    const int32 k = m_riderCursor;
    if (!m_state.PassedTime(first + 0.2f * f32(k))) return;
    if (k == m_riderCount) {
        m_riderCursor = -1;
        return;
    }
    const int32 index = m_riderCount - 1 - k;
    m_riders[index].state = RopeRider::kJumping;
    SetRiderVelocity(index, tbVector3(10.0f, 20.0f, 0.0f));
    ++m_riderCursor;
}

void RatRopeBalloon::UpdateRopeSnap(f32 dt, bool withCluster) {
    if (withCluster && m_cluster) {
        m_cluster->SetPosition(m_cluster->GetPosition() + tbVector3(0.0f, 10.0f * dt, 0.0f));
        if (m_state.GetTimeInState() > 1.0f) m_cluster->SetVisible(false);
    }
    if (m_state.GetTimeInState() <= 0.1f) return;
    if (m_tween.IsDone()) {
        m_from.y = m_to.y;
        m_to.y -= 48.0f;
        m_tween.Start(kTweenCurve_InQuad, 1.0f);
    }
    m_tween.Update(dt);
    m_sideTween.Update(dt);
    SetPosition(GetPosition() + m_motion);
    const tbVector3 side = ScenesLerp(m_from, m_to, m_sideTween.m_value);
    const tbVector3 down = ScenesLerp(m_from, m_to, m_tween.m_value);
    m_motion = tbVector3(side.x, down.y, down.z) - GetPosition();
}

void RatRopeBalloon::PlaceWinchRiders() {
    SetCullMode(kCull_Never);
    const RatRopeBalloonHooks& hooks = RatRopeBalloonHooks::Get();
    const int32 completed = hooks.countCompleted ? hooks.countCompleted() : 0;
    int32 row4Rider = -1;
    tbActor* row4Actor = nullptr;
    for (int32 row = 4; row <= 17; ++row) {
        if (row == 7) continue;
        const ZovaDefines::ConditionRow def = ZovaDefines::GetConditionRow(row);
        if (row > 6 && !ZovaDefines::IsConditionMet(row)) continue;
        if (def.condition >= 0 && def.condition < completed) continue;
        if (row == 15 && ScenesSlot().uBrakklePayout >= 3) continue;
        if (!def.bundle || !*def.bundle) continue;
        // A crew member whose bundle the data lacks stays off the rope rather than stopping the scene.
        if (!MenuAnim::IsAvailable(def.bundle)) {
            tbLog("RatRopeBalloon: rider %d's bundle \"%s\" is not in the data; it stays away\n", row, def.bundle);
            continue;
        }
        auto* actor = new (std::nothrow) tbActor(GetEnv(), nullptr);
        if (!actor) continue;
        auto* anim = new tbAnimComponent(&passWorld);
        const tbTexture* palette = nullptr;
        if (def.palettes[0] != -1 && PaletteManager::Exists())
            palette = PaletteManager::GetInstance()->GetPalette(def.palettes[0], true);
        anim->SetAnimResource(def.bundle, palette);
        anim->SetFollowTarget(&actor->GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                          tbTransformFollowerComponent::kFollow_Scale);
        actor->AddComponent(anim, true);
        GetEnv()->AddActor(actor);
        const bool bird = row == 6;
        f32 z = -1.2f;
        if (bird) {
            anim->PlaySequence("heldVuvavaruv", -1, 0.18f, false);
            z = -0.5f;
            anim->SetOffset(tbVector3(0.0f, 0.0f, z));
            if (row4Actor) anim->SetFollowTarget(&row4Actor->GetTransform(), 15);
        } else {
            anim->PlaySequence("hangOn", -1, 0.1f + 0.02f * f32(row), false);
            anim->SetOffset(tbVector3(0.0f, 0.0f, z));
        }
        actor->SetPosition(HangOnHands(anim) + tbVector3(0.8f, -2.0f, z));
        const int32 index = AddRider(anim, row);
        if (index < 0) continue;
        RopeRider& rider = m_riders[index];
        rider.actor.Set(actor);
        rider.ownedByActor = 1;
        rider.state = RopeRider::kOnWinch;
        rider.timer = tbRandom::Range(1.0f, 8.0f);
        rider.twitching = 0;
        rider.flyer = 0;
        rider.birdHeld = bird ? 1 : 0;
        if (row == 4) {
            row4Rider = index;
            row4Actor = actor;
        }
    }
    m_leadBirdRider = row4Rider;
}
