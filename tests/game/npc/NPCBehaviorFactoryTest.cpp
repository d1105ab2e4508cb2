// The behaviour factory: names compared exactly in the table's order, the names that change the
// NPC, the hawfels' body, and a name the table does not know.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "npc/NPCBehavior.h"
#include "framework/FairyObjectLists.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "npc/NPCBehaviorFactory.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleTownsfolk.h"

namespace NPCBehaviorFactoryTests {

namespace {

class NPCBehaviorFactoryTest : public TownsfolkTest {
protected:
    NPCEntity* Make(const char* behavior, ObjectTestScreen::Properties keys = {}) {
        keys.push_back({"animResource", tbSampleTownsfolk::kPath});
        keys.push_back({"animSequence", "idle"});
        keys.push_back({"behavior", behavior});
        return m_screen->Spawn<NPCEntity>(keys, tbVector3());
    }
};

TEST(NPCBehaviorFactoryTable, NamesMatchExactlyInOrder) {
    const struct {
        const char* name;
        bool found;
        int32 components;
    } cases[] = {
        {"museumGuard", true, 1}, {"museumGuardDevove", true, 1}, {"MuseumGuard", false, 0},  {"museumguard", false, 0},
        {"museum", false, 0},     {"cardZavodo", true, 2},        {"cardZavodoWin", true, 2}, {"dancerDDVK", true, 2},
        {"barHawfel", true, 2},   {"airshipHawfel", true, 1},     {"vudi", true, 1},          {"godmother", true, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        const int32 row = NPCBehaviorFactory::FindRow(c.name);
        EXPECT_EQ(row >= 0, c.found) << c.name;
        EXPECT_EQ(NPCBehaviorFactory::GetComponentCount(row), c.components) << c.name;
    }
    EXPECT_NE(NPCBehaviorFactory::FindRow("museumGuard"), NPCBehaviorFactory::FindRow("museumGuardDevove"));
    EXPECT_EQ(NPCBehaviorFactory::FindRow(nullptr), -1);
    for (const char* name : {"godmother", "walkLeftAnim", "walkLeft", "walkLeftDevove", "walkRight", "MapHint"})
        EXPECT_TRUE(NPCBehaviorFactory::ChangesEntity(NPCBehaviorFactory::FindRow(name))) << name;
    EXPECT_FALSE(NPCBehaviorFactory::ChangesEntity(NPCBehaviorFactory::FindRow("barHawfel")));
}

TEST_F(NPCBehaviorFactoryTest, TheWalkersSetOffAsTheirNameSays) {
    const struct {
        const char* name;
        bool left;
        f32 speed;
        const char* walkAnim;
    } cases[] = {
        {"walkLeft", true, 1.5f, "walk"},
        {"walkLeftDevove", true, 2.0f, "walkBag"},
        {"walkRight", false, 0.2f, "walk"},
        {"walkLeftAnim", true, 1.0f, "idle"},
    };
    for (const auto& c : cases) {
        NPCEntity* npc = Make(c.name);
        EXPECT_TRUE(npc->IsWalkingOff()) << c.name;
        EXPECT_EQ(npc->IsFacingLeft(), c.left) << c.name;
        EXPECT_FLOAT_EQ(npc->GetWalkSpeed(), c.speed) << c.name;
        EXPECT_STREQ(npc->GetWalkAnim(), c.walkAnim) << c.name;
        EXPECT_TRUE(npc->GetNPCComponent().m_locked) << c.name;
    }
    EXPECT_FLOAT_EQ(Make("walkLeftAnim", {{"walkSpeed", "2.5"}})->GetWalkSpeed(), 2.5f);
}

TEST_F(NPCBehaviorFactoryTest, TheGodmotherNeverAppearsAndTheMapHintFollowsTheKeyItem) {
    NPCEntity* godmother = Make("godmother");
    EXPECT_TRUE(godmother->IsDestroyPending());
    EXPECT_EQ(godmother->FindComponent<NPCComponent>(), nullptr) << "construction stopped at once";

    EXPECT_EQ(Make("MapHint", {{"dialog", "MapHint_01"}})->GetNPCComponent().m_dialogKey, nullptr);
    g_saveSlot.uKeyItemFlags = 1;
    NPCEntity* hinted = Make("MapHint", {{"dialog", "MapHint_01"}});
    EXPECT_STREQ(hinted->GetNPCComponent().m_dialogKey, "MapHint_02");
    EXPECT_TRUE(hinted->GetNPCComponent().m_dialogHeroVariant);
}

TEST_F(NPCBehaviorFactoryTest, TheHawfelsStandOnABodyOfTheirOwn) {
    NPCEntity* bar = Make("barHawfel");
    ASSERT_NE(bar->GetPhysics(), nullptr);
    EXPECT_EQ(bar->GetPhysics()->GetCategoryBits(), 0x400u);
    EXPECT_EQ(bar->GetPhysics()->GetMaskBits(), NPCEntity::kBodyMask);
    EXPECT_TRUE(Make("airshipHawfel")->IsDestroyPending()) << "not before the airship";
    g_saveSlot.uProgressFlags = uint64(1) << 35;
    NPCEntity* ship = Make("airshipHawfel");
    EXPECT_FALSE(ship->IsDestroyPending());
    EXPECT_NE(ship->GetPhysics(), nullptr);
}

TEST_F(NPCBehaviorFactoryTest, ANameTheTableDoesNotKnowBuildsNothing) {
    tbLogCapture log;
    NPCEntity* known = Make("tilmalShop");
    NPCEntity* unknown = Make("TilmalShop");
    EXPECT_GE(NPCBehaviorFactory::FindRow("tilmalShop"), 0);
    EXPECT_EQ(NPCBehaviorFactory::FindRow("TilmalShop"), -1) << "names are compared exactly";
    EXPECT_EQ(log.Text().find("\"TilmalShop\""), std::string::npos);
    const auto behaviours = [](NPCEntity* npc) {
        int32 count = 0;
        for (tbListNode* node = npc->GetComponentList().GetHead(); node; node = node->GetNext())
            count += dynamic_cast<NPCBehavior*>(node->Get<tbComponent>()) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(behaviours(known), 1);
    EXPECT_EQ(behaviours(unknown), 0);
    EXPECT_FALSE(unknown->IsDestroyPending());
}

}  // namespace

}  // namespace NPCBehaviorFactoryTests
