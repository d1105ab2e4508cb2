// The mole minion: its glance answers by the blow's side and attack type, its six-shot bursts
// (ball kinds 3 and 2 by turns, 0.05 s apart) alternating with its thrusts, and the fire
// variant that shoots until struck and then holds its thrust until a player comes near or 1 s.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "enemies/GryphonProjectile.h"
#include "enemies/MoleMinion.h"
#include "framework/gkEnv.h"
#include "tbRootChildren.h"
#include "tbTestFrame.h"

namespace MoleMinionTests {

TEST(MoleMinionTest, GlancesByTheBlowsSideAndType) {
    // The minion faces right at x 0; `from` is the blow's origin x.
    const struct {
        f32 from;
        int32 type;
        uint32 answer;
    } cases[] = {
        {-4.0f, 1, MoleMinion::kGlance},
        {-4.0f, 26, 0x45},
        {-4.0f, 34, 0x45},
        {-4.0f, 39, 0x45},
        {-2.0f, 1, 0x45},
        {4.0f, 1, 0x45},
        {2.0f, 4, 0},
        {4.0f, 4, 0x45},
        {2.5f, 40, 0},
        {-4.0f, 4, MoleMinion::kGlance},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        auto* mole = kit.Spawn<MoleMinion>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
        kit.Frames(1);
        EXPECT_EQ(mole->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3(c.from, 3.0f, 0.0f))), c.answer)
            << "type " << c.type << " from " << c.from;
    }
}

TEST(MoleMinionTest, ItAlternatesSixShotBurstsWithThrusts) {
    EnemyTestKit kit;
    kit.AddHero(tbVector3(-12.0f, 0.0f, 0.0f));
    auto* mole = kit.Spawn<MoleMinion>({}, tbVector3(6.0f, 0.0f, 0.0f), tbVector3(-1, 1, 1));
    std::vector<int32> attacks;
    std::vector<int32> kinds;
    std::vector<f32> shotTimes;
    int32 state = mole->GetState();
    for (int32 frame = 1; frame <= 60 * 12 && attacks.size() < 4; ++frame) {
        kit.Frames(1);
        const std::vector<GryphonProjectile*> shots = tbRootChildren::OfClass<GryphonProjectile>(kit.Env());
        for (size_t i = kinds.size(); i < shots.size(); ++i) {
            kinds.push_back(shots[i]->GetMode());
            shotTimes.push_back(frame * kFrame);
        }
        if (mole->GetState() == state) continue;
        state = mole->GetState();
        if (state != MoleMinion::kMoleState_Idle) attacks.push_back(state);
    }
    ASSERT_GE(attacks.size(), 4u);
    EXPECT_EQ(attacks[0], MoleMinion::kMoleState_Shoot);
    EXPECT_EQ(attacks[1], MoleMinion::kMoleState_Thrust);
    EXPECT_EQ(attacks[2], MoleMinion::kMoleState_Shoot);
    ASSERT_GE(kinds.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(kinds[i], i % 2 == 0 ? 3 : 2) << "shot " << i;
    for (size_t i = 1; i < 6; ++i) EXPECT_NEAR(shotTimes[i] - shotTimes[i - 1], 0.05f, 1.5f * kFrame) << i;
}

TEST(MoleMinionTest, TheFireVariantShootsUntilStruckThenHoldsItsThrust) {
    EnemyTestKit kit;
    kit.AddHero(tbVector3(-18.0f, 0.0f, 0.0f));
    auto* mole = kit.Spawn<MoleMinion>({{"FIRE", "1"}}, tbVector3(6.0f, 0.0f, 0.0f), tbVector3(-1, 1, 1));
    EXPECT_TRUE(mole->IsFire());
    bool thrust = false;
    for (int32 i = 0; i < 60 * 6; ++i) {
        kit.Frames(1);
        thrust = thrust || mole->GetState() == MoleMinion::kMoleState_Thrust;
    }
    EXPECT_FALSE(thrust) << "it only shoots";
    mole->OnDamaged(EnemyTestKit::Blow(1, tbVector3(4.0f, 3.0f, 0.0f), 1.0f, 0.5f));
    kit.Frames(2);
    EXPECT_EQ(mole->GetState(), MoleMinion::kMoleState_ReadyThrust);
    EXPECT_TRUE(mole->IsWaitingForTarget());
    int32 frames = 0;
    while (mole->IsWaitingForTarget() && frames < 200) {
        kit.Frames(1);
        ++frames;
    }
    EXPECT_NEAR((frames + 2) * kFrame, 1.0f, 2.5f * kFrame) << "1 s with no player near";
}

}  // namespace MoleMinionTests
