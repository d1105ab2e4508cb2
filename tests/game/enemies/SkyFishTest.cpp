// The sky fish school: who the lead builds by "COUNT" and "RED", the followers' time offsets and
// death delays, burning followers under a lead that never burns, the patrol's easing, one dive
// per fish toward a hero, the death cascade, and a school that outlives one of its fish.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "enemies/SkyFish.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"

namespace SkyFishTests {

namespace {

std::vector<SkyFish*> Followers(EnemyTestKit& kit, const SkyFish* lead) {
    tbActor* found[32] = {};
    const uint32 n = kit.Env().FindActorsByType(32, found, SkyFish::kTypeKey);
    std::vector<SkyFish*> out;
    for (uint32 i = 0; i < n; ++i) {
        auto* fish = static_cast<SkyFish*>(found[i]);
        if (fish != lead && fish->GetLeader() == lead) out.push_back(fish);
    }
    return out;
}

SkyFish* School(EnemyTestKit& kit, const EnemyTestKit::Properties& keys, const tbVector3& at = tbVector3(-10, 4, 0)) {
    SkyFish::Def def;
    def.facing = tbVector3(1, 1, 1);
    return kit.Spawn<SkyFish>(keys, at, def);
}

TEST(SkyFishRulesTest, ThePatrolEasesInAfterALegStartsAndOutPastItsEnd) {
    const f32 straight = 1.3f, turn = 0.2f;
    const struct {
        f32 countdown, factor;
    } cases[] = {{1.5f, 0.0f}, {1.4f, 0.5f}, {1.3f, 1.0f}, {0.6f, 1.0f}, {0.0f, 1.0f}, {-0.1f, 0.5f}, {-0.2f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(SkyFish::PatrolStepFactor(c.countdown, straight, turn), c.factor, 1e-4f) << c.countdown;
    }
    EXPECT_FLOAT_EQ(SkyFish::PatrolStepFactor(-1.0f, 0.0f, turn), 1.0f) << "straight swimmers never ease";
    EXPECT_FLOAT_EQ(SkyFish::PatrolStepFactor(1.0f, straight, 0.0f), 1.0f) << "no turn time, no easing";
}

TEST(SkyFishSceneTest, TheLeadBuildsItsSchoolByCountAndLeadIndex) {
    const struct {
        const char* count;
        const char* red;
        int32 leadIndex;
        std::set<int32> followers;
    } cases[] = {
        {"5", "2", 2, {0, 1, 3, 4}}, {"1", "0", 0, {}},
        {"0", nullptr, 0, {}},     // fewer than one is one, its lead drawn within it
        {"3", "3", 3, {0, 1, 2}},  // a lead past the school leaves every place to a follower
        {"4", "7", 7, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << (c.red ? c.red : "-"));
        EnemyTestKit kit(false);
        EnemyTestKit::Properties keys = {{"COUNT", c.count}};
        if (c.red) keys.push_back({"RED", c.red});
        SkyFish* lead = School(kit, keys);
        EXPECT_TRUE(lead->IsLead());
        EXPECT_EQ(lead->GetIndex(), c.leadIndex);
        std::set<int32> indices;
        for (SkyFish* fish : Followers(kit, lead)) {
            indices.insert(fish->GetIndex());
            EXPECT_FALSE(fish->IsLead());
            EXPECT_NEAR(fish->GetTimeOffset(), f32(fish->GetIndex()) * SkyFish::kDefaultTimeOffset, 1e-4f);
        }
        EXPECT_EQ(indices, c.followers);
        EXPECT_EQ(lead->GetFollowerCount(), int32(c.followers.size()));
    }
}

TEST(SkyFishSceneTest, BurningFollowersShrugOffFireAndTheLeadNeverBurns) {
    EnemyTestKit kit(false);
    SkyFish* lead = School(kit, {{"COUNT", "3"}, {"RED", "1"}, {"FIRE", ""}});
    const std::vector<SkyFish*> followers = Followers(kit, lead);
    ASSERT_EQ(followers.size(), 2u);
    EXPECT_FALSE(lead->IsFire());
    for (SkyFish* fish : followers) {
        EXPECT_TRUE(fish->IsFire());
        for (int32 type : {4, 40, 28}) EXPECT_EQ(fish->GetHitFlags(EnemyTestKit::Blow(type, tbVector3())), 0u) << type;
        EXPECT_NE(fish->GetHitFlags(EnemyTestKit::Blow(1, tbVector3())), 0u);
    }
    EXPECT_NE(lead->GetHitFlags(EnemyTestKit::Blow(4, tbVector3())), 0u);
}

TEST(SkyFishSceneTest, KeysThatWouldDivideByNothingAreIgnored) {
    EnemyTestKit kit(false);
    SkyFish* lead = School(kit, {{"COUNT", "1"},
                                 {"TYPE", "PATROL"},
                                 {"PATROL_TIME", "2"},
                                 {"SPEED", "0"},
                                 {"PATROL_WIDTH", "5"},
                                 {"DISTANCE_OFFSET", "3"},
                                 {"HEIGHT_CYCLE", "0"}});
    EXPECT_FLOAT_EQ(lead->GetPatrolTime(), 2.0f) << "a width means no time at no speed";
    EXPECT_FLOAT_EQ(lead->GetBobSpeed(), 0.0f) << "the patrol's own bob: 2 x 0 x 2 / 16";
    EXPECT_TRUE(std::isfinite(lead->GetTimeOffset()));
    kit.Frames(30);
    EXPECT_TRUE(std::isfinite(lead->GetPosition().x) && std::isfinite(lead->GetPosition().y));
}

TEST(SkyFishSceneTest, APatrollingSchoolTurnsAtItsLegsAndDivesOnceAtAHero) {
    EnemyTestKit kit;
    kit.AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
    SkyFish* lead = School(kit,
                           {{"COUNT", "3"},
                            {"RED", "0"},
                            {"TYPE", "PATROL"},
                            {"PATROL_TIME", "1.0"},
                            {"TURN_PLAYER", ""},
                            {"HEIGHT", "0"}},
                           tbVector3(-8.0f, 8.0f, 0.0f));
    std::vector<SkyFish*> school = Followers(kit, lead);
    school.push_back(lead);
    bool turned = false;
    const bool startedLeft = lead->IsFacingLeft();
    for (int32 i = 0; i < 480; ++i) {
        kit.Frames(1);
        if (lead->IsFacingLeft() != startedLeft) turned = true;
    }
    EXPECT_TRUE(turned) << "a patrol leg ends in a turn";
    for (SkyFish* fish : school) {
        EXPECT_EQ(fish->GetDiveCount(), 1) << fish->GetIndex() << ": each fish dives once, and only once";
        EXPECT_LT(fish->GetBase().y, 8.0f) << "its swim goes on from where the dive left it";
    }
}

TEST(SkyFishSceneTest, TheLeadsDeathTakesTheSchoolOneFishAfterAnother) {
    EnemyTestKit kit(false);
    SkyFish* lead = School(kit, {{"COUNT", "5"}, {"RED", "2"}});
    kit.Frames(2);
    const std::vector<SkyFish*> followers = Followers(kit, lead);
    ASSERT_EQ(followers.size(), 4u);
    std::vector<tbActorWatch> watches;
    for (SkyFish* fish : followers) watches.emplace_back(fish);
    lead->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, lead->GetPosition() - tbVector3(1, 0, 0)), 0);
    kit.Frames(2);
    for (SkyFish* fish : followers) {
        EXPECT_EQ(fish->GetState(), SkyFish::kState_DeathShake) << fish->GetIndex();
        EXPECT_NEAR(fish->GetDeathDelay(), std::fabs(f32(fish->GetIndex() - 2)) * 0.1f, 1e-4f);
    }
    // The two next to the lead go first, the two at the ends a tenth of a second later.
    kit.RunFor(0.15f);
    for (size_t i = 0; i < followers.size(); ++i) {
        const bool near = std::abs(followers[i]->GetIndex() - 2) == 1;
        const bool dying = watches[i].IsLeaving() || followers[i]->GetState() == EnemyEntity::kState_Death;
        EXPECT_EQ(dying, near) << followers[i]->GetIndex();
    }
}

TEST(SkyFishSceneTest, ASchoolOutlivesAGoneFishAndFollowersOutliveTheirLead) {
    EnemyTestKit kit(false);
    SkyFish* lead = School(kit, {{"COUNT", "3"}, {"RED", "1"}});
    std::vector<SkyFish*> followers = Followers(kit, lead);
    ASSERT_EQ(followers.size(), 2u);
    delete followers[0];
    EXPECT_EQ(lead->GetFollowerCount(), 1);
    kit.Frames(2);
    delete lead;
    EXPECT_EQ(followers[1]->GetLeader(), nullptr);
    kit.Frames(2);
    followers[1]->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, followers[1]->GetPosition()), 0);
    kit.Frames(2);
    EXPECT_EQ(followers[1]->GetState(), EnemyEntity::kState_Death) << "and dies on its own";
}

}  // namespace

}  // namespace SkyFishTests
