// The arcana strip: stepping by press and by held repeat through the owned arcana, both
// directions together stopping the repeat, the scroll and its snap on closing, the close
// timing, the shuffled armour, no owned arcana, and the place it takes on the screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "AlchemistMenuScope.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "menus/ItemIcon.h"
#include "menus/SubweaponQuickMenu.h"
#include "render/tbRenderDevice.h"

namespace SubweaponQuickMenuTests {

namespace {

using Sounds = std::vector<MenuTestScope::Sound>;
using Scope = AlchemistMenuScope;

class SubweaponQuickMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Menu().Error();
        Scope::Own({93, 95, 97});
        SaveManager::GetSaveSlot().rPlayerEquipment[4] = 93;
    }
    void Frames(SubweaponQuickMenu& menu, int32 count) {
        m_scope.Frames(count, [&](f32 dt) { menu.Update(dt); });
    }
    static std::vector<int32> Strip(const SubweaponQuickMenu& menu) {
        std::vector<int32> out;
        for (int32 i = 0; i < SubweaponQuickMenu::kSlots; ++i) out.push_back(menu.GetIcon(i)->GetItemType());
        return out;
    }
    void Key(int32 scancode, bool down) { m_scope.Menu().Key(scancode, down); }
    Sounds TakeSounds() { return m_scope.Menu().TakeSounds(); }
    AlchemistMenuScope m_scope;
};

}  // namespace

TEST_F(SubweaponQuickMenuTest, HeldRightStepsAtThePressThenRepeats) {
    SubweaponQuickMenu menu(0);
    Frames(menu, 8);
    ASSERT_TRUE(menu.IsOpen());
    // The owned arcana around the equipped one, wrapping both ways.
    EXPECT_EQ(Strip(menu), (std::vector<int32>{93, 95, 97, 93, 95, 97, 93}));
    TakeSounds();

    Key(SDL_SCANCODE_RIGHT, true);
    Frames(menu, 48);
    Key(SDL_SCANCODE_RIGHT, false);
    Frames(menu, 10);
    ASSERT_GE(Scope::Equips().size(), 4u);
    EXPECT_EQ(Scope::Equips()[0].value, 95);
    EXPECT_EQ(Scope::Equips()[1].value, 97);
    EXPECT_EQ(Scope::Equips()[2].value, 93);
    // At the press, after 0.2333 s, then every 0.1167 s.
    EXPECT_EQ(Scope::Equips()[0].frame, 9);
    EXPECT_NEAR(Scope::Equips()[1].frame - Scope::Equips()[0].frame, 14, 1);
    for (size_t i = 2; i < Scope::Equips().size(); ++i)
        EXPECT_NEAR(Scope::Equips()[i].frame - Scope::Equips()[i - 1].frame, 7, 1) << i;
    EXPECT_EQ(TakeSounds(), Sounds(Scope::Equips().size(), MenuTestScope::Sound{82, 0}));
    EXPECT_FALSE(menu.IsScrolling());
    EXPECT_EQ(menu.GetIcon(3)->GetItemType(), int32(SaveManager::GetSaveSlot().rPlayerEquipment[4]));
}

TEST_F(SubweaponQuickMenuTest, BothDirectionsTogetherStopTheRepeat) {
    SubweaponQuickMenu menu(0);
    Frames(menu, 8);
    Key(SDL_SCANCODE_RIGHT, true);
    Frames(menu, 8);
    ASSERT_EQ(Scope::Equips().size(), 1u);
    Key(SDL_SCANCODE_LEFT, true);
    Frames(menu, 1);
    // The left press itself steps back once; holding both repeats nothing.
    ASSERT_EQ(Scope::Equips().size(), 2u);
    EXPECT_EQ(Scope::Equips()[1].value, 93);
    Frames(menu, 40);
    EXPECT_EQ(Scope::Equips().size(), 2u);
    Key(SDL_SCANCODE_LEFT, false);
    Key(SDL_SCANCODE_RIGHT, false);
}

TEST_F(SubweaponQuickMenuTest, ClosingSnapsAScrollAndEndsOneUpdateAfterItsAnimation) {
    SubweaponQuickMenu menu(0);
    Frames(menu, 8);
    Key(SDL_SCANCODE_LEFT, true);
    Frames(menu, 2);
    Key(SDL_SCANCODE_LEFT, false);
    ASSERT_TRUE(menu.IsScrolling());
    menu.Close();
    EXPECT_FALSE(menu.IsScrolling());
    EXPECT_NEAR(menu.GetIcon(3)->GetPosition().x, menu.GetBase().x, 1e-4f);
    menu.Close();  // a second close changes nothing
    int32 frames = 0;
    while (!menu.IsClosed() && frames < 30) {
        Frames(menu, 1);
        ++frames;
    }
    // 1/15 s of closing (four frames), then one more update.
    EXPECT_EQ(frames, 5);
}

TEST_F(SubweaponQuickMenuTest, WithoutArcanaOrWithTheShuffledArmourNothingIsEquipped) {
    struct Case {
        bool owned;
        uint32 armor;
        int32 sound;
        size_t equips;
        int32 centre;
    } cases[] = {
        // Nothing owned: the empty picture everywhere, a step equips nothing (item 0).
        {false, 0, 82, 1, SubweaponQuickMenu::kEmptyArcana},
        // The shuffled armour refuses every step.
        {true, 6, 253, 0, -1},
    };
    for (const Case& c : cases) {
        Scope::Equips().clear();
        Scope::ResetSlot();
        SaveData& slot = SaveManager::GetSaveSlot();
        if (c.owned) Scope::Own({93, 95});
        slot.rPlayerEquipment[4] = c.owned ? 93 : 0;
        slot.uPlayerArmor = c.armor;
        SubweaponQuickMenu menu(0);
        Frames(menu, 8);
        if (c.centre >= 0) {
            EXPECT_EQ(Strip(menu), std::vector<int32>(7, c.centre));
        }
        TakeSounds();
        Key(SDL_SCANCODE_RIGHT, true);
        Frames(menu, 1);
        Key(SDL_SCANCODE_RIGHT, false);
        Frames(menu, 1);
        EXPECT_EQ(TakeSounds(), (Sounds{{c.sound, 0}})) << c.armor;
        ASSERT_EQ(Scope::Equips().size(), c.equips) << c.armor;
        if (c.equips) {
            EXPECT_EQ(Scope::Equips()[0].value, 0);
        }
    }
}

TEST_F(SubweaponQuickMenuTest, WithoutAPlayerAStepEquipsNothing) {
    g_sessionManager.SetPlayerCount(0);
    SubweaponQuickMenu menu(0);
    Frames(menu, 8);
    Key(SDL_SCANCODE_RIGHT, true);
    Frames(menu, 1);
    Key(SDL_SCANCODE_RIGHT, false);
    Frames(menu, 6);
    EXPECT_TRUE(Scope::Equips().empty());
    EXPECT_EQ(SaveManager::GetSaveSlot().rPlayerEquipment[4], 93u);
}

TEST_F(SubweaponQuickMenuTest, TheCroppedScreenHoldsTheStripLower) {
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    const bool was = device->IsCroppedHeight();
    for (bool cropped : {false, true}) {
        device->SetCroppedHeight(cropped);
        SubweaponQuickMenu menu(0);
        EXPECT_NEAR(menu.GetBase().y, cropped ? 9.55f : 9.9f, 1e-4f);
        EXPECT_NEAR(menu.GetBase().x, -13.5f, 1e-4f);
    }
    device->SetCroppedHeight(was);
}

}  // namespace SubweaponQuickMenuTests
