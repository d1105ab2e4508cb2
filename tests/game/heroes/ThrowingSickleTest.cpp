#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "PlayerTestScreen.h"
#include "combat/AttackData.h"
#include "framework/gkEnv.h"
#include "heroes/ThrowingSickle.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "tbSampleReaperCurios.h"
#include "tbTestFrame.h"

namespace ThrowingSickleTests {

namespace {

using S = ThrowingSickle;

class SickleGym {
public:
    SickleGym() {
        std::string error;
        EXPECT_TRUE(tbSampleReaperCurios::Write(".", &error)) << error;
        m_screen.Camera().SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
        m_screen.AddFloor();
    }
    void AddBox(const tbVector3& centre, const tbVector3& half) {
        auto* box = new tbActor(&m_screen.Env(), nullptr);
        box->SetCullMode(0);
        box->AttachPhysicsComponent(
            tbPhysicsUtils::CreateBoxBody(m_screen.Env().GetPhysicsWorld(), box,
                                          tbBoxBodyDef(centre, half).Filter(0x1, 0xffff).Static()),
            true);
        m_screen.Env().AddActor(box);
    }
    /// A stand-in thrower, removed by the test when it wants it gone.
    tbActor* AddOwner(const tbVector3& at) {
        auto* owner = new tbActor(&m_screen.Env(), nullptr);
        owner->SetPosition(at);
        m_screen.Env().AddActor(owner);
        return owner;
    }
    S* Throw(const tbVector3& at, f32 dirX, tbActor* owner, bool upgraded = false) {
        S::Def def;
        def.position = at;
        def.direction = tbVector3(dirX, 0.0f, 0.0f);
        def.owner = owner;
        def.upgraded = upgraded;
        S* s = new S(&m_screen.Env(), def);
        m_screen.Env().AddActor(s);
        m_watch = std::make_unique<tbActorWatch>(s);
        return s;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    bool Gone() const { return m_watch->IsLeaving() || m_watch->IsDeleted(); }

private:
    PlayerTestScreen m_screen;
    std::unique_ptr<tbActorWatch> m_watch;
};

}  // namespace

TEST(ThrowingSickleTest, ThrownRightAt32ItSlowsTurnsAndComesBackUntilItsFlightEnds) {
    SickleGym gym;
    gym.Frames(2);
    S* s = gym.Throw(tbVector3(0.0f, 3.0f, 0.0f), 1.0f, nullptr);
    EXPECT_FLOAT_EQ(s->GetVelocityX().x, 32.0f);
    int32 frames = 0;
    f32 least = 100.0f;
    while (s->GetState() <= S::kState_Fly && frames < 200) {
        gym.Frames(1);
        ++frames;
        const f32 v = s->GetVelocityX().x;
        least = std::min(least, v);
        if (frames == 4) {
            EXPECT_FLOAT_EQ(v, 32.0f) << "no turn before 0.133 s";
        }
        EXPECT_GE(v, -32.0f);
    }
    EXPECT_EQ(s->GetState(), S::kState_Drop);
    EXPECT_NEAR(frames / 60.0f, S::kFlight.flightTime, 2.0f / 60.0f);
    EXPECT_FLOAT_EQ(least, -32.0f) << "the return is held at the speed limit";
}

TEST(ThrowingSickleTest, TheThrowerCatchesItWithinReach) {
    const struct {
        f32 gap;
        bool caught;
    } cases[] = {{1.7f, true}, {1.9f, false}};
    for (const auto& c : cases) {
        SickleGym gym;
        gym.Frames(2);
        tbActor* owner = gym.AddOwner(tbVector3(0.0f, 20.0f, 0.0f));
        S* s = gym.Throw(tbVector3(0.0f, 3.0f, 0.0f), 1.0f, owner);
        gym.Frames(1);
        owner->SetPosition(s->GetPosition() + tbVector3(0.0f, c.gap, 0.0f));
        gym.Frames(1);
        EXPECT_EQ(gym.Gone(), c.caught) << c.gap;
    }
}

TEST(ThrowingSickleTest, AGoneThrowerLeavesItToFlyItsTimeOut) {
    SickleGym gym;
    gym.Frames(2);
    tbActor* owner = gym.AddOwner(tbVector3(0.0f, 20.0f, 0.0f));
    S* s = gym.Throw(tbVector3(0.0f, 3.0f, 0.0f), 1.0f, owner);
    gym.Frames(1);
    owner->SetFlag(tbActor::kFlag_DestroyPending);
    gym.Frames(2);
    EXPECT_EQ(s->GetOwner(), nullptr);
    int32 frames = 0;
    while (s->GetState() == S::kState_Fly && frames++ < 200) gym.Frames(1);
    EXPECT_EQ(s->GetState(), S::kState_Drop);
}

TEST(ThrowingSickleTest, InAWallOrAgainstOneAPlainSickleDropsAndAnUpgradedOneFliesOn) {
    const struct {
        f32 x;
        bool upgraded;
        int32 state;
    } cases[] = {{6.0f, false, S::kState_Drop}, {6.0f, true, S::kState_Fly}, {0.0f, false, S::kState_Fly}};
    for (const auto& c : cases) {
        SickleGym gym;
        gym.AddBox(tbVector3(6.0f, 3.0f, 0.0f), tbVector3(1.0f, 3.0f, 1.0f));
        gym.Frames(10);
        S* s = gym.Throw(tbVector3(c.x, 3.0f, 0.0f), 1.0f, nullptr, c.upgraded);
        gym.Frames(1);
        EXPECT_EQ(s->GetState(), c.state) << c.x << " " << c.upgraded;
    }
    SickleGym gym;
    gym.AddBox(tbVector3(6.0f, 3.0f, 0.0f), tbVector3(1.0f, 3.0f, 1.0f));
    gym.Frames(10);
    S* s = gym.Throw(tbVector3(2.0f, 3.0f, 0.0f), 1.0f, nullptr);
    int32 frames = 0;
    while (s->GetState() <= S::kState_Fly && frames++ < 30) gym.Frames(1);
    EXPECT_EQ(s->GetState(), S::kState_Drop) << "a plain sickle drops at the first wall";
    EXPECT_LT(frames, 20);
}

TEST(ThrowingSickleTest, OutsideABattleNothingHitsIt) {
    SickleGym gym;
    S* s = gym.Throw(tbVector3(0.0f, 3.0f, 0.0f), 1.0f, nullptr);
    for (int32 type : {1, 2, 34, 58}) {
        AttackData a;
        a.SetType(type);
        EXPECT_EQ(s->GetHitFlags(a), 0u) << type;
    }
}

}  // namespace ThrowingSickleTests
