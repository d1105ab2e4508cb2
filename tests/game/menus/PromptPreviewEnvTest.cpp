// The text display state's preview list: its entries, the menu world's builder, choosing with
// up and down, and every entry opening and answering or closing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "MenuTestScope.h"
#include "app/tbGameFlow.h"
#include "framework/MenuWorld.h"
#include "menus/FiglinkDisplay.h"
#include "menus/FiglinkPrompt.h"
#include "menus/MenuClasses.h"
#include "menus/MessageKindTable.h"
#include "menus/MessagePrompt.h"
#include "menus/PromptPreviewEnv.h"
#include "text/tbTextComponent.h"

namespace PromptPreviewEnvTests {

namespace {

class PromptPreviewEnvTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    void Step(PromptPreviewEnv& env, int32 frames = 1) {
        for (int32 i = 0; i < frames; ++i) {
            m_scope.Frame();
            env.Update(MenuTestScope::kStep);
        }
    }
    void Press(PromptPreviewEnv& env, int32 scancode) {
        m_scope.Key(scancode, true);
        Step(env);
        m_scope.Key(scancode, false);
        Step(env);
    }
    MenuTestScope m_scope;
};

TEST_F(PromptPreviewEnvTest, TheListHoldsEveryKindEachHeroBothJoinModesAndTheDataDisplay) {
    std::set<int32> kinds, heroes, modes, options, gear;
    int32 data = 0;
    for (int32 i = 0; i < PromptPreviewEnv::GetEntryCount(); ++i) {
        const PromptPreviewEnv::Entry e = PromptPreviewEnv::GetEntry(i);
        if (e.kind == PromptPreviewEnv::kEntry_Message) kinds.insert(e.value);
        if (e.kind == PromptPreviewEnv::kEntry_NameEntry) heroes.insert(e.value);
        if (e.kind == PromptPreviewEnv::kEntry_Figlink) modes.insert(e.value);
        if (e.kind == PromptPreviewEnv::kEntry_GameData) ++data;
        if (e.kind == PromptPreviewEnv::kEntry_Options) options.insert(e.value);
        if (e.kind >= PromptPreviewEnv::kEntry_AlchemyMenu && e.kind <= PromptPreviewEnv::kEntry_SubweaponQuick)
            gear.insert(e.kind);
    }
    EXPECT_EQ(gear, (std::set<int32>{PromptPreviewEnv::kEntry_AlchemyMenu, PromptPreviewEnv::kEntry_AlchemyQuick,
                                     PromptPreviewEnv::kEntry_SubweaponQuick}));
    EXPECT_EQ(options, (std::set<int32>{0, 1, 2}));
    EXPECT_EQ(int32(kinds.size()), kMessageKindCount);
    EXPECT_EQ(heroes, (std::set<int32>{0, 1, 2, 3}));
    EXPECT_EQ(modes, (std::set<int32>{FiglinkDisplay::kMode_LevelMap, FiglinkDisplay::kMode_FileSelect}));
    EXPECT_EQ(data, 1);
}

TEST_F(PromptPreviewEnvTest, TheMenuWorldAsksItsBuildersInTurn) {
    EXPECT_EQ(PromptPreviewEnv::CreateForState(331), nullptr);
    MenuWorld::ClearScreenBuilders();
    MenuClasses::Register();
    MenuClasses::Register();  // added once
    tbEnv* env = PromptPreviewEnv::CreateForState(PromptPreviewEnv::kGameState);
    ASSERT_NE(env, nullptr);
    EXPECT_NE(dynamic_cast<PromptPreviewEnv*>(env), nullptr);
    delete env;
    MenuWorld::ClearScreenBuilders();
}

TEST_F(PromptPreviewEnvTest, UpAndDownChooseWithRepeatAndWrap) {
    PromptPreviewEnv env;
    Step(env);
    Press(env, SDL_SCANCODE_DOWN);
    EXPECT_EQ(env.GetSelection(), 1);
    Press(env, SDL_SCANCODE_UP);
    Press(env, SDL_SCANCODE_UP);
    EXPECT_EQ(env.GetSelection(), PromptPreviewEnv::GetEntryCount() - 1);
    // Held: once, again after 0.3 s, then every 0.125 s.
    env.SetSelection(0);
    m_scope.Key(SDL_SCANCODE_DOWN, true);
    Step(env, 60);
    m_scope.Key(SDL_SCANCODE_DOWN, false);
    Step(env);
    EXPECT_EQ(env.GetSelection(), 1 + 1 + 5);
    // The list follows the selection.
    env.SetSelection(PromptPreviewEnv::kVisibleRows + 3);
    const tbTextComponent* last = env.GetRow(PromptPreviewEnv::kVisibleRows - 1);
    char line[64];
    PromptPreviewEnv::DescribeEntry(PromptPreviewEnv::kVisibleRows + 3, line, sizeof(line));
    EXPECT_STREQ(last->GetText(), line);
}

TEST_F(PromptPreviewEnvTest, EveryEntryOpensAndIsAnsweredOrClosed) {
    PromptPreviewEnv env;
    Step(env);
    for (int32 i = 0; i < PromptPreviewEnv::GetEntryCount(); ++i) {
        env.SetSelection(i);
        Press(env, SDL_SCANCODE_RETURN);
        ASSERT_NE(env.GetPreview(), nullptr) << i;
        // Let it open and pass its locks, then answer: back, confirm, back again.
        Step(env, 90);
        for (int32 scancode : {SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_J}) {
            if (!env.GetPreview()) break;
            if (env.GetPreviewKind() == PromptPreviewEnv::kEntry_Figlink) {
                // The join prompt leaves through its back entry.
                auto* prompt = static_cast<FiglinkPrompt*>(env.GetPreview());
                if (prompt->GetState() == FiglinkPrompt::kState_Active &&
                    prompt->GetPage() == FiglinkPrompt::kPage_Coop) {
                    Press(env, SDL_SCANCODE_DOWN);
                }
            }
            Press(env, scancode);
            Step(env, 30);
        }
        for (int32 f = 0; f < 400 && env.GetPreview(); ++f) Step(env);
        EXPECT_EQ(env.GetPreview(), nullptr) << "entry " << i;
        if (env.GetPreview()) env.Close();
    }
}

}  // namespace

}  // namespace PromptPreviewEnvTests
