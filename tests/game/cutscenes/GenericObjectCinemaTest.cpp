// The gearwork spire's figures at 1/60 s in a small fixture level: a floor with a drop, the
// rat's and the knife's paths, the markers that steer them and the curtain, claw and blade
// tiles; the walkers' pace by number, the rat's and the knife's whole routines, and the figures
// that go when the level lacks what they act on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "SampleBundleCache.h"
#include "SplineLevelKit.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "cutscenes/GenericObjectCinema.h"
#include "effects/DebrisEffect.h"
#include "framework/gkEnv.h"
#include "objects/AnimTile.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleEndingProps.h"
#include "tbSampleRunners.h"

namespace GenericObjectCinemaTests {

namespace {

using Object = GenericObjectCinema;

constexpr f32 kSpireFloor = 0.0f;
/// The floor drops by two units here, so that a walker falls and runs on again.
constexpr f32 kSpireDropX = -15.0f;
const tbVector3 kSpireWalkerStart(-36.0f, kSpireFloor, 0.0f);
const tbVector3 kSpireRatStart(-30.0f, 4.0f, 0.0f);
const tbVector3 kSpireKnifeStart(-34.0f, 2.0f, 0.0f);

class GenericObjectCinemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SampleBundleCache::Write(&tbSampleEndingProps::WriteBundles, ".", &error)) << error;
        ASSERT_TRUE(SampleBundleCache::Write(&tbSampleRunners::WriteBundles, ".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&Env(), -60.0f, kSpireDropX, kSpireFloor);
        StruckObjectKit::AddSolid(&Env(), kSpireDropX, 60.0f, kSpireFloor - 2.0f);
    }
    void TearDown() override { m_screen.reset(); }

    gkEnv& Env() { return m_screen->Env(); }
    /// The level's paths and markers; without `paths` the level has none, without `markers`
    /// it has no markers.
    void Level(bool paths = true, bool markers = true) {
        std::vector<SplineLevelKit::Path> list;
        if (paths) {
            list = {{"rat1", {kSpireRatStart, {-24.0f, 4.0f, 0.0f}, {-18.0f, 0.5f, 0.0f}}},
                    {"knife1", {kSpireKnifeStart, {30.0f, 2.0f, 0.0f}}}};
        }
        std::vector<SplineLevelKit::Marker> marks = {
            {"nafon_transform", {}, {-12.0f, kSpireFloor, 0.0f}},
            {"rat_transform", {}, {-18.0f, kSpireFloor, 0.0f}},
            {"rat_screw", {}, {-10.0f, kSpireFloor, 0.0f}},
            {"knife_fire", {}, {-22.0f, 2.0f, 0.0f}},
            {"knife_tip", {}, {-14.0f, 2.0f, 0.0f}},
            {"knife_tipturn", {}, {-6.0f, 2.0f, 0.0f}},
            {"knife_tip2intro", {}, {2.0f, 2.0f, 0.0f}},
            {"knife_tip2", {}, {10.0f, 2.0f, 0.0f}},
            {"knife_scope", {}, {18.0f, 2.0f, 0.0f}},
        };
        if (!markers) marks.clear();
        ASSERT_TRUE(SplineLevelKit::Load(Env(), list, marks));
    }
    AnimTile* Tile(const char* sequence, f32 x) {
        auto* tile = m_screen->Spawn<AnimTile>(
            {{"animResource", tbSampleEndingProps::kSpireTilesPath}, {"animSequence", sequence}},
            tbVector3(x, kSpireFloor, 0.0f), tbVector3(), 0);
        tile->SetTypeKey(Object::kAnimTileType);
        tile->SetCullMode(0);
        return tile;
    }
    Object* Make(int32 kind, const tbVector3& at, int32 serial = 0) {
        auto* object = new Object(&Env(), nullptr, at, kind);
        object->SetSerial(serial);
        m_screen->AddToScreen(object);
        return object;
    }
    /// Frames until the object is in `state` or gone, at most `seconds`.
    bool RunUntil(Object* object, const tbActorWatch& watch, int32 state, f32 seconds) {
        for (f32 t = 0.0f; t < seconds && !watch.IsLeaving(); t += StruckObjectKit::kFrame) {
            if (object->GetState() == state) return true;
            m_screen->Frame();
        }
        return !watch.IsLeaving() && object->GetState() == state;
    }
    /// The states the object passes through in `seconds`, each once, in order.
    std::vector<int32> States(Object* object, f32 seconds) {
        std::vector<int32> seen;
        tbActorWatch watch(object);
        for (f32 t = 0.0f; t < seconds && !watch.IsLeaving(); t += StruckObjectKit::kFrame) {
            m_screen->Frame();
            if (watch.IsLeaving()) break;
            if (seen.empty() || seen.back() != object->GetState()) seen.push_back(object->GetState());
        }
        return seen;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(GenericObjectCinemaTest, TheFirstTwoWalkersSpeedUpAfterTwoSecondsAndTheRestKeepTheirPace) {
    Level();
    const struct {
        int32 serial;
        f32 speed;
    } cases[] = {{0, 10.0f}, {1, 9.25f}, {2, 9.0f}, {5, 9.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        Object* walker = Make(Object::kKind_Walker, kSpireWalkerStart, c.serial);
        tbActorWatch watch(walker);
        ASSERT_TRUE(RunUntil(walker, watch, Object::kState_Run, 1.0f));
        m_screen->Frame();
        EXPECT_NEAR(walker->GetSpeed(), Object::kRunSpeed, 1e-3f) << "before two seconds every walker runs at 9";
        // Over the drop: it falls, braking, and runs on at its own pace once it lands.
        ASSERT_TRUE(RunUntil(walker, watch, Object::kState_Fall, 4.0f));
        EXPECT_GT(walker->GetPosition().x, kSpireDropX - 1.0f);
        EXPECT_GT(walker->GetClock(), Object::kSpeedUpAfter);
        ASSERT_TRUE(RunUntil(walker, watch, Object::kState_Run, 2.0f));
        m_screen->Frame();
        EXPECT_NEAR(walker->GetSpeed(), c.speed, 1e-3f);
        walker->Destroy();
        m_screen->Frame();
    }
}

TEST_F(GenericObjectCinemaTest, TheRatRidesDownBehindTheCurtainIsWoundUpByTheClawAndRunsOff) {
    Level();
    AnimTile* curtain = Tile("curtainBlock", -18.0f);
    AnimTile* claw = Tile("clawWindUp", -10.0f);
    Object* rat = Make(Object::kKind_Rat, kSpireRatStart);
    tbActorWatch watch(rat);
    ASSERT_TRUE(RunUntil(rat, watch, Object::kState_Held, 0.5f));
    ASSERT_TRUE(RunUntil(rat, watch, Object::kState_Curtain, 11.0f)) << "the path ends after its 10 s";
    EXPECT_TRUE(rat->IsPathDone());
    EXPECT_EQ(rat->GetProp(), curtain->GetAnim());
    StruckObjectKit::RunFor(*m_screen, 0.5f);
    EXPECT_TRUE(curtain->GetAnim()->IsPlaying("curtainBlockLightning"));
    StruckObjectKit::RunFor(*m_screen, 0.35f);
    EXPECT_TRUE(curtain->GetAnim()->IsPlaying("curtainBlock"));
    ASSERT_TRUE(RunUntil(rat, watch, Object::kState_DeadRat, 0.5f));
    m_screen->Frame();
    EXPECT_TRUE(rat->GetAnim()->IsPlaying("dead"));
    EXPECT_EQ(rat->GetTarget().x, -10.0f);
    ASSERT_TRUE(RunUntil(rat, watch, Object::kState_Claw, 3.0f)) << "it crawls past the claw's mark";
    EXPECT_GT(rat->GetPosition().x, -10.0f);
    EXPECT_EQ(rat->GetProp(), claw->GetAnim());
    StruckObjectKit::RunFor(*m_screen, 0.3f);
    EXPECT_TRUE(rat->IsClawTurned());
    EXPECT_TRUE(claw->GetAnim()->IsPlaying("clawWindDown"));
    StruckObjectKit::RunFor(*m_screen, 0.2f);
    EXPECT_TRUE(claw->GetAnim()->IsPlaying("clawWindLoop"));
    ASSERT_TRUE(RunUntil(rat, watch, Object::kState_Revive, 0.5f));
    EXPECT_TRUE(claw->GetAnim()->IsPlaying("clawWindUp"));
    for (int32 i = 0; i < 120 && !rat->GetAnim()->IsPlaying("idle"); ++i) m_screen->Frame();
    ASSERT_TRUE(rat->GetAnim()->IsPlaying("idle")) << "up again once its revive has played";
    const f32 x = rat->GetPosition().x;
    StruckObjectKit::RunFor(*m_screen, 1.0f);
    EXPECT_NEAR(rat->GetPosition().x - x, 7.0f, 0.2f) << "and runs off";
    EXPECT_EQ(rat->GetState(), Object::kState_Revive) << "for good";
}

TEST_F(GenericObjectCinemaTest, TheKnifeCutsThroughTheBladeAndEndsAsAHoveringRocket) {
    Level();
    AnimTile* blade = Tile("blade", -22.0f);
    Object* knife = Make(Object::kKind_Knife, kSpireKnifeStart);
    tbActorWatch watch(knife);
    constexpr int32 kKnifeBottom = 90;
    bool cutPlayed = false, bladeBack = false, tipShown = false;
    size_t mostBottoms = 0;
    std::vector<int32> seen;
    f32 restY = 0.0f;
    for (int32 i = 0; i < 60 * 12 && !watch.IsLeaving(); ++i) {
        m_screen->Frame();
        const int32 state = knife->GetState();
        if (seen.empty() || seen.back() != state) {
            seen.push_back(state);
            if (state == Object::kState_Hover) restY = knife->GetPosition().y;
        }
        cutPlayed = cutPlayed || blade->GetAnim()->IsPlaying("bladeCut");
        if (state == Object::kState_TipTurn) bladeBack = bladeBack || blade->GetAnim()->IsPlaying("blade");
        tipShown = tipShown || knife->GetAnim()->IsPlaying("tip");
        size_t bottoms = 0;
        for (DebrisEffect* piece : tbRootChildren::OfClass<DebrisEffect>(m_screen->Env())) {
            bottoms += piece->GetAnimIndex() == kKnifeBottom ? 1 : 0;
        }
        mostBottoms = std::max(mostBottoms, bottoms);
    }
    ASSERT_FALSE(watch.IsLeaving());
    const std::vector<int32> routine = {7, 8, 9, 10, 11, 12, 13, 14};
    EXPECT_EQ(seen, routine);
    EXPECT_TRUE(cutPlayed) << "the blade is cut as the knife reaches it";
    EXPECT_TRUE(bladeBack) << "and whole again half a second later";
    EXPECT_TRUE(tipShown);
    EXPECT_EQ(mostBottoms, 1u) << "the cut bottom falls away once";
    EXPECT_TRUE(knife->GetAnim()->IsPlaying("idle") || knife->GetAnim()->IsPlaying("idleThrustersOff"));
    // Hovering: it drifts right while it bobs within two units of its rest.
    const f32 x = knife->GetPosition().x;
    f32 low = knife->GetPosition().y, high = low;
    for (int32 i = 0; i < 120; ++i) {
        m_screen->Frame();
        low = std::min(low, knife->GetPosition().y);
        high = std::max(high, knife->GetPosition().y);
    }
    EXPECT_NEAR(knife->GetPosition().x - x, 20.0f, 0.5f);
    EXPECT_GT(high - low, 3.0f);
    EXPECT_LE(high - low, 4.01f);
    EXPECT_NE(restY, 0.0f);
}

TEST_F(GenericObjectCinemaTest, AFigureGoesWhenTheLevelLacksItsPathItsPropOrItsKind) {
    const struct {
        const char* what;
        int32 kind;
        bool paths, curtain, claw;
        /// The state it reaches before it goes; -1: it goes at once.
        int32 lastState;
    } cases[] = {
        {"no rat path", Object::kKind_Rat, false, true, true, -1},
        {"no knife path", Object::kKind_Knife, false, false, false, -1},
        {"no curtain", Object::kKind_Rat, true, false, true, Object::kState_Curtain},
        {"no claw", Object::kKind_Rat, true, true, false, Object::kState_Claw},
        {"an unknown kind", 3, true, true, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Level(c.paths);
        if (c.curtain) Tile("curtainBlock", -18.0f);
        if (c.claw) Tile("clawWindUp", -10.0f);
        Object* rat = Make(c.kind, kSpireRatStart);
        tbActorWatch watch(rat);
        if (c.lastState < 0) {
            EXPECT_TRUE(watch.IsLeaving());
            continue;
        }
        const std::vector<int32> seen = States(rat, 20.0f);
        EXPECT_TRUE(watch.IsLeaving());
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.lastState);
    }
}

TEST_F(GenericObjectCinemaTest, WithoutMarkersEveryMarkReadsZeroAndTheKnifeStillRunsItsRoutine) {
    Level(true, false);
    tbLogCapture log;
    Object* knife = Make(Object::kKind_Knife, kSpireKnifeStart);
    EXPECT_EQ(knife->GetTarget().x, 0.0f);
    EXPECT_EQ(knife->GetTarget().y, 0.0f);
    const std::vector<int32> seen = States(knife, 10.0f);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), Object::kState_Sword);
    EXPECT_EQ(seen.back(), Object::kState_Hover) << "every mark is passed at x = 0";
    const std::string text = log.Text();
    size_t told = 0;
    for (size_t at = text.find("no marker"); at != std::string::npos; at = text.find("no marker", at + 1)) ++told;
    EXPECT_LE(told, 1u);
}

}  // namespace

}  // namespace GenericObjectCinemaTests
