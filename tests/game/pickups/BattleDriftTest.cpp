// Versus money on a scrolling stage: which points count as left behind at the trailing edge,
// how hard they are pushed back, the escape sign of a pinned body; and the three callers
// (gems, money bags, floating gem holders) pushed by a stage the battle manager scrolls; and a
// computer fighter found by its slot for the drops, celebrations and strikes it takes part in.
#include <gtest/gtest.h>

#include <string>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkLevelHooks.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/BattleDrift.h"
#include "pickups/MoneyBagPickup.h"
#include "pickups/RirozudoPickup.h"
#include "tbActorWatch.h"
#include "tbSamplePickups.h"
#include "world/tbGameCamera.h"
#include "tbTestFrame.h"

namespace BattleDriftTests {

namespace {

/// A match whose phase, end and stage scroll a test sets.
class ScriptedBattle : public gkEnvBattle {
    TB_COMPONENT_TYPE(ScriptedBattle)

public:
    static ScriptedBattle* s_last;
    ScriptedBattle() { s_last = this; }
    ~ScriptedBattle() override {
        if (s_last == this) s_last = nullptr;
    }
    void Update(float) override {}
    void OnPlayerAdded(gkEnvPlayer*) override {}
    void OnPlayerRemoved(gkEnvPlayer*) override {}
    void SetupArena(gkEnv*, tbSpawnManager*, tbLevel*) override {}
    bool IsNoHazards() const override { return false; }
    void UpdateMatch(f32) override {}
    bool IsFinalPhase() const override { return m_final; }
    bool IsMatchRunning() const override { return m_running; }
    tbVector3 GetStageScrollVelocity() const override { return m_scroll; }

    bool m_final = false;
    bool m_running = true;
    tbVector3 m_scroll;
};
ScriptedBattle* ScriptedBattle::s_last = nullptr;

TEST(BattleDriftRules, TheTrailingEdgeIsTheOneTheStageScrollsAwayFrom) {
    tbGameCamera camera;
    camera.Reset();
    camera.SetPosition(tbVector3());
    const f32 right = 20.0f, left = -20.0f;  // the base view is 40 wide at zoom 1
    const struct {
        f32 scroll, x, vx;
        bool orEqual, expected;
    } cases[] = {
        {-2.0f, right - 0.5f, 0.0f, false, true},    // left behind at the right edge
        {-2.0f, right + 3.0f, 0.0f, false, true},    // beyond it
        {-2.0f, right - 1.5f, 0.0f, false, false},   // still well inside
        {-2.0f, right - 0.5f, -2.0f, false, false},  // keeping pace with the scroll
        {-2.0f, right - 0.5f, -2.0f, true, true},    // keeping pace counts for resting money
        {-2.0f, right - 0.5f, -6.0f, true, false},   // ahead of it
        {-2.0f, left + 0.5f, 0.0f, false, false},    // the leading edge
        {2.0f, left + 0.5f, 0.0f, false, true},
        {2.0f, left + 0.5f, 2.0f, false, false},
        {2.0f, right - 0.5f, 0.0f, false, false},
        {0.0f, right - 0.5f, 0.0f, true, false},  // a still stage leaves nothing behind
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BattleDrift::IsAtTrailingEdge(&camera, c.x, c.vx, c.scroll, c.orEqual), c.expected)
            << "scroll " << c.scroll << " x " << c.x << " vx " << c.vx;
    }
    EXPECT_FALSE(BattleDrift::IsAtTrailingEdge(nullptr, right, 0.0f, -2.0f, true));
}

TEST(BattleDriftRules, ThePushCarriesAheadOfTheScrollByTheClampedSpeed) {
    tbRandom::Seed(3);
    const struct {
        f32 vx, scroll, lo, hi;
    } cases[] = {
        // scroll x 2.5..3.5, plus toward the scroll 1.0..1.2 x |vx| clamped to 5..25
        {0.0f, -2.0f, -13.0f, -10.0f},
        {40.0f, -2.0f, -37.0f, -30.0f},
        {-10.0f, 2.0f, 15.0f, 19.0f},
    };
    for (const auto& c : cases) {
        for (int32 i = 0; i < 50; ++i) {
            const f32 v = BattleDrift::TrailingPushSpeed(c.vx, c.scroll);
            EXPECT_GE(v, c.lo) << c.vx;
            EXPECT_LE(v, c.hi) << c.vx;
        }
    }
}

TEST(BattleDriftRules, TheEscapeSignIsChosenOnceFromTheCameraHeight) {
    tbGameCamera camera;
    camera.Reset();
    camera.SetPosition(tbVector3(0.0f, 5.0f, 0.0f));
    f32 sign = 0.0f;
    EXPECT_EQ(BattleDrift::EscapeSign(sign, &camera, 5.0f, nullptr), -1.0f);   // at the centre height: up
    EXPECT_EQ(BattleDrift::EscapeSign(sign, &camera, -3.0f, nullptr), -1.0f);  // kept
    sign = 0.0f;
    EXPECT_EQ(BattleDrift::EscapeSign(sign, &camera, -3.0f, nullptr), 1.0f);
    for (int32 i = 0; i < 20; ++i) {
        const f32 v = BattleDrift::EscapeSpeed(-1.0f);
        EXPECT_LE(v, -5.0f);
        EXPECT_GE(v, -25.0f);
    }
}

class BattleDriftTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        tbRandom::Seed(11);
        gkLevelHooks::Get().createBattleManager = [] { return static_cast<gkEnvBattle*>(new ScriptedBattle()); };
        m_screen.Reset(gkEnv::kMode_Battle);
        ASSERT_TRUE(m_screen.Env().IsModeBattle());
        m_battle = ScriptedBattle::s_last;
        ASSERT_NE(m_battle, nullptr);
        m_screen.Camera().SetPosition(tbVector3());
        m_screen.AddFloor();
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    RirozudoPickup* Gem(const tbVector3& at) {
        auto* gem = new RirozudoPickup(&m_screen.Env(), nullptr, at, 0);
        m_screen.Env().AddActor(gem);
        return gem;
    }
    RirozudoPickup* DriftingGem(const tbVector3& at, const tbVector3& velocity) {
        RirozudoPickup* gem = Gem(at);
        gem->LaunchDrifting(velocity);
        Frames(1);
        return gem;
    }

    PlayerTestScreen m_screen{gkEnv::kMode_Battle};
    ScriptedBattle* m_battle = nullptr;
};

TEST_F(BattleDriftTest, AGemLeftBehindByAScrollingStageIsPushedAheadAndBrakes) {
    m_battle->m_scroll = tbVector3(-2.0f, 0.0f, 0.0f);
    RirozudoPickup* gem = DriftingGem(tbVector3(19.5f, 4.0f, 0.0f), tbVector3());
    tbActorWatch watch(gem);
    ASSERT_EQ(gem->GetState(), Pickup::kState_Drifting);
    Frames(1);
    ASSERT_FALSE(watch.IsLeaving());
    const f32 vx = gem->GetPhysics()->GetLinearVelocity().x;
    EXPECT_LE(vx, -10.0f);
    EXPECT_GE(vx, -13.0f);
    EXPECT_GE(gem->GetBattleBrake(), 4.0f);
    EXPECT_LE(gem->GetBattleBrake(), 7.0f);
    // The drifting gem flies with the battle sprite of its own.
    EXPECT_TRUE(gem->GetAnim()->IsPlaying("idle"));
}

TEST_F(BattleDriftTest, WithoutScrollADriftingGemAtTheTopIsSentDown) {
    RirozudoPickup* gem = DriftingGem(tbVector3(0.0f, 11.5f, 0.0f), tbVector3(0.0f, 10.0f, 0.0f));
    tbActorWatch watch(gem);
    Frames(1);
    ASSERT_FALSE(watch.IsLeaving());
    EXPECT_EQ(gem->GetBattleDriftSign(), -1.0f);
    EXPECT_LE(gem->GetPhysics()->GetLinearVelocity().y, -5.0f);
    EXPECT_GE(gem->GetPhysics()->GetLinearVelocity().y, -25.0f);
}

TEST_F(BattleDriftTest, ARestingGemAtTheTrailingEdgeKeepsPaceAndCarriesASensor) {
    RirozudoPickup* gem = Gem(tbVector3(19.6f, 0.0f, 0.0f));
    tbActorWatch watch(gem);
    Frames(40);
    ASSERT_FALSE(watch.IsLeaving());
    ASSERT_EQ(gem->GetState(), Pickup::kState_Resting);
    ASSERT_NE(gem->GetBattleSensor(), nullptr);
    m_battle->m_scroll = tbVector3(-3.0f, 0.0f, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(gem->GetPhysics()->GetLinearVelocity().x, -3.0f);
    EXPECT_NEAR(gem->GetBattleSensor()->GetPosition().x, gem->GetPosition().x, 0.2f);
}

TEST_F(BattleDriftTest, TheFinalPhaseShowsTheLastSequenceAndAnEndedMatchTakesTheGems) {
    RirozudoPickup* resting = Gem(tbVector3(-4.0f, 0.0f, 0.0f));
    RirozudoPickup* drifting = DriftingGem(tbVector3(4.0f, 4.0f, 0.0f), tbVector3());
    tbActorWatch restingWatch(resting), driftingWatch(drifting);
    Frames(30);
    ASSERT_FALSE(restingWatch.IsLeaving());
    EXPECT_TRUE(resting->GetAnim()->IsPlaying("idle"));
    m_battle->m_final = true;
    Frames(1);
    EXPECT_TRUE(resting->GetAnim()->IsPlaying("last"));
    m_battle->m_running = false;
    Frames(1);
    for (const tbActorWatch* watch : {&restingWatch, &driftingWatch}) {
        ASSERT_FALSE(watch->IsDeleted());
    }
    EXPECT_EQ(resting->GetState(), Pickup::kState_Collected);
    EXPECT_EQ(drifting->GetState(), Pickup::kState_Collected);
}

TEST_F(BattleDriftTest, AMoneyBagLeftBehindIsPushedTheSameWay) {
    m_battle->m_scroll = tbVector3(2.0f, 0.0f, 0.0f);
    MoneyBagPickup::DropDef def;
    def.amount = 100;
    def.ignoreCelebration = true;
    def.playerIndex = -1;
    MoneyBagPickup* bag = MoneyBagPickup::Drop(&m_screen.Env(), tbVector3(-19.5f, 4.0f, 0.0f), def);
    ASSERT_NE(bag, nullptr);
    tbActorWatch watch(bag);
    bool pushed = false;
    for (int32 i = 0; i < 10 && !pushed && !watch.IsLeaving(); ++i) {
        Frames(1);
        if (!watch.IsLeaving() && bag->GetState() == Pickup::kState_Drifting) {
            const f32 vx = bag->GetPhysics()->GetLinearVelocity().x;
            pushed = vx >= 10.0f && vx <= 37.0f;
        }
    }
    EXPECT_TRUE(pushed);
}

// A versus computer is on the screen but is no session player: the lookups by slot and by
// striker still find it.
TEST_F(BattleDriftTest, AComputerFighterTakesDropsAndBagsByItsSlotThoughItIsNoSessionPlayer) {
    g_sessionManager.SetSinglePlayer();
    TestHero* person = m_screen.AddHero(0, nullptr, tbVector3(-6.0f, 0.0f, 0.0f));
    TestHero* computer = m_screen.AddHero(1, nullptr, tbVector3(6.0f, 0.0f, 0.0f));
    Frames(20);
    for (TestHero* hero : {person, computer}) {
        hero->Enter(0);
        hero->SetConditionFlags(Player::kCondition_CanCollect);
    }
    person->SetTeam(0);
    computer->SetTeam(3);
    // Versus fighters join the screen's table through the match, which this screen lacks.
    for (TestHero* hero : {person, computer}) m_screen.Env().RegisterPlayer(hero, true);
    Frames(1);
    ASSERT_EQ(g_sessionManager.GetPlayerCount(), 1);

    RirozudoPickup* gem =
        RirozudoPickup::DropMoney(&m_screen.Env(), GemDropDef(tbVector3(0.0f, 4.0f, 0.0f), 1).Side(1.0f).Player(1));
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->GetTeam(), 3) << "the computer's team";

    computer->SetCelebrating(true);
    EXPECT_EQ(BattleDrift::FindCelebratingTaker(gem), computer);

    MoneyBagPickup::DropDef def;
    def.amount = 150;
    def.heroType = -1;
    MoneyBagPickup* bag = MoneyBagPickup::Drop(&m_screen.Env(), tbVector3(0.0f, 1.0f, 0.0f), def);
    ASSERT_NE(bag, nullptr);
    bag->SetCollectDelay(0.0f);
    const int32 before = computer->GetMoney();
    AttackData strike;
    strike.SetType(5);
    strike.SetAttacker(computer);
    bag->OnKilled(strike);
    EXPECT_EQ(computer->GetMoney(), before + 150) << "struck away by the computer";
}

}  // namespace

}  // namespace BattleDriftTests
