// The sample village's townsfolk as the game builds them from the level: who appears on a fresh
// slot, the greeter's wandering, the scholar's map hint, and the one a strike sends flying.
#include <gtest/gtest.h>

#include <cmath>

#include "SampleGameTest.h"
#include "StruckObjectKit.h"
#include "combat/AttackData.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "npc/NPCHitBehavior.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbSpawnManager.h"

namespace VillageNpcsTests {

namespace {

class VillageNpcsTest : public SampleGameTest {
protected:
    static NPCEntity* Npc(const char* name) { return static_cast<NPCEntity*>(Screen()->FindObjectByName(name)); }
};

TEST_F(VillageNpcsTest, TheTownsfolkOfAFreshSlot) {
    g_saveSlot.uKeyItemFlags = 1;
    Enter(GAMESTATE_VILLAGE);
    ASSERT_NE(Screen(), nullptr);
    for (const char* name : {"greeter", "merchant", "scholar", "blaster"}) EXPECT_NE(Npc(name), nullptr) << name;
    EXPECT_EQ(Npc("veteran"), nullptr) << "the veteran waits for the first route's third stage";
    EXPECT_STREQ(Npc("scholar")->GetNPCComponent().m_dialogKey, "MapHint_02");

    NPCEntity* greeter = Npc("greeter");
    ASSERT_GT(greeter->GetWanderRange(), 0.0f);
    const f32 home = greeter->GetPosition().x;
    f32 farthest = 0.0f;
    for (int i = 0; i < 60 * 12 && farthest < 0.5f; ++i) {
        StepFrames(1);
        farthest = std::max(farthest, std::fabs(greeter->GetPosition().x - home));
    }
    EXPECT_GE(farthest, 0.5f) << "the greeter wanders";
}

TEST_F(VillageNpcsTest, TheBlasterFliesOffWhenStruckAndStaysAway) {
    Enter(GAMESTATE_VILLAGE);
    NPCEntity* blaster = Npc("blaster");
    ASSERT_NE(blaster, nullptr);
    tbSpawnPoint* point = blaster->GetSpawnPoint();
    NPCHitBehavior* hit = blaster->FindComponent<NPCHitBehavior>();
    ASSERT_NE(hit, nullptr);
    StruckObjectKit::AttackSpec spec;
    spec.type = NPCHitBehavior::kAttack_Strike;
    spec.knockback = tbVector3(-1.0f, 0.0f, 0.0f);
    ASSERT_NE(hit->GetCombatCore().ReceiveHit(StruckObjectKit::Attack(spec), 0) & 1u, 0u);
    EXPECT_TRUE(hit->IsFlying());
    EXPECT_TRUE(point->IsRemoved());
    const f32 y = blaster->GetPosition().y;
    StepFrames(30);
    EXPECT_NE(blaster->GetPosition().y, y) << "it flies";
}

}  // namespace

}  // namespace VillageNpcsTests
