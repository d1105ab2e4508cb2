// The guest posing scene: its five variants in their cycle, which guest slots appear, the first
// scene's random pick, the townsfolk of the joke, and the way back to the fort after 9 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "app/tbGameFlow.h"
#include "guests/BrakklePose.h"
#include "guests/BrakkleRappel.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"
#include "tbSampleGuestLevels.h"
#include "tbSampleRadarBoss.h"
#include "tbSampleVehicles.h"
#include "tbToolFiles.h"

namespace BrakklePoseTests {

using P = BrakklePose;

TEST(BrakklePoseTablesTest, VariantsCycleThroughAllFiveAndSlotsAppearByDropModeAndPlayers) {
    const struct {
        int32 counter, drop, mode, next;
    } variants[] = {{0, 0, P::kMode_Three, 1}, {1, 1, P::kMode_Three, 2},     {2, 0, P::kMode_Four, 3},
                    {3, 1, P::kMode_Four, 4},  {4, 0, P::kMode_Townsfolk, 0}, {9, 0, P::kMode_Townsfolk, 0}};
    for (const auto& r : variants) {
        const P::Variant v = P::VariantFor(r.counter);
        EXPECT_EQ(v.drop, r.drop) << r.counter;
        EXPECT_EQ(v.mode, r.mode) << r.counter;
        EXPECT_EQ(v.next, r.next) << r.counter;
    }
    const struct {
        bool drop;
        int32 mode, players;
        std::vector<int32> slots;
    } slots[] = {{false, P::kMode_Three, 1, {0, 1, 2}},
                 {true, P::kMode_Three, 1, {0, 1, 2, 3}},
                 {true, P::kMode_Three, 2, {0, 1, 2, 3, 5}},
                 {false, P::kMode_Four, 2, {0, 1, 2, 4}},
                 {true, P::kMode_Four, 1, {0, 1, 2, 3, 4}}};
    for (const auto& r : slots) {
        std::vector<int32> shown;
        for (int32 slot = 0; slot < P::kGuestSlots; ++slot)
            if (P::SlotAppears(slot, r.drop, r.mode, r.players)) shown.push_back(slot);
        EXPECT_EQ(shown, r.slots) << r.drop << " " << r.mode << " " << r.players;
    }
}

class BrakklePoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_counter = P::GetCounter();
        tbGameFlow::Reset();
        std::string error;
        const tbTempFolder& folder = m_kit.Screen().Folder();
        ASSERT_TRUE(tbToolFiles::MakeDir(folder.File("NPCs"), &error)) << error;
        ASSERT_TRUE(tbToolFiles::Write(folder.File(P::kZareBundle), tbSampleGuestLevels::ZareBundle(), &error));
        ASSERT_TRUE(tbToolFiles::Write(folder.File(P::kJesterBundle), tbSampleGuestLevels::JesterBundle(), &error));
    }
    void TearDown() override {
        P::SetCounter(m_counter);
        tbGameFlow::Reset();
    }
    P* Scene() { return m_kit.Spawn<P>({}, tbVector3(0.0f, 0.0f, 0.0f)); }

    EnemyTestKit m_kit;
    int32 m_counter = -1;
};

TEST_F(BrakklePoseTest, TheFirstScenePicksAtRandomAndLaterScenesCycle) {
    P::SetCounter(-1);
    tbRandom::Seed(212);
    const int32 first = int32(tbRandom::Next() % 5u);
    tbRandom::Seed(212);
    P* scene = Scene();
    EXPECT_EQ(scene->GetMode(), P::VariantFor(first).mode);
    EXPECT_EQ(P::GetCounter(), P::VariantFor(first).next);
    std::vector<int32> seen;
    for (int32 i = 0; i < P::kVariantCount; ++i) {
        seen.push_back(P::GetCounter());
        scene->SetFlag(tbActor::kFlag_DestroyPending);
        scene = Scene();
    }
    std::vector<int32> sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32>{0, 1, 2, 3, 4})) << "every variant comes in five scenes";
}

TEST_F(BrakklePoseTest, TheTownsfolkShareTheirJokeAndTheSceneEndsAtTheFortAfterNineSeconds) {
    P::SetCounter(4);
    P* scene = Scene();
    ASSERT_EQ(scene->GetMode(), P::kMode_Townsfolk);
    ASSERT_NE(scene->GetTownsfolk(0), nullptr);
    ASSERT_NE(scene->GetTownsfolk(1), nullptr);
    const f32 zareStart = scene->GetTownsfolk(0)->GetPosition().x;
    EXPECT_FLOAT_EQ(zareStart, 6.4f);
    EXPECT_FLOAT_EQ(scene->GetTownsfolk(1)->GetPosition().x, -2.1f);
    tbActorWatch watch(scene);
    const auto fort = [] {
        return tbGameFlow::GetNextState() == P::kGameState_Fort || tbGameFlow::GetState() == P::kGameState_Fort;
    };
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(13.0f), [&] { m_kit.Frames(1); }, fort));
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_GE(scene->GetState(), P::kState_Pose);
    EXPECT_EQ(scene->GetPoseActorCount(), 0) << "no players, no pose actors";
    EXPECT_GT(scene->GetTownsfolk(0)->GetPosition().x, zareStart + 10.0f) << "the zare walks off after 6 s";
}

TEST_F(BrakklePoseTest, WithoutTheDropTheGuestsHopInFromBothSidesAsTheirOwnHeroes) {
    P::SetCounter(0);
    P* scene = Scene();
    ASSERT_EQ(scene->GetMode(), P::kMode_Three);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(3.0f), [&] { m_kit.Frames(1); }, [&] { return scene->GetGuest(0) != nullptr; }));
    m_kit.Frames(1);
    const struct {
        int32 slot;
        f32 startX, placeX;
    } guests[] = {{0, 0.8f + 24.0f, 0.8f}, {1, 0.8f - 24.0f - 2.4f, 0.0f}, {2, 0.8f + 24.0f + 4.8f, 0.8f}};
    for (const auto& r : guests) {
        auto* guest = dynamic_cast<BrakkleRappel*>(scene->GetGuest(r.slot));
        ASSERT_NE(guest, nullptr) << r.slot;
        EXPECT_EQ(guest->GetHeroIndex(), r.slot);
        EXPECT_NEAR(guest->GetPosition().x, r.startX, 0.5f) << r.slot;
        EXPECT_EQ(guest->GetState(), BrakkleRappel::kState_HopInPlace) << r.slot;
        EXPECT_NEAR(guest->GetLerpEnd().x, r.placeX, 0.8f + 1e-4f) << r.slot << ": beside its place";
    }
    EXPECT_EQ(scene->GetGuest(3), nullptr);
    m_kit.Frames(FrameRun::FramesIn(2.0f));
    for (const auto& r : guests) {
        const auto* guest = dynamic_cast<const BrakkleRappel*>(scene->GetGuest(r.slot));
        ASSERT_NE(guest, nullptr);
        EXPECT_NE(guest->GetState(), P::kGuestState_PoseIntro) << r.slot << ": a hopping guest is never cued";
        EXPECT_LT(std::abs(guest->GetPosition().x - r.placeX), std::abs(r.startX - r.placeX) - 10.0f) << r.slot;
    }
}

TEST_F(BrakklePoseTest, DroppedGuestsStandInForThePlayersInTheirRopeLookAndTheExtraGuestWearsItsOwnSheet) {
    std::string error;
    const tbTempFolder& folder = m_kit.Screen().Folder();
    ASSERT_TRUE(tbToolFiles::MakeDir(folder.File("player"), &error)) << error;
    ASSERT_TRUE(
        tbToolFiles::Write(folder.File(tbSampleVehicles::kRappelPath), tbSampleVehicles::RappelBundle(), &error));
    ASSERT_TRUE(tbSampleRadarBoss::WriteBundles(folder.Path(), &error)) << error;
    m_kit.AddHero(tbVector3(-12.0f, 0.0f, 0.0f));
    P::SetCounter(3);
    P* scene = Scene();
    ASSERT_EQ(scene->GetMode(), P::kMode_Four);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(3.0f), [&] { m_kit.Frames(1); }, [&] { return scene->GetGuest(0) != nullptr; }));
    auto* stand = dynamic_cast<BrakkleRappel*>(scene->GetGuest(3));
    auto* extra = dynamic_cast<BrakkleRappel*>(scene->GetGuest(4));
    ASSERT_TRUE(stand && extra);
    EXPECT_EQ(scene->GetGuest(5), nullptr) << "one player, no second stand-in";
    EXPECT_STREQ(stand->GetBundle(), tbSampleVehicles::kRappelPath);
    EXPECT_TRUE(stand->HasCustomAnim());
    EXPECT_STREQ(extra->GetBundle(), tbSampleRadarBoss::kBossPath);
    const auto* own = dynamic_cast<const BrakkleRappel*>(scene->GetGuest(0));
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->HasCustomAnim());
    // At the poses the guests of their own look take their pose state; the others keep their cues.
    m_kit.Frames(FrameRun::FramesIn(4.3f));
    EXPECT_EQ(own->GetState(), P::kGuestState_Pose);
    EXPECT_NE(stand->GetState(), P::kGuestState_Pose);
    EXPECT_NE(extra->GetState(), P::kGuestState_Pose);
    EXPECT_STREQ(stand->GetBundle(), tbSampleVehicles::kRappelPath) << "a missing player sheet keeps the look";
}

}  // namespace BrakklePoseTests
