// The explosion patterns as the requests they record: where each member stands and when it
// goes off; a request carries what its creator set, logged once when it goes off; a type
// outside the table is logged and never recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "effects/Explosion.h"
#include "effects/ExplosionChain.h"
#include "framework/gkEnv.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"

namespace {

constexpr f32 kFrame = 1.0f / 60.0f;

struct Member {
    f32 x, y;
    int32 frames;  ///< frames of delay
};

class ExplosionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<ObjectTestScreen>();
        Explosion::ClearRecent();
    }
    void TearDown() override { m_screen.reset(); }
    /// Runs frames until every member went off, and checks each request's place and frame.
    void Expect(const std::vector<Member>& members, int32 type) {
        for (int32 frame = 1; frame <= 40; ++frame) {
            const size_t before = Explosion::GetRecent().size();
            m_screen->Frame(kFrame);
            for (size_t i = before; i < Explosion::GetRecent().size(); ++i) m_fired.push_back(frame);
        }
        ASSERT_EQ(Explosion::GetRecent().size(), members.size());
        for (const Member& m : members) {
            bool found = false;
            for (size_t i = 0; i < Explosion::GetRecent().size(); ++i) {
                const Explosion::Request& r = Explosion::GetRecent()[i];
                if (std::fabs(r.position.x - m.x) > 1e-3f || std::fabs(r.position.y - m.y) > 1e-3f) continue;
                found = true;
                EXPECT_EQ(r.type, type);
                EXPECT_NEAR(r.delay, f32(m.frames) * kFrame, 1e-4f) << m.x << ", " << m.y;
                EXPECT_LE(m_fired[i], m.frames + 2) << m.x << ", " << m.y;
            }
            EXPECT_TRUE(found) << m.x << ", " << m.y;
        }
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    std::vector<int32> m_fired;
};

TEST_F(ExplosionTest, Series) {
    Explosion::SpawnSeries(&m_screen->Env(), tbVector3(1.0f, 2.0f, 0.0f), 13, -1.0f, 0);
    Expect({{1.0f, 2.0f, 0}, {-1.4f, 2.0f, 4}, {-3.8f, 2.0f, 8}}, 13);
    EXPECT_EQ(Explosion::GetRecent()[0].playerIndex, 0);
}

TEST_F(ExplosionTest, Ring) {
    Explosion::SpawnRing(&m_screen->Env(), tbVector3(), 31, 1.6f, -1);
    Expect({{1.6f, 0.0f, 2}, {0.0f, 1.6f, 4}, {-1.6f, 0.0f, 6}, {0.0f, -1.6f, 8}}, 31);
}

TEST_F(ExplosionTest, Cross) {
    Explosion::SpawnCross(&m_screen->Env(), tbVector3(), 15, 2, 1);
    Expect({{0, 0, 0}, {2, 0, 2}, {-2, 0, 2}, {0, 2, 2}, {0, -2, 2}, {4, 0, 4}, {-4, 0, 4}, {0, 4, 4}, {0, -4, 4}}, 15);
}

TEST_F(ExplosionTest, ColumnAndSmoke) {
    Explosion::SpawnColumn(&m_screen->Env(), tbVector3(), 8, -1);
    Expect({{0, 0, 0}, {0, 1.6f, 4}, {0, 3.2f, 8}, {0, 4.8f, 12}}, 8);
    Explosion::ClearRecent();
    Explosion* smoke = Explosion::SpawnSmoke(&m_screen->Env(), tbVector3(0, 1, 0), tbVector3(-1, 0, 0), 0);
    ASSERT_NE(smoke, nullptr);
    m_screen->Frame(kFrame);
    ASSERT_EQ(Explosion::GetRecent().size(), 1u);
    EXPECT_EQ(Explosion::GetRecent()[0].type, Explosion::kSmokeType);
    EXPECT_EQ(Explosion::GetRecent()[0].drift.x, -1.0f);
}

TEST_F(ExplosionTest, RequestsAreLoggedOnceAndBadTypesNever) {
    tbLogCapture log;
    Explosion* e = Explosion::AddToScreen(&m_screen->Env(), tbVector3(3, 4, 0), 9, 0.0f, 1);
    e->GetRequest().damage = 500.0f;
    e->GetRequest().attackId = 77;
    Explosion::AddToScreen(&m_screen->Env(), tbVector3(), 35, 0.0f, 1);
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    ASSERT_EQ(Explosion::GetRecent().size(), 1u);
    EXPECT_EQ(Explosion::GetRecent()[0].damage, 500.0f);
    EXPECT_EQ(Explosion::GetRecent()[0].attackId, 77);
    const std::string& text = log.Text();
    const std::string line = "Explosion: type 9 at (3.00, 4.00) player 1 damage 500.00";
    ASSERT_NE(text.find(line), std::string::npos);
    EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << "once";
    EXPECT_TRUE(log.Contains("type 35 is not in the explosion table"));
}

TEST_F(ExplosionTest, ChainHoldsNothingAndLeaves) {
    ExplosionChain::ClearRecent();
    auto* chain = new ExplosionChain(&m_screen->Env(), tbVector3(1, 1, 0), 0, -1.0f);
    m_screen->AddToScreen(chain);
    EXPECT_FALSE(chain->ContainsPoint(tbVector3(1, 1, 0)));
    EXPECT_EQ(chain->GetRemainingParts(), 0);
    EXPECT_EQ(chain->GetTypeKey(), 218);
    ASSERT_EQ(ExplosionChain::GetRecent().size(), 1u);
    EXPECT_EQ(ExplosionChain::GetRecent()[0].facing, -1.0f);
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    EXPECT_EQ(m_screen->Env().CountActorsByType(ExplosionChain::kTypeKey), 0u);
}

}  // namespace
