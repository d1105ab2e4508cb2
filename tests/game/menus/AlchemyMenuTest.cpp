// The alchemy page: its slot navigation, the "new" frames following the seen bits, the
// showcase per equipment, the tonic refused without a world, a part slot opening its list and
// the page taking over when it closes, and the scrambled armour.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "AlchemistMenuScope.h"
#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "effects/PaletteFlashComponent.h"
#include "framework/DevoveItemTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "menus/AlchemyItemList.h"
#include "menus/AlchemyMenu.h"
#include "menus/AlchemyShowcase.h"
#include "menus/ItemIcon.h"
#include "render/tbRenderPass.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuManager.h"

namespace AlchemyMenuTests {

namespace {

using Sounds = std::vector<MenuTestScope::Sound>;
using Scope = AlchemistMenuScope;

SaveData& Slot() { return SaveManager::GetSaveSlot(); }

class AlchemyMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Menu().Error();
        for (tbTextComponent* text : {&m_name, &m_desc, &m_count}) {
            text->Init(tbTextDef(&passMenu, "fonts/04b_03_10.fnt").Align(tbRenderObjectFont::kAlign_Left));
        }
    }
    std::unique_ptr<AlchemyMenu> Open() { return std::make_unique<AlchemyMenu>(&passMenu, &m_name, &m_desc, &m_count); }
    void Frames(AlchemyMenu& menu, int32 count) {
        m_scope.Frames(count, [&](f32 dt) { menu.Update(dt); });
    }
    AlchemistMenuScope m_scope;
    tbTextComponent m_name, m_desc, m_count;
};

}  // namespace

TEST_F(AlchemyMenuTest, SlotsLeadWhereTheTableSays) {
    auto menu = Open();
    const tbMenuManager* manager = menu->GetMenuManager();
    EXPECT_EQ(manager->GetSelectedId(), AlchemyMenu::SlotId(1));
    for (int32 slot = 0; slot < AlchemyMenu::kSlots; ++slot) {
        const AlchemyMenu::Slot& row = AlchemyMenu::kSlotTable[slot];
        const tbMenuAction* action = manager->FindActionById(AlchemyMenu::SlotId(slot));
        ASSERT_NE(action, nullptr) << row.name;
        EXPECT_EQ(int32(action->m_data), row.kind);
        const struct {
            uint32 direction;
            const char* target;
        } links[] = {{kMenuInput_Up, row.up},
                     {kMenuInput_Down, row.down},
                     {kMenuInput_Left, row.left},
                     {kMenuInput_Right, row.right}};
        for (const auto& link : links) {
            EXPECT_EQ(action->GetTarget(link.direction), tbHash::HashString(link.target)) << row.name;
            EXPECT_NE(manager->FindActionById(action->GetTarget(link.direction)), nullptr) << link.target;
        }
    }
    // The powder and the fuse lead up and down to the arcana.
    const tbMenuAction* fuse = manager->FindActionById(AlchemyMenu::SlotId(3));
    EXPECT_EQ(fuse->GetTarget(kMenuInput_Up), AlchemyMenu::SlotId(5));
    EXPECT_EQ(fuse->GetTarget(kMenuInput_Down), AlchemyMenu::SlotId(5));
    EXPECT_EQ(fuse->GetTarget(kMenuInput_Right), AlchemyMenu::SlotId(0));
}

TEST_F(AlchemyMenuTest, NewFramesFollowTheSeenBits) {
    Scope::Own({77});
    Slot().uPlayerPotion = 2;
    auto menu = Open();
    Frames(*menu, 1);
    // The fuse slot holds an unseen fuse and the tonic an unseen tonic.
    EXPECT_TRUE(menu->GetNewFrame(3)->IsVisible());
    EXPECT_TRUE(menu->GetNewFlash(3)->IsPlaying(AlchemyMenu::kNewFlashPreset));
    EXPECT_TRUE(menu->GetNewFrame(0)->IsVisible());
    EXPECT_FALSE(menu->GetNewFrame(1)->IsVisible());
    DevoveItemTable::MarkSeen(77);
    Frames(*menu, 1);
    EXPECT_FALSE(menu->GetNewFrame(3)->IsVisible());
    EXPECT_TRUE(menu->GetNewFlash(3)->IsIdle());
    EXPECT_TRUE(menu->GetNewFrame(0)->IsVisible());
}

TEST_F(AlchemyMenuTest, TheShowcaseFollowsTheEquipment) {
    const struct {
        uint32 casing, powder, fuse;
        const char* casingSequence;
        int32 palette;
        const char* fuseSequence;
    } cases[] = {
        {70, 82, 76, "caseBounce", 280, "fuseStandard"}, {71, 83, 77, "caseFloat", 281, "fuseLong"},
        {73, 85, 79, "caseOrbit", 283, "fuseImpact"},    {75, 87, 81, "caseWire", 285, "fuseSticky"},
        {300, 90, 0, "caseBounce", 280, "fuseStandard"},
    };
    auto menu = Open();
    for (const auto& c : cases) {
        Slot().rPlayerEquipment[0] = c.casing;
        Slot().rPlayerEquipment[1] = c.powder;
        Slot().rPlayerEquipment[2] = c.fuse;
        menu->Refresh();
        AlchemyShowcase* showcase = menu->GetShowcase();
        EXPECT_TRUE(showcase->GetCasing()->IsPlaying(c.casingSequence)) << c.casing;
        EXPECT_TRUE(showcase->GetFuse()->IsPlaying(c.fuseSequence)) << c.fuse;
        EXPECT_EQ(showcase->GetPalette(), c.palette) << c.powder;
    }
    // A word beyond the item table shows no casing icon.
    EXPECT_EQ(menu->GetIcon(1)->GetItemType(), 0);
}

TEST_F(AlchemyMenuTest, TheTonicIsRefusedWithoutAWorldAndCountsShowCapped) {
    for (uint32 held : {0u, 120u}) {
        Scope::ResetSlot();
        Slot().uPlayerPotion = held;
        auto menu = Open();
        EXPECT_STREQ(m_count.GetText(), held ? "99" : "0");
        EXPECT_EQ(m_count.GetColor(), held ? AlchemyMenu::kFullColour : 0xffffffffu);
        m_scope.Menu().TakeSounds();
        menu->OnSelectAction(AlchemyMenu::SlotId(0));
        EXPECT_EQ(m_scope.Menu().TakeSounds(), (Sounds{{253, 1}}));
        EXPECT_EQ(Slot().uPlayerPotion, held);
        EXPECT_EQ(DevoveItemTable::IsSeen(62), held > 0);
        EXPECT_TRUE(Scope::MaxHealthRaises().empty());
    }
}

TEST_F(AlchemyMenuTest, APartOpensItsListAndThePageTakesOverWhenItCloses) {
    Scope::Own({72});
    auto menu = Open();
    Frames(*menu, 2);
    m_scope.Menu().TakeSounds();
    menu->OnSelectAction(AlchemyMenu::SlotId(1));
    EXPECT_EQ(m_scope.Menu().TakeSounds(), (Sounds{{78, 1}}));
    AlchemyItemList* list = menu->GetItemList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(menu->CanChangeSelection(0, 0));
    m_scope.Menu().Key(SDL_SCANCODE_DOWN, true);
    Frames(*menu, 1);
    m_scope.Menu().Key(SDL_SCANCODE_DOWN, false);
    Frames(*menu, 2);
    EXPECT_EQ(Slot().rPlayerEquipment[0], 72u);
    const uint32 row = list->GetMenuManager()->GetSelectedId();
    list->OnSelectAction(row);
    list->OnSelectAction(row);
    Frames(*menu, 20);
    EXPECT_FALSE(menu->IsItemListOpen());
    EXPECT_EQ(menu->GetIcon(1)->GetItemType(), 72);
    EXPECT_TRUE(menu->GetShowcase()->GetCasing()->IsPlaying("caseLob"));
    // A short pause before the page moves again.
    EXPECT_FALSE(menu->CanChangeSelection(0, 0));
    Frames(*menu, 9);
    EXPECT_TRUE(menu->CanChangeSelection(0, 0));
}

TEST_F(AlchemyMenuTest, TheScrambledArmourHidesNamesAndRefusesLists) {
    tbRandom::Seed(1234);
    Slot().uPlayerArmor = 6;
    Slot().uPlayerPotion = 1;
    auto menu = Open();
    Frames(*menu, 1);
    EXPECT_STREQ(m_name.GetText(), "???");
    m_scope.Menu().TakeSounds();
    menu->OnSelectAction(AlchemyMenu::SlotId(2));
    EXPECT_EQ(m_scope.Menu().TakeSounds(), (Sounds{{253, 1}}));
    EXPECT_FALSE(menu->IsItemListOpen());
    bool changed = false;
    for (int32 i = 0; i < 90; ++i) {
        Frames(*menu, 1);
        const int32 powder = menu->GetIcon(2)->GetItemType();
        EXPECT_TRUE(powder >= 82 && powder <= 86) << powder;
        changed = changed || powder != 82;
        EXPECT_EQ(menu->GetIcon(0)->GetItemType(), 62);
    }
    EXPECT_TRUE(changed);
    EXPECT_FALSE(menu->GetShowcase()->GetCasing()->IsVisible());
}

}  // namespace AlchemyMenuTests
