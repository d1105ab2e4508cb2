// The yes/no prompt driven by keys through its menu manager: it opens on "no" without a sound,
// moves between the choices with sound 72 and answers with 78 or 77.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "MenuTestScope.h"
#include "framework/CornerCursor.h"
#include "menus/ConfirmPrompt.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace ConfirmPromptTests {

namespace {

using Sounds = std::vector<MenuTestScope::Sound>;
constexpr int32 kInterface = 1;

class ConfirmPromptTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    void Tap(ConfirmPrompt& prompt, int32 key) {
        for (bool down : {true, false}) {
            m_scope.Key(key, down);
            m_scope.Frame();
            prompt.Update(MenuTestScope::kStep);
        }
    }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(ConfirmPromptTest, OpensOnNoAndAnswersWithItsSounds) {
    ConfirmPrompt prompt(1.0f, 2.0f, 0.5f);
    tbTextComponent* yes = prompt.GetChoiceText("yes");
    tbTextComponent* no = prompt.GetChoiceText("no");
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_STREQ(prompt.GetTitle()->GetText(), "Are you sure?");
    EXPECT_STREQ(yes->GetText(), "Yes");
    EXPECT_EQ(prompt.GetTitle()->GetPosition(), tbVector3(1.0f, 2.3f, 0.5f));
    EXPECT_FLOAT_EQ(yes->GetPosition().x, 1.0f + 3.4f);
    EXPECT_FLOAT_EQ(no->GetPosition().x, 1.0f - 3.4f);
    EXPECT_FLOAT_EQ(no->GetPosition().y, 2.0f - 2.6f);

    EXPECT_EQ(prompt.GetMenuManager()->GetSelectedId(), prompt.GetMenuManager()->FindItemByName("no")->GetId());
    EXPECT_EQ(prompt.GetCursor()->GetFollowTarget(), no);
    EXPECT_FALSE(prompt.HasAnswer());
    EXPECT_TRUE(m_scope.TakeSounds().empty()) << "the opening selection is silent";

    // Up and down lead nowhere; left and right to the other choice.
    const struct {
        int32 key;
        const char* selected;
        Sounds sounds;
    } moves[] = {
        {SDL_SCANCODE_UP, "no", {}},
        {SDL_SCANCODE_DOWN, "no", {}},
        {SDL_SCANCODE_LEFT, "yes", {{72, kInterface}}},
        {SDL_SCANCODE_LEFT, "no", {{72, kInterface}}},
        {SDL_SCANCODE_RIGHT, "yes", {{72, kInterface}}},
    };
    for (const auto& m : moves) {
        Tap(prompt, m.key);
        EXPECT_EQ(prompt.GetMenuManager()->GetSelectedItem()->GetName(), std::string(m.selected)) << m.key;
        EXPECT_EQ(m_scope.TakeSounds(), m.sounds) << m.key;
        EXPECT_FALSE(prompt.HasAnswer());
    }
    EXPECT_EQ(prompt.GetCursor()->GetFollowTarget(), yes);

    // The cancel and page actions change nothing.
    prompt.OnCancelAction(0);
    prompt.OnPageAction(1);
    EXPECT_FALSE(prompt.HasAnswer());

    Tap(prompt, SDL_SCANCODE_RETURN);
    EXPECT_TRUE(prompt.HasAnswer());
    EXPECT_TRUE(prompt.IsYes());
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{78, kInterface}}));

    // It keeps taking input: "no" overwrites the answer, and so does back.
    Tap(prompt, SDL_SCANCODE_LEFT);
    Tap(prompt, SDL_SCANCODE_RETURN);
    EXPECT_EQ(prompt.GetResult(), ConfirmPrompt::kResult_No);
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{72, kInterface}, {77, kInterface}}));
    Tap(prompt, SDL_SCANCODE_RIGHT);
    Tap(prompt, SDL_SCANCODE_RETURN);
    ASSERT_TRUE(prompt.IsYes());
    Tap(prompt, SDL_SCANCODE_J);
    EXPECT_EQ(prompt.GetResult(), ConfirmPrompt::kResult_No);
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{72, kInterface}, {78, kInterface}, {77, kInterface}}));
}

}  // namespace ConfirmPromptTests
