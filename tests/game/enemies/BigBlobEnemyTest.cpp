// The big blob: its hit answers by type, kind, side of origin and flags; the armoured front's
// reaction; the sequence pairs that swap with the kind; the burst into four small blobs with
// their places (a blocked spot falls back to the centre), speeds and inherited spawn point; the
// kill flag that forbids the burst; the drill after a downward kill.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackShape.h"
#include "effects/DebrisEffect.h"
#include "enemies/BigBlobEnemy.h"
#include "enemies/BlobEnemy.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"

namespace BigBlobEnemyTests {

namespace {

constexpr int32 kGooBlob = 96, kGooDrip = 97;

class BigBlobEnemyTest : public ::testing::Test {
protected:
    std::vector<BlobEnemy*> SmallBlobs() {
        std::vector<BlobEnemy*> blobs;
        m_kit.Env().GetRegistry(gkEnv::kRegistry_Blobs).ForEach<BlobBase>([&](BlobBase* b) {
            blobs.push_back(static_cast<BlobEnemy*>(b));
        });
        return blobs;
    }
    std::vector<DebrisEffect*> Goo(int32 anim) {
        std::vector<DebrisEffect*> pieces;
        for (DebrisEffect* piece : tbRootChildren::LiveOfClass<DebrisEffect>(m_kit.Env())) {
            if (piece->GetAnimIndex() == anim) pieces.push_back(piece);
        }
        return pieces;
    }
    EnemyTestKit m_kit;
};

TEST_F(BigBlobEnemyTest, HitAnswersByTypeKindSideAndFlags) {
    // Both face left (a positive extent x): their front is the left.
    BigBlobEnemy* normal = m_kit.Spawn<BigBlobEnemy>({}, tbVector3(-8, 0, 0), tbVector3(1, 1, 1));
    BigBlobEnemy* flame = m_kit.Spawn<BigBlobEnemy>({{"TYPE", "flame"}}, tbVector3(8, 0, 0), tbVector3(1, 1, 1));
    m_kit.Frames(2);
    ASSERT_TRUE(normal->IsFacingLeft());
    ASSERT_TRUE(flame->IsFlame());
    AttackShape body(nullptr, nullptr);
    constexpr uint32 kHurt = 1, kArmour = 2;
    const struct {
        BigBlobEnemy* blob;
        int32 type;
        f32 originX;  // from the blob's centre
        uint32 shapeMask;
        uint64 flags;
        uint32 answer;  // kHurt: the base's answer with 0x800000; kArmour; or the value itself + 0x100
    } cases[] = {
        {normal, 4, -2.0f, 0, 0, 0x100 + 65}, {normal, 40, -2.0f, 0, 0, 0x100 + 65},
        {flame, 4, 2.0f, 0, 0, 0x100},        {flame, 40, 2.0f, 0, 0, 0x100},
        {normal, 1, -1.0f, 0, 0, kArmour},    {normal, 1, 1.0f, 0, 0, kHurt},
        {normal, 1, -0.5f, 0, 0, kHurt},      {normal, 1, -1.0f, 0, 0x400, kHurt},
        {flame, 1, -1.0f, 0, 0, kArmour},     {flame, 1, 1.0f, 0, 0, kHurt},
        {normal, 1, 1.0f, 0x1, 0, 0x100},     {normal, 1, -1.0f, 0x1, 0x20, kArmour},
        {normal, 7, 1.0f, 0x1, 0, kHurt},     {normal, 1, 1.0f, 0x2, 0, kHurt},
    };
    for (const auto& c : cases) {
        AttackData attack = EnemyTestKit::Blow(c.type, c.blob->GetPosition() + tbVector3(c.originX, 0.5f, 0.0f));
        if (c.shapeMask) {
            body.SetMask(c.shapeMask);
            attack.SetSourceShape(&body);
        }
        attack.SetFlags(c.flags);
        const uint32 base = c.blob->EnemyEntity::GetHitFlags(attack);
        const uint32 expected = c.answer == kHurt     ? base | 0x800000u
                                : c.answer == kArmour ? BigBlobEnemy::kArmouredAnswer
                                                      : c.answer - 0x100;
        EXPECT_EQ(c.blob->GetHitFlags(attack), expected)
            << "type " << c.type << " origin " << c.originX << " mask " << c.shapeMask << " flags " << c.flags
            << " flame " << c.blob->IsFlame();
    }
}

TEST_F(BigBlobEnemyTest, ArmourPlaysTheHitOfItsKindAndFireSwapsThePlayingPair) {
    BigBlobEnemy* big = m_kit.Spawn<BigBlobEnemy>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    m_kit.Frames(2);
    big->OnInvulnerabilityHit(EnemyTestKit::Blow(1, big->GetPosition() - tbVector3(1, 0, 0), 1.0f));
    EXPECT_TRUE(big->GetAnim()->IsPlaying("hit"));
    big->Ignite();
    EXPECT_TRUE(big->GetAnim()->IsPlaying("hitFlame")) << "the hit goes on burning";
    EXPECT_EQ(big->GetKindPalette(), BigBlobEnemy::kPaletteFlame);
    m_kit.Frames(30);
    EXPECT_TRUE(big->GetAnim()->IsPlaying("idleFlame")) << "a finished hit returns to the idle of its kind";
    big->Extinguish();
    EXPECT_FALSE(big->IsFlame());
    EXPECT_TRUE(big->GetAnim()->IsPlaying("idle"));
    EXPECT_EQ(big->GetKindPalette(), BigBlobEnemy::kPaletteNormal);
    EXPECT_EQ(m_kit.Env().GetRegistry(gkEnv::kRegistry_BigBlobs).GetSize(), 1);
    const tbShape box = big->GetDefenseBox();
    EXPECT_GT(box.GetMax().x - box.GetMin().x, 0.0f) << "gas burners test this box";
}

TEST_F(BigBlobEnemyTest, BurstPlacesAndThrowsFourSmallBlobs) {
    BigBlobEnemy* big = m_kit.Spawn<BigBlobEnemy>({{"TYPE", "flame"}}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    m_kit.Frames(2);
    big->GetSpawnPoint()->SetFlag(true);
    const tbVector3 c = big->GetPosition();
    // A block on the spot of the lower right blob.
    m_kit.AddSolid(1.0f, 2.2f, c.y - 0.2f, c.y + 0.2f);
    big->SplitIntoBlobs();
    const std::vector<BlobEnemy*> blobs = SmallBlobs();
    ASSERT_EQ(blobs.size(), 4u);
    EXPECT_EQ(Goo(kGooBlob).size(), 8u) << "two goo blobs a small blob";
    const struct {
        f32 dx, dy, vx;
    } expected[] = {{-1.6f, 0.0f, -10.0f}, {0.0f, 0.0f, 10.0f}, {-1.12f, 0.8f, -10.0f}, {1.12f, 0.8f, 10.0f}};
    for (size_t i = 0; i < 4; ++i) {
        BlobEnemy* b = blobs[i];
        EXPECT_NEAR(b->GetPosition().x, c.x + expected[i].dx, 0.05f) << i;
        // Placed by its feet: its centre stands half its height above the spot.
        EXPECT_NEAR(b->GetPosition().y, c.y + expected[i].dy + BlobEnemy::kHalfY, 0.05f) << i;
        EXPECT_NEAR(b->GetVelocity().x, expected[i].vx, 0.01f) << i;
        EXPECT_NEAR(b->GetVelocity().y, 8.0f, 0.01f) << i;
        EXPECT_TRUE(b->IsFlame()) << "of the big blob's kind";
        EXPECT_EQ(b->GetSpawnPoint(), big->GetSpawnPoint()) << "they keep the big blob's spawn point";
        EXPECT_NE(b->GetEnemyFlags() & EnemyEntity::kEnemyFlag_AlwaysMoney, 0u);
        EXPECT_GT(b->GetNoHitTime(), 0.0f);
        EXPECT_EQ(b->GetState(), BlobEnemy::kState_Hop);
    }
    big->SplitIntoBlobs();
    EXPECT_EQ(SmallBlobs().size(), 4u) << "a blob bursts once";
}

TEST_F(BigBlobEnemyTest, KillsThrowTheSmallBlobsByTheBlow) {
    const struct {
        int32 type;
        uint64 flags;
        f32 originX;
        f32 vx0, vx1;
        size_t count;
    } cases[] = {
        {1, 0, 2.0f, -10.0f, 10.0f, 4},      // a plain kill spreads them
        {34, 0x2, 2.0f, -10.0f, -15.0f, 4},  // the king's blow from the right throws them left
        {34, 0x2, -0.5f, 10.0f, 15.0f, 4},   // and from the left, right
        {1, 0x200, 2.0f, 0.0f, 0.0f, 0},     // this kill leaves nothing
    };
    f32 x = -12.0f;
    for (const auto& k : cases) {
        BigBlobEnemy* big = m_kit.Spawn<BigBlobEnemy>({}, tbVector3(x, 0, 0), tbVector3(1, 1, 1));
        x += 8.0f;
        m_kit.Frames(2);
        const size_t before = SmallBlobs().size();
        AttackData blow =
            EnemyTestKit::Blow(k.type, big->GetPosition() + tbVector3(k.originX, 0, 0), 1.0f, 10.0f, k.flags);
        big->OnKilled(blow);
        EXPECT_EQ(big->GetStateComponent().GetPendingState(), EnemyEntity::kState_Death);
        m_kit.Frames(1);
        const std::vector<BlobEnemy*> all = SmallBlobs();
        ASSERT_EQ(all.size() - before, k.count) << k.type << " flags " << k.flags;
        for (size_t i = 0; i < k.count; ++i) {
            EXPECT_NEAR(all[before + i]->GetVelocity().x, (i % 2) ? k.vx1 : k.vx0, 0.6f) << k.type << " blob " << i;
        }
    }
}

TEST_F(BigBlobEnemyTest, ASecondHopFacingAwayTurnsFirstThenHopsAgain) {
    m_kit.AddHero(tbVector3(-12.0f, 0.0f, 0.0f));
    // Placed with a negative extent it faces right, away from the hero.
    BigBlobEnemy* big = m_kit.Spawn<BigBlobEnemy>({}, tbVector3(2, 0, 0), tbVector3(-1, 1, 1));
    tbActorWatch watch(big);
    m_kit.Frames(2);
    ASSERT_TRUE(big->IsFacingRight());
    big->GetStateComponent().SetState(BigBlobEnemy::kBigBlob_Hop);
    m_kit.Frames(1);
    EXPECT_NEAR(big->GetVelocity().x, 0.0f, 1e-3f) << "the first hop goes straight up";
    int32 frames = 0;
    while (!watch.IsDeleted() && big->GetState() != BigBlobEnemy::kBigBlob_Turn && frames < 120) {
        m_kit.Frames(1);
        ++frames;
    }
    ASSERT_EQ(big->GetState(), BigBlobEnemy::kBigBlob_Turn) << "landing facing away it turns instead of hopping";
    EXPECT_EQ(big->GetReturnState(), BigBlobEnemy::kBigBlob_Hop);
    EXPECT_TRUE(big->GetAnim()->IsPlaying("turn"));
    for (frames = 0; big->GetState() == BigBlobEnemy::kBigBlob_Turn && frames < 60; ++frames) m_kit.Frames(1);
    EXPECT_EQ(big->GetState(), BigBlobEnemy::kBigBlob_Hop);
    EXPECT_TRUE(big->IsFacingLeft()) << "leaving the turn flips it";
    EXPECT_NEAR(big->GetVelocity().x, 0.0f, 1e-3f) << "and it starts over with a first hop";
}

TEST_F(BigBlobEnemyTest, ADownwardKillDrillsThenBursts) {
    BigBlobEnemy* big = m_kit.Spawn<BigBlobEnemy>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    tbActorWatch watch(big);
    m_kit.Frames(2);
    const tbVector3 origin = big->GetPosition() + tbVector3(0, 2, 0);
    big->OnKilled(EnemyTestKit::Blow(4, origin, 1.0f, 10.0f));
    const std::vector<DebrisEffect*> struck = Goo(kGooBlob);
    ASSERT_EQ(struck.size(), 1u) << "the blow splashes one goo blob";
    EXPECT_NEAR(struck[0]->GetPosition().y, origin.y - 1.4f, 1e-4f);
    m_kit.Frames(1);
    ASSERT_EQ(big->GetState(), BigBlobEnemy::kBigBlob_Drill);
    EXPECT_TRUE(big->GetAnim()->IsPlaying("drill"));
    m_kit.RunFor(0.5f);
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_FALSE(Goo(kGooDrip).empty()) << "the drill throws goo drips";
    EXPECT_EQ(SmallBlobs().size(), 0u) << "it drills for its hurt flash first";
    m_kit.RunFor(0.5f);
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
    EXPECT_EQ(SmallBlobs().size(), 4u);
}

}  // namespace

}  // namespace BigBlobEnemyTests
