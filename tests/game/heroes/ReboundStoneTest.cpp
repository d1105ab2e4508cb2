#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "framework/gkEnv.h"
#include "heroes/ReboundStone.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "tbSampleHero.h"
#include "world/tbGameCamera.h"
#include "tbTestFrame.h"

namespace ReboundStoneTests {

namespace {

using R = ReboundStone;

class StoneGym {
public:
    StoneGym() {
        std::string error;
        EXPECT_TRUE(tbSampleHero::Write(".", &error)) << error;
        m_screen.Camera().SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
    }
    R* Throw(f32 dirX, int32 upgraded = 0, const tbVector3& at = tbVector3()) {
        R* stone =
            new R(&m_screen.Env(), at, tbVector3(-3.0f, 0.0f, 0.0f), tbVector3(dirX, 0.0f, 0.0f), upgraded, 0.0f);
        m_screen.Env().AddActor(stone);
        m_watch = std::make_unique<tbActorWatch>(stone);
        return stone;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    bool Leaving() const { return m_watch->IsLeaving(); }
    bool Deleted() const { return m_watch->IsDeleted(); }
    PlayerTestScreen& Screen() { return m_screen; }

private:
    PlayerTestScreen m_screen;
    std::unique_ptr<tbActorWatch> m_watch;
};

AttackData Blow(int32 type, int32 player, f32 knockX = 1.0f) {
    AttackData a;
    a.SetType(type);
    a.SetPlayerIndex(player);
    a.SetKnockbackDir(tbVector3(knockX, 0.0f, 0.0f));
    return a;
}

/// An actor of an entity type to strike, with its combat core.
struct Target : CombatListener {
    explicit Target(tbEnv* env, int32 type) : actor(env, nullptr), core(this) {
        actor.SetTypeKey(type);
        core.SetOwnerEntity(&actor);
    }
    tbActor actor;
    CombatCore core;
};

}  // namespace

TEST(ReboundStoneTest, InOpenSpaceItTurnsAtTheViewEdgesAndBurstsAfterThreeSeconds) {
    StoneGym gym;
    R* stone = gym.Throw(1.0f);
    gym.Frames(1);
    tbShape view;
    gym.Screen().Camera().GetViewBounds(view);
    const f32 right = view.GetCenterRef().x + view.GetHalfExtentsRef().x;
    const f32 bottom = view.GetCenterRef().y - view.GetHalfExtentsRef().y;
    f32 maxX = -1e9f, minY = 1e9f;
    bool turnedX = false, turnedY = false;
    int32 frames = 1;
    while (stone->GetState() == R::kState_Flying && frames < 400) {
        const f32 dx = stone->GetDirX(), dy = stone->GetDirY();
        gym.Frames(1);
        ++frames;
        if (stone->GetState() != R::kState_Flying) break;
        turnedX |= stone->GetDirX() != dx;
        turnedY |= stone->GetDirY() != dy;
        maxX = std::max(maxX, stone->GetPosition().x);
        minY = std::min(minY, stone->GetPosition().y);
    }
    EXPECT_TRUE(turnedX);
    EXPECT_TRUE(turnedY);
    EXPECT_LT(maxX, right + 1.0f) << "it never flies far past the view";
    EXPECT_GT(minY, bottom - 1.0f);
    EXPECT_NEAR(frames, 181, 2) << "the burst comes after 3.0 s";
    EXPECT_TRUE(stone->GetAnim()->IsPlaying("burst"));
    gym.Frames(20);
    EXPECT_TRUE(gym.Deleted()) << "gone when the burst has played";
}

TEST(ReboundStoneTest, OnlyAHerosScytheStrikesItAndThenSendsItDownAlongTheBlow) {
    const struct {
        int32 type, player;
        bool fragile;
        uint32 flags;
    } cases[] = {{26, 0, false, 1}, {27, 1, false, 1}, {26, -1, false, 0}, {5, 0, false, 0}, {26, 0, true, 0}};
    StoneGym gym;
    for (const auto& c : cases) {
        R* stone = gym.Throw(1.0f);
        if (c.fragile) stone->MakeFragile();
        EXPECT_EQ(stone->GetHitFlags(Blow(c.type, c.player)), c.flags) << c.type << " " << c.player;
        stone->SetFlag(tbActor::kFlag_DestroyPending);
        gym.Frames(1);
    }
    R* stone = gym.Throw(1.0f);
    gym.Frames(5);
    stone->OnKilled(Blow(26, 0, -1.0f));
    EXPECT_FLOAT_EQ(stone->GetDirX(), -1.0f);
    EXPECT_FLOAT_EQ(stone->GetDirY(), -1.0f);
    gym.Frames(1);
    EXPECT_LT(stone->GetBody()->GetLinearVelocity().x, 0.0f);
    stone->MakeFragile();
    stone->OnKilled(Blow(26, 0, 1.0f));
    gym.Frames(1);
    EXPECT_EQ(stone->GetState(), int32(R::kState_Burst)) << "a fragile stone bursts instead";
}

TEST(ReboundStoneTest, LandedHitsBurstANormalStoneButNotAnUpgradedOne) {
    const struct {
        int32 upgraded, targetType;
        uint32 flags;
        int32 state;
        f32 dirY;
    } cases[] = {
        {0, 100, 0x1, R::kState_Burst, 0.0f},      // a normal stone bursts
        {0, 100, 0x401, R::kState_Flying, -1.0f},  // unless the hit passes it on
        {1, 100, 0x1, R::kState_Flying, -1.0f},    // an upgraded one pierces
        {0, 100, 0x2, R::kState_Flying, 1.0f},     // a guarded hit turns it upward
        {0, 66, 0x1, R::kState_Flying, -1.0f},     // harmless things are ignored
        {0, 405, 0x2, R::kState_Flying, -1.0f},
    };
    StoneGym gym;
    for (const auto& c : cases) {
        R* stone = gym.Throw(1.0f, c.upgraded);
        gym.Frames(1);
        Target target(&gym.Screen().Env(), c.targetType);
        const f32 dirY = stone->GetDirY();
        ASSERT_FLOAT_EQ(dirY, -1.0f);
        stone->OnAttackLanded(&target.core, c.flags);
        gym.Frames(1);
        EXPECT_EQ(stone->GetState(), c.state) << c.targetType << " " << c.flags;
        if (c.state == R::kState_Flying) {
            EXPECT_FLOAT_EQ(stone->GetDirY(), c.dirY) << c.targetType << " " << c.flags;
        }
        const bool ignored = c.targetType != 100;
        EXPECT_EQ(stone->GetHitCooldown() > 0.0f, !ignored);
        stone->SetFlag(tbActor::kFlag_DestroyPending);
        gym.Frames(1);
    }
}

TEST(ReboundStoneTest, AfterimagesSitAtEntriesThreeEightAndThirteenAndBlinkEveryStep) {
    StoneGym gym;
    R* stone = gym.Throw(1.0f);
    bool shown[R::kAfterimageCount];
    for (int32 k = 0; k < R::kAfterimageCount; ++k) shown[k] = stone->GetAfterimage(k)->IsVisible();
    EXPECT_TRUE(shown[0] && !shown[1] && shown[2]) << "the second starts hidden";
    for (int32 i = 0; i < 20; ++i) {
        gym.Frames(1);
        for (int32 k = 0; k < R::kAfterimageCount; ++k) {
            EXPECT_NE(stone->GetAfterimage(k)->IsVisible(), shown[k]) << i << " " << k;
            shown[k] = stone->GetAfterimage(k)->IsVisible();
        }
    }
    const int32 entries[R::kAfterimageCount] = {3, 8, 13};
    for (int32 k = 0; k < R::kAfterimageCount; ++k) {
        EXPECT_FLOAT_EQ(stone->GetAfterimage(k)->GetPosition().x, stone->GetTrailPoint(entries[k]).x) << k;
    }
    EXPECT_GT(stone->GetTrailPoint(1).x, stone->GetTrailPoint(13).x);
}

TEST(ReboundStoneTest, PalettesCycleSixStepsOfAnEighthOfASecond) {
    StoneGym gym;
    R* stone = gym.Throw(1.0f);
    std::vector<int32> seen;
    for (int32 i = 0; i < 60; ++i) {
        gym.Frames(1);
        if (seen.empty() || seen.back() != stone->GetPaletteIndex()) seen.push_back(stone->GetPaletteIndex());
    }
    const std::vector<int32> expected = {0, 1, 2, 3, 4, 5, 0};
    EXPECT_EQ(seen, expected);
}

}  // namespace ReboundStoneTests
