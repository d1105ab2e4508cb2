// The giant card sorceress's attack script, as her table builds it by phase and cycle and as
// the runner plays it, and the crystal pool it spawns into, places from and launches from.
#include <gtest/gtest.h>

#include <string>

#include "GigaCardiaTestKit.h"
#include "bosses/GigaCardiaBoss.h"
#include "bosses/GigaCardiaCrystal.h"
#include "bosses/GigaCardiaProj.h"
#include "core/tbLogOnce.h"
#include "math/tbRandom.h"
#include "tbLogCapture.h"

namespace GigaCardiaBossScriptTests {

namespace {

using G = GigaCardiaBoss;
using GigaCardiaBossScriptTest = GigaCardiaRoomTest;

/// The built script in the table's notation (S k t, W t, P m t, L, H, PAT n, END), times left out.
std::string Notation(const G* boss) {
    std::string text;
    for (int32 i = 0; i < boss->GetScriptLength(); ++i) {
        const G::ScriptEntry& e = boss->GetScriptEntry(i);
        if (!text.empty()) text += ' ';
        switch (e.kind) {
            case G::kScriptWait: text += e.spawn ? "S" + std::to_string(e.slot) : "W"; break;
            case G::kScriptPlace: text += "P" + std::to_string(e.param); break;
            case G::kScriptLaunch: text += "L"; break;
            case G::kScriptHop: text += "H"; break;
            case G::kScriptPattern: text += "PAT" + std::to_string(e.slot); break;
            case G::kScriptEnd: text += "END"; break;
            default: text += "?"; break;
        }
    }
    return text;
}

TEST_F(GigaCardiaBossScriptTest, TheBuilderFollowsTheTableByPhaseAndCycle) {
    G* boss = Make();
    const struct {
        int32 phase, cycle;
        bool first;
        const char* script;
        int32 pattern;
    } rows[] = {
        {0, 0, true, "W S0 S0 W P0 END", 0},
        {0, 1, false, "S0 W P0 P0 END", 0},
        {0, 2, false, "S0 S0 W P0 P0 END", 0},
        {0, 3, false, "S0 S0 W P0 P0 H END", 0},
        {1, 1, false, "S1 S1 P0 P0 S1 S1 S1 P0 P0 P0 END", 0},
        {1, 0, false, "S2 S2 S2 P3 P2 P1 H END", 0},
        {2, 1, false, "S2 S0 P-4 P-5 S1 S0 S1 S0 P-3 P0 P0 P0 W H END", 0},
        {2, 2, false, "S1 S0 S1 P-1 P-2 P-3 S2 S1 P0 P0 H END", 0},
        {3, 3, false, "S3 S3 S1 S1 S1 P-9 P-10 P-11 P0 P0 H END", 0},
        {3, 0, false, "S3 S3 S3 P-6 P-7 P-8 H END", 0},
        {4, 0, false, "S3 S1 S0 S2 S3 S1 S2 S0 P-12 PAT3 P-12 P-12 P-12 P-12 P-12 P-12 P-12 PAT0 H END", 0},
        {4, 4, false, "S1 S1 S0 S1 S1 S1 P0 P0 P0 P0 P0 P0 H END", 0},
        {5, 0, false, "S3 S3 S1 S1 S2 S2 S0 S0 L L L L L L L L H END", 0},
        {5, 6, false, "S2 S2 S1 S1 S0 S0 S3 S3 P3 P2 P0 P0 P0 P0 P0 P0 W H H END", 0},
        {5, 2, false, "S1 S1 S0 S0 S0 S1 P0 P0 P0 P0 P0 P0 H END", 0},
        {5, 3, false, "S3 S3 S1 S1 S2 S2 S0 S0 L L L L L L L L H END", 2},
        {5, 9, false, "S1 S0 S3 S2 S1 S0 P-12 P-12 P-12 P-12 P-12 P-12 H END", 4},
    };
    for (const auto& r : rows) {
        boss->SetPhase(r.phase);
        boss->SetCycle(r.cycle);
        boss->BuildScript();
        if (r.first) {
            EXPECT_FALSE(boss->IsFirstCycle());
        }
        EXPECT_EQ(Notation(boss), r.script) << "phase " << r.phase << " cycle " << r.cycle;
        EXPECT_EQ(boss->GetHoverPattern(), r.pattern) << "phase " << r.phase << " cycle " << r.cycle;
        EXPECT_EQ(boss->GetCycle(), r.cycle + 1);
    }
    // Later opening scripts wait 2 s after their spawns where the first waited 4.
    boss->SetPhase(0);
    boss->SetCycle(1);
    boss->BuildScript();
    EXPECT_FLOAT_EQ(boss->GetScriptEntry(1).time, 2.0f);
}

TEST_F(GigaCardiaBossScriptTest, AFullScriptDropsWhatItCannotHoldAndSaysSo) {
    G* boss = Make();
    boss->SetPhase(4);
    boss->BuildScript();
    ASSERT_EQ(boss->GetScriptLength(), 20);
    tbLogOnceReset();
    tbLogCapture log;
    for (int32 i = 0; i < 14; ++i) boss->AddScriptEntry(G::kScriptWait, G::kNoCrystal, 1.0f, 0, 0);
    EXPECT_EQ(boss->GetScriptLength(), G::kMaxScript);
    EXPECT_TRUE(log.Contains("script is full")) << log.Text();
    EXPECT_EQ(boss->GetScriptEntry(19).kind, G::kScriptEnd) << "what it held stays";
}

TEST_F(GigaCardiaBossScriptTest, SevenQuickSpawnsComeInOneFrame) {
    G* boss = Fighting();
    EXPECT_EQ(boss->GetCrystalCount(), 0) << "the opening script waits first";
    // Phase 4's ring script opens on seven spawns of 0.01 s and one of 2 s.
    boss->SetPhase(4);
    boss->SetCycle(0);
    boss->RestartScript();
    m_kit.Frames(1);
    EXPECT_EQ(boss->GetCrystalCount(), 8) << "the seven and the start of the eighth";
    EXPECT_EQ(boss->GetScriptCursor(), 7);
    EXPECT_EQ(Live<GigaCardiaCrystal>(), 8);
    for (int32 i = 0; i < 8; ++i) EXPECT_EQ(boss->GetCrystal(i)->GetOrbitIndex(), i);
    EXPECT_EQ(boss->GetCrystal(0)->GetKind(), 3);
    EXPECT_EQ(boss->GetCrystal(7)->GetKind(), 0);
}

TEST_F(GigaCardiaBossScriptTest, RemovingTheSecondOfFourClosesThePoolUpAndRegroupsTheRest) {
    G* boss = Fighting();
    for (int32 kind : {0, 1, 2, 3}) boss->SpawnCrystal(kind);
    m_kit.Frames(1);
    GigaCardiaCrystal* second = boss->GetCrystal(1);
    ASSERT_NE(second, nullptr);
    GigaCardiaCrystal* last = boss->GetCrystal(3);
    boss->RemoveCrystal(second);
    ASSERT_EQ(boss->GetCrystalCount(), 3);
    for (int32 i = 0; i < 3; ++i) EXPECT_EQ(boss->GetCrystal(i)->GetOrbitIndex(), i);
    EXPECT_EQ(boss->GetCrystal(2), last);
    EXPECT_FALSE(boss->GetCrystal(0)->IsRegrouping());
    EXPECT_TRUE(boss->GetCrystal(1)->IsRegrouping());
    EXPECT_TRUE(boss->GetCrystal(2)->IsRegrouping());
    m_kit.Frames(1);
    EXPECT_FLOAT_EQ(boss->GetCrystal(2)->GetMoveDuration(), 0.5f) << "the quick way back";
    boss->RemoveCrystal(second);
    EXPECT_EQ(boss->GetCrystalCount(), 3) << "a crystal no longer pooled changes nothing";
    // Past the pool's room nothing is spawned.
    for (int32 i = 0; i < 40; ++i) boss->SpawnCrystal(0);
    EXPECT_EQ(boss->GetCrystalCount(), G::kMaxCrystals);
    boss->SpawnCrystal(4);
    EXPECT_EQ(boss->GetCrystalCount(), G::kMaxCrystals);
}

TEST(GigaCardiaBossPlacement, TargetsByKindAndMode) {
    // Facing left (side -1) at x 10, home y 4, the player at x -6 and the camera at x 0.
    const struct {
        int32 kind, mode;
        f32 xMin, xMax, yMin, yMax, extra;
    } rows[] = {
        {0, 0, -10.0f, 3.0f, 5.5f, 14.5f, 0.0f},    {0, -2, -2.0f, 2.0f, 5.5f, 14.5f, 0.6f},
        {0, -12, -4.0f, 0.0f, 5.5f, 14.5f, 0.0f},   {1, -3, -14.0f, -10.0f, 5.5f, 14.5f, 0.0f},
        {2, 0, -12.0f, 2.0f, 2.5f, 9.5f, 0.0f},     {2, 2, -8.0f, -4.0f, -5.6f, -1.6f, 0.0f},
        {2, 3, 4.0f, 8.0f, -1.6f, 6.4f, 0.0f},      {2, -4, -12.0f, 2.0f, -4.7f, -1.7f, 0.0f},
        {3, 0, -5.0f, -5.0f, 4.3f, 7.3f, 0.0f},     {3, -12, -8.0f, -8.0f, 10.0f, 10.0f, 0.0f},
        {3, -10, -3.0f, -3.0f, 10.0f, 10.0f, 0.0f}, {3, -9, -17.0f, -17.0f, 1.8f, 1.8f, 0.0f},
        {3, -8, -5.0f, -5.0f, 6.2f, 6.2f, 0.0f},    {3, -7, -5.0f, -5.0f, 9.4f, 9.4f, 0.0f},
        {3, -6, -5.0f, -5.0f, 12.6f, 12.6f, 0.0f},
    };
    const G::PlacementScene scene = {10.0f, -1.0f, 4.0f, -6.0f, 0.0f};
    tbRandom::Seed(7);
    for (const auto& r : rows) {
        for (int32 draw = 0; draw < 20; ++draw) {
            f32 extra = -1.0f;
            const tbVector3 t = G::PlacementTarget(r.kind, r.mode, scene, &extra);
            EXPECT_GE(t.x, r.xMin - 1e-4f) << r.kind << " " << r.mode;
            EXPECT_LE(t.x, r.xMax + 1e-4f) << r.kind << " " << r.mode;
            EXPECT_GE(t.y, r.yMin - 1e-4f) << r.kind << " " << r.mode;
            EXPECT_LE(t.y, r.yMax + 1e-4f) << r.kind << " " << r.mode;
            EXPECT_FLOAT_EQ(extra, r.extra);
        }
    }
}

TEST_F(GigaCardiaBossScriptTest, PlacingTakesTheFirstFreeCrystalAndNoneWhenAllWait) {
    G* boss = Fighting();
    boss->SpawnCrystal(0);
    boss->SpawnCrystal(3);
    m_kit.Frames(1);
    boss->PlaceCrystal(-2);
    EXPECT_FLOAT_EQ(boss->GetCrystal(0)->GetPlacementDelay(), 1.1f) << "0.5, and 0.6 more in mode -2";
    EXPECT_EQ(boss->GetCrystal(0)->GetMode(), -2);
    boss->PlaceCrystal(-9);
    EXPECT_FLOAT_EQ(boss->GetCrystal(1)->GetPlacementDelay(), 0.5f);
    const tbVector3 flame = boss->GetCrystal(1)->GetPlacementTarget();
    EXPECT_NEAR(flame.x, boss->GetPosition().x - 27.0f, 1e-3f);
    EXPECT_NEAR(flame.y, boss->GetHome().y - 2.2f, 1e-3f);
    // Both wait in orbit: a third placement finds none free.
    const tbVector3 before = boss->GetCrystal(0)->GetPlacementTarget();
    boss->PlaceCrystal(0);
    EXPECT_EQ(boss->GetCrystal(0)->GetPlacementTarget().x, before.x);
    EXPECT_EQ(boss->GetCrystal(0)->GetMode(), -2);
    // After their delays they leave the pool for their flights.
    ASSERT_TRUE(RunUntil([&] { return boss->GetCrystalCount() == 0; }, 1.3f));
}

TEST_F(GigaCardiaBossScriptTest, SheFightsAScriptOfEveryPhaseToItsEnd) {
    m_kit.AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    G* boss = Fighting();
    const struct {
        int32 phase, cycle;
        bool bursts;
    } rows[] = {{0, 0, false}, {1, 0, true}, {2, 2, true}, {3, 0, true}, {4, 1, true}, {5, 0, false}};
    for (const auto& r : rows) {
        boss->GetStateComponent().SetState(G::kState_Fight);
        m_kit.Frames(1);
        boss->SetPhase(r.phase);
        boss->SetCycle(r.cycle);
        boss->RestartScript();
        bool released = false, cast = false;
        // A script ends on its hop, or (the opening one) by building the next.
        ASSERT_TRUE(RunUntil(
            [&] {
                for (GigaCardiaProj* p : LiveOf<GigaCardiaProj>()) released = released || p->GetState() == 0;
                cast = cast || boss->GetCastTimer() > 0.0f;
                EXPECT_LE(boss->GetCrystalCount(), G::kMaxCrystals);
                return boss->GetState() == G::kState_HopStart || boss->GetCycle() == r.cycle + 2;
            },
            30.0f))
            << "phase " << r.phase << " cycle " << r.cycle << " at entry " << boss->GetScriptCursor();
        EXPECT_TRUE(cast) << r.phase;
        EXPECT_TRUE(released || !r.bursts) << "phase " << r.phase << ": its crystals burst into projectiles";
        ASSERT_TRUE(RunUntil(boss, G::kState_Fight, 6.0f)) << r.phase;
    }
}

}  // namespace

}  // namespace GigaCardiaBossScriptTests
