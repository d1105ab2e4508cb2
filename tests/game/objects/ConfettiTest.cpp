// Confetti pieces and the horns that blow them: launch, flutter and removal below the screen,
// the bundles by screen, the hit answers, and the shared burst table of a volley of six horns.
#include <gtest/gtest.h>

#include <set>
#include <vector>
#include <string>

#include "ConfettiScreenTest.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/FlyingRat.h"
#include "framework/gkEnv.h"
#include "heroes/FairyConfetti.h"
#include "objects/DoroDoduzuConfetti.h"
#include "objects/DoroDoduzuConfettiHorn.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderTarget.h"
#include "tbGLTestContext.h"
#include "tbSampleConfetti.h"
#include "world/tbGameCamera.h"
#include "tbTestFrame.h"

namespace ConfettiTests {

namespace {

class ConfettiTest : public ConfettiScreenTest {
protected:
    void WriteBundles() override {
        const char* const king[] = {"blue", "red", "green"};
        const char* const horn[] = {"intro", "settle", "idle", "Outro"};
        for (const char* path : {"enemies/doroDoduzuConfetti.anb", "menus/confetti.anb", "battle/confetti.anb",
                                 "playerZova/confetti.anb"}) {
            WriteBundle(path, king, 3, 3, false);
        }
        for (const char* path : {"enemies/doroDoduzuTrumpet.anb", "menus/trumpet.anb", "battle/trumpet.anb"}) {
            WriteBundle(path, horn, 4, 3, true);
        }
        DoroDoduzuConfettiHorn::ResetBurstTable();
    }
    void TearDown() override {
        m_screen.reset();
        DoroDoduzuConfettiHorn::ResetBurstTable();
        ConfettiScreenTest::TearDown();
    }
};

TEST_F(ConfettiTest, KingPieceBundlesFirstStateAndAbsoluteTarget) {
    const struct {
        int32 state;
        uint32 hero;
        const char* bundle;
        bool menuPass;
    } rows[] = {{13, 0, "enemies/doroDoduzuConfetti.anb", false},
                {117, 0, "menus/confetti.anb", false},
                {78, 0, "menus/confetti.anb", false},
                {342, 0, "battle/confetti.anb", true},
                {303, 0, "menus/confetti.anb", false},
                {300, 0, "enemies/doroDoduzuConfetti.anb", false},
                {342, 3, "playerZova/confetti.anb", false}};
    for (const auto& r : rows) {
        bool menu = !r.menuPass;
        EXPECT_STREQ(DoroDoduzuConfetti::BundleFor(r.state, r.hero, &menu), r.bundle) << r.state << " " << r.hero;
        EXPECT_EQ(menu, r.menuPass) << r.state;
    }

    m_screen->MoveCamera(10.0f, 0.0f);
    auto* launched =
        Add(new DoroDoduzuConfetti(&m_screen->Env(), tbVector3(1, 1, 0), tbVector3(2, 3, 0), true, 0.0f, false));
    auto* shortLived =
        Add(new DoroDoduzuConfetti(&m_screen->Env(), tbVector3(1, 1, 0), tbVector3(2, 3, 0), true, 0.0f, true));
    m_screen->Frame(kFrame);
    EXPECT_EQ(launched->GetState(), ConfettiPiece::kState_Launch)
        << "outside the hub a piece at its target still launches";
    EXPECT_EQ(launched->GetSpriteFrame(), 0);
    EXPECT_GT(launched->GetVelocity().x, 0.0f);
    EXPECT_EQ(launched->GetCombat()->GetCombatEnv(), nullptr);
    const tbActorWatch shortWatch(shortLived);
    Run(0.62f);
    EXPECT_TRUE(shortWatch.IsLeaving()) << "removed when its launch ends";
    ASSERT_EQ(launched->GetState(), ConfettiPiece::kState_Flutter);
    EXPECT_NEAR(launched->GetSwingFrom().x, 2.0f, 1e-4f) << "the king's target is absolute";
    EXPECT_NEAR(std::fabs(launched->GetSwingTo().x - 2.0f), 7.0f, 1e-4f);
    EXPECT_NEAR(launched->GetSwingTo().y, 3.0f - 4.0f, 1e-4f);
    ASSERT_NE(launched->GetCombat()->GetCombatEnv(), nullptr);
    EXPECT_EQ(launched->GetCombat()->GetAttackMask(), 1u);
    EXPECT_EQ(launched->GetCombat()->GetDefenseMask(), 4u);

    GoToState(117);
    auto* falling =
        Add(new DoroDoduzuConfetti(&m_screen->Env(), tbVector3(4, 4, 0), tbVector3(4, 4, 0), true, 0.0f, false));
    auto* aimed =
        Add(new DoroDoduzuConfetti(&m_screen->Env(), tbVector3(4, 4, 0), tbVector3(4, 5, 0), true, 0.0f, false));
    m_screen->Frame(kFrame);
    EXPECT_EQ(falling->GetState(), ConfettiPiece::kState_Flutter) << "on the hub a piece at its target falls at once";
    EXPECT_EQ(aimed->GetState(), ConfettiPiece::kState_Launch);
    aimed->Release();
    m_screen->Frame(kFrame);
    EXPECT_EQ(aimed->GetState(), ConfettiPiece::kState_Flutter);
}

TEST_F(ConfettiTest, PiecesFallToAFixedBottomOnTheResultsScreens) {
    GoToState(303);
    m_screen->MoveCamera(0.0f, -40.0f);
    auto* piece =
        Add(new DoroDoduzuConfetti(&m_screen->Env(), tbVector3(0, 0, 0), tbVector3(0, 0, 0), true, 0.0f, false));
    piece->Release();
    // The piece is deleted within the frame that takes it past its bottom, so the last place
    // seen is the one just above it.
    f32 lastSeen = 0.0f;
    const tbActorWatch watch(piece);
    for (int32 i = 0; i < 600 && !watch.IsLeaving(); ++i) {
        lastSeen = piece->GetPosition().y;
        m_screen->Frame(kFrame);
    }
    EXPECT_TRUE(watch.IsLeaving());
    EXPECT_GT(lastSeen, -14.0f);
    EXPECT_LT(lastSeen, -14.0f + 0.5f) << "removed at -12 - 2, not at the camera's bottom";
}

TEST_F(ConfettiTest, HitAnswersZeroDamageAndRemoveThePiece) {
    auto* fairy = Add(new FairyConfetti(&m_screen->Env(), tbVector3(), tbVector3(), true, 0.0f, false));
    auto* king = Add(new DoroDoduzuConfetti(&m_screen->Env(), tbVector3(), tbVector3(), true, 0.0f, false));
    for (ConfettiPiece* piece : {static_cast<ConfettiPiece*>(fairy), static_cast<ConfettiPiece*>(king)}) {
        const struct {
            int32 type;
            uint32 flags;
        } rows[] = {{27, 0x40001u}, {2, 1u}, {0, 1u}, {26, 1u}};
        for (const auto& r : rows) {
            AttackData attack;
            attack.SetType(r.type);
            EXPECT_EQ(piece->GetHitFlags(attack), r.flags) << r.type;
        }
        AttackData attack;
        attack.SetType(27);
        attack.SetDamage(5.0f);
        piece->PrepareHit(attack);
        EXPECT_EQ(attack.GetDamage(), 0.0f);
        const tbActorWatch watch(piece);
        EXPECT_FALSE(watch.IsLeaving());
        piece->OnDamaged(attack);
        EXPECT_TRUE(watch.IsLeaving());
    }
}

TEST_F(ConfettiTest, HornSlidesInBlowsAndSlidesOut) {
    auto* horn = Add(new DoroDoduzuConfettiHorn(&m_screen->Env(), tbVector3(0, 0, 0), true, 2, 0.5f));
    EXPECT_NEAR(horn->GetStart().x, -10.0f, 1e-5f);
    EXPECT_NEAR(horn->GetStart().y, -10.0f, 1e-5f);
    EXPECT_NEAR(horn->GetEnd().x, -1.4f, 1e-5f);
    EXPECT_NEAR(horn->GetEnd().y, -1.4f, 1e-5f);
    EXPECT_EQ(horn->GetCullMode(), 0);
    Run(0.45f);
    EXPECT_EQ(horn->GetState(), DoroDoduzuConfettiHorn::kState_Wait);
    Run(0.1f);
    EXPECT_EQ(horn->GetState(), DoroDoduzuConfettiHorn::kState_SlideIn);
    Run(0.45f);
    EXPECT_EQ(horn->GetState(), DoroDoduzuConfettiHorn::kState_Settle);
    EXPECT_NEAR(horn->GetPosition().x, -1.4f, 1e-4f);
    Run(0.35f);
    ASSERT_EQ(horn->GetState(), DoroDoduzuConfettiHorn::kState_Blow);
    EXPECT_GE(horn->GetBurstCount(), 6);
    EXPECT_LE(horn->GetBurstCount(), 10);
    // Aimed over the camera's top, 4 x (slot + 1) toward the horn's side.
    EXPECT_NEAR(horn->GetBurstTarget().x, -12.0f, 1e-4f);
    const tbVector3 node = horn->GetAnim()->GetNodePosition("confetti");
    EXPECT_NEAR(horn->GetFirstSpawn().x, horn->GetPosition().x + node.x, 1.0f);
    Run(1.05f);
    EXPECT_EQ(horn->GetState(), DoroDoduzuConfettiHorn::kState_SlideOut);
    const tbActorWatch watch(horn);
    Run(0.5f);
    EXPECT_TRUE(watch.IsLeaving());
}

TEST_F(ConfettiTest, AVolleyOfSixHornsSharesOneTableOfDelaysAndOrders) {
    GoToState(303);
    DoroDoduzuConfettiHorn* horns[6];
    for (int32 i = 0; i < 6; ++i) {
        horns[i] = Add(new DoroDoduzuConfettiHorn(&m_screen->Env(), tbVector3(), i < 3, uint32(i % 3 + 1), 0.0f));
    }
    Run(1.0f);
    const DoroDoduzuConfettiHorn::BurstTable& table = DoroDoduzuConfettiHorn::GetBurstTable();
    std::set<int32> orders;
    for (int32 i = 0; i < 6; ++i) {
        ASSERT_EQ(horns[i]->GetBursts(), 1) << i;
        EXPECT_FLOAT_EQ(table.delay[i], 1.0f * f32(i)) << "one second apart on the results screens";
        orders.insert(table.order[i]);
        const f32 x = 2.5f * f32(horns[i]->GetSlot() + 1);
        EXPECT_NEAR(horns[i]->GetBurstTarget().x, horns[i]->GetSide() ? -x : x, 1e-5f);
        EXPECT_NEAR(horns[i]->GetBurstTarget().y, 12.0f, 1e-5f);
    }
    EXPECT_EQ(orders.size(), 6u) << "the orders are a shuffle of 0..5";
    EXPECT_EQ(table.counter, 0) << "six horns wrap the counter";

    // A seventh horn starts a new volley.
    auto* next = Add(new DoroDoduzuConfettiHorn(&m_screen->Env(), tbVector3(), true, 1, 0.0f));
    Run(1.0f);
    EXPECT_EQ(next->GetBursts(), 1);
    EXPECT_EQ(table.counter, 1);
}

TEST_F(ConfettiTest, AVolleyOfSixSampleHornsIsDrawnAtItsSixPlaces) {
    // The sample data's own trumpets and pieces, as the results screen shows them.
    std::string error;
    ASSERT_TRUE(tbSampleConfetti::Write(".", &error)) << error;
    GoToState(303);
    for (int32 i = 0; i < 6; ++i)
        Add(new DoroDoduzuConfettiHorn(&m_screen->Env(), tbVector3(), i < 3, uint32(i % 3 + 1), 0.0f));
    Run(1.2f);

    m_gl.Device()->Render(0.0f);
    tbRenderTarget::Bind(0);
    uint32 width = 0, height = 0;
    tbRenderTarget::GetTargetSize(0, &width, &height);
    const int32 w = int32(width), h = int32(height);
    const std::vector<uint32> pixels = tbGLTestContext::ReadPixels(0, 0, w, h);
    const uint32 horn = tbSampleConfetti::kHornColor & 0xFFFFFFu;
    // Horn shapes: 4-connected runs of the horn colour, each with its centre.
    std::vector<int32> seen(pixels.size(), 0);
    std::vector<std::pair<f32, f32>> shapes;
    for (int32 start = 0; start < w * h; ++start) {
        if (seen[size_t(start)] || (pixels[size_t(start)] & 0xFFFFFFu) != horn) continue;
        std::vector<int32> open{start};
        seen[size_t(start)] = 1;
        f64 sx = 0.0, sy = 0.0;
        int32 count = 0;
        while (!open.empty()) {
            const int32 at = open.back();
            open.pop_back();
            sx += at % w;
            sy += at / w;
            ++count;
            const int32 x = at % w, y = at / w;
            const int32 next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int32 i = n[1] * w + n[0];
                if (!seen[size_t(i)] && (pixels[size_t(i)] & 0xFFFFFFu) == horn) {
                    seen[size_t(i)] = 1;
                    open.push_back(i);
                }
            }
        }
        if (count >= 20) shapes.push_back({f32(sx / count), f32(sy / count)});
    }
    ASSERT_EQ(shapes.size(), 6u) << "six horns, none hidden behind another";
    int32 left = 0;
    for (const auto& s : shapes) left += s.first < w * 0.5f ? 1 : 0;
    EXPECT_EQ(left, 3) << "three on each side";

    // Their first pieces are in the air in the three colours.
    std::set<uint32> colours;
    for (uint32 p : pixels) colours.insert(p & 0xFFFFFFu);
    int32 pieceColours = 0;
    for (uint32 c : tbSampleConfetti::kPieceColors) pieceColours += colours.count(c & 0xFFFFFFu) ? 1 : 0;
    EXPECT_GE(pieceColours, 2);
}

TEST_F(ConfettiTest, FirstTwoPiecesOfAHornTakeTheTableDelaysOfItsSlot) {
    // Two horns of one slot on opposite sides read the same two entries.
    auto* left = Add(new DoroDoduzuConfettiHorn(&m_screen->Env(), tbVector3(), false, 3, 0.0f));
    auto* right = Add(new DoroDoduzuConfettiHorn(&m_screen->Env(), tbVector3(), true, 3, 0.0f));
    Run(1.0f);
    ASSERT_EQ(left->GetBursts(), 1);
    ASSERT_EQ(right->GetBursts(), 1);
    const DoroDoduzuConfettiHorn::BurstTable& table = DoroDoduzuConfettiHorn::GetBurstTable();
    for (int32 i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(table.delay[i], 1.2f * f32(i));
    EXPECT_EQ(table.counter, 2);
    EXPECT_TRUE(left->IsFacingLeft() != right->IsFacingLeft());
}

TEST_F(ConfettiTest, HornSlotOutsideOneToThreeIsClampedAndCardHornsThrowFourToSixCards) {
    const struct { uint32 slot, clamped; } rows[] = {{0, 1}, {1, 1}, {3, 3}, {4, 3}, {100, 3}};
    for (const auto& r : rows) {
        auto* horn = Add(new DoroDoduzuConfettiHorn(&m_screen->Env(), tbVector3(), true, r.slot, 0.0f));
        EXPECT_EQ(horn->GetSlot(), r.clamped) << r.slot;
    }
    DoroDoduzuConfettiHorn::ResetBurstTable();
    auto* rats = Add(new DoroDoduzuConfettiHorn(&m_screen->Env(), tbVector3(), true, 1, 0.0f));
    rats->SetMode(DoroDoduzuConfettiHorn::kMode_FlyingRats);
    auto* cards = Add(new DoroDoduzuConfettiHorn(&m_screen->Env(), tbVector3(), false, 2, 0.0f));
    cards->SetMode(DoroDoduzuConfettiHorn::kMode_Cards);
    m_screen->MoveCamera(3.0f, 0.0f);
    Run(1.0f);
    ASSERT_EQ(rats->GetBursts(), 1);
    ASSERT_EQ(cards->GetBursts(), 1);
    // The rat horn tosses one flying rat out to its side.
    EXPECT_EQ(rats->GetBurstCount(), 1);
    const std::vector<FlyingRat*> flying = tbRootChildren::OfClass<FlyingRat>(m_screen->Env());
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->GetState(), FlyingRat::kRatState_Tossed);
    ASSERT_NE(flying[0]->GetPhysicsCharacter(), nullptr);
    EXPECT_GT(flying[0]->GetPhysicsCharacter()->GetLinearVelocity().x, 0.0f) << "a horn of side true throws right";
    EXPECT_FALSE(flying[0]->IsScissors());
    // One real card and three to five decoys.
    EXPECT_GE(cards->GetBurstCount(), 4);
    EXPECT_LE(cards->GetBurstCount(), 6);
    // Cards aim 4 x slot from the camera, the other modes 4 x (slot + 1).
    EXPECT_NEAR(cards->GetBurstTarget().x, 3.0f + 8.0f, 1e-4f);
    EXPECT_NEAR(rats->GetBurstTarget().x, 3.0f - 8.0f, 1e-4f);
}

TEST_F(ConfettiTest, InTheCreditsAHornKeepsBlowingUnseenWithLiftedConfetti) {
    GoToState(300);
    auto* horn = Add(new DoroDoduzuConfettiHorn(&m_screen->Env(), tbVector3(), true, 1, 0.0f));
    Run(1.0f);
    ASSERT_EQ(horn->GetBursts(), 1);
    const f32 firstY = horn->GetFirstSpawn().y - horn->GetPosition().y;
    Run(1.0f);
    ASSERT_EQ(horn->GetState(), DoroDoduzuConfettiHorn::kState_SlideOut);
    Run(5.05f);
    EXPECT_EQ(horn->GetState(), DoroDoduzuConfettiHorn::kState_Blow);
    EXPECT_EQ(horn->GetBursts(), 2);
    EXPECT_FALSE(horn->GetAnim()->IsVisible());
    EXPECT_FALSE(horn->IsDestroyPending());
    EXPECT_NEAR(horn->GetFirstSpawn().y - horn->GetPosition().y, firstY + 24.0f, 2.0f + 1e-3f)
        << "later bursts spawn 24 higher";
    Run(6.0f);
    EXPECT_EQ(horn->GetBursts(), 3) << "again every 6 s";
}

}  // namespace

}  // namespace ConfettiTests
