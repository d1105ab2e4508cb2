// The owl totem: a walking stack whose face block alone can be hurt, from the side it faces or
// from above. Knocked out, a block leaves the stack, the rest settle (the box rises a block when
// the bottom goes) and the stack slides the way the block went; loose blocks are counted on the
// spawn point, a size past the 20 slots is cut, and a pinned stack is crushed with every block.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "enemies/EnemyTotem.h"
#include "enemies/EnemyTotemPiece.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"

namespace EnemyTotemTests {

namespace {

class EnemyTotemTest : public ::testing::Test {
protected:
    void SetUp() override { m_hero = m_kit.AddHero(tbVector3(8.0f, 0.0f, 0.0f)); }
    EnemyTotem* Spawn(const EnemyTestKit::Properties& keys, f32 stored = 0.0f, f32 x = 0.0f) {
        tbSpawnPoint* point = m_kit.Screen().MakePoint(keys);
        point->SetKeptValue(0, stored);
        auto* stack = new EnemyTotem(m_kit.ScreenEnv(), point, tbVector3(x, 0.0f, 0.0f));
        m_kit.AddToScreen(stack);
        return stack;
    }
    EnemyTestKit m_kit;
    TestHero* m_hero = nullptr;
};

TEST_F(EnemyTotemTest, SizeAndFirstFaceComeFromTheKeysAndTheLooseCount) {
    const struct {
        const char* size;
        const char* piece;
        f32 stored;
        int32 expectSize, expectFace;  // -1: any slot of the stack
        bool logged;
    } cases[] = {
        {nullptr, "1", 0.0f, 3, 1, false}, {"4", "9", 0.0f, 4, 3, false},  {"3", "-1", 0.0f, 3, -1, false},
        {"5", "0", -2.0f, 3, 0, false},    {"19", "0", 4.0f, 20, 0, true}, {"2", nullptr, 0.0f, 2, -1, false},
    };
    for (const auto& c : cases) {
        EnemyTestKit::Properties keys = {{"NAME", "totem"}};
        if (c.size) keys.push_back({"SIZE", c.size});
        if (c.piece) keys.push_back({"PIECE", c.piece});
        tbLogCapture log;
        EnemyTotem* stack = Spawn(keys, c.stored);
        EXPECT_EQ(stack->GetSize(), c.expectSize) << (c.size ? c.size : "default");
        if (c.expectFace >= 0) {
            EXPECT_EQ(stack->GetFacePiece(), c.expectFace);
        }
        EXPECT_GE(stack->GetFacePiece(), 0);
        EXPECT_LT(stack->GetFacePiece(), stack->GetSize());
        EXPECT_EQ(log.Contains("cut to 20"), c.logged);
        for (int32 i = 0; i < EnemyTotem::kMaxPieces; ++i) {
            EXPECT_EQ(stack->GetPiece(i) != nullptr, i < stack->GetSize()) << i;
        }
        stack->RemovePiece(0, true);
        stack->SetFlag(0);
        m_kit.Frames(2);
    }
}

TEST_F(EnemyTotemTest, AStackOfNoBlocksJustLeaves) {
    for (const char* size : {"0", "-3"}) {
        EnemyTotem* stack = Spawn({{"SIZE", size}});
        tbActorWatch watch(stack);
        EXPECT_EQ(stack->GetSize(), 0);
        m_kit.Frames(2);
        EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted()) << size;
    }
}

TEST_F(EnemyTotemTest, OnlyTheFaceIsHurtFromTheSideItFacesOrFromAbove) {
    EnemyTotem* stack = Spawn({{"SIZE", "3"}, {"PIECE", "1"}});
    m_kit.Frames(3);
    EnemyTotemPiece* face = stack->GetPiece(1);
    EnemyTotemPiece* stacked = stack->GetPiece(0);
    ASSERT_EQ(face->GetState(), EnemyTotemPiece::kState_PieceFace);
    ASSERT_TRUE(face->IsFacingRight()) << "the face looks at the hero on its right";
    const f32 x = face->GetPosition().x, y = face->GetPosition().y;
    const struct {
        const char* what;
        f32 originX, knockX, knockY;
        int32 type;
        uint32 faceFlags;
    } cases[] = {
        {"from the front", x + 1.0f, -1.0f, 0.5f, 1, EnemyTotemPiece::kHit_Hurt},
        {"a thrust from the front", x + 1.0f, 1.0f, 0.5f, 7, EnemyTotemPiece::kHit_Hurt},
        {"from above", x - 1.0f, 1.0f, -1.0f, 1, EnemyTotemPiece::kHit_Hurt},
        {"from behind", x - 1.0f, 1.0f, 0.5f, 1, EnemyTotemPiece::kHit_TurnedAside},
        {"a thrust from behind", x - 1.0f, 1.0f, 0.5f, 7, EnemyTotemPiece::kHit_TurnedAside},
        {"front origin pushing away", x + 1.0f, 1.0f, 0.5f, 1, EnemyTotemPiece::kHit_TurnedAside},
    };
    for (const auto& c : cases) {
        AttackData blow = EnemyTestKit::Blow(c.type, tbVector3(c.originX, y, 0.0f), c.knockX);
        blow.SetKnockbackDir(tbVector3(c.knockX, c.knockY, 0.0f));
        EXPECT_EQ(face->GetHitFlags(blow), c.faceFlags) << c.what;
        EXPECT_EQ(stacked->GetHitFlags(blow), EnemyTotemPiece::kHit_TurnedAside) << c.what;
    }
    // A stacked block that turns a hero's blow aside records the hero for 0.2 s.
    m_hero->SetTypeKey(1);
    AttackData blow = EnemyTestKit::Blow(1, tbVector3(x + 1.0f, y, 0.0f), -1.0f);
    blow.SetAttacker(m_hero);
    face->OnInvulnerabilityHit(blow);
    EXPECT_FALSE(face->HasRecentlyBlocked(m_hero)) << "the face records nothing";
    stacked->OnInvulnerabilityHit(blow);
    EXPECT_TRUE(stacked->HasRecentlyBlocked(m_hero));
    EXPECT_TRUE(face->HasRecentlyBlocked(m_hero)) << "the record is the stack's";
    m_kit.RunFor(0.25f);
    EXPECT_FALSE(stacked->HasRecentlyBlocked(m_hero));
}

TEST_F(EnemyTotemTest, RemovingBlocksMovesTheBoxAndSlidesTheStack) {
    EnemyTotem* stack = Spawn({{"SIZE", "3"}, {"PIECE", "0"}});
    m_kit.Frames(3);
    tbPhysicsCharacterBox2D* body = stack->GetCharacter();
    ASSERT_NE(body, nullptr);
    // The box's extents carry the shape's skin; only their change is compared.
    const f32 halfBefore = body->GetHalfExtents().y;
    EnemyTotemPiece* bottom = stack->GetPiece(0);
    EnemyTotemPiece* second = stack->GetPiece(1);
    bottom->SetKnock(EnemyTotemPiece::kKnockStrength, 1.0f);
    const f32 y = stack->GetPosition().y;
    stack->RemovePiece(0, false);
    EXPECT_EQ(stack->GetSize(), 2);
    EXPECT_EQ(stack->GetPiece(0), second) << "the blocks above moved down a slot";
    EXPECT_NEAR(stack->GetPosition().y, y + 0.8f, 0.01f) << "the box rose by a block";
    EXPECT_NEAR(halfBefore - body->GetHalfExtents().y, 2.4f - 1.598f, 0.01f) << "two blocks, a hair narrower";
    EXPECT_NEAR(body->GetVelocity().x, 15.0f * 1.3f * 0.2f, 0.001f);
    EXPECT_NEAR(body->m_acceleration.x, -25.0f * 1.3f * 0.2f, 0.001f);
    EXPECT_EQ(stack->GetSlideTime(), EnemyTotem::kSlideTime);
    m_kit.Frames(1);
    EXPECT_EQ(second->GetState(), EnemyTotemPiece::kState_PieceShift);
    m_kit.RunFor(1.0f);
    EXPECT_EQ(body->m_acceleration.x, 0.0f) << "the slide ends after 0.6 s";
    EXPECT_NE(second->GetState(), EnemyTotemPiece::kState_PieceShift);

    // Taking a higher block lowers the box; with one block left it is knocked out too, at half
    // the strength, the same way.
    EnemyTotem* tall = Spawn({{"SIZE", "3"}, {"PIECE", "0"}}, 0.0f, -10.0f);
    m_kit.Frames(3);
    const f32 tallY = tall->GetPosition().y;
    tall->GetPiece(2)->SetKnock(EnemyTotemPiece::kKnockStrength, -1.0f);
    tall->RemovePiece(2, false);
    EXPECT_NEAR(tall->GetPosition().y, tallY - 0.8f, 0.01f);
    EnemyTotemPiece* last = tall->GetPiece(0);
    tall->GetPiece(1)->SetKnock(EnemyTotemPiece::kStrongKnockStrength, -1.0f);
    tall->RemovePiece(1, false);
    EXPECT_EQ(tall->GetSize(), 1);
    EXPECT_EQ(last->GetState(), EnemyTotemPiece::kState_PieceKnockback);
    EXPECT_NEAR(last->GetKnockStrength(), 1.75f * 0.5f, 0.001f);
    EXPECT_EQ(last->GetKnockDir(), -1.0f);
    tbActorWatch watch(tall);
    m_kit.Frames(3);
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted()) << "the stack is gone with its last block";
}

TEST_F(EnemyTotemTest, AKnockedOutFaceHopsAndIsCountedOnTheSpawnPoint) {
    EnemyTotem* stack = Spawn({{"SIZE", "3"}, {"PIECE", "1"}});
    m_kit.Frames(3);
    EnemyTotemPiece* face = stack->GetPiece(1);
    tbActorWatch watch(face);
    const f32 x = face->GetPosition().x;
    AttackData blow = EnemyTestKit::Blow(34, tbVector3(x + 1.0f, face->GetPosition().y, 0.0f), -1.0f);
    face->GetCombat().ReceiveHit(blow, 0);
    m_kit.Frames(2);
    EXPECT_EQ(face->GetKnockStrength(), EnemyTotemPiece::kStrongKnockStrength) << "attack type 34 knocks harder";
    EXPECT_EQ(face->GetKnockDir(), -1.0f);
    EXPECT_TRUE(face->IsDislodged());
    EXPECT_EQ(stack->GetSize(), 2);
    EXPECT_EQ(face->GetSpawnPoint()->GetKeptValue(0), -1.0f) << "one loose block";
    bool hopped = false;
    for (int32 i = 0; i < 180 && !watch.IsDeleted(); ++i) {
        m_kit.Frames(1);
        hopped = hopped || face->GetState() == EnemyTotemPiece::kState_PieceHop;
    }
    EXPECT_TRUE(hopped);
    tbSpawnPoint* point = face->GetSpawnPoint();
    face->Destroy();
    m_kit.Frames(1);
    EXPECT_EQ(point->GetKeptValue(0), 0.0f) << "given back when it is gone";
}

TEST(EnemyTotemCrushTest, APinnedStackIsCrushedWithEveryBlockAndALooseOneIsNot) {
    // The squeeze is reported as the physics step reports it (the contacts of this frame), then
    // the stack updates: only a stack held from both sides, or between floor and ceiling, goes.
    const struct {
        const char* what;
        bool ceiling, leftWall, rightWall;
        bool crushed;
    } cases[] = {
        {"between floor and ceiling", true, false, false, true},
        {"between two walls", false, true, true, true},
        {"against one wall", false, true, false, false},
        {"on the floor alone", false, false, false, false},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit(false);
        kit.AddHero(tbVector3(12.0f, 0.0f, 0.0f));
        tbPhysicsComponentBox2D* floor = kit.AddSolid(-20.0f, 20.0f, -2.0f, 0.0f);
        tbPhysicsComponentBox2D* ceiling = kit.AddSolid(-4.0f, 4.0f, 4.8f, 6.4f);
        tbPhysicsComponentBox2D* left = kit.AddSolid(-4.0f, -0.9f, 0.0f, 4.8f);
        tbPhysicsComponentBox2D* right = kit.AddSolid(0.9f, 4.0f, 0.0f, 4.8f);
        tbSpawnPoint* point = kit.Screen().MakePoint({{"SIZE", "3"}, {"PIECE", "1"}});
        auto* stack = new EnemyTotem(kit.ScreenEnv(), point, tbVector3(0.0f, 0.0f, 0.0f));
        kit.AddToScreen(stack);
        kit.Frames(3);
        const tbActorWatch blocks[3] = {tbActorWatch(stack->GetPiece(0)), tbActorWatch(stack->GetPiece(1)),
                                        tbActorWatch(stack->GetPiece(2))};
        tbActorWatch watch(stack);
        tbPhysicsCharacterBox2D* body = stack->GetCharacter();
        ASSERT_NE(body, nullptr);
        const auto touch = [&](tbPhysicsComponentBox2D* solid, f32 nx, f32 ny) {
            body->OnContact(tbVector3(nx, ny, 0.0f), solid, solid->GetPrimaryShape().Get(),
                            body->GetPrimaryShape().Get());
        };
        touch(floor, 0.0f, 1.0f);
        if (c.ceiling) touch(ceiling, 0.0f, -1.0f);
        if (c.leftWall) touch(left, 1.0f, 0.0f);
        if (c.rightWall) touch(right, -1.0f, 0.0f);
        stack->Update(EnemyTestKit::kFrame);
        const bool crushed = (stack->GetDeathFlags() & EnemyEntity::kDeath_Crushed) != 0;
        EXPECT_EQ(crushed, c.crushed) << c.what;
        kit.Frames(3);
        EXPECT_EQ(watch.IsLeaving() || watch.IsDeleted(), c.crushed) << c.what;
        for (int32 i = 0; i < 3; ++i) {
            // A crush takes every block the stack held with it; otherwise they all stand.
            const bool gone = blocks[i].IsLeaving() || blocks[i].IsDeleted() ||
                              static_cast<EnemyTotemPiece*>(blocks[i].Get())->GetState() == EnemyEntity::kState_Death;
            EXPECT_EQ(gone, c.crushed) << c.what << " block " << i;
        }
        if (!c.crushed) {
            EXPECT_EQ(stack->GetSize(), 3) << c.what;
        }
    }
}

}  // namespace

}  // namespace EnemyTotemTests
