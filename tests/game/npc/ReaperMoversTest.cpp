// The reaper campaign's movers in the tower: the grandmother's turning mirror frame, the dancer
// who teaches the reaper hero a move, Tilmal, the hawfels and the double who carries Ririr.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ObjectTestHero.h"
#include "TowerTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/FairyObjectLists.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvHud.h"
#include "npc/BoltCreditsReaperBehavior.h"
#include "npc/DancerDdvkBehavior.h"
#include "npc/GrandmaMirrorBehavior.h"
#include "npc/HawfelBehavior.h"
#include "npc/RirirCarryBehavior.h"
#include "npc/TilmalShopBehavior.h"
#include "SplineLevelKit.h"
#include "tbAnbBundleWriter.h"
#include "tbLogCapture.h"
#include "tbSampleParts.h"
#include "tbToolFiles.h"
#include "app/tbGameFlow.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "render/tbRenderPass.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "tbSampleTower.h"

namespace ReaperMoversTests {

namespace {

// --- The grandmother in the mirror -------------------------------------------------------------

using G = GrandmaMirrorBehavior;

class GrandmaMirrorTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        m_hero = ObjectTestHero::Add(*m_screen, tbVector3(-30.0f, 0.0f, 0.0f));
    }
    /// A mirror whose spawn point keeps `kept`, as a revisit finds it.
    G* Mirror(f32 kept = 0.0f) {
        tbSpawnPoint* point = m_screen->MakePoint(
            {{"animResource", tbSampleTower::kMirrorPath}, {"animSequence", "idle"}, {"behavior", "grandmaMirror"}});
        point->SetKeptValue(0, kept);
        m_npc = new NPCEntity(&m_screen->Env(), point, tbVector3());
        m_screen->AddToScreen(m_npc);
        return Behavior<G>(m_npc);
    }
    /// Pushes as quickly as a hero's combo lands them, one per frame.
    void Hit(G* mirror, int32 count) {
        AttackData attack;
        for (int32 i = 0; i < count; ++i) {
            ASSERT_EQ(mirror->GetHitFlags(attack), 1u);
            mirror->PrepareHit(attack);
            mirror->OnDamaged(attack);
            Frames(1);
        }
    }
    ObjectTestHero* m_hero = nullptr;
    NPCEntity* m_npc = nullptr;
};

TEST_F(GrandmaMirrorTest, StartsTurnedAwayAndNotTalkable) {
    G* mirror = Mirror();
    ASSERT_NE(mirror, nullptr);
    Frames(1);
    EXPECT_EQ(mirror->GetState(), G::kState_Back);
    EXPECT_FALSE(m_npc->GetNPCComponent().CanTalk());
    EXPECT_TRUE(m_npc->GetAnim()->IsPlaying("idleBack"));
}

TEST_F(GrandmaMirrorTest, OneHitSpinsDownToRestWithoutTurning) {
    G* mirror = Mirror();
    Frames(1);
    AttackData attack;
    attack.SetDamage(3.0f);
    mirror->PrepareHit(attack);
    EXPECT_EQ(attack.GetDamage(), 0.0f);
    Hit(mirror, 1);
    EXPECT_EQ(mirror->GetState(), G::kState_Spinning);
    EXPECT_FLOAT_EQ(mirror->GetSpinLength(), 1.1f);
    EXPECT_NEAR(mirror->GetSpinPower(), 0.2f, 1e-6f);
    EXPECT_TRUE(RunUntil(600, [&] { return mirror->GetState() != G::kState_Spinning; }));
    EXPECT_EQ(mirror->GetState(), G::kState_Back);
    EXPECT_EQ(mirror->GetSpinPower(), 0.0f);
    EXPECT_EQ(m_npc->GetAnim()->GetSpeed(), 1.0f);  // idleBack plays at its own speed again
}

TEST_F(GrandmaMirrorTest, FiveHitsWindTheClockButOnlyKeptPowerTurnsTheFrame) {
    G* mirror = Mirror();
    Frames(1);
    Hit(mirror, 5);
    EXPECT_NEAR(mirror->GetSpinPower(), 1.0f, 1e-5f);
    EXPECT_NEAR(mirror->GetSpinLength(), 1.5f, 1e-5f);
    EXPECT_GT(mirror->GetSpinUp(), 0.0f);
    // Without further pushes the spin dies before the clock reaches 1.5 s.
    EXPECT_TRUE(RunUntil(900, [&] { return mirror->GetState() != G::kState_Spinning; }));
    EXPECT_EQ(mirror->GetState(), G::kState_Back);

    // Pushes every few frames keep the power up until the frame turns round and shows her.
    Hit(mirror, 5);
    bool turned = RunUntil(600, [&] {
        if (mirror->GetState() == G::kState_Spinning && mirror->GetSpinPower() < 1.0f) {
            AttackData attack;
            mirror->OnDamaged(attack);
        }
        return mirror->GetState() == G::kState_Turning;
    });
    EXPECT_TRUE(turned);
    EXPECT_TRUE(RunUntil(900, [&] { return mirror->GetState() == G::kState_Front; }));
    EXPECT_TRUE(m_npc->GetNPCComponent().CanTalk());
}

TEST_F(GrandmaMirrorTest, HitsAreTakenOnlyFromBehindAndNeverOfTheTwoIgnoredTypes) {
    G* mirror = Mirror();
    Frames(1);
    struct Row {
        int32 type;
        uint32 flags;
    };
    for (const Row& row : {Row{0, 1u}, Row{G::kIgnoredAttackA, 0u}, Row{G::kIgnoredAttackB, 0u}, Row{30, 1u}}) {
        AttackData attack;
        attack.SetType(row.type);
        EXPECT_EQ(mirror->GetHitFlags(attack), row.flags) << row.type;
    }
    G* front = Mirror(1.0f);
    Frames(1);
    ASSERT_EQ(front->GetState(), G::kState_Front);
    AttackData attack;
    EXPECT_EQ(front->GetHitFlags(attack), 0u);
    EXPECT_TRUE(m_npc->GetNPCComponent().CanTalk());
}

TEST_F(GrandmaMirrorTest, RailSlashBesideTheFramePushesEveryUpdateAndTurnsIt) {
    G* mirror = Mirror();
    Frames(1);
    m_hero->SetPosition(tbVector3(0.5f, 0.0f, 0.0f));
    m_hero->EnterState(G::kRailSlashState);
    Frames(2);
    EXPECT_EQ(mirror->GetState(), G::kState_Spinning);
    // One push an update: full power within a sixth of a second.
    Frames(10);
    EXPECT_EQ(mirror->GetSpinPower(), 2.0f);
    EXPECT_TRUE(RunUntil(200, [&] {
        m_hero->EnterState(G::kRailSlashState);
        return mirror->GetState() == G::kState_Turning;
    }));
    EXPECT_GT(mirror->GetSpinUp(), G::kTurnSpinUp);
}

TEST_F(GrandmaMirrorTest, FrontFlickersAsTheHeroComesAndGoesBySignedDistance) {
    G* mirror = Mirror(1.0f);
    m_hero->SetPosition(tbVector3(-2.0f, 0.0f, 0.0f));
    Frames(2);
    EXPECT_TRUE(mirror->IsFlickering());
    EXPECT_TRUE(RunUntil(60, [&] { return !mirror->IsFlickering(); }));
    EXPECT_TRUE(m_npc->GetAnim()->IsPlaying("idle"));

    m_hero->SetPosition(tbVector3(-6.0f, 0.0f, 0.0f));
    Frames(2);
    EXPECT_TRUE(mirror->IsFlickering());
    EXPECT_TRUE(RunUntil(60, [&] { return !mirror->IsFlickering(); }));
    EXPECT_TRUE(m_npc->GetAnim()->IsPlaying("idleFront"));

    // Far to the frame's right still counts as near: the test is signed.
    m_hero->SetPosition(tbVector3(20.0f, 0.0f, 0.0f));
    EXPECT_TRUE(RunUntil(60, [&] { return mirror->GetNearMeter() >= G::kNearMeterFull; }));
    EXPECT_TRUE(m_npc->GetAnim()->IsPlaying("idle"));
}

// --- The dancer --------------------------------------------------------------------------------

using D = DancerDdvkBehavior;

struct DdvkTrace {
    std::vector<int32> steps;
    f32 highestOffHome = 0.0f;
    f32 heightAfterSteps9And10 = 0.0f;
    bool inputHeld = false;
    bool removed = false;
};

class DancerDdvkTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        m_hero = ObjectTestHero::Add(*m_screen, tbVector3(-4.0f, 0.0f, 0.0f), 0, D::kReaperHeroType);
        m_hero->SetInputEnabled(true);
    }
    D* Dancer() {
        m_npc = Make("dancerDDVK", {}, tbSampleTower::kDancerPath);
        return Behavior<D>(m_npc);
    }
    DdvkTrace Run(D* dancer, int32 limit) {
        DdvkTrace trace;
        int32 last = -1;
        const f32 homeY = dancer->GetHome().y;
        tbActorRef npc(m_npc);
        for (int32 i = 0; i < limit && npc.Get(); ++i) {
            if (m_npc->IsDestroyPending()) {
                trace.removed = true;
                break;
            }
            m_screen->Frame();
            // Removed in the frame it asked for it, or pending until the next.
            if (!npc.Get() || m_npc->IsDestroyPending()) {
                trace.removed = true;
                break;
            }
            const int32 step = dancer->GetStep();
            if (step != last) trace.steps.push_back(step);
            if (step == 11 && last == 10) trace.heightAfterSteps9And10 = m_npc->GetPosition().y - homeY;
            last = step;
            trace.highestOffHome = std::max(trace.highestOffHome, m_npc->GetPosition().y - homeY);
            if (step > 0 && step < D::kStep_Gone && !m_hero->IsInputEnabled()) trace.inputHeld = true;
        }
        return trace;
    }
    int32 CountNpcs() {
        int32 count = 0;
        for (tbListNode* node = m_screen->Env().GetRootActor()->GetChildren().GetHead(); node; node = node->GetNext())
            count += dynamic_cast<NPCEntity*>(node->Get<tbActor>()) ? 1 : 0;
        return count;
    }
    ObjectTestHero* m_hero = nullptr;
    NPCEntity* m_npc = nullptr;
};

TEST_F(DancerDdvkTest, ATalkWithoutTheTriggerStartsNothing) {
    D* dancer = Dancer();
    ASSERT_NE(dancer, nullptr);
    Talk(m_npc);
    Frames(30);
    EXPECT_EQ(dancer->GetPhase(), D::kPhase_Waiting);
    EXPECT_EQ(dancer->GetStep(), 0);
    EXPECT_TRUE(m_hero->IsInputEnabled());
}

TEST_F(DancerDdvkTest, TheDanceRunsItsStepsAndRewardsTheMoveOnlyWhenMissing) {
    const struct { bool hadUpgrade; } cases[] = {{false}, {true}};
    bool first = true;
    for (const auto& c : cases) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        g_saveSlot.uPlayerUpgrades = c.hadUpgrade ? D::kUpgrade : 0u;
        D* dancer = Dancer();
        ASSERT_NE(dancer, nullptr);
        Frames(1);
        dancer->StartDance();
        EXPECT_EQ(FairyObjectLists::Get(FairyObjectLists::kSlot_DanceTarget), m_npc);
        const DdvkTrace trace = Run(dancer, 60 * 90);
        ASSERT_TRUE(trace.removed) << c.hadUpgrade;
        const std::vector<int32> steps = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 24, 25, 26};
        EXPECT_EQ(trace.steps, steps);
        // Up on the ledge 2.2 above her home, not far over the leaps' tops.
        EXPECT_GT(trace.highestOffHome, D::kLedgeHeight);
        EXPECT_LT(trace.highestOffHome, 8.0f);
        EXPECT_GT(trace.heightAfterSteps9And10, D::kLedgeHeight - 0.6f);
        EXPECT_LE(trace.heightAfterSteps9And10, D::kLedgeHeight + 0.01f);
        EXPECT_TRUE(trace.inputHeld);
        EXPECT_TRUE(m_hero->IsInputEnabled()) << "given back with the reward";
        EXPECT_TRUE(g_saveSlot.uPlayerUpgrades & D::kUpgrade);
        EXPECT_TRUE(g_saveSlot.uDialogueFlags & D::kDanced) << "remembered either way";
        Frames(2);
        EXPECT_EQ(CountNpcs(), 0);
    }
}

TEST_F(DancerDdvkTest, InCoopTheSecondPlayerIsWalkedBesideHerDuringTheTalk) {
    const struct {
        uint64 progress;
        bool walked;
    } cases[] = {{D::kPlacePartners, true}, {0, false}};
    bool first = true;
    for (const auto& c : cases) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        g_saveSlot.uProgressFlags = c.progress;
        ObjectTestHero* partner = ObjectTestHero::Add(*m_screen, tbVector3(-8.0f, 0.0f, 0.0f), 1, D::kReaperHeroType);
        D* dancer = Dancer();
        for (int32 i = 0; i < 3; ++i) {
            m_npc->GetNPCComponent().m_talking = true;
            Frames(1);
        }
        EXPECT_EQ(dancer->ArePlayersPlaced(), c.walked);
        // The walk is the player's own scripted move; the dancer names where it ends.
        if (c.walked) {
            EXPECT_NEAR(partner->GetMoveTarget().x, m_npc->GetPosition().x - 1.6f, 1e-4f);
            EXPECT_NEAR(partner->GetMoveTarget().y, m_hero->GetPosition().y, 1e-4f) << "at the hero's height";
        } else {
            EXPECT_NE(partner->GetState().GetState(), Player::kPlayerState_MoveToPoint);
        }
        EXPECT_NE(m_hero->GetState().GetState(), Player::kPlayerState_MoveToPoint) << "the hero stays where he talks";
    }
}

TEST_F(DancerDdvkTest, TheDancerStaysAwayOnceTheDanceIsRemembered) {
    g_saveSlot.uDialogueFlags |= D::kDanced;
    Dancer();
    Frames(2);
    EXPECT_EQ(CountNpcs(), 0);
}

TEST(DancerDdvkLights, TheLightsPulseWithThePlayPosition) {
    const struct {
        f32 seconds;
        uint32 colour;
    } cases[] = {{0.0f, 0xFF001400u}, {0.25f, 0xFF125F03u}, {0.5f, 0xFF0C4602u}, {0.1f, 0xFF073201u}};
    for (const auto& c : cases) EXPECT_EQ(D::PulseColour(c.seconds), c.colour) << c.seconds;
}

// --- Tilmal, the hawfels and the carrier ------------------------------------------------------

class ReaperFiguresTest : public TowerTest {
protected:
    void TearDown() override {
        g_saveSlot.uGameCompleteCount = 0;
        TowerTest::TearDown();
    }
    NPCEntity* Figure(const char* behavior, const char* bundle, const tbVector3& at,
                      ObjectTestScreen::Properties keys = {}, bool faceLeft = false) {
        keys.push_back({"animResource", bundle});
        keys.push_back({"animSequence", "idle"});
        keys.push_back({"behavior", behavior});
        return m_screen->Spawn<NPCEntity>(keys, at, tbVector3(faceLeft ? -1.0f : 1.0f, 1.0f, 1.0f));
    }
};

TEST_F(ReaperFiguresTest, TilmalIsExcitedAboutNewStockOnlyBeforeTheGameIsCompleted) {
    const struct {
        uint64 progress;
        uint32 bought;
        uint32 completed;
        const char* pose;
    } cases[] = {
        {0, 0, 0, "idle"},
        {~uint64(0), 0, 0, "excited"},
        {~uint64(0), ~0u, 0, "idle"},
        {0, 0, 1, "idle"},
    };
    for (const auto& c : cases) {
        g_saveSlot.uProgressFlags = c.progress;
        g_saveSlot.uMealTicketCollected = c.bought;
        g_saveSlot.uGameCompleteCount = c.completed;
        NPCEntity* npc = Figure("tilmalShop", tbSampleTower::kTilmalPath, tbVector3());
        EXPECT_TRUE(npc->IsPlaying(c.pose)) << c.pose << " " << c.completed;
        EXPECT_STREQ(npc->GetNPCComponent().GetDialogueKey(), "banterTilmalIntro_01");
        npc->Destroy();
        Frames(1);
    }
    g_saveSlot.uDialogueFlags = TilmalShopBehavior::kIntroduced;
    NPCEntity* npc = Figure("tilmalShop", tbSampleTower::kTilmalPath, tbVector3());
    EXPECT_STREQ(npc->GetNPCComponent().GetDialogueKey(), "banterTilmalShop_01");
}

TEST_F(ReaperFiguresTest, TilmalAfterATalkIsIntroducedAndATalkWithoutAPurchaseBuysNothing) {
    NPCEntity* npc = Figure("tilmalShop", tbSampleTower::kTilmalPath, tbVector3());
    Talk(npc);
    EXPECT_TRUE(g_saveSlot.uDialogueFlags & TilmalShopBehavior::kIntroduced);
    EXPECT_FALSE(g_saveSlot.uDialogueFlags & TilmalShopBehavior::kBought);
    EXPECT_STREQ(npc->GetNPCComponent().GetDialogueKey(), "banterTilmalShop_01");
}

TEST_F(ReaperFiguresTest, TilmalInTheFlybyRunsAboutHomeUntilSeenThenLeapsOff) {
    using T = TilmalShopBehavior;
    EnterStates(0, T::kFlybyState);
    NPCEntity* npc = Figure("tilmalShop", tbSampleTower::kTilmalPath, tbVector3(0.0f, 0.0f, 0.0f));
    T* tilmal = Behavior<T>(npc);
    ASSERT_EQ(tilmal->GetMode(), T::kMode_RunningAbout);
    f32 farthest = 0.0f;
    for (int32 i = 0; i < 120; ++i) {
        Frames(1);
        farthest = std::max(farthest, std::fabs(npc->GetPosition().x));
    }
    EXPECT_EQ(tilmal->GetMode(), T::kMode_RunningAbout) << "the point above her is not well inside the view";
    EXPECT_TRUE(npc->IsPlaying("run"));
    EXPECT_LT(farthest, T::kRunAboutRange + 0.3f);
    m_screen->MoveCamera(0.0f, 10.0f);
    EXPECT_TRUE(RunUntil(10, [&] { return tilmal->GetMode() == T::kMode_RunningOff; }));
    EXPECT_TRUE(RunUntil(120, [&] { return tilmal->GetMode() == T::kMode_Leaping; }));
    EXPECT_GT(npc->GetPosition().x, T::kRunOffDistance);
    EXPECT_EQ(tilmal->GetAcceleration().y, T::kLeapGravity);
    EXPECT_TRUE(RunUntil(120, [&] { return npc->IsPlaying("jumpFall"); }));
    EXPECT_LE(tilmal->GetVelocity().y, -4.0f);
}

TEST_F(ReaperFiguresTest, AHawfelBouncesOffTheScreenEdgesOnlyAfterBeingOnTheScreen) {
    const struct {
        bool faceLeft;  ///< the constructor turns it round: facing left it flies right
        bool enters;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        NPCEntity* npc = Figure("barHawfel", tbSampleTower::kHawfelPath, tbVector3(25.0f, 6.0f, 0.0f), {}, c.faceLeft);
        auto* hawfel = Behavior<HawfelBehavior>(npc);
        ASSERT_NE(hawfel, nullptr);
        ASSERT_NE(npc->GetPhysics(), nullptr);
        tbActorRef alive(npc);
        bool reversedOffScreen = false;
        bool onScreen = false;
        f32 leftmost = 25.0f, last = 25.0f;
        f32 lastDirection = hawfel->GetDirection().x;
        int32 xTurns = 0;
        for (int32 i = 0; i < 60 * 12; ++i) {
            Frames(1);
            if (!alive.Get()) break;  // a figure far off the screen is culled
            if (hawfel->GetDirection().x != lastDirection) {
                ++xTurns;
                if (!hawfel->HasBeenOnScreen()) reversedOffScreen = true;
                lastDirection = hawfel->GetDirection().x;
            }
            onScreen = hawfel->HasBeenOnScreen();
            last = npc->GetPosition().x;
            leftmost = std::min(leftmost, last);
        }
        EXPECT_FALSE(reversedOffScreen) << c.faceLeft;
        EXPECT_EQ(onScreen, c.enters) << c.faceLeft;
        if (c.enters) {
            ASSERT_NE(alive.Get(), nullptr);
            EXPECT_GE(xTurns, 2) << "off the left edge and back off the right";
            EXPECT_GT(leftmost, -21.0f);
            EXPECT_LT(std::fabs(last), 21.0f) << "kept on the screen";
        } else {
            EXPECT_GT(last, 25.0f) << "flown away for good";
        }
        if (alive.Get()) npc->Destroy();
        Frames(1);
    }
}

TEST_F(ReaperFiguresTest, ATalkingHawfelHangsStillAndFacesTheHero) {
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-6.0f, 0.0f, 0.0f));
    NPCEntity* npc = Figure("barHawfel", tbSampleTower::kHawfelPath, tbVector3(0.0f, 6.0f, 0.0f));
    Frames(2);
    // The talk component keeps its own latch: the test holds the talk frame by frame.
    const auto talkFrames = [&](int32 count) {
        for (int32 i = 0; i < count; ++i) {
            npc->GetNPCComponent().m_talking = true;
            Frames(1);
        }
    };
    talkFrames(3);
    const tbVector3 at = npc->GetPosition();
    talkFrames(10);
    EXPECT_NEAR(npc->GetPosition().x, at.x, 1e-3f);
    EXPECT_TRUE(npc->IsFacingActor(*hero));
    npc->GetNPCComponent().m_talking = false;
    Frames(10);
    EXPECT_GT(std::fabs(npc->GetPosition().x - at.x), 0.5f) << "flying again";
}

TEST_F(ReaperFiguresTest, TheReaperCreditsFigureTeleportsInThrustsTwiceAndWalksOff) {
    using B = BoltCreditsReaperBehavior;
    g_saveSlot.uPlayerType = 2;
    NPCEntity* npc = Figure("boltCredits", tbSampleTower::kBoltPath, tbVector3(0.0f, 2.0f, 0.0f));
    B* bolt = Behavior<B>(npc);
    ASSERT_NE(bolt, nullptr) << "the reaper's campaign takes his own figure";
    ASSERT_NE(bolt->GetBody(), nullptr);
    std::vector<int32> states;
    for (int32 frame = 0; frame < 14 * 60 && bolt->GetState() != B::kState_Walk; ++frame) {
        Frames(1);
        if (states.empty() || states.back() != bolt->GetState()) states.push_back(bolt->GetState());
        if (bolt->GetState() == B::kState_Wait) {
            EXPECT_FALSE(npc->GetAnim()->IsVisible());
        }
    }
    const std::vector<int32> expected = {B::kState_Wait, B::kState_TeleportIn, B::kState_Thrust, B::kState_Stance,
                                         B::kState_Walk};
    EXPECT_EQ(states, expected);
    EXPECT_TRUE(npc->GetAnim()->IsVisible());
    const f32 x = npc->GetPosition().x;
    Frames(30);
    EXPECT_LT(npc->GetPosition().x, x - 1.5f) << "walks off to the left";
}

class RirirCarryTest : public ReaperFiguresTest {
protected:
    NPCEntity* Carrier(ObjectTestScreen::Properties keys) {
        return Figure("ririrCarry", tbSampleTower::kCarrierPath, tbVector3(), std::move(keys));
    }
};

TEST_F(RirirCarryTest, WithoutWaitsItFliesBothLegsOfThePathAndIsDone) {
    using R = RirirCarryBehavior;
    ASSERT_TRUE(SplineLevelKit::Load(m_screen->Env(), {{"carry", {{0, 0, 0}, {8, 0, 0}, {8, 8, 0}}}}, {}));
    NPCEntity* npc = Carrier({{"PATH", "carry"}, {"WAIT", "0"}, {"START_WAIT", "0"}, {"TIME", "4"}});
    R* carrier = Behavior<R>(npc);
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(carrier->GetPath(), nullptr);
    Frames(1);
    EXPECT_EQ(carrier->GetState(), R::kState_Flying) << "leg 0 after one update";
    EXPECT_EQ(carrier->GetLeg(), 0);
    EXPECT_TRUE(npc->GetAnim()->IsVisible());
    EXPECT_TRUE(carrier->GetRirirAnim()->IsVisible());
    // Each leg is half the path: two of the four seconds.
    EXPECT_TRUE(RunUntil(2 * 60 + 5, [&] { return carrier->GetLeg() == 1; }));
    EXPECT_NEAR(npc->GetPosition().x, 8.0f, 0.05f);
    EXPECT_NEAR(npc->GetPosition().y, 0.0f, 0.05f);
    EXPECT_TRUE(RunUntil(2 * 60 + 5, [&] { return carrier->GetState() == R::kState_Done; }));
    EXPECT_NEAR(npc->GetPosition().x, 8.0f, 0.05f);
    EXPECT_NEAR(npc->GetPosition().y, 8.0f, 0.05f);
    Frames(1);
    EXPECT_FALSE(npc->GetAnim()->IsVisible());
}

TEST_F(RirirCarryTest, AStartWaitHoldsItAtTheStartFirst) {
    using R = RirirCarryBehavior;
    ASSERT_TRUE(SplineLevelKit::Load(m_screen->Env(), {{"carry", {{2, 1, 0}, {6, 1, 0}}}}, {}));
    NPCEntity* npc = Carrier({{"PATH", "carry"}, {"WAIT", "0.5"}, {"START_WAIT", "1"}});
    R* carrier = Behavior<R>(npc);
    Frames(10);
    EXPECT_EQ(carrier->GetState(), R::kState_Hidden);
    EXPECT_FALSE(npc->GetAnim()->IsVisible());
    EXPECT_TRUE(RunUntil(60, [&] { return carrier->GetState() == R::kState_Holding; }));
    Frames(1);
    EXPECT_NEAR(npc->GetPosition().x, 2.0f, 1e-4f);
    EXPECT_TRUE(RunUntil(70, [&] { return carrier->GetState() == R::kState_Flying; }));
}

TEST_F(RirirCarryTest, InTheVillageEndingItLiftsRiririLightsTheWindowsAndOpensTheDoors) {
    using R = RirirCarryBehavior;
    // Village tiles: a window and a door, each with its idle, its once and its hold.
    tbAnbBundleWriter tiles;
    int32 frame = 0;
    for (const char* name : {"windowIdle", "windowLight", "windowLightHold", "doorIdle", "doorOpen", "doorOpenHold"}) {
        const int32 sequence = tiles.AddSequence(name);
        for (int32 i = 0; i < 2; ++i)
            tiles.AddSequenceFrame(
                sequence, tiles.AddFrame(tbSampleParts::StripedPicture(8, 8, 0xff808080u, frame++), -4, -8), 0.1f);
    }
    std::string error;
    ASSERT_TRUE(tbToolFiles::Write("NPCs/villageTile.anb", tiles.Build(), &error)) << error;
    tbAnimComponent* sprites[2] = {};
    const char* idles[2] = {"windowIdle", "doorIdle"};
    for (int32 i = 0; i < 2; ++i) {
        auto* tile = new tbActor(&m_screen->Env(), nullptr);
        tile->SetTypeKey(R::kTileTypeKey);
        sprites[i] = new tbAnimComponent(&passWorld);
        sprites[i]->SetAnimResource("NPCs/villageTile.anb");
        sprites[i]->PlaySequence(idles[i], -1, 1.0f, true);
        tile->AddComponent(sprites[i], true);
        m_screen->AddToScreen(tile);
    }
    EnterStates(0, R::kEndingState);
    ASSERT_TRUE(SplineLevelKit::Load(m_screen->Env(), {{"carry", {{0, 4, 0}, {4, 4, 0}}}}, {}));
    NPCEntity* npc = Carrier({{"PATH", "carry"}, {"TIME", "1"}});
    R* carrier = Behavior<R>(npc);
    ASSERT_TRUE(carrier->IsInEnding());
    EXPECT_TRUE(RunUntil(120, [&] { return carrier->GetState() == R::kState_Lifting; }));
    EXPECT_TRUE(RunUntil(40, [&] { return carrier->GetRirirAnim()->IsPlaying("passedOut"); }));
    EXPECT_EQ(carrier->GetRirirAnim()->GetFollowTarget(), nullptr) << "put down where he lies";
    EXPECT_NEAR(carrier->GetRirirAnim()->GetPosition().z, npc->GetAnim()->GetPosition().z + 5.0f, 0.01f);
    EXPECT_TRUE(RunUntil(90, [&] { return sprites[0]->IsPlaying("windowLightHold"); }));
    EXPECT_TRUE(RunUntil(90, [&] { return carrier->GetState() == R::kState_FlyingOff; }));
    const f32 startY = npc->GetPosition().y;
    EXPECT_TRUE(RunUntil(90, [&] { return sprites[1]->IsPlaying("doorOpenHold"); }));
    EXPECT_TRUE(RunUntil(120, [&] { return !npc->GetAnim()->IsVisible(); })) << "teleported out";
    EXPECT_NEAR(npc->GetPosition().y, startY + 2.88f, 0.05f);
    tbGameFlow::Reset();
}

TEST_F(RirirCarryTest, APathThatNamesNoSplineKeepsItHiddenAndIsToldOnce) {
    using R = RirirCarryBehavior;
    tbLogCapture log;
    NPCEntity* first = Carrier({{"PATH", "nowhere"}});
    Carrier({});
    Frames(120);
    EXPECT_EQ(Behavior<R>(first)->GetState(), R::kState_Hidden);
    EXPECT_FALSE(first->GetAnim()->IsVisible());
    const std::string text = log.Text();
    const std::string line = "names no spline";
    ASSERT_NE(text.find(line), std::string::npos) << text;
    EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << "once only";
}

}  // namespace

}  // namespace ReaperMoversTests
