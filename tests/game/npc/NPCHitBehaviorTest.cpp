// The hit reaction: which attacks fling a townsperson and when, the flight, and the spawn point
// that never brings it back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/FairyObjectLists.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "npc/NPCHitBehavior.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbSampleTownsfolk.h"

namespace NPCHitBehaviorTests {

namespace {

class NPCHitBehaviorTest : public TownsfolkTest {
protected:
    NPCEntity* Make(const char* hit, ObjectTestScreen::Properties keys = {}) {
        keys.push_back({"animResource", tbSampleTownsfolk::kPath});
        keys.push_back({"animSequence", "idle"});
        keys.push_back({"behaviorHit", hit});
        m_point = m_screen->MakePoint(keys, tbVector3(), 3);
        auto* npc = new NPCEntity(&m_screen->Env(), m_point, tbVector3());
        m_screen->AddToScreen(npc);
        return npc;
    }
    static NPCHitBehavior* Hit(NPCEntity* npc) { return npc->FindComponent<NPCHitBehavior>(); }
    /// A hero's attack of that kind, pushing right.
    static AttackData Attack(int32 kind) {
        StruckObjectKit::AttackSpec spec;
        spec.type = kind;
        spec.knockback = tbVector3(1.0f, 0.0f, 0.0f);
        return StruckObjectKit::Attack(spec);
    }

    tbSpawnPoint* m_point = nullptr;
};

TEST_F(NPCHitBehaviorTest, OnlyTheNamedReactionsAreBuilt) {
    EXPECT_NE(Hit(Make("blastAway")), nullptr);
    EXPECT_TRUE(Hit(Make("blastAwayTalk"))->NeedsTalk());
    EXPECT_FALSE(Hit(Make("blastAway"))->NeedsTalk());
    EXPECT_EQ(Hit(Make("BlastAway")), nullptr);
}

TEST_F(NPCHitBehaviorTest, WhichAttacksFlingAndWhen) {
    const struct {
        int32 kind;
        bool needsTalk, talking, busy;
        uint32 flags;
    } cases[] = {
        {7, false, false, false, 1}, {19, false, false, false, 1}, {20, false, false, false, 1},
        {3, false, false, false, 0}, {5, false, false, false, 0},  {7, true, false, false, 0},
        {7, false, true, false, 0},  {7, false, false, true, 0},
    };
    for (const auto& c : cases) {
        NPCEntity* npc = Make(c.needsTalk ? "blastAwayTalk" : "blastAway");
        npc->GetNPCComponent().m_talking = c.talking;
        npc->GetNPCComponent().m_busy = c.busy;
        EXPECT_EQ(Hit(npc)->GetHitFlags(Attack(c.kind)), c.flags)
            << c.kind << " talk " << c.needsTalk << c.talking << c.busy;
    }
}

TEST_F(NPCHitBehaviorTest, ATalkOpensTheTalkersReactionToHits) {
    NPCEntity* npc = Make("blastAwayTalk");
    NPCHitBehavior* hit = Hit(npc);
    m_screen->Frame();
    EXPECT_EQ(hit->GetHitFlags(Attack(7)), 0u);
    npc->GetNPCComponent().m_talking = true;
    m_screen->Frame();
    npc->GetNPCComponent().m_talking = false;
    EXPECT_FALSE(hit->NeedsTalk());
    EXPECT_EQ(hit->GetHitFlags(Attack(7)), 1u);
}

TEST_F(NPCHitBehaviorTest, AStruckNPCFliesAwayForGood) {
    NPCEntity* npc = Make("blastAway", {{"wanderRangeX", "2"}});
    NPCHitBehavior* hit = Hit(npc);
    const AttackData attack = Attack(7);
    ASSERT_NE(hit->GetCombatCore().ReceiveHit(attack, 0) & 1u, 0u);
    ASSERT_TRUE(hit->IsFlying()) << "health 1 falls at the first hit";
    EXPECT_GE(hit->GetVelocityX(), 4.0f);
    EXPECT_LE(hit->GetVelocityX(), 15.0f);
    EXPECT_GE(hit->GetVelocityY(), 18.0f);
    EXPECT_LE(hit->GetVelocityY(), 29.0f);
    EXPECT_TRUE(npc->IsFacingLeft()) << "it looks back at the hitter";
    EXPECT_TRUE(npc->IsWanderFrozen());
    EXPECT_FALSE(npc->GetNPCComponent().m_interactEnabled);
    EXPECT_TRUE(npc->GetNPCComponent().m_postAnimPlaying);
    EXPECT_EQ(npc->GetPhysics()->GetCategoryBits() | npc->GetPhysics()->GetMaskBits(), 0u);
    EXPECT_EQ(m_point->GetPersistMode(), NPCHitBehavior::kGonePersistMode);
    EXPECT_TRUE(m_point->IsRemoved());
    EXPECT_EQ(hit->GetHitFlags(attack), 0u) << "a flying NPC is struck no more";

    const f32 y = npc->GetPosition().y;
    f32 lowest = hit->GetVelocityY();
    for (int i = 0; i < 180; ++i) {
        m_screen->Frame();
        lowest = std::min(lowest, hit->GetVelocityY());
    }
    EXPECT_TRUE(npc->GetAnim()->IsPlaying("getHit"));
    EXPECT_FLOAT_EQ(npc->GetAnim()->GetOffset().z, NPCHitBehavior::kFlightDepth);
    EXPECT_LT(lowest, NPCHitBehavior::kMaxFallSpeed) << "the fall stops speeding up just below the floor";
    EXPECT_GT(lowest, NPCHitBehavior::kMaxFallSpeed - NPCHitBehavior::kGravity / 60.0f - 0.01f);
    EXPECT_LT(npc->GetPosition().y, y - 5.0f) << "it fell through the floor";
}

TEST_F(NPCHitBehaviorTest, APasserByIsToldWhenItIsKnockedAway) {
    static tbActor* s_knocked = nullptr;
    s_knocked = nullptr;
    NPCEntity* figure =
        new NPCEntity(&m_screen->Env(), nullptr, tbVector3(), tbVector3(1.0f, 1.0f, 1.0f), 0, tbSampleTownsfolk::kPath);
    m_screen->AddToScreen(figure);
    auto* hit = new NPCHitBehavior(figure, &figure->GetNPCComponent(), &m_screen->Env(), figure->GetAnim(), false,
                                   [](tbActor* passerby) { s_knocked = passerby; });
    figure->AddComponent(hit, true);
    hit->OnKilled(Attack(7));
    EXPECT_EQ(s_knocked, figure);
    EXPECT_FALSE(figure->IsWanderFrozen()) << "a passer-by is not steered as an NPC";
}

}  // namespace

}  // namespace NPCHitBehaviorTests
