#include "cutscenes/StorybookSceneController.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "cutscenes/CastleDoorScene.h"
#include "cutscenes/TowerWindowScene.h"
#include "cutscenes/TreeDoorScene.h"
#include "cutscenes/VineDoorScene.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "npc/NPCEntity.h"
#include "objects/FloatingCrown.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundManager.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

using StorybookChange = StorybookSceneController::Change;

constexpr const char* kStorybookSceneFont = "fonts/pressStart_8.fnt";
constexpr const char* kStorybookSceneMenuTable = "loctext/menus.stb";
constexpr uint32 kStorybookSceneBlack = 0xFF000000u;
constexpr uint32 kStorybookSceneWhite = 0xFFFFFFFFu;
constexpr uint32 kStorybookSceneLineAlign = 12;
constexpr f32 kStorybookSceneBoxWidth = 32.0f;
constexpr f32 kStorybookSceneBoxHeight = 28.8f;
constexpr f32 kStorybookSceneLineSpacing = 0.5f;
constexpr f32 kStorybookSceneTextZ = -1.0f;
constexpr int32 kStorybookSceneTextPalettes[] = {97, 98, 99};
constexpr int32 kStorybookSceneMusicScene = 2;
constexpr int32 kStorybookSceneNoPalette = -1;
/// The body-swap setting whose value 2 crowns the figure, and the session flag that does too.
constexpr int32 kStorybookSceneCrownSetting = 5;
constexpr int32 kStorybookSceneCrownSettingValue = 2;
constexpr int32 kStorybookSceneCrownFlag = 258;
constexpr int32 kStorybookSceneExclamation = 12;
constexpr f32 kStorybookSceneExclamationHeight = 5.0f;

// The frame's bars, in tenths of the view's half size plus these insets.
constexpr f32 kStorybookSceneFrameTop = 3.2f;
constexpr f32 kStorybookSceneFrameTopInset = 1.92f;
constexpr f32 kStorybookSceneFrameBottom = 1.28f;
constexpr f32 kStorybookSceneFrameSide = 4.8f;

// Reveal stages.
constexpr f32 kStorybookSceneFirstWait = 1.0f;
constexpr f32 kStorybookSceneSecondWait = 1.0f;
constexpr f32 kStorybookSceneLineTime = 1.5f;
constexpr f32 kStorybookScenePressTimer = 10.0f;
constexpr f32 kStorybookSceneHold = 7.0f;
constexpr f32 kStorybookSceneFadeOut = 1.2f;

/// The talks: the state after them, their tweens (curve, seconds) and their passenger row.
struct StorybookTalk {
    int32 state;
    int32 next;
    uint32 curveA;
    f32 timeA;
    uint32 curveB;
    f32 timeB;
    int32 passengerRow;
    const char* key;
    f32 lineY;
};
constexpr StorybookTalk kStorybookTalks[] = {
    {GAMESTATE_ZVK_DADTALK_VUVAVARUV, GAMESTATE_ZVK_BALLOON_VUVAVARUV, 0, 0.4f, 0, 0.4f, 4, "zova_dtalk_vuvavaruv_1",
     -6.2f},
    {GAMESTATE_ZVK_DADTALK_VEVAVUZU, GAMESTATE_ZVK_BALLOON_VEVAVUZU, 0, 1.0f, 32, 0.75f, 5, "zova_dtalk_vevavuzu_1",
     -6.8f},
    {GAMESTATE_ZVK_DADTALK_HAWFEL, GAMESTATE_ZVK_BALLOON_HAWFEL, 32, 0.8f, 32, 1.0f, 6, "zova_dtalk_hawfel_1", -6.8f},
};
constexpr const char* kStorybookSceneOtherKey = "zova_dtalk_1";
constexpr f32 kStorybookSceneOtherLineY = -6.2f;

/// The boss introductions' ends: not skipped, then skipped.
struct StorybookBossEnd {
    int32 state;
    StorybookChange played;
    StorybookChange skipped;
};
constexpr StorybookBossEnd kStorybookBossEnds[] = {
    {GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV,
     {GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS, kTransition_WipeRightOpen, kTransition_WipeLeftClose, 1.0f, 1.5f, 0.3f},
     {GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS, kTransition_BoxOpen, kTransition_SidesClose, -1.0f, -1.0f, 0.0f}},
    {GAMESTATE_ZVK_BOSSINTRO_VEVAVUZU,
     {GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS, kTransition_WipeRightOpen, kTransition_WipeLeftClose, 1.0f, 1.5f, 0.3f},
     {GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS, kTransition_BoxOpen, kTransition_SidesClose, -1.0f, -1.0f, 0.0f}},
    {GAMESTATE_ZVK_BOSSINTRO_HAWFEL,
     {GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS, kTransition_BoxOpen, kTransition_SidesClose, -1.0f, -1.0f, 0.3f},
     {GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS, kTransition_BoxOpen, kTransition_SidesClose, -1.0f, -1.0f, 0.0f}},
    {GAMESTATE_ZVK_BOSSINTRO_HESMALIN,
     {GAMESTATE_ZVK_WORLD4_TOWER_4, kTransition_WipeRightOpen, kTransition_WipeLeftClose, 1.0f, 1.5f, 0.3f},
     {GAMESTATE_ZVK_WORLD4_TOWER_4, kTransition_BoxOpen, kTransition_SidesClose, -1.0f, -1.0f, 0.0f}},
};
/// Music of the boss introductions, by state from 96.
constexpr int32 kStorybookBossMusic[] = {11, 12, 12, 13};
constexpr int32 kStorybookTalkFadeOut = kTransition_WipeTopOpen;
constexpr int32 kStorybookTalkFadeIn = kTransition_SidesClose;

const StorybookTalk* StorybookFindTalk(int32 state) {
    for (const StorybookTalk& talk : kStorybookTalks) {
        if (talk.state == state) return &talk;
    }
    return nullptr;
}

bool s_storybookToldScripts = false;
bool s_storybookToldOutside = false;

void StorybookPlayMusic(int32 event) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sound.IsInitialised() || sound.GetSceneCount() <= kStorybookSceneMusicScene) return;
    if (sound.IsEventPlaying(event, kStorybookSceneMusicScene)) return;
    sound.Play(event, sound.GetScene(kStorybookSceneMusicScene));
}

tbAnimComponent* StorybookAnimOf(tbActor* actor) {
    const NPCEntity* npc = dynamic_cast<NPCEntity*>(actor);
    return npc ? npc->GetAnim() : nullptr;
}

void StorybookSetDepth(tbActor* actor, f32 depth) {
    if (tbAnimComponent* anim = StorybookAnimOf(actor)) anim->GetRenderObject().m_depthOffset = depth;
}

void StorybookSetFrame(tbActor* actor, int32 frame) {
    tbAnimComponent* anim = StorybookAnimOf(actor);
    if (anim && frame < anim->GetFrameCount()) anim->SetFrame(frame);
}

void StorybookBob(tbActor* actor, f32 x, f32 y) {
    if (tbAnimComponent* anim = StorybookAnimOf(actor)) anim->SetOffset(tbVector3(x, y, 0.0f));
}

void StorybookMove(tbActor* actor, f32 x, f32 y, f32 dt) {
    if (actor) actor->MoveByVelocity(tbVector3(x * dt, y * dt, 0.0f));
}

}  // namespace

bool StorybookSceneController::IsTalkState(int32 state) { return StorybookFindTalk(state) != nullptr; }

bool StorybookSceneController::IsBossIntroState(int32 state) {
    return state >= GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV && state <= GAMESTATE_ZVK_BOSSINTRO_HESMALIN;
}

const char* StorybookSceneController::GetTalkKey(int32 state) {
    const StorybookTalk* talk = StorybookFindTalk(state);
    return talk ? talk->key : kStorybookSceneOtherKey;
}

StorybookChange StorybookSceneController::GetEndChange(int32 state, bool skipped, int32 talkNext) {
    for (const StorybookBossEnd& end : kStorybookBossEnds) {
        if (end.state == state) return skipped ? end.skipped : end.played;
    }
    int32 next = talkNext;
    if (!IsTalkState(state)) {
        // A storybook level of no known state goes back to the hub, with the talks' fades.
        tbLogOnce(s_storybookToldOutside,
                  "StorybookSceneController: state %d is no storybook level; it ends at the hub\n", state);
        next = g_sessionManager.GetNextStateAfterStage(false);
    }
    if (skipped) return {next, kStorybookTalkFadeOut, kStorybookTalkFadeIn, -1.0f, -1.0f, 0.0f};
    return {next, kStorybookTalkFadeOut, kStorybookTalkFadeIn, 1.0f, 2.0f, 0.3f};
}

StorybookSceneController::StorybookSceneController(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(tbGameFlow::GetState()) {
    m_skip.m_anyButtonShows = true;
    m_skip.m_enabled = false;
    AddComponent(&m_skip, false);
    SetCullMode(kCull_Never);
    // A story scene's pages fill the screen: the players' read-outs stay out of them.
    PlayerUtil::SetActivePlayersHudFlags(true, true);

    m_isBossIntro = IsBossIntroState(m_state);
    if (gkWorld::Exists()) {
        gkWorld* world = gkWorld::GetInstance();
        world->SetMenuGateFlag(false);
        // Start is the skip prompt's here: it opens no pause menu.
        world->SetPauseAllowed(false);
        world->SetCountPlayTime(false);
    }
    m_ended = false;
    m_menuText.Load(kStorybookSceneMenuTable, tbPlatform::GetInstance().GetLanguage());

    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    TB_ASSERT(camera, "m_pEnv->GetCamera()");
    if (camera) {
        camera->SetPosition(position);
        camera->SetFollowTargets(false);
    }
    SetPosition(position);
    if (gkEnv* screen = dynamic_cast<gkEnv*>(env)) screen->MoveCameraTo(position);

    m_timeLeft = kTalkTime;
    m_textStage = 0;
    m_textTimer = 0.0f;
    if (tbRenderDevice::Exists()) {
        // Room for the four outlined rectangles.
        m_frame = new tbShapeDraw(&passHud, 0, kFrameLines);
        m_frame->SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
    }

    const StorybookTalk* talk = StorybookFindTalk(m_state);
    if (!m_isBossIntro) BuildLines(GetTalkKey(m_state), talk ? talk->lineY : kStorybookSceneOtherLineY);
    if (m_isBossIntro) {
        StorybookPlayMusic(kStorybookBossMusic[m_state - GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV]);
    } else {
        StorybookPlayMusic(kTalkMusic);
    }
    m_startDelay = kStartDelay;
    m_clock = 0.0f;
    if (m_isBossIntro) BuildScript(dynamic_cast<gkEnv*>(env));
}

void StorybookSceneController::BuildScript(gkEnv* screen) {
    if (!screen) {
        tbLogOnce(s_storybookToldScripts, "StorybookSceneController: no gameplay screen; only the skip ends state %d\n",
                  m_state);
        return;
    }
    switch (m_state) {
        case GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV: m_script = new CastleDoorScene(screen, this); break;
        case GAMESTATE_ZVK_BOSSINTRO_VEVAVUZU: m_script = new TreeDoorScene(screen, this); break;
        case GAMESTATE_ZVK_BOSSINTRO_HAWFEL: m_script = new VineDoorScene(screen, this); break;
        case GAMESTATE_ZVK_BOSSINTRO_HESMALIN: m_script = new TowerWindowScene(screen, this); break;
        default: return;
    }
    AddComponent(m_script, true);
}

StorybookSceneController::~StorybookSceneController() {
    delete m_frame;
    m_frame = nullptr;
}

void StorybookSceneController::BuildLines(const char* key, f32 y) {
    if (!tbRenderDevice::Exists()) return;
    const char* found = m_menuText.IsLoaded() ? m_menuText.GetString(key) : nullptr;
    const char* text = found ? found : key;
    auto makeText = [&](const char* shown) {
        auto* t = new tbTextComponent();
        t->Init(tbTextDef(&passMenu, kStorybookSceneFont)
                    .Content(shown)
                    .Colour(kStorybookSceneWhite)
                    .Box(true, kStorybookSceneBoxWidth, kStorybookSceneBoxHeight)
                    .Align(kStorybookSceneLineAlign));
        t->SetPosition(tbVector3(0.0f, y, kStorybookSceneTextZ));
        t->SetVisible(false);
        t->SetAlpha(0.0f);
        t->SetSpacing(kStorybookSceneLineSpacing);
        if (PaletteManager::Exists()) {
            tbTexture* palettes[3];
            for (int32 i = 0; i < 3; ++i)
                palettes[i] = PaletteManager::GetInstance()->GetPalette(kStorybookSceneTextPalettes[i], true);
            t->GetRenderObject().SetFadePalettes(palettes, 3);
        }
        return t;
    };
    tbTextComponent* measure = makeText(text);
    measure->Update(0.0f);
    const int32 lines = measure->GetLineCount();
    delete measure;
    // Lines past the twentieth are not shown.
    m_lineCount = lines < kMaxLines ? lines : kMaxLines;
    for (int32 i = 0; i < m_lineCount; ++i) {
        tbTextComponent* line = makeText(text);
        // Only line i, at its own row of the whole text.
        line->SetFirstVisibleLine(uint32(i));
        line->GetRenderObject().SetVisibleLineCount(1);
        line->SetRelativeLinePlacement(false);
        line->Relayout();
        m_lines[i] = line;
        AddComponent(line, true);
    }
}

tbActor* StorybookSceneController::FindNpc(const char* name) const {
    tbActor* found[kMaxNpcs] = {};
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    const uint32 count = env->FindActorsByType(kMaxNpcs, found, NPCEntity::kTypeKey);
    const uint32 hash = tbHash::HashString(name);
    for (uint32 i = 0; i < count; ++i) {
        const tbSpawnPoint* point = found[i]->GetSpawnPoint();
        if (point && point->GetNameHash() == hash) return found[i];
    }
    return nullptr;
}

void StorybookSceneController::SetUpZova(bool crownNear) {
    tbAnimComponent* anim = StorybookAnimOf(m_zova);
    if (!anim) return;
    const int32 palette = HeroTypeDefs::GetPaletteIndex(g_saveSlot.uPlayerType, g_saveSlot.uPlayerArmor, 0, true, -1);
    if (palette != kStorybookSceneNoPalette && PaletteManager::Exists())
        anim->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(palette, true);
    const bool flag = g_sessionManager.IsFlagSet(kStorybookSceneCrownFlag);
    if (BodySwap::GetVariantSetting(kStorybookSceneCrownSetting, 0) != kStorybookSceneCrownSettingValue && !flag)
        return;
    auto* crown = new (std::nothrow) FloatingCrown(anim, nullptr, FloatingCrown::kKind_Baron);
    if (!crown) return;
    m_zova->AddComponent(crown, true);
    crown->SetShown(true);
    if (crown->GetAnim()) {
        crown->GetAnim()->SetVisible(true);
        if (!flag) crown->GetAnim()->GetRenderObject().m_palette = anim->GetRenderObject().m_palette;
    }
    if (crownNear) crown->SetExtraOffset(flag ? tbVector3(0.0f, 0.3f, 0.1f) : tbVector3(0.0f, 0.3f, 10.0f));
}

void StorybookSceneController::SetUpActors() {
    m_setUp = true;
    const StorybookTalk* talk = StorybookFindTalk(m_state);
    if (!talk) return;
    m_nextState = talk->next;
    m_tweenA.Start(talk->curveA, talk->timeA);
    m_tweenB.Start(talk->curveB, talk->timeB);
    m_zova = FindNpc("zvk");
    StorybookSetDepth(m_zova, -0.15f);
    SetUpZova(m_state == GAMESTATE_ZVK_DADTALK_VUVAVARUV);
    if (m_state == GAMESTATE_ZVK_DADTALK_VUVAVARUV) {
        m_pa = FindNpc("kp");
        StorybookSetDepth(m_pa, -0.1f);
        StorybookSetFrame(m_pa, 1);
        m_guard1 = FindNpc("g1");
        StorybookSetDepth(m_guard1, 0.1f);
        m_guard2 = FindNpc("g2");
        StorybookSetDepth(m_guard2, 0.15f);
        StorybookSetFrame(m_guard2, 1);
    } else if (m_state == GAMESTATE_ZVK_DADTALK_HAWFEL) {
        m_hawfel = FindNpc("hawfel");
        StorybookSetDepth(m_hawfel, -0.1f);
        m_bounce = tbVector3(9.0f, 9.0f, 0.0f);
    }
    // The next balloon scene carries this talk's passenger.
    const char* passenger = ZovaDefines::GetConditionRow(talk->passengerRow).bundle;
    if (passenger && passenger[0] && g_sessionManager.FindRopeBalloon(passenger) < 0)
        g_sessionManager.AddRopeBalloon(passenger, nullptr, 0, 0, 0);
}

void StorybookSceneController::UpdateTalk100(f32 dt) {
    const f32 t = m_timeLeft, c = m_clock;
    if (t > 3.75f) {
        const f32 bob = -0.4f * std::sin(1.4f * c);
        StorybookBob(m_zova, 0.0f, bob);
        StorybookBob(m_guard1, 0.0f, bob);
    } else {
        m_tweenB.Update(dt);
        StorybookMove(m_zova, 30.0f * m_tweenB.m_value, 0.0f, dt);
        StorybookMove(m_guard1, 30.0f * m_tweenB.m_value, 0.0f, dt);
    }
    if (t > 4.25f) {
        const f32 bob = 0.25f * std::sin(1.1f * c + 0.5f);
        StorybookBob(m_pa, 0.0f, bob);
        StorybookBob(m_guard2, 0.0f, bob);
    } else {
        m_tweenA.Update(dt);
        StorybookMove(m_pa, 30.0f * m_tweenA.m_value, 0.0f, dt);
        StorybookMove(m_guard2, 30.0f * m_tweenA.m_value, 0.0f, dt);
    }
}

void StorybookSceneController::UpdateTalk101(f32 dt) {
    const f32 t = m_timeLeft, c = m_clock;
    if (t <= 4.25f) m_tweenA.Update(dt);
    tbActor* npcs[kMaxNpcs] = {};
    const uint32 count = GetEnv() ? GetEnv()->FindActorsByType(kMaxNpcs, npcs, NPCEntity::kTypeKey) : 0;
    const uint32 tr = tbHash::HashString("tr"), tr1 = tbHash::HashString("tr1");
    if (t <= 2.0f) {
        if (!m_alertShown) {
            m_alertShown = true;
            for (uint32 i = 0; i < count; ++i) {
                const tbSpawnPoint* point = npcs[i]->GetSpawnPoint();
                if (!point || point->GetNameHash() != tr1) continue;
                auto* npc = dynamic_cast<NPCEntity*>(npcs[i]);
                if (!npc) continue;
                npc->PlaySequence("idleRight", -1);
                const tbVector3 at = npc->GetPosition() + tbVector3(0.0f, kStorybookSceneExclamationHeight, 0.0f);
                if (auto* alert =
                        new (std::nothrow) AnimEffect(GetEnv(), at, kStorybookSceneExclamation, npc->IsFacingLeft()))
                    GetEnv()->AddActor(alert);
            }
        }
        m_tweenB.Update(dt);
    }
    for (uint32 i = 0; i < count; ++i) {
        const tbSpawnPoint* point = npcs[i]->GetSpawnPoint();
        const uint32 name = point ? point->GetNameHash() : 0;
        if (name == tr || name == tr1) {
            if (m_tweenB.m_value == 0.0f) {
                StorybookBob(npcs[i], 0.5f * std::sin(c + 0.5f), 0.1f * std::sin(5.0f * c + 0.5f));
            } else {
                StorybookMove(npcs[i], 20.0f * m_tweenB.m_value, 0.0f, dt);
            }
        } else if (m_tweenA.m_value == 0.0f) {
            StorybookBob(npcs[i], 2.0f * std::sin(0.25f * c + 0.5f), 0.25f * std::sin(1.1f * c + 0.5f));
        } else {
            StorybookMove(npcs[i], 10.0f * m_tweenA.m_value, 0.0f, dt);
        }
    }
}

void StorybookSceneController::UpdateTalk102(f32 dt) {
    if (tbAnimComponent* anim = StorybookAnimOf(m_hawfel)) anim->GetRenderObject().m_paletteCyclePhase -= 0.8f * dt;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (m_timeLeft > 2.0f) {
        if (camera && m_zova) {
            const f32 y = m_zova->GetPosition().y;
            if ((m_bounce.y > 0.0f && camera->IsAboveView(y, -5.0f, 1.0f, true)) ||
                (m_bounce.y < 0.0f && camera->IsBelowView(y, -11.0f, 1.0f, true))) {
                m_bounce.y = -m_bounce.y;
            }
        }
        if (camera && m_hawfel) {
            const f32 x = m_hawfel->GetPosition().x;
            if ((m_bounce.x > 0.0f && camera->IsRightOfView(x, -6.0f, 1.0f, true)) ||
                (m_bounce.x < 0.0f && camera->IsLeftOfView(x, -6.0f, 1.0f, true))) {
                m_bounce.x = -m_bounce.x;
                if (m_zova) m_zova->FlipFacing();
                m_hawfel->FlipFacing();
            }
        }
        StorybookMove(m_zova, m_bounce.x, m_bounce.y, dt);
        StorybookMove(m_hawfel, m_bounce.x, m_bounce.y, dt);
        return;
    }
    m_tweenA.Update(dt);
    m_tweenB.Update(dt);
    if (m_hawfel && GetEnv()) {
        const f32 mirror = m_hawfel->IsFacingLeft() ? -1.0f : 1.0f;
        const f32 direction = IsFacingLeft() ? 1.0f : -1.0f;
        const tbVector3 at = m_hawfel->GetPosition();
        DebrisEffect::SpawnRandomPiece(GetEnv(), at + tbVector3(-2.8f * mirror, 0.0f, 0.0f), direction, 5.0f, 0.0f,
                                       0.333f, true, nullptr);
        DebrisEffect::SpawnRandomPiece(GetEnv(), at + tbVector3(0.0f, -0.8f, 0.0f), direction, 5.0f, 0.0f, 0.333f, true,
                                       nullptr);
    }
    StorybookMove(m_zova, 16.0f * m_tweenA.m_value, 16.0f * m_tweenB.m_value, dt);
    StorybookMove(m_hawfel, 16.0f * m_tweenA.m_value, 16.0f * m_tweenB.m_value, dt);
}

void StorybookSceneController::UpdateMotion(f32 dt) {
    switch (m_state) {
        case GAMESTATE_ZVK_DADTALK_VUVAVARUV: UpdateTalk100(dt); break;
        case GAMESTATE_ZVK_DADTALK_VEVAVUZU: UpdateTalk101(dt); break;
        case GAMESTATE_ZVK_DADTALK_HAWFEL: UpdateTalk102(dt); break;
        default: break;
    }
}

bool StorybookSceneController::FacePressed() const {
    // A talk without player 0's controller hears no face button.
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (!controller) return false;
    return controller->ActionPressed("buttonA") != 0.0f || controller->ActionPressed("buttonB") != 0.0f ||
           controller->ActionPressed("buttonC") != 0.0f;
}

void StorybookSceneController::UpdateReveal(f32 dt) {
    m_textTimer += dt;
    switch (m_textStage) {
        case 0:
            if (m_textTimer > kStorybookSceneFirstWait) {
                m_textStage = 1;
                m_textTimer = 0.0f;
            }
            break;
        case 1:
            if (m_textTimer > kStorybookSceneSecondWait) {
                for (int32 i = 0; i < m_lineCount; ++i) m_lines[i]->SetVisible(true);
                m_textStage = 2;
                m_textTimer = 0.0f;
            }
            break;
        case 2:
            if (FacePressed()) m_textTimer = kStorybookScenePressTimer;
            for (int32 i = 0; i < m_lineCount; ++i) {
                const f32 opacity =
                    i < m_lineShown ? 1.0f : (i == m_lineShown ? ClampF(m_textTimer, 0.0f, 1.0f) : 0.0f);
                m_lines[i]->SetAlpha(opacity);
            }
            if (m_textTimer > kStorybookSceneLineTime) {
                m_textTimer = 0.0f;
                ++m_lineShown;
                if (m_lineShown >= m_lineCount) m_textStage = 3;
            }
            break;
        case 3:
            if (m_textTimer > kStorybookSceneHold) {
                m_textStage = 4;
                m_textTimer = 0.0f;
            }
            break;
        case 4: {
            const f32 opacity = 1.0f - ClampF(m_textTimer / kStorybookSceneFadeOut, 0.0f, 1.0f);
            for (int32 i = 0; i < m_lineCount; ++i) m_lines[i]->SetAlpha(opacity);
            if (m_textTimer > kStorybookSceneFadeOut) {
                m_textStage = 5;
                m_textTimer = 0.0f;
            }
            break;
        }
        default: break;
    }
}

void StorybookSceneController::UpdateFrameAndText(f32 dt) {
    if (m_frame && tbRenderDevice::Exists()) {
        int32 w = 0, h = 0;
        tbRenderDevice::GetInstance()->GetGameResolution(&w, &h);
        const f32 hw = f32(w) * 0.5f * 0.1f, hh = f32(h) * 0.5f * 0.1f;
        const f32 rects[4][4] = {
            {-hw, hh + kStorybookSceneFrameTop, hw, hh - kStorybookSceneFrameTopInset},
            {-hw, -kStorybookSceneFrameBottom, hw, -hh},
            {-hw, -hh, kStorybookSceneFrameSide - hw, hh},
            {hw, -hh, hw - kStorybookSceneFrameSide, hh},
        };
        for (const auto& r : rects) {
            const tbVector3 corners[4] = {tbVector3(r[0], r[1], 0.0f), tbVector3(r[2], r[1], 0.0f),
                                          tbVector3(r[2], r[3], 0.0f), tbVector3(r[0], r[3], 0.0f)};
            m_frame->AddQuadShape(corners, kStorybookSceneBlack, false);
        }
        m_frame->Update(dt);
    }
    UpdateReveal(dt);
}

void StorybookSceneController::Update(float dt) {
    PlayerUtil::SetInputEnabledAllActive(false);
    m_clock += dt;
    if (m_startDelay > 0.0f) {
        m_startDelay -= dt;
        if (m_startDelay <= 0.0f) SetUpActors();
    } else if (m_setUp) {
        UpdateMotion(dt);
    }
    if (!m_isBossIntro) UpdateFrameAndText(dt);
    if (!IsDestroyPending() && m_clock > kSkipFrom) {
        m_skip.m_enabled = DialogueManager::GetInstance().IsFinished() && !tbGameFlow::IsChangingState() && !m_ended;
        if (m_skip.m_enabled && m_skip.m_skipRequested) {
            m_skip.m_skipRequested = false;
            m_skip.m_enabled = false;
            EndScene(true);
        }
    }
    m_timeLeft -= dt;
    if (!m_isBossIntro && m_clock > kMusicStopFrom) {
        tbSoundManager& sound = tbSoundManager::GetInstance();
        if (sound.IsInitialised() && sound.GetSceneCount() > kStorybookSceneMusicScene)
            sound.StopEvent(kTalkMusic, kStorybookSceneMusicScene, true);
    }
    if (m_timeLeft <= 0.0f && !tbGameFlow::IsChangingState() && !m_isBossIntro) EndScene(false);
    tbActor::Update(dt);
}

void StorybookSceneController::EndScene(bool skipped) {
    if (m_ended) return;
    m_ended = true;
    const StorybookChange change = GetEndChange(m_state, skipped, m_nextState);
    if (!skipped && !m_isBossIntro && gkWorld::Exists()) gkWorld::GetInstance()->ReleaseTransitionHold();
    tbGameFlow::ChangeState(change.state, change.fadeOut, change.fadeIn, change.fadeOutTime, change.fadeInTime,
                            change.hold);
}
