// The rowboat on a gameplay screen over a level's pool: it falls out of water and sits on the
// surface, rides water that rises along its path, is shoved by a bash and brakes to a stop,
// drifts with a belt's current, spills its apples, keeps one boat of a group and leaves the
// screen's list when it goes, and its own colliders never collide.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "combat/CombatCore.h"
#include "framework/gkEnv.h"
#include "objects/ConveyorBelt.h"
#include "objects/Rowboat.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/Pickup.h"
#include "player/WaterLayer.h"
#include "player/WaterListener.h"
#include "scene/tbActor.h"
#include "tbGLTestContext.h"
#include "tbLevelWriter.h"
#include "tbSampleWater.h"
#include "tbSplineWriter.h"
#include "tbTestFrame.h"
#include "world/tbLevel.h"

namespace RowboatTests {

namespace {

/// The pool: from x -16 to 16, its top at y 0 (the level's pixels are tenths, y down).
constexpr f32 kPoolTop = 0.0f;
const tbVector3 kRiseStart(-12.0f, -6.0f, 0.0f);
constexpr f32 kRise = 3.0f;
const tbVector3 kBoatSize(64.0f, 12.0f, 0.0f);

class RowboatTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleWater::WriteBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>(
            0, std::vector<ObjectTestScreen::LayerSpec>{{"PF_MAIN", 0, 0, false}, {"WATER_ART", 0, 0, false}});
        tbLevelWriter level;
        level.AddCollisionLayer({"ground", 0x1, 0x2, {{-300, 80, 600, 40, 0, 0}, {-300, -200, 40, 280, 0, 0}}});
        level.AddCollisionLayer({"water", WaterLayer::kWaterCategory, 0x2, {{-160, 0, 320, 80, 0, 0}}});
        level.AddSpline(tbSplineWriter::Build(
            "rise", {tbSplineWriter::Line(kRiseStart, kRiseStart + tbVector3(0.0f, kRise, 0.0f))}));
        ASSERT_TRUE(level.WriteFile("pool.lvb", &error)) << error;
        m_screen->Env().LoadLevel("pool.lvb");
        m_startTop = WaterTop();
    }
    void TearDown() override { m_screen.reset(); }

    Rowboat* Boat(const ObjectTestScreen::Properties& keys, const tbVector3& at) {
        return m_screen->Spawn<Rowboat>(keys, at, kBoatSize);
    }
    /// A boat settled on the pool's surface.
    Rowboat* Afloat(const ObjectTestScreen::Properties& keys = {}, f32 x = 0.0f) {
        Rowboat* boat = Boat(keys, tbVector3(x, kPoolTop + 0.3f, 0.0f));
        Frames(150);
        return boat;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame(kFrame);
    }
    /// The top of the pool's water body as the physics reports it.
    f32 WaterTop() {
        const tbLevel* level = m_screen->Env().GetLevel();
        const tbPhysicsComponentBox2D* water = level->GetLayerBodies(level->FindLayerIndex("water"))[0];
        return water->GetPosition().y + water->GetHalfExtents().y;
    }
    static f32 Y(const Rowboat* boat) { return boat->GetCollider(0)->GetPosition().y; }
    uint32 Pickups() {
        uint32 n = 0;
        tbListIterator it(m_screen->Env().GetRootActor()->GetChildren());
        while (tbActor* actor = it.NextItem<tbActor>()) n += dynamic_cast<Pickup*>(actor) ? 1u : 0u;
        return n;
    }
    uint32 Registered() {
        uint32 n = 0;
        tbListIterator it(m_screen->Env().GetRegistry(gkEnv::kRegistry_Rowboats));
        while (it.NextItem<gkEnvRowboat>()) ++n;
        return n;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    f32 m_startTop = 0.0f;
};

TEST_F(RowboatTest, ItFallsOutOfWaterSitsOnTheSurfaceAndRidesRisingWater) {
    // Dropped from above the pool: dry gravity until the water holds it.
    Rowboat* boat = Boat({}, tbVector3(0.0f, kPoolTop + 4.0f, 0.0f));
    for (tbPhysicsCharacterBox2D* collider :
         {boat->GetCollider(0), boat->GetCollider(1), boat->GetCollider(2), boat->GetCollider(3)})
        ASSERT_NE(collider, nullptr);
    Frames(1);
    EXPECT_EQ(boat->GetCollider(0)->m_acceleration.y, Rowboat::kDryGravity);
    EXPECT_FALSE(boat->GetWaterListener()->IsInWater());
    const f32 high = Y(boat);
    Frames(5);
    EXPECT_LT(Y(boat), high) << "falling";
    // It dives in, floats back up and sits with its hull's centre on the surface.
    Frames(150);
    ASSERT_TRUE(boat->GetWaterListener()->IsInWater());
    EXPECT_NEAR(Y(boat), WaterTop(), 0.02f);
    EXPECT_EQ(boat->GetCollider(0)->m_acceleration.y, 0.0f);
    // The end walls stand where the bundle puts them, and follow the hull.
    EXPECT_LT(boat->GetInnerLeftX(), boat->GetInnerRightX());
    EXPECT_NEAR(boat->GetCollider(Rowboat::kLeftWall)->GetPosition().x - boat->GetCollider(0)->GetPosition().x,
                -tbSampleWater::kWallX * 0.1f, 0.02f);

    // The water rises along its path; the boat keeps to its surface all the way up.
    WaterLayer* water = m_screen->Spawn<WaterLayer>(
        {{"LAYER1", "WATER_ART"}, {"COLLISION1", "water"}, {"PATH", "rise"}, {"TIME", "1"}, {"TYPE", "STOP"}},
        kRiseStart);
    ASSERT_FALSE(water->IsDestroyPending());
    f32 worst = 0.0f;
    for (int32 i = 0; i < 75; ++i) {
        Frames(1);
        worst = std::max(worst, std::fabs(Y(boat) - water->m_surfaceY));
    }
    EXPECT_NEAR(water->m_surfaceY, WaterTop(), 1e-4f);
    EXPECT_NEAR(WaterTop(), m_startTop + kRise, 1e-3f);
    EXPECT_LT(worst, 0.15f) << "within a frame's rise of the surface";
    EXPECT_NEAR(Y(boat), WaterTop(), 0.02f);
}

TEST_F(RowboatTest, ABashShovesTheBoatWhichBrakesToAStop) {
    Rowboat* boat = Afloat({{"APPLE", "1"}});
    const f32 startX = boat->GetPosition().x;
    const uint32 before = Pickups();
    // A hero in the water left of the boat bashes it to the right.
    EXPECT_TRUE(boat->OnPlayerBash(nullptr, startX - 10.0f, 0.0f, 0.0f, -1.0f)) << "a basher off board bounces";
    EXPECT_EQ(boat->GetVelocity().x, Rowboat::kTopSpeedFromWater);
    EXPECT_EQ(boat->GetShoveDirection(), 1.0f);
    EXPECT_TRUE(boat->WasBashed());
    EXPECT_EQ(boat->GetCombat()->GetAttackData().GetKnockbackDir().x, 1.0f);
    const uint32 spilled = Pickups() - before;
    EXPECT_GE(spilled, 1u);
    EXPECT_LE(spilled, 2u);
    EXPECT_TRUE(boat->HasApples()) << "a bash spills a few, not the load";

    // A second bash while the first still runs leaves the shove alone.
    EXPECT_TRUE(boat->OnPlayerBash(nullptr, startX + 10.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(boat->GetVelocity().x, Rowboat::kTopSpeedFromWater);

    // In water it brakes at 11.8 per second: a velocity-Verlet trace, then a stop.
    const struct {
        int32 frames;
        f32 velocity;
    } trace[] = {{15, 8.0f - 11.8f * 0.25f}, {15, 8.0f - 11.8f * 0.5f}};
    for (const auto& step : trace) {
        Frames(step.frames);
        EXPECT_NEAR(boat->GetVelocity().x, step.velocity, 0.05f) << step.frames;
    }
    Frames(30);
    EXPECT_EQ(boat->GetVelocity().x, 0.0f);
    EXPECT_EQ(boat->GetBraking().x, 0.0f);
    const f32 travelled = boat->GetPosition().x - startX;
    EXPECT_NEAR(travelled, 8.0f * 8.0f / (2.0f * 11.8f), 0.35f);
    Frames(10);
    EXPECT_NEAR(boat->GetPosition().x - startX, travelled, 1e-3f) << "stopped";

    // Spilling empties the load; a boat without apples spills nothing.
    const uint32 loaded = Pickups();
    boat->SpillApples();
    EXPECT_EQ(Pickups() - loaded, uint32(Rowboat::kSpillCount));
    EXPECT_FALSE(boat->HasApples());
    boat->SpillApples();
    EXPECT_EQ(Pickups() - loaded, uint32(Rowboat::kSpillCount));
}

TEST_F(RowboatTest, ABeltUnderTheBoatDriftsItAndAWaveShoveFadesOut) {
    Rowboat* boat = Afloat();
    auto* belt = m_screen->Spawn<ConveyorBelt>({{"direction", "left"}}, tbVector3(0.0f, kPoolTop - 1.0f, 0.0f),
                                               tbVector3(96.0f, 16.0f, 0.0f));
    Frames(30);
    ASSERT_LT(belt->GetSurfaceSpeed(), 0.0f);
    EXPECT_EQ(boat->GetDrift().x, belt->GetSurfaceSpeed());
    const f32 x = boat->GetPosition().x;
    Frames(30);
    EXPECT_NEAR(boat->GetPosition().x - x, belt->GetSurfaceSpeed() * 0.5f, 0.1f);
    belt->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(2);

    // A wave's shove builds a velocity of its own that brakes to nothing.
    boat->Shove(5.0f);
    EXPECT_GT(boat->GetWaveVelocity().x, 0.0f);
    const f32 pushedFrom = boat->GetPosition().x;
    Frames(60);
    EXPECT_EQ(boat->GetWaveVelocity().x, 0.0f);
    EXPECT_GT(boat->GetPosition().x, pushedFrom);
}

TEST_F(RowboatTest, OneBoatOfAGroupTakesPartAndAGoneBoatLeavesTheList) {
    Rowboat* first = Boat({{"SPAWNIFNONE", "ferry"}}, tbVector3(-4.0f, 1.0f, 0.0f));
    Rowboat* second = Boat({{"SPAWNIFNONE", "ferry"}}, tbVector3(4.0f, 1.0f, 0.0f));
    Rowboat* other = Boat({{"SPAWNIFNONE", "barge"}}, tbVector3(8.0f, 1.0f, 0.0f));
    EXPECT_FALSE(first->IsDestroyPending());
    EXPECT_TRUE(second->IsDestroyPending());
    EXPECT_FALSE(other->IsDestroyPending());
    Frames(2);
    EXPECT_EQ(Registered(), 2u);
    first->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(2);
    EXPECT_EQ(Registered(), 1u);
}

TEST_F(RowboatTest, ItsOwnCollidersNeverCollideWithOneAnother) {
    Rowboat* boat = Afloat({}, -6.0f);
    Rowboat* other = Afloat({}, 6.0f);
    tbPhysicsComponentBox2D* ground = nullptr;
    const tbLevel* level = m_screen->Env().GetLevel();
    ground = level->GetLayerBodies(level->FindLayerIndex("ground"))[0];
    const struct {
        tbPhysicsComponentBox2D* self;
        tbPhysicsComponentBox2D* other;
        bool collide;
    } cases[] = {
        {boat->GetCollider(0), boat->GetCollider(1), false},
        {boat->GetCollider(2), boat->GetCollider(0), false},
        {boat->GetCollider(0), other->GetCollider(1), true},
        {boat->GetCollider(0), ground, true},
    };
    for (const auto& c : cases) EXPECT_EQ(Rowboat::ShouldCollide(c.self, c.other, tbVector3()), c.collide);
}

}  // namespace

}  // namespace RowboatTests
