// The small blob: its hit answers by attack type, kind, source shape and flags; a lava drop's
// touch that lights it; goo and watery targets that put it out; the two hops of a hop; the fall
// out of the room; the placed facing and the keys.
#include <gtest/gtest.h>

#include <memory>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackShape.h"
#include "enemies/BlobEnemy.h"
#include "tbActorWatch.h"

namespace BlobEnemyTests {

namespace {

class BlobEnemyTest : public ::testing::Test {
protected:
    EnemyTestKit m_kit;
};

TEST_F(BlobEnemyTest, HitAnswersByTypeKindSourceAndFlags) {
    BlobEnemy* normal =
        m_kit.Spawn<BlobEnemy>({}, tbVector3(-4, 0, 0), tbVector3(1, 1, 1), BlobEnemy::kBlobType_Normal);
    BlobEnemy* flame = m_kit.Spawn<BlobEnemy>({{"TYPE", "flame"}}, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0);
    BlobEnemy* calm = m_kit.Spawn<BlobEnemy>({{"NOEXPLOSION", ""}}, tbVector3(4, 0, 0), tbVector3(1, 1, 1), 0);
    m_kit.Frames(2);
    ASSERT_TRUE(flame->IsFlame());
    EXPECT_TRUE(calm->IgnoresExplosions());
    AttackShape body(nullptr, nullptr);
    const struct {
        BlobEnemy* blob;
        int32 type;
        f32 above;
        uint32 shapeMask;  // 0: no source shape
        uint64 flags;
        bool fromPlayer;
        bool hurt;
    } cases[] = {
        {normal, 1, 0.0f, 0, 0, false, true},                                               // a plain blow
        {normal, 1, 0.0f, 0x1, 0, false, false},                                            // a body's touch
        {normal, 1, 0.0f, 0x401, 0, false, false}, {normal, 1, 0.0f, 0x2, 0, false, true},  // a shape of another kind
        {normal, 7, 0.0f, 0x1, 0, false, true},                                             // explosions always reach
        {normal, 1, 0.0f, 0x1, 0x20, false, true},                                          // and so do flagged blows
        {normal, 4, 0.0f, 0, 0, false, true},      {flame, 4, 0.0f, 0, 0, false, false},
        {flame, 28, 0.0f, 0, 0, false, false},     {flame, 40, 1.0f, 0, 0, false, false},
        {flame, 40, 0.2f, 0, 0, false, true},      {flame, 1, 0.0f, 0, 0, false, true},
        {calm, 7, 0.0f, 0, 0, false, false},       {calm, 7, 0.0f, 0, 0, true, true},
        {normal, 7, 0.0f, 0, 0, false, true},
    };
    for (const auto& c : cases) {
        AttackData attack = EnemyTestKit::Blow(c.type, c.blob->GetPosition() + tbVector3(0.0f, c.above, 0.0f));
        if (c.shapeMask) {
            body.SetMask(c.shapeMask);
            attack.SetSourceShape(&body);
        }
        attack.SetFlags(c.flags);
        if (c.fromPlayer) attack.SetPlayerIndex(0);
        const uint32 base = c.blob->EnemyEntity::GetHitFlags(attack);
        ASSERT_NE(base, 0u);
        EXPECT_EQ(c.blob->GetHitFlags(attack), c.hurt ? base : 0u)
            << "type " << c.type << " mask " << c.shapeMask << " flags " << c.flags << " flame " << c.blob->IsFlame();
    }
    normal->SetNoHitTime(0.1f);
    EXPECT_EQ(normal->GetHitFlags(EnemyTestKit::Blow(1, normal->GetPosition())), 0u)
        << "a fresh burst blob is untouchable";
    m_kit.Frames(7);
    EXPECT_NE(normal->GetHitFlags(EnemyTestKit::Blow(1, normal->GetPosition())), 0u);
}

TEST_F(BlobEnemyTest, LavaLightsANormalBlobAndGooOrAWateryTargetPutsItOut) {
    BlobEnemy* blob = m_kit.Spawn<BlobEnemy>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0);
    m_kit.Frames(2);
    ASSERT_TRUE(blob->GetAnim()->IsPlaying("idle"));
    auto lava = std::make_unique<tbActor>(&m_kit.Env(), nullptr);
    lava->SetTypeKey(BlobBase::kLavaDropTypeKey);
    AttackShape body(nullptr, nullptr);
    body.SetMask(0x1);
    AttackData touch = EnemyTestKit::Blow(1, blob->GetPosition());
    touch.SetSourceShape(&body);
    touch.SetAttacker(lava.get());
    EXPECT_EQ(blob->GetHitFlags(touch), 0u) << "lava does not hurt it";
    EXPECT_TRUE(blob->IsFlame());
    EXPECT_EQ(blob->GetKindPalette(), BlobEnemy::kPaletteFlame);
    EXPECT_TRUE(blob->GetAnim()->IsPlaying("idleFlamey"));
    EXPECT_STREQ(blob->GetIdleSequenceName(), "idleFlamey");

    CombatCore watery(nullptr);
    watery.Init(&m_kit.Env(), nullptr, 1.0f, 0x402, 0);
    blob->OnAttackLanded(&watery, 0);
    EXPECT_FALSE(blob->IsFlame()) << "a watery target douses it";
    EXPECT_EQ(blob->GetKindPalette(), BlobEnemy::kPaletteNormal);
    EXPECT_TRUE(blob->GetAnim()->IsPlaying("idle"));
    blob->Extinguish();
    EXPECT_FALSE(blob->IsFlame()) << "putting a normal blob out changes nothing";
    blob->Ignite();
    blob->Ignite();
    EXPECT_TRUE(blob->IsFlame());

    // Goo under its feet puts it out.
    m_kit.AddSolid(-3.0f, 3.0f, -0.5f, 0.5f, BlobBase::kGooCategory);
    blob->SetPosition(tbVector3(0.0f, 1.5f, 0.0f));
    for (int32 i = 0; i < 60 && blob->IsFlame(); ++i) m_kit.Frames(1);
    EXPECT_FALSE(blob->IsFlame());
}

TEST_F(BlobEnemyTest, AHopFromIdleLandsIntoASecondHopAtTheTarget) {
    m_kit.AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    BlobEnemy* blob = m_kit.Spawn<BlobEnemy>({}, tbVector3(0, 0, 0), tbVector3(-1, 1, 1), 0);
    tbActorWatch watch(blob);
    m_kit.Frames(2);
    blob->GetStateComponent().SetState(BlobEnemy::kState_Hop);
    m_kit.Frames(1);
    ASSERT_EQ(blob->GetState(), BlobEnemy::kState_Hop);
    const f32 strength = blob->GetHopStrength();
    EXPECT_NEAR(blob->GetVelocity().x, 0.0f, 1e-3f) << "the first hop goes straight up";
    EXPECT_NEAR(blob->GetVelocity().y, strength + 6.0f, 0.6f);
    int32 frames = 0;
    while (!watch.IsDeleted() && blob->GetStateComponent().GetPreviousState() != BlobEnemy::kState_Hop &&
           frames < 120) {
        m_kit.Frames(1);
        ++frames;
    }
    ASSERT_EQ(blob->GetStateComponent().GetPreviousState(), BlobEnemy::kState_Hop) << "landing forces the second hop";
    EXPECT_TRUE(blob->IsFacingLeft()) << "toward the hero";
    EXPECT_NEAR(blob->GetVelocity().x, -(4.0f * strength + 5.0f), 0.6f);
    EXPECT_NEAR(blob->GetVelocity().y, 8.0f, 0.6f);
}

TEST_F(BlobEnemyTest, AFreshBlobReactsAtOnceThenIdlesTwoAndAHalfSeconds) {
    m_kit.AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
    BlobEnemy* near = m_kit.Spawn<BlobEnemy>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0);
    BlobEnemy* far = m_kit.Spawn<BlobEnemy>({}, tbVector3(15, 0, 0), tbVector3(1, 1, 1), 0);
    near->SetMoveTimer(3.0f);
    far->SetMoveTimer(3.0f);
    m_kit.Frames(2);
    EXPECT_EQ(near->GetState(), BlobEnemy::kState_Approach) << "a target within 14 at its first update";
    EXPECT_EQ(far->GetState(), BlobEnemy::kState_Idle);
    // Back in idle it waits before reacting again, unless its timer runs out: then it wanders.
    near->GetStateComponent().SetState(BlobEnemy::kState_Idle);
    near->SetMoveTimer(10.0f);
    m_kit.RunFor(2.0f);
    EXPECT_EQ(near->GetState(), BlobEnemy::kState_Idle);
    m_kit.RunFor(0.6f);
    EXPECT_NE(near->GetState(), BlobEnemy::kState_Idle);
    far->SetMoveTimer(0.0f);
    m_kit.Frames(1);
    EXPECT_EQ(far->GetState(), BlobEnemy::kState_Wander);
}

TEST_F(BlobEnemyTest, PlacementKeysAndFacing) {
    BlobEnemy* right =
        m_kit.Spawn<BlobEnemy>({{"NOCONVEYER", ""}, {"HOPMUCH", ""}}, tbVector3(-4, 0, 0), tbVector3(-1, 1, 1), 0);
    BlobEnemy* left = m_kit.Spawn<BlobEnemy>({{"TYPE", "odd"}}, tbVector3(4, 0, 0), tbVector3(1, 1, 1), 2);
    EXPECT_TRUE(right->IsFacingRight());
    EXPECT_TRUE(left->IsFacingLeft()) << "a positive spawn scale faces it left";
    EXPECT_FALSE(right->RidesConveyors());
    EXPECT_TRUE(right->HopsMuch());
    EXPECT_TRUE(left->RidesConveyors());
    EXPECT_TRUE(left->IsFlame()) << "an unknown TYPE keeps the kind it was built with";
    EXPECT_EQ(right->GetTypeKey(), BlobEnemy::kTypeKey);
    EXPECT_NE(right->GetEnemyFlags() & EnemyEntity::kEnemyFlag_Jolts, 0u);
    EXPECT_EQ(m_kit.Env().GetRegistry(gkEnv::kRegistry_Blobs).GetSize(), 2) << "gas burners find both";
}

TEST_F(BlobEnemyTest, AHopBelowTheRoomKillsIt) {
    BlobEnemy* blob = m_kit.Spawn<BlobEnemy>({}, tbVector3(0, -14.0f, 0), tbVector3(1, 1, 1), 0);
    tbActorWatch watch(blob);
    blob->GetStateComponent().SetState(BlobEnemy::kState_Hop);
    m_kit.Frames(2);
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(blob->GetState(), EnemyEntity::kState_Death);
}

}  // namespace

}  // namespace BlobEnemyTests
