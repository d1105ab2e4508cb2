// Player portraits over the sample data: each kind's picture or text, its frame, and the
// selected and dimmed looks.
#include <gtest/gtest.h>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "framework/DialogueManager.h"
#include "framework/PaletteManager.h"
#include "framework/TiledRectAnim.h"
#include "menus/MenuPlayerPortrait.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"
#include "world/tbEnv.h"

namespace MenuPlayerPortraitTests {

namespace {

class MenuPlayerPortraitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        ASSERT_TRUE(PaletteManager::Exists());
    }
    static const tbTexture* Palette(int32 index) { return PaletteManager::GetInstance()->GetPalette(index, true); }
    MenuTestScope m_scope;
    tbEnv m_env;
};

}  // namespace

TEST_F(MenuPlayerPortraitTest, EachKindShowsItsPortraitAndDimsWhenNotSelected) {
    const struct {
        int32 kind;
        const char* bundle;  // null: a speaker portrait (the generic one without dialogue tables)
        int32 selected, dimmed;
    } cases[] = {
        {1, nullptr, 236, 232},
        {2, nullptr, 58, 233},
        {3, nullptr, 414, 459},
        {4, "dialogue/figlink.anb", 388, 389},
        {6, "dialogue/charPortraitsBattle.anb", 527, 528},
        {0, nullptr, 0, 6},
        {42, nullptr, 0, 6},
    };
    for (const auto& c : cases) {
        MenuPlayerPortrait* portrait = new MenuPlayerPortrait(&m_env, c.kind, &passMenu);
        m_env.AddActor(portrait);
        EXPECT_STREQ(portrait->GetBundle(), c.bundle ? c.bundle : DialogueManager::kGenericPortrait) << c.kind;
        ASSERT_NE(portrait->GetPortrait(), nullptr);
        EXPECT_EQ(portrait->GetLabel(), nullptr);
        EXPECT_EQ(portrait->GetPortrait()->GetOffset(), tbVector3(-0.8f, -1.2f, 0.0f));
        portrait->SetSelected(true);
        EXPECT_EQ(portrait->GetPortrait()->GetRenderObject().m_palette, Palette(c.selected)) << c.kind;
        portrait->SetSelected(false);
        EXPECT_EQ(portrait->GetPortrait()->GetRenderObject().m_palette, Palette(c.dimmed)) << c.kind;

        const TiledRectAnim* frame = portrait->GetFrame();
        EXPECT_EQ(frame->GetType(), 4);
        EXPECT_EQ(frame->GetWidth(), 3);
        EXPECT_EQ(frame->GetHeight(), 3);
        EXPECT_FLOAT_EQ(frame->m_scale, 0.6f);
        EXPECT_EQ(frame->GetPosition(), tbVector3(-2.56f, 0.56f, 0.1f));
    }
    // The generic portrait plays and holds its first frame; the parts follow the actor.
    MenuPlayerPortrait* portrait = new MenuPlayerPortrait(&m_env, 1, &passMenu);
    m_env.AddActor(portrait);
    EXPECT_TRUE(portrait->GetPortrait()->IsPlaying("Default"));
    EXPECT_EQ(portrait->GetPortrait()->GetSpeed(), 0.0f);
    portrait->GetTransform().SetPosition(tbVector3(5.0f, 1.0f, 0.0f));
    portrait->Update(MenuTestScope::kStep);
    EXPECT_FLOAT_EQ(portrait->GetPortrait()->GetPosition().x, 4.2f);
    EXPECT_FLOAT_EQ(portrait->GetPortrait()->GetPosition().y, -0.2f);
}

TEST_F(MenuPlayerPortraitTest, TheTextKindShowsItsLabelInWhiteWhenSelected) {
    MenuPlayerPortrait* portrait = new MenuPlayerPortrait(&m_env, MenuPlayerPortrait::kKind_Text, &passMenu);
    m_env.AddActor(portrait);
    ASSERT_EQ(portrait->GetPortrait(), nullptr);
    tbTextComponent* label = portrait->GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetRenderPass(), &passTop);
    EXPECT_EQ(label->GetColor(), 0xFF0000FFu);
    EXPECT_EQ(label->GetOffset(), tbVector3(-0.7f, -1.2f, 0.0f));
    portrait->SetSelected(true);
    EXPECT_EQ(label->GetColor(), 0xFFFFFFFFu);
    portrait->SetSelected(false);
    EXPECT_EQ(label->GetColor(), 0xFFC4C0BCu);
}

}  // namespace MenuPlayerPortraitTests
