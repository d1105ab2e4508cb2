// The boss base: the campaign row a boss is made from, and the HUD's health meter it binds to
// itself while it reveals itself.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "bosses/BossEntity.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "player/HealthHUD.h"
#include "player/PlayerHUD.h"

namespace BossEntityTests {

namespace {

constexpr BossEntity::DefTable kProbeDefs = {
    {6.0f, 9.0f, 40, 0}, {7.0f, 10.0f, 41, 0}, {8.0f, 11.0f, 42, 1}, {12.0f, 13.0f, 43, 1}};

/// The least boss: a combat core of its row's health, a waiting state and a reveal state that
/// binds the meter `revealAt` seconds in.
class ProbeBoss final : public BossEntity {
public:
    enum : int32 { kState_Wait = kState_FirstOwn, kState_Reveal };

    ProbeBoss(tbEnv* env, tbSpawnPoint* point, const tbVector3& at, f32 revealAt, f32 rate)
        : BossEntity(env, point, at, kProbeDefs), m_revealAt(revealAt), m_rate(rate) {
        m_combat.Init(env, nullptr, GetBossHealth(), 2, 1);
        m_state.SetState(kState_Wait);
    }
    void OnEnterState() override {
        if (GetState() < kState_FirstOwn) BossEntity::OnEnterState();
    }
    void UpdateState() override {
        if (GetState() == kState_Reveal) {
            RevealHealthMeter(m_revealAt, m_rate);
        } else if (GetState() < kState_FirstOwn) {
            BossEntity::UpdateState();
        }
    }
    uint16 GetRowPalette() const { return m_uPalette; }
    using BossEntity::ReleaseHealthMeter;
    using BossEntity::SetHealthMeterRate;

private:
    f32 m_revealAt, m_rate;
};

class BossEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedCampaign = g_saveSlot.uPlayerType;
        // Player one's HUD comes with the hero.
        m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
        ASSERT_NE(Hud(), nullptr);
        ASSERT_NE(Hud()->GetTargetHealth(), nullptr);
    }
    void TearDown() override { g_saveSlot.uPlayerType = m_savedCampaign; }

    ProbeBoss* Probe(f32 revealAt = 0.5f, f32 rate = 0.4f) {
        return m_kit.Spawn<ProbeBoss>({}, tbVector3(0.0f, 2.0f, 0.0f), revealAt, rate);
    }
    PlayerHUD* Hud() { return dynamic_cast<PlayerHUD*>(m_kit.Env().GetHud(0)); }
    /// The health the meter shows a target for; a meter bound to nothing keeps its last one.
    int32 MeterTarget() { return Hud()->GetTargetHealth()->GetTarget(); }

    uint32 m_savedCampaign = 0;
    EnemyTestKit m_kit;
};

TEST(BossEntityRows, ACampaignOutsideTheTablePlaysTheFirstRow) {
    const struct {
        uint32 campaign;
        f32 health;
    } cases[] = {{0, 6.0f}, {1, 7.0f}, {2, 8.0f}, {3, 12.0f}, {4, 6.0f}, {0xFFFFFFFFu, 6.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(BossEntity::DefFor(kProbeDefs, c.campaign).health, c.health) << c.campaign;
}

TEST_F(BossEntityTest, ABossTakesItsCampaignsRowAsItIsMade) {
    const struct {
        uint32 campaign;
        f32 health;
        uint16 palette;
        bool alt;
    } cases[] = {{kPlayerType_Gorvin, 6.0f, 40, false},
                 {kPlayerType_Devove, 7.0f, 41, false},
                 {kPlayerType_Devedid, 8.0f, 42, true},
                 {kPlayerType_Zova, 12.0f, 43, true},
                 {9, 6.0f, 40, false}};
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = c.campaign;
        ProbeBoss* boss = Probe();
        g_saveSlot.uPlayerType = kPlayerType_Gorvin;
        EXPECT_EQ(boss->GetCampaign(), c.campaign) << "the hero type it was made under, kept";
        EXPECT_EQ(boss->IsAltCampaign(), c.alt) << c.campaign;
        EXPECT_EQ(boss->GetRowPalette(), c.palette) << c.campaign;
        EXPECT_FLOAT_EQ(boss->GetBossHealth(), c.health) << "one player: the row's single health";
        EXPECT_FLOAT_EQ(boss->GetCombat().GetMaxHealth(), c.health) << c.campaign;
        boss->Destroy();
        m_kit.Frames(1);
    }
}

TEST_F(BossEntityTest, TheRevealBindsTheMeterOnceItsTimePassesAndAReleaseLetsItGo) {
    ProbeBoss* boss = Probe(0.5f, 0.4f);
    Hud()->SetHealthTargetRate(1.0f);
    m_kit.Frames(2);
    boss->GetStateComponent().SetState(ProbeBoss::kState_Reveal);
    m_kit.Frames(1);
    ASSERT_EQ(boss->GetState(), ProbeBoss::kState_Reveal);
    while (boss->GetStateComponent().GetTimeInState() < 0.5f) {
        EXPECT_FLOAT_EQ(Hud()->GetHealthTargetRate(), 1.0f)
            << "unbound at " << boss->GetStateComponent().GetTimeInState();
        m_kit.Frames(1);
    }
    EXPECT_FLOAT_EQ(Hud()->GetHealthTargetRate(), 0.4f) << "bound with its rate on the frame the time passed";
    m_kit.Frames(1);
    EXPECT_EQ(MeterTarget(), 6) << "the meter follows the boss's health";

    // The reveal binds once: a rate set afterwards holds for the rest of the state.
    Hud()->SetHealthTargetRate(0.9f);
    m_kit.Frames(5);
    EXPECT_FLOAT_EQ(Hud()->GetHealthTargetRate(), 0.9f);
    boss->GetCombat().SetHealth(3.0f);
    m_kit.Frames(1);
    EXPECT_EQ(MeterTarget(), 3);

    boss->ReleaseHealthMeter();
    boss->GetCombat().SetHealth(1.0f);
    m_kit.Frames(1);
    EXPECT_EQ(MeterTarget(), 3) << "released, the meter no longer follows";
    boss->SetHealthMeterRate(1.0f);
    EXPECT_FLOAT_EQ(Hud()->GetHealthTargetRate(), 1.0f);
}

TEST_F(BossEntityTest, ARevealThatKeepsTheRateBindsWithoutTouchingIt) {
    ProbeBoss* boss = Probe(0.25f, BossEntity::kKeepMeterRate);
    Hud()->SetHealthTargetRate(0.7f);
    boss->GetStateComponent().SetState(ProbeBoss::kState_Reveal);
    m_kit.RunFor(0.5f);
    EXPECT_EQ(MeterTarget(), 6);
    EXPECT_FLOAT_EQ(Hud()->GetHealthTargetRate(), 0.7f);
}

}  // namespace

}  // namespace BossEntityTests
