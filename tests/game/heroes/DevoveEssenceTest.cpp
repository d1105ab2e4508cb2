// The boss essence: its look-up tables, the boss release from a dormant orb inside a test boss
// to the orb hovering over the hero, the final boss's carousel, the flash rhythm and the rays.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DevoveBombKit.h"
#include "ObjectSoundLog.h"
#include "TestEnemy.h"
#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "effects/BossDeathFlash.h"
#include "enemies/EnemyEssence.h"
#include "framework/DevoveItemTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DevoveEssence.h"
#include "heroes/RidizoZedove.h"
#include "tbActorWatch.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleDevoveHero.h"
#include "tbTestFrame.h"
#include "tbToolFiles.h"

namespace DevoveEssenceTests {

namespace {

using E = DevoveEssence;
/// The boss of the fixture takes a type with a table row.
constexpr int32 kBossType = 124;

/// A test enemy that carries an essence, as the alchemist campaign's bosses do.
class EssenceBoss : public TestEnemy {
public:
    EssenceBoss(tbEnv* env, const tbVector3& feet) : TestEnemy(env, nullptr, feet, 4.0f) {
        SetTypeKey(kBossType);
        m_bDropsEssence = true;
    }
    void GiveSprite(const char* bundle) {
        MakeSprite(bundle, tbVector3());
        GetAnim()->PlaySequence("idle", -1, 1.0f, true);
    }
};

class EssenceGym {
public:
    EssenceGym() {
        m_screen = DevoveBombKit::MakeGym();
        std::string error;
        EXPECT_TRUE(tbSampleDevoveHero::Write(".", &error)) << error;
        g_saveSlot.uPlayerType = 1;
        EnemyEssence::InstallMaker(&E::MakeDormant);
        ObjectSoundLog::Start();
        const uint32 loadout[4] = {70, 82, 76, 88};
        for (int32 i = 0; i < 4; ++i) {
            DevoveItemTable::SetOwnedInCurrentSave(int32(loadout[i]));
            g_saveSlot.rPlayerEquipment[i] = loadout[i];
        }
        m_hero = new RidizoZedove(&Env(), nullptr, tbVector3(-4.0f, 1.0f, 0.0f), 1.0f, 0);
        Env().AddActor(m_hero);
        m_hero->RequestPlayerState(Player::kPlayerState_Fall);
        Frames(40);
        ObjectSoundLog::Clear();
    }
    ~EssenceGym() { ObjectSoundLog::Stop(); }

    EssenceBoss* Boss(f32 x = 4.0f) {
        auto* boss = new EssenceBoss(&Env(), tbVector3(x, 0.5f, 0.0f));
        Env().AddActor(boss);
        Frames(1);
        return boss;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame(kFrame);
    }
    /// Frames until the orb reaches the state or `seconds` pass; false when it never did.
    bool RunUntil(E* orb, int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            if (orb->GetState() == state) return true;
            Frames(1);
        }
        return orb->GetState() == state;
    }
    gkEnv& Env() { return m_screen->Env(); }
    ObjectTestScreen& Screen() { return *m_screen; }
    RidizoZedove* Hero() const { return m_hero; }

private:
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    RidizoZedove* m_hero = nullptr;
};

}  // namespace

TEST(DevoveEssenceTest, SourceTypesLookUpTheirColourPalettesAndSlot) {
    const struct {
        int32 type;
        uint32 colour;
        int32 orb, bottle, slot;
    } cases[] = {
        {124, 0xff0000f8u, 266, 276, 4}, {28, 0xff003cc8u, 261, 271, 0},  {167, 0xffd400dcu, 260, 270, 0},
        {129, 0xffa07328u, 263, 273, 7}, {425, 0xffffffffu, 668, 669, 0}, {999, 0xffffffffu, -1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(E::GetBossColour(c.type), c.colour);
        EXPECT_EQ(E::GetBossPaletteId(c.type), c.orb);
        EXPECT_EQ(E::GetBossBottlePaletteId(c.type), c.bottle);
        EXPECT_EQ(E::GetBossSlot(c.type), c.slot);
    }
    // The shelf order is also the colour-cycling order.
    const int32 shelf[E::kShelfTypeCount] = {28, 79, 194, 49, 124, 122, 109, 129};
    for (int32 i = 0; i < E::kShelfTypeCount; ++i) EXPECT_EQ(E::GetShelfType(i), shelf[i]) << i;
}

TEST(DevoveEssenceTest, ABossReleasesItsEssenceToTheHero) {
    EssenceGym gym;
    g_sessionManager.GetLevelState().m_bossReward = 300;
    EssenceBoss* boss = gym.Boss();
    boss->SpawnEssence();
    auto* orb = dynamic_cast<E*>(boss->GetEssence());
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->GetTypeKey(), E::kTypeKey);
    EXPECT_EQ(orb->GetSourceType(), kBossType);
    EXPECT_GT(boss->GetHurtFlashTime(), 50.0f) << "the long essence tint";
    gym.Frames(30);
    EXPECT_EQ(orb->GetState(), E::kState_Dormant) << "dormant until the boss dies";
    EXPECT_FALSE(orb->GetAnim()->IsVisible());
    EXPECT_FALSE(boss->IsDeathFinished(1));

    EXPECT_EQ(boss->TriggerEssence(), orb);
    EXPECT_FLOAT_EQ(orb->GetReleaseDelay(), 0.75f);
    boss->TriggerEssence();
    EXPECT_FLOAT_EQ(orb->GetReleaseDelay(), 0.75f) << "only the first trigger counts";
    gym.Frames(40);
    EXPECT_EQ(orb->GetState(), E::kState_Dormant);
    gym.Frames(8);
    EXPECT_EQ(orb->GetState(), E::kState_Release) << "0.75 s after the death";
    EXPECT_FALSE(gym.Hero()->HasControl()) << "the hero loses control in the last quarter second";
    EXPECT_TRUE(orb->GetAnim()->IsVisible());
    EXPECT_EQ(ObjectSoundLog::Count(97), 1);

    const std::vector<int32> road = {E::kState_Hover, E::kState_Burst, E::kState_Flashes, E::kState_ToHero,
                                     E::kState_Hover};
    for (int32 state : road) {
        SCOPED_TRACE(state);
        ASSERT_TRUE(gym.RunUntil(orb, state, 8.0f)) << "stuck in " << orb->GetState();
        if (state == E::kState_Burst) {
            EXPECT_NE(orb->GetRay(0), nullptr);
            EXPECT_NE(orb->GetScreenFrame(), nullptr);
            EXPECT_EQ(gym.Hero()->GetPlayerState(), Player::kPlayerState_Celebrate);
        }
        if (state == E::kState_Flashes) {
            EXPECT_EQ(orb->GetAppliedPalette(), 266);
            EXPECT_LT(boss->GetHurtFlashTime(), 0.01f) << "the tint ends";
        }
        if (state == E::kState_ToHero) {
            EXPECT_TRUE(boss->IsDeathFinished(1)) << "the boss's death ends once the hero holds the orb";
            EXPECT_EQ(ObjectSoundLog::Count(247), 1);
        }
    }
    EXPECT_EQ(g_sessionManager.GetLevelState().m_bossReward, 0) << "the reward was paid";
    const tbVector3 hero = gym.Hero()->GetPosition();
    EXPECT_NEAR(orb->GetPosition().y, hero.y + 3.52f, 0.5f) << "it hovers over the hero";
}

TEST(DevoveEssenceTest, MotesSpreadOverTheBossesDrawnFrame) {
    // An 80 x 60 pixel boss: 8 x 6 world units, so the motes start within 4 x 3 of the orb.
    EssenceGym gym;
    const char* bundle = "essenceBoss.anb";
    tbAnbBundleWriter w;
    const int32 frame = w.AddFrame(tbAnbBundleWriter::SolidPicture(80, 60, 0xff4080c0u), -40.0f, -30.0f);
    w.AddSequenceFrame(w.AddSequence("idle"), frame, 1.0f);
    // The motes' own sprite, so that they last long enough to be seen.
    tbAnbBundleWriter sparkle;
    const int32 dot = sparkle.AddFrame(tbAnbBundleWriter::SolidPicture(2, 2, 0xffffffffu), -1.0f, -1.0f);
    sparkle.AddSequenceFrame(sparkle.AddSequence("orbSparkle"), dot, 1.0f);
    std::string error;
    ASSERT_TRUE(tbToolFiles::Write(bundle, w.Build(), &error)) << error;
    ASSERT_TRUE(tbToolFiles::MakeDirsFor("effects/orbSparkle.anb", &error)) << error;
    ASSERT_TRUE(tbToolFiles::Write("effects/orbSparkle.anb", sparkle.Build(), &error)) << error;
    EssenceBoss* boss = gym.Boss();
    boss->GiveSprite(bundle);
    gym.Frames(1);
    ASSERT_FLOAT_EQ(boss->GetAnim()->GetFrameSize().x, 80.0f);
    boss->SpawnEssence();
    auto* orb = dynamic_cast<E*>(boss->GetEssence());
    ASSERT_NE(orb, nullptr);
    boss->TriggerEssence();
    ASSERT_TRUE(gym.RunUntil(orb, E::kState_Release, 2.0f));
    // A mote gone to its boss may leave its address to the next: new ones are those not there
    // a frame before.
    std::set<DebrisEffect*> before;
    int32 thrown = 0;
    f32 farX = 0.0f, farY = 0.0f;
    for (int32 i = 0; i < 60 && orb->GetState() == E::kState_Release; ++i) {
        const tbVector3 at = orb->GetPosition();
        gym.Frames(1);
        std::set<DebrisEffect*> now;
        for (DebrisEffect* mote : tbRootChildren::OfClass<DebrisEffect>(gym.Env())) {
            now.insert(mote);
            if (before.count(mote)) continue;
            ++thrown;
            farX = std::max(farX, std::fabs(mote->GetPosition().x - at.x));
            farY = std::max(farY, std::fabs(mote->GetPosition().y - at.y));
        }
        before = now;
    }
    ASSERT_GE(thrown, 8) << "motes were thrown";
    // The orb and a new mote may each have moved a frame's way since.
    EXPECT_LE(farX, 4.0f + 1.0f);
    EXPECT_LE(farY, 3.0f + 1.0f);
}

TEST(DevoveEssenceTest, ADeathBeforeTheOrbsFirstFrameStillReleasesIt) {
    EssenceGym gym;
    EssenceBoss* boss = gym.Boss();
    boss->SpawnEssence();
    auto* orb = dynamic_cast<E*>(boss->GetEssence());
    ASSERT_NE(orb, nullptr);
    // The boss dies in the frame its orb was made, before the orb's first update.
    boss->TriggerEssence();
    ASSERT_TRUE(gym.RunUntil(orb, E::kState_Hover, 6.0f)) << orb->GetState();
    // The hero is taken away mid-scene: nobody celebrates, so the burst never comes.
    gym.Hero()->SetFlag(tbActor::kFlag_DestroyPending);
    gym.Frames(300);
    EXPECT_EQ(orb->GetState(), E::kState_Hover);
}

TEST(DevoveEssenceTest, AGoneBossLeavesTheOrbItsOwnPlace) {
    EssenceGym gym;
    EssenceBoss* boss = gym.Boss(6.0f);
    boss->SpawnEssence();
    auto* orb = dynamic_cast<E*>(boss->GetEssence());
    ASSERT_NE(orb, nullptr);
    tbActorWatch orbWatch(orb);
    orb->SetPosition(tbVector3(2.0f, 3.0f, 0.0f));
    boss->SetFlag(tbActor::kFlag_DestroyPending);
    gym.Frames(2);
    EXPECT_EQ(orb->GetOwnerEnemy(), nullptr) << "the deleted boss empties the orb's link";
    orb->TriggerRelease(0.1f);
    ASSERT_TRUE(gym.RunUntil(orb, E::kState_Release, 1.0f));
    EXPECT_NEAR(orb->GetPosition().x, 2.0f, 0.3f) << "the release starts at the orb itself";
    gym.Frames(60);
    ASSERT_FALSE(orbWatch.IsLeaving());

    // The other way round: a boss whose orb is gone ends its death by the time rule.
    EssenceBoss* second = gym.Boss(-8.0f);
    second->SpawnEssence();
    tbActor* secondOrb = second->GetEssence();
    ASSERT_NE(secondOrb, nullptr);
    gym.Frames(200);
    EXPECT_FALSE(second->IsDeathFinished(1)) << "a dormant orb holds the death";
    secondOrb->SetFlag(tbActor::kFlag_DestroyPending);
    gym.Frames(2);
    EXPECT_EQ(second->GetEssence(), nullptr);
    EXPECT_TRUE(second->IsDeathFinished(1));
}

TEST(DevoveEssenceTest, NoEssenceOutsideTheAlchemistCampaignOrForALongDeath) {
    EssenceGym gym;
    const struct {
        uint32 hero;
        uint32 flags;
        bool orb;
    } cases[] = {{1, 0, true}, {0, 0, false}, {2, 0, false}, {1, EnemyEntity::kEnemyFlag_LongDeath, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hero << " " << c.flags);
        g_saveSlot.uPlayerType = c.hero;
        EssenceBoss* boss = gym.Boss();
        boss->AddEnemyFlags(c.flags);
        boss->SpawnEssence();
        EXPECT_EQ(boss->GetEssence() != nullptr, c.orb);
        if (boss->GetEssence()) boss->GetEssence()->SetFlag(tbActor::kFlag_DestroyPending);
        boss->SetFlag(tbActor::kFlag_DestroyPending);
        gym.Frames(1);
    }
    g_saveSlot.uPlayerType = 1;
}

TEST(DevoveEssenceTest, TheFinalBossesEssencesCircleInsteadOfFlyingToTheHero) {
    EssenceGym gym;
    auto* orb = new E(&gym.Env(), tbVector3(0.0f, 4.0f, 0.0f), nullptr, 28);
    gym.Env().AddActor(orb);
    orb->SetMulti(true, 1);
    orb->RequestState(E::kState_Flashes);
    gym.Frames(2);
    EXPECT_EQ(orb->GetAppliedPalette(), 666) << "the three essences have palettes of their own";
    EXPECT_FALSE(gym.Hero()->GetAnim()->IsPlaying("presentItem"));
    ASSERT_TRUE(gym.RunUntil(orb, E::kState_Carousel, 1.5f));
    EXPECT_EQ(ObjectSoundLog::Count(247), 0);
    gym.Frames(30);
    const tbVector3 d = orb->GetPosition() - orb->GetAnchor();
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 3.4f, 0.01f);
    EXPECT_NEAR(d.y, 0.0f, 0.01f);
}

TEST(DevoveEssenceTest, FlashRhythmTogglesSevenTimesAtGrowingIntervals) {
    EssenceGym gym;
    auto* orb = new E(&gym.Env(), tbVector3(), nullptr, 28);
    gym.Env().AddActor(orb);
    orb->ResetFlashRhythm();
    std::vector<f32> toggles;
    const f32 step = 0.0005f;
    for (f32 t = step; t < 1.0f; t += step) {
        if (orb->StepFlashRhythm(step)) toggles.push_back(t);
    }
    // The gaps between toggles; each reload may lag the sampled clock by one step.
    const f32 gaps[] = {0.025f, 0.025f, 0.0375f, 0.0375f, 0.05625f, 0.05625f, 0.084375f};
    ASSERT_EQ(toggles.size(), sizeof(gaps) / sizeof(gaps[0]));
    for (size_t i = 0; i < toggles.size(); ++i) {
        EXPECT_NEAR(toggles[i] - (i ? toggles[i - 1] : 0.0f), gaps[i], 0.001f) << i;
    }
    EXPECT_GT(orb->GetFlashCount(), 7) << "the count runs on without toggling";
}

TEST(DevoveEssenceTest, FlashRhythmTogglesTheBossDeathFlash) {
    EssenceGym gym;
    auto* boss = new EssenceBoss(&gym.Env(), tbVector3(4.0f, 0.0f, 0.0f));
    gym.Env().AddActor(boss);
    BossDeathFlash flash;
    flash.SetOwner(boss);
    ASSERT_EQ(BossDeathFlash::GetCurrent(), &flash);
    flash.Trigger(true);
    auto* orb = new E(&gym.Env(), tbVector3(), nullptr, 28);
    gym.Env().AddActor(orb);
    orb->ResetFlashRhythm();
    std::vector<bool> states;
    const f32 step = 0.0005f;
    for (f32 t = step; t < 1.0f; t += step) {
        if (orb->StepFlashRhythm(step)) states.push_back(flash.IsActive());
    }
    // Seven toggles from the dying boss's running flash: it ends stopped.
    EXPECT_EQ(states, (std::vector<bool>{false, true, false, true, false, true, false}));
}

TEST(DevoveEssenceTest, RaysFlyOutAndSlowAtAnyFrameRate) {
    EssenceGym gym;
    const struct {
        f32 dt;
        int32 frames;
    } cases[] = {{1.0f / 60.0f, 1}, {1.0f / 30.0f, 1}, {1.0f / 60.0f, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dt << " x" << c.frames);
        auto* orb = new E(&gym.Env(), tbVector3(0.0f, 4.0f, 0.0f), nullptr, 28);
        gym.Env().AddActor(orb);
        orb->RequestState(E::kState_Burst);
        gym.Frames(1);
        ASSERT_EQ(orb->GetState(), E::kState_Burst);
        const tbVector3 v0[3] = {orb->GetRayVelocity(0), orb->GetRayVelocity(1), orb->GetRayVelocity(2)};
        EXPECT_NEAR(v0[0].y, 8.0f * (1.0f - 0.04f), 0.01f) << "straight up, one 1/60 s of decay";
        EXPECT_NEAR(v0[1].x, v0[1].y, 0.001f) << "the diagonal";
        EXPECT_NEAR(v0[2].x, 8.0f * (1.0f - 0.04f), 0.01f) << "to the right";
        for (int32 i = 0; i < c.frames; ++i) gym.Screen().Frame(c.dt);
        const f32 expected = v0[0].y * std::pow(1.0f - 0.04f * 60.0f * c.dt, f32(c.frames));
        EXPECT_NEAR(orb->GetRayVelocity(0).y, expected, 0.01f);
        EXPECT_GT(orb->GetRay(0)->GetPosition().y, 4.0f);
        orb->SetFlag(tbActor::kFlag_DestroyPending);
        gym.Frames(1);
    }
}

}  // namespace DevoveEssenceTests
