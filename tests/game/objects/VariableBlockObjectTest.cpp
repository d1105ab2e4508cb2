// Variable dig blocks: the border piece by neighbours, groups joined by "ID", the hit flags,
// a double-dig group cracking then breaking, and a broken group re-forming only when its
// place is free; a rectangle block draws, cracks and breaks its nine-piece tiles and is hittable
// again once it re-forms.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkEnv.h"
#include "objects/VariableBlockObject.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleBlocks.h"
#include "tbSampleVariableBlocks.h"
#include "tbTestFrame.h"
#include "render/tbRenderPass.h"
#include "render/tbVertexBuffer.h"
#include "scene/tbSpawnPoint.h"

namespace VariableBlockObjectTests {

namespace {

class VariableBlockObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleVariableBlocks::Write(".", &error)) << error;
        ASSERT_TRUE(tbSampleBlocks::WriteBundles(".", &error)) << error;
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->Env().CreateLevelComponents();
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }
    VariableBlockObject* Make(const ObjectTestScreen::Properties& properties, const tbVector3& at,
                              const tbVector3& size = tbVector3()) {
        return m_screen->Spawn<VariableBlockObject>(properties, at, size);
    }
    void Run(int32 frames) {
        for (int32 i = 0; i < frames; ++i) m_screen->Frame(kFrame);
    }
    static AttackData Attack(int32 type, f32 damage = 1.0f, uint32 flags = 0) {
        AttackDef def;
        def.m_type = type;
        def.m_damage = damage;
        def.m_flags = flags;
        def.m_knockbackDir = tbVector3(1.0f, 1.0f, 0.0f);
        return AttackData(def);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

/// The rectangle's pieces row by row, each tile named by the piece whose texels it shows.
std::vector<std::string> RectPieces(const TiledRectAnim& tiles) {
    static const char* const kNames[] = {"midMid",  "leftBottom", "rightBottom", "leftTop",  "rightTop",
                                         "leftMid", "rightMid",   "midTop",      "midBottom"};
    std::vector<std::string> rows;
    const auto* v = static_cast<const f32*>(tiles.GetVertexBuffer()->GetData());
    for (int32 r = 0; r < tiles.GetHeight(); ++r) {
        std::string line;
        for (int32 c = 0; c < tiles.GetWidth(); ++c) {
            const f32* t = v + tiles.GetTileIndex(c, r) * 20;
            std::string piece = "?";
            for (const char* base : kNames) {
                for (const std::string& name : {std::string(base), std::string(base) + "Cracked"}) {
                    const f32* p = tiles.GetPieceVertices(name.c_str(), 0);
                    if (p && p[3] == t[3] && p[4] == t[4] && p[18] == t[18] && p[19] == t[19]) piece = name;
                }
            }
            line += (c ? " " : "") + piece;
        }
        rows.push_back(line);
    }
    return rows;
}

TEST(VariableBlockSequenceTest, TheBorderPieceFollowsTheNeighbours) {
    const struct {
        bool l, u, r, d;
        const char* name;
    } table[] = {{1, 1, 1, 1, "midMid"},     {1, 1, 1, 0, "midBottom"},   {1, 0, 1, 1, "midTop"},
                 {1, 1, 0, 1, "rightMid"},   {0, 1, 1, 1, "leftMid"},     {0, 1, 0, 1, "vMid"},
                 {1, 0, 1, 0, "hMid"},       {1, 1, 0, 0, "rightBottom"}, {1, 0, 0, 1, "rightTop"},
                 {0, 1, 1, 0, "leftBottom"}, {0, 0, 1, 1, "leftTop"},     {0, 0, 0, 1, "vTop"},
                 {0, 1, 0, 0, "vBottom"},    {1, 0, 0, 0, "hRight"},      {0, 0, 1, 0, "hLeft"}};
    for (const auto& row : table) {
        const char* name = VariableBlockObject::SequenceFor(row.l, row.u, row.r, row.d);
        ASSERT_NE(name, nullptr) << row.name;
        EXPECT_STREQ(name, row.name);
    }
    EXPECT_EQ(VariableBlockObject::SequenceFor(false, false, false, false), nullptr) << "alone keeps its piece";
    EXPECT_TRUE(VariableBlockObject::IsVariableBlockType(362));
    EXPECT_FALSE(VariableBlockObject::IsVariableBlockType(3));
}

TEST_F(VariableBlockObjectTest, TilesJoinOnlyWithTilesOfTheirId) {
    VariableBlockObject* left = Make({{"ID", "1"}}, tbVector3(0.0f, 0.0f, 0.0f));
    VariableBlockObject* right = Make({{"ID", "1"}}, tbVector3(1.6f, 0.0f, 0.0f));
    VariableBlockObject* stranger = Make({{"ID", "2"}}, tbVector3(3.2f, 0.0f, 0.0f));
    VariableBlockObject* above = Make({{"ID", "1"}}, tbVector3(0.0f, 1.6f, 0.0f));
    Run(2);
    EXPECT_EQ(left->GetNeighbour(VariableBlockObject::kSide_Right), right);
    EXPECT_EQ(right->GetNeighbour(VariableBlockObject::kSide_Left), left);
    EXPECT_EQ(left->GetNeighbour(VariableBlockObject::kSide_Up), above);
    EXPECT_STREQ(left->GetSequence(), "leftBottom");
    EXPECT_STREQ(right->GetSequence(), "hRight");
    EXPECT_STREQ(above->GetSequence(), "vTop");
    EXPECT_EQ(right->GetNeighbour(VariableBlockObject::kSide_Right), nullptr) << "another ID stays apart";
    EXPECT_STREQ(stranger->GetSequence(), "rightMid");
}

TEST_F(VariableBlockObjectTest, TheHitFlagsGoByKindAndAttack) {
    VariableBlockObject* dirt = Make({}, tbVector3(0.0f, 0.0f, 0.0f));
    VariableBlockObject* sand = Make({{"TYPE", "SAND"}}, tbVector3(4.0f, 0.0f, 0.0f));
    VariableBlockObject* twice = Make({{"TYPE", "DIRTDOUBLE"}}, tbVector3(8.0f, 0.0f, 0.0f));
    const struct {
        VariableBlockObject* block;
        AttackData attack;
        uint32 flags;
    } cases[] = {{dirt, Attack(1), 161u},
                 {sand, Attack(1), 129u},
                 {twice, Attack(1), 33u},
                 {dirt, Attack(10), 0u},
                 {dirt, Attack(58), 0u},
                 {dirt, Attack(2), 2u},
                 {dirt, Attack(2, 1.0f, 0x2000), 161u}};
    for (const auto& c : cases) EXPECT_EQ(c.block->GetHitFlags(c.attack), c.flags) << c.attack.GetType();
}

TEST_F(VariableBlockObjectTest, ADoubleDigGroupCracksOnTheFirstHitAndBreaksOnTheSecond) {
    VariableBlockObject* a = Make({{"ID", "4"}, {"TYPE", "DIRTDOUBLE"}}, tbVector3(0.0f, 0.0f, 0.0f));
    VariableBlockObject* b = Make({{"ID", "4"}, {"TYPE", "DIRTDOUBLE"}}, tbVector3(1.6f, 0.0f, 0.0f));
    VariableBlockObject* strong = Make({{"TYPE", "DIRTDOUBLE"}}, tbVector3(8.0f, 0.0f, 0.0f));
    Run(2);
    a->OnKilled(Attack(1));
    Run(1);
    EXPECT_EQ(a->GetState(), VariableBlockObject::kState_Cracked);
    EXPECT_EQ(b->GetState(), VariableBlockObject::kState_Cracked) << "the whole group cracks";
    EXPECT_EQ(ObjectSoundLog::Count(VariableBlockObject::kSoundCrack), 2);
    b->OnKilled(Attack(1));
    Run(1);
    EXPECT_EQ(a->GetState(), VariableBlockObject::kState_Broken);
    EXPECT_EQ(b->GetState(), VariableBlockObject::kState_Broken);
    EXPECT_EQ(a->GetBody()->GetCategoryBits(), 0u);

    strong->OnKilled(Attack(19, 2.0f));
    Run(1);
    EXPECT_EQ(strong->GetState(), VariableBlockObject::kState_Broken) << "a heavier hit breaks at once";
}

TEST_F(VariableBlockObjectTest, ABrokenGroupReformsOnlyWhenNothingStandsInItsPlace) {
    VariableBlockObject* a = Make({{"ID", "7"}, {"respawn", "0.5"}}, tbVector3(0.0f, 0.0f, 0.0f));
    VariableBlockObject* b = Make({{"ID", "7"}, {"respawn", "0.5"}}, tbVector3(1.6f, 0.0f, 0.0f));
    VariableBlockObject* gone = Make({}, tbVector3(10.0f, 0.0f, 0.0f));
    const tbActorWatch goneWatch(gone);
    Run(2);
    gone->OnKilled(Attack(1));
    a->OnKilled(Attack(1));
    Run(30);
    EXPECT_EQ(a->GetState(), VariableBlockObject::kState_Waiting);
    EXPECT_FALSE(a->IsShown());
    EXPECT_TRUE(goneWatch.IsDeleted()) << "a block without \"respawn\" is gone after its break";

    // A body where the second tile would stand keeps the whole group waiting.
    tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
        m_screen->Env().GetPhysicsWorld(), nullptr,
        tbBoxBodyDef(b->GetPosition(), tbVector3(0.3f, 0.3f, 0.5f)).Filter(8, 0xffff).Static());
    Run(60);
    EXPECT_EQ(a->GetState(), VariableBlockObject::kState_Waiting);
    EXPECT_EQ(b->GetState(), VariableBlockObject::kState_Waiting);
    delete body;
    Run(30);
    EXPECT_EQ(a->GetState(), VariableBlockObject::kState_Intact);
    EXPECT_EQ(b->GetState(), VariableBlockObject::kState_Intact);
    EXPECT_TRUE(a->IsShown());
    EXPECT_EQ(a->GetBody()->GetCategoryBits(), VariableBlockObject::kCategory);
    EXPECT_EQ(a->GetHitFlags(Attack(1)), 161u) << "hittable again";
    EXPECT_STREQ(a->GetSequence(), "hLeft");
}

TEST_F(VariableBlockObjectTest, ARectangleReformsHittableAndATinyOneHoldsATile) {
    VariableBlockObject* rect =
        Make({{"RECT", ""}, {"respawn", "0.2"}}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(48.0f, 32.0f, 0.0f));
    VariableBlockObject* tiny = Make({{"RECT", ""}}, tbVector3(10.0f, 0.0f, 0.0f), tbVector3(4.0f, 4.0f, 0.0f));
    ASSERT_TRUE(rect->IsRectMode());
    const tbVector3 lo = rect->GetRect().GetMin(), hi = rect->GetRect().GetMax();
    EXPECT_NEAR(hi.x - lo.x, 4.8f, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, 3.2f, 1e-4f);
    EXPECT_NEAR(tiny->GetRect().GetMax().x - tiny->GetRect().GetMin().x, 1.6f, 1e-4f);
    Run(2);
    rect->OnKilled(Attack(1));
    Run(2);
    EXPECT_NE(rect->GetState(), VariableBlockObject::kState_Intact);
    EXPECT_EQ(rect->GetHitFlags(Attack(1)), 0u);
    Run(40);
    EXPECT_EQ(rect->GetState(), VariableBlockObject::kState_Intact);
    EXPECT_EQ(rect->GetHitFlags(Attack(1)), 161u);
    EXPECT_EQ(rect->GetCombat()->GetDefenseMask(), 4u);
}

TEST_F(VariableBlockObjectTest, ARectangleDrawsItsNinePiecesCracksThemAndBreaksTileByTile) {
    // It re-forms only much later, so it stays on the screen once broken.
    VariableBlockObject* rect = Make({{"RECT", ""}, {"TYPE", "DIRTDOUBLE"}, {"respawn", "60"}},
                                     tbVector3(0.0f, 0.0f, 0.0f), tbVector3(48.0f, 48.0f, 0.0f));
    TiledRectAnim* tiles = rect->GetTiles();
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(tiles->GetVertexBuffer(), nullptr) << "the rectangle art loads as one texture";
    EXPECT_STREQ(tiles->GetBundlePath(), tbSampleVariableBlocks::kDoubleDigRectPath);
    EXPECT_EQ(tiles->GetRenderList(), &passWorld);
    // Its top-left tile hangs from the rectangle's top-left corner.
    EXPECT_NEAR(tiles->GetPosition().x, -2.4f, 1e-4f);
    EXPECT_NEAR(tiles->GetPosition().y, 2.4f - 1.6f, 1e-4f);
    const std::vector<std::string> whole = {"leftTop midTop rightTop", "leftMid midMid rightMid",
                                            "leftBottom midBottom rightBottom"};
    EXPECT_EQ(RectPieces(*tiles), whole);
    Run(2);
    rect->OnKilled(Attack(1));
    Run(1);
    ASSERT_EQ(rect->GetState(), VariableBlockObject::kState_Cracked);
    const std::vector<std::string> cracked = {"leftTopCracked midTopCracked rightTopCracked",
                                              "leftMidCracked midMidCracked rightMidCracked",
                                              "leftBottomCracked midBottomCracked rightBottomCracked"};
    EXPECT_EQ(RectPieces(*tiles), cracked);
    Run(10);
    ObjectSoundLog::Clear();
    const uint32 effectsBefore = AnimEffect::GetCreatedCount();
    rect->OnKilled(Attack(1));
    Run(1);
    EXPECT_FALSE(tiles->IsVisible()) << "the tiles give way to their break effects";
    EXPECT_EQ(AnimEffect::GetCreatedCount() - effectsBefore, 10u) << "one break per tile and the point's poof";
    EXPECT_EQ(ObjectSoundLog::Count(VariableBlockObject::kSoundBreakEffect), 2);
}

TEST_F(VariableBlockObjectTest, ABreakKeepsItsBreakerAndPoofsWhereItsPointIsFlagged) {
    const struct {
        uint32 flags;
        int32 player;
        bool pointFlag;
        f32 breaker;
        bool poof;
    } cases[] = {{0x200000, 2, true, 3.0f, true},    // the third player broke it
                 {0x200000, 0, false, 1.0f, false},  // the first player is kept as 1
                 {0, 1, true, 0.0f, true}};          // an unmarked hit keeps nobody
    f32 x = 0.0f;
    for (const auto& c : cases) {
        VariableBlockObject* block = Make({}, tbVector3(x, 0.0f, 0.0f));
        x += 6.0f;
        tbSpawnPoint* point = block->GetSpawnPoint();
        ASSERT_NE(point, nullptr);
        point->SetFlag(c.pointFlag);
        Run(2);
        ObjectSoundLog::Clear();
        const uint32 effectsBefore = AnimEffect::GetCreatedCount();
        AttackData hit = Attack(1, 1.0f, c.flags);
        hit.SetPlayerIndex(c.player);
        block->OnKilled(hit);
        Run(1);
        ASSERT_EQ(block->GetState(), VariableBlockObject::kState_Broken);
        EXPECT_EQ(point->GetKeptValue(1), c.breaker) << c.player;
        EXPECT_TRUE(point->IsRemoved());
        EXPECT_EQ(AnimEffect::GetCreatedCount() - effectsBefore, c.poof ? 1u : 0u) << c.player;
        if (c.poof) {
            EXPECT_EQ(AnimEffect::GetLastType(), 3);
        }
        EXPECT_EQ(ObjectSoundLog::Count(VariableBlockObject::kSoundBreakEffect), c.poof ? 1 : 0);
    }
}

}  // namespace

}  // namespace VariableBlockObjectTests
