// The dig pile struck as a hero's attacks reach it through its combat core: which attacks dig,
// the portions and final payout of every kind of pile (checked against the gems really
// dropped), breakers, dig-through piles, the carrot's top-up, a pile rebuilt from its spawn
// point, piles in water and the shared payout rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "DigTestKit.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "framework/AirshipHubState.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/DigMoney.h"
#include "objects/DigPile.h"
#include "pickups/RirozudoPickup.h"
#include "player/OxygenBubble.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbGLTestContext.h"
#include "world/tbEnv.h"

namespace DigPileTests {

namespace {

using DigTestKit::kSlashProtection;
using StruckObjectKit::AttackSpec;
using StruckObjectKit::RunFor;

constexpr uint64 kDigs = 0x80;
constexpr uint64 kBreaks = 0x800;

class DigPileTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        g_saveSlot.Reset(false);
        tbRandom::Seed(1234);
        DigTestKit::WriteBundles();
        m_screen = std::make_unique<ObjectTestScreen>();
        // A floor for the gems to land and stay on.
        StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 30.0f, -1.0f);
    }
    void TearDown() override { m_screen.reset(); }

    DigPile* Make(const ObjectTestScreen::Properties& properties = {}, f32 x = 0.0f) {
        m_point = m_screen->MakePoint(properties, tbVector3(x, 0.8f, 0.0f));
        auto* pile = new DigPile(&m_screen->Env(), m_point, tbVector3(x, 0.0f, 0.0f));
        m_screen->AddToScreen(pile);
        m_screen->Frame();
        return pile;
    }
    /// One hit through the pile's combat core; the frames for its dig follow.
    static uint32 Strike(DigPile* pile, int32 type, uint64 flags = 0, f32 protection = kSlashProtection) {
        return pile->GetCombat().ReceiveHit(DigTestKit::Hit(type, flags, protection), 0);
    }
    int32 GemTotal() { return DigTestKit::GemTotal(m_screen->Env()); }
    bool HasGemOfKind(int32 kind) {
        for (tbListNode* node = m_screen->Env().GetRegistry(gkEnv::kRegistry_Treasure).GetHead(); node;
             node = node->GetNext()) {
            if (node->Get<RirozudoPickup>()->GetKind() == kind) return true;
        }
        return false;
    }
    /// Digs with the slash until the pile is gone (at most six times); the money paid by each
    /// dig, read from the spawn point's count.
    std::vector<int32> DigOut(DigPile* pile) {
        std::vector<int32> portions;
        tbActorWatch watch(pile);
        f32 before = m_point->GetKeptValue(1);
        for (int32 i = 0; i < 6 && !watch.IsLeaving(); ++i) {
            Strike(pile, DigObject::kAttack_DigSlash);
            RunFor(*m_screen, kSlashProtection + 0.05f);
            portions.push_back(int32(m_point->GetKeptValue(1) - before));
            before = m_point->GetKeptValue(1);
        }
        return portions;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbSpawnPoint* m_point = nullptr;
};

TEST_F(DigPileTest, OnlyDiggingAttacksHit) {
    DigPile* pile = Make();
    DigPile* through = Make({{"DIGTHROUGH", "1"}}, 6.0f);
    const struct {
        int32 type;
        uint64 flags;
        uint32 pile, through;
    } cases[] = {
        {3, 0, 1, 1},
        {5, 0, 0, 0},
        {5, kDigs, 1, 1},
        {7, kBreaks, 1, 1},
        {4, 0, 0, 0},
        {4, kDigs, 0x40001, 0x40001},
        {34, kDigs, 0x40001, 0x40001},
        {35, kDigs, 0x40001, 0x40001},
        {40, kDigs, 0x40001, 0},
        {20, 0, 0, 0},
        {17, kDigs, 1, 1},
    };
    for (const auto& c : cases) {
        AttackSpec spec;
        spec.type = c.type;
        spec.flags = c.flags;
        EXPECT_EQ(pile->GetHitFlags(StruckObjectKit::Attack(spec)), c.pile) << c.type << " " << c.flags;
        EXPECT_EQ(through->GetHitFlags(StruckObjectKit::Attack(spec)), c.through) << c.type << " " << c.flags;
    }
}

TEST_F(DigPileTest, FiveSlashesPayFourPortionsAndTheFinalTopUp) {
    struct Case {
        const char* name;
        bool fixedPortions;
        int32 unit;
    };
    const Case cases[] = {{"random portions", false, 10}, {"session flag 266", true, 10}, {"unit of 12", false, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_sessionManager.SetFlag(DigPile::kFlag_FixedPortions, c.fixedPortions);
        g_digMoneyUnit = c.unit;
        const int32 gemsBefore = GemTotal();
        const uint32 dugBefore = g_saveSlot.rStats[0];
        DigPile* pile = Make();
        tbActorWatch watch(pile);
        const std::vector<int32> portions = DigOut(pile);
        ASSERT_EQ(portions.size(), 5u);
        int32 paid = 0;
        for (int32 i = 0; i < 4; ++i) {
            if (c.fixedPortions) {
                EXPECT_EQ(portions[size_t(i)], c.unit) << i;
            } else {
                EXPECT_GE(portions[size_t(i)], 5) << i;
                EXPECT_LE(portions[size_t(i)], c.unit + 1) << i;
            }
            paid += portions[size_t(i)];
        }
        const int32 topUp = paid < 4 * c.unit ? 4 * c.unit - paid : 0;
        EXPECT_EQ(portions[4], 110 + topUp);
        EXPECT_EQ(GemTotal() - gemsBefore, paid + portions[4]) << "the gems dropped are the money counted";
        EXPECT_EQ(m_point->GetKeptValue(0), DigPile::kDugOut);
        EXPECT_FALSE(m_point->GetFlag()) << "the treasure is paid";
        EXPECT_EQ(g_saveSlot.rStats[0], dugBefore + 1);
        EXPECT_TRUE(watch.IsLeaving());
    }
    g_digMoneyUnit = 10;
}

TEST_F(DigPileTest, StagesFollowTheDigsAndShineWhileResting) {
    DigPile* pile = Make();
    EXPECT_TRUE(pile->GetAnim()->IsPlaying("shrink"));
    EXPECT_FALSE(pile->HasBeenDug());
    for (int32 dig = 1; dig <= 4; ++dig) {
        Strike(pile, DigObject::kAttack_DigSlash);
        RunFor(*m_screen, kSlashProtection + 0.05f);
        EXPECT_EQ(pile->GetStage(), dig);
        EXPECT_EQ(pile->GetAnim()->GetFrame(), dig);
        EXPECT_EQ(m_point->GetKeptValue(0), 5.0f - f32(dig));
    }
    EXPECT_TRUE(pile->HasBeenDug());
    // Every four seconds at rest the stage shines once, then shows its frame again.
    int32 frames = 0;
    while (!pile->GetAnim()->IsPlaying("shine5") && frames++ < 5 * 60) m_screen->Frame();
    EXPECT_TRUE(pile->GetAnim()->IsPlaying("shine5")) << "the shine of stage 4";
    while (pile->GetAnim()->IsPlaying("shine5") && frames++ < 6 * 60) m_screen->Frame();
    EXPECT_TRUE(pile->GetAnim()->IsPlaying("shrink"));
    EXPECT_EQ(pile->GetAnim()->GetFrame(), 4);
}

TEST_F(DigPileTest, BreakersDigThePileOutAtOnce) {
    struct Case {
        int32 type;
        uint64 flags;
        /// The money paid before the final payout.
        int32 beforeFinal;
    };
    // An explosion, a thrown item and a thrust pay a fixed 15; the spin landing pays the four
    // health points it left as portions.
    const Case cases[] = {
        {7, kBreaks, 15}, {2, kBreaks, 15}, {4, kBreaks | kDigs, 15}, {33, kBreaks, -1}, {20, kBreaks, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int32 gemsBefore = GemTotal();
        DigPile* pile = Make();
        tbActorWatch watch(pile);
        EXPECT_NE(Strike(pile, c.type, c.flags, 0.5f), 0u);
        EXPECT_TRUE(pile->m_dugByBreaker);
        m_screen->Frame();
        m_screen->Frame();
        EXPECT_TRUE(watch.IsLeaving()) << "dug out at the next update";
        const int32 paid = int32(m_point->GetKeptValue(1));
        if (c.beforeFinal >= 0) {
            EXPECT_EQ(paid, c.beforeFinal + 110 + (40 - c.beforeFinal));
        } else {
            // Four portions of 5 to 11, then 110 and what tops them up to 40.
            EXPECT_GE(paid, 150);
            EXPECT_LE(paid, 4 * 11 + 110);
        }
        EXPECT_EQ(GemTotal() - gemsBefore, paid);
    }
}

TEST_F(DigPileTest, ADigThroughPileLosesNothingAndPaysNothing) {
    const int32 gemsBefore = GemTotal();
    DigPile* pile = Make({{"DIGTHROUGH", "1"}});
    tbActorWatch watch(pile);
    EXPECT_FALSE(m_point->GetFlag());
    for (int32 i = 0; i < 8; ++i) {
        Strike(pile, DigObject::kAttack_DigSlash);
        RunFor(*m_screen, kSlashProtection + 0.05f);
    }
    EXPECT_FALSE(watch.IsLeaving());
    EXPECT_EQ(pile->GetHealth(), DigPile::kHealth);
    EXPECT_EQ(Strike(pile, DigObject::kAttack_SpinningDrop, kBreaks), 0u) << "the spinning drop passes";
    EXPECT_NE(Strike(pile, DigObject::kAttack_Explosion, kBreaks, 0.5f), 0u);
    RunFor(*m_screen, 0.1f);
    EXPECT_TRUE(watch.IsLeaving());
    EXPECT_EQ(GemTotal(), gemsBefore);
}

TEST_F(DigPileTest, TheCarrotPileTopsUpBeforeItsLastDigAndDropsNoMoney) {
    const int32 gemsBefore = GemTotal();
    DigPile* pile = Make({{"CARROT", "1"}});
    EXPECT_EQ(pile->GetLootItem(), uint32(DigPile::kLoot_Carrot));
    const std::vector<int32> portions = DigOut(pile);
    ASSERT_EQ(portions.size(), 5u);
    const int32 firstThree = portions[0] + portions[1] + portions[2];
    EXPECT_EQ(portions[3], 10 + (40 - firstThree)) << "the unit and the top-up";
    EXPECT_EQ(portions[4], 0) << "the carrot instead of the final money";
    EXPECT_EQ(GemTotal() - gemsBefore, firstThree + portions[3]);
    EXPECT_TRUE(m_point->GetFlag()) << "an item leaves the treasure flag as it was";
}

TEST_F(DigPileTest, ARebuiltPileKeepsItsStageAndCount) {
    const struct {
        f32 health, paid;
        int32 stage;
    } cases[] = {{3.0f, 20.0f, 2}, {7.0f, 0.0f, 0}, {0.5f, 0.0f, 4}, {4.0f, -30.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        tbSpawnPoint* point = m_screen->MakePoint({}, tbVector3(0.0f, 0.8f, 0.0f));
        point->SetKeptValue(0, c.health);
        point->SetKeptValue(1, c.paid);
        auto* pile = new DigPile(&m_screen->Env(), point, tbVector3());
        m_screen->AddToScreen(pile);
        EXPECT_EQ(pile->GetStage(), c.stage);
        EXPECT_EQ(pile->GetAnim()->GetFrame(), c.stage);
        EXPECT_EQ(pile->GetMoneyDropped(), c.paid > 0.0f ? uint32(c.paid) : 0u) << "a negative count is none";
        pile->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
    }
}

TEST_F(DigPileTest, ARebuiltPileTopsUpFromItsKeptCount) {
    tbSpawnPoint* point = m_screen->MakePoint({}, tbVector3(0.0f, 0.8f, 0.0f));
    point->SetKeptValue(0, 3.0f);
    point->SetKeptValue(1, 12.0f);
    m_point = point;
    auto* pile = new DigPile(&m_screen->Env(), point, tbVector3());
    m_screen->AddToScreen(pile);
    const std::vector<int32> portions = DigOut(pile);
    ASSERT_EQ(portions.size(), 3u) << "two portions and the end";
    const int32 paid = 12 + portions[0] + portions[1];
    EXPECT_EQ(portions[2], 110 + (paid < 40 ? 40 - paid : 0));
}

TEST_F(DigPileTest, UnderWaterGemsFloatAndBubblesRise) {
    StruckObjectKit::AddSolid(&m_screen->Env(), -5.0f, 5.0f, 5.0f, DigObject::kWaterCategory, 10.0f);
    m_screen->Frame();
    DigPile* pile = Make();
    EXPECT_TRUE(pile->IsInWater());
    ASSERT_NE(pile->GetBubbles(), nullptr);
    const uint32 bubbles = OxygenBubble::GetSpawnCount();
    Strike(pile, DigObject::kAttack_DigSlash);
    RunFor(*m_screen, kSlashProtection + 0.05f);
    EXPECT_EQ(OxygenBubble::GetSpawnCount(), bubbles + 2);
    for (int32 i = 0; i < 4; ++i) {
        Strike(pile, DigObject::kAttack_DigSlash);
        RunFor(*m_screen, kSlashProtection + 0.05f);
    }
    EXPECT_EQ(OxygenBubble::GetSpawnCount(), bubbles + 2 * 4 + 4);
    EXPECT_FALSE(HasGemOfKind(5)) << "no 200 gem floats in water";
}

TEST_F(DigPileTest, PilesWithoutTreasureDigAndVanish) {
    const struct {
        const char* name;
        ObjectTestScreen::Properties properties;
        bool noTreasureFlag;
    } cases[] = {{"noRirozudo", {{"noRirozudo", "TRUE"}}, false}, {"session flag 253", {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_sessionManager.SetFlag(DigPile::kFlag_NoTreasure, c.noTreasureFlag);
        const int32 gemsBefore = GemTotal();
        DigPile* pile = Make(c.properties);
        tbActorWatch watch(pile);
        DigOut(pile);
        EXPECT_TRUE(watch.IsLeaving());
        EXPECT_EQ(GemTotal(), gemsBefore);
    }
    // Without a spawn point there is nothing to pay from either.
    auto* loose = new DigPile(&m_screen->Env(), nullptr, tbVector3());
    m_screen->AddToScreen(loose);
    tbActorWatch watch(loose);
    const int32 gemsBefore = GemTotal();
    Strike(loose, DigObject::kAttack_Explosion, kBreaks, 0.5f);
    RunFor(*m_screen, 0.1f);
    EXPECT_TRUE(watch.IsLeaving());
    EXPECT_EQ(GemTotal(), gemsBefore);
}

TEST_F(DigPileTest, PilesAreListedOnTheirScreenWhileTheyLast) {
    tbActorWatch watch(Make());
    const tbList& piles = m_screen->Env().GetRegistry(gkEnv::kRegistry_DigPiles);
    EXPECT_NE(piles.GetHead(), nullptr);
    for (tbListNode* node = piles.GetHead(); node; node = node->GetNext())
        node->Get<DigPile>()->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_EQ(piles.GetHead(), nullptr);
}

TEST_F(DigPileTest, PropertiesChooseTheLookAndTheLoot) {
    EXPECT_TRUE(Make({{"GRAVE", "TRUE"}})->IsGrave());
    EXPECT_FALSE(Make({{"GRAVE", "1"}})->IsGrave()) << "only the text TRUE";
    EXPECT_TRUE(Make({{"DIGTHROUGHFLOOR", "1"}, {"MOLEWATER", "1"}})->IsMoleWater());
    g_saveSlot.uPlayerType = 1;
    EXPECT_EQ(Make({{"TONIC", "1"}})->GetLootItem(), uint32(DigPile::kLoot_Tonic));
    g_saveSlot.uPlayerType = 2;
    EXPECT_EQ(Make({{"DDVK_LOOTDROP", "reboundStone"}})->GetLootItem(), 155u);
    EXPECT_EQ(Make({{"DDVK_LOOTDROP", "noSuchCurio"}})->GetLootItem(), 0u);
    EXPECT_EQ(Make({{"TONIC", "1"}})->GetLootItem(), 0u) << "the tonic is the alchemist's";

    // An airship pile leaves while the hub's flag is set, as it is built.
    for (uint8 flag : {0, 1}) {
        g_airshipHubFlag = flag;
        auto* pile = m_screen->Spawn<DigPile>({{"AIRSHIP", "1"}}, tbVector3());
        tbActorWatch watch(pile);
        EXPECT_EQ(watch.IsLeaving(), flag != 0);
        m_screen->Frame();
    }
    g_airshipHubFlag = 0;
}

TEST_F(DigPileTest, AMoleDiggingThroughWaterThrowsDropsAmongItsDirt) {
    const struct {
        ObjectTestScreen::Properties keys;
        size_t dirt, drops;
    } cases[] = {{{{"DIGTHROUGHFLOOR", "1"}, {"MOLEWATER", "1"}}, 6, 12}, {{{"DIGTHROUGHFLOOR", "1"}}, 4, 0}};
    for (const auto& c : cases) {
        DigPile* pile = Make(c.keys);
        std::vector<DebrisEffect*> before = tbRootChildren::OfClass<DebrisEffect>(m_screen->Env());
        Strike(pile, DigObject::kAttack_DigSlash);
        RunFor(*m_screen, kSlashProtection + 0.05f);
        size_t dirt = 0, drops = 0;
        for (DebrisEffect* piece : tbRootChildren::OfClass<DebrisEffect>(m_screen->Env())) {
            if (std::count(before.begin(), before.end(), piece) != 0) continue;
            dirt += piece->GetAnimIndex() == 0 ? 1 : 0;
            drops += piece->GetAnimIndex() == DebrisEffect::kAnim_SweatDrop ? 1 : 0;
        }
        EXPECT_EQ(dirt, c.dirt) << c.drops;
        EXPECT_EQ(drops, c.drops);
    }
}

TEST_F(DigPileTest, TheTopUpStaysWithinAPilesReach) {
    const struct { uint32 paid, topUp; } cases[] = {{0, 40}, {25, 15}, {40, 0}, {44, 0}, {0xffffffffu, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(DigMoney::TopUp(c.paid), c.topUp) << c.paid;
        EXPECT_EQ(DigMoney::FinalPayout(c.paid), 110 + c.topUp) << c.paid;
    }
    g_digMoneyUnit = 3;
    EXPECT_EQ(DigMoney::RollPortion(), 5u) << "no range left to draw from";
    g_digMoneyUnit = 10;
}

}  // namespace

}  // namespace DigPileTests
