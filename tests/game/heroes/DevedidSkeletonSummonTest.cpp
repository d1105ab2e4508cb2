#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "combat/AttackData.h"
#include "framework/gkEnv.h"
#include "heroes/DevedidSkeletonSummon.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "tbSampleReaperCurios.h"
#include "tbTestFrame.h"

namespace DevedidSkeletonSummonTests {

namespace {

using K = DevedidSkeletonSummon;

class SkeletonGym {
public:
    SkeletonGym() {
        std::string error;
        EXPECT_TRUE(tbSampleReaperCurios::Write(".", &error)) << error;
        m_screen.Camera().SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
        m_screen.AddFloor();
        Frames(2);
    }
    tbActor* AddOwner(const tbVector3& at) {
        auto* owner = new tbActor(&m_screen.Env(), nullptr);
        owner->SetPosition(at);
        m_screen.Env().AddActor(owner);
        return owner;
    }
    K* Summon(tbActor* owner, bool upgraded = false) {
        K* k = new K(&m_screen.Env(), tbVector3(0.0f, 2.0f, 0.0f), tbVector3(-2.0f, 6.0f, 0.0f), owner, upgraded);
        m_screen.Env().AddActor(k);
        m_watch = std::make_unique<tbActorWatch>(k);
        return k;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    bool Gone() const { return m_watch->IsLeaving() || m_watch->IsDeleted(); }

private:
    PlayerTestScreen m_screen;
    std::unique_ptr<tbActorWatch> m_watch;
};

/// Runs the skeleton until it stands, then records the frame of every skull it fires until it
/// falls apart.
std::vector<int32> VolleyFrames(SkeletonGym& gym, K* k, int32* breakFrame) {
    std::vector<int32> shots;
    int32 frame = 0, fired = 0;
    while (k->GetState() != K::kState_Stand && frame++ < 300) gym.Frames(1);
    frame = 0;
    while (k->GetState() == K::kState_Stand && frame < 1200) {
        gym.Frames(1);
        ++frame;
        while (fired < k->GetSkullsFired()) {
            shots.push_back(frame);
            ++fired;
        }
    }
    *breakFrame = frame;
    return shots;
}

}  // namespace

TEST(DevedidSkeletonSummonTest, ItFiresTwoVolleysOfThreeAndThenFallsApart) {
    SkeletonGym gym;
    tbActor* owner = gym.AddOwner(tbVector3(5.0f, 0.0f, 0.0f));
    K* k = gym.Summon(owner);
    int32 breakFrame = 0;
    const std::vector<int32> shots = VolleyFrames(gym, k, &breakFrame);
    ASSERT_EQ(shots.size(), 6u);
    EXPECT_FALSE(k->IsFacingLeft()) << "it turns to its owner";
    for (int32 i : {1, 2, 4, 5}) EXPECT_NEAR((shots[i] - shots[i - 1]) / 60.0f, K::kShotGap, 0.1f) << i;
    EXPECT_GT((shots[3] - shots[2]) / 60.0f, K::kVolleyRest) << "the idle rest between the volleys";
    EXPECT_GT((breakFrame - shots[5]) / 60.0f, K::kVolleyRest - 0.5f);
    EXPECT_EQ(k->GetState(), K::kState_BreakApart);
}

TEST(DevedidSkeletonSummonTest, AGoneOwnerLeavesItStandingStill) {
    SkeletonGym gym;
    tbActor* owner = gym.AddOwner(tbVector3(5.0f, 0.0f, 0.0f));
    K* k = gym.Summon(owner);
    int32 frames = 0;
    while (k->GetState() != K::kState_Stand && frames++ < 300) gym.Frames(1);
    owner->SetFlag(tbActor::kFlag_DestroyPending);
    gym.Frames(2);
    EXPECT_EQ(k->GetOwner(), nullptr);
    const bool left = k->IsFacingLeft();
    gym.Frames(30);
    EXPECT_EQ(k->IsFacingLeft(), left);
}

TEST(DevedidSkeletonSummonTest, HitResponsesAndDamageCut) {
    SkeletonGym gym;
    K* k = gym.Summon(nullptr);
    int32 frames = 0;
    while (k->GetState() != K::kState_Stand && frames++ < 300) gym.Frames(1);
    const struct {
        int32 type;
        int32 player;
        uint32 flags;
    } cases[] = {{26, 0, 2u}, {2, 0, 0u}, {28, -1, 0u}, {30, 0, 0u}, {1, -1, 1u}};
    for (const auto& c : cases) {
        AttackData a;
        a.SetType(c.type);
        a.SetPlayerIndex(c.player);
        EXPECT_EQ(k->GetHitFlags(a), c.flags) << c.type << " " << c.player;
    }
    AttackData blow;
    blow.SetDamage(2.0f);
    k->PrepareHit(blow);
    EXPECT_FLOAT_EQ(blow.GetDamage(), 1.0f);
    k->MakeHostile();
    AttackData any;
    any.SetType(2);
    EXPECT_EQ(k->GetHitFlags(any), 65u);
}

TEST(DevedidSkeletonSummonTest, DismissedItFallsApart) {
    SkeletonGym gym;
    K* k = gym.Summon(nullptr);
    gym.Frames(5);
    k->Dismiss();
    gym.Frames(1);
    EXPECT_EQ(k->GetState(), K::kState_BreakApart);
}

}  // namespace DevedidSkeletonSummonTests
