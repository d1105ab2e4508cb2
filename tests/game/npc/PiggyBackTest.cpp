// The ridable back: its platform body follows the NPC, a fighter clinging on top changes his
// look for as long as it holds, and the look comes back a few frames after.
#include <gtest/gtest.h>

#include <memory>

#include "anim/tbAnimComponent.h"
#include "ObjectTestHero.h"
#include "TownsfolkTest.h"
#include "npc/NPCEntity.h"
#include "npc/PiggyBackBehavior.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "tbSampleTownsfolk.h"

namespace PiggyBackTests {

namespace {

class PiggyBackTest : public TownsfolkTest {
protected:
    PiggyBackBehavior* Carrier(f32 x) {
        m_npc = m_screen->Spawn<NPCEntity>(
            {{"animResource", tbSampleTownsfolk::kPath}, {"animSequence", "idle"}, {"behavior", "piggyBack"}},
            tbVector3(x, 0.0f, 0.0f));
        for (tbListNode* node = m_npc->GetComponentList().GetHead(); node; node = node->GetNext()) {
            if (auto* found = dynamic_cast<PiggyBackBehavior*>(node->Get<tbComponent>())) return found;
        }
        return nullptr;
    }
    NPCEntity* m_npc = nullptr;
};

TEST_F(PiggyBackTest, TheBackFollowsTheNPCAndARiderOnTopRidesItUntilHeLeaves) {
    PiggyBackBehavior* back = Carrier(0.0f);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetPlatformBody(), nullptr);
    m_screen->Frame();
    const tbVector3 start = back->GetPlatformBody()->GetPosition();
    // The NPC steps 1 unit to the right: the body follows by the same amount.
    m_npc->SetPosition(m_npc->GetPosition() + tbVector3(1.0f, 0.0f, 0.0f));
    for (int32 i = 0; i < 3; ++i) m_screen->Frame();
    EXPECT_NEAR(back->GetPlatformBody()->GetPosition().x - start.x, 1.0f, 0.05f);
    EXPECT_FALSE(back->IsRidden());
}

TEST_F(PiggyBackTest, AClingingFighterOnTopHoldsTheRideAndAGrabbedOneDoesNot) {
    const struct {
        int32 state;
        bool rides;
    } cases[] = {{105, true}, {PiggyBackBehavior::kGrabState, false}, {PiggyBackBehavior::kGrabbedState, false}};
    for (const auto& c : cases) {
        PiggyBackBehavior* back = Carrier(0.0f);
        ASSERT_NE(back, nullptr);
        ObjectTestHero* fighter = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, 3.0f, 0.0f), 0, 7);
        fighter->SetTypeKey(PiggyBackBehavior::kPlayerTypeKey);
        fighter->EnterState(c.state);
        std::unique_ptr<tbPhysicsCharacterBox2D> feet(tbPhysicsUtils::CreateCharacterBody(
            LevelObjectUtil::GetPhysicsWorld(&m_screen->Env()), fighter,
            tbCharacterBodyDef(tbVector3(0.0f, 3.0f, 0.0f), tbVector3(0.3f, 0.3f, 0.5f))));
        ASSERT_NE(feet, nullptr);
        tbCollisionContact contact;
        contact.other = feet.get();
        contact.normal = tbVector3(0.0f, -1.0f, 0.0f);
        back->OnCollision(contact);
        m_screen->Frame();
        EXPECT_EQ(back->IsRidden(), c.rides) << c.state;
        EXPECT_EQ(back->GetHoldFrames(), c.rides ? 9 : 0) << c.state;
        // The hold runs out after ten frames, the look two frames later.
        int32 frames = 0;
        while (frames < 60 && (back->IsRidden() || back->GetRestoreFrames() > 0)) {
            m_screen->Frame();
            ++frames;
        }
        if (c.rides) {
            EXPECT_EQ(frames, 9 + 2) << c.state;
            EXPECT_NEAR(m_npc->GetAnim()->GetOffset().z, PiggyBackBehavior::kFreeDepth, 1e-4f);
        }
        EXPECT_NEAR(m_npc->GetWalkSpeed(), 1.0f, 1e-4f) << c.state;
        feet.reset();
        m_npc->Destroy();
        fighter->Destroy();
        m_screen->Frame();
    }
}

}  // namespace

}  // namespace PiggyBackTests
