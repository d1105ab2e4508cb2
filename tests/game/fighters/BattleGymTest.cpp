// The battle gym of the sample data as the developer menu enters it with slot 0 a person and
// slot 1 the computer: the battle manager builds a default fighter at each slot's respawner,
// they land, the person's fighter runs, jumps and parries from the keyboard while the
// computer's stands still, and both are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include <SDL.h>

#include "SampleGameTest.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/btBolt.h"
#include "fighters/btBoltOrb.h"
#include "fighters/btDarkRirir.h"
#include "fighters/btDarkRirirBoomerang.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btFighterFactory.h"
#include "fighters/btHat.h"
#include "fighters/btHatJavelin.h"
#include "fighters/btRirir.h"
#include "fighters/btRirirBoomerang.h"
#include "fighters/btPlayerHUD.h"
#include "scene/tbActorRef.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "input/tbInput.h"
#include "minigames/EndlessSpawnWarning.h"
#include "minigames/EndlessSpawnerManager.h"
#include "pickups/RirozudoPickup.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"

namespace BattleGymTests {

namespace {

class BattleGymTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The palettes: each slot draws the shared fighter frames in its own.
        AssetManager::GetInstance()->LoadGlobalAssets();
        BattleSettings::Reset();
        BattleSettings::SetSlotCharacter(0, 0);
        BattleSettings::SetSlotCharacter(1, 0);
        BattleSettings::SetSlotComputerLevel(1, 1);
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    }
    void TearDown() override {
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }

    btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    /// Frames until `done` holds, at most `frames`; whether it came.
    template <typename Fn>
    bool FramesUntil(int32 frames, Fn done) {
        for (int32 i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    /// The match opens with the line-up, whose taunt protects the fighters: the tests that
    /// fight start at once.
    void SkipLineUp() {
        if (auto* manager = static_cast<BattleManager*>(Screen()->GetBattleManager())) manager->EndLineUp();
        for (int32 slot = 0; slot < 2; ++slot) {
            if (btPlayer* f = Fighter(slot)) f->SetProtectTime(0.0f);
        }
    }
    /// The gym with its item pickups cleared and its line-up skipped.
    void EnterGymToFight() {
        Enter(GAMESTATE_BATTLE_GYM);
        ClearBattleItemPickups();
        SkipLineUp();
    }
    void Hold(int32 key, int32 frames) {
        m_input.Key(key, true);
        for (int32 i = 0; i < frames; ++i) Frame();
        m_input.Key(key, false);
        Frame();
    }
};

TEST_F(BattleGymTest, TwoDefaultFightersStandRunJumpAndParry) {
    Enter(GAMESTATE_BATTLE_GYM);
    ClearBattleItemPickups();
    gkEnv* env = Screen();
    ASSERT_NE(env, nullptr);
    ASSERT_TRUE(env->IsModeBattle());
    auto* manager = static_cast<BattleManager*>(env->GetBattleManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetRespawnerCount(), 4);

    btPlayer* human = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_NE(human, nullptr);
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(Fighter(2), nullptr) << "only the two slots that play get a fighter";
    EXPECT_FALSE(human->IsComputerControlled());
    EXPECT_TRUE(computer->IsComputerControlled());
    // The computer's brain is held: this test watches the person's fighter alone.
    ASSERT_NE(computer->GetBrain(), nullptr);
    computer->GetBrain()->SetHeld(true);
    // Each stands at its own respawner, turned toward the middle, with the attribute row's health.
    EXPECT_NEAR(human->GetPosition().x, tbSampleBattleGym::kRespawnerX[0], 0.01f);
    EXPECT_NEAR(computer->GetPosition().x, tbSampleBattleGym::kRespawnerX[1], 0.01f);
    EXPECT_TRUE(human->IsFacingRight());
    EXPECT_TRUE(computer->IsFacingLeft());
    EXPECT_EQ(human->GetMaxHealth(), 8);
    EXPECT_TRUE(human->GetNormalForm().stored);
    EXPECT_TRUE(manager->IsFightOn()) << "a gym's round is on once its fighters stand";

    // Each playing slot holds its own respawner; a later slot takes the first free one, and
    // with every one held a slot shares by its number.
    EXPECT_EQ(manager->GetRespawnerHolder(0), 0);
    EXPECT_EQ(manager->GetRespawnerHolder(1), 1);
    tbVector3 at;
    f32 facing = 0.0f;
    ASSERT_TRUE(manager->PickRespawnPoint(5, &at, &facing));
    EXPECT_EQ(manager->GetRespawnerHolder(2), 5);
    EXPECT_NEAR(at.x, tbSampleBattleGym::kRespawnerX[2], 0.01f);
    EXPECT_NEAR(at.y, tbSampleBattleGym::kRespawnerY[2] - BattleManager::kRespawnerDrop, 0.01f);
    EXPECT_GT(facing, 0.0f) << "the left platform's respawner turns toward the middle";
    ASSERT_TRUE(manager->PickRespawnPoint(3, &at, &facing));
    EXPECT_EQ(manager->GetRespawnerHolder(3), 3);
    EXPECT_LT(facing, 0.0f);
    ASSERT_TRUE(manager->PickRespawnPoint(6, &at, &facing));
    EXPECT_EQ(manager->GetRespawnerHolder(2), 6);
    for (int32 slot : {3, 6}) manager->ReleaseRespawner(slot);
    EXPECT_EQ(manager->GetRespawnerHolder(2), -1);
    EXPECT_EQ(manager->GetRespawnerHolder(3), -1);

    // The world publishes the versus view: the camera with the margins around it.
    Frame();
    const gkWorld::VersusView& view = gkWorld::GetVersusView();
    EXPECT_TRUE(view.valid);
    EXPECT_GT(view.halfWidth, gkWorld::kVersusViewWidthMargin);
    EXPECT_EQ(view.depth, gkWorld::kVersusViewDepth);

    // Both land on the floor and stand.
    const auto standing = [](btPlayer* f) {
        return f->IsOnGround() && f->GetState().GetState() == btPlayer::kStateIdle;
    };
    ASSERT_TRUE(FramesUntil(180, [&] { return standing(human) && standing(computer); }))
        << "states " << human->GetState().GetState() << " and " << computer->GetState().GetState();
    const f32 floor = tbSampleBattleGym::kFloorTop + tbSampleBattleGym::kFighterHalfHeight;
    EXPECT_NEAR(human->GetPosition().y, floor, 0.1f);
    const tbVector3 computerAt = computer->GetPosition();

    // The person's fighter runs right while the key is held.
    const f32 startX = human->GetPosition().x;
    m_input.Key(SDL_SCANCODE_RIGHT, true);
    bool ran = FramesUntil(10, [&] { return human->GetState().GetState() == btPlayer::kStateRun; });
    for (int32 i = 0; i < 40; ++i) Frame();
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_TRUE(ran);
    EXPECT_GT(human->GetPosition().x, startX + 3.0f);
    ASSERT_TRUE(FramesUntil(60, [&] { return standing(human); }));

    // A jump leaves the floor and comes back down onto it.
    Hold(SDL_SCANCODE_K, 8);
    EXPECT_FALSE(human->IsOnGround());
    EXPECT_GT(human->GetPosition().y, floor + 1.0f);
    ASSERT_TRUE(FramesUntil(120, [&] { return standing(human); }));

    // The parry button parries and the fighter stands again after it.
    Press(SDL_SCANCODE_Q);
    EXPECT_TRUE(FramesUntil(3, [&] { return human->GetState().GetState() == btPlayer::kStateParry; }));
    EXPECT_EQ(human->GetParryCount(), 1);
    ASSERT_TRUE(FramesUntil(120, [&] { return standing(human); }));

    // The computer's fighter, its brain held, has not moved.
    EXPECT_NEAR(computer->GetPosition().x, computerAt.x, 0.01f);
    EXPECT_TRUE(standing(computer));

    // Both are drawn over the gym's backdrop, each in its own slot's palette.
    RenderFrame();
    const uint32 backdrop = DrawnColour(tbVector3(0.0f, 6.0f, 0.0f));
    const uint32 humanColour = DrawnColour(human->GetPosition()), computerColour = DrawnColour(computer->GetPosition());
    EXPECT_NE(humanColour, backdrop);
    EXPECT_NE(computerColour, backdrop);
    EXPECT_NE(humanColour, computerColour);
}

TEST_F(BattleGymTest, EachFighterWearsItsOwnColoursAndASecondOfItAnotherShade) {
    // The fighters' frames are shared by the slots that play one bundle: each slot must still
    // draw them in its own fighter's colours, whichever of them loaded the bundle.
    constexpr int32 kDigger = 0, kKing = 3, kBody = tbSampleBattleGym::kFighterBodyPlace;
    const struct {
        int32 first, second;
        uint32 firstBody, secondBody;
    } cases[] = {
        {kDigger, kDigger, tbSampleFighterLooks::BodyColour(kDigger),
         tbSampleFighterLooks::BattleColour(kDigger, 1, kBody)},
        {kDigger, kKing, tbSampleFighterLooks::BodyColour(kDigger), tbSampleFighterLooks::BodyColour(kKing)},
        {kKing, kDigger, tbSampleFighterLooks::BodyColour(kKing), tbSampleFighterLooks::BodyColour(kDigger)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " and " << c.second);
        BattleSettings::SetSlotCharacter(0, c.first);
        BattleSettings::SetSlotCharacter(1, c.second);
        EnterGymToFight();
        btPlayer* first = Fighter(0);
        btPlayer* second = Fighter(1);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        ASSERT_NE(second->GetBrain(), nullptr);
        second->GetBrain()->SetHeld(true);
        ASSERT_TRUE(FramesUntil(180, [&] { return first->IsOnGround() && second->IsOnGround(); }));
        RenderFrame();
        constexpr uint32 kRgb = 0x00FFFFFFu;
        EXPECT_EQ(DrawnColour(first->GetPosition()), c.firstBody & kRgb);
        EXPECT_EQ(DrawnColour(second->GetPosition()), c.secondBody & kRgb);
    }
}

TEST_F(BattleGymTest, DefaultFightersKnockBackParryCounterAndMashOutOfAStun) {
    EnterGymToFight();
    btPlayer* human = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_NE(human, nullptr);
    ASSERT_NE(computer, nullptr);
    const auto standing = [](btPlayer* f) {
        return f->IsOnGround() && f->GetState().GetState() == btPlayer::kStateIdle;
    };
    ASSERT_TRUE(FramesUntil(180, [&] { return standing(human) && standing(computer); }));
    // The masks a fighter's drop-in gives it; the gym's fighters stand from the start.
    for (btPlayer* f : {human, computer}) {
        f->ResetAttackMask();
        f->ResetTeamMask();
    }
    human->SetPosition(computer->GetPosition() - tbVector3(2.0f, 0.0f, 0.0f), true);
    Frame();
    ASSERT_TRUE(human->IsFacingRight());

    // The person's plain attack knocks the computer back and away.
    const f32 struckX = computer->GetPosition().x;
    human->GetState().SetState(btDefaultFighter::kState_Attack, true);
    ASSERT_TRUE(FramesUntil(30, [&] { return computer->GetState().GetState() == btPlayer::kStateHurt; }));
    EXPECT_EQ(computer->GetCombat().GetHealth(), f32(computer->GetMaxHealth()) - 2.0f);
    EXPECT_EQ(computer->GetLastAttacker(), 0);
    auto* manager = static_cast<BattleManager*>(Screen()->GetBattleManager());
    const auto* plate = dynamic_cast<const btPlayerHUD*>(manager->GetHud(1));
    ASSERT_NE(plate, nullptr);
    EXPECT_GT(plate->GetShakeTimer(), 0.0f) << "the struck fighter's plate shakes";
    ASSERT_TRUE(FramesUntil(120, [&] { return standing(computer); }));
    EXPECT_GT(computer->GetPosition().x, struckX + 0.5f);
    // The plain attack has no end of its own: the person's fighter is sent back to stand.
    human->GetState().SetState(btPlayer::kStateIdle, true);
    ASSERT_TRUE(FramesUntil(60, [&] { return standing(human); }));

    // The person parries the computer's attack and counters into it.
    human->SetPosition(computer->GetPosition() - tbVector3(2.0f, 0.0f, 0.0f), true);
    Frame();
    Press(SDL_SCANCODE_Q);
    ASSERT_TRUE(FramesUntil(3, [&] { return human->GetState().GetState() == btPlayer::kStateParry; }));
    computer->GetState().SetState(btDefaultFighter::kState_Attack, true);
    ASSERT_TRUE(FramesUntil(30, [&] { return human->IsParryStruck(); }));
    EXPECT_GT(human->GetHitStopTime(), 0.0f) << "the caught hit freezes the parry";
    EXPECT_EQ(human->GetCombat().GetHealth(), f32(human->GetMaxHealth()));
    ASSERT_TRUE(FramesUntil(60, [&] { return human->GetState().GetState() == btPlayer::kStateParryCounter; }));
    EXPECT_TRUE(FramesUntil(30, [&] { return computer->GetState().GetState() == btPlayer::kStateHurtHeavy; }))
        << "the counter's heavy knock-back";
    EXPECT_EQ(human->GetCounterCount(), 1);
    ASSERT_TRUE(FramesUntil(180, [&] { return standing(human) && standing(computer); }))
        << human->GetState().GetState() << " " << computer->GetState().GetState();

    // Stunned, the person mashes eight buttons in one frame: one mash.
    AttackDef stun;
    stun.m_damage = 1.0f;
    stun.m_flags = uint64(0x8) << 32;
    AttackData stunHit(stun);
    stunHit.SetPlayerIndex(1);
    human->GetCombat().ClearInvulnerable();
    ASSERT_NE(human->GetCombat().ReceiveHit(stunHit, 0), 0u);
    ASSERT_TRUE(FramesUntil(30, [&] { return human->IsStunStarted(); }));
    Frame();
    const f32 before = human->GetStunTime();
    const int32 keys[] = {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
                          SDL_SCANCODE_K,  SDL_SCANCODE_J,    SDL_SCANCODE_L,    SDL_SCANCODE_Q};
    for (int32 key : keys) m_input.Key(key, true);
    Frame();
    for (int32 key : keys) m_input.Key(key, false);
    EXPECT_NEAR(before - human->GetStunTime(), 0.2625f + human->GetState().GetDeltaTime(), 1e-4f);
    Frame();
    EXPECT_NEAR(before - human->GetStunTime(), 0.2625f + 2.0f * human->GetState().GetDeltaTime(), 1e-4f)
        << "keys held on are no new mash";
}

TEST_F(BattleGymTest, TheLightningSorcererFightsWithHisOwnMoves) {
    BattleSettings::SetSlotCharacter(0, btFighterFactory::kLightningSorcerer - 1);
    Enter(GAMESTATE_BATTLE_GYM);
    ClearBattleItemPickups();
    gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(0) : nullptr;
    auto* bolt = player ? dynamic_cast<btBolt*>(player->GetActor()) : nullptr;
    ASSERT_NE(bolt, nullptr);
    ASSERT_TRUE(bolt->GetAnim()->HasSequence("lightningBall")) << "the entry table names his own bundle";
    SkipLineUp();
    ASSERT_TRUE(FramesUntil(180, [&] { return bolt->IsOnGround() && bolt->GetState().GetState() == 0; }));
    Press(SDL_SCANCODE_J);
    ASSERT_TRUE(FramesUntil(10, [&] { return bolt->GetAnim()->IsPlaying("combo1"); }));
    ASSERT_TRUE(FramesUntil(120, [&] { return bolt->GetState().GetState() == btPlayer::kStateIdle; }));
    // The strike sends out a ball that hovers in the arena and dissipates.
    bolt->GetState().SetState(btBolt::kState_Strike, true);
    ASSERT_TRUE(FramesUntil(30, [&] { return bolt->GetLightningOrb() != nullptr; }));
    tbActorRef orb(bolt->GetLightningOrb());
    ASSERT_TRUE(FramesUntil(300, [&] { return orb.Get() == nullptr; })) << "the ball removes itself";
}

TEST_F(BattleGymTest, TheDarkKnightThrowsHisBoomerangAndGetsItBack) {
    BattleSettings::SetSlotCharacter(0, btFighterFactory::kDarkKnight - 1);
    Enter(GAMESTATE_BATTLE_GYM);
    ClearBattleItemPickups();
    gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(0) : nullptr;
    auto* knight = player ? dynamic_cast<btDarkRirir*>(player->GetActor()) : nullptr;
    ASSERT_NE(knight, nullptr);
    ASSERT_TRUE(knight->GetAnim()->HasSequence("diveKick")) << "the entry table names his own bundle";
    SkipLineUp();
    ASSERT_TRUE(FramesUntil(180, [&] { return knight->IsOnGround() && knight->GetState().GetState() == 0; }));
    knight->GetState().SetState(btDarkRirir::kState_ThrowGround, true);
    ASSERT_TRUE(FramesUntil(30, [&] { return knight->GetBoomerang() != nullptr; }));
    tbActorRef boomerang(knight->GetBoomerang());
    ASSERT_TRUE(FramesUntil(600, [&] { return boomerang.Get() == nullptr; }))
        << "the boomerang comes back to his hand or fades";
    EXPECT_EQ(knight->GetBoomerang(), nullptr);
}

TEST_F(BattleGymTest, TheBoomerangFighterThrowsBothBoomerangsAndRecallsThem) {
    BattleSettings::SetSlotCharacter(0, btFighterFactory::kBoomerangFighter - 1);
    Enter(GAMESTATE_BATTLE_GYM);
    ClearBattleItemPickups();
    gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(0) : nullptr;
    auto* ririr = player ? dynamic_cast<btRirir*>(player->GetActor()) : nullptr;
    ASSERT_NE(ririr, nullptr);
    ASSERT_TRUE(ririr->GetAnim()->HasSequence("tornadoAttack")) << "the entry table names his own bundle";
    SkipLineUp();
    ASSERT_TRUE(FramesUntil(180, [&] { return ririr->IsOnGround() && ririr->GetState().GetState() == 0; }));
    for (int32 slot = 0; slot < btRirir::kBoomerangSlots; ++slot) {
        ririr->GetState().SetState(btRirir::kStateThrow, true);
        ASSERT_TRUE(FramesUntil(30, [&] { return ririr->GetBoomerang(slot) != nullptr; })) << slot;
    }
    tbActorRef first(ririr->GetBoomerang(0)), second(ririr->GetBoomerang(1));
    EXPECT_EQ(ririr->GetMoveBlockReason(1), 5) << "no third throw";
    // Both out, special is the recall: both fly home to him and are caught.
    ASSERT_TRUE(FramesUntil(30, [&] { return ririr->GetState().GetState() != btRirir::kStateThrow; }));
    ASSERT_NE(ririr->GetBoomerang(0), nullptr);
    ririr->GetState().SetState(btRirir::kStateRecall, true);
    ASSERT_TRUE(FramesUntil(60, [&] {
        const btRirirBoomerang* b = ririr->GetBoomerang(1);
        return b && b->IsRecalled();
    }));
    ASSERT_TRUE(FramesUntil(120, [&] { return !first.Get() && !second.Get(); })) << "both caught";
    EXPECT_TRUE(ririr->HasNoProjectiles());
}

TEST_F(BattleGymTest, TheHatKnightSwapsHatsAndThrowsAJavelin) {
    BattleSettings::SetSlotCharacter(0, btFighterFactory::kHatKnight - 1);
    Enter(GAMESTATE_BATTLE_GYM);
    ClearBattleItemPickups();
    gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(0) : nullptr;
    auto* hat = player ? dynamic_cast<btHat*>(player->GetActor()) : nullptr;
    ASSERT_NE(hat, nullptr);
    ASSERT_TRUE(hat->GetAnim()->HasSequence("militaryJavelinThrow")) << "the entry table names his own bundle";
    // The computer is held: a strike of its would break the throw this test watches.
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(computer && computer->GetBrain());
    computer->GetBrain()->SetHeld(true);
    SkipLineUp();
    ASSERT_TRUE(FramesUntil(180, [&] { return hat->IsOnGround() && hat->GetState().GetState() == 0; }));
    const int32 form = hat->GetForm();
    hat->GetState().SetState(btHat::kState_HatSwap, true);
    ASSERT_TRUE(FramesUntil(240, [&] { return hat->GetForm() != form; })) << "the swap changes the hat";
    ASSERT_TRUE(FramesUntil(240, [&] { return hat->GetState().GetState() != btHat::kState_HatSwap; }));
    if (hat->GetForm() != btHat::kForm_Military) {
        hat->GetState().SetState(btHat::kState_HatSwap, true);
        ASSERT_TRUE(FramesUntil(240, [&] { return hat->GetForm() == btHat::kForm_Military; }));
        ASSERT_TRUE(FramesUntil(240, [&] { return hat->GetState().GetState() != btHat::kState_HatSwap; }));
    }
    ASSERT_TRUE(FramesUntil(180, [&] { return hat->IsOnGround() && hat->GetState().GetState() == 0; }));
    hat->GetState().SetState(btHat::kState_JavelinThrow, true);
    ASSERT_TRUE(FramesUntil(60, [&] { return hat->GetObjectRefs().Get(btHat::kGroup_Javelin, 0) != nullptr; }));
    auto* javelin = static_cast<btHatJavelin*>(hat->GetObjectRefs().Get(btHat::kGroup_Javelin, 0));
    tbActorRef ref(javelin);
    EXPECT_TRUE(FramesUntil(240, [&] { return !ref.Get() || javelin->GetState() == btHatJavelin::kState_Stuck; }))
        << "the javelin lands and sticks";
}

// The gym's treasure gems: a manager of its four gem points, placing by FAR_EQ after a wait of
// 8 to 12 s, so no gem comes in the first seconds of a match; then a warning and the gem.
TEST_F(BattleGymTest, TheGemManagerHoldsItsFourPointsAndPlacesAGemAfterItsWait) {
    Enter(GAMESTATE_BATTLE_GYM);
    ClearBattleItemPickups();
    auto* manager = static_cast<EndlessSpawnerManager*>(
        Named(Screen(), EndlessSpawnerManager::kTypeKey, tbSampleBattleGym::kGemManagerName));
    ASSERT_NE(manager, nullptr) << m_log.Text();
    ASSERT_TRUE(FramesUntil(60, [&] { return manager->GetSpawnerCount() == 4; })) << manager->GetSpawnerCount();
    EXPECT_EQ(manager->GetLocation(), 2) << "FAR_EQ";
    EXPECT_GE(manager->GetTimer(), 8.0f - 1.0f);
    EXPECT_LE(manager->GetTimer(), 12.0f);
    EXPECT_EQ(Screen()->CountActorsByType(EndlessSpawnWarning::kTypeKey), 0u);
    // Then a warning, and the gem at one of the points.
    SkipLineUp();
    EXPECT_TRUE(FramesUntil(60 * 13, [&] { return Screen()->CountActorsByType(EndlessSpawnWarning::kTypeKey) > 0; }));
    tbActor* gem = nullptr;
    ASSERT_TRUE(
        FramesUntil(60 * 4, [&] { return (gem = Screen()->FindActorByType(RirozudoPickup::kTypeKey)) != nullptr; }));
    f32 nearest = 1000.0f;
    for (size_t i = 0; i < std::size(tbSampleBattleGym::kGemPointX); ++i) {
        nearest = std::min(nearest, std::fabs(gem->GetPosition().x - tbSampleBattleGym::kGemPointX[i]));
    }
    EXPECT_LT(nearest, 1.0f) << gem->GetPosition().x;
}

}  // namespace

}  // namespace BattleGymTests
