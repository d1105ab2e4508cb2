#include "cutscenes/CameraController.h"

#include <new>

#include "anim/tbSplineComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "cutscenes/CinemaEvent.h"
#include "cutscenes/CinemaSceneTable.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

/// The hub levels hold the same spawn point; there it builds nothing.
constexpr int32 kCameraControllerHubStates[] = {GAMESTATE_VILLAGE, GAMESTATE_TOWER_HUB, GAMESTATE_VEVAVUZU_ZOVA,
                                                GAMESTATE_DREAM_SEQUENCE};

/// Each hero's ending, level after level; a level outside its list goes on to the list's second.
constexpr int32 kAlchemistEnding[] = {
    GAMESTATE_CINEMA_ENDING_FLYBY_START,  GAMESTATE_CINEMA_ENDING_FLYBY_PR, GAMESTATE_CINEMA_ENDING_FLYBY_TR,
    GAMESTATE_CINEMA_ENDING_FLYBY_DV,     GAMESTATE_CINEMA_ENDING_FLYBY_IW, GAMESTATE_CINEMA_ENDING_FLYBY_AL,
    GAMESTATE_CINEMA_ENDING_FLYBY_LC,     GAMESTATE_CINEMA_ENDING_D4D,      GAMESTATE_CINEMA_ENDING_FLYBY_CT,
    GAMESTATE_CINEMA_ENDING_FLYBY_END,    GAMESTATE_CINEMA_ENDING_FLYBY_FM, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE,
    GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST};
constexpr int32 kReaperEnding[] = {
    GAMESTATE_CINEMA_ENDING_FLYBY_START, GAMESTATE_CINEMA_ENDING_FLYBY_PR,  GAMESTATE_CINEMA_ENDING_FLYBY_TR,
    GAMESTATE_CINEMA_ENDING_FLYBY_DV,    GAMESTATE_CINEMA_ENDING_FLYBY_IW,  GAMESTATE_CINEMA_ENDING_FLYBY_FM,
    GAMESTATE_CINEMA_ENDING_FLYBY_AL,    GAMESTATE_CINEMA_ENDING_FLYBY_LC,  GAMESTATE_CINEMA_ENDING_ARMORY,
    GAMESTATE_CINEMA_ENDING_FLYBY_CT,    GAMESTATE_CINEMA_ENDING_FLYBY_END, GAMESTATE_CINEMA_ENDING_VILLAGE,
    GAMESTATE_CINEMA_ENDING_CORONATION,  GAMESTATE_CINEMA_ENDING_LOCKET,    GAMESTATE_SEPIA_POST};
constexpr int32 kKingEnding[] = {GAMESTATE_CINEMA_ENDING_FLYBY_START,    GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE,
                                 GAMESTATE_CINEMA_ENDING_FLYBY_TR,       GAMESTATE_CINEMA_ENDING_ARMORY,
                                 GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB, GAMESTATE_CINEMA_ENDING_FLYBY_IW,
                                 GAMESTATE_CINEMA_ENDING_FLYBY_LAURELS,  GAMESTATE_CINEMA_ENDING_FLYBY_ZVK_HOUSE,
                                 GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL,   GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE,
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

constexpr CameraController::Change kToCampfire = {
    GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, 18, 19, 3.0f, 3.0f, 1.0f, false, false, false};
constexpr CameraController::Change kToCredits = {
    GAMESTATE_MENU_CREDITS, kTransition_BarsOpen, kTransition_SidesClose, 1.0f, 3.0f, 1.5f, false, true, false};
constexpr CameraController::Change kToSplash = {
    GAMESTATE_MENU_SPLASH, kTransition_Cut, kTransition_WipeTopClose, -1.0f, 2.0f, 1.0f, false, false, false};
constexpr CameraController::Change kToSepia = {
    GAMESTATE_SEPIA_POST, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f, false, false, true};

// The texts: the title near the top of the view, the description under it, a black box behind.
constexpr const char* kCameraControllerFont = "fonts/pressStart_8.fnt";
constexpr const char* kCameraControllerMenuTable = "loctext/menus.stb";
constexpr uint32 kCameraControllerWhite = 0xFFFFFFFFu;
constexpr uint32 kCameraControllerBlack = 0xFF000000u;
constexpr uint32 kCameraControllerTextAlign = 0x14;
constexpr f32 kCameraControllerTitleY = 11.4f;
constexpr f32 kCameraControllerTitleZ = -0.1f;
constexpr f32 kCameraControllerDescBelow = 1.2f;
constexpr f32 kCameraControllerBoxLeft = -20.0f;
constexpr f32 kCameraControllerBoxBottom = 8.7f;
constexpr f32 kCameraControllerBoxRight = 20.0f;
constexpr f32 kCameraControllerBoxTop = 12.0f;
constexpr int32 kCameraControllerDescPalette = 97;
constexpr uint32 kCameraControllerTitleCurve = 40;
constexpr f32 kCameraControllerTitleTime = 1.0f;
/// Languages whose glyphs stand taller: the texts move up a little.
constexpr int32 kCameraControllerTallLanguages[] = {9, 10, 11};
constexpr f32 kCameraControllerTallTitleLift = 0.3f;
constexpr f32 kCameraControllerTallDescLift = 0.1f;

// Sound.
constexpr int32 kCameraControllerMusicScene = 2;
constexpr int32 kCameraControllerEffectScene = 0;
constexpr int32 kCameraControllerCampfireMusic = 13;
constexpr int32 kCameraControllerKingCampfireMusic = 11;
/// The camp fire's music goes once the credits' fade has held this long past the stop time.
constexpr f32 kCameraControllerCampfireMusicStop = -3.016f;

// The sepia flashback's fades.
constexpr int32 kCameraControllerSepiaOutKind = kTransition_RandomBlindsOpen;
constexpr f32 kCameraControllerSepiaOutTime = 2.0f;
constexpr int32 kCameraControllerSepiaInKind = kTransition_RandomBlindsClose;
constexpr f32 kCameraControllerSepiaInTime = 3.0f;
constexpr f32 kCameraControllerSepiaInDelay = 1.0f;
constexpr uint32 kCameraControllerSepiaColour = 0xFFB4E0FCu;
constexpr int32 kCameraControllerSepiaChime = 163;

// The alchemist's opening and camp-fire levels hold the camera in the controller's room.
constexpr f32 kCameraControllerRoomHeight = 31.2f;
constexpr f32 kCameraControllerStartRoomHeight = 83.2f;
constexpr f32 kCameraControllerStartRoomWiden = 72.8f;

bool CameraControllerInRange(int32 state, int32 first, int32 last) { return state >= first && state <= last; }

tbSoundManager* CameraControllerSound() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    return sound.IsInitialised() && sound.GetSceneCount() > kCameraControllerMusicScene ? &sound : nullptr;
}

void CameraControllerSetEffectsVolume(f32 volume) {
    if (tbSoundManager* sound = CameraControllerSound()) {
        if (tbSoundScene* scene = sound->GetScene(kCameraControllerEffectScene)) scene->SetVolume(volume);
    }
}

}  // namespace

CameraController::CameraController(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_cameraTarget(this), m_state(tbGameFlow::GetState()) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_skip, false);
    SetCullMode(kCull_Never);
    for (int32 hub : kCameraControllerHubStates) {
        if (m_state == hub) {
            m_removed = 1;
            SetFlag(kFlag_DestroyPending);
            return;
        }
    }
    m_hero = g_saveSlot.uPlayerType;
    // The skip prompt is offered once the level has settled.
    m_skip.m_enabled = false;
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetCountPlayTime(false);
    m_menuText.Load(kCameraControllerMenuTable, tbPlatform::GetInstance().GetLanguage());

    TB_ASSERT(env && env->GetGameCamera(), "m_pEnv->GetCamera()");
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

    MakeTexts();
    if (spawnPoint && spawnPoint->HasProperty("STOPTIME")) m_stopTime = spawnPoint->GetPropertyFloat("STOPTIME", 0.0f);
    if (spawnPoint && spawnPoint->HasProperty("STARTTIME"))
        m_startTime = spawnPoint->GetPropertyFloat("STARTTIME", 0.0f);

    SetUpAlchemistView(m_state);
    ShowTexts(m_hero, m_state);

    m_scene = CinemaSceneTable::Build(m_state, m_hero, screen, this, position);
    if (m_scene) AddComponent(m_scene, true);
    StartTheme(m_hero, m_state);
}

CameraController::~CameraController() {
    // A controller that removed itself in a hub made no box, texts or theme.
    if (m_removed) return;
    if (tbSoundManager* sound = CameraControllerSound()) {
        if (CameraControllerInRange(m_state, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, GAMESTATE_CINEMA_ENDING_LOCKET)) {
            const int32 music =
                m_hero == kPlayerType_Zova ? kCameraControllerKingCampfireMusic : kCameraControllerCampfireMusic;
            sound->StopEvent(music, kCameraControllerMusicScene, true);
        }
        if (!KeepsTheme(tbGameFlow::GetNextState())) {
            sound->StopEvent(ThemeOf(m_hero), kCameraControllerMusicScene, true);
            CameraControllerSetEffectsVolume(g_saveRecord.fVolumeSfx);
        }
    }
    delete m_box;
    m_box = nullptr;
}

void CameraController::MakeTexts() {
    if (!tbRenderDevice::Exists()) return;
    tbVector3 o;
    tbRenderDevice::GetInstance()->GetScreenOffset(&o);
    const bool tall = [] {
        const int32 language = tbPlatform::GetInstance().GetLanguage();
        for (int32 l : kCameraControllerTallLanguages) {
            if (l == language) return true;
        }
        return false;
    }();
    auto makeText = [this](const tbVector3& at) {
        auto* text = new tbTextComponent();
        text->Init(tbTextDef(&passHud, kCameraControllerFont)
                       .Content("a")
                       .Colour(kCameraControllerWhite)
                       .Align(kCameraControllerTextAlign));
        text->SetPosition(at);
        text->SetVisible(false);
        AddComponent(text, true);
        return text;
    };
    tbVector3 titleAt(o.x, o.y + kCameraControllerTitleY, o.z + kCameraControllerTitleZ);
    tbVector3 descAt(titleAt.x, titleAt.y - kCameraControllerDescBelow, titleAt.z);
    if (tall) {
        titleAt.y += kCameraControllerTallTitleLift;
        descAt.y += kCameraControllerTallDescLift;
    }
    m_title = makeText(titleAt);
    m_desc = makeText(descAt);
    if (PaletteManager::Exists()) {
        tbTexture* palette = PaletteManager::GetInstance()->GetPalette(kCameraControllerDescPalette, true);
        if (palette) m_desc->GetRenderObject().SetFadePalettes(&palette, 1);
    }
    m_box = new tbShapeDraw(&passHud, 0, kBoxLines);
    m_box->SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
}

void CameraController::SetUpAlchemistView(int32 state) {
    if (m_hero == kPlayerType_Devove) {
        if (state == GAMESTATE_CINEMA_ENDING_FLYBY_LC || state == GAMESTATE_CINEMA_ENDING_FLYBY_DV) {
            // These two scenes draw over the world's texts; theirs go on top.
            if (m_box) m_box->SetRenderPass(&passMenu);
            if (m_title) m_title->SetRenderPass(&passMenu);
            if (m_desc) m_desc->SetRenderPass(&passMenu);
        }
    }
    const bool held = m_hero == kPlayerType_Devove &&
                      (state == GAMESTATE_CINEMA_ENDING_FLYBY_START || state == GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE ||
                       state == GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST);
    if (!held) return;
    // The camera stays in the room it starts in, grown upward for the scene.
    if (m_path) m_path->SetFrozen(true);
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    camera->InvertRooms();
    const tbGameCamera::Room* room = camera->FindRoomAtPoint(GetPosition());
    if (room) {
        const tbVector3 c = room->m_box.GetCenterRef();
        const tbVector3 h = room->m_box.GetHalfExtentsRef();
        f32 left = c.x - h.x;
        const f32 right = c.x + h.x, bottom = c.y - h.y;
        f32 top = bottom + kCameraControllerRoomHeight;
        if (state == GAMESTATE_CINEMA_ENDING_FLYBY_START) {
            top = bottom + kCameraControllerStartRoomHeight;
            left -= kCameraControllerStartRoomWiden;
        }
        camera->SetBoundsOverride(tbShape(tbVector3(0.5f * (left + right), 0.5f * (top + bottom), c.z),
                                          0.5f * (right - left), 0.5f * (top - bottom), h.z));
        camera->SetUseBoundsOverride(true);
    }
    m_cameraTarget.m_enabled = 1;
    // The screen's next room check keeps this override instead of taking the room back.
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) screen->SetKeepBoundsOnce(true);
}

void CameraController::ShowTexts(uint32 hero, int32 state) {
    const CinemaSceneTable::Row* row = CinemaSceneTable::FindVignette(state, hero);
    m_textDelay = row ? row->textDelay : 0.0f;
    m_titleTween.Start(kCameraControllerTitleCurve, kCameraControllerTitleTime);
    if (m_textDelay > 0.0f) m_descAlpha = 0.0f;
    if (!row || !row->titleKey) return;
    m_showTexts = 1;
    m_hasDesc = row->descKey ? 1 : 0;
    auto setText = [this](tbTextComponent* text, const char* key) {
        if (!text) return;
        const char* found = m_menuText.IsLoaded() ? m_menuText.GetString(key) : nullptr;
        const char* shown = BodySwap::ApplyPronouns(found ? found : key);
        text->SetText(shown ? shown : key);
        text->SetVisible(true);
    };
    setText(m_title, row->titleKey);
    if (m_title) m_title->SetColor(row->titleColour);
    if (row->descKey) setText(m_desc, row->descKey);
    if (m_title) {
        tbVector3 at = m_title->GetPosition();
        at.y -= kTitleRise;
        m_title->SetPosition(at);
        m_titleBase = at;
    }
}

void CameraController::StartTheme(uint32 hero, int32 state) {
    if (!PlaysTheme(state)) return;
    tbSoundManager* sound = CameraControllerSound();
    if (!sound) return;
    const int32 theme = ThemeOf(hero);
    if (!sound->IsEventPlaying(theme, kCameraControllerMusicScene)) {
        sound->Play(theme, sound->GetScene(kCameraControllerMusicScene));
        CameraControllerSetEffectsVolume(0.0f);
    } else if (hero == kPlayerType_Zova && state == GAMESTATE_CINEMA_ENDING_FLYBY_START) {
        CameraControllerSetEffectsVolume(0.0f);
    }
}

int32 CameraController::ThemeOf(uint32 hero) {
    switch (hero) {
        case kPlayerType_Devove: return 540;
        case kPlayerType_Devedid: return 763;
        case kPlayerType_Zova: return 668;
        default: return 24;
    }
}

bool CameraController::PlaysTheme(int32 state) {
    return CameraControllerInRange(state, GAMESTATE_CINEMA_ENDING_FLYBY_START, GAMESTATE_CINEMA_ENDING_FLYBY_END) ||
           CameraControllerInRange(state, GAMESTATE_CINEMA_ENDING_CORONATION, GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB);
}

bool CameraController::KeepsTheme(int32 next) {
    return CameraControllerInRange(next, GAMESTATE_CINEMA_ENDING_FLYBY_START, GAMESTATE_CINEMA_ENDING_FLYBY_END) ||
           CameraControllerInRange(next, GAMESTATE_CINEMA_ENDING_CORONATION, GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL);
}

void CameraController::StopPath() {
    if (m_path) m_path->SetFrozen(true);
}

bool CameraController::IsPathStopped() const { return !m_path || m_path->IsFrozen(); }

void CameraController::OnPathEnd(bool reachedEnd, void* controller) {
    auto* self = static_cast<CameraController*>(controller);
    if (!self) return;
    EntitySplineComponent::OnPathEnd(reachedEnd, self->m_path);
    if (self->m_acceptPathEnd) self->m_pathFinished = reachedEnd ? 1 : 0;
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
    if (hero == kPlayerType_Devedid && state == GAMESTATE_CINEMA_ENDING_LOCKET) return kToSepia;
    // The last level of an ending waits for a button to leave; should its path end it all the
    // same, the ending goes where that button goes rather than past the end of its list.
    if (state == GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST || state == GAMESTATE_SEPIA_POST) {
        static bool s_toldLast = false;
        tbLogOnce(s_toldLast, "CameraController: the ending's last level %d ran out by itself; on to the splash\n",
                  state);
        return kToSplash;
    }

    Change next = {state + 1, 9, 12, -1.0f, -1.0f, 0.3f, true, false, false};
    const CameraControllerSequence ending = EndingOf(hero);
    if (ending.states) {
        next.state = ending.states[1];
        for (int32 i = 0; i + 1 < ending.count; ++i) {
            if (ending.states[i] == state) next.state = ending.states[i + 1];
        }
    }
    return next;
}

CameraController::Change CameraController::SkipChange(int32 state) {
    switch (state) {
        case GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST:
        case GAMESTATE_SEPIA_POST: return kToSplash;
        case GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE: return kToCredits;
        case GAMESTATE_CINEMA_ENDING_LOCKET: return kToSepia;
        default: return kToCampfire;
    }
}

void CameraController::GoToSepiaPost() {
    auto* out = new tbGameFlowTransitionFade(kCameraControllerSepiaOutKind, kCameraControllerSepiaOutTime, 0.0f);
    // The second fade waits at the cover before it uncovers the flashback.
    auto* in = new tbGameFlowTransitionFade(kCameraControllerSepiaInKind, kCameraControllerSepiaInTime,
                                            kCameraControllerSepiaInDelay);
    out->SetColor(kCameraControllerSepiaColour);
    in->SetColor(kCameraControllerSepiaColour);
    if (tbSoundManager* sound = CameraControllerSound())
        sound->Play(kCameraControllerSepiaChime, sound->GetScene(kCameraControllerEffectScene));
    tbGameFlow::ChangeStateWithTransitions(GAMESTATE_SEPIA_POST, out, in);
}

bool CameraController::RequestChange(const Change& change) {
    if (change.sepia) {
        GoToSepiaPost();
        return true;
    }
    if (change.releaseHold && gkWorld::Exists()) gkWorld::GetInstance()->ReleaseTransitionHold();
    if (change.stepwise) tbGameFlow::SetStepwiseChange(true);
    return tbGameFlow::ChangeState(change.state, change.fadeOut, change.fadeIn, change.fadeOutTime, change.fadeInTime,
                                   change.hold) != 0;
}

void CameraController::UpdateTexts(f32 dt) {
    if (!m_showTexts) return;
    if (m_box) {
        tbVector3 o;
        if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&o);
        const tbVector3 lo(o.x + kCameraControllerBoxLeft, o.y + kCameraControllerBoxBottom, o.z);
        const tbVector3 hi(kCameraControllerBoxRight, kCameraControllerBoxTop, 0.0f);
        const tbVector3 half = (hi - lo) * 0.5f;
        m_box->AddRect(tbShape((lo + hi) * 0.5f, half.x, half.y, half.z), kCameraControllerBlack, false);
        m_box->Update(dt);
    }
    if (m_textDelay > 0.0f) {
        if (m_desc) m_desc->SetAlpha(0.0f);
        m_textDelay -= dt;
        if (m_textDelay <= 0.0f) {
            m_textDelay = 0.0f;
            m_descAlpha = 0.001f;
        }
    }
    if (m_descAlpha > 0.0f && m_descAlpha <= 1.0f && m_hasDesc) {
        m_titleTween.Update(dt);
        m_titleRise = m_titleTween.m_value * kTitleRise;
        if (m_title) m_title->SetPosition(m_titleBase + tbVector3(0.0f, m_titleRise, 0.0f));
        if (m_titleTween.m_value >= 0.5f) {
            m_descAlpha += dt * kDescFadeRate;
            if (m_desc) m_desc->SetAlpha(m_descAlpha < 1.0f ? m_descAlpha : 1.0f);
        }
    }
}

void CameraController::Update(float dt) {
    if (IsDestroyPending()) return;
    if (m_startTime > 0.0f && m_path && m_path->GetMover()) {
        m_path->GetMover()->SetPaused(true);
        m_startTime -= dt;
        if (m_startTime <= 0.0f) m_path->GetMover()->SetPaused(false);
    }
    if (GetClock() > kSkipFrom) {
        m_skip.m_enabled = DialogueManager::GetInstance().IsFinished() && !tbGameFlow::HasTransition();
        if (m_skip.m_skipRequested && !m_changeAsked) {
            m_skip.m_skipRequested = false;
            m_skip.m_enabled = false;
            if (RequestChange(SkipChange(m_state))) m_changeAsked = 1;
        }
    }
    UpdateTexts(dt);
    if (m_state == GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE && tbGameFlow::IsFadeHolding() &&
        m_stopTime <= kCameraControllerCampfireMusicStop) {
        if (tbSoundManager* sound = CameraControllerSound())
            sound->StopEvent(kCameraControllerCampfireMusic, kCameraControllerMusicScene, true);
    }
    if (m_pathFinished) {
        m_stopTime -= dt;
        if (m_stopTime <= 0.0f && !tbGameFlow::IsChangingState() && !m_changeAsked) {
            if (RequestChange(NextChange(m_state, m_hero))) m_changeAsked = 1;
        }
    }
    tbActor::Update(dt);
}
