// The angle bouncer: direction changes at the view's edges, at contacts and inside its zones, the
// diagonal flight and its bounce off the floor, the destroy zone, the rider at the side edges,
// the palettes of its forms and their cycle, one-hit forms and the stone.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <memory>
#include <string>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "bosses/ZovaHawfelBomb.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/AngleBouncerZone.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "objects/AngleBouncer.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleBirdKing.h"
#include "tbSampleRiders.h"

namespace AngleBouncerTests {

namespace {

using Body = tbPhysicsComponentBox2D;

TEST(AngleBouncerTable, DirectionChangesAtTheViewsEdges) {
    const tbVector3 lo(-20.0f, -12.0f, 0.0f), hi(20.0f, 12.0f, 0.0f);
    const struct {
        tbVector3 direction, position;
        bool rider;
        f32 x, y;
    } cases[] = {
        {{1, 1, 0}, {0, 0, 0}, false, 1, 1},
        {{1, 1, 0}, {0, 11.5f, 0}, false, 1, -1},        // at the top, rising
        {{1, -1, 0}, {0, 11.5f, 0}, false, 1, -1},       // at the top but already falling
        {{-1, -1, 0}, {0, -11.5f, 0}, false, -1, 1},     // at the bottom
        {{1, 1, 0}, {19.5f, 0, 0}, false, -1, 1},        // at the right edge
        {{-1, 1, 0}, {-19.5f, 11.5f, 0}, false, 1, -1},  // in the top left corner: both turn
        {{1, 1, 0}, {19.5f, 0, 0}, true, 1, 1},          // a rider keeps its x travel
        {{1, -1, 0}, {19.5f, -11.5f, 0}, true, 1, 1},
    };
    for (const auto& c : cases) {
        const tbVector3 d = AngleBouncer::BounceAtView(c.direction, c.position, lo, hi, c.rider);
        EXPECT_EQ(d.x, c.x) << c.position.x << "," << c.position.y;
        EXPECT_EQ(d.y, c.y) << c.position.x << "," << c.position.y;
    }
}

TEST(AngleBouncerTable, DirectionChangesAtContacts) {
    const struct {
        tbVector3 direction;
        uint8 bits;
        f32 x, y;
    } cases[] = {
        {{1, -1, 0}, Body::kContactGround, 1, 1},
        {{1, 1, 0}, Body::kContactGround, 1, 1},
        {{1, 1, 0}, Body::kContactCeiling, 1, -1},
        {{1, -1, 0}, Body::kContactCeiling, 1, -1},
        {{1, 1, 0}, Body::kContactWallRight, -1, 1},
        {{-1, 1, 0}, Body::kContactWallRight, -1, 1},
        {{-1, 1, 0}, Body::kContactWallLeft, 1, 1},
        {{1, -1, 0}, Body::kContactGround | Body::kContactWallRight, -1, 1},
    };
    for (const auto& c : cases) {
        const tbVector3 d = AngleBouncer::BounceAtContacts(c.direction, c.bits);
        EXPECT_EQ(d.x, c.x) << int(c.bits);
        EXPECT_EQ(d.y, c.y) << int(c.bits);
    }
}

TEST(AngleBouncerTable, DirectionChangesAtAZonesEdges) {
    const tbShape zone(tbVector3(), 5.0f, 3.0f, 0.0f);
    const tbVector3 half(0.5f, 0.5f, 0.0f);
    const struct {
        tbVector3 direction, position;
        f32 x, y;
    } cases[] = {
        {{1, 1, 0}, {0, 0, 0}, 1, 1},          {{1, 1, 0}, {0, 2.7f, 0}, 1, -1},  // half a height ahead leaves the top
        {{1, -1, 0}, {0, 2.7f, 0}, 1, -1},                                        // already going down
        {{-1, -1, 0}, {0, -2.7f, 0}, -1, 1},                                      // the bottom
        {{1, 1, 0}, {4.7f, 0, 0}, -1, 1},                                         // the right side
        {{-1, 1, 0}, {-4.7f, 2.7f, 0}, 1, -1},                                    // a corner turns both
    };
    for (const auto& c : cases) {
        const tbVector3 d = AngleBouncer::BounceInZone(c.direction, c.position, half, zone);
        EXPECT_EQ(d.x, c.x) << c.position.x << "," << c.position.y;
        EXPECT_EQ(d.y, c.y) << c.position.x << "," << c.position.y;
    }
}

class AngleBouncerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleRiders::WriteBundles(".", &error)) << error;
        StruckObjectKit::WriteBundles();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    AngleBouncer* Make(const ObjectTestScreen::Properties& keys, const tbVector3& at = tbVector3(),
                       bool faceLeft = false) {
        return m_screen->Spawn<AngleBouncer>(keys, at, tbVector3(faceLeft ? 1.0f : 0.0f, 0.0f, 0.0f), false);
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(AngleBouncerTest, FliesDownTheDiagonalAndBouncesOffTheFloor) {
    StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 30.0f, -6.0f);
    AngleBouncer* bouncer = Make({{"DOWN", "1"}}, tbVector3(-10.0f, 0.0f, 0.0f));
    const tbVector3 start = bouncer->GetPosition();
    StruckObjectKit::RunFor(*m_screen, 0.25f);
    EXPECT_EQ(bouncer->GetState(), AngleBouncer::kState_Moving);
    const tbVector3 moved = bouncer->GetPosition() - start;
    EXPECT_NEAR(moved.x, 9.0f * 0.25f, 0.3f) << "9 units a second on each axis";
    EXPECT_NEAR(moved.y, -9.0f * 0.25f, 0.3f);
    f32 lowest = 100.0f;
    for (int32 i = 0; i < 60; ++i) {
        m_screen->Frame(StruckObjectKit::kFrame);
        lowest = std::min(lowest, bouncer->GetPosition().y);
    }
    EXPECT_GT(lowest, -6.0f) << "never through the floor";
    EXPECT_EQ(bouncer->GetDirection().y, 1.0f) << "bounced up off the floor";
    EXPECT_EQ(bouncer->GetDirection().x, 1.0f);
}

TEST_F(AngleBouncerTest, ItKeepsToItsZoneAndGoesInADestroyZone) {
    m_screen->AddToScreen(new AngleBouncerZone(&m_screen->Env(), nullptr, tbShape(tbVector3(), 6.0f, 4.0f, 0.0f)));
    AngleBouncer* kept = Make({}, tbVector3(0.0f, 0.0f, 0.0f));
    f32 lowX = 100.0f, highX = -100.0f, highY = -100.0f;
    bool turnedLeft = false;
    for (int32 i = 0; i < 3 * 60; ++i) {
        m_screen->Frame(StruckObjectKit::kFrame);
        lowX = std::min(lowX, kept->GetPosition().x);
        highX = std::max(highX, kept->GetPosition().x);
        highY = std::max(highY, kept->GetPosition().y);
        turnedLeft = turnedLeft || kept->IsFacingLeft();
    }
    EXPECT_LT(highX, 6.5f) << "turned at the zone's side, well inside the view";
    EXPECT_GT(lowX, -6.5f);
    EXPECT_LT(highY, 4.5f);
    EXPECT_TRUE(turnedLeft);
    EXPECT_EQ(kept->IsFacingLeft(), kept->GetDirection().x < 0.0f) << "the facing follows the travel";

    ObjectTestScreen::Properties destroy = {{"DESTROY", "1"}};
    tbSpawnPoint* point = m_screen->MakePoint(destroy, tbVector3(12.0f, 0.0f, 0.0f));
    m_screen->AddToScreen(
        new AngleBouncerZone(&m_screen->Env(), point, tbShape(tbVector3(12.0f, 0.0f, 0.0f), 3.0f, 3.0f, 0.0f)));
    tbActorWatch gone(Make({}, tbVector3(12.0f, 0.0f, 0.0f)));
    StruckObjectKit::RunFor(*m_screen, 0.1f);
    EXPECT_TRUE(gone.IsDeleted());
}

TEST_F(AngleBouncerTest, EachFormHasItsPaletteAndCyclesIt) {
    const struct {
        ObjectTestScreen::Properties keys;
        int32 palette;
    } cases[] = {
        {{}, AngleBouncer::kDefaultPalette},
        {{{"RED", "1"}}, AngleBouncer::FindPalette("palettes/tospelRed.png")},
        {{{"SINGLE", "1"}}, AngleBouncer::FindPalette("palettes/angleBouncerSingleHit.png")},
        {{{"ONE", "1"}}, AngleBouncer::FindPalette("palettes/tospelGreen.png")},
        {{{"BOMBER", "1"}}, AngleBouncer::FindPalette("palettes/zovaHawfel.png")},
        {{{"RIDE", "1"}}, AngleBouncer::kRiderPalette},
    };
    for (const auto& c : cases) {
        ASSERT_GE(c.palette, 0);
        AngleBouncer* bouncer = Make(c.keys);
        EXPECT_EQ(bouncer->GetPaletteIndex(), c.palette) << c.palette;
    }
    AngleBouncer* plain = Make({});
    AngleBouncer* rider = Make({{"RIDE", "1"}}, tbVector3(0.0f, 5.0f, 0.0f));
    AngleBouncer* bomber = Make({{"BOMBER", "1"}}, tbVector3(0.0f, -5.0f, 0.0f));
    StruckObjectKit::RunFor(*m_screen, 0.5f);
    EXPECT_NEAR(plain->GetAnim()->GetRenderObject().m_paletteCyclePhase, -0.8f * 0.5f, 0.02f);
    EXPECT_NEAR(rider->GetAnim()->GetRenderObject().m_paletteCyclePhase, -0.5f * 0.5f, 0.02f) << "nobody rides it";
    EXPECT_EQ(rider->GetAnim()->GetRenderObject().m_paletteCycleStart, AngleBouncer::kRiderCycleRate);
    EXPECT_EQ(bomber->GetAnim()->GetRenderObject().m_paletteCycleStart, AngleBouncer::kBomberCycleRate);
    bomber->StartHurtFlash(0.5f);
    m_screen->Frame();
    EXPECT_EQ(bomber->GetAnim()->GetRenderObject().m_paletteCyclePhase, 0.0f) << "no cycle while it flashes";
    EXPECT_EQ(bomber->GetAnim()->GetRenderObject().m_paletteCycleStart, AngleBouncer::kNoCycleRate);
}

TEST_F(AngleBouncerTest, RidersKeepTheirTravelAtTheSideEdges) {
    AngleBouncer* rider = Make({{"RIDE", "1"}}, tbVector3(17.0f, 0.0f, 0.0f));
    EXPECT_TRUE(rider->IsRider());
    EXPECT_EQ(rider->GetSpeed(), AngleBouncer::kRiderSpeed);
    StruckObjectKit::RunFor(*m_screen, 2.0f);
    EXPECT_EQ(rider->GetDirection().x, 1.0f);
    EXPECT_GT(rider->GetPosition().x, 20.0f) << "past the right edge of the view";
}

TEST_F(AngleBouncerTest, OneHitFormsAndTheStone) {
    EXPECT_EQ(Make({{"SINGLE", "1"}})->GetCombat().GetHealth(), 1.0f);
    EXPECT_EQ(Make({{"ONE", "1"}})->GetCombat().GetHealth(), 1.0f);
    EXPECT_EQ(Make({})->GetCombat().GetHealth(), 4.0f);
    AngleBouncer* single = Make({{"SINGLE", "1"}}, tbVector3(5.0f, 0.0f, 0.0f));
    AngleBouncer* stone = Make({{"STONE", "1"}}, tbVector3(-5.0f, 0.0f, 0.0f));
    m_screen->Frame(StruckObjectKit::kFrame);
    EXPECT_EQ(stone->GetState(), AngleBouncer::kState_Stone);
    EXPECT_NEAR(stone->GetTriggerRangeX(), 12.8f, 1e-5f);
    EXPECT_NEAR(stone->GetTriggerRangeY(), 24.0f, 1e-5f);
    const AttackData strike = StruckObjectKit::Attack(5);
    EXPECT_EQ(stone->GetHitFlags(strike), 0u) << "a sleeping stone is never hit";
    EXPECT_NE(single->GetHitFlags(strike) & 0x200000u, 0u) << "a single bouncer dies from one hit";
    StruckObjectKit::RunFor(*m_screen, 1.0f);
    EXPECT_EQ(stone->GetState(), AngleBouncer::kState_Stone) << "no hero near: it sleeps on";
    EXPECT_NEAR(stone->GetPosition().x, -5.0f, 1e-4f) << "and stays put";
}

TEST_F(AngleBouncerTest, ABomberMergesOnceAHeroComesNearAndTurnsIntoABomb) {
    tbLogCapture log;
    std::string error;
    ASSERT_TRUE(tbSampleBirdKing::WriteBundles(".", &error)) << error;
    AngleBouncer* bomber =
        Make({{"BOMBER", "1"}, {"TRIGGER_TIME", "0.2"}, {"BOMB_SPEED", "5"}, {"EXPLOSION_TIME", "6"}},
             tbVector3(-10.0f, 0.0f, 0.0f));
    EXPECT_EQ(bomber->GetSpeed(), AngleBouncer::kBomberSpeed);
    EXPECT_NEAR(bomber->GetTriggerRangeX(), 16.0f, 1e-5f);
    StruckObjectKit::RunFor(*m_screen, 0.5f);
    EXPECT_EQ(bomber->GetState(), AngleBouncer::kState_Bomber) << "no hero yet";
    ObjectTestHero::Add(*m_screen, tbVector3(0.0f, -5.0f, 0.0f));
    bool gone = false;
    for (int32 i = 0; i < 120 && !gone; ++i) {
        m_screen->Frame(StruckObjectKit::kFrame);
        gone = m_screen->Env().CountActorsByType(AngleBouncer::kTypeKey) == 0;
    }
    EXPECT_TRUE(gone) << "merged and left";
    EXPECT_FALSE(log.Contains("without")) << log.Text();
    // It left the bird king's bomb in its place, sent off its way with its fire's time.
    tbActor* found[4] = {};
    ASSERT_EQ(m_screen->Env().FindActorsByType(4, found, ZovaHawfelBomb::kTypeKey), 1u);
    auto* bomb = static_cast<ZovaHawfelBomb*>(found[0]);
    EXPECT_FLOAT_EQ(bomb->m_pillarTime, 6.0f);
    EXPECT_FLOAT_EQ(std::fabs(bomb->GetVelocity().x), 5.0f);
}

}  // namespace

}  // namespace AngleBouncerTests
