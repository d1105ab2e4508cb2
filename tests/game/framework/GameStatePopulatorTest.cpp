#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <map>
#include <string>

#include "app/tbGameFlow.h"
#include "core/tbList.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/MenuWorld.h"
#include "framework/StateNameEnv.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "tbGLTestContext.h"
#include "tbInputTestScope.h"
#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "text/tbTextComponent.h"
#include "world/tbWorld.h"

namespace GameStatePopulatorTests {

namespace {

struct Built {
    int32 worldType;
    std::string levelPath;
    int32 screenMode;
};
Built g_lastBuilt;

tbWorld* BuildGameplay(const char* levelPath, int32 screenMode) {
    g_lastBuilt = {kWorldType_Gameplay, levelPath, screenMode};
    return new tbWorld();
}
tbWorld* BuildDevMenu(const char* levelPath, int32 screenMode) {
    g_lastBuilt = {kWorldType_DevMenu, levelPath, screenMode};
    return new tbWorld();
}

int32 Factory(int32 previous, int32 next) {
    GameStatePopulator::CreateWorldForState(previous, next);
    return 0;
}

// Changes state through the game flow, as the game does; the flow owns the new world.
tbWorld* EnterState(int32 state) {
    tbGameFlow::SetWorldFactory(&Factory);
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
    const tbListNode* node = tbGameFlow::GetWorlds().GetHead();
    return node ? const_cast<tbWorld*>(node->Get<tbWorld>()) : nullptr;
}

}  // namespace

TEST(GameStateTable, CountsOfWorldTypesAndScreenModes) {
    std::map<int32, int32> types, modes;
    for (int32 i = 0; i < kGameStateCount; ++i) {
        ++types[g_gameStates[i].worldType];
        ++modes[g_gameStates[i].screenMode];
        EXPECT_EQ(0, strncmp(g_gameStates[i].enumName, "GAMESTATE_", 10)) << i;
        if (g_gameStates[i].worldType == kWorldType_Gameplay) {
            EXPECT_NE('\0', g_gameStates[i].levelPath[0] | g_gameStates[i].shortName[0]) << i;
        }
    }
    EXPECT_EQ((std::map<int32, int32>{{1, 336}, {2, 2}, {3, 110}, {4, 3}, {5, 1}}), types);
    EXPECT_EQ((std::map<int32, int32>{{0, 167}, {1, 68}, {2, 19}, {3, 136}, {4, 38}, {5, 1}, {6, 23}}), modes);
    EXPECT_EQ(nullptr, g_gameStates[kGameStateCount].enumName);
    EXPECT_EQ(0, g_gameStates[kGameStateCount].worldType);
}

TEST(GameStateTable, KnownRows) {
    struct Row {
        int32 id;
        const char* name;
        const char* display;
        const char* shortName;
        const char* path;
        const char* category;
        int32 type, mode;
    };
    const Row rows[] = {
        {0, "GAMESTATE_MOBILITY_GYM", "Mobility Gym", "", "levels/gyms/mobility_gym", "Gyms", 1, 0},
        {13, "GAMESTATE_PLAINS", "Plains Intro", "valeOfWandering", "levels/core/valeOfWandering", "Levels", 1, 0},
        {25, "GAMESTATE_ZVK_WORLD1_PLAINS_1", "Plains 1", "zvk_w1_plains_1", "levels/coreZova/zvk_w1_plains_1",
         "ZovaWorld/World-1/Stage", 1, 0},
        {116, "GAMESTATE_MENU_LEVELMAP", "Level Map", "", "", "Events", 3, 0},
        {123, "GAMESTATE_SP_BATTLEGROUND", "SP Battleground", "sp_battleground", "levels/event/sp_battleground",
         "Events", 1, 5},
        {288, "GAMESTATE_MENU_SPLASH", "Splash Screen", "", "", "Menus", 3, 0},
        {290, "GAMESTATE_MENU_FILE_SELECT", "File Select", "character_select", "", "Menus", 3, 0},
        {308, "GAMESTATE_CINEMA_ENDING_FLYBY_START", "Ending Start-Village|Tower|Airship", "credits_village",
         "levels/ending/credits_village", "Cinematics", 1, 6},
        {349, "GAMESTATE_BATTLE_STORY_OUTRO", "Battle Adventure Story Outro", "battle_menu", "", "Battle/Mode", 1, 4},
        {449, "GAMESTATE_DEVINIT", "Dev Init", "", "", "Dev", 2, 0},
        {451, "GAMESTATE_BLANK", "BlankGameState", "", "", "Dev", 5, 0},
    };
    for (const Row& r : rows) {
        const GameStateDef& d = g_gameStates[r.id];
        EXPECT_STREQ(r.name, d.enumName);
        EXPECT_STREQ(r.display, d.displayName);
        EXPECT_STREQ(r.shortName, d.shortName);
        EXPECT_STREQ(r.path, d.levelPath);
        EXPECT_STREQ(r.category, d.category);
        EXPECT_EQ(r.type, d.worldType) << r.id;
        EXPECT_EQ(r.mode, d.screenMode) << r.id;
    }
}

/// Every state change over the sample data, with stand-in builders for the gameplay and
/// developer-menu worlds, so the factory's choice is visible.
class WorldFactory : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleDataCopy::Fill(m_gl.Folder().Path(), &error)) << error;
        GameStatePopulator::SetWorldBuilder(kWorldType_Gameplay, &BuildGameplay);
        GameStatePopulator::SetWorldBuilder(kWorldType_DevMenu, &BuildDevMenu);
        AssetManager::Create();
        ControllerLight::Reset();
    }
    void TearDown() override {
        tbGameFlow::Reset();
        AssetManager::Destroy();
        tbFont::FreeAll();  // the cache outlives the screens, as it does in the game
        GameStatePopulator::SetWorldBuilder(kWorldType_Gameplay, nullptr);
        GameStatePopulator::SetWorldBuilder(kWorldType_DevMenu, nullptr);
    }
    tbGLTestContext m_gl;
    tbInputTestScope m_input;
};

TEST_F(WorldFactory, EveryRowBuildsItsWorldType) {
    for (int32 state = 0; state < kGameStateCount; ++state) {
        const GameStateDef& row = g_gameStates[state];
        if (row.worldType != kWorldType_Gameplay && row.worldType != kWorldType_DevMenu &&
            row.worldType != kWorldType_Menu) {
            EXPECT_EQ(nullptr, GameStatePopulator::CreateWorld(row.worldType, row.levelPath, row.screenMode)) << state;
            continue;
        }
        g_lastBuilt = {0, "", -1};
        tbWorld* world = EnterState(state);
        ASSERT_EQ(state, tbGameFlow::GetState());
        ASSERT_NE(nullptr, world) << state;
        if (row.worldType == kWorldType_Menu && row.shortName[0]) {
            EXPECT_EQ(1, AssetManager::GetInstance()->GetLoadedPakCount()) << state;
        }
        if (row.worldType == kWorldType_Menu) {
            EXPECT_EQ(0, g_lastBuilt.worldType) << state;
        } else {
            EXPECT_EQ(row.worldType, g_lastBuilt.worldType) << state;
            EXPECT_EQ(row.levelPath, g_lastBuilt.levelPath) << state;
            EXPECT_EQ(row.screenMode, g_lastBuilt.screenMode) << state;
        }
        for (int32 slot = 0; slot < ControllerLight::kSlotCount; ++slot) {
            EXPECT_LE(ControllerLight::GetPriority(slot), ControllerLight::kPriority_Reset);
        }
        tbGameFlow::DestroyWorlds();
        EXPECT_EQ(0, AssetManager::GetInstance()->GetLoadedPakCount()) << "menu archive kept after state " << state;
    }
}

TEST_F(WorldFactory, SplashRunsAScreenNamingItsState) {
    tbWorld* world = EnterState(GAMESTATE_MENU_SPLASH);
    ASSERT_NE(nullptr, world);
    ASSERT_NE(nullptr, world->GetEnvs().GetHead());
    const StateNameEnv* screen = world->GetEnvs().GetHead()->Get<StateNameEnv>();
    ASSERT_NE(nullptr, screen);
    EXPECT_STREQ("Splash Screen", screen->GetLabel()->GetText());
}

TEST_F(WorldFactory, TheStateNameIsCentredOnTheScreen) {
    tbWorld* world = EnterState(GAMESTATE_MENU_SPLASH);
    ASSERT_NE(nullptr, world);
    world->Update(0.0f);
    tbRenderTarget::Bind(0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    tbRenderPass::RenderPass(&passMenu);
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(0, &w, &h);
    const std::vector<uint32> pixels = tbGLTestContext::ReadPixels(0, 0, (int32)w, (int32)h);
    int32 left = (int32)w, right = -1, bottom = (int32)h, top = -1;
    for (int32 y = 0; y < (int32)h; ++y) {
        for (int32 x = 0; x < (int32)w; ++x) {
            if ((pixels[(size_t)(y * (int32)w + x)] & 0xFFFFFFu) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }
    ASSERT_GE(right, 0) << "nothing drawn";
    // Centred across; up and down, the font's glyph cells place the line within a line
    // height of the screen's middle.
    EXPECT_NEAR((left + right) / 2, (int32)w / 2, (int32)h / 60) << left << ".." << right;
    EXPECT_NEAR((bottom + top) / 2, (int32)h / 2, 2 * (top - bottom + 1)) << bottom << ".." << top;
}

TEST_F(WorldFactory, MenuArchiveLivesAsLongAsItsWorld) {
    ASSERT_NE(nullptr, EnterState(GAMESTATE_MENU_FILE_SELECT));
    EXPECT_EQ(1, AssetManager::GetInstance()->GetLoadedPakCount());
    EnterState(GAMESTATE_MENU_TITLE);
    EXPECT_EQ(0, AssetManager::GetInstance()->GetLoadedPakCount());
}

TEST_F(WorldFactory, StatesWithoutAWorldDeathTest) {
    EXPECT_EXIT(GameStatePopulator::CreateWorldForState(0, GAMESTATE_BLANK), ::testing::ExitedWithCode(255), "pWorld");
}

}  // namespace GameStatePopulatorTests
