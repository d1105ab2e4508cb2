// The torque lift: direction and piece rate tables, its keys ("SIZE", the link and pair lists),
// links that name the lift itself or another object, the see-saw under a standing hero in both
// update orders, a "MATCH" pair, the return home after the rest, bashes carried to links, and a
// "NO_CRUSH" lift that stops with its partner when its rider meets the ceiling.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ObjectTestHero.h"
#include "SampleObjectScreenTest.h"
#include "SplineLevelKit.h"
#include "core/tbHash.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "objects/TorqueLift.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbLogCapture.h"
#include "tbSampleLifts.h"

namespace TorqueLiftTests {

namespace {

constexpr f32 kLiftFrame = 1.0f / 64.0f;

TEST(TorqueLiftTable, DirectionsAndPieceRates) {
    const struct {
        f32 rotation;
        int32 direction;
    } directions[] = {{0.0f, TorqueLift::kDir_Up},      {1.5f, TorqueLift::kDir_Left}, {-1.5f, TorqueLift::kDir_Right},
                      {3.1416f, TorqueLift::kDir_Down}, {1.4f, TorqueLift::kDir_Down}, {0.01f, TorqueLift::kDir_Down}};
    for (const auto& c : directions) EXPECT_EQ(TorqueLift::DirectionFor(c.rotation), c.direction) << c.rotation;
    const struct {
        f32 speed, rate;
    } rates[] = {{0.0f, 0.0f}, {0.49f, 0.0f}, {-0.49f, 0.0f}, {0.5f, -1.0f}, {-4.0f, 3.0f}, {2.25f, -2.0f}};
    for (const auto& c : rates) EXPECT_FLOAT_EQ(TorqueLift::PieceRate(c.speed), c.rate) << c.speed;
}

class TorqueLiftTest : public SampleObjectScreenTest {
protected:
    TorqueLiftTest() : SampleObjectScreenTest(&tbSampleLifts::WriteBundles) {}

    TorqueLift* Make(const char* name, f32 x, const ObjectTestScreen::Properties& keys, f32 rotation = 0.0f,
                     f32 y = 0.0f) {
        auto* lift = m_screen->Spawn<TorqueLift>(keys, tbVector3(x, y, 0.0f), rotation);
        if (name) lift->GetSpawnPoint()->SetNameHash(tbHash::hashlittle(name, std::strlen(name), kNameHashSeed));
        return lift;
    }
    /// The hero's feet on the lift's cap.
    void StandOn(ObjectTestHero* hero, const TorqueLift* lift) {
        const tbPhysicsCharacterBox2D* body = lift->GetBody();
        const f32 top = body->GetPosition().y + body->GetHalfExtents().y - 0.1f;
        tbPhysicsComponentBox2D* own = hero->GetBody();
        const f32 feet = own ? own->GetHalfExtents().y - 0.1f : 0.0f;
        const tbVector3 at(lift->GetPosition().x, top + feet, 0.0f);
        if (own) own->SetPosition(at);
        hero->SetPosition(own ? at : tbVector3(at.x, top, 0.0f));
        hero->SetOnGround(true);
    }
    void Frames(int32 n, ObjectTestHero* hero = nullptr, const TorqueLift* on = nullptr) {
        for (int32 i = 0; i < n; ++i) {
            if (hero && on) StandOn(hero, on);
            m_screen->Frame(kLiftFrame);
        }
    }
    static f32 Offset(const TorqueLift* lift) { return lift->GetPosition().y - lift->GetHome().y; }
};

TEST_F(TorqueLiftTest, KeysShapeTheShaftAndItsLinks) {
    TorqueLift* plain = Make(nullptr, 0.0f, {});
    EXPECT_EQ(plain->GetPieceCount(), 13u);
    EXPECT_FLOAT_EQ(plain->GetBodyLength(), 20.8f);
    EXPECT_EQ(plain->GetState(), -1) << "the rest state is entered on the first update";
    const tbVector3 half = plain->GetBody()->GetHalfExtents();
    EXPECT_NEAR(half.x, 2.4f, 0.11f);
    EXPECT_NEAR(plain->GetPosition().y + 10.4f, 3.2f, 0.01f) << "the cap end lies 3.2 above the spawn point";
    EXPECT_EQ(plain->GetBody()->GetCategoryBits(), 0x4u | 0x1000u);

    TorqueLift* sized = Make(nullptr, 10.0f, {{"SIZE", "7.5"}, {"NO_CRUSH", ""}});
    EXPECT_EQ(sized->GetPieceCount(), 7u);
    EXPECT_FLOAT_EQ(sized->GetBodyLength(), 12.0f);
    EXPECT_EQ(sized->GetBody()->GetCategoryBits(), 0x4u) << "a lift that never crushes is no crushing body";
    EXPECT_EQ(Make(nullptr, 20.0f, {{"SIZE", "0.5"}})->GetPieceCount(), 13u) << "a shaft below a tile keeps 13";

    // Pairs: the numbered ones read on past a missing first, and stop at the first gap after it.
    TorqueLift* paired =
        Make(nullptr, 30.0f,
             {{"LIFT", "a"}, {"LIFT2", "b"}, {"LIFT3", "c"}, {"LIFT5", "e"}, {"PAIR2", "MATCH"}, {"PAIR4", "MATCH"}});
    EXPECT_EQ(paired->GetLinkNameCount(), 3);
    EXPECT_FALSE(paired->IsMatchLink(0));
    EXPECT_TRUE(paired->IsMatchLink(1));
    EXPECT_FALSE(paired->IsMatchLink(3)) << "no pair past a missing \"PAIR3\"";
    EXPECT_FLOAT_EQ(Make(nullptr, 40.0f, {{"BASH_MOVE", "2"}})->GetBashDistance(), 3.2f);
}

TEST_F(TorqueLiftTest, LinksToItselfOrToAnotherObjectAreIgnored) {
    tbLogCapture log;
    TorqueLift* self = Make("self", 0.0f, {{"LIFT", "self"}, {"LIFT2", "other"}, {"LIFT3", "partner"}});
    TorqueLift* partner = Make("partner", 10.0f, {});
    tbSpawnPoint* otherPoint = m_screen->MakePoint({}, tbVector3(20.0f, 0.0f, 0.0f));
    otherPoint->SetNameHash(tbHash::hashlittle("other", 5, kNameHashSeed));
    m_screen->AddToScreen(new tbActor(&m_screen->Env(), otherPoint));
    Frames(2);
    EXPECT_EQ(self->GetLink(0), nullptr);
    EXPECT_EQ(self->GetLink(1), nullptr);
    EXPECT_EQ(self->GetLink(2), partner);
    EXPECT_TRUE(log.Contains("links to itself")) << log.Text();
    EXPECT_TRUE(log.Contains("is not a lift")) << log.Text();
}

TEST_F(TorqueLiftTest, TheSeeSawSinksThePressedPanAndLiftsTheOther) {
    // The pans' offsets frame by frame come out the same whichever pan updates first.
    std::vector<std::pair<f32, f32>> traces[2];
    for (bool leftFirst : {true, false}) {
        Fresh();
        TorqueLift* left = nullptr;
        TorqueLift* right = nullptr;
        auto makeLeft = [&] { left = Make("left", 0.0f, {{"LIFT", "right"}, {"SIZE", "6"}}); };
        auto makeRight = [&] { right = Make("right", 8.0f, {{"LIFT", "left"}, {"SIZE", "6"}}); };
        if (leftFirst) {
            makeLeft();
            makeRight();
        } else {
            makeRight();
            makeLeft();
        }
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, 5.0f, 0.0f));
        Frames(2, hero, left);
        EXPECT_EQ(left->GetState(), TorqueLift::kState_Sinking) << leftFirst;
        EXPECT_EQ(right->GetState(), TorqueLift::kState_Rising) << leftFirst;
        for (int32 i = 0; i < 160; ++i) {
            Frames(1, hero, left);
            traces[leftFirst ? 0 : 1].emplace_back(Offset(left), Offset(right));
        }
        EXPECT_NEAR(Offset(left), -2.4f, 0.06f) << "sinks to its limit at 1.5 tiles";
        EXPECT_NEAR(Offset(right), 2.4f, 0.06f);
        EXPECT_EQ(left->GetState(), TorqueLift::kState_Rest);
        EXPECT_EQ(right->GetState(), TorqueLift::kState_Rest);
        // The hero steps off: after the rest both spring back, exactly home.
        hero->SetPosition(tbVector3(-30.0f, 5.0f, 0.0f));
        if (hero->GetBody()) hero->GetBody()->SetPosition(tbVector3(-30.0f, 5.0f, 0.0f));
        Frames(2);
        EXPECT_EQ(left->GetState(), TorqueLift::kState_Rest);
        Frames(40);
        EXPECT_EQ(left->GetState(), TorqueLift::kState_Returning) << leftFirst;
        EXPECT_EQ(right->GetState(), TorqueLift::kState_Returning) << leftFirst;
        Frames(200);
        EXPECT_EQ(Offset(left), 0.0f) << leftFirst;
        EXPECT_EQ(Offset(right), 0.0f) << leftFirst;
        EXPECT_TRUE(left->IsAtHome() && right->IsAtHome());
        EXPECT_EQ(left->GetState(), TorqueLift::kState_Rest);
    }
    ASSERT_EQ(traces[0].size(), traces[1].size());
    for (size_t i = 0; i < traces[0].size(); ++i) {
        EXPECT_FLOAT_EQ(traces[0][i].first, traces[1][i].first) << i;
        EXPECT_FLOAT_EQ(traces[0][i].second, traces[1][i].second) << i;
    }
}

TEST_F(TorqueLiftTest, AMatchPairSinksTogether) {
    TorqueLift* a = Make("a", 0.0f, {{"LIFT", "b"}, {"PAIR", "MATCH"}});
    TorqueLift* b = Make("b", 8.0f, {{"LIFT", "a"}, {"PAIR", "MATCH"}});
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(8.0f, 5.0f, 0.0f));
    Frames(30, hero, b);
    EXPECT_EQ(a->GetState(), TorqueLift::kState_Sinking);
    EXPECT_EQ(b->GetState(), TorqueLift::kState_Sinking);
    EXPECT_NEAR(Offset(a), Offset(b), 0.05f);
    EXPECT_LT(Offset(a), -0.5f);
}

TEST_F(TorqueLiftTest, AResetTimerRunOutToExactlyZeroStillReturns) {
    // 32 frames of 1/64 s take 0.5 to exactly 0.
    TorqueLift* lift = Make(nullptr, 0.0f, {{"TIME_RESET", "0.5"}});
    Frames(1);
    lift->StartBash();
    Frames(30);
    ASSERT_EQ(lift->GetState(), TorqueLift::kState_Rest);
    EXPECT_FALSE(lift->IsAtHome());
    Frames(34);
    EXPECT_EQ(lift->GetResetTimer(), 0.0f);
    EXPECT_EQ(lift->GetState(), TorqueLift::kState_Returning);
}

TEST_F(TorqueLiftTest, BashesCarryToLinksAndStopAtHomeWhenAsked) {
    const f32 kRight = -1.5f;
    TorqueLift* lift = Make("bashed", 0.0f, {{"LIFT", "plain"}, {"LIFT2", "matched"}, {"PAIR2", "MATCH"}}, kRight);
    TorqueLift* plain = Make("plain", 0.0f, {}, kRight, 30.0f);
    TorqueLift* matched = Make("matched", 0.0f, {}, kRight, 60.0f);
    Frames(1);
    const f32 homeX[3] = {lift->GetHome().x, plain->GetHome().x, matched->GetHome().x};
    lift->StartBash();
    Frames(1);
    EXPECT_EQ(lift->GetState(), TorqueLift::kState_Bashed);
    EXPECT_EQ(plain->GetState(), TorqueLift::kState_Bashed);
    Frames(30);
    EXPECT_NEAR(lift->GetPosition().x - homeX[0], -2.4f, 1e-4f) << "knocked against its axis to the limit";
    EXPECT_NEAR(plain->GetPosition().x - homeX[1], 2.4f, 1e-4f) << "a plain link goes the other way";
    EXPECT_NEAR(matched->GetPosition().x - homeX[2], -2.4f, 1e-4f) << "a matching link goes along";

    // A lift that may not pass home: at home a bash ends at once; displaced, it stops at home.
    Fresh();
    TorqueLift* held = Make(nullptr, 0.0f, {{"CANT_BASH_PAST_IDLE", ""}}, kRight);
    Frames(1);
    held->StartBash();
    Frames(2);
    EXPECT_EQ(held->GetState(), TorqueLift::kState_Rest);
    EXPECT_EQ(held->GetPosition().x, held->GetHome().x);
    EXPECT_TRUE(held->IsAtHome());
    held->GetBody()->SetPosition(held->GetHome() + tbVector3(1.0f, 0.0f, 0.0f));
    held->SetPosition(held->GetHome() + tbVector3(1.0f, 0.0f, 0.0f));
    held->StartBash();
    Frames(10);
    EXPECT_EQ(held->GetState(), TorqueLift::kState_Rest);
    EXPECT_EQ(held->GetPosition().x, held->GetHome().x);
}

/// Reports the ceiling to a rider's body once its top meets the underside at `ceilingY`, as a
/// hero's own moves would: the pushed fixture body of a test does not cast against the level.
class TorqueLiftCeilingProbe : public tbActor {
public:
    TorqueLiftCeilingProbe(tbEnv* env, f32 ceilingY) : tbActor(env, nullptr), m_ceilingY(ceilingY) {}
    void Update(float dt) override {
        tbActor::Update(dt);
        if (!m_body) return;
        const f32 top = m_body->GetPosition().y + m_body->GetHalfExtents().y;
        if (top >= m_ceilingY - 0.15f) m_body->AddContactBits(tbPhysicsComponentBox2D::kContactCeiling);
    }
    tbPhysicsComponentBox2D* m_body = nullptr;

private:
    f32 m_ceilingY;
};

TEST_F(TorqueLiftTest, ANoCrushLiftStopsWithItsPartnerWhenItsRiderMeetsTheCeiling) {
    // The rider stands on the lift under a ceiling; a second hero on the partner sends the lift
    // up. The stop holds in the same frame whichever of the two updates first.
    for (bool liftFirst : {true, false}) {
        Fresh();
        constexpr f32 kCeilingY = 6.2f;
        auto* probe = new TorqueLiftCeilingProbe(&m_screen->Env(), kCeilingY);
        m_screen->AddToScreen(probe);
        TorqueLift* lift = nullptr;
        TorqueLift* partner = nullptr;
        auto makeLift = [&] { lift = Make("lift", 0.0f, {{"LIFT", "partner"}, {"NO_CRUSH", ""}, {"MAX_TILE", "4"}}); };
        auto makePartner = [&] { partner = Make("partner", 10.0f, {{"LIFT", "lift"}, {"MAX_TILE", "4"}}); };
        if (liftFirst) {
            makeLift();
            makePartner();
        } else {
            makePartner();
            makeLift();
        }
        m_screen->AddWall(0.0f, kCeilingY, 4.0f, 0.5f);
        tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(&m_screen->Env());
        auto bodied = [&](const tbVector3& feet, int32 index) {
            ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, feet, index);
            tbPhysicsCharacterBox2D* body = tbPhysicsUtils::CreateCharacterBody(
                world, hero, tbCharacterBodyDef(feet, tbVector3(0.4f, 0.8f, 0.0f)).Gravity(1.0f).Priority(5));
            body->SetCollisionFilter(kPhysCategory_Player, kPhysMask_Player);
            body->SetUserIndex(reinterpret_cast<intptr_t>(static_cast<tbActor*>(hero)));
            hero->SetBody(body);
            return hero;
        };
        // Off the ground (mid-hop), the rider does not weigh its lift down.
        ObjectTestHero* rider = bodied(tbVector3(0.0f, 3.25f, 0.0f), 0);
        rider->SetOnGround(false);
        probe->m_body = rider->GetBody();
        ObjectTestHero* presser = bodied(tbVector3(10.0f, 3.25f, 0.0f), 1);
        Frames(2, presser, partner);
        ASSERT_EQ(lift->GetState(), TorqueLift::kState_Rising) << liftFirst;
        int32 frames = 0;
        for (; frames < 400 && lift->GetState() == TorqueLift::kState_Rising; ++frames) Frames(1, presser, partner);
        EXPECT_EQ(lift->GetState(), TorqueLift::kState_Rest) << liftFirst;
        EXPECT_EQ(partner->GetState(), TorqueLift::kState_Rest) << "the partner stops in the same frame";
        EXPECT_LT(Offset(lift), 2.0f) << "far short of its limit";
        // Pressed on, both keep being stopped where they are, frame after frame.
        const f32 held = Offset(lift), partnerHeld = Offset(partner);
        Frames(30, presser, partner);
        EXPECT_NEAR(Offset(lift), held, 0.05f) << "it does not press on into the rider";
        EXPECT_NEAR(Offset(partner), partnerHeld, 0.05f) << liftFirst;
    }
}

TEST_F(TorqueLiftTest, OnAPathItIsATransitionPillarThatOnlyFollowsIt) {
    ASSERT_TRUE(SplineLevelKit::Load(m_screen->Env(), {{"rise", {{0, 0, 0}, {0, 6, 0}}}}, {}));
    TorqueLift* pillar = Make(nullptr, 0.0f, {{"PATH", "rise"}});
    ASSERT_TRUE(pillar->IsPillar());
    EXPECT_NEAR(pillar->GetBody()->GetHalfExtents().x, 4.0f, 0.11f) << "a slab 8 across";
    EXPECT_NEAR(pillar->GetBody()->GetHalfExtents().y, 0.8f, 0.11f);
    EXPECT_EQ(pillar->GetBody()->GetCategoryBits(), 0x4u | 0x2u) << "passable from below, never crushing";
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, 5.0f, 0.0f));
    const f32 startY = pillar->GetPosition().y;
    Frames(120, hero, pillar);
    EXPECT_EQ(pillar->GetState(), TorqueLift::kState_Spline) << "a standing hero does not press a pillar";
    EXPECT_GT(pillar->GetPosition().y, startY + 0.5f) << "it rides its path";
}

TEST_F(TorqueLiftTest, AHangingLiftIgnoresAStandingHero) {
    TorqueLift* hanging = Make(nullptr, 0.0f, {}, 3.1416f);
    EXPECT_EQ(hanging->GetDirection(), TorqueLift::kDir_Down);
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, 5.0f, 0.0f));
    Frames(20, hero, hanging);
    EXPECT_FALSE(hanging->IsPlayerStanding());
    EXPECT_EQ(hanging->GetState(), TorqueLift::kState_Rest);
    EXPECT_EQ(Offset(hanging), 0.0f);
}

}  // namespace

}  // namespace TorqueLiftTests
