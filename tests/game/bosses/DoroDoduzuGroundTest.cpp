// The breakable floor pieces: banners and sprites by style, the row and the tower row laid out
// from the view's corner, a ripple that wobbles up and settles level, a step off or into a pit
// (where the piece stops colliding), a second ripple while wobbling, and the high rise.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EnemyTestKit.h"
#include "bosses/DoroDoduzuGround.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"

namespace DoroDoduzuGroundTests {

namespace {

using G = DoroDoduzuGround;

TEST(DoroDoduzuGroundTable, SpritesByStyleAndIndex) {
    for (int32 i = 0; i < G::kRowCount; ++i) {
        const bool banner = i == 1 || i == 2 || i == 5 || i == 6 || i == 9 || i == 10;
        EXPECT_STREQ(G::SequenceFor(G::kStyle_King, i), banner ? "pillar_banner" : "pillars") << i;
    }
    for (int32 i = 0; i < G::kTowerCount; ++i)
        EXPECT_STREQ(G::SequenceFor(G::kStyle_Tower, i), i == 2 ? "pillars_center" : "pillars") << i;
    const f32 tower[] = {0.0f, 6.4f, 15.2f, 24.0f, 30.4f};
    for (int32 i = 0; i < G::kTowerCount; ++i) EXPECT_NEAR(G::TowerOffsetX(i), tower[i], 1e-4f) << i;
}

class DoroDoduzuGroundTest : public ::testing::Test {
protected:
    DoroDoduzuGroundTest() : m_kit(false) { tbRandom::Seed(5); }
    tbVector3 Corner(const tbVector3& offset) {
        tbShape bounds;
        m_kit.Screen().Camera().GetBoundsAtPoint(bounds, tbVector3(), true);
        const tbGameCamera& camera = m_kit.Screen().Camera();
        return tbVector3(bounds.GetCenterRef().x - camera.GetViewWidth() * 0.5f + offset.x,
                         bounds.GetCenterRef().y - camera.GetViewHeight() * 0.5f + offset.y, 0.1f);
    }
    static bool Solid(const G* piece) {
        uint32 category = 0, mask = 0;
        if (piece->GetBody()) piece->GetBody()->GetCollisionFilter(category, mask);
        return category == 1 && piece->IsSolid();
    }
    EnemyTestKit m_kit;
};

TEST_F(DoroDoduzuGroundTest, RowsAreLaidFromTheViewsCorner) {
    const tbVector3 offset(3.1f, 4.8f, 0.0f);
    DoroDoduzuGround::RowDef def;
    def.spacing = 3.2f;
    def.offset = offset;
    def.standing = true;
    def.raise = true;
    def.style = G::kStyle_King;
    const std::vector<G*> row = G::CreateRow(m_kit.ScreenEnv(), tbVector3(), def);
    ASSERT_EQ(row.size(), size_t(G::kRowCount));
    const tbVector3 corner = Corner(offset);
    for (int32 i = 0; i < G::kRowCount; ++i) {
        const f32 x = std::floor((corner.x + 3.2f * f32(i)) * 10.0f + 0.5f) / 10.0f;
        EXPECT_NEAR(row[size_t(i)]->GetPosition().x, x, 1e-3f) << i;
        EXPECT_EQ(row[size_t(i)]->GetIndex(), i);
        EXPECT_EQ(row[size_t(i)]->GetDropOffset(), 0.0f) << "a standing row drops nothing";
    }
    // With raise the odd pieces stand a step higher than their even neighbours.
    EXPECT_NEAR(row[1]->GetPosition().y - row[0]->GetPosition().y, G::kStep, 1e-3f);
    EXPECT_NEAR(row[2]->GetPosition().y, row[0]->GetPosition().y, 1e-3f);

    const std::vector<G*> tower =
        G::CreateTowerRow(m_kit.ScreenEnv(), tbVector3(), tbVector3(4.8f, 3.2f, 0.0f), false, G::kStyle_Tower);
    ASSERT_EQ(tower.size(), size_t(G::kTowerCount));
    const tbVector3 towerCorner = Corner(tbVector3(4.8f, 3.2f, 0.0f));
    for (int32 i = 0; i < G::kTowerCount; ++i) {
        EXPECT_NEAR(tower[size_t(i)]->GetPosition().x, towerCorner.x + G::TowerOffsetX(i), 1e-3f) << i;
        EXPECT_EQ(tower[size_t(i)]->GetDropOffset(), (i & 1) ? -G::kStep : 0.0f) << i;
        EXPECT_EQ(tower[size_t(i)]->GetStyle(), G::kStyle_Tower);
    }
}

TEST_F(DoroDoduzuGroundTest, ARippleWobblesUpAndSettlesLevelAStepOffOrIntoAPit) {
    DoroDoduzuGround::RowDef def;
    def.spacing = 3.2f;
    def.offset = tbVector3(3.1f, 4.8f, 0.0f);
    def.standing = true;
    def.style = G::kStyle_King;
    const std::vector<G*> row = G::CreateRow(m_kit.ScreenEnv(), tbVector3(), def);
    m_kit.Frames(2);
    for (G* piece : row) EXPECT_EQ(piece->GetState(), G::kState_Standing);
    G* hole = row[3];
    hole->StartRipple(0.0f, true);
    row[4]->StartRipple(0.5f, false);
    m_kit.Frames(1);
    EXPECT_EQ(hole->GetState(), G::kState_WobbleUp);
    // Asked again while wobbling, a piece keeps its first request.
    hole->StartRipple(3.0f, false);
    EXPECT_EQ(hole->GetDelay(), 0.0f);
    EXPECT_TRUE(hole->IsHole());
    // The delayed piece has not moved yet; the other is on its way up.
    m_kit.Frames(12);
    EXPECT_NEAR(row[4]->GetPosition().y, row[4]->GetHome().y, 1e-3f);
    EXPECT_GT(hole->GetPosition().y, hole->GetHome().y + 0.5f);
    m_kit.RunFor(2.5f);
    EXPECT_EQ(hole->GetState(), G::kState_Standing);
    EXPECT_NEAR(hole->GetPosition().y, hole->GetHome().y - 4.0f, 0.05f);
    EXPECT_FALSE(Solid(hole)) << "a pit lets what stands on it fall";
    EXPECT_EQ(row[4]->GetState(), G::kState_Standing);
    const f32 step = row[4]->GetPosition().y - row[4]->GetHome().y;
    EXPECT_TRUE(std::fabs(step) < 0.05f || std::fabs(std::fabs(step) - G::kStep) < 0.05f) << step;
    EXPECT_TRUE(Solid(row[4]));
}

TEST_F(DoroDoduzuGroundTest, APitPieceRisesBackFromBelowAndTheHighRiseClimbs) {
    DoroDoduzuGround::RowDef def;
    def.spacing = 3.2f;
    def.offset = tbVector3(3.1f, 4.8f, 0.0f);
    def.standing = true;
    def.style = G::kStyle_King;
    const std::vector<G*> row = G::CreateRow(m_kit.ScreenEnv(), tbVector3(), def);
    G* piece = row[0];
    m_kit.Frames(1);
    piece->GetStateComponent().SetState(G::kState_RiseHigh);
    m_kit.RunFor(4.5f);
    EXPECT_EQ(piece->GetState(), G::kState_Standing);
    EXPECT_NEAR(piece->GetPosition().y, piece->GetHome().y + 24.0f, 0.05f);
    // Not from standing: the wobble starts from deep below home.
    piece->GetStateComponent().SetState(G::kState_Settle);
    m_kit.Frames(1);
    piece->StartRipple(0.0f, false);
    m_kit.Frames(1);
    EXPECT_LT(piece->GetPosition().y, piece->GetHome().y - 10.0f);
}

}  // namespace

}  // namespace DoroDoduzuGroundTests
