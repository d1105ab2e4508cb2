#include "cutscenes/CameraController.h"

#include <new>

#include "app/tbGameFlow.h"
#include "anim/tbSplineComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "cutscenes/CinemaEvent.h"
#include "cutscenes/CinemaSceneTable.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "objects/LevelObjectUtil.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbSpawnPoint.h"

namespace {

/// The hub levels hold the same spawn point; there it builds nothing.
constexpr int32 kCameraControllerHubStates[] = {GAMESTATE_VILLAGE, GAMESTATE_TOWER_HUB, GAMESTATE_VEVAVUZU_ZOVA,
                                                GAMESTATE_DREAM_SEQUENCE};

/// Each hero's ending, level after level; a level outside its list goes on to the list's second.
constexpr int32 kAlchemistEnding[] = {GAMESTATE_CINEMA_ENDING_FLYBY_START, GAMESTATE_CINEMA_ENDING_FLYBY_PR,
                                      GAMESTATE_CINEMA_ENDING_FLYBY_TR,    GAMESTATE_CINEMA_ENDING_FLYBY_DV,
                                      GAMESTATE_CINEMA_ENDING_FLYBY_IW,    GAMESTATE_CINEMA_ENDING_FLYBY_AL,
                                      GAMESTATE_CINEMA_ENDING_FLYBY_LC,    GAMESTATE_CINEMA_ENDING_D4D,
                                      GAMESTATE_CINEMA_ENDING_FLYBY_CT,    GAMESTATE_CINEMA_ENDING_FLYBY_END,
                                      GAMESTATE_CINEMA_ENDING_FLYBY_FM,    GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE,
                                      GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST};
constexpr int32 kReaperEnding[] = {GAMESTATE_CINEMA_ENDING_FLYBY_START, GAMESTATE_CINEMA_ENDING_FLYBY_PR,
                                   GAMESTATE_CINEMA_ENDING_FLYBY_TR,    GAMESTATE_CINEMA_ENDING_FLYBY_DV,
                                   GAMESTATE_CINEMA_ENDING_FLYBY_IW,    GAMESTATE_CINEMA_ENDING_FLYBY_FM,
                                   GAMESTATE_CINEMA_ENDING_FLYBY_AL,    GAMESTATE_CINEMA_ENDING_FLYBY_LC,
                                   GAMESTATE_CINEMA_ENDING_ARMORY,      GAMESTATE_CINEMA_ENDING_FLYBY_CT,
                                   GAMESTATE_CINEMA_ENDING_FLYBY_END,   GAMESTATE_CINEMA_ENDING_VILLAGE,
                                   GAMESTATE_CINEMA_ENDING_CORONATION,  GAMESTATE_CINEMA_ENDING_LOCKET,
                                   GAMESTATE_SEPIA_POST};
constexpr int32 kKingEnding[] = {GAMESTATE_CINEMA_ENDING_FLYBY_START,     GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE,
                                 GAMESTATE_CINEMA_ENDING_FLYBY_TR,        GAMESTATE_CINEMA_ENDING_ARMORY,
                                 GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB,  GAMESTATE_CINEMA_ENDING_FLYBY_IW,
                                 GAMESTATE_CINEMA_ENDING_FLYBY_LAURELS,   GAMESTATE_CINEMA_ENDING_FLYBY_ZVK_HOUSE,
                                 GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL,    GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE,
                                 GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST};

struct CameraControllerSequence {
    const int32* states;
    int32 count;
};

CameraControllerSequence EndingOf(uint32 hero) {
    switch (hero) {
        case kPlayerType_Devove: return {kAlchemistEnding, int32(TB_ARRAY_SIZE(kAlchemistEnding))};
        case kPlayerType_Devedid: return {kReaperEnding, int32(TB_ARRAY_SIZE(kReaperEnding))};
        case kPlayerType_Zova: return {kKingEnding, int32(TB_ARRAY_SIZE(kKingEnding))};
        default: return {nullptr, 0};
    }
}

constexpr CameraController::Change kToCampfire = {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, 18, 19, 3.0f, 3.0f, 1.0f,
                                                   false, false};
constexpr CameraController::Change kToCredits = {GAMESTATE_MENU_CREDITS, 8, 5, 1.0f, 3.0f, 1.5f, false, true};
constexpr CameraController::Change kToSplash = {GAMESTATE_MENU_SPLASH, 2, 16, -1.0f, 2.0f, 1.0f, false, true};

}  // namespace

CameraController::CameraController(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_cameraTarget(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    const int32 state = tbGameFlow::GetState();
    for (int32 hub : kCameraControllerHubStates) {
        if (state == hub) {
            m_removed = 1;
            SetFlag(kFlag_DestroyPending);
            return;
        }
    }
    static bool s_told = false;
    tbLogOnce(s_told, "CameraController: the ending's titles, skip prompt and theme are not built; the camera flies "
                      "its path and the scene plays\n");

    SetPosition(position);
    m_cameraTarget.Attach(env, position);
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);

    EntitySplineParams params;
    params.m_loopMode = 0;
    m_path = new (std::nothrow) EntitySplineComponent(this, params);
    if (m_path) {
        AddComponent(m_path, true);
        if (tbSplineComponent* mover = m_path->GetMover()) mover->SetEndCallback(&CameraController::OnPathEnd, this);
    }

    if (spawnPoint && spawnPoint->HasProperty("STOPTIME")) m_stopTime = spawnPoint->GetPropertyFloat("STOPTIME", 0.0f);
    if (spawnPoint && spawnPoint->HasProperty("STARTTIME"))
        m_startTime = spawnPoint->GetPropertyFloat("STARTTIME", 0.0f);

    m_scene = CinemaSceneTable::Build(state, g_saveSlot.uPlayerType, screen, this, position);
    if (m_scene) AddComponent(m_scene, true);
}

CameraController::~CameraController() = default;

void CameraController::StopPath() {
    if (m_path) m_path->SetFrozen(true);
}

bool CameraController::IsPathStopped() const { return !m_path || m_path->IsFrozen(); }

void CameraController::OnPathEnd(bool reachedEnd, void* controller) {
    auto* self = static_cast<CameraController*>(controller);
    if (!self) return;
    EntitySplineComponent::OnPathEnd(reachedEnd, self->m_path);
    if (reachedEnd && self->m_autoStop) self->m_stopFlag = 1;
}

CameraController::Change CameraController::NextChange(int32 state, uint32 hero) {
    if ((hero == kPlayerType_Devedid && state == GAMESTATE_CINEMA_ENDING_CORONATION) ||
        (hero == kPlayerType_Zova && state == GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL))
        return kToCampfire;
    const bool firstOrKing = hero != kPlayerType_Devove && hero != kPlayerType_Devedid;
    if ((state == GAMESTATE_CINEMA_ENDING_FLYBY_END && firstOrKing) ||
        (state == GAMESTATE_CINEMA_ENDING_FLYBY_FM && hero == kPlayerType_Devove))
        return kToCampfire;
    if (state == GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE) return kToCredits;
    // The last level of an ending waits for a button to leave; should its path end it all the
    // same, the ending goes where that button goes.
    if (state == GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST || state == GAMESTATE_SEPIA_POST) return kToSplash;

    Change next = {state + 1, 9, 12, -1.0f, -1.0f, 0.3f, true, false};
    const CameraControllerSequence ending = EndingOf(hero);
    if (ending.states) {
        next.state = ending.states[1];
        for (int32 i = 0; i + 1 < ending.count; ++i) {
            if (ending.states[i] == state) next.state = ending.states[i + 1];
        }
    }
    return next;
}

void CameraController::Update(float dt) {
    if (IsDestroyPending()) return;
    if (m_startTime > 0.0f && m_path && m_path->GetMover()) {
        m_path->GetMover()->SetPaused(true);
        m_startTime -= dt;
        if (m_startTime <= 0.0f) m_path->GetMover()->SetPaused(false);
    }
    if (m_stopFlag) {
        m_stopTime -= dt;
        if (m_stopTime <= 0.0f && !tbGameFlow::IsChangingState() && !m_changeAsked) {
            const Change next = NextChange(tbGameFlow::GetState(), g_saveSlot.uPlayerType);
            if (next.releaseHold && gkWorld::Exists()) gkWorld::GetInstance()->ReleaseTransitionHold();
            if (next.stepwise) tbGameFlow::SetStepwiseChange(true);
            if (tbGameFlow::ChangeState(next.state, next.fadeOut, next.fadeIn, next.fadeOutTime, next.fadeInTime,
                                        next.hold))
                m_changeAsked = 1;
        }
    }
    tbActor::Update(dt);
}
