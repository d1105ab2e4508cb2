// The airship's story objects: the kitchen and armory tile's looks, the broken hull pieces by
// save, flight and hole with their state word kept across re-creation, the spinner's pushes,
// the factory's refusals without a spawn point, and the card-house crowd outside a versus battle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/SaveManager.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatFlags.h"
#include "core/tbHash.h"
#include "framework/EntityFactory.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "scene/tbSpawnPoint.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbLevelWriter.h"
#include "tbToolFiles.h"
#include "towns/AirshipBrokenPF.h"
#include "towns/AirshipHubScene.h"
#include "towns/AirshipSpinner.h"
#include "towns/CardHouseCrowd.h"
#include "towns/CardHouseCrowdMember.h"
#include "towns/MomKitchen.h"

namespace AirshipObjectsTests {

namespace {

constexpr const char* kLooksBundle = "hullLooks.anb";

/// A bundle of one-frame sequences of these names.
void WriteLooks(const std::string& path, const std::vector<std::string>& names) {
    tbAnbBundleWriter w;
    for (const std::string& name : names) {
        const int32 sequence = w.AddSequence(name);
        const int32 frame = w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 8, 0xff808080u), -4.0f, -4.0f);
        w.AddSequenceFrame(sequence, frame, 0.1f);
    }
    std::string error;
    EXPECT_TRUE(tbToolFiles::Write(path, w.Build(), &error)) << error;
}

void ObjectsGoToState(int32 state) {
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
}

bool Playing(const AnimTile* tile, const char* name) {
    const tbAnimComponent* anim = tile ? tile->GetAnim() : nullptr;
    return anim && anim->GetSequenceNameHash() == tbHash::HashString(name);
}

class AirshipObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_saveSlot;
        g_saveSlot = SaveData();
        AirshipHubScene::s_skyTraffic = 0;
        WriteLooks(kLooksBundle, {"wallBroken", "wallFixed", "wallHole", "windowBroken", "windowFixed", "windowWhole",
                                  "window2Broken", "window2Fixed", "window2Whole", "idle", "spin", "spinSlow"});
        ObjectsGoToState(GAMESTATE_ZVK_AIRSHIP);
    }
    void TearDown() override {
        m_screen.reset();
        m_hub.reset();
        AirshipHubScene::s_skyTraffic = 0;
        g_saveSlot = m_saved;
        tbGameFlow::Reset();
    }
    /// A screen with the flight's first hole marked at x = 0.
    void MakeScreen() {
        m_screen = std::make_unique<ObjectTestScreen>();
        tbLevelWriter level;
        tbLevelWriter::SpawnPoint hole;
        hole.name = "hole_break1";
        level.AddMarker(hole);
        std::string error;
        ASSERT_TRUE(level.WriteFile("hull.lvb", &error)) << error;
        m_screen->Env().LoadLevel("hull.lvb");
    }
    AirshipBrokenPF* Piece(tbSpawnPoint* point, const tbVector3& at) {
        auto* piece = new AirshipBrokenPF(&m_screen->Env(), point, at, tbVector3(), 0);
        m_screen->AddToScreen(piece);
        return piece;
    }
    tbGLTestContext m_gl;
    SaveData m_saved;
    std::unique_ptr<AirshipHubScene> m_hub;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST(MomKitchenTest, TheSixRowsByHubAndSave) {
    const int32 ship = GAMESTATE_ZVK_AIRSHIP, home = GAMESTATE_ZVK_WORLD1_CARD_1;
    struct Case {
        int32 state;
        uint32 hub;
        uint64 progress;
        const char* sequence;
        const char* look;
    };
    const Case cases[] = {
        // On the ship the kitchen and the armory stay inactive until their crew is aboard.
        {ship, 0x0, 0, "kitchenActive", "kitchenInactive"},
        {ship, 0x2, 0, "kitchenActive", nullptr},
        {ship, 0x0, 0, "armoryActive", "armoryInactive"},
        {ship, 0x0, 0x80, "armoryActive", nullptr},
        // Elsewhere her kitchen empties once she has moved aboard.
        {home, 0x2, 0, "kitchen", "kitchenEmpty"},
        {home, 0x2, 0, "kitchenTable", "kitchenTableEmpty"},
        {home, 0x2, 0, "fire", "fireEmpty"},
        {home, 0x2, 0, "pot", "potEmpty"},
        {home, 0x0, 0, "pot", nullptr},
        // A look of the other kind of hub, or none of the table's, stays as it is.
        {home, 0x2, 0, "kitchenActive", nullptr},
        {ship, 0x2, 0, "pot", nullptr},
        {ship, 0x0, 0, "idle", nullptr},
    };
    for (const Case& c : cases) {
        const char* look = MomKitchen::ChooseLook(c.state, c.hub, c.progress, c.sequence);
        EXPECT_STREQ(look ? look : "-", c.look ? c.look : "-") << c.sequence << " " << c.state;
    }
    EXPECT_EQ(MomKitchen::ChooseLook(ship, 0, 0, nullptr), nullptr);
}

TEST_F(AirshipObjectsTest, HullPiecesLookBySaveAndFlightAndKeepTheirWordAcrossRecreation) {
    MakeScreen();
    m_hub = std::make_unique<AirshipHubScene>();
    struct Case {
        bool flying;
        uint32 ticketsTurnedIn;
        f32 x;
        const char* look;
        int32 hole;
    };
    const Case cases[] = {
        // Docked: whole, or mended once the sky galleon's episode is done.
        {false, 0x0, 0.0f, "wallHole", -1},
        {false, 0x1000, 0.0f, "wallFixed", -1},
        // Flying: a piece at a hole stands whole until it breaks; one away from every hole is broken.
        {true, 0x0, 0.0f, "wallHole", 0},
        {true, 0x0, 20.0f, "wallBroken", -1},
    };
    for (const Case& c : cases) {
        AirshipHubScene::s_skyTraffic = c.flying ? 1 : 0;
        g_saveSlot.uMealTicketTurnedIn = c.ticketsTurnedIn;
        const tbVector3 at(c.x, 0.0f, 0.0f);
        AirshipBrokenPF* piece =
            Piece(m_screen->MakePoint({{"animResource", kLooksBundle}, {"animSequence", "wallHole"}}, at), at);
        EXPECT_TRUE(Playing(piece, c.look)) << c.look;
        EXPECT_EQ(piece->GetHoleIndex(), c.hole) << c.look;
        piece->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
    }

    // The hole's piece breaks; a piece built again from the same point remembers it.
    AirshipHubScene::s_skyTraffic = 1;
    g_saveSlot.uMealTicketTurnedIn = 0;
    tbSpawnPoint* point = m_screen->MakePoint({{"animResource", kLooksBundle}, {"animSequence", "window2Whole"}});
    AirshipBrokenPF* piece = Piece(point, tbVector3());
    EXPECT_EQ(piece->GetLookRow(), 1);
    piece->Break();
    EXPECT_EQ(piece->GetWord(), AirshipBrokenPF::kWord_Broken);
    EXPECT_TRUE(piece->IsDown());
    EXPECT_TRUE(Playing(piece, "window2Broken"));
    piece->Break();
    EXPECT_EQ(piece->GetWord(), AirshipBrokenPF::kWord_Broken) << "a broken piece does not break twice";
    piece->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    piece = Piece(point, tbVector3());
    EXPECT_EQ(piece->GetWord(), AirshipBrokenPF::kWord_Broken);
    EXPECT_TRUE(Playing(piece, "window2Broken")) << "the re-created piece is still broken";
    piece->Restore();
    EXPECT_EQ(piece->GetWord(), AirshipBrokenPF::kWord_Whole);
    EXPECT_TRUE(Playing(piece, "window2Whole"));
    // A piece whose rider is still to come counts as broken and is not broken again.
    point->SetKeptValue(0, f32(AirshipBrokenPF::kWord_RiderDue));
    piece->Break();
    EXPECT_EQ(piece->GetWord(), AirshipBrokenPF::kWord_RiderDue);
}

TEST_F(AirshipObjectsTest, TheSpinnerIsPushedBySideAndSpinsAtMostTwo) {
    MakeScreen();
    AirshipSpinner* spinner = m_screen->Spawn<AirshipSpinner>(
        {{"animResource", kLooksBundle}, {"animSequence", "idle"}}, tbVector3(), tbVector3(), 0);
    auto hit = [&](f32 dirX, bool body, f32 originX) {
        AttackData attack;
        attack.SetKnockbackDirX(dirX);
        attack.SetFlags(body ? uint64(kAttackFlag_BodyContact) : uint64(0));
        attack.SetOrigin(tbVector3(originX, 0.0f, 0.0f));
        spinner->OnDamaged(attack);
        return spinner->GetSpeed();
    };
    struct Step {
        f32 dirX;
        bool body;
        f32 originX;
        f32 speed;
    };
    const Step steps[] = {
        {1.0f, false, 0.0f, 0.4f},    // from rest along +
        {1.0f, false, 0.0f, 0.8f},    // along it: adds
        {-1.0f, false, 0.0f, -0.4f},  // against it: replaces
        {0.0f, false, 0.0f, -1.4f},   // no direction: 1 along the spin
        {0.0f, true, 3.0f, -1.8f},    // body contact from the right pushes left
        {0.0f, true, 3.0f, -2.0f},    // clamped at two
        {0.0f, true, -3.0f, 0.4f},    // from the left: reverses at once
    };
    for (const Step& s : steps) EXPECT_FLOAT_EQ(hit(s.dirX, s.body, s.originX), s.speed);
    EXPECT_FLOAT_EQ(spinner->GetTimeLeft(), 0.4f * 0.5f + 1.0f);
    // The rate lowers a fast spin to 1.5 and the spin runs out with its time.
    hit(1.0f, false, 0.0f);
    hit(1.0f, false, 0.0f);
    hit(1.0f, false, 0.0f);
    hit(1.0f, false, 0.0f);
    EXPECT_FLOAT_EQ(spinner->GetSpeed(), 2.0f);
    spinner->UpdateSpinRate(0.0f);
    EXPECT_FLOAT_EQ(spinner->GetSpeed(), 1.5f);
    spinner->UpdateSpinRate(10.0f);
    EXPECT_FLOAT_EQ(spinner->GetSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(spinner->GetTimeLeft(), 0.0f);
}

TEST_F(AirshipObjectsTest, TheFactoryRefusesPiecesWithoutASpawnPoint) {
    MakeScreen();
    for (int32 type : {411, 398, 388, 386, 377}) {
        EXPECT_EQ(EntityFactory::Create(&m_screen->Env(), nullptr, type, tbVector3(), tbVector3(), 0.0f, 0, 1), nullptr)
            << type;
    }
}

TEST_F(AirshipObjectsTest, ACrowdOutsideAVersusBattleStaysInert) {
    MakeScreen();
    std::string error;
    ASSERT_TRUE(tbToolFiles::MakeDirs("NPCs", &error)) << error;
    for (int32 i = 0; i < CardHouseCrowdMember::kTypeCount; ++i)
        WriteLooks(CardHouseCrowdMember::GetType(i).anim, {"walk"});
    auto* crowd = new CardHouseCrowd(&m_screen->Env(), m_screen->MakePoint({}));
    m_screen->AddToScreen(crowd);
    for (int32 i = 0; i < 30; ++i) m_screen->Frame();
    EXPECT_EQ(crowd->GetState(), CardHouseCrowd::kState_Off);
    EXPECT_EQ(crowd->GetMember(0), nullptr);
}

TEST_F(AirshipObjectsTest, AVersusCrowdOpensItsGatesAndSendsEveryOtherSpectatorRunning) {
    std::string error;
    ASSERT_TRUE(tbToolFiles::MakeDirs("NPCs", &error)) << error;
    for (int32 i = 0; i < CardHouseCrowdMember::kTypeCount; ++i)
        WriteLooks(CardHouseCrowdMember::GetType(i).anim, {"walk"});
    m_screen = std::make_unique<ObjectTestScreen>(
        gkEnv::kMode_Battle,
        std::vector<ObjectTestScreen::LayerSpec>{
            {"PF_MAIN", 1.0f, 0.0f, false}, {"PF_L", 1.0f, 0.0f, false}, {"PF_R", 1.0f, 0.0f, false}});
    ASSERT_NE(m_screen->Env().GetBattleManager(), nullptr);
    tbLevelWriter level;
    for (const auto& marker : {std::make_pair("crowd_l", -100), std::make_pair("crowd_r", 100)}) {
        tbLevelWriter::SpawnPoint point;
        point.name = marker.first;
        point.x = marker.second;
        level.AddMarker(point);
    }
    for (const char* wall : {"collision_hard_l", "collision_hard_r"}) {
        tbLevelWriter::CollisionLayer layer;
        layer.name = wall;
        layer.category = 0x1;
        layer.shapes.push_back({-8, -40, 16, 40, 0, 0});
        level.AddCollisionLayer(layer);
    }
    ASSERT_TRUE(level.WriteFile("crowd.lvb", &error)) << error;
    m_screen->Env().LoadLevel("crowd.lvb");
    tbRandom::Seed(11);
    auto* crowd = new CardHouseCrowd(&m_screen->Env(), m_screen->MakePoint({}));
    m_screen->AddToScreen(crowd);
    auto runUntil = [&](int32 state) {
        for (int32 i = 0; i < 60 * 20 && crowd->GetState() != state; ++i) m_screen->Frame();
        return crowd->GetState() == state;
    };
    ASSERT_TRUE(runUntil(CardHouseCrowd::kState_Waiting));
    ASSERT_TRUE(runUntil(CardHouseCrowd::kState_Leader));
    // The gates stand raised while the leader runs.
    for (int32 wall = 0; wall < CardHouseCrowd::kWallCount; ++wall) {
        EXPECT_NEAR(crowd->GetGateOffset(wall).y, 6.4f, 1e-4f) << wall;
    }
    ASSERT_TRUE(runUntil(CardHouseCrowd::kState_Stampede));
    m_screen->Frame();
    std::vector<bool> seen(size_t(CardHouseCrowdMember::kTypeCount), false);
    int32 runners = 0;
    for (int32 slot = 0; slot < CardHouseCrowd::kMemberCount; ++slot) {
        auto* member = static_cast<CardHouseCrowdMember*>(crowd->GetMember(slot));
        if (!member) continue;
        ++runners;
        EXPECT_NE(member->GetCrowdType(), crowd->GetLeaderType());
        EXPECT_FALSE(seen[size_t(member->GetCrowdType())]) << "each spectator runs once";
        seen[size_t(member->GetCrowdType())] = true;
    }
    EXPECT_EQ(runners, CardHouseCrowdMember::kTypeCount - 1);
    EXPECT_TRUE(crowd->GetWind().IsActive());
    // The run ends, the gates come down and the crowd waits for its next run.
    ASSERT_TRUE(runUntil(CardHouseCrowd::kState_GatesClose));
    ASSERT_TRUE(runUntil(CardHouseCrowd::kState_Waiting));
    EXPECT_NEAR(crowd->GetGateOffset(0).y, 0.0f, 1e-4f);
}

}  // namespace

}  // namespace AirshipObjectsTests
