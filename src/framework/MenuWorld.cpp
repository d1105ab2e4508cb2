#include "framework/MenuWorld.h"

#include <cstdio>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/StateNameEnv.h"

uint8 g_menuMusicRestart = 1;

namespace {

MenuWorld::ScreenBuilder s_screenBuilders[MenuWorld::kMaxScreenBuilders] = {};
int32 s_screenBuilderCount = 0;

constexpr uint32 kLightNone = 0;
constexpr int32 kMenuWorldDemoModeFlag = 233;
constexpr uint32 kMenuWorldHeroKing = 3;

/// How the menu world sets itself up for a range of states; the first matching row applies,
/// and states without a row get the title menu's settings.
struct MenuScreenRow {
    int32 first;
    int32 last;
    bool hasScreen;
    bool countPlayTime;
    uint32 lightColour;
};

constexpr MenuScreenRow kMenuScreens[] = {
    {GAMESTATE_MENU_LEVELMAP, GAMESTATE_MENU_LEVELMAP, true, true, kLightNone},
    {GAMESTATE_CHALLENGE_46, GAMESTATE_CHALLENGE_50, true, false, kLightNone},
    {GAMESTATE_CARDURR_DECK, GAMESTATE_CARDURR_64, true, false, kLightNone},
    {GAMESTATE_MENU_SPLASH, GAMESTATE_MENU_SPLASH, true, false, 0xFFFFFFFFu},
    {GAMESTATE_MENU_TITLE, GAMESTATE_MENU_TITLE, true, false, 0xFF009CFFu},
    {GAMESTATE_MENU_DEATHTALLY, GAMESTATE_MENU_DEATHTALLY, true, true, kLightNone},
    {GAMESTATE_MENU_STORYBOOK, GAMESTATE_MENU_STORYBOOK, true, true, 0xFF000000u},
    {GAMESTATE_BATTLE_STORY_INTRO, GAMESTATE_BATTLE_STORY_INTRO, true, true, 0xFF000000u},
    {GAMESTATE_MENU_FILE_SELECT, GAMESTATE_MENU_FILE_SELECT, true, false, kLightNone},
    {GAMESTATE_MENU_DEMOEND, GAMESTATE_MENU_DEMOSELECT, true, false, kLightNone},
    {GAMESTATE_MONEY_TOTALS, GAMESTATE_BODY_SWAP_DISPLAY, true, false, kLightNone},
    {GAMESTATE_NETWORK_COMMUNITY, GAMESTATE_NETWORK_COMMUNITY, true, false, kLightNone},
    {GAMESTATE_VIBRATION, GAMESTATE_VIBRATION, false, false, kLightNone},
    {GAMESTATE_STATS, GAMESTATE_STATS, true, false, 0xFF009CFFu},
    {GAMESTATE_CARD_TOTALS, GAMESTATE_RIVAL_UTIL, true, false, kLightNone},
    {GAMESTATE_BATTLE_TITLE, GAMESTATE_BATTLE_TITLE, true, false, 0xFF009CFFu},
    {GAMESTATE_BATTLE_SETUP, GAMESTATE_BATTLE_UNLOCKS_SHOW, true, false, kLightNone},
    {GAMESTATE_BATTLE_ADVENTURE, GAMESTATE_BATTLE_ADVENTURE, true, false, kLightNone},
};
constexpr MenuScreenRow kTitleMenuDefault = {0, 0, true, false, 0xFF009CFFu};

const MenuScreenRow& FindRow(int32 state) {
    for (const MenuScreenRow& row : kMenuScreens) {
        if (state >= row.first && state <= row.last) return row;
    }
    return kTitleMenuDefault;
}

bool MenuWorldInRange(int32 state, int32 first, int32 last) { return state >= first && state <= last; }

// The card game is played by the king only, whatever campaign was active.
bool ForcesKing(int32 state) {
    return MenuWorldInRange(state, GAMESTATE_CHALLENGE_46, GAMESTATE_CHALLENGE_50) ||
           MenuWorldInRange(state, GAMESTATE_CARDURR_DECK, GAMESTATE_CARDURR_64);
}

bool CommitsAppearance(int32 state) {
    return state == GAMESTATE_MENU_LEVELMAP || state == GAMESTATE_MENU_DEATHTALLY ||
           state == GAMESTATE_MENU_STORYBOOK || state == GAMESTATE_MENU_STAGE_TALLY ||
           MenuWorldInRange(state, GAMESTATE_CHALLENGE_46, GAMESTATE_CHALLENGE_50) ||
           MenuWorldInRange(state, GAMESTATE_CARDURR_DECKUTIL, GAMESTATE_CARDURR_64);
}

const char* ShortName(int32 state) {
    if (state < 0 || state >= kGameStateCount) return "";
    return g_gameStates[state].shortName;
}

void PakName(int32 state, char* out, size_t size) { snprintf(out, size, "%s.pak", ShortName(state)); }

}  // namespace

MenuWorld::MenuWorld(int32 unused) : m_state(tbGameFlow::GetState()) {
    (void)unused;
    const int32 state = m_state;
    if (ForcesKing(state)) {
        g_saveSlot.uPlayerType = kMenuWorldHeroKing;
        g_sessionManager.SetPlayersHero();
    }
    if (CommitsAppearance(state)) AssetManager::GetInstance()->CommitPlayerAppearance();

    if (ShortName(state)[0]) {
        char pak[128];
        PakName(state, pak, sizeof(pak));
        AssetManager::GetInstance()->LoadPak(pak, AssetManager::kPakGroup_Level);
    }
    AssetManager::GetInstance()->ApplySepiaOverride(state);
    ControllerLight::ResetToHeroColor();

    m_startDelay = 0.0f;
    m_countPlayTime = 0;
    CreateScreen(state);
}

void MenuWorld::CreateScreen(int32 state) {
    const MenuScreenRow& row = FindRow(state);
    if (!row.hasScreen) return;
    if (row.lightColour != kLightNone) ControllerLight::SetColorAll(row.lightColour, ControllerLight::kPriority_Normal);
    m_countPlayTime = row.countPlayTime ? 1 : 0;

    tbEnv* screen = nullptr;
    for (int32 i = 0; i < s_screenBuilderCount && !screen; ++i) screen = s_screenBuilders[i](state);
    if (!screen) screen = new StateNameEnv(state);
    if (state == GAMESTATE_MENU_LEVELMAP) {
        if (g_sessionManager.IsFlagSet(kMenuWorldDemoModeFlag)) m_countPlayTime = 0;
        m_startDelay = kLevelMapStartDelay;
        screen->Update(0.0f);
    }
    AddEnv(screen);
}

void MenuWorld::AddScreenBuilder(ScreenBuilder builder) {
    if (!builder) return;
    for (int32 i = 0; i < s_screenBuilderCount; ++i) {
        if (s_screenBuilders[i] == builder) return;
    }
    if (s_screenBuilderCount >= kMaxScreenBuilders) {
        tbLog("MenuWorld: no room for another screen builder; it is not used\n");
        return;
    }
    s_screenBuilders[s_screenBuilderCount++] = builder;
}

void MenuWorld::ClearScreenBuilders() {
    for (ScreenBuilder& builder : s_screenBuilders) builder = nullptr;
    s_screenBuilderCount = 0;
}

MenuWorld::~MenuWorld() {
    g_menuMusicRestart = 1;
    if (ShortName(m_state)[0] && AssetManager::Exists()) {
        char pak[128];
        PakName(m_state, pak, sizeof(pak));
        AssetManager::GetInstance()->UnloadPak(pak);
    }
}

void MenuWorld::Update(const float& dt) {
    if (m_countPlayTime) {
        g_saveRecord.fTotalPlayTime += dt;
        g_saveSlot.fPlayTime += dt;
    }
    g_sessionManager.UpdateInterlude(dt);
    if (m_startDelay >= 0.0f) {
        m_startDelay -= dt;
        if (m_startDelay > 0.0f && m_startDelay < kHoldBelow && tbGameFlow::HasTransition()) return;
    }
    tbWorld::Update(dt);
}
