// The bimben: its links by chain height, its sway about where it hangs, the drop of a player
// walking under it (a third of a second) or standing on it (a full second), and the fall.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ObjectSoundLog.h"
#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "StruckObjectKit.h"
#include "framework/SessionManager.h"
#include "objects/Bimben.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbGLTestContext.h"
#include "tbSamplePlatforms.h"

namespace BimbenTests {

namespace {

using StruckObjectKit::kFrame;

class BimbenTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        std::string error;
        ASSERT_TRUE(tbSamplePlatforms::WriteBundles(".", &error)) << error;
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }
    Bimben* Make(f32 x, const ObjectTestScreen::Properties& keys = {}) {
        auto* bimben = m_screen->Spawn<Bimben>(keys, tbVector3(x, 2.0f, 0.0f));
        m_screen->Frame(kFrame);
        return bimben;
    }
    /// Seconds from now until the bimben starts to fall.
    f32 TimeToFall(Bimben* bimben) {
        f32 t = 0.0f;
        for (int32 i = 0; i < 180 && bimben->GetState() != Bimben::kState_Fall; ++i) {
            m_screen->Frame(kFrame);
            t += kFrame;
        }
        return t;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(BimbenTest, LinksByHeightAreClampedAndASingleLinkSitsAtTheTop) {
    const struct {
        f32 height;
        int32 perChain;
    } cases[] = {{0.2f, 0}, {1.0f, 0}, {2.0f, 1}, {4.0f, 5}, {6.0f, 9}, {20.0f, 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(Bimben::CountLinksPerChain(c.height * 1.6f - 0.5f), c.perChain) << c.height;
    }
    EXPECT_EQ(Bimben::LinkFraction(0, 1), 1.0f);
    EXPECT_EQ(Bimben::LinkFraction(0, 5), 0.0f);
    EXPECT_EQ(Bimben::LinkFraction(4, 5), 1.0f);

    Bimben* standard = Make(0.0f);
    EXPECT_EQ(standard->GetLinkCount(), 5);
    EXPECT_EQ(standard->GetLinkAnimCount(), 11);
    EXPECT_NEAR(standard->GetChainLength(), 5.9f, 1e-4f);
    // The last link of each chain hangs at the pivot.
    EXPECT_NEAR(standard->GetLinkPosition(4).y, standard->GetPivot().y, 1e-3f);
    Bimben* none = Make(10.0f, {{"HEIGHT", "1"}});
    EXPECT_EQ(none->GetLinkAnimCount(), 0) << "HEIGHT 1: 1.1 of chain, no links";
    Bimben* tall = Make(-10.0f, {{"HEIGHT", "30"}});
    EXPECT_LE(tall->GetLinkAnimCount(), Bimben::kMaxLinkAnims);
}

TEST_F(BimbenTest, ItSwaysAboutWhereItHangsNotUpAtTheCeiling) {
    Bimben* bimben = Make(0.0f);
    const tbVector3 anchor = bimben->GetAnchor();
    f32 highest = -1e9f, lowest = 1e9f, widest = 0.0f;
    for (int32 i = 0; i < 240; ++i) {
        m_screen->Frame(kFrame);
        const tbVector3 at = bimben->GetPosition();
        highest = std::max(highest, at.y);
        lowest = std::min(lowest, at.y);
        widest = std::max(widest, std::fabs(at.x - anchor.x));
    }
    EXPECT_EQ(bimben->GetState(), Bimben::kState_Sway);
    EXPECT_GE(lowest, anchor.y - 0.05f);
    EXPECT_LE(highest, anchor.y + Bimben::kSwingLift + 0.05f);
    EXPECT_LE(widest, Bimben::kSwingRadius + 0.05f);
    EXPECT_GT(highest - lowest, 0.1f) << "it sways";
}

TEST_F(BimbenTest, WalkingUnderDropsItInAThirdStandingOnItInAFullSecond) {
    Bimben* under = Make(-10.0f);
    ObjectTestHero::Add(*m_screen, tbVector3(-9.0f, -4.0f, 0.0f), 0);
    EXPECT_NEAR(TimeToFall(under), 0.33f + kFrame, 0.05f);
    EXPECT_TRUE(under->IsQuickDrop());
    EXPECT_EQ(ObjectSoundLog::Count(Bimben::kSound_Shake), 1);
    m_screen->Frame(kFrame);
    EXPECT_EQ(ObjectSoundLog::Count(Bimben::kSound_Fall), 1);
    const f32 y = under->GetPosition().y;
    for (int32 i = 0; i < 20; ++i) m_screen->Frame(kFrame);
    EXPECT_LT(under->GetPosition().y, y - 0.5f) << "it falls";
}

TEST_F(BimbenTest, StandingOnItTakesAFullSecond) {
    Bimben* bimben = Make(10.0f);
    const tbPhysicsCharacterBox2D* body = bimben->GetBody();
    ASSERT_NE(body, nullptr);
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, body->GetPosition(), 0);
    // Its feet on the top of the bimben's box, wherever the sway takes it.
    for (int32 i = 0; i < 3; ++i) {
        hero->SetPosition(body->GetPosition() + tbVector3(0.0f, body->GetHalfExtents().y, 0.0f));
        m_screen->Frame(kFrame);
    }
    EXPECT_EQ(bimben->GetState(), Bimben::kState_Shake);
    EXPECT_FALSE(bimben->IsQuickDrop());
    EXPECT_NEAR(TimeToFall(bimben), 1.0f, 0.06f);
}

}  // namespace

}  // namespace BimbenTests
