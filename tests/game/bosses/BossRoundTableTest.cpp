// The round-table arena: its tables (seats by campaign, the fight order's rules over many seeds,
// platter kinds, speakers, hit answers, water), then the rush run through real frames beside a
// test hero with test seat bosses in the seats: the intro, eight rounds with their platters and
// retirements, the rush won, the chain finale with its drops, and the escape to the level end.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/BossRoundTable.h"
#include "bosses/GorvinRuzezeBoss.h"
#include "bosses/Platter.h"
#include "combat/AttackData.h"
#include "enemies/EnemyEntity.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "game/GameAreas.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/Pickup.h"
#include "pickups/PickupUtil.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbGLTestContext.h"
#include "tbSampleGorvinBoss.h"
#include "tbSampleRoundTable.h"

namespace BossRoundTableTests {

namespace {

constexpr const char* kSeatBundle = "enemies/testSeatBoss.anb";
/// The class names the type table gives the eight seats' types.
constexpr const char* kSeatClasses[] = {"DoroDoduzuBoss",      "SunfelRuzezeBoss",  "RidizoZedoveBoss",
                                        "ZadorazirOdaderBoss", "DaveravEruzarBoss", "ZidizoDovazuBoss",
                                        "RirozudoRuzezeBoss",  "VezadIzivavBoss"};

/// A seat boss as the arena expects one: seated in state 5 (out of the character manager), its
/// own round start in state 6 that gives the players control back after a moment, a fight in
/// which one damaging hit beats it (the players celebrate), hanging in state 7 and its own fall
/// in state 8.
class TestSeatBoss final : public EnemyEntity {
public:
    static constexpr int32 kFight = kState_FirstOwn + 1;
    static constexpr f32 kRoundStartTime = 0.25f;

    TestSeatBoss(tbEnv* env, tbSpawnPoint* point, const tbVector3& feet) : EnemyEntity(env, point, feet) {
        SetCullMode(0);
        MakeSprite(kSeatBundle, tbVector3());
        m_pAltAnim = PickupUtil::AddSprite(this, kSeatBundle, tbVector3());
        const tbVector3 half(0.5f, 1.0f, 0.5f);
        MakeCharacter(feet, &half, 1.0f, 0, 0x10);
        m_combat.Init(env, m_pAnim, 1.0f, 0, 0);
        SetBoss(true);
    }
    static tbActor* Create(const EntityCreateArgs& args) {
        return new TestSeatBoss(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
    }

    uint32 GetHitFlags(const AttackData&) override { return GetState() == kFight ? 1u : 0u; }
    void OnKilled(const AttackData&) override {
        m_combat.SetDead(true);
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            PlayerUtil::GetPlayerActive(i)->StartCelebrate(false, 0.0f, false);
        }
    }
    void OnEnterState() override {
        const int32 state = GetState();
        if (state == BossRoundTable::kBoss_RoundStart || state == kFight || state == BossRoundTable::kBoss_Fall) return;
        EnemyEntity::OnEnterState();
        if (state == BossRoundTable::kBoss_Seated || state == BossRoundTable::kBoss_Hanging) {
            if (tbPhysicsCharacterBox2D* character = GetCharacter()) character->RemoveFromManager();
        }
    }
    void UpdateState() override {
        const int32 state = GetState();
        if (state == BossRoundTable::kBoss_RoundStart) {
            if (m_state.GetTimeInState() >= kRoundStartTime) {
                PlayerUtil::SetInputEnabledAllActive(true);
                m_state.SetState(kFight);
            }
            return;
        }
        if (state == kFight || state == BossRoundTable::kBoss_Fall) return;
        EnemyEntity::UpdateState();
    }
};

/// The combat core is a component of the enemy while it takes part in a fight.
bool HasCombatComponent(EnemyEntity* boss) {
    for (tbListNode* n = boss->GetComponentList().GetHead(); n; n = n->GetNext()) {
        if (n->Get<tbComponent>() == &boss->GetCombat()) return true;
    }
    return false;
}

AttackData ArenaBlow(int32 type, uint64 flags = 0) { return EnemyTestKit::Blow(type, tbVector3(), 1.0f, 1.0f, flags); }

}  // namespace

TEST(BossRoundTableRules, SeatsByCampaign) {
    const struct {
        int32 seat, type;
        f32 x;
        uint32 light;
    } seats[] = {{0, 28, 4.0f, 0xff00b8fcu},   {1, 79, 8.0f, 0xff0038fcu},   {2, 123, 12.8f, 0xff007800u},
                 {3, 49, 16.48f, 0xff0078ffu}, {4, 124, 22.4f, 0xff00188cu}, {5, 122, 24.96f, 0xff232300u},
                 {6, 109, 28.8f, 0xff3b1222u}, {7, 129, 36.8f, 0xffffc432u}};
    for (int32 campaign = 0; campaign < 4; ++campaign) {
        const int32 special = BossRoundTable::GetSpecialSeat(campaign);
        EXPECT_EQ(special, campaign == 1 ? 2 : -1) << campaign;
        for (const auto& c : seats) {
            const bool isSpecial = c.seat == special;
            EXPECT_EQ(BossRoundTable::GetSeatType(c.seat, special), isSpecial ? 194 : c.type)
                << campaign << " " << c.seat;
            EXPECT_EQ(BossRoundTable::GetSeatLight(c.seat, special), isSpecial ? 0xfffcc038u : c.light) << c.seat;
            EXPECT_FLOAT_EQ(BossRoundTable::GetSeatRow(c.seat).offsetX, c.x) << c.seat;
        }
    }
}

TEST(BossRoundTableRules, FightOrderKeepsItsRulesOverManySeeds) {
    std::set<int32> kelbunRounds, firstSeats;
    for (uint32 seed = 1; seed <= 3000; ++seed) {
        for (int32 special : {-1, 2}) {
            tbRandom::Seed(seed);
            int32 order[BossRoundTable::kSeatCount];
            BossRoundTable::ShuffleFightOrder(order, special);
            std::vector<int32> sorted(order, order + BossRoundTable::kSeatCount);
            std::sort(sorted.begin(), sorted.end());
            for (int32 i = 0; i < BossRoundTable::kSeatCount; ++i)
                ASSERT_EQ(sorted[size_t(i)], i) << "not a permutation, seed " << seed;
            const int32 kelbun = int32(std::find(order, order + 8, BossRoundTable::kKelbunSeat) - order);
            EXPECT_LT(kelbun, 3) << seed;
            if (special >= 0) {
                EXPECT_EQ(order[7], special) << seed;
            }
            if (special < 0) {
                kelbunRounds.insert(kelbun);
                firstSeats.insert(order[0]);
            }
        }
    }
    // Shuffled for real: the kelbun boss takes each of its three rounds, and many seats open.
    EXPECT_EQ(kelbunRounds.size(), 3u);
    EXPECT_GE(firstSeats.size(), 6u);
}

TEST(BossRoundTableRules, PlatterKindsAndLootNames) {
    const struct {
        int32 campaign;
        uint32 complete;
        int32 round;
        bool coop;
        int32 kind;
        bool coopFlag;
    } cases[] = {{1, 1, 1, true, 4, true}, {1, 1, 2, true, 2, false}, {1, 0, 3, true, 4, true},
                 {1, 0, 4, true, 2, true}, {1, 0, 5, true, 5, true},  {1, 0, 5, false, 5, false},
                 {0, 0, 1, true, 2, true}, {0, 0, 2, true, 4, true},  {2, 1, 2, true, 4, false},
                 {3, 1, 7, true, 2, true}, {0, 1, 6, false, 4, false}};
    for (const auto& c : cases) {
        const BossRoundTable::PlatterChoice choice =
            BossRoundTable::GetPlatter(c.campaign, c.complete, c.round, c.coop);
        EXPECT_EQ(choice.kind, c.kind) << c.campaign << " " << c.complete << " " << c.round;
        EXPECT_EQ(choice.coop, c.coopFlag) << c.campaign << " " << c.complete << " " << c.round;
    }
    EXPECT_STREQ(Platter::GetLootName(2), "CHICKEN");
    EXPECT_STREQ(Platter::GetLootName(4), "CHICKENMAGIC");
    EXPECT_STREQ(Platter::GetLootName(5), "CHICKENPOTION");
    EXPECT_STREQ(Platter::GetLootName(3), "BOMB");
    EXPECT_EQ(Platter::GetLootName(Platter::kKindCount), nullptr);
}

TEST(BossRoundTableRules, SpeakersTurnPlayersTowardTheirSeats) {
    const struct {
        int32 speaker, campaign, special, seat;
    } cases[] = {{464, 0, -1, 0},  {468, 0, -1, 1},  {523, 0, -1, 2}, {524, 0, -1, 7},
                 {525, 0, -1, 3},  {528, 0, -1, 4},  {529, 0, -1, 5}, {530, 0, -1, 6},
                 {522, 0, -1, -1}, {522, 1, 2, 2},   {523, 1, 2, -1}, {464, 1, 2, 0},
                 {464, 2, -1, -1}, {464, 3, -1, -1}, {0, 0, -1, -1},  {466, 0, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(BossRoundTable::GetSpeakerSeat(c.speaker, c.campaign, c.special), c.seat)
            << c.speaker << " " << c.campaign;
    }
}

TEST(BossRoundTableRules, WaterRisesAndDrainsAtItsRates) {
    f32 y = 0.0f;
    int32 frames = 0;
    while (!BossRoundTable::IsWaterSettled(y, true) && frames < 1000) {
        y = BossRoundTable::StepWater(y, true, 1.0f / 60.0f);
        ++frames;
    }
    EXPECT_FLOAT_EQ(y, 20.8f);
    EXPECT_NEAR(frames / 60.0f, 2.08f, 1.0f / 60.0f);
    frames = 0;
    while (!BossRoundTable::IsWaterSettled(y, false) && frames < 1000) {
        y = BossRoundTable::StepWater(y, false, 1.0f / 60.0f);
        ++frames;
    }
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_NEAR(frames / 60.0f, 20.8f / 14.0f, 1.0f / 60.0f);
}

class BossRoundTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot.Reset(false);
        std::string error;
        ASSERT_TRUE(tbSampleRoundTable::Write(".", &error)) << error;
        ASSERT_TRUE(tbSampleRoundTable::WriteSeatBundle(kSeatBundle, &error)) << error;
    }
    void TearDown() override {
        m_arena = nullptr;
        EntityFactory::ClearRegistry();
        GameAreas::Install();
        g_saveSlot.Reset(false);
    }

    /// Test seat bosses in every seat but `emptySeat`'s class.
    /// The seat's class builds nothing, as a boss the game does not have would.
    static tbActor* NoSeatBoss(const EntityCreateArgs&) { return nullptr; }
    void RegisterSeats(int32 emptySeat = -1) {
        for (int32 s = 0; s < BossRoundTable::kSeatCount; ++s) {
            EntityFactory::RegisterClass(kSeatClasses[s], s == emptySeat ? &NoSeatBoss : &TestSeatBoss::Create);
        }
    }
    void Spawn(int32 campaign) {
        g_saveSlot.uPlayerType = uint32(campaign);
        m_hero = m_kit.AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
        m_kit.Frames(2);
        m_arena = m_kit.Spawn<BossRoundTable>({{"NAME", "arena"}}, tbVector3(0.0f, 1.6f, 0.0f));
    }
    bool RunUntil(int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            m_kit.Frames(1);
            const int32 now = m_arena->GetState();
            if (m_path.empty() || m_path.back() != now) m_path.push_back(now);
            if (now == state) return true;
        }
        return false;
    }
    std::string PathText() const {
        std::string s;
        for (int32 p : m_path) s += std::to_string(p) + " ";
        return s;
    }
    void Beat(EnemyEntity* boss) {
        ASSERT_NE(boss, nullptr);
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition(), 1.0f, 5.0f), 0);
    }
    /// Plays every round: each boss is beaten as soon as its round runs.
    void PlayRounds(std::vector<int32>* foughtSeats) {
        for (int32 r = 0; r < BossRoundTable::kSeatCount; ++r) {
            const int32 seat = m_arena->GetFightOrder()[r];
            EnemyEntity* boss = m_arena->GetBoss(seat);
            if (!boss) continue;
            ASSERT_TRUE(RunUntil(BossRoundTable::kState_Round, 10.0f)) << "round " << r << ": " << PathText();
            ASSERT_EQ(m_arena->GetRound(), r);
            EXPECT_EQ(boss->GetState(), TestSeatBoss::kFight) << r;
            EXPECT_TRUE(m_hero->IsInputEnabled()) << "the boss's round start gives control back";
            foughtSeats->push_back(seat);
            Beat(boss);
            if (r < BossRoundTable::kSeatCount - 1) {
                ASSERT_TRUE(RunUntil(BossRoundTable::kState_RoundStart, 5.0f)) << PathText();
            }
        }
    }

    EnemyTestKit m_kit;
    TestHero* m_hero = nullptr;
    BossRoundTable* m_arena = nullptr;
    std::vector<int32> m_path;
};

TEST_F(BossRoundTableTest, HitsCountOnlyFromTheEscapeOn) {
    RegisterSeats();
    Spawn(0);
    const struct {
        int32 type;
        uint64 flags;
        uint32 answer;
    } hits[] = {{3, 0, 65}, {1, 0, 0}, {1, 128, 65}, {1, 2048, 65}, {2, 1, 0}};
    for (const auto& c : hits)
        EXPECT_EQ(m_arena->GetHitFlags(ArenaBlow(c.type, c.flags)), c.answer) << c.type << " " << c.flags;
    EXPECT_EQ(m_arena->GetCombat().GetDefenseMask(), 0u);
    // Enemies run their arena variant while the arena exists.
    EXPECT_TRUE(m_arena->GetBoss(0)->SuppressesDrops());
    EXPECT_EQ(g_bossRoundTable, m_arena);
}

TEST_F(BossRoundTableTest, RushOfEightRunsThroughTheFinaleToTheLevelEnd) {
    RegisterSeats();
    tbRandom::Seed(7);
    Spawn(0);
    m_kit.Frames(1);
    for (int32 s = 0; s < BossRoundTable::kSeatCount; ++s) {
        EnemyEntity* boss = m_arena->GetBoss(s);
        ASSERT_NE(boss, nullptr) << s;
        EXPECT_EQ(boss->GetTypeKey(), BossRoundTable::GetSeatType(s, -1));
        EXPECT_FLOAT_EQ(boss->GetPosition().x, -20.0f + BossRoundTable::GetSeatRow(s).offsetX) << s;
        EXPECT_EQ(boss->GetState(), BossRoundTable::kBoss_Seated);
    }

    // Without a special boss and a first visit: 0 -> 1 -> 5 -> 6; the wait of state 0 ended in
    // the first frame, the arena being inside the spawn manager's area.
    EXPECT_EQ(m_arena->GetStateComponent().GetPreviousState(), BossRoundTable::kState_Waiting);
    m_path.push_back(m_arena->GetState());
    ASSERT_TRUE(RunUntil(BossRoundTable::kState_RoundStart, 6.0f)) << PathText();
    EXPECT_EQ(PathText(), "1 5 6 ");
    EXPECT_EQ(m_arena->GetPlatter(), nullptr) << "the first round brings no platter";

    std::vector<int32> fought;
    int32 platters = 0;
    for (int32 r = 0; r < BossRoundTable::kSeatCount; ++r) {
        const int32 seat = m_arena->GetFightOrder()[r];
        EnemyEntity* boss = m_arena->GetBoss(seat);
        ASSERT_TRUE(RunUntil(BossRoundTable::kState_Round, 10.0f)) << "round " << r << ": " << PathText();
        ASSERT_EQ(m_arena->GetRound(), r);
        EXPECT_EQ(boss->GetState(), TestSeatBoss::kFight);
        if (r > 0) {
            // The previous boss is retired: seat sprite alone, no combat core among its parts.
            EnemyEntity* previous = m_arena->GetBoss(m_arena->GetFightOrder()[r - 1]);
            EXPECT_EQ(previous->GetAnim(), nullptr) << r;
            EXPECT_FALSE(HasCombatComponent(previous)) << r;
            ASSERT_NE(m_arena->GetPlatter(), nullptr) << "round " << r << " brings a platter";
            ++platters;
        }
        fought.push_back(seat);
        Beat(boss);
        // The round ends 2 s after the defeat, with every player celebrating.
        m_kit.RunFor(1.5f);
        EXPECT_EQ(m_arena->GetState(), BossRoundTable::kState_Round) << r;
        if (tbActor* platter = m_arena->GetPlatter()) {
            // It slid in from the room's left edge and is held once it reached the middle.
            EXPECT_GE(platter->GetPosition().x, 0.0f) << r;
            EXPECT_LT(platter->GetPosition().x, 0.7f) << r;
            EXPECT_FLOAT_EQ(platter->GetPosition().y, -EnemyTestKit::kRoomHalfY + 3.2f) << r;
        }
        if (r == 2) {
            // A broken platter is forgotten; the next round brings a new one.
            auto* platter = static_cast<Platter*>(m_arena->GetPlatter());
            const uint32 items = m_kit.Env().CountActorsByType(Pickup::kTypeKey);
            platter->GetCombat().ReceiveHit(EnemyTestKit::Blow(3, platter->GetPosition()), 0);
            m_kit.Frames(2);
            EXPECT_EQ(m_arena->GetPlatter(), nullptr);
            EXPECT_GT(m_kit.Env().CountActorsByType(Pickup::kTypeKey), items) << "its food came out";
        }
        if (r < BossRoundTable::kSeatCount - 1) {
            ASSERT_TRUE(RunUntil(BossRoundTable::kState_RoundStart, 2.0f)) << PathText();
        }
    }
    EXPECT_EQ(fought, std::vector<int32>(m_arena->GetFightOrder(), m_arena->GetFightOrder() + 8));
    EXPECT_EQ(platters, 7) << "every round after the first has a platter on the table";

    ASSERT_TRUE(RunUntil(BossRoundTable::kState_Escape, 30.0f)) << PathText();
    const std::string finale = PathText().substr(PathText().find("8 "));
    EXPECT_EQ(finale, "8 9 10 11 12 ");
    for (int32 s = 0; s < BossRoundTable::kSeatCount; ++s) {
        EXPECT_EQ(m_arena->GetBoss(s)->GetState(), BossRoundTable::kBoss_Hanging) << s;
        EXPECT_EQ(m_arena->GetBoss(s)->GetAnim(), nullptr) << "every boss is retired by the rush's end";
    }
    EXPECT_EQ(m_arena->GetChainSprite(3)->IsVisible(), false) << "the chain is reeled in from the bottom";
    EXPECT_FLOAT_EQ(m_arena->GetChainTopOffset(), 3.2f);

    // Each body hangs from the feet of the one above it, in fight order.
    m_kit.Frames(1);
    const int32* order = m_arena->GetFightOrder();
    for (int32 r = 0; r + 1 < BossRoundTable::kSeatCount; ++r) {
        EnemyEntity* upper = m_arena->GetBoss(order[r]);
        EnemyEntity* lower = m_arena->GetBoss(order[r + 1]);
        tbAnimComponent* seat = upper->GetSeatSprite();
        const tbVector3 step = seat->GetNodePosition("hangOnFeet") - seat->GetNodePosition("hangOnHands");
        const tbVector3 expected =
            upper->GetPosition() - m_arena->GetWobbleOffset(order[r]) + step + m_arena->GetWobbleOffset(order[r + 1]);
        EXPECT_NEAR(lower->GetPosition().x, expected.x, 1e-3f) << r;
        EXPECT_NEAR(lower->GetPosition().y, expected.y, 1e-3f) << r;
    }
    EXPECT_NE(order[0], -1);

    // From the escape on, each damaging hit on the arena's box drops the next body in order.
    EXPECT_EQ(m_arena->GetCombat().GetDefenseMask(), 0x10u);
    for (int32 d = 0; d < BossRoundTable::kSeatCount + 2; ++d) {
        m_arena->GetCombat().ReceiveHit(ArenaBlow(3), 0);
        m_kit.Frames(1);
        EXPECT_EQ(m_arena->GetDroppedCount(), std::min(d + 1, BossRoundTable::kSeatCount));
        if (d >= BossRoundTable::kSeatCount) continue;
        EXPECT_EQ(m_arena->GetBoss(order[d])->GetState(), BossRoundTable::kBoss_Fall) << d;
        if (d + 1 < BossRoundTable::kSeatCount) {
            EXPECT_EQ(m_arena->GetBoss(order[d + 1])->GetState(), BossRoundTable::kBoss_Hanging) << d;
        }
    }
    // The table's platform is switched off once it has sunk; the chain recovers its drop.
    m_kit.RunFor(1.5f);
    EXPECT_FLOAT_EQ(m_arena->GetDropOffset(), 0.0f);
    EXPECT_EQ(m_arena->GetState(), BossRoundTable::kState_Escape) << "the state waits for a player to get out";

    // A player beyond the way out ends the level.
    m_hero->SetPosition(tbVector3(m_arena->GetArena().GetMax().x + 13.0f, 0.0f, 0.0f), false);
    ASSERT_TRUE(RunUntil(BossRoundTable::kState_LevelEnd, 1.0f)) << PathText();
    EXPECT_TRUE(m_kit.Env().IsStageClearRequested());
}

TEST_F(BossRoundTableTest, SeatWithoutABossCountsAsBeatenAndTheChainSkipsIt) {
    tbLogCapture log;
    // A seat whose boss class builds nothing.
    constexpr int32 kEmpty = 2;
    RegisterSeats(kEmpty);
    tbRandom::Seed(11);
    Spawn(0);
    EXPECT_EQ(m_arena->GetBoss(kEmpty), nullptr);
    EXPECT_TRUE(log.Contains("no boss for seat 2")) << log.Text();
    std::vector<int32> fought;
    ASSERT_TRUE(RunUntil(BossRoundTable::kState_RoundStart, 6.0f)) << PathText();
    PlayRounds(&fought);
    EXPECT_EQ(fought.size(), 7u);
    EXPECT_TRUE(m_arena->IsBeaten(kEmpty));
    ASSERT_TRUE(RunUntil(BossRoundTable::kState_Escape, 40.0f)) << PathText();
    // Seven bodies fall; the empty seat's entry is passed over.
    for (int32 d = 0; d < BossRoundTable::kSeatCount; ++d) m_arena->GetCombat().ReceiveHit(ArenaBlow(3), 0);
    m_kit.Frames(1);
    EXPECT_EQ(m_arena->GetDroppedCount(), BossRoundTable::kSeatCount);
    for (int32 s = 0; s < BossRoundTable::kSeatCount; ++s) {
        if (s != kEmpty) {
            EXPECT_EQ(m_arena->GetBoss(s)->GetState(), BossRoundTable::kBoss_Fall) << s;
        }
    }
}

TEST_F(BossRoundTableTest, SecondVisitSkipsTheIntroduction) {
    RegisterSeats();
    Spawn(0);
    ASSERT_TRUE(RunUntil(BossRoundTable::kState_RoundStart, 6.0f)) << PathText();
    tbSpawnPoint* point = m_arena->GetSpawnPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_FLOAT_EQ(point->GetKeptValue(0), 1.0f);
    auto* again = new BossRoundTable(&m_kit.Env(), point, tbVector3(0.0f, 1.6f, 0.0f));
    EXPECT_TRUE(again->IsIntroSeen());
    EXPECT_EQ(g_bossRoundTable, again);
    // The older arena's end does not clear what the newer one set.
    tbActorWatch older(m_arena);
    m_arena->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(2);
    ASSERT_TRUE(older.IsDeleted());
    m_arena = nullptr;
    EXPECT_EQ(g_bossRoundTable, again);
    delete again;
    EXPECT_EQ(g_bossRoundTable, nullptr);
}

namespace {

class BossRoundTableAlchemistTest : public BossRoundTableTest {
protected:
    void SetUp() override {
        BossRoundTableTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleGorvinBoss::Write(".", &error)) << error;
        // The knock-away and the first hero's fight need a hero with a body.
        TestHero::WriteBundles();
    }
    // The first hero's death flash draws: a real render device before he is built.
    tbGLTestContext m_gl{400, 240};
};

}  // namespace

TEST_F(BossRoundTableAlchemistTest, TheFirstHeroDropsInKnocksThePlayersAwayAndTakesHisSeat) {
    using G = GorvinRuzezeBoss;
    RegisterSeats();
    tbRandom::Seed(5);
    Spawn(1);
    auto* special = dynamic_cast<G*>(m_arena->GetBoss(2));
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(m_arena->GetFightOrder()[7], 2);
    ASSERT_NE(special->GetSeatSprite(), nullptr) << "he has his seated figure at the table";
    m_kit.Frames(1);
    m_path.push_back(m_arena->GetState());
    ASSERT_TRUE(RunUntil(BossRoundTable::kState_ArenaSetup, 20.0f))
        << PathText() << " boss " << special->GetState() << " at y " << special->GetPosition().y;
    EXPECT_EQ(PathText(), "1 2 3 4 5 ");
    m_kit.Frames(1);
    EXPECT_EQ(special->GetState(), BossRoundTable::kBoss_Seated);
    EXPECT_LT(special->GetPosition().y, 3.0f) << "he landed on the floor";
}

}  // namespace BossRoundTableTests
