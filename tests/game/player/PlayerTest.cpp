// The player base: construction over save fields, spawn records and screen modes, the fixed
// update order with its hit stop, the queries by state number, the campaign sound, and a hero
// built from the spawn point of a generated level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectSoundLog.h"
#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/ControllerLight.h"
#include "framework/EntityFactory.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "game/GameAreas.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/CrushDetector.h"
#include "player/ProximityDisplacerListener.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundManager.h"
#include "tbInputTestScope.h"
#include "tbLevelWriter.h"
#include "tbLogCapture.h"
#include "tbSamplePlayer.h"
#include "tbTempFolder.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"
#include "tbTestFrame.h"

namespace PlayerTests {

namespace {

/// What tbPhysicsShape reports beyond a box's own half extents (the broad-phase margin and the
/// polygon radius).
constexpr f32 kShapeMargin = 0.102f;

/// Records the step every update of the player's components reaches it with.
class StepProbe : public tbComponent {
public:
    explicit StepProbe(TestHero* hero) : m_hero(hero) {}
    void Update(float dt) override { m_hero->trace.push_back({"components", dt}); }

private:
    TestHero* m_hero;
};

class PlayerTest : public ::testing::Test {
protected:
    void MakeEnv(int32 mode = gkEnv::kMode_Stage) { m_screen.Reset(mode); }
    TestHero* Make(int32 index = 0, tbSpawnPoint* point = nullptr, const tbVector3& at = tbVector3(2, 3, 0)) {
        return m_screen.AddHero(index, point, at);
    }
    tbSpawnPoint* Point(const PlayerTestScreen::Properties& properties) { return m_screen.MakePoint(properties); }

    PlayerTestScreen m_screen;
    gkEnv* m_env() { return &m_screen.Env(); }
};

TEST_F(PlayerTest, TheBodyFeetSensorAndListenersComeFromTheBundle) {
    MakeEnv();
    TestHero* hero = Make(0, nullptr, tbVector3(2, 3, 0));
    // The hero's rectangle: 0.8 x 1.6 either way, its centre 1.6 above the feet.
    EXPECT_FLOAT_EQ(hero->GetCollisionOffset().x, tbSamplePlayer::kHeroHalfWidth);
    EXPECT_FLOAT_EQ(hero->GetCollisionOffset().y, tbSamplePlayer::kHeroHalfHeight);
    tbPhysicsComponentBox2D* body = hero->GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(tbPhysicsCharacterBox2D::IsCharacter(body));
    EXPECT_EQ(body->GetCategoryBits(), 8u);
    EXPECT_EQ(body->GetMaskBits(), 35559u);
    EXPECT_EQ(body->GetContactListener(), hero);
    EXPECT_FLOAT_EQ(static_cast<tbPhysicsCharacterBox2D*>(body)->m_acceleration.y, -96.0f);
    EXPECT_NEAR(hero->GetPosition().y, 3.0f + 1.6f, 0.01f) << "the position given is the feet";
    tbPhysicsComponentBox2D* feet = hero->GetFeetSensor();
    ASSERT_NE(feet, nullptr);
    EXPECT_EQ(feet->GetCategoryBits(), 0u);
    EXPECT_EQ(feet->GetMaskBits(), 320u);
    EXPECT_NEAR(feet->GetHalfExtents().x - kShapeMargin, 0.2f, 1e-4f);
    EXPECT_NEAR(feet->GetHalfExtents().y - kShapeMargin, 1.6f - 0.25f, 1e-4f);
    EXPECT_EQ(hero->GetCrushDetector()->m_body, body);
    EXPECT_EQ(hero->GetDepenetration().GetPhysics(), body);
    EXPECT_EQ(hero->GetDisplacer().GetPhysics(), body);
    EXPECT_TRUE(hero->GetRailListener().IsEnabled());
    EXPECT_TRUE(hero->GetCameraFocus().m_node.IsLinked()) << "the camera follows the hero";
    EXPECT_EQ(m_env()->GetPlayer(0), hero) << "the hero enters the screen's table itself";
    EXPECT_TRUE(hero->GetAnim()->IsPlaying("idle"));
    EXPECT_FLOAT_EQ(hero->GetAnim()->GetOffset().z, 5.0f);
    EXPECT_NEAR(hero->GetAnim()->GetOffset().y, -1.6f, 1e-4f) << "the picture stays on the body";
}

TEST_F(PlayerTest, ConstructionOverSaveFieldsAndScreenModes) {
    struct Case {
        const char* what;
        int32 mode;
        uint32 hero, healthUp, special, magicUp, complete, money;
        int32 health, maxMagic, firstState;
        f32 damageFactor;
    } const cases[] = {
        {"a new first hero", gkEnv::kMode_Stage, 0, 0, 0, 0, 0, 120, 8, 30, 37, 1.0f},
        {"upgrades", gkEnv::kMode_Stage, 0, 3, 2, 2, 0, 0, 14, 50, 37, 1.0f},
        {"the alchemist counts special health", gkEnv::kMode_Stage, 1, 2, 2, 0, 0, 0, 16, 30, 37, 1.0f},
        {"a reaper in a new game plus", gkEnv::kMode_Stage, 2, 2, 0, 1, 1, 0, 91, 40, 37, 2.0f},
        {"a reaper at the table's cap", gkEnv::kMode_Stage, 2, 6, 0, 6, 1, 0, 169, 90, 37, 2.0f},
        {"a king in a new game plus, 3 upgrades", gkEnv::kMode_Stage, 3, 3, 0, 0, 1, 0, 6, 30, 37, 2.0f},
        {"a king in a new game plus, 6 upgrades", gkEnv::kMode_Stage, 3, 6, 0, 0, 1, 0, 8, 30, 37, 2.0f},
        {"the first hero never passes 20", gkEnv::kMode_Stage, 0, 9, 0, 0, 0, 0, 20, 30, 37, 1.0f},
        {"an event level spawns in place", gkEnv::kMode_Event, 0, 0, 0, 0, 0, 0, 8, 30, 35, 1.0f},
        {"an encounter spawns in place", gkEnv::kMode_Encounter, 0, 0, 0, 0, 0, 0, 8, 30, 35, 1.0f},
        {"the battleground", gkEnv::kMode_PassBy, 0, 3, 0, 4, 0, 0, 1, 30, 36, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = c.hero;
        g_saveSlot.uPlayerHealthUpgrade = c.healthUp;
        g_saveSlot.uPlayerHealthSpecial = c.special;
        g_saveSlot.uPlayerMagicUpgrade = c.magicUp;
        g_saveSlot.uGameCompleteCount = c.complete;
        g_saveSlot.uPlayerMoney = c.money;
        g_saveSlot.uPlayerArmor = 3;
        g_saveSlot.uPlayerUpgrades = 5;
        MakeEnv(c.mode);
        TestHero* hero = Make();
        EXPECT_EQ(hero->GetMaxHealth(), c.health);
        EXPECT_EQ(hero->GetCombatHealth(), f32(c.health));
        EXPECT_EQ(hero->GetMaxMagic(), c.maxMagic);
        EXPECT_EQ(hero->GetMagic(), c.maxMagic);
        EXPECT_EQ(hero->GetMoney(), int32(c.money));
        EXPECT_EQ(hero->GetArmor(), 3);
        EXPECT_EQ(hero->GetUpgradeFlags(), 5u);
        EXPECT_FLOAT_EQ(hero->GetDamageTakenFactor(), c.damageFactor);
        EXPECT_EQ(hero->levelEntryState, c.firstState);
        EXPECT_EQ(hero->IsExchangePlayer(), c.mode == gkEnv::kMode_PassBy);
        EXPECT_FLOAT_EQ(hero->GetGravity(), -96.0f);
        EXPECT_FLOAT_EQ(hero->GetMaxFallSpeed(), -34.0f);
        EXPECT_EQ(hero->GetMoneyCap(), 99999);
        EXPECT_EQ(hero->GetSubWeaponType(), 0);
        EXPECT_FLOAT_EQ(hero->GetAliveTime(), 100.0f);
    }
}

TEST_F(PlayerTest, ModifierFlagsAtConstruction) {
    g_sessionManager.SetFlag(173, true);
    g_sessionManager.SetFlag(73, true);
    g_sessionManager.SetFlag(96, true);
    MakeEnv();
    TestHero* hero = Make();
    EXPECT_FLOAT_EQ(hero->GetHurtKnockVelocity().x, -16.0f);
    EXPECT_FLOAT_EQ(hero->GetHurtKnockVelocity().y, 40.0f);
    EXPECT_TRUE(hero->IsHardMode());
    EXPECT_FLOAT_EQ(hero->GetDamageTakenFactor(), 4.0f);
    EXPECT_EQ(hero->GetPendingMoveFlags(), Player::kMove_OnIce);
    hero->Update(kFrame);
    EXPECT_TRUE(hero->GetMoveFlags() & Player::kMove_OnIce) << "ice stays while flag 96 is set";
}

TEST_F(PlayerTest, PlayerNumberFromTheSpawnPoint) {
    struct Case {
        const char* value;
        int32 mode, index, expected;
    } const cases[] = {
        {"3", gkEnv::kMode_Stage, 0, 3},  {"7", gkEnv::kMode_Stage, 0, 7},    {"8", gkEnv::kMode_Stage, 0, 0},
        {"-1", gkEnv::kMode_Stage, 2, 0}, {"-300", gkEnv::kMode_Stage, 5, 0}, {nullptr, gkEnv::kMode_Stage, 4, 4},
        {"3", gkEnv::kMode_Battle, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        MakeEnv(c.mode);
        PlayerTestScreen::Properties properties;
        if (c.value) properties.push_back({"PLAYERNUM", c.value});
        TestHero* hero = Make(c.index, Point(properties));
        EXPECT_EQ(hero->GetPlayerIndex(), c.expected);
    }
}

TEST_F(PlayerTest, KillIfCinemaAndTheBattlegroundsSecondPlayer) {
    // In a cinematic world the hero is marked for removal at once, and its update only runs the
    // actor base.
    MakeEnv(gkEnv::kMode_Cinematic);
    TestHero* cinema = Make(0, Point({{"killIfCinema", "1"}}));
    EXPECT_TRUE(cinema->IsDestroyPending());
    EXPECT_EQ(m_env()->GetPlayer(0), nullptr);
    cinema->Update(kFrame);
    EXPECT_TRUE(cinema->trace.empty());

    MakeEnv(gkEnv::kMode_Stage);
    EXPECT_FALSE(Make(0, Point({{"killIfCinema", "1"}}))->IsDestroyPending()) << "only in a cinematic world";

    MakeEnv(gkEnv::kMode_PassBy);
    TestHero* first = Make(0, Point({{"STREET", "1"}}));
    TestHero* second = Make(1);
    EXPECT_FALSE(first->IsDestroyPending());
    EXPECT_TRUE(first->IsStreetGhost());
    EXPECT_FALSE(first->IsCameraTracked());
    EXPECT_TRUE(second->IsDestroyPending());
    EXPECT_TRUE(first->OwnsController()) << "a battleground player makes its own controller";
}

TEST_F(PlayerTest, TheFrameRunsInItsFixedOrder) {
    MakeEnv();
    TestHero* hero = Make();
    hero->AddComponent(new StepProbe(hero), true);
    hero->Update(kFrame);
    const std::vector<std::string> order = {"UpdateControl", "UpdateMovementPhysics", "ProcessInput", "components",
                                            "PostUpdate"};
    ASSERT_EQ(hero->trace.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(hero->trace[i].what, order[i]);
        EXPECT_FLOAT_EQ(hero->trace[i].dt, kFrame);
    }
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle) << "the first state is entered";
}

TEST_F(PlayerTest, AHitStopFreezesEverythingButTheStopItself) {
    MakeEnv();
    TestHero* hero = Make();
    hero->Update(kFrame);
    hero->SetInvulnerableBlink(2.0f);
    hero->ExtendInvulnerability(2.0f);
    hero->StartPaletteFlash(1.0f);
    hero->GetCombat().SetInvulnerableTime(2.0f);
    hero->StartHitStop(0.5f);
    const f32 offsetY = hero->GetAnim()->GetOffset().y;
    int32 frozen = 0;
    for (int32 frame = 0; frame < 40; ++frame) {
        hero->trace.clear();
        const bool stopped = hero->GetHitStopTime() > 0.0f;
        hero->Update(kFrame);
        for (const TestHero::Call& call : hero->trace)
            EXPECT_FLOAT_EQ(call.dt, stopped ? 0.0f : kFrame) << frame << call.what;
        frozen += stopped ? 1 : 0;
    }
    EXPECT_EQ(frozen, 30) << "0.5 s of frames";
    // The blink and the plain invulnerability stood still during the stop; the palette flash and
    // the combat core's protection ran on with the real step.
    EXPECT_NEAR(hero->GetInvulnerableBlink(), 2.0f - 10 * kFrame, 1e-3f);
    EXPECT_NEAR(hero->GetInvulnerability(), 2.0f - 10 * kFrame, 1e-3f);
    EXPECT_NEAR(hero->GetPaletteFlashTime(), 1.0f - 40 * kFrame, 1e-3f);
    EXPECT_NEAR(hero->GetFlashStrength(), 0.75f * (1.0f - 40 * kFrame), 1e-3f);
    EXPECT_NEAR(hero->GetCombat().GetInvulnerableTime(), 2.0f - 40 * kFrame, 1e-3f);
    EXPECT_NEAR(hero->GetAnim()->GetOffset().y, offsetY, 1e-5f) << "the shake ends where it began";
    hero->StartHitStop(0.0f);
    EXPECT_NEAR(hero->GetHitStopTime(), 1.0f / 3.0f, 1e-6f) << "a stop of 0 lasts a third of a second";
}

TEST_F(PlayerTest, GiantAndDoubleSizeScaleOnlyTheDrawing) {
    g_sessionManager.SetFlag(186, true);
    MakeEnv();
    TestHero* hero = Make();
    const tbVector3 half = hero->GetBody()->GetHalfExtents();
    struct Scale : tbComponent {
        explicit Scale(Player* p) : player(p) {}
        void Update(float) override { seen = player->GetTransform().GetScale().x; }
        Player* player;
        f32 seen = 0.0f;
    };
    auto* scale = new Scale(hero);
    hero->AddComponent(scale, true);
    hero->Update(kFrame);
    EXPECT_FLOAT_EQ(scale->seen, 4.0f) << "the components draw four times as large";
    EXPECT_FLOAT_EQ(hero->GetTransform().GetScale().x, 1.0f) << "PostUpdate restores the scale";
    EXPECT_FLOAT_EQ(hero->GetBody()->GetHalfExtents().x, half.x) << "the body keeps its size";
}

TEST_F(PlayerTest, QueriesByStateNumber) {
    struct Case {
        int32 state;
        f32 time;
        bool death, hurt, settled, scripted, dying, dead;
    } const cases[] = {
        {0, 0, false, false, false, false, false, false},  {19, 0, true, true, false, false, true, false},
        {26, 0, true, true, false, false, true, false},    {27, 0.5f, true, true, false, false, false, true},
        {27, 1.5f, true, true, true, false, false, true},  {28, 0, true, false, true, false, false, true},
        {29, 0, true, false, true, false, false, true},    {30, 0, false, false, false, false, false, false},
        {35, 0, false, false, false, true, false, false},  {43, 0, false, false, false, true, false, false},
        {45, 0, false, false, false, false, false, false}, {46, 0, false, false, false, true, false, false},
    };
    MakeEnv();
    TestHero* player = Make();
    for (const Case& c : cases) {
        player->Enter(c.state, c.time);
        EXPECT_EQ(player->IsInDeathState(), c.death) << c.state;
        EXPECT_EQ(player->IsInHurtState(), c.hurt) << c.state;
        EXPECT_EQ(player->IsDeadSettled(), c.settled) << c.state << " " << c.time;
        EXPECT_EQ(player->IsInScriptedState(), c.scripted) << c.state;
        EXPECT_EQ(player->IsDying(), c.dying) << c.state;
        EXPECT_EQ(player->IsDead(), c.dead) << c.state;
        EXPECT_EQ(player->IsActiveAndAlive(), !c.death) << c.state;
    }
    player->SetQuickDeath(true);
    player->Enter(27, 0.2f);
    EXPECT_TRUE(player->IsDeadSettled()) << "a quick death settles after 0.1 s";
    player->Enter(Player::kPlayerState_Jump, 0.1f);
    EXPECT_TRUE(player->IsJumpStarting());
    EXPECT_FALSE(player->CanCollectPickup(nullptr)) << "condition bit 0x400000 is not set";
    player->SetConditionFlags(0x400000);
    EXPECT_TRUE(player->CanCollectPickup(nullptr));
    player->Enter(Player::kPlayerState_ExitStage);
    EXPECT_FALSE(player->CanCollectPickup(nullptr));
}

TEST_F(PlayerTest, RequestsTakeEffectAtTheNextUpdate) {
    MakeEnv();
    TestHero* player = Make();
    player->StartFalling();
    EXPECT_EQ(player->GetState().GetPendingState(), Player::kPlayerState_Fall);
    player->Update(0.0f);
    EXPECT_EQ(player->GetPlayerState(), Player::kPlayerState_Fall);
    player->StartHiddenPose(nullptr);
    player->Update(0.0f);
    EXPECT_EQ(player->GetPlayerState(), Player::kPlayerState_HiddenRespawn);
    player->SnapToRoom(false);
    EXPECT_EQ(player->GetPlayerState(), Player::kPlayerState_HiddenRespawn) << "only a forced snap changes state";
    player->SnapToRoom(true);
    EXPECT_EQ(player->GetPlayerState(), Player::kPlayerState_Suspended) << "with one update of its own";
    player->PlaceAtRespawnPoint(tbVector3(5, 6, 0), true);
    EXPECT_FLOAT_EQ(player->GetRespawnPoint().x, 5.0f);
    EXPECT_TRUE(player->IsFacingRight());
    EXPECT_EQ(player->GetState().GetPendingState(), Player::kPlayerState_Spawn);
    player->HitBySpikes(1);
    EXPECT_EQ(player->GetState().GetPendingState(), Player::kPlayerState_SpikeHit);
    player->StartKnockback();
    EXPECT_EQ(player->GetState().GetPendingState(), Player::kPlayerState_ThrownBack);
}

TEST_F(PlayerTest, TheCampaignSoundPlaysForTheFirstActivePlayerInTheMusicScene) {
    constexpr int32 kMusicScene = 2;
    ObjectSoundLog::Start();
    MakeEnv();
    TestHero* first = Make(0);
    TestHero* second = Make(1, nullptr, tbVector3(4, 3, 0));
    m_env()->AddPlayer(second);
    ASSERT_EQ(m_env()->GetActiveCount(), 2);
    tbSoundManager& sound = tbSoundManager::GetInstance();
    const struct {
        uint32 campaign;
        int32 event;
    } cases[] = {{0, 70}, {1, 535}, {2, 751}, {3, 645}, {7, 70}};
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = c.campaign;
        ObjectSoundLog::Clear();
        second->PlayCampaignSound();
        EXPECT_TRUE(ObjectSoundLog::Played().empty()) << "only the first active player has it " << c.campaign;
        first->PlayCampaignSound();
        EXPECT_EQ(ObjectSoundLog::Count(c.event), 1) << c.campaign;
        EXPECT_TRUE(sound.IsEventPlaying(c.event, kMusicScene)) << c.campaign;
        first->StopCampaignSound();
        sound.UpdateEventSystem(0.2f);
        EXPECT_FALSE(sound.IsEventPlaying(c.event, kMusicScene)) << "stopped with its fade " << c.campaign;
    }
    first->SetSoundEnabled(false);
    ObjectSoundLog::Clear();
    first->PlayCampaignSound();
    EXPECT_TRUE(ObjectSoundLog::Played().empty()) << "a silenced player starts nothing";
    g_saveSlot.uPlayerType = 0;
    ObjectSoundLog::Stop();
}

TEST_F(PlayerTest, RoomChangeTests) {
    struct Case {
        uint32 flags;
        bool control;
        f32 height;
        bool change, instant, up;
    } const cases[] = {
        {0x80, true, 0, true, false, false},    {0x100, true, 0, true, false, true},
        {0x200, true, 0, true, true, false},    {0x80, false, 0, false, false, false},
        {0x100, true, 1.0f, true, false, true}, {0x100, true, 30.0f, true, false, false},
        {0x7f, true, 0, false, false, false},
    };
    MakeEnv();
    TestHero* player = Make();
    for (const Case& c : cases) {
        player->GetFlags().SetFlagWord(c.flags);
        player->SetHasControl(c.control);
        player->SetRoomUpHeight(c.height);
        EXPECT_EQ(player->AllowsRoomChange(), c.change) << std::hex << c.flags;
        EXPECT_EQ(player->AllowsInstantRoomChange(), c.instant) << std::hex << c.flags;
        EXPECT_EQ(player->AllowsRoomChangeUp(), c.up) << std::hex << c.flags << " " << c.height;
        EXPECT_EQ(player->HasClimbOrEntranceContactWithControl(), c.change) << std::hex << c.flags;
    }
    player->SetHasControl(false);
    player->SetReplayInput(true);
    player->GetFlags().SetFlagWord(0x80);
    EXPECT_TRUE(player->AllowsRoomChange()) << "replayed input counts as control";
}

TEST_F(PlayerTest, AHeroIsBuiltFromTheSpawnPointOfAGeneratedLevel) {
    // The level: a floor and one player spawn point that asks for player 0.
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, {{-400, 100, 800, 32, 0, 0}}});
    tbLevelWriter::SpawnPoint point;
    point.name = "player";
    point.x = 20.0f;
    point.y = 60.0f;
    point.type = 1;
    point.mode = 3;
    point.properties = {{"PLAYERNUM", "0"}};
    w.AddSpawnPoint(point);
    std::string error;
    ASSERT_TRUE(w.WriteFile(m_screen.Folder().File("hero.lvb"), &error)) << error;

    EntityFactory::ClearRegistry();
    EntityFactory::Install();
    ASSERT_TRUE(
        EntityFactory::RegisterHero("GorvinRuzeze",
                                    [](tbEnv* env, tbSpawnPoint* spawn, const tbVector3& at, const tbVector3&,
                                       int32 index) -> gkEnvPlayer* { return new TestHero(env, spawn, at, index); }));
    MakeEnv();
    gkEnv& env = m_screen.Env();
    env.LoadLevel("hero.lvb");
    for (int32 i = 0; i < 3; ++i) env.Update(kFrame);
    auto* hero = static_cast<TestHero*>(env.GetPlayer(0));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetSpawnPoint() != nullptr, true);
    EXPECT_EQ(hero->GetPlayerIndex(), 0);
    EXPECT_NE(hero->GetBody(), nullptr);
    // Every update of the screen runs the hero's frame in its order, with its listeners.
    hero->trace.clear();
    env.Update(kFrame);
    ASSERT_GE(hero->trace.size(), 4u);
    EXPECT_EQ(hero->trace.front().what, "UpdateControl");
    EXPECT_EQ(hero->trace.back().what, "PostUpdate");
    EXPECT_NEAR(hero->GetDisplacer().GetLastStep(), kFrame, 1e-6f) << "the displacer ran as a component";
    EXPECT_EQ(gkLevelHooks::Get().displaceCharacters, &ProximityDisplacerListener::UpdateAll)
        << "the screen's physics step runs the displacers";
    // The hero falls onto the floor and stands there.
    for (int32 i = 0; i < 90; ++i) env.Update(kFrame);
    EXPECT_TRUE(hero->IsOnGround());
    EXPECT_NEAR(hero->GetPosition().y + 0.0f, -10.0f + 1.6f, 0.05f) << "the feet rest on the floor's top";
    EntityFactory::ClearRegistry();
}

}  // namespace

}  // namespace PlayerTests
