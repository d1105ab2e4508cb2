// The loose skeleton head: its hit answers, a struck head's bounces off walls up to the shatter
// (a heavy one never breaks there), its landing by type, and its removal in a pit.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "enemies/SkeletonHead.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace SkeletonHeadTests {

/// A head facing right, unflipped, in `palette` and of `type`.
SkeletonHead::Def HeadDef(int32 palette, int32 type) {
    SkeletonHead::Def def;
    def.palette = palette;
    def.type = type;
    return def;
}

TEST(SkeletonHeadHitTest, AnswersByAttackTypeHeadAndCampaign) {
    using H = SkeletonHead;
    const struct {
        int32 head, attack;
        bool flagged, king;
        uint32 answer;
    } cases[] = {
        {H::kHead_Normal, 5, false, false, 257},      {H::kHead_Normal, 20, false, false, 257},
        {H::kHead_Normal, 1, false, false, 0},        {H::kHead_Normal, 1, false, true, 257},
        {H::kHead_Normal, 7, true, false, 257},       {H::kHead_Normal, 4, false, false, 33},
        {H::kHead_Heavy, 40, false, false, 33},       {H::kHead_Heavy, 4, false, true, 65},
        {H::kHead_Normal, 34, false, false, 0x40001}, {H::kHead_Heavy, 35, false, false, 65},
        {H::kHead_Unbreakable, 12, false, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(H::HitFlagsFor(c.head, c.attack, c.flagged, c.king), c.answer)
            << "head " << c.head << " attack " << c.attack << (c.king ? " king" : "");
    }
}

TEST(SkeletonHeadTest, AStruckHeadBouncesBetweenWallsUntilItShattersUnlessHeavy) {
    for (const int32 type : {SkeletonHead::kHead_Normal, SkeletonHead::kHead_Heavy}) {
        EnemyTestKit kit(false);
        // A narrow shaft with a high floor: the head keeps striking the walls on its way down.
        kit.AddSolid(-4.0f, -3.0f, -12.0f, 12.0f);
        kit.AddSolid(3.0f, 4.0f, -12.0f, 12.0f);
        kit.AddSolid(-4.0f, 4.0f, -14.0f, -11.0f);
        auto* head = kit.Spawn<SkeletonHead>({}, tbVector3(0.0f, 8.0f, 0.0f), HeadDef(48, type));
        tbActorWatch watch(head);
        kit.Frames(1);
        head->OnDamaged(EnemyTestKit::Blow(1, tbVector3(-1.0f, 8.0f, 0.0f), 1.0f));
        EXPECT_EQ(head->GetBounces(), 0);
        int32 most = 0;
        for (int32 i = 0; i < 60 * 4 && !watch.IsLeaving() && !watch.IsDeleted(); ++i) {
            kit.Frames(1);
            if (!watch.IsLeaving() && !watch.IsDeleted()) most = head->GetBounces();
        }
        if (type == SkeletonHead::kHead_Normal) {
            EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted()) << "shattered";
            EXPECT_EQ(most, SkeletonHead::kShatterBounces - 1) << "the fifth wall breaks it";
        } else {
            EXPECT_FALSE(watch.IsLeaving() || watch.IsDeleted()) << "a heavy head never breaks on walls";
            EXPECT_LE(most, 2) << "walls do not count for it; only its landings do";
        }
    }
}

TEST(SkeletonHeadTest, LandingsByType) {
    const struct {
        int32 type;
        bool struck, breaks;
    } cases[] = {
        {SkeletonHead::kHead_Normal, false, false},
        {SkeletonHead::kHead_Normal, true, true},
        {SkeletonHead::kHead_Unbreakable, true, false},
        {SkeletonHead::kHead_Heavy, true, false},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        auto* head = kit.Spawn<SkeletonHead>({}, tbVector3(0.0f, 4.0f, 0.0f), HeadDef(48, c.type));
        tbActorWatch watch(head);
        kit.Frames(1);
        if (c.struck) head->OnDamaged(EnemyTestKit::Blow(1, tbVector3(-1.0f, 4.0f, 0.0f), 1.0f));
        kit.RunFor(3.0f);
        const bool gone = watch.IsLeaving() || watch.IsDeleted();
        EXPECT_EQ(gone, c.breaks) << "type " << c.type << (c.struck ? " struck" : " dropped");
        if (!gone) {
            EXPECT_NEAR(head->GetVelocity().x, 0.0f, 0.01f) << "it comes to rest, type " << c.type;
            EXPECT_EQ(head->GetCombat().GetAttackMask(), 0u) << "at rest it strikes no enemy";
        }
    }
}

TEST(SkeletonHeadTest, ASpawnPointPicksTheTypeAndPalette) {
    EnemyTestKit kit;
    auto* plain = kit.Spawn<SkeletonHead>({{"NAME", "x"}}, tbVector3(0, 1, 0), HeadDef(7, 3));
    auto* unbreakable = kit.Spawn<SkeletonHead>({{"TYPE", "UNBREAKABLE"}}, tbVector3(4, 1, 0), HeadDef(7, 0));
    auto* heavy = kit.Spawn<SkeletonHead>({{"TYPE", "HEAVY"}}, tbVector3(8, 1, 0), HeadDef(7, 0));
    EXPECT_EQ(plain->GetHeadType(), SkeletonHead::kHead_Normal);
    EXPECT_EQ(plain->GetPalette(), 48);
    EXPECT_EQ(unbreakable->GetHeadType(), SkeletonHead::kHead_Unbreakable);
    EXPECT_EQ(unbreakable->GetPalette(), 33);
    EXPECT_NE(unbreakable->GetCombat().GetAttackData().GetFlags() & 0x20000, 0u);
    EXPECT_EQ(heavy->GetHeadType(), SkeletonHead::kHead_Heavy);
}

}  // namespace SkeletonHeadTests
