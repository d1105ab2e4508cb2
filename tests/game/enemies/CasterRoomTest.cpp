// The casters' room of the enemy gym, played over the sample data through the game flow: every
// wizard is built from its point with its spell, and with the hero in the room each one casts;
// the gold wizard's ball flies to its marker and gilds a decor tile there; the pop-outs are
// built, and those on one room rhythm rise together; the tentacles reach from the floor, the
// ceiling and both walls, and the floor one comes out and shoots.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "enemies/MimicBall.h"
#include "enemies/PopoutEnemy.h"
#include "enemies/Tentacle.h"
#include "enemies/WizardEnemy.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "tbSampleParts.h"

namespace CasterRoomTests {

namespace {

/// Room 15 of the gym: rooms are 40 wide from -40.
constexpr f32 kCasterRoomLeft = -40.0f + 15.0f * 40.0f;
constexpr int32 kAnimTileType = 46;

class CasterRoomTest : public SampleGameTest {};

}  // namespace

TEST_F(CasterRoomTest, EveryWizardTentacleAndPopoutIsBuiltAndPlaysItsPart) {
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_ENEMY_GYM);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    PutHeroInRoom(heroActor, kCasterRoomLeft + 3.2f, kCasterRoomLeft + tbSampleParts::kRoomW * 0.5f);
    hero->ExtendInvulnerability(60.0f);
    for (int32 i = 0; i < 120 && FindAll(screen, WizardEnemy::kTypeKey).size() < 10; ++i) StepFrames(1);

    using W = WizardEnemy;
    const struct {
        const char* name;
        int32 type;
    } wizards[] = {
        {"wizardFire", W::kType_Fire},           {"wizardFireQuick", W::kType_Fire},
        {"wizardLightning", W::kType_Lightning}, {"wizardGear", W::kType_Gear},
        {"wizardSnow", W::kType_Snow},           {"wizardDark", W::kType_Dark},
        {"wizardLantern", W::kType_DarkLantern}, {"wizardDirt", W::kType_Dirt},
        {"wizardGold", W::kType_Gold},           {"wizardUp", W::kType_Snow},
    };
    for (const auto& w : wizards) {
        auto* built = static_cast<W*>(Named(screen, W::kTypeKey, w.name));
        ASSERT_NE(built, nullptr) << w.name;
        EXPECT_EQ(built->GetType(), w.type) << w.name;
    }
    auto* gear = static_cast<W*>(Named(screen, W::kTypeKey, "wizardGear"));
    EXPECT_FLOAT_EQ(gear->GetChargeTime(), 1.25f) << "timed as a fire wizard";
    auto* lantern = static_cast<W*>(Named(screen, W::kTypeKey, "wizardLantern"));
    EXPECT_TRUE(lantern->IsFacingFixed());

    for (const char* name :
         {"popoutRhythmA", "popoutRhythmB", "popoutRhythmC", "popoutTrigger", "popoutStartIdle", "popoutTimer"}) {
        EXPECT_NE(Named(screen, PopoutEnemy::kTypeKey, name), nullptr) << name;
    }

    const struct {
        const char* name;
        int32 orientation;
        f32 facingY;
    } tentacles[] = {{"tentacleFloor", Tentacle::kUpright, 1.0f},
                     {"tentacleCeiling", Tentacle::kUpright, -1.0f},
                     {"tentacleWallRight", Tentacle::kFromRightWall, 1.0f},
                     {"tentacleWallLeft", Tentacle::kFromLeftWall, 1.0f}};
    for (const auto& t : tentacles) {
        auto* built = static_cast<Tentacle*>(Named(screen, Tentacle::kTypeKey, t.name));
        ASSERT_NE(built, nullptr) << t.name;
        EXPECT_EQ(built->GetOrientation(), t.orientation) << t.name;
        EXPECT_EQ(built->GetFacingY(), t.facingY) << t.name;
    }

    tbActor* pile = nullptr;
    for (tbActor* actor : FindAll(screen, 0)) {
        if (actor->IsSpawnName("mimicPile")) pile = actor;
    }
    ASSERT_NE(dynamic_cast<MimicBall*>(pile), nullptr) << "the pile of balls by the entrance";

    // Six seconds of play: every wizard has cast at least once, and the pop-outs on one room
    // rhythm rise in the same frame.
    std::set<std::string> cast;
    int32 rose[3] = {-1, -1, -1};
    const char* rhythm[3] = {"popoutRhythmA", "popoutRhythmB", "popoutRhythmC"};
    for (int32 i = 0; i < 360; ++i) {
        StepFrames(1);
        ASSERT_EQ(Screen(), screen) << "the gym goes on undisturbed";
        for (int32 k = 0; k < 3; ++k) {
            auto* p = static_cast<PopoutEnemy*>(Named(screen, PopoutEnemy::kTypeKey, rhythm[k]));
            if (rose[k] < 0 && p && p->GetState() == PopoutEnemy::kPopoutState_Rise) rose[k] = i;
        }
        for (W* wizard : All<W>(screen, W::kTypeKey)) {
            if (wizard->GetCastCount() == 0) continue;
            for (const auto& w : wizards) {
                if (wizard->IsSpawnName(w.name)) cast.insert(w.name);
            }
        }
    }
    for (const auto& w : wizards) EXPECT_EQ(cast.count(w.name), 1u) << w.name << " never cast";
    auto* floorTentacle = static_cast<Tentacle*>(Named(screen, Tentacle::kTypeKey, "tentacleFloor"));
    ASSERT_NE(floorTentacle, nullptr);
    EXPECT_GT(floorTentacle->GetShotCount(), 0) << "the floor tentacle came out and shot";
    EXPECT_GE(rose[0], 0);
    EXPECT_EQ(rose[1], rose[0]);
    EXPECT_EQ(rose[2], rose[0]);
    int32 gilded = 0;
    for (tbActor* tile : FindAll(screen, kAnimTileType)) {
        const tbAnimComponent* anim = tile->FindComponent<tbAnimComponent>();
        if (anim && (anim->IsPlaying("gildedIdle1") || anim->IsPlaying("gildedIdle2"))) ++gilded;
    }
    EXPECT_EQ(gilded, 1) << "the gold ball gilds the first tile it reaches at the marker";
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENEMY_GYM));
}

}  // namespace CasterRoomTests
