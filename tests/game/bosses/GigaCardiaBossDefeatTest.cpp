// The giant card sorceress's defeat: the flashes, the fall as her giant form dissolves on her
// own copy of the frame, the re-assembly, the parting words with and without the reward, the
// teleport and the change to the airship; and the dissolve itself on a small picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GigaCardiaTestKit.h"
#include "TestHero.h"
#include "TouchRecordingPickup.h"
#include "StateTrace.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimFrame.h"
#include "app/tbGameFlow.h"
#include "bosses/GigaCardiaBoss.h"
#include "bosses/GigaCardiaCrystal.h"
#include "bosses/GigaCardiaDissolve.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnvPickup.h"
#include "framework/gkEnvPlayer.h"
#include "pickups/ItemPickup.h"
#include "render/tbTexture.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"

namespace GigaCardiaBossDefeatTests {

namespace {

using G = GigaCardiaBoss;
using D = GigaCardiaDissolve;

/// How many pixels of `row` are still drawn.
int32 DrawnIn(const std::vector<uint8>& pixels, int32 width, int32 row) {
    int32 drawn = 0;
    for (int32 j = 0; j < width; ++j) drawn += pixels[size_t(row * width + j)] != 0 ? 1 : 0;
    return drawn;
}

TEST(GigaCardiaDissolveRules, ModeZeroErodesFromTheRightBottomFirstAndModeOneRebuilds) {
    constexpr int32 kW = 40, kH = 20;
    std::vector<uint8> picture(size_t(kW * kH), 40);
    tbRandom::Seed(3);
    D dissolve;
    std::vector<uint8> pixels = picture;
    dissolve.Start(pixels.data(), kW, kH, kW, 1, D::kMode_Dissolve);
    ASSERT_TRUE(dissolve.IsStarted());
    // The bottom row starts at once, the top row last (15 s, halved on every fifth row).
    EXPECT_FLOAT_EQ(dissolve.GetStartA(0), 7.5f);
    EXPECT_LT(dissolve.GetStartA(kH - 1), 1.5f + 15.0f / kH);
    const f32 dt = 1.0f / 60.0f;
    for (int32 i = 0; i < 60; ++i) dissolve.Step(pixels.data(), dt);
    const int32 bottom = DrawnIn(pixels, kW, kH - 1), top = DrawnIn(pixels, kW, 0);
    EXPECT_LT(bottom, kW) << "the bottom row has begun to go";
    EXPECT_EQ(top, kW) << "the top row waits";
    // What is gone is gone from the right: no drawn pixel right of an erased one.
    for (int32 j = bottom; j < kW; ++j) EXPECT_EQ(pixels[size_t((kH - 1) * kW + j)], 0) << j;
    for (int32 i = 0; i < 60 * 25; ++i) dissolve.Step(pixels.data(), dt);
    for (int32 row = 0; row < kH; ++row) EXPECT_EQ(DrawnIn(pixels, kW, row), 0) << row;

    // Mode 1 starts from nothing and ends on the picture it kept.
    std::vector<uint8> built = picture;
    D assemble;
    assemble.Start(built.data(), kW, kH, kW, 1, D::kMode_Assemble);
    assemble.Step(built.data(), dt);
    for (int32 row = 0; row < kH; ++row) EXPECT_EQ(DrawnIn(built, kW, row), 0) << row;
    for (int32 i = 0; i < 60 * 10; ++i) assemble.Step(built.data(), dt);
    EXPECT_EQ(built, picture);
}

class GigaCardiaBossDefeatTest : public GigaCardiaRoomTest {
protected:
    void SetUp() override {
        m_saved = g_saveSlot;
        g_cardNoticePending = false;
    }
    void TearDown() override {
        g_saveSlot = m_saved;
        g_cardNoticePending = false;
        tbGameFlow::Reset();
    }
    /// She is struck down while she fights.
    G* Beaten() {
        G* boss = Fighting();
        boss->SpawnCrystal(0);
        m_kit.Frames(1);
        boss->GetCombat().SetHealth(0.05f);
        boss->GetCombat().ReceiveHit(Hit(boss->GetPosition(), 0, 1), 0);
        return boss;
    }
    SaveData m_saved;
};

TEST_F(GigaCardiaBossDefeatTest, FromTheFlashesThroughTheDissolveAndTheRewardToTheAirship) {
    g_saveSlot.uPlayerUpgrades &= ~ZovaDefines::GetAbilityMask(G::kRewardItem);
    G* boss = Beaten();
    ASSERT_TRUE(RunUntil(boss, G::kState_Death, 0.1f));
    EXPECT_TRUE(boss->IsInvulnerable());
    EXPECT_GT(boss->GetCancelGrace(), 0) << "her crystals are cancelled";
    std::vector<int32> trace;
    const tbTexture* shared = nullptr;
    std::vector<uint8> sharedPixels;
    bool dissolving = false, rebuilt = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (trace.empty() || trace.back() != boss->GetState()) trace.push_back(boss->GetState());
            if (boss->GetState() == G::kState_Fall && boss->GetDissolveTexture() && !shared) {
                const tbAnimFrame* frame = boss->GetAnim()->GetCurrentFrame();
                shared = frame ? frame->GetTexture() : nullptr;
                if (shared && shared->GetData()) {
                    sharedPixels.assign(shared->GetData(),
                                        shared->GetData() + size_t(shared->GetPitch()) * size_t(shared->GetHeight()));
                }
            }
            if (boss->GetState() == G::kState_Fall && boss->GetStateComponent().GetTimeInState() > 20.0f) {
                dissolving = boss->GetDissolve().IsStarted() && boss->GetDissolve().GetMode() == D::kMode_Dissolve;
            }
            if (boss->GetState() == G::kState_Reassemble) rebuilt = boss->GetDissolve().GetMode() == D::kMode_Assemble;
            return boss->GetState() == G::kState_Leave;
        },
        60.0f))
        << StateTrace::Text(trace);
    EXPECT_EQ(StateTrace::Text(trace), StateTrace::Text({4, 32, 33, 34, 35, 36}));
    EXPECT_TRUE(dissolving);
    EXPECT_TRUE(rebuilt);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(std::vector<uint8>(shared->GetData(),
                                 shared->GetData() + size_t(shared->GetPitch()) * size_t(shared->GetHeight())),
              sharedPixels)
        << "the bundle's own frame is never edited";
    EXPECT_EQ(tbGameFlow::GetNextState(), G::kAirshipState);
    EXPECT_EQ(Live<GigaCardiaCrystal>(), 0);
}

TEST_F(GigaCardiaBossDefeatTest, PartingWordsGiveTheRewardOnlyToWhoLacksIt) {
    for (bool owned : {false, true}) {
        const uint32 mask = ZovaDefines::GetAbilityMask(G::kRewardItem);
        if (owned) {
            g_saveSlot.uPlayerUpgrades |= mask;
        } else {
            g_saveSlot.uPlayerUpgrades &= ~mask;
        }
        G* boss = Make();
        m_kit.AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
        boss->GetStateComponent().SetState(G::kState_Parting);
        ASSERT_TRUE(RunUntil(boss, G::kState_Parting, 0.1f));
        m_kit.RunFor(0.55f);
        EXPECT_FLOAT_EQ(boss->GetOutroTimer() > 1.9f ? 2.0f : boss->GetOutroTimer(), owned ? 0.0f : 2.0f) << owned;
        ASSERT_TRUE(RunUntil(boss, G::kState_Teleport, 3.0f)) << owned;
        EXPECT_EQ((g_saveSlot.uPlayerUpgrades & mask) != 0, true) << owned;
        EXPECT_TRUE(g_cardNoticePending || owned) << "the sample slot has cards to find";
        delete boss;
        g_cardNoticePending = false;
        m_kit.Frames(1);
    }
}

}  // namespace

/// The hall's pickups as she falls, in one campaign with the game finished once.
class GigaCardiaDefeatGatherTest : public GigaCardiaBossDefeatTest {
protected:
    void FallIn(uint32 campaign) {
        g_saveSlot.uPlayerType = campaign;
        g_saveSlot.uGameCompleteCount = 1;
        m_hero = m_kit.AddHero(tbVector3(0.0f, 0.0f, 0.0f));
        ASSERT_NE(m_hero, nullptr);
        m_heart = new TouchRecordingPickup(m_kit.ScreenEnv(), 446);
        m_gem = new TouchRecordingPickup(m_kit.ScreenEnv(), 441);
        m_kit.AddToScreen(m_heart);
        m_kit.AddToScreen(m_gem);
        tbActorWatch heart(m_heart), gem(m_gem);
        G* boss = Beaten();
        ASSERT_TRUE(RunUntil(boss, G::kState_Death, 0.1f));
        EXPECT_EQ(m_heart->toucher, nullptr) << "nothing is gathered before her fall";
        ASSERT_TRUE(RunUntil(boss, G::kState_Fall, 10.0f));
        ASSERT_TRUE(heart.Get() && gem.Get());
    }
    TestHero* m_hero = nullptr;
    TouchRecordingPickup* m_heart = nullptr;
    TouchRecordingPickup* m_gem = nullptr;
};

// The king's campaign gathers the hall's hearts (446) and, once he has finished the game, its
// bounce gems (441) for the first hero as she falls.
TEST_F(GigaCardiaDefeatGatherTest, TheKingsCampaignGathersTheHallsHeartsAndGemsForTheFirstHero) {
    FallIn(kPlayerType_Zova);
    EXPECT_EQ(m_heart->toucher, static_cast<gkEnvPlayer*>(m_hero));
    EXPECT_EQ(m_gem->toucher, static_cast<gkEnvPlayer*>(m_hero));
    EXPECT_TRUE(m_heart->wasForced && m_gem->wasForced);
}

TEST_F(GigaCardiaDefeatGatherTest, AnotherCampaignLeavesThemLying) {
    FallIn(kPlayerType_Zova - 1);
    EXPECT_EQ(m_heart->toucher, nullptr);
    EXPECT_EQ(m_gem->toucher, nullptr);
}

}  // namespace GigaCardiaBossDefeatTests
