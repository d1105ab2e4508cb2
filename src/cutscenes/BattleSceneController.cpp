#include "cutscenes/BattleSceneController.h"

#include <cstdio>
#include <new>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "cutscenes/BattleStoryScenes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "objects/LevelObjectUtil.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "player/Player.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr const char* kBattleOpponentMarker = "enemy_%i";
constexpr int32 kBattleOpponentPoseState = CinemaEventBattle::kFighterPoseState;
/// The adventure fights the computer slots after the story fighter's.
constexpr int32 kFirstOpponentSlot = 1;
constexpr int32 kBattleLeaveFadeOut = kTransition_WipeLeftOpen;
constexpr int32 kBattleLeaveFadeIn = kTransition_WipeRightClose;

/// The opponents face the story fighter, who enters from the left.
constexpr f32 kBattleOpponentFacing = -1.0f;

constexpr const char* kBattleStoryStrings = "loctext/menus.stb";
constexpr const char* kBattleStoryFont = "fonts/pressStart_8.fnt";
constexpr const char* kBattleStoryIntroKey = "battle_story_intro_%02d";
constexpr const char* kBattleStoryEndingKey = "battle_story_ending_%02d";
constexpr uint32 kBattleStoryColour = 0xFFFFFFFFu;
/// Low on the screen, under the fighters and above the skip prompt in the corner.
constexpr f32 kBattleStoryY = -9.0f;
constexpr f32 kBattleStoryZ = -1.0f;
/// The page wraps inside the view rather than running off its edges.
constexpr f32 kBattleStoryWidth = 34.0f;

}  // namespace

BattleSceneController::BattleSceneController(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_cameraTarget(this) {
    // Either human of a two-player run may skip; the prompt waits for the level to settle.
    m_skip.m_allPlayers = true;
    m_skip.m_anyButtonShows = true;
    // The scene runs on by itself for half a minute: the key that skips it is named from the
    // start, or a new player waits it out with nothing said.
    m_skip.m_alwaysShown = true;
    m_skip.m_enabled = false;
    AddComponent(&m_skip, false);
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_cameraTarget.Attach(env, position);
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);

    EntitySplineParams params;
    params.m_loopMode = 0;
    m_path = new (std::nothrow) EntitySplineComponent(this, params);
    if (m_path) AddComponent(m_path, true);
    if (spawnPoint && spawnPoint->HasProperty("LEAVETIME"))
        m_leaveTime = spawnPoint->GetPropertyFloat("LEAVETIME", kDefaultLeaveTime);

    const int32 state = tbGameFlow::GetState();
    if (state == GAMESTATE_BATTLE_STORYCHAR_INTRO) SpawnOpponents();
    m_scene = BuildScene(state, GetStoryIndex(), screen, this);
    if (m_scene) AddComponent(m_scene, true);
    ShowStoryText(state);
}

BattleSceneController::~BattleSceneController() { m_strings.Release(); }

bool BattleSceneController::StoryTextKey(int32 state, int32 fighter, char* out, size_t size) {
    if (!out || size == 0 || fighter < 0 || fighter >= kStoryCount) return false;
    const char* pattern = state == GAMESTATE_BATTLE_STORYCHAR_INTRO ? kBattleStoryIntroKey : kBattleStoryEndingKey;
    const int written = std::snprintf(out, size, pattern, int(fighter));
    return written > 0 && size_t(written) < size;
}

void BattleSceneController::ShowStoryText(int32 state) {
    // The story's fighter; an intro played before the run has started is the first slot's.
    int32 fighter = GetStoryIndex();
    if (fighter < 0 && state == GAMESTATE_BATTLE_STORYCHAR_INTRO) {
        const BattleSettings::Slot* first = BattleSettings::GetSlot(0);
        if (first) fighter = first->character;
    }
    char key[40];
    if (!StoryTextKey(state, fighter, key, sizeof(key))) return;
    m_strings.Load(kBattleStoryStrings, tbPlatform::GetInstance().GetLanguage());
    const char* text = m_strings.IsLoaded() && m_strings.FindRow(key) >= 0 ? m_strings.GetString(key) : nullptr;
    if (!text || !text[0]) {
        tbLog("BattleSceneController: the menu texts have no \"%s\"; the scene plays without its text\n", key);
        return;
    }
    m_storyText = new (std::nothrow) tbTextComponent();
    if (!m_storyText) return;
    m_storyText->Init(tbTextDef(&passHud, kBattleStoryFont)
                          .Content(text)
                          .Colour(kBattleStoryColour)
                          .Box(true, kBattleStoryWidth, 0.0f)
                          .Align(tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle)
                          .UpperCase(true));
    tbVector3 origin;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&origin);
    m_storyText->SetPosition(tbVector3(origin.x, origin.y + kBattleStoryY, origin.z + kBattleStoryZ));
    AddComponent(m_storyText, true);
}

int32 BattleSceneController::GetStoryIndex() {
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    return hooks.getBattleStoryScene ? hooks.getBattleStoryScene() : -1;
}

CinemaEventBattle* BattleSceneController::BuildScene(int32 state, int32 storyIndex, gkEnv* env,
                                                     BattleSceneController* controller) {
    if (state == GAMESTATE_BATTLE_STORYCHAR_INTRO) return BattleStoryScenes::MakeIntro(env, controller);
    return BattleStoryScenes::MakeOutro(storyIndex, env, controller);
}

void BattleSceneController::AdoptScene(CinemaEventBattle* scene) {
    if (!scene || m_scene) return;
    m_scene = scene;
    AddComponent(scene, true);
}

Player* BattleSceneController::GetOpponent(int32 index) const {
    if (index < 0 || index >= kOpponentCount) return nullptr;
    return dynamic_cast<Player*>(m_opponents[index].Get());
}

void BattleSceneController::SpawnOpponents() {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    auto* battle = screen ? dynamic_cast<BattleManager*>(screen->GetBattleManager()) : nullptr;
    if (!spawns) return;
    int32 slot = kFirstOpponentSlot;
    for (int32 i = 0; i < kOpponentCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), kBattleOpponentMarker, i + 1);
        if (!spawns->FindMarker(name)) continue;
        // The opponents are the computer slots in order.
        while (slot < BattleSettings::kSlotCount) {
            const BattleSettings::Slot* s = BattleSettings::GetSlot(slot);
            if (s && s->character >= 0 && s->computerLevel >= 1) break;
            ++slot;
        }
        if (slot >= BattleSettings::kSlotCount) return;
        const tbVector3 at = spawns->GetMarkerPosition(name);
        // The battle mode may have spawned the slot's fighter already: move that one.
        gkEnvPlayer* taken = screen->GetPlayer(slot);
        Player* fighter = taken ? dynamic_cast<Player*>(taken->GetActor()) : nullptr;
        if (!fighter && battle) fighter = dynamic_cast<Player*>(battle->SpawnFighter(slot, at, kBattleOpponentFacing));
        ++slot;
        if (!fighter) continue;
        fighter->SetPosition(at);
        fighter->GetState().SetState(kBattleOpponentPoseState, false);
        m_opponents[i].Set(fighter);
    }
}

int32 BattleSceneController::GetNextState(int32 state) {
    return state == GAMESTATE_BATTLE_STORYCHAR_INTRO ? GAMESTATE_BATTLE_ADVENTURE : GAMESTATE_BATTLE_TITLE;
}

void BattleSceneController::Leave() {
    if (m_leaveAsked || tbGameFlow::IsChangingState()) return;
    const int32 state = tbGameFlow::GetState();
    int32 next = GetNextState(state);
    // The ending closes the run: what it unlocked is revealed before the title.
    if (state == GAMESTATE_BATTLE_STORY_OUTRO && BattleUnlocks::HasUnseenUnlock()) {
        BattleSettings::SetUnlockShowReturnState(next);
        next = GAMESTATE_BATTLE_UNLOCKS_SHOW;
    }
    if (!tbGameFlow::ChangeState(next, kBattleLeaveFadeOut, kBattleLeaveFadeIn)) return;
    m_leaveAsked = 1;
    // The page goes with the level rather than lingering over the fade out.
    if (m_storyText) m_storyText->SetVisible(false);
}

void BattleSceneController::Update(float dt) {
    if (IsDestroyPending()) return;
    m_time += dt;
    if (m_time >= m_leaveTime) Leave();
    tbActor::Update(dt);
    // The prompt listens once the level is uncovered: a change asked while the fade that
    // brought the level in still runs is lost with it.
    m_skip.m_enabled = m_time > kSkipFrom && !m_leaveAsked && !tbGameFlow::HasTransition();
    if (m_skip.m_enabled && m_skip.m_skipRequested) {
        m_skip.m_skipRequested = false;
        m_skip.m_enabled = false;
        Leave();
    }
}
