#include "cutscenes/CinemaEventCampfirePost.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "math/tbRandom.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CampfireLooks.h"
#include "cutscenes/CinemaCast.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "physics/tbActorComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "world/tbGameCamera.h"

namespace {

/// The hero sleeps this far left of the controller.
constexpr f32 kPostHeroLeft = 5.6f;
/// The walker starts this far left of the controller plus about half a view, and limps to a
/// point 2.4 right of that.
constexpr f32 kPostWalkerLeft = 6.72f;
constexpr f32 kPostWalkerViewShare = 0.48f;
constexpr f32 kPostWalkerWalk = 2.4f;
constexpr f32 kPostWalkerSpeed = 1.6f;
/// The frame of the limp on which the walker stands still.
constexpr int32 kPostLimpFrame = 4;
constexpr f32 kPostSnuggleAt = 1.4f;
constexpr f32 kPostSnuggleDepth = 1.1f;
constexpr f32 kPostSnuggleTime = 4.75f;
constexpr uint32 kPostSinkCurve = 2;
constexpr f32 kPostSinkTime = 3.0f;
constexpr f32 kPostSink = 0.8f;
constexpr f32 kPostSinkStep = 3.75f;
constexpr uint32 kPostRiseCurve = 6;
constexpr f32 kPostRiseTime = 7.0f;
constexpr f32 kPostRise = 88.0f;
constexpr f32 kPostRiseStep = 9.0f;
/// The end card can be left this long after it shows.
constexpr f32 kPostLeaveAfter = 4.0f;
constexpr const char* kPostEndCardBundle = "levels/tilesets/dream_sequence/animatedTiles/theEnd.anb";
constexpr f32 kPostEndCardDepth = 10.0f;
constexpr const char* kPostSparkleBundle = "effects/pickupSparkle.anb";
constexpr f32 kPostSparkleFirstTimer = 3.5f, kPostSparkleTimerSpread = 5.0f;
constexpr f32 kPostSparkleRangeX = 15.0f, kPostSparkleRangeY = 10.0f, kPostSparkleZ = -2.0f;
constexpr f32 kPostSparkleDepthLow = -5.0f;
constexpr f32 kPostSparkleTimerLow = 1.5f, kPostSparkleTimerHigh = 4.5f;
constexpr const char* kPostLeaveButtons[] = {"buttonA", "buttonB", "buttonC", "start", "select"};

}  // namespace

CinemaEventCampfirePost::CinemaEventCampfirePost(gkEnv* env, CameraController* controller, f32 x0, f32 y0, f32 z0)
    : CinemaEvent(env, controller) {
    if (controller) controller->StopPath();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    const f32 view = camera ? camera->GetViewWidth() : 0.0f;

    const CinemaCast::Figure hero =
        CinemaCast::MakeFigure(env, tbVector3(x0 - kPostHeroLeft, y0, z0),
                               CampfireLooks::Bundle(CampfireLooks::kKind_Hero), CampfireLooks::HeroPalette());
    m_hero = hero.actor;
    m_heroMover = hero.mover;
    CinemaCast::Play(hero.anim, "idle", -1, 1.0f, true);
    if (m_heroMover) m_heroMover->PlayAnim("campfireSleep", -1, 1.0f);

    const CinemaCast::Figure walker =
        CinemaCast::MakeFigure(env, tbVector3(x0 - kPostWalkerLeft - kPostWalkerViewShare * view, y0, 0.0f),
                               CampfireLooks::Bundle(CampfireLooks::kKind_Walker), nullptr);
    m_walker = walker.actor;
    m_walkerAnim = walker.anim;
    m_walkerMover = walker.mover;
    CinemaCast::Play(m_walkerAnim, "hurtWalk", -1, 1.0f, true);
    if (!m_walker) return;

    m_endCard = new tbAnimComponent(&passWorld);
    CinemaCast::LoadBundle(m_endCard, kPostEndCardBundle);
    m_endCard->PlaySequence("theEnd", 1, 1.0f, false);
    m_endCard->SetVisible(false);
    m_endCard->SetSpeed(0.0f);
    m_endCard->GetRenderObject().m_drawDepth = kPostEndCardDepth;
    m_walker->AddComponent(m_endCard, true);

    m_walkerMover->SetSpeed(kPostWalkerSpeed);
    m_walkerMover->MoveTo(x0 - kPostWalkerLeft + kPostWalkerWalk, y0, z0);
    m_walkerMover->PlayAnim("hurtWalk", -1, 1.0f);
    // It stands still until its first update decides the limp.
    m_walkerMover->SetVelocityScale(0.0f);

    for (int32 i = 0; i < kSparkleCount; ++i) {
        auto* sparkle = new tbAnimComponent(&passHud);
        CinemaCast::LoadBundle(sparkle, kPostSparkleBundle);
        sparkle->SetVisible(false);
        sparkle->PlaySequence("sparkleIn", 1, 1.0f, false);
        m_walker->AddComponent(sparkle, true);
        m_sparkles[i] = sparkle;
        m_sparkleTimers[i] = kPostSparkleFirstTimer + kPostSparkleTimerSpread * tbRandom::Unit();
    }
}

void CinemaEventCampfirePost::StartPan(uint32 curve, f32 seconds, f32 rise) {
    tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    m_tween.Start(curve, seconds);
    m_panStart = camera ? camera->GetPosition() : tbVector3();
    m_panEnd = m_panStart + tbVector3(0.0f, rise, 0.0f);
    if (camera) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
    }
}

void CinemaEventCampfirePost::Pan(f32 dt) {
    m_tween.Update(dt);
    tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    if (!camera) return;
    const tbVector3 p = m_panStart + (m_panEnd - m_panStart) * m_tween.m_value;
    camera->SetPosition(p);
    camera->SetDesiredPosition(p);
}

bool CinemaEventCampfirePost::ButtonPressed() const {
    const tbController* pad = tbInput::GetControllerForPlayer(0);
    if (!pad) return false;
    for (const char* action : kPostLeaveButtons) {
        if (pad->ActionPressed(action) != 0.0f) return true;
    }
    return false;
}

void CinemaEventCampfirePost::Twinkle(f32 dt) {
    for (int32 i = 0; i < kSparkleCount; ++i) {
        tbAnimComponent* sparkle = m_sparkles[i];
        if (m_sparkleTimers[i] > 0.0f) {
            if (CinemaCast::HasRunOut(sparkle)) {
                sparkle->SetVisible(false);
                m_sparkleTimers[i] -= dt;
            }
            continue;
        }
        const f32 x = tbRandom::Range(-kPostSparkleRangeX, kPostSparkleRangeX);
        const f32 y = tbRandom::Range(-kPostSparkleRangeY, kPostSparkleRangeY);
        sparkle->SetPosition(tbVector3(x, y, kPostSparkleZ));
        sparkle->SetVisible(true);
        sparkle->PlaySequence("sparkleIn", 1, 1.0f, true);
        sparkle->Update(dt);
        sparkle->GetRenderObject().m_drawDepth = tbRandom::Range(kPostSparkleDepthLow, 0.0f);
        m_sparkleTimers[i] = tbRandom::Range(kPostSparkleTimerLow, kPostSparkleTimerHigh);
    }
}

void CinemaEventCampfirePost::Update(float dt) {
    if (!m_walker || !m_walkerMover) return;
    switch (m_step) {
        case kStep_Limp:
            m_walkerMover->SetVelocityScale(m_walkerAnim && m_walkerAnim->GetFrame() == kPostLimpFrame ? 0.0f : 1.0f);
            if (m_walkerMover->IsStopped()) {
                CinemaCast::Play(m_walkerAnim, "hurtIdle", 1);
                m_step = kStep_Snuggle;
                AdvanceClock(dt);
            }
            break;
        case kStep_Snuggle:
            AdvanceClock(dt);
            if (PassedTime(kPostSnuggleAt) && m_walkerAnim) {
                m_walkerAnim->SetOffset(
                    tbVector3(m_walkerAnim->GetOffset().x, m_walkerAnim->GetOffset().y, kPostSnuggleDepth));
                CinemaCast::Play(m_walkerAnim, "hurtSnuggle", 1);
            }
            if (m_time > kPostSnuggleTime) {
                NextStep(kStep_Sink);
                StartPan(kPostSinkCurve, kPostSinkTime, -kPostSink);
            }
            break;
        case kStep_Sink:
        case kStep_Rise:
            AdvanceClock(dt);
            Pan(dt);
            if (m_step == kStep_Sink && m_time > kPostSinkStep) {
                NextStep(kStep_Rise);
                StartPan(kPostRiseCurve, kPostRiseTime, kPostRise);
            } else if (m_step == kStep_Rise && m_time > kPostRiseStep) {
                NextStep(kStep_EndCard);
                if (m_endCard) {
                    const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
                    const tbVector3 last = camera ? camera->GetPosition() : tbVector3();
                    m_endCard->SetPosition(tbVector3(last.x, last.y, 0.0f));
                    m_endCard->PlaySequence("theEnd", 1, 1.0f, true);
                    m_endCard->SetVisible(true);
                }
            }
            break;
        case kStep_EndCard:
            AdvanceClock(dt);
            if (m_time > kPostLeaveAfter && !m_leaveAsked && !tbGameFlow::IsChangingState() && ButtonPressed()) {
                if (gkWorld::Exists()) gkWorld::GetInstance()->ReleaseTransitionHold();
                if (tbGameFlow::ChangeState(GAMESTATE_MENU_SPLASH, kTransition_Cut, kTransition_WipeTopClose, -1.0f,
                                            2.0f, 1.0f))
                    m_leaveAsked = 1;
            }
            Twinkle(dt);
            break;
        default: break;
    }
}
