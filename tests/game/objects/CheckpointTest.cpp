// Checkpoint torches: what strikes them, their crack stages, the treasure each gem pays once per
// spawn point, the respawn record they write and hand back when broken, the summary of the
// level's torches, and what their spawn points bring back on a rebuild.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbHash.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/CheckpointTorch.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbRootChildren.h"
#include "tbSamplePickups.h"
#include "tbSampleTreasure.h"
#include "world/tbSpawnManager.h"

namespace CheckpointTests {

namespace {

using StruckObjectKit::Attack;
using StruckObjectKit::AttackSpec;

constexpr f32 kLift = 0.00075f;

class CheckpointTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_sessionManager.SetFlagsActive(true);
        g_saveSlot.Reset(false);
        std::string error;
        ASSERT_TRUE(tbSampleTreasure::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        StruckObjectKit::WriteBundles();
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    /// A fresh screen and session for the next case of a table.
    void Restart() {
        m_screen.reset();
        SetUp();
    }
    void TearDown() override {
        m_screen.reset();
        g_sessionManager.SetFlagsActive(false);
    }

    /// A spawn point of the screen's spawn manager, marked spawned so that the manager leaves it.
    tbSpawnPoint* Point(uint32 type, const tbVector3& at, const ObjectTestScreen::Properties& keys = {}) {
        std::vector<tbProperty> list;
        for (const auto& k : keys) {
            m_texts.push_back(k.second);
            list.push_back({tbHash::HashString(k.first.c_str()), m_texts.back().c_str()});
        }
        m_lists.push_back(list);
        tbSpawnPoint* point = m_screen->Env().GetSpawnManager()->AddSpawnPoint(
            tbSpawnPointDef(type).At(at).Properties(m_lists.back().data(), uint32(m_lists.back().size())));
        point->SetState(tbSpawnPoint::kState_Spawned);
        return point;
    }
    CheckpointTorch* TorchAt(tbSpawnPoint* point) {
        auto* torch = new CheckpointTorch(&m_screen->Env(), point, point->GetPosition());
        m_screen->AddToScreen(torch);
        return torch;
    }
    CheckpointTorch* Torch(const ObjectTestScreen::Properties& keys, f32 x = 0.0f) {
        return TorchAt(Point(CheckpointTorch::kTypeKey, tbVector3(x, 0.0f, 0.0f), keys));
    }
    /// The gems on the screen by kind.
    std::vector<int32> GemsByKind() {
        std::vector<int32> counts(RirozudoPickup::kKindCount, 0);
        for (RirozudoPickup* gem : tbRootChildren::OfClass<RirozudoPickup>(m_screen->Env()))
            ++counts[size_t(gem->GetKind())];
        return counts;
    }
    static void Hit(CheckpointTorch* torch, int32 type = 5, uint64 flags = 0) {
        AttackSpec spec;
        spec.type = type;
        spec.flags = flags;
        torch->GetCombat().ReceiveHit(Attack(spec), 0);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    std::deque<std::string> m_texts;
    std::deque<std::vector<tbProperty>> m_lists;
};

TEST_F(CheckpointTest, HitAnswers) {
    CheckpointTorch* torch = Torch({});
    const struct {
        int32 type;
        uint64 flags;
        uint32 answer;
    } cases[] = {{5, 0, 33}, {3, 0, 33}, {4, 0, 33}, {1, 0, 33},      {2, 0, 0},         {7, 0, 0},         {16, 0, 0},
                 {27, 0, 0}, {39, 0, 0}, {43, 0, 0}, {5, 0x40000, 0}, {5, 0x4000000, 0}, {5, 0x2000000, 33}};
    for (const auto& c : cases) {
        AttackSpec spec;
        spec.type = c.type;
        spec.flags = c.flags;
        EXPECT_EQ(torch->GetHitFlags(Attack(spec)), c.answer) << c.type << " " << c.flags;
    }
    // A repeating attack is held off for a second after it struck.
    Hit(torch, 5, 0x2000000);
    EXPECT_FLOAT_EQ(torch->GetHitCooldown(), 1.0f);
    AttackSpec repeat;
    repeat.flags = 0x2000000;
    EXPECT_EQ(torch->GetHitFlags(Attack(repeat)), 0u);
    EXPECT_EQ(torch->GetHitFlags(Attack(5)), 33u);
    torch->Shatter();
    EXPECT_EQ(torch->GetHitFlags(Attack(5)), 0u) << "a broken torch takes no hits";
}

TEST_F(CheckpointTest, CrackStagesFollowTheHealthLost) {
    CheckpointTorch* torch = Torch({});
    const struct {
        f32 maximum, health;
        int32 stage;
    } cases[] = {{3, 3, 0}, {3, 2, 1}, {3, 1.5f, 1}, {3, 1, 2}, {3, 0, 2}, {5, 0.5f, 4}, {5, 5, 0}, {2, 0, 1}};
    for (const auto& c : cases) {
        torch->GetCombat().SetMaxHealth(c.maximum);
        torch->GetCombat().SetHealth(c.health);
        EXPECT_EQ(torch->GetCrackStage(), c.stage) << c.maximum << " " << c.health;
    }
}

TEST_F(CheckpointTest, StrikingLightsThenCracksAndBreaksOnTheThirdHit) {
    CheckpointTorch* torch = Torch({{"VALUE", "2"}, {"ORDER", "3"}}, 4.0f);
    tbSpawnPoint* point = torch->GetSpawnPoint();
    Hit(torch);
    EXPECT_TRUE(torch->IsLit()) << "striking an unlit torch lights it";
    EXPECT_EQ(torch->GetCracksAnim()->GetFrame(), 1);
    EXPECT_FLOAT_EQ(point->GetKeptValue(0), 2.0f);
    EXPECT_FLOAT_EQ(point->GetKeptValue(1), 1.0f);
    const CheckpointRecord& record = g_sessionManager.GetCheckpoint();
    EXPECT_TRUE(record.m_valid);
    EXPECT_EQ(record.m_order, 3);
    EXPECT_FLOAT_EQ(record.m_position.x, 4.0f - 0.6f);
    EXPECT_FLOAT_EQ(record.m_position.y, kLift);
    Hit(torch);
    EXPECT_EQ(torch->GetCracksAnim()->GetFrame(), 2);
    Hit(torch);
    EXPECT_FALSE(torch->IsIntact());
    EXPECT_FLOAT_EQ(point->GetKeptValue(0), -1.0f);
    EXPECT_FLOAT_EQ(point->GetKeptValue(1), 0.0f);
    EXPECT_FALSE(torch->GetTorchAnim()->IsVisible());
    EXPECT_FALSE(point->GetFlag()) << "the treasure is paid";
}

TEST_F(CheckpointTest, AHeroWalkingInLightsIt) {
    CheckpointTorch* torch = Torch({{"ORDER", "2"}}, 10.0f);
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_word, 2) << "each torch writes its order into the second word";
    ObjectTestHero::Add(*m_screen, tbVector3(30.0f, 0.0f, 0.0f));
    m_screen->Frame();
    EXPECT_FALSE(torch->IsLit()) << "the hero stands far off";
    ObjectTestHero::Add(*m_screen, tbVector3(10.5f, 1.0f, 0.0f), 1);
    const int32 word = g_sessionManager.GetCheckpoint().m_word;
    m_screen->Frame();
    EXPECT_TRUE(torch->IsLit());
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_order, 2);
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_word, word) << "lighting carries the second word over";
}

TEST_F(CheckpointTest, EachGemPaysItsTreasureOncePerSpawnPoint) {
    // gem kind, gems of value 200, gems of the kind in the ring.
    const struct {
        const char* value;
        int32 kind, big, ring;
    } cases[] = {{"0", 0, 1, 10}, {"1", 1, 1, 10}, {"2", 2, 1, 15}, {"3", 3, 1, 15},
                 {"4", 4, 1, 11}, {"5", 5, 5, 0},  {"6", 0, 1, 10}, {"-1", 0, 1, 10}};
    for (const auto& c : cases) {
        Restart();
        CheckpointTorch* torch = Torch({{"VALUE", c.value}});
        EXPECT_EQ(torch->GetGemKind(), c.kind) << c.value;
        tbSpawnPoint* point = torch->GetSpawnPoint();
        torch->Shatter();
        std::vector<int32> gems = GemsByKind();
        EXPECT_EQ(gems[5], c.big) << c.value;
        if (c.kind != 5) {
            EXPECT_EQ(gems[size_t(c.kind)], c.ring) << c.value;
        }
        // Rebuilt from its spawn point the broken torch stays broken and pays nothing.
        torch->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
        CheckpointTorch* again = TorchAt(point);
        EXPECT_FALSE(again->IsIntact()) << c.value;
        EXPECT_FALSE(again->GetTorchAnim()->IsVisible());
        again->Shatter();
        EXPECT_EQ(GemsByKind(), gems) << c.value;
    }
}

TEST_F(CheckpointTest, UnbreakableTorchesLightButNeverLoseHealth) {
    const struct {
        ObjectTestScreen::Properties keys;
        int32 flag;
        bool unbreakable;
    } cases[] = {{{{"UNBREAKABLE", "TRUE"}}, 0, true},
                 {{{"UNBREAKABLE", "yes"}}, 0, false},
                 {{{"ORDER", "1"}}, Checkpoint::kTimedRunFlag, true},
                 {{{"ORDER", "2"}}, Checkpoint::kTimedRunFlag, false},
                 {{}, Checkpoint::kDemoFlag, true}};
    for (const auto& c : cases) {
        Restart();
        if (c.flag) g_sessionManager.SetFlag(c.flag, true);
        CheckpointTorch* torch = Torch(c.keys);
        EXPECT_EQ(torch->IsUnbreakable(), c.unbreakable) << c.flag;
        for (int32 i = 0; i < 4; ++i) Hit(torch);
        torch->Strike();
        EXPECT_TRUE(torch->IsLit());
        EXPECT_EQ(torch->IsIntact(), c.unbreakable) << c.flag;
    }
}

TEST_F(CheckpointTest, BreakingHandsTheRespawnPointBack) {
    struct TorchCase {
        int32 order;
        bool lit, broken;
        f32 x;
    };
    const struct {
        const char* name;
        std::vector<TorchCase> torches;
        bool start;
        bool valid;
        int32 order;
        f32 x;
    } cases[] = {
        {"equal orders: the first listed",
         {{2, true, false, 0}, {2, true, false, 10}, {5, true, true, 20}},
         true,
         true,
         2,
         0},
        {"highest lit order", {{1, true, false, 0}, {3, true, false, 10}, {4, false, false, 20}}, true, true, 3, 10},
        {"only lit torch broken: the player start",
         {{1, true, true, 0}, {2, false, false, 10}},
         true,
         true,
         -1,
         30 - 1.4f},
        {"no start: only the valid byte cleared", {{1, true, true, 0}}, false, false, 7, 99},
    };
    for (const auto& c : cases) {
        Restart();
        CheckpointRecord before{tbVector3(99.0f, 5.0f, 0.0f), 13, 7, true, 4};
        g_sessionManager.RefCheckpoint() = before;
        for (const TorchCase& t : c.torches) {
            tbSpawnPoint* point =
                Point(CheckpointTorch::kTypeKey, tbVector3(t.x, 2.0f, 0.0f), {{"ORDER", std::to_string(t.order)}});
            point->SetKeptValue(1, t.lit && !t.broken ? 1.0f : 0.0f);
            point->SetKeptValue(0, t.broken ? -1.0f : 0.0f);
        }
        if (c.start) Point(Checkpoint::kPlayerStartType, tbVector3(30.0f, 2.0f, 0.0f));
        Checkpoint::UpdateRespawnPoint();
        const CheckpointRecord& record = g_sessionManager.GetCheckpoint();
        EXPECT_EQ(record.m_valid, c.valid) << c.name;
        EXPECT_EQ(record.m_order, c.order) << c.name;
        EXPECT_FLOAT_EQ(record.m_position.x, c.x) << c.name;
        EXPECT_EQ(record.m_word, 4) << c.name << ": the second word is carried over";
    }
}

TEST_F(CheckpointTest, ARebuildKeepsLitStateAndTheFirstHerosDamage) {
    const struct {
        uint32 hero;
        f32 kept0, kept1;
        bool lit, intact;
        f32 health;
    } cases[] = {{0, 0.0f, 1.0f, true, true, 3.0f},    {0, 2.0f, 1.0f, true, true, 2.0f},
                 {0, 7.0f, 1.0f, true, true, 3.0f},    {1, 2.0f, 1.0f, true, true, 5.0f},
                 {0, -1.0f, 0.0f, false, false, 3.0f}, {0, 0.0f, 0.0f, false, true, 3.0f}};
    for (const auto& c : cases) {
        Restart();
        g_saveSlot.uPlayerType = c.hero;
        tbSpawnPoint* point = Point(CheckpointTorch::kTypeKey, tbVector3(), {{"VALUE", "1"}});
        point->SetKeptValue(0, c.kept0);
        point->SetKeptValue(1, c.kept1);
        CheckpointTorch* torch = TorchAt(point);
        EXPECT_EQ(torch->IsLit(), c.lit) << c.kept0;
        EXPECT_EQ(torch->IsIntact(), c.intact) << c.kept0;
        EXPECT_FLOAT_EQ(torch->GetCombat().GetHealth(), c.health) << c.hero << " " << c.kept0;
        if (c.lit) {
            EXPECT_TRUE(torch->GetTorchAnim()->IsPlaying("idleSapphire"));
        }
    }
}

TEST_F(CheckpointTest, TheSummaryWritesAtMostItsTenEntries) {
    g_sessionManager.SetFlag(Checkpoint::kTimedRunFlag, true);
    tbSpawnPoint* first = Point(CheckpointTorch::kTypeKey, tbVector3(), {{"VALUE", "4"}, {"ORDER", "1"}});
    first->SetKeptValue(0, -1.0f);
    tbSpawnPoint* second = Point(CheckpointTorch::kTypeKey, tbVector3(), {{"UNBREAKABLE", "TRUE"}, {"ORDER", "2"}});
    second->SetKeptValue(1, 1.0f);
    g_sessionManager.ClearRestartData();
    Checkpoint::WriteSummary(first, 0);
    Checkpoint::WriteSummary(second, 9);
    const CheckpointTableEntry& a = g_sessionManager.GetCheckpointTableEntry(0);
    EXPECT_EQ(a.m_value, 4);
    EXPECT_TRUE(a.m_state[0] && a.m_state[1] && !a.m_state[2])
        << "broken and, as order 1 of the timed run, unbreakable";
    const CheckpointTableEntry& b = g_sessionManager.GetCheckpointTableEntry(9);
    EXPECT_EQ(b.m_order, 2);
    EXPECT_TRUE(!b.m_state[0] && b.m_state[1] && b.m_state[2]);
    tbLogCapture log;
    Checkpoint::WriteSummary(first, 10);
    Checkpoint::WriteSummary(first, -1);
    EXPECT_TRUE(log.Contains("not written")) << log.Text();

    const struct {
        int32 gem;
        bool unbreakable, broken, lit;
        const char* anim;
    } anims[] = {{3, false, false, true, "idleGold"},
                 {3, true, false, true, "idleUnbreakable"},
                 {3, false, true, false, "broken"},
                 {3, false, false, false, "unlit"},
                 {9, false, false, true, "idleSilver"}};
    for (const auto& c : anims) {
        EXPECT_STREQ(Checkpoint::GetSequenceName(c.gem, c.unbreakable, c.broken, c.lit), c.anim) << c.anim;
    }
}

}  // namespace

}  // namespace CheckpointTests
