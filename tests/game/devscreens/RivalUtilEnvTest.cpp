// The rival assignment screen on small tables: enumeration, scores and ranking, paging, an
// inconsistent table, and the stop at the record limit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "MenuTestScope.h"
#include "devscreens/RivalUtilEnv.h"
#include "tbLogCapture.h"
#include "text/tbTextComponent.h"

namespace RivalUtilEnvTests {

namespace {

using Rival = BattleSettings::RivalRecord;
constexpr int32 kNone = BattleSettings::kNoCandidate;

class RivalUtilEnvTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(RivalUtilEnvTest, SmallTableIsEnumeratedScoredAndRanked) {
    // Slot 0 (fighter 0) may get 1 or 2, slot 1 (fighter 1) 0 or 2, slot 2 (fighter 2) 0 or 1.
    const Rival table[] = {
        {0, 0, 1, {1, 2, kNone, kNone, kNone}},
        {1, 1, 2, {0, 2, kNone, kNone, kNone}},
        {2, 2, 0, {0, 1, kNone, kNone, kNone}},
    };
    RivalUtilEnv env(table, 3);
    EXPECT_EQ(env.GetCombinationTotal(), 8u);
    EXPECT_TRUE(env.IsConsistent());
    // Only the two cyclic assignments use each fighter once.
    ASSERT_EQ(env.GetRecordCount(), 2);
    // 1->... : slot 0 takes 1 (position 0: 8, bonus: its 1 + 1 == fighter 1's 2: +5),
    // slot 1 takes 2 (position 1: 6, 2 + 1 != 0), slot 2 takes 0 (position 0: 8, 0 + 1 == 1: +5).
    const RivalUtilEnv::Record& best = env.GetRecord(0);
    EXPECT_EQ(best.fighter[0], 1);
    EXPECT_EQ(best.fighter[1], 2);
    EXPECT_EQ(best.fighter[2], 0);
    EXPECT_EQ(best.total, 8 + 5 + 6 + 8 + 5);
    EXPECT_EQ(best.bonus[0], 1);
    EXPECT_EQ(best.bonus[1], 0);
    const RivalUtilEnv::Record& second = env.GetRecord(1);
    EXPECT_EQ(second.total, 6 + 8 + 6);
    EXPECT_GE(best.total, second.total);

    EXPECT_STREQ(env.GetSummary()->GetText(), "Score 32\nView Combos 1 / 2 (valid 1 - 8 Total)\n");
    EXPECT_STREQ(env.GetRowText(1, 2)->GetText(), "2");
    EXPECT_STREQ(env.GetRowText(0, 3)->GetText(), "13");
    EXPECT_EQ(env.GetRowText(0, 3)->GetColor(), 0xff00ff00u);

    // Left and right page with wrap-around.
    env.Step(-1);
    EXPECT_EQ(env.GetCurrent(), 1);
    env.Step(1);
    EXPECT_EQ(env.GetCurrent(), 0);
    m_scope.Key(SDL_SCANCODE_RIGHT, true);
    m_scope.Frame();
    env.Update(MenuTestScope::kStep);
    EXPECT_EQ(env.GetCurrent(), 1);
}

TEST_F(RivalUtilEnvTest, EmptyRepeatedAndOverfullTables) {
    RivalUtilEnv empty(nullptr, 0);
    EXPECT_EQ(empty.GetRecordCount(), 0);
    EXPECT_STREQ(empty.GetSummary()->GetText(), "Score 0\nView Combos 0 / 0 (valid 1 - 0 Total)\n");
    empty.Step(1);

    const Rival repeated[] = {{0, 3, 0, {4, kNone, kNone, kNone, kNone}}, {0, 3, 0, {5, kNone, kNone, kNone, kNone}}};
    RivalUtilEnv twice(repeated, 2);
    EXPECT_FALSE(twice.IsConsistent());
    EXPECT_EQ(twice.GetRecordCount(), 1);

    // Twenty slots that each take five neighbouring fighters: far more assignments than the
    // buffers hold. The enumeration stops with a log line instead of asserting.
    Rival open[20];
    for (int32 i = 0; i < 20; ++i) open[i] = {0, i, 0, {i, (i + 1) % 20, (i + 2) % 20, (i + 3) % 20, (i + 4) % 20}};
    tbLogCapture log;
    RivalUtilEnv full(open, 20);
    EXPECT_TRUE(full.WasCapped());
    EXPECT_LT(int64(full.GetRecordCount()), RivalUtilEnv::kMaxPerms);
    EXPECT_NE(log.Text().find("Rival combinations: stopped"), std::string::npos);
}

}  // namespace RivalUtilEnvTests
