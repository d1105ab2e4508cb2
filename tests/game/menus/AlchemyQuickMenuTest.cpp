// The alchemist's quick cross: each direction steps its part through the owned items of its
// kind in table order, marking new ones; a part with no owned follower stays; the tonic is
// refused without a world to drink it in; the tonic count; the scrambled armour; opening and
// closing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "AlchemistMenuScope.h"
#include "framework/DevoveItemTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "menus/AlchemyQuickMenu.h"
#include "menus/ItemIcon.h"
#include "text/tbTextComponent.h"

namespace AlchemyQuickMenuTests {

namespace {

using Sounds = std::vector<MenuTestScope::Sound>;
using Scope = AlchemistMenuScope;

class AlchemyQuickMenuTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Menu().Error(); }
    void Frames(AlchemyQuickMenu& menu, int32 count) {
        m_scope.Frames(count, [&](f32 dt) { menu.Update(dt); });
    }
    void Tap(AlchemyQuickMenu& menu, int32 scancode) {
        m_scope.Menu().Key(scancode, true);
        Frames(menu, 1);
        m_scope.Menu().Key(scancode, false);
        Frames(menu, 1);
    }
    Sounds TakeSounds() { return m_scope.Menu().TakeSounds(); }
    AlchemistMenuScope m_scope;
};

SaveData& Slot() { return SaveManager::GetSaveSlot(); }

}  // namespace

TEST_F(AlchemyQuickMenuTest, DirectionsStepEachPartThroughItsOwnedItems) {
    Scope::Own({77, 78, 83});
    AlchemyQuickMenu menu(0);
    Frames(menu, 8);
    ASSERT_TRUE(menu.IsOpen());
    TakeSounds();
    // Right is the fuse: 76, 77, 78 in table order, then round to 76; the new ones flash.
    const struct {
        int32 scancode;
        int32 kind;
        uint32 item;
        bool flashNew;
    } steps[] = {
        {SDL_SCANCODE_RIGHT, 2, 77, true},
        {SDL_SCANCODE_RIGHT, 2, 78, true},
        {SDL_SCANCODE_RIGHT, 2, 76, false},
        {SDL_SCANCODE_RIGHT, 2, 77, false},
        {SDL_SCANCODE_UP, 1, 83, true},
        {SDL_SCANCODE_UP, 1, 82, false},
        // Only the starting casing is owned: it is equipped again.
        {SDL_SCANCODE_LEFT, 0, 70, false},
    };
    for (const auto& s : steps) {
        m_scope.Menu().Key(s.scancode, true);
        Frames(menu, 1);
        const int32 slot = s.kind == 0 ? 1 : s.kind == 1 ? 2 : 3;
        EXPECT_EQ(Slot().rPlayerEquipment[s.kind], s.item);
        EXPECT_EQ(menu.IsFlashNew(slot), s.flashNew) << s.item;
        EXPECT_GT(menu.GetFlashTimer(slot), 0.0f);
        EXPECT_TRUE(DevoveItemTable::IsSeen(int32(s.item)));
        m_scope.Menu().Key(s.scancode, false);
        Frames(menu, 8);
        EXPECT_EQ(menu.GetIcon(slot)->GetItemType(), int32(s.item));
        EXPECT_EQ(TakeSounds(), (Sounds{{82, 0}})) << s.item;
    }
}

TEST_F(AlchemyQuickMenuTest, APartWithoutAnOwnedFollowerStaysAndBadWordsShowNothing) {
    // Item 50 is no alchemist part: nothing follows it, so the burst is left as it is.
    Slot().rPlayerEquipment[3] = 50;
    // An equipment word beyond the item table pictures nothing.
    Slot().rPlayerEquipment[0] = 4000;
    AlchemyQuickMenu menu(0);
    Frames(menu, 8);
    EXPECT_EQ(menu.GetIcon(1)->GetItemType(), 0);
    TakeSounds();
    Tap(menu, SDL_SCANCODE_DOWN);
    EXPECT_EQ(Slot().rPlayerEquipment[3], 50u);
    EXPECT_EQ(TakeSounds(), (Sounds{{82, 0}}));
}

TEST_F(AlchemyQuickMenuTest, WithoutAWorldATonicIsRefusedAndNotUsed) {
    for (uint32 held : {0u, 3u}) {
        Scope::ResetSlot();
        Slot().uPlayerPotion = held;
        AlchemyQuickMenu menu(0);
        Frames(menu, 8);
        TakeSounds();
        // "buttonA" is K on the keyboard.
        Tap(menu, SDL_SCANCODE_K);
        EXPECT_EQ(TakeSounds(), (Sounds{{253, 0}})) << held;
        EXPECT_EQ(Slot().uPlayerPotion, held);
        EXPECT_EQ(Slot().uPlayerHealthSpecial, 0u);
        EXPECT_TRUE(Scope::MaxHealthRaises().empty());
        // A tonic asked for and refused counts as looked at.
        EXPECT_EQ(DevoveItemTable::IsSeen(62), held > 0) << held;
    }
}

TEST_F(AlchemyQuickMenuTest, TheTonicCountIsCappedAndTurnsGreenAtTheMaximum) {
    const struct {
        uint32 held;
        uint32 meals;
        const char* text;
        uint32 colour;
        bool iconShown;
    } cases[] = {
        {0, 0, "x0", 0xffffffffu, false},
        {4, 0, "x4", 0xffffffffu, true},
        {5, 0, "x5", AlchemyQuickMenu::kFullColour, true},
        {5, 1, "x5", 0xffffffffu, true},
        {10, 1, "x10", AlchemyQuickMenu::kFullColour, true},
        {120, 0, "x99", AlchemyQuickMenu::kFullColour, true},
    };
    for (const auto& c : cases) {
        Scope::ResetSlot();
        Slot().uPlayerPotion = c.held;
        Slot().uMealsToServe = c.meals;
        AlchemyQuickMenu menu(0);
        Frames(menu, 8);
        EXPECT_STREQ(menu.GetCountText()->GetText(), c.text);
        EXPECT_EQ(menu.GetCountText()->GetColor(), c.colour) << c.held;
        EXPECT_TRUE(menu.GetCountText()->IsVisible());
    }
}

TEST_F(AlchemyQuickMenuTest, TheScrambledArmourRefusesEveryDirection) {
    Scope::Own({77});
    Slot().uPlayerArmor = 6;
    AlchemyQuickMenu menu(0);
    Frames(menu, 8);
    TakeSounds();
    for (int32 key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN}) {
        Tap(menu, key);
        EXPECT_EQ(TakeSounds(), (Sounds{{253, 0}}));
    }
    EXPECT_EQ(Slot().rPlayerEquipment[2], 76u);
    // The part pictures keep changing within their kinds. Each pick is random and may pick the
    // same fuse again, so the look lasts ten seconds: a few picks in one second all landed on
    // the first fuse now and then.
    bool changed = false;
    for (int32 i = 0; i < 600 && !changed; ++i) {
        Frames(menu, 1);
        const int32 fuse = menu.GetIcon(3)->GetItemType();
        EXPECT_TRUE(fuse >= 76 && fuse <= 79) << fuse;
        changed = fuse != 76;
    }
    EXPECT_TRUE(changed);
}

TEST_F(AlchemyQuickMenuTest, OpeningEndsEarlyOnADirectionAndClosingTakesItsTime) {
    AlchemyQuickMenu menu(0);
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_FALSE(menu.GetIcon(1)->GetItemType() == 0);
    m_scope.Menu().Key(SDL_SCANCODE_RIGHT, true);
    Frames(menu, 1);
    // The first frame takes the opening past 0.2: the held direction finishes it.
    EXPECT_TRUE(menu.IsOpen());
    m_scope.Menu().Key(SDL_SCANCODE_RIGHT, false);
    Frames(menu, 2);
    menu.Close();
    menu.Close();
    int32 frames = 0;
    while (!menu.IsClosed() && frames < 30) {
        Frames(menu, 1);
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_FALSE(menu.GetCountText()->IsVisible());
}

}  // namespace AlchemyQuickMenuTests
