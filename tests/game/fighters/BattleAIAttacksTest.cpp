// The attack tables the fighters give the battle AI: record fillers and trajectory sampling,
// the shared fairy-dash rows, and the chooser's gate, row times and table switch.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/FighterAttributes.h"
#include "fighters/btPlayer.h"
#include "framework/gkEnv.h"
#include "versus/BattleSettings.h"
#include "GymFighterDef.h"

namespace BattleAIAttacksTests {

namespace {

TEST(BattleAIAttackParametersTest, FillersSampleThreeOrFivePoints) {
    BattleAIAttackParameters record;
    // Rising for 0.5 s of a 1 s flight: five points around the apex.
    BattleAIAttackParameters::MakeGrenade(&record,
                                          {1.5f, {4.0f, 10.0f, 0.0f}, {0.0f, -20.0f, 0.0f}, 1.0f, 2.0f, 3.0f, 4.0f}, 7);
    EXPECT_EQ(record.m_type, BattleAIAttackParameters::kGrenadeAttack);
    EXPECT_FLOAT_EQ(record.m_sizeX, 1.5f);
    EXPECT_FLOAT_EQ(record.m_sizeY, 1.5f);
    EXPECT_FLOAT_EQ(record.m_offsetX, 2.0f);
    EXPECT_FLOAT_EQ(record.m_offsetY, 3.0f);
    EXPECT_FLOAT_EQ(record.m_time, 1.0f);
    EXPECT_FLOAT_EQ(record.m_aux, 4.0f);
    EXPECT_EQ(record.m_followRow, 7);
    EXPECT_EQ(record.m_otherFollowRow, -1);
    ASSERT_EQ(record.m_rayPointCount, 5);
    const f32 times[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (int32 i = 0; i < 5; ++i) {
        const f32 t = times[i];
        EXPECT_FLOAT_EQ(record.m_rayTimes[i], t) << i;
        EXPECT_NEAR(record.m_rayPoints[i].x, 4.0f * t, 1e-5f) << i;
        EXPECT_NEAR(record.m_rayPoints[i].y, 10.0f * t - 10.0f * t * t, 1e-5f) << i;
    }

    // Falling from the start, rising past the end, or no gravity: three points.
    const struct {
        f32 vy, ay, t;
    } threes[] = {{-5.0f, -20.0f, 1.0f}, {30.0f, -20.0f, 1.0f}, {5.0f, 0.0f, 1.0f}, {0.1f, -20.0f, 1.0f}};
    for (const auto& c : threes) {
        BattleAIAttackParameters::MakeMeleeGrenade(
            &record, {1.0f, {0.0f, c.vy, 0.0f}, {0.0f, c.ay, 0.0f}, c.t, 0.0f, 0.0f, 0.5f}, 0.25f);
        EXPECT_EQ(record.m_type, BattleAIAttackParameters::kMeleeGrenadeAttack);
        EXPECT_FLOAT_EQ(record.m_speedY, 0.25f);
        EXPECT_EQ(record.m_rayPointCount, 3) << c.vy << " " << c.ay;
        EXPECT_FLOAT_EQ(record.m_rayTimes[1], c.t * 0.5f);
    }

    static const int32 s_data = 3;
    BattleAIAttackParameters::MakeGrenadeWithData(
        &record, {1.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, 0.0f, 0.0f}, &s_data);
    EXPECT_EQ(record.m_data, &s_data);
    EXPECT_EQ(record.m_followRow, -1);
    EXPECT_FLOAT_EQ(record.m_aux, 0.0f);
}

TEST(BattleAIAttackParametersTest, FairyDashRowsAreSharedData) {
    int32 count = 0;
    const BattleAIAttackEntry* rows = btPlayer::GetFairyDashRows(&count);
    ASSERT_EQ(count, 5);
    const struct {
        const char* name;
        int32 rowClass;
        uint32 flags;
        f32 meleeP1, dirX, dirY;
    } expected[] = {{"Dash H", 0, 0x7, 0.8f, 1.0f, 0.0f},
                    {"Dash Angle U", 10, 0x27, 4.2f, 0.7071068f, 0.7071068f},
                    {"Dash Angle D", 11, 0x27, 4.2f, 0.7071068f, -0.7071068f},
                    {"Dash U", 10, 0x5006, 4.2f, 0.0f, 1.0f},
                    {"Dash D", 11, 0x5006, 4.2f, 0.0f, -1.0f}};
    for (int32 i = 0; i < count; ++i) {
        SCOPED_TRACE(expected[i].name);
        const BattleAIAttackEntry& row = rows[i];
        EXPECT_STREQ(row.m_name, expected[i].name);
        EXPECT_EQ(row.m_index, i);
        EXPECT_EQ(row.m_class, expected[i].rowClass);
        EXPECT_EQ(row.m_flags, expected[i].flags);
        EXPECT_EQ(row.m_stateCount, 1);
        EXPECT_TRUE(row.HasState(btPlayer::kStateFairyDash));
        EXPECT_EQ(row.m_params[0].m_type, BattleAIAttackParameters::kMeleeAttack);
        EXPECT_FLOAT_EQ(row.m_params[0].m_sizeX, expected[i].meleeP1);
        EXPECT_FLOAT_EQ(row.m_params[0].m_offsetY, -0.2f);
        for (int32 p = 1; p < 3; ++p) {
            EXPECT_EQ(row.m_params[p].m_type, BattleAIAttackParameters::kDashAttack);
            EXPECT_FLOAT_EQ(row.m_params[p].m_speedX, 5.0f);
            EXPECT_FLOAT_EQ(row.m_params[p].m_velocity.x, expected[i].dirX);
            EXPECT_FLOAT_EQ(row.m_params[p].m_velocity.y, expected[i].dirY);
            EXPECT_EQ(row.m_params[p].m_followRow, -1);
        }
        EXPECT_EQ(row.m_curve.m_kind, 1);
        EXPECT_FLOAT_EQ(row.m_curve.m_c1, 15.0f);
    }
}

TEST(BattleAIAttacksTest, ReasonGateAndBrainSkill) {
    const struct {
        int32 reason;
        f32 skill;
        bool go;
    } cases[] = {{0, 1.0f, true},   {2, 1.0f, true},  {3, 0.9f, true},  {4, 0.5f, true},  {1, 0.25f, true},
                 {1, 0.35f, false}, {5, 0.0f, false}, {6, 0.0f, false}, {-1, 0.0f, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(BattleAIAttacks::IsReasonGo(c.reason, c.skill), c.go) << c.reason << " " << c.skill;
    }
    const struct {
        int32 difficulty;
        f32 skill;
    } skills[] = {{0, 0.0f}, {2, 0.25f}, {8, 1.0f}, {9, 1.0f}, {-3, 0.0f}};
    for (const auto& s : skills) EXPECT_FLOAT_EQ(BattleAIBrain(s.difficulty).GetSkill(), s.skill) << s.difficulty;
    EXPECT_FLOAT_EQ(BattleAIBrain(2).Blend(0.6f), 0.7f);

    // The respawn wait: 0.3 to 1.2 s, no longer with fewer than three players; it runs down
    // with the brain's updates.
    BattleAIBrain brain(4);
    for (int32 i = 0; i < 20; ++i) {
        brain.StartRespawnWait(4);
        EXPECT_GE(brain.GetRespawnWait(), 0.3f);
        EXPECT_LE(brain.GetRespawnWait(), 1.2f);
        brain.StartRespawnWait(2);
        EXPECT_LE(brain.GetRespawnWait(), 0.6f);
    }
    EXPECT_FALSE(brain.IsRespawnWaitOver());
    for (int32 i = 0; i < 40; ++i) brain.Update(1.0f / 60.0f);
    EXPECT_TRUE(brain.IsRespawnWaitOver());
}

/// A fighter that lets the row times grow only for its second row, to at most 0.05 s.
class HoldingFighter : public btPlayer {
public:
    HoldingFighter(tbEnv* env, int32 index)
        : btPlayer(env, GymFighterDef(tbVector3(2, 3, 0), 1.0f, TestHero::kBundlePath, index)) {}
    bool GetAIAttackHoldTime(int32 row, f32* seconds) const override {
        *seconds = 0.05f;
        return row == 1;
    }
    void SetPermissions(uint32 word) { m_flags.SetFlagWord(word); }
};

TEST(BattleAIAttacksTest, RowTimesSelectionAndTheFairyTable) {
    BattleSettings::Reset();
    PlayerTestScreen screen;
    static BattleAIAttackEntry rows[3];
    for (int32 i = 0; i < 3; ++i) {
        rows[i].m_index = i;
        rows[i].m_stateCount = 1;
        rows[i].m_states[0] = i == 2 ? 40 : Player::kPlayerState_Idle;
    }
    rows[0].m_class = 8;
    rows[1].m_class = 1;
    auto* fighter = new HoldingFighter(&screen.Env(), 0);
    screen.Env().AddActor(fighter);
    fighter->SetAttacks(3, rows);
    fighter->GetState().ForceState(Player::kPlayerState_Idle, true);
    BattleAIAttacks& attacks = fighter->GetAttacks();
    for (int32 i = 0; i < 4; ++i) attacks.UpdateRowTimes(fighter, 0.02f);
    EXPECT_FLOAT_EQ(attacks.GetRowTime(0), 0.0f);
    EXPECT_FLOAT_EQ(attacks.GetRowTime(1), 0.05f);
    EXPECT_FLOAT_EQ(attacks.GetRowTime(2), 0.0f);

    fighter->SetPermissions(0);
    EXPECT_TRUE(attacks.IsOwnRow(fighter, 0));
    EXPECT_FALSE(attacks.IsOwnRow(fighter, 1));
    EXPECT_FALSE(attacks.IsOwnRow(fighter, 3));
    EXPECT_TRUE(attacks.IsRowSelectable(2));
    attacks.SetForcedRow(1);
    EXPECT_FALSE(attacks.IsRowSelectable(2));
    EXPECT_TRUE(attacks.IsRowSelectable(1));
    attacks.SetForcedRow(-1);
    EXPECT_FALSE(attacks.IsReachable(0));

    // A fairy plays from the shared dash table, and its own again afterwards.
    fighter->SetFairyForm(true);
    EXPECT_EQ(attacks.GetRowCount(), 5);
    EXPECT_STREQ(attacks.GetRows()[1].m_name, "Dash Angle U");
    fighter->SetFairyForm(false);
    EXPECT_EQ(attacks.GetRows(), rows);

    // The hold flag is the brain's: a human fighter's call does nothing.
    fighter->SetAIAttackHold(true);
    EXPECT_FALSE(attacks.IsHeld());
}

/// The chooser's tests toward a plain actor (a box of half size 0.5, standing still) from a
/// fighter at (2, 3) facing right, over three rows worked out by hand: a melee box 2 ahead and
/// 0.5 high, a projectile launched 0.5 ahead at 10 for 1 s, and a lobbed throw rising at 10
/// under -20 for 1 s (its apex at 0.5 s: five points 0, 1, 2, 3 and 4 ahead at heights 0,
/// 1.875, 2.5, 1.875 and 0).
class ChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        BattleSettings::Reset();
        m_rows[0] = BattleAIAttackEntry::Row(0, "Box", {102})
                        .Class(0)
                        .Flags(0x5)
                        .Time(0.2f)
                        .Records(BattleAIAttackParameters::Melee(2.0f, 0.5f, 0.0f), BattleAIAttackParameters::None(),
                                 BattleAIAttackParameters::None())
                        .Curve(BattleAIScoreCurve::Kind1(1.0f, 2.0f));
        m_rows[1] = BattleAIAttackEntry::Row(1, "Shot", {103})
                        .Class(0)
                        .Flags(0x5)
                        .Time(0.1f)
                        .Records(BattleAIAttackParameters::Projectile({0.25f, 0.25f, 0.5f, 0.0f, 10.0f, 0.0f, 1.0f}),
                                 BattleAIAttackParameters::None(), BattleAIAttackParameters::None())
                        .Curve(BattleAIScoreCurve::Kind4(1.0f, 1.0f));
        BattleAIAttackParameters lob;
        BattleAIAttackParameters::MakeGrenade(
            &lob, {0.5f, {4.0f, 10.0f, 0.0f}, {0.0f, -20.0f, 0.0f}, 1.0f, 0.0f, 0.0f, 0.0f}, 0);
        m_rows[2] = BattleAIAttackEntry::Row(2, "Lob", {104})
                        .Class(0)
                        .Flags(0x15)
                        .Time(0.1f)
                        .Records(lob, BattleAIAttackParameters::None(), BattleAIAttackParameters::None())
                        .Curve(BattleAIScoreCurve::Kind3(1.0f, 1.0f));
        m_fighter = new HoldingFighter(&m_screen.Env(), 0);
        m_screen.Env().AddActor(m_fighter);
        m_fighter->SetAttacks(3, m_rows);
        m_fighter->FaceRight();
        m_target = new tbActor(&m_screen.Env(), nullptr);
        m_screen.Env().AddActor(m_target);
    }
    void TearDown() override { BattleSettings::Reset(); }
    /// Puts the target at `offset` from the fighter.
    const tbActor* At(f32 x, f32 y) {
        m_target->SetPosition(m_fighter->GetPosition() + tbVector3(x, y, 0.0f));
        return m_target;
    }
    PlayerTestScreen m_screen;
    BattleAIAttackEntry m_rows[3];
    HoldingFighter* m_fighter = nullptr;
    tbActor* m_target = nullptr;
};

TEST_F(ChooserTest, ReachCanHitAndArcOfAMeleeBox) {
    const BattleAIAttacks& attacks = m_fighter->GetAttacks();
    const struct {
        f32 x, y;
        int32 direction;
        bool reach;
        f32 arc;
    } cases[] = {
        {2.4f, 0.0f, 0, true, 1.0f},      // inside the box grown by the target's half size (1.5)
        {3.1f, 0.0f, 0, false, 0.85f},    // 0.6 beyond its front: the arc falls by 0.6 / 4
        {1.0f, 1.2f, 0, false, 0.95f},    // 0.2 above its top
        {-1.4f, 0.0f, 0, false, 0.775f},  // behind the fighter: 0.9 off the box's back
        {-1.4f, 0.0f, -1, true, 1.0f},    // the same target, the fighter turned round
        {0.0f, 20.0f, 0, false, 0.0f},    // far out of reach
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " facing " << c.direction);
        const tbActor* target = At(c.x, c.y);
        EXPECT_EQ(attacks.IsReachableAt(0, target, c.direction), c.reach);
        EXPECT_EQ(attacks.CanHitAt(0, target, c.direction), c.reach) << "a target standing still";
        EXPECT_NEAR(attacks.GetArcScoreAt(0, target, c.direction), c.arc, 1e-4f);
    }
    EXPECT_FALSE(attacks.IsReachableAt(0, nullptr, 0));
    EXPECT_FALSE(attacks.IsReachableAt(7, At(1.0f, 0.0f), 0)) << "no such row";
    // The distance value: the target's distance over the box's farthest corner (2, 0.5).
    EXPECT_NEAR(attacks.GetDistanceValue(0, At(2.0f, 0.0f)), 2.0f / std::sqrt(4.25f), 1e-4f);
}

// What kicks a bomb is the strike of the fighter's own body: a shot or a lob reaches a thing
// lying far off, but flies past it.
TEST_F(ChooserTest, OnlyTheBodysStrikeReachesByBody) {
    const BattleAIAttacks& attacks = m_fighter->GetAttacks();
    const struct {
        int32 row;
        f32 x, y;
        bool reach, body;
    } cases[] = {
        {0, 2.4f, 0.0f, true, true},    // the melee box
        {0, 3.1f, 0.0f, false, false},  // beyond it
        {1, 8.0f, 0.0f, true, false},   // on the shot's line
        {2, 4.0f, 0.0f, true, false},   // where the lob comes down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " at " << c.x << ", " << c.y);
        const tbActor* target = At(c.x, c.y);
        EXPECT_EQ(attacks.IsReachableAt(c.row, target, 0), c.reach);
        EXPECT_EQ(attacks.IsReachableByBodyAt(c.row, target, 0), c.body);
    }
    EXPECT_FALSE(attacks.IsReachableByBodyAt(0, nullptr, 0));
}

TEST_F(ChooserTest, PredictionFollowsTheSampledFlight) {
    const BattleAIAttacks& attacks = m_fighter->GetAttacks();
    const struct {
        int32 row;
        f32 x, y;
        bool hit;
    } cases[] = {
        {1, 8.0f, 0.0f, true},    // on the shot's line
        {1, 12.0f, 0.0f, false},  // past where it ends (10.5 plus the two half sizes)
        {1, 8.0f, 1.0f, false},   // above its line by more than the two half sizes (0.75)
        {1, -8.0f, 0.0f, false},  // behind
        {2, 4.0f, 0.0f, true},    // where the lob comes down
        {2, 2.0f, 2.5f, true},    // at its apex
        {2, 2.0f, 0.0f, false},   // under the apex: the lob flies over it
        {2, 6.0f, 0.0f, false},   // beyond its last point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " at " << c.x << ", " << c.y);
        EXPECT_EQ(attacks.PredictsHitAt(c.row, At(c.x, c.y), 0), c.hit);
    }
    // The meeting point lies on the flight.
    tbVector3 where;
    ASSERT_TRUE(
        BattleAIAttacks::PredictFlight(m_rows[2].m_params[0], m_fighter->GetPosition(), 1.0f, At(2.0f, 2.5f), &where));
    EXPECT_NEAR(where.y - m_fighter->GetPosition().y, 2.0f, 0.6f);
    // Turned left, the lob lands on the other side.
    EXPECT_TRUE(attacks.PredictsHitAt(2, At(-4.0f, 0.0f), -1));
}

// A thrown record laid out by its points alone, with no launch velocity (a bubble that drifts
// 4 ahead and then rises 5): its flight is those points, from 1 ahead of the fighter.
TEST_F(ChooserTest, AFlightLaidOutByItsPointsAloneIsFollowed) {
    BattleAIAttackParameters path;
    path.m_type = BattleAIAttackParameters::kGrenadeAttack;
    path.m_sizeX = path.m_sizeY = 0.25f;
    path.m_offsetX = 1.0f;
    path.m_rayPoints[1] = tbVector3(4.0f, 0.0f, 0.0f);
    path.m_rayPoints[2] = tbVector3(4.0f, 5.0f, 0.0f);
    path.m_rayTimes[1] = 0.4f;
    path.m_rayTimes[2] = 2.0f;
    path.m_rayPointCount = 3;
    const BattleAIAttackEntry row =
        BattleAIAttackEntry::Row(0, "Drift", {105})
            .Class(0)
            .Flags(0x5)
            .Time(0.1f)
            .Records(path, BattleAIAttackParameters::None(), BattleAIAttackParameters::None())
            .Curve(BattleAIScoreCurve::Kind1(1.0f, 2.0f));
    m_fighter->SetAttacks(1, &row);
    const BattleAIAttacks& attacks = m_fighter->GetAttacks();
    const struct {
        f32 x, y;
        int32 direction;
        bool hit;
    } cases[] = {
        {3.0f, 0.0f, 0, true},    // on the drift ahead
        {5.0f, 4.0f, 0, true},    // on the rise
        {3.0f, 3.0f, 0, false},   // inside the corner, off both legs
        {7.0f, 0.0f, 0, false},   // past the drift's end
        {-3.0f, 0.0f, 0, false},  // behind
        {-3.0f, 0.0f, -1, true},  // behind, the fighter turned round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " facing " << c.direction);
        EXPECT_EQ(attacks.PredictsHitAt(0, At(c.x, c.y), c.direction), c.hit);
    }
    EXPECT_LT(attacks.GetDistanceValue(0, At(3.0f, 0.0f)), 1.0f) << "it reaches somewhere";
}

TEST(BattleAIAttacksTest, TheFourScoringCurves) {
    const struct {
        BattleAIScoreCurve curve;
        f32 distance, score;
    } cases[] = {
        {BattleAIScoreCurve::Kind1(1.0f, 2.0f), 0.0f, 1.0f},  {BattleAIScoreCurve::Kind1(1.0f, 2.0f), 7.5f, 0.25f},
        {BattleAIScoreCurve::Kind1(1.0f, 2.0f), 20.0f, 0.0f}, {BattleAIScoreCurve::Kind2(1.0f, 2.0f), 9.0f, 0.5f},
        {BattleAIScoreCurve::Kind3(1.0f, 1.0f), 7.5f, 1.0f},  {BattleAIScoreCurve::Kind3(1.0f, 1.0f), 3.75f, 0.5f},
        {BattleAIScoreCurve::Kind3(1.0f, 1.0f), 15.0f, 0.0f}, {BattleAIScoreCurve::Kind4(2.0f, 1.0f), 7.5f, 1.0f},
        {BattleAIScoreCurve::Kind4(1.0f, 1.0f), 0.0f, 0.0f},  {BattleAIScoreCurve(), 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(BattleAIAttacks::EvaluateCurve(c.curve, c.distance), c.score, 1e-4f)
            << "kind " << c.curve.m_kind << " at " << c.distance;
    }
}

}  // namespace

}  // namespace BattleAIAttacksTests
