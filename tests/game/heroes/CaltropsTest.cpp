#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/gkEnv.h"
#include "PlayerTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "heroes/Caltrops.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbSampleReaperCurios.h"
#include "tbTestFrame.h"

namespace CaltropsTests {

namespace {

using C = Caltrops;

/// A floor whose top is at y = -0.5 and the caltrop's bundle in the screen's folder.
class CaltropGym {
public:
    CaltropGym() {
        std::string error;
        EXPECT_TRUE(tbSampleReaperCurios::Write(".", &error)) << error;
        m_screen.Camera().SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
        m_screen.AddFloor();
        Frames(10);
    }
    C* Throw(const tbVector3& at, const tbVector3& velocity, const tbVector3& fallback = tbVector3(-3.0f, 0.0f, 0.0f)) {
        C* c = new C(&m_screen.Env(), at, fallback, velocity, nullptr, 0u);
        m_screen.Env().AddActor(c);
        m_watch = std::make_unique<tbActorWatch>(c);
        return c;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    bool Leaving() const { return m_watch->IsLeaving() || m_watch->IsDeleted(); }

private:
    PlayerTestScreen m_screen;
    std::unique_ptr<tbActorWatch> m_watch;
};

}  // namespace

TEST(CaltropsTest, WithOneBounceItLandsTwiceAndRestsWithItsSpikesArmed) {
    CaltropGym gym;
    C* c = gym.Throw(tbVector3(0.0f, 3.0f, 0.0f), tbVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(c->GetBouncesLeft(), 1);
    EXPECT_EQ(c->GetCombat().GetAttackData().GetFlags() & C::kRestHitFlags, 0u);
    f32 bounceSpeed = 0.0f;
    int32 frames = 0;
    while (c->GetBouncesLeft() == 1 && frames++ < 300) gym.Frames(1);
    ASSERT_EQ(c->GetBouncesLeft(), 0) << "the first landing spends the bounce";
    bounceSpeed = c->GetBody()->GetVelocity().y;
    EXPECT_FLOAT_EQ(bounceSpeed, C::kBounceSpeedY);
    EXPECT_EQ(c->GetState(), C::kState_Tumble);
    frames = 0;
    while (c->GetState() == C::kState_Tumble && frames++ < 300) gym.Frames(1);
    ASSERT_EQ(c->GetState(), C::kState_Rest) << "the second landing rests it";
    EXPECT_EQ(c->GetCombat().GetAttackData().GetFlags() & C::kRestHitFlags, C::kRestHitFlags);
    EXPECT_FLOAT_EQ(c->GetBody()->GetVelocity().x, 0.0f);
}

TEST(CaltropsTest, ItPuffsAtEightSecondsAndBlinksBefore) {
    CaltropGym gym;
    C* c = gym.Throw(tbVector3(0.0f, 1.0f, 0.0f), tbVector3(0.0f, 0.0f, 0.0f));
    int32 frames = 0;
    while (c->GetClock() < C::kBlinkFrom && frames++ < 1000) gym.Frames(1);
    EXPECT_FALSE(gym.Leaving());
    bool blinked = false;
    while (!gym.Leaving() && frames++ < 1000) {
        blinked = blinked || !c->GetAnim()->IsVisible();
        gym.Frames(1);
    }
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(gym.Leaving());
}

TEST(CaltropsTest, ThrownIntoTheLevelItStartsAtTheThrowersX) {
    CaltropGym gym;
    const struct {
        tbVector3 at;
        f32 x;
    } cases[] = {
        {tbVector3(4.0f, -1.0f, 0.0f), -3.0f},
        {tbVector3(4.0f, 2.0f, 0.0f), 4.0f},
    };
    for (const auto& k : cases) {
        C* c = gym.Throw(k.at, tbVector3(1.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(c->GetPosition().x, k.x) << k.at.y;
        c->Poof();
        gym.Frames(1);
    }
}

TEST(CaltropsTest, HitResponsesByAttackType) {
    CaltropGym gym;
    C* c = gym.Throw(tbVector3(0.0f, 2.0f, 0.0f), tbVector3(0.0f, 0.0f, 0.0f));
    const struct {
        int32 type;
        f32 damage;
        uint32 flags;
    } cases[] = {
        {26, 1.0f, 2u}, {1, 2.0f, 1u}, {1, 1.0f, 0u}, {2, 5.0f, 0u}, {27, 1.0f, 0u},
    };
    for (const auto& k : cases) {
        AttackData a;
        a.SetType(k.type);
        a.SetDamage(k.damage);
        EXPECT_EQ(c->GetHitFlags(a), k.flags) << k.type << " " << k.damage;
    }
}

TEST(CaltropsTest, StruckWhereItCannotBeHurtItBouncesOffWithOneBounce) {
    CaltropGym gym;
    C* c = gym.Throw(tbVector3(0.0f, 0.5f, 0.0f), tbVector3(0.0f, 0.0f, 0.0f));
    int32 frames = 0;
    while (c->GetState() != C::kState_Rest && frames++ < 600) gym.Frames(1);
    ASSERT_EQ(c->GetState(), C::kState_Rest);
    AttackData a;
    a.SetKnockbackDir(tbVector3(-1.0f, 0.0f, 0.0f));
    c->OnInvulnerabilityHit(a);
    EXPECT_TRUE(c->IsStruck());
    EXPECT_EQ(c->GetBouncesLeft(), 1);
    EXPECT_FLOAT_EQ(c->GetBody()->GetVelocity().x, -12.0f);
    EXPECT_GE(c->GetBody()->GetVelocity().y, C::kBounceSpeedY);
    gym.Frames(1);
    EXPECT_EQ(c->GetState(), C::kState_Tumble);
    EXPECT_EQ(c->GetCombat().GetAttackData().GetFlags() & C::kRestHitFlags, 0u);
}

}  // namespace CaltropsTests
