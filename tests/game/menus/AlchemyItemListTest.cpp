// The alchemist's item list: where rows and frame go per layout, kind and language; the pad
// list equipping on every move, choosing on the second select and blinking before it closes;
// new names losing their colour cycle once highlighted; an outside change followed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "AlchemistMenuScope.h"
#include "framework/DevoveItemTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "menus/AlchemyItemList.h"
#include "menus/TextColorCycle.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace AlchemyItemListTests {

namespace {

using Sounds = std::vector<MenuTestScope::Sound>;
using Scope = AlchemistMenuScope;

SaveData& Slot() { return SaveManager::GetSaveSlot(); }

class AlchemyItemListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Menu().Error();
        for (tbTextComponent* text : {&m_name, &m_desc}) {
            text->Init(tbTextDef(&passMenu, "fonts/04b_03_10.fnt").Align(tbRenderObjectFont::kAlign_Left));
        }
    }
    void Frames(AlchemyItemList& list, int32 count) {
        m_scope.Frames(count, [&](f32 dt) { list.Update(dt); });
    }
    void Tap(AlchemyItemList& list, int32 scancode) {
        m_scope.Menu().Key(scancode, true);
        Frames(list, 1);
        m_scope.Menu().Key(scancode, false);
        Frames(list, 2);
    }
    std::unique_ptr<AlchemyItemList> Open(int32 kind) {
        return std::make_unique<AlchemyItemList>(&passMenu, kind, &m_name, &m_desc, false);
    }
    AlchemistMenuScope m_scope;
    tbTextComponent m_name, m_desc;
};

}  // namespace

TEST(AlchemyItemListLayout, RowsAndFramesByLayoutKindAndLanguage) {
    const struct {
        int32 kind;
        bool touch;
        int32 language;
        AlchemyItemList::Layout layout;
        AlchemyItemList::FrameSize frame;
    } cases[] = {
        {0, false, kLanguage_English, {-3.8f, 1.8f, -1.3f, 0.8f, 0.4f, nullptr}, {8, 5, -0.6f}},
        {3, false, kLanguage_English, {-3.8f, 1.2f, -1.3f, 0.8f, 0.4f, nullptr}, {8, 5, -0.6f}},
        {4, false, kLanguage_English, {-3.8f, 6.6f, -1.4f, 1.0f, 0.4f, nullptr}, {10, 8, 1.0f}},
        {1, false, kLanguage_French, {-3.8f, 1.8f, -1.3f, 0.8f, 0.4f, nullptr}, {9, 5, -0.6f}},
        {2, false, kLanguage_JapaneseKanji, {-3.8f, 1.8f, -1.3f, 0.8f, 0.6f, nullptr}, {8, 5, -0.6f}},
        {2, false, kLanguage_Korean, {-3.8f, 3.2f, -1.5f, 0.8f, 0.8f, nullptr}, {8, 6, -0.4f}},
        {4, false, kLanguage_ChineseSimplified, {-3.8f, 8.0f, -1.6f, 1.0f, 0.8f, nullptr}, {10, 9, 2.4f}},
        {0, true, kLanguage_German, {-7.0f, 6.4f, -3.2f, 2.4f, 0.4f, nullptr}, {11, 24, -10.8f}},
        {4, true, kLanguage_English, {-7.0f, 7.2f, -2.2f, 1.2f, 0.4f, nullptr}, {11, 24, -10.8f}},
        {0, true, kLanguage_Korean, {-7.0f, 6.4f, -3.2f, 2.4f, 0.6f, nullptr}, {11, 24, -10.8f}},
    };
    for (const auto& c : cases) {
        const AlchemyItemList::Layout l = AlchemyItemList::GetLayout(c.kind, c.touch, c.language);
        const AlchemyItemList::FrameSize f = AlchemyItemList::GetFrameSize(c.kind, c.touch, c.language);
        EXPECT_FLOAT_EQ(l.x0, c.layout.x0) << c.kind << " " << c.language;
        EXPECT_FLOAT_EQ(l.y0, c.layout.y0) << c.kind << " " << c.language;
        EXPECT_FLOAT_EQ(l.step, c.layout.step) << c.kind << " " << c.language;
        EXPECT_FLOAT_EQ(l.textDx, c.layout.textDx) << c.kind << " " << c.language;
        EXPECT_FLOAT_EQ(l.textDy, c.layout.textDy) << c.kind << " " << c.language;
        EXPECT_EQ(f.width, c.frame.width) << c.kind << " " << c.language;
        EXPECT_EQ(f.height, c.frame.height) << c.kind << " " << c.language;
        EXPECT_FLOAT_EQ(f.centreY, c.frame.centreY) << c.kind << " " << c.language;
    }
}

TEST_F(AlchemyItemListTest, MovingEquipsAndTheSecondSelectChooses) {
    Scope::Own({71, 72});
    auto list = Open(0);
    // Table order: 70, 72, 71; the equipped casing is highlighted.
    ASSERT_EQ(list->GetRowCount(), 3);
    EXPECT_EQ(list->GetRowItem(0), 70);
    EXPECT_EQ(list->GetRowItem(1), 72);
    EXPECT_EQ(list->GetRowItem(2), 71);
    EXPECT_EQ(list->GetMenuManager()->GetSelectedId(), list->GetRow(0)->GetId());
    EXPECT_NEAR(list->GetRow(1)->GetVisualPosition().y, 1.8f - 1.3f, 1e-4f);
    // Not seen yet: the name cycles its colour.
    ASSERT_NE(list->GetRowCycle(1), nullptr);
    EXPECT_EQ(list->GetRowCycle(0), nullptr);
    Frames(*list, 2);
    m_scope.Menu().TakeSounds();

    Tap(*list, SDL_SCANCODE_DOWN);
    EXPECT_EQ(Slot().rPlayerEquipment[0], 72u);
    EXPECT_EQ(m_scope.Menu().TakeSounds(), (Sounds{{82, 0}}));
    EXPECT_TRUE(DevoveItemTable::IsSeen(72));
    EXPECT_EQ(list->GetRowCycle(1)->m_bEnabled, 0);
    EXPECT_STRNE(m_name.GetText(), "");
    Tap(*list, SDL_SCANCODE_DOWN);
    EXPECT_EQ(Slot().rPlayerEquipment[0], 71u);
    Tap(*list, SDL_SCANCODE_DOWN);
    EXPECT_EQ(Slot().rPlayerEquipment[0], 70u) << "down wraps to the first row";
    m_scope.Menu().TakeSounds();

    // Back is refused: a pad list is left by choosing.
    list->OnSecondaryAction(0);
    EXPECT_EQ(m_scope.Menu().TakeSounds(), (Sounds{{253, 1}}));
    const uint32 id = list->GetMenuManager()->GetSelectedId();
    list->OnSelectAction(id);
    EXPECT_FALSE(list->IsChosen());
    EXPECT_EQ(list->GetSelectState(), 1);
    list->OnSelectAction(id);
    EXPECT_TRUE(list->IsChosen());
    EXPECT_EQ(m_scope.Menu().TakeSounds(), (Sounds{{78, 1}}));
    EXPECT_FALSE(list->IsFinished());
    // The entry blinks for 0.3 s; then the owner may close the list.
    bool hidden = false;
    for (int32 i = 0; i < 17; ++i) {
        Frames(*list, 1);
        hidden = hidden || !list->GetRow(0)->IsVisible();
    }
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(list->IsFinished());
    Frames(*list, 2);
    EXPECT_TRUE(list->IsFinished());
}

TEST_F(AlchemyItemListTest, AnOutsideChangeIsFollowedAndOneRowLeadsToItself) {
    Scope::Own({77, 78});
    auto list = Open(2);
    Frames(*list, 2);
    list->OnSelectAction(list->GetMenuManager()->GetSelectedId());
    // A quick menu equips another fuse while the list is open.
    Slot().rPlayerEquipment[2] = 78;
    Frames(*list, 1);
    EXPECT_EQ(list->GetMenuManager()->GetSelectedId(), list->GetRow(2)->GetId());
    EXPECT_EQ(list->GetCurrentItem(), 78);
    EXPECT_FALSE(list->IsChosen());
    EXPECT_EQ(list->GetSelectState(), 1);

    Scope::ResetSlot();
    auto single = Open(0);
    ASSERT_EQ(single->GetRowCount(), 1);
    Frames(*single, 2);
    Tap(*single, SDL_SCANCODE_DOWN);
    Tap(*single, SDL_SCANCODE_UP);
    EXPECT_EQ(single->GetMenuManager()->GetSelectedId(), single->GetRow(0)->GetId());
    EXPECT_EQ(Slot().rPlayerEquipment[0], 70u);
}

TEST_F(AlchemyItemListTest, TouchRowsEquipAtOnceAndATapOutsideEndsTheList) {
    Scope::Own({83, 84});
    AlchemyItemList list(&passMenu, 1, &m_name, &m_desc, true);
    // Table order of the powders: 82, 83, 85, 84 (85 not owned).
    ASSERT_EQ(list.GetRowCount(), 3);
    EXPECT_NEAR(list.GetRow(1)->GetVisualPosition().y, 6.4f - 3.2f, 1e-4f);
    Frames(list, 2);
    m_scope.Menu().TakeSounds();
    list.OnTouchArea(2);
    EXPECT_EQ(Slot().rPlayerEquipment[1], 84u);
    EXPECT_TRUE(list.IsChosen());
    EXPECT_FLOAT_EQ(list.GetChosenTime(), AlchemyItemList::kTouchHold);
    EXPECT_TRUE(DevoveItemTable::IsSeen(84));
    EXPECT_EQ(m_scope.Menu().TakeSounds(), (Sounds{{82, 0}}));
    // The same row again plays nothing; the end of the touch arms the list.
    list.OnTouchArea(2);
    EXPECT_TRUE(m_scope.Menu().TakeSounds().empty());
    list.OnTouchEnd(2);
    EXPECT_EQ(list.GetSelectState(), 1);
    list.OnTouchArea(int32(AlchemyItemList::kOutsideArea));
    EXPECT_EQ(m_scope.Menu().TakeSounds(), (Sounds{{77, 0}}));
    Frames(list, 12);
    EXPECT_TRUE(list.IsFinished());
    EXPECT_EQ(Slot().rPlayerEquipment[1], 84u);
}

}  // namespace AlchemyItemListTests
