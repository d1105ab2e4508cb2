// The vevavuzu guests of the airship: the winch turner's states by the slot and the hub's winch,
// the vevavuzu king's hit flags for the king hero on and off the skiff, and his drilling timeline
// up to the saved relief, the skiff's body he hangs on and his look down on fallen heroes.
#include <gtest/gtest.h>

#include <string>

#include "ObjectTestHero.h"
#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "core/tbList.h"
#include "framework/ControllerLight.h"
#include "framework/HeroTypeDefs.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/ShipVevavuzuGuyBehavior.h"
#include "npc/ShipVevavuzuZovaBehavior.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbSampleAirshipCrew.h"
#include "towns/AirshipHubScene.h"

namespace VevavuzuGuestsTests {

namespace {

class VevavuzuGuestsTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleAirshipCrew::Write(".", &error)) << error;
        g_debugSceneOverride = 0;
    }
    void TearDown() override {
        g_debugSceneOverride = 0;
        g_sessionManager.SetPlayerCount(0);
        TownsfolkTest::TearDown();
        // A hero left down hands the game to the death tally.
        tbGameFlow::Reset();
    }
    NPCEntity* Make(const char* behavior, f32 x = 0.0f) {
        ObjectTestScreen::Properties keys = {
            {"animResource", tbSampleAirshipCrew::kPath}, {"animSequence", "idle"}, {"behavior", behavior}};
        return m_screen->Spawn<NPCEntity>(keys, tbVector3(x, 1.0f, 0.0f));
    }
    void Frames(int32 count) {
        for (int32 i = 0; i < count; ++i) m_screen->Frame();
    }
    /// The king hero as player 0, a little left of the NPCs, facing right.
    ObjectTestHero* AddKing(int32 heroType = kPlayerType_Zova) {
        g_saveSlot.uPlayerType = uint32(heroType);
        g_sessionManager.SetPlayerCount(1);
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-2.0f, 1.0f, 0.0f));
        // A hero's type key, as the level's entity factory gives it.
        hero->SetTypeKey(1);
        hero->FaceRight();
        return hero;
    }
};

TEST_F(VevavuzuGuestsTest, TheWinchTurnerStartsBySlotAndSceneOverrideAndStandsOnceTheWinchIsDone) {
    using G = ShipVevavuzuGuyBehavior;
    struct Case {
        uint64 progress;
        uint32 dialogue;
        int32 sceneOverride;
        int32 state;
    };
    const Case cases[] = {
        {0, 0, 0, G::kState_Absent},
        {G::kProgress_SkiffArrived, 0, 0, G::kState_Winch},
        {G::kProgress_SkiffArrived, G::kDialogue_WinchDone, 0, G::kState_Stand},
        {0, G::kDialogue_WinchDone, 0, G::kState_Stand},
        {0, G::kDialogue_WinchDone, G::kSceneOverride_Winch, G::kState_Winch},
    };
    for (const Case& c : cases) {
        g_saveSlot.uProgressFlags = c.progress;
        g_saveSlot.uDialogueFlags = c.dialogue;
        g_debugSceneOverride = c.sceneOverride;
        NPCEntity* guy = Make("shipVevavuzuGuy");
        auto* behavior = Behavior<G>(guy);
        ASSERT_NE(behavior, nullptr);
        Frames(1);
        EXPECT_EQ(behavior->GetState(), c.state) << c.progress << " " << c.dialogue << " " << c.sceneOverride;
        EXPECT_EQ(guy->GetAnim()->IsVisible(), c.state != G::kState_Absent);
        EXPECT_EQ(guy->GetNPCComponent().m_interactEnabled, c.state != G::kState_Absent);
        guy->Destroy();
        Frames(1);
    }

    g_saveSlot.uProgressFlags = G::kProgress_SkiffArrived;
    g_saveSlot.uDialogueFlags = 0;
    g_debugSceneOverride = 0;
    AirshipHubScene hub;
    hub.m_winchSpeed = 2.5f;
    NPCEntity* guy = Make("shipVevavuzuGuy");
    auto* behavior = Behavior<G>(guy);
    Frames(2);
    EXPECT_TRUE(guy->IsPlaying("winchTurn"));
    EXPECT_FLOAT_EQ(guy->GetAnim()->GetSpeed(), 2.5f) << "he turns at the hub's winch speed";
    hub.m_winchSpeed = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(guy->GetAnim()->GetSpeed(), 0.5f);
    hub.m_winchDone = 1;
    Frames(2);
    EXPECT_EQ(behavior->GetState(), G::kState_Stand);
    EXPECT_TRUE(guy->IsPlaying("idle"));
}

TEST_F(VevavuzuGuestsTest, TheKingsHitFlagsCountOnlyTheKingHeroByStateKindAndSkiff) {
    using Z = ShipVevavuzuZovaBehavior;
    struct Case {
        int32 heroType;
        bool onSkiff;
        int32 heroState;
        int32 kind;
        bool followThrough;
        bool facing;
        uint32 flags;
    };
    const int32 idle = Player::kPlayerState_Idle;
    const Case cases[] = {
        // Off the skiff: a drill strike facing him, or a drill's follow-through.
        {kPlayerType_Zova, false, idle, Z::kAttack_Drill, false, true, 0x800001u},
        {kPlayerType_Zova, false, idle, Z::kAttack_DrillUp, false, true, 0x800001u},
        {kPlayerType_Zova, false, idle, Z::kAttack_Drill, false, false, 0u},
        {kPlayerType_Zova, false, idle, Z::kAttack_Drill, true, true, 0u},
        {kPlayerType_Zova, false, idle, 1, false, true, 0u},
        {kPlayerType_Zova, false, Z::kHeroState_Drill, 1, true, false, 1u},
        {kPlayerType_Zova, false, Z::kHeroState_DrillHold, 1, true, true, 1u},
        {kPlayerType_Zova, false, Z::kHeroState_Drill, 1, false, false, 0u},
        // On the skiff only the drilling states count, whatever the kind.
        {kPlayerType_Zova, true, Z::kHeroState_Drill, 1, false, true, 1u},
        {kPlayerType_Zova, true, Z::kHeroState_DrillHold, Z::kAttack_Drill, true, true, 1u},
        {kPlayerType_Zova, true, idle, Z::kAttack_Drill, false, true, 0u},
        // Any other hero never counts.
        {kPlayerType_Devove, false, idle, Z::kAttack_Drill, false, true, 0u},
        {kPlayerType_Devove, true, Z::kHeroState_Drill, 1, false, true, 0u},
    };
    ObjectTestHero* hero = AddKing();
    g_saveSlot.uDialogueFlags = ShipVevavuzuGuyBehavior::kDialogue_WinchDone;
    NPCEntity* king = Make("shipVevavuzuZova", 2.0f);
    auto* behavior = Behavior<Z>(king);
    ASSERT_NE(behavior, nullptr);
    Frames(1);
    ASSERT_EQ(behavior->GetState(), Z::kState_OnDeck);
    EXPECT_EQ(king->GetTypeKey(), Z::kTypeKey_OnDeck);
    for (const Case& c : cases) {
        g_saveSlot.uPlayerType = uint32(c.heroType);
        king->SetTypeKey(c.onSkiff ? Z::kTypeKey_OnSkiff : Z::kTypeKey_OnDeck);
        hero->EnterState(c.heroState);
        if (c.facing)
            hero->FaceRight();
        else
            hero->FaceLeft();
        AttackData attack;
        attack.SetAttacker(hero);
        attack.SetType(c.kind);
        if (c.followThrough) attack.AddFlags(Z::kAttackFlag_FollowThrough);
        EXPECT_EQ(behavior->GetHitFlags(attack), c.flags)
            << "hero " << c.heroType << " skiff " << c.onSkiff << " state " << c.heroState << " kind " << c.kind
            << " follow " << c.followThrough << " facing " << c.facing;
    }
    AttackData nobody;
    nobody.SetType(Z::kAttack_Drill);
    EXPECT_EQ(behavior->GetHitFlags(nobody), 0u) << "an attack without an attacker";
}

TEST_F(VevavuzuGuestsTest, DrillingShakesRelievesAtSevenSecondsAndHandsOverToTheReliefTalk) {
    using Z = ShipVevavuzuZovaBehavior;
    ObjectTestHero* hero = AddKing();
    g_saveSlot.uDialogueFlags = ShipVevavuzuGuyBehavior::kDialogue_WinchDone;
    NPCEntity* king = Make("shipVevavuzuZova", 2.0f);
    auto* behavior = Behavior<Z>(king);
    Frames(1);
    EXPECT_TRUE(king->IsPlaying("stuffedUp"));

    AttackData attack;
    attack.SetAttacker(hero);
    hero->EnterState(Player::kPlayerState_Idle);
    behavior->OnKilled(attack);
    Frames(2);
    EXPECT_EQ(behavior->GetState(), Z::kState_OnDeck) << "an idle hero does not drill";

    king->SetTypeKey(Z::kTypeKey_OnSkiff);
    hero->EnterState(Z::kHeroState_DrillStart);
    behavior->OnKilled(attack);
    Frames(2);
    EXPECT_EQ(behavior->GetState(), Z::kState_OnDeck) << "a hit on the skiff never starts the drilling";

    king->SetTypeKey(Z::kTypeKey_OnDeck);
    behavior->OnKilled(attack);
    Frames(2);
    ASSERT_EQ(behavior->GetState(), Z::kState_Drilled);
    EXPECT_TRUE(king->IsPlaying("drilled"));

    // The drilling lights the controllers; whatever it left, its end gives them the king's colour.
    ControllerLight::SetDefaultColor(0xff123456u, false);
    // 60 frames a second: relieved at 5.5 s, the bit at 7.0 s, the talk after 7.5 s.
    int32 frames = 2;
    while ((g_saveSlot.uDialogueFlags & Z::kDialogue_Relieved) == 0 && frames < 600) {
        Frames(1);
        ++frames;
        if (frames == 60 * 6) {
            EXPECT_TRUE(king->IsPlaying("relieved"));
        }
    }
    EXPECT_NEAR(f32(frames) / 60.0f, Z::kRelievedSaveSeconds, 2.5f / 60.0f);
    EXPECT_EQ(behavior->GetState(), Z::kState_Drilled);
    bool reliefTalk = false;
    for (int32 i = 0; i < 60 && behavior->GetState() != Z::kState_OnDeck; ++i) {
        Frames(1);
        if (behavior->GetState() == Z::kState_Relieved) {
            reliefTalk = true;
            EXPECT_STREQ(king->GetNPCComponent().m_dialogKey, "NPC_vevavuzuZovaStuffedComplete_01");
        }
    }
    EXPECT_TRUE(reliefTalk);
    EXPECT_EQ(ControllerLight::GetDefaultColor(),
              ControllerLight::FilterColor(HeroTypeDefs::GetHeroDef(kPlayerType_Zova).m_lightColor));
    EXPECT_EQ(behavior->GetState(), Z::kState_OnDeck) << "after the relief talk he stays aboard";
    EXPECT_STREQ(king->GetNPCComponent().m_dialogKey, "NPC_vevavuzuZovaShipIntro_01");
}

TEST_F(VevavuzuGuestsTest, OnTheSkiffHeTakesItsBodyAndOnDeckHeLooksDownWhileEveryHeroIsDown) {
    using Z = ShipVevavuzuZovaBehavior;
    // Before the skiff has come alongside he stands on it.
    NPCEntity* hanging = Make("shipVevavuzuZova", 2.0f);
    auto* skiff = Behavior<Z>(hanging);
    Frames(1);
    ASSERT_TRUE(skiff->IsOnSkiff());
    tbPhysicsCharacterBox2D* body = skiff->GetSkiffBody();
    ASSERT_NE(body, nullptr) << "the skiff's shape comes from his \"world_collision\" rect";
    EXPECT_EQ(hanging->GetActorBody(), body);
    EXPECT_EQ(body->GetCategoryBits(), 0x10004u);
    EXPECT_EQ(body->GetMaskBits(), 0u) << "it touches nothing";
    hanging->Destroy();
    Frames(1);

    ObjectTestHero* hero = AddKing();
    g_saveSlot.uDialogueFlags = ShipVevavuzuGuyBehavior::kDialogue_WinchDone | Z::kDialogue_Relieved;
    NPCEntity* aboard = Make("shipVevavuzuZova", 2.0f);
    Frames(2);
    EXPECT_EQ(Behavior<Z>(aboard)->GetSkiffBody(), nullptr) << "on deck there is no skiff";
    EXPECT_TRUE(aboard->IsPlaying("idle"));
    hero->EnterState(Player::kPlayerState_DeadWait);
    Frames(1);
    EXPECT_TRUE(aboard->IsPlaying("lookDown"));
    hero->EnterState(Player::kPlayerState_Idle);
    Frames(1);
    EXPECT_TRUE(aboard->IsPlaying("idle")) << "and back once a hero is up again";
}

}  // namespace

}  // namespace VevavuzuGuestsTests
