// The fliers' and swimmers' room of the enemy gym, played over the sample data through the game
// flow: the sky fish schools, the mantas, the sine knives and the pond fish are built from their
// points with their keys; with the hero on the island the fish leap and spit, the one by the
// rowboat stays under, a manta turns at the hanging block and the knives weave in one phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "enemies/MantaEnemy.h"
#include "enemies/SineKnife.h"
#include "enemies/SkyFish.h"
#include "enemies/VevavuzuFishEnemy.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbSampleParts.h"
#include "tbTestFrame.h"

namespace FlierRoomTests {

namespace {

/// Room 14 of the gym: rooms are 40 wide from -40.
constexpr f32 kFlierRoomLeft = -40.0f + 14.0f * 40.0f;
constexpr f32 kIslandX = 20.0f;

class FlierRoomTest : public SampleGameTest {
protected:
    /// A school's fish all carry their point's name: the lead among them, null when gone.
    static SkyFish* LeadOf(gkEnv* screen, const char* name) {
        for (SkyFish* fish : All<SkyFish>(screen, SkyFish::kTypeKey)) {
            if (fish->IsSpawnName(name) && fish->IsLead()) return fish;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(FlierRoomTest, EveryKindIsBuiltAndTakesUpItsPart) {
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_ENEMY_GYM);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // Enemies act only in the hero's room. The hero stands on the island and takes no harm
    // through the watch: what is watched is the enemies' own doing.
    PutHeroInRoom(heroActor, kFlierRoomLeft + kIslandX, kFlierRoomLeft + tbSampleParts::kRoomW * 0.5f);
    hero->ExtendInvulnerability(60.0f);
    for (int32 i = 0; i < 120 && FindAll(screen, VevavuzuFishEnemy::kTypeKey).size() < 8; ++i) StepFrames(1);

    using F = VevavuzuFishEnemy;
    const struct {
        const char* name;
        bool spit, up, respawn, passThrough;
        f32 searchHalfWidth, rangeY;
    } fish[] = {
        {"fishPlain", false, false, true, true, 0.0f, 0.0f},  {"fishSpit", true, true, true, true, 0.0f, 0.0f},
        {"fishUp", false, true, true, true, 0.0f, 0.0f},      {"fishRespawn", false, false, false, true, 0.0f, 0.0f},
        {"fishSlide", false, false, true, false, 0.0f, 0.0f}, {"fishSearch", false, false, true, true, 3.2f, 0.0f},
        {"fishRangeY", false, false, true, true, 0.0f, 3.2f}, {"fishByBoat", false, false, true, true, 0.0f, 0.0f},
    };
    for (const auto& f : fish) {
        auto* built = static_cast<F*>(Named(screen, F::kTypeKey, f.name));
        ASSERT_NE(built, nullptr) << f.name;
        EXPECT_EQ(built->IsSpitter(), f.spit) << f.name;
        EXPECT_EQ(built->IsUp(), f.up) << f.name;
        EXPECT_EQ(built->Respawns(), f.respawn) << f.name;
        EXPECT_EQ(built->PassesThrough(), f.passThrough) << f.name;
        EXPECT_NEAR(built->GetSearchHalfWidth(), f.searchHalfWidth, 1e-4f) << f.name;
        EXPECT_NEAR(built->GetTriggerRangeY(), f.rangeY, 1e-4f) << f.name;
    }
    for (const char* name : {"schoolRed", "schoolPatrol", "schoolFire", "schoolDive"}) {
        EXPECT_NE(LeadOf(screen, name), nullptr) << name;
    }
    SkyFish* red = LeadOf(screen, "schoolRed");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetCount(), 4);
    auto* mantaBlock = static_cast<MantaEnemy*>(Named(screen, MantaEnemy::kTypeKey, "mantaBlock"));
    auto* mantaRange = static_cast<MantaEnemy*>(Named(screen, MantaEnemy::kTypeKey, "mantaRange"));
    ASSERT_TRUE(mantaBlock && mantaRange);
    EXPECT_FLOAT_EQ(mantaBlock->GetRange(), 0.0f);
    EXPECT_NEAR(mantaRange->GetRange(), 4.8f, 1e-4f);

    EXPECT_EQ(FindAll(screen, VevavuzuFishEnemy::kRowboatTypeKey).size(), 1u) << "the rowboat floats on the pond";

    // Six seconds of play.
    bool leapt = false, spat = false, boatFishLeapt = false, mantaTurned = false;
    const bool mantaFacedLeft = mantaBlock->IsFacingLeft();
    f32 knifeGap = 0.0f;
    int32 redFollowers = 0;
    for (int32 i = 0; i < 360; ++i) {
        StepFrames(1);
        ASSERT_EQ(Screen(), screen) << "the gym goes on undisturbed";
        for (tbActor* actor : FindAll(screen, F::kTypeKey)) {
            auto* f = static_cast<F*>(actor);
            const int32 state = f->GetState();
            if (state == F::kFishState_Leap) leapt = true;
            if (state == F::kFishState_Spit) spat = true;
            if (f->IsSpawnName("fishByBoat") && state == F::kFishState_Leap) boatFishLeapt = true;
        }
        if (SkyFish* lead = LeadOf(screen, "schoolRed")) {
            redFollowers = std::max(redFollowers, lead->GetFollowerCount());
        }
        mantaBlock = static_cast<MantaEnemy*>(Named(screen, MantaEnemy::kTypeKey, "mantaBlock"));
        if (mantaBlock && mantaBlock->IsFacingLeft() != mantaFacedLeft) mantaTurned = true;
        auto* a = static_cast<SineKnife*>(Named(screen, SineKnife::kTypeKey, "knifeA"));
        auto* b = static_cast<SineKnife*>(Named(screen, SineKnife::kTypeKey, "knifeB"));
        if (a && b) knifeGap = std::max(knifeGap, std::fabs(a->GetPosition().y - b->GetPosition().y));
    }
    EXPECT_EQ(redFollowers, 3) << "the lead is drawn among the four, its three followers built behind it";
    EXPECT_TRUE(leapt) << "fish leap at the hero on the island";
    EXPECT_TRUE(spat) << "the spitting one spits at the top of its leap";
    EXPECT_FALSE(boatFishLeapt) << "the fish under the rowboat stays down";
    EXPECT_TRUE(mantaTurned) << "a manta turns at the hanging block";
    EXPECT_LT(knifeGap, 0.01f) << "knives a wave apart weave in one phase";
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENEMY_GYM));
}

}  // namespace FlierRoomTests
