// The big ghost in the death village over the sample data, through the game flow: in the first
// hero's campaign a slot with the first four ghost rooms cleared plays the whole entry through
// the doorway, the fight, the defeat and the outro that saves the room; a second ghost point
// stacked above makes it the lower ghost, whose entry plug is made once and taken away again;
// a hero who comes in on the ladder sees the doors shut only once the ghost has formed.
// In the king's campaign the sliding door shuts behind the hero as he walks to the screen's
// edge, the ghost greets him, the orb chains swing harder as it weakens, and its defeat
// restarts the level, where the seen greeting is skipped.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/BigGhost.h"
#include "core/tbHash.h"
#include "enemies/GhostOrbChain.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/EntityFactory.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/GorvinRuzeze.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsShape.h"
#include "scene/tbSpawnPoint.h"
#include "text/tbTextComponent.h"
#include "tbSampleDeathVillage.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"
#include "tbTestFrame.h"

namespace BigGhostVillageTests {

namespace {

constexpr uint64 kGhostly = 0x8000;
constexpr uint32 kFirstFourRooms = 0xF;
constexpr uint32 kKingCampaign = 3;
constexpr uint32 kNeverSpawns = 13;
constexpr int32 kLadderState = 33;
namespace V = tbSampleDeathVillage;

class BigGhostVillageTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The palettes and the dialogue tables come with the global assets, as at boot.
        AssetManager::GetInstance()->LoadGlobalAssets();
    }

    /// Enters the village in a campaign whose slot has the first four ghost rooms cleared.
    void EnterVillage(uint32 hero) {
        g_saveSlot.uPlayerType = hero;
        g_saveSlot.uGhostRoomsCleared = kFirstFourRooms;
        BuildHeroes();
        // The king has no body of his own yet: the first hero's plays his campaign.
        if (hero == kKingCampaign) EntityFactory::RegisterHero("DoroDoduzu", &GorvinRuzeze::Create);
        Enter(GAMESTATE_DEATH_VILLAGE, 60, kFrame);
        ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_DEATH_VILLAGE));
        ASSERT_NE(Screen(), nullptr);
        ASSERT_NE(Hero(), nullptr) << m_log.Text();
    }
    /// Frames until `done` holds, at most `seconds` of them; the ghost's states are recorded.
    template <typename Done>
    bool RunUntil(f32 seconds, Done done) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            Frame();
            const int32 now = GhostState();
            if (now >= 0 && (m_path.empty() || m_path.back() != now)) m_path.push_back(now);
            if (done()) return true;
        }
        return false;
    }
    /// The hero holds right (as the scenes walk players) until the ghost of the room appears.
    bool WalkIntoGhostRoom() {
        const bool in = RunUntil(12.0f, [&] {
            if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0))
                player->SetScriptedInput(PlayerUtil::kButtonRight, !Ghost());
            return Ghost() != nullptr;
        });
        if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0))
            player->SetScriptedInput(PlayerUtil::kButtonRight, false);
        return in;
    }
    static tbActor* Hero() {
        return PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr;
    }
    static BigGhost* Ghost() {
        if (!Screen()) return nullptr;
        for (BigGhost* ghost : All<BigGhost>(Screen(), BigGhost::kTypeKey)) {
            if (!ghost->IsDecoy() && !ghost->IsDestroyPending()) return ghost;
        }
        return nullptr;
    }
    static int32 GhostState() { return Ghost() ? Ghost()->GetState() : -1; }
    static tbLayerManager* Layers() { return Screen()->GetLayerManager(0); }
    static bool LayerShown(const char* name) { return Layers()->IsLayerVisible(Layers()->GetLayerIndex(name)); }
    /// The filter words of every body of the level's "ladder" layer, which must all agree.
    static void LadderFilter(uint32& category, uint32& mask) {
        const tbLevel* level = Screen()->GetLevel();
        const int32 index = level->FindLayerIndex("ladder");
        ASSERT_GE(index, 0);
        ASSERT_GT(level->GetLayerBodyCount(index), 0u);
        level->GetLayerBodies(index)[0]->GetCollisionFilter(category, mask);
    }
    /// A ghostly blow that takes the ghost down to its last point and then the killing one.
    static void Defeat(BigGhost* ghost) {
        ghost->GetCombat().SetHealth(1.0f);
        AttackData blow = EnemyTestKit::Blow(1, ghost->GetPosition(), 1.0f, 1.0f, kGhostly);
        blow.SetPlayerIndex(0);
        ghost->GetCombat().ReceiveHit(blow, 0);
    }
    std::string PathText() const {
        std::string s;
        for (int32 p : m_path) s += std::to_string(p) + " ";
        return s;
    }

    std::vector<int32> m_path;
};

}  // namespace

TEST_F(BigGhostVillageTest, TheFirstHeroWalksInFightsTheLowerGhostAndTheOutroSavesTheRoom) {
    EnterVillage(0);
    ASSERT_LT(Hero()->GetPosition().x, V::kDoorwayLeft) << "the hero starts in the street";
    // A second ghost point above the room, that never spawns, makes the room's ghost the lower one.
    tbSpawnPoint* upper =
        Screen()->GetSpawnManager()->AddSpawnPoint(tbSpawnPointDef(BigGhost::kTypeKey)
                                                       .At(tbVector3(V::kGhostX, V::kLoftCentreY, 0.0f))
                                                       .Persist(kNeverSpawns)
                                                       .Name(tbHash::HashString("upperGhost")));
    ASSERT_NE(upper, nullptr);
    EXPECT_TRUE(LayerShown("LADDER"));

    ASSERT_TRUE(WalkIntoGhostRoom());
    BigGhost* ghost = Ghost();
    EXPECT_TRUE(ghost->IsLowerGhost());
    EXPECT_FALSE(ghost->IsEnteredByLadder()) << "through the doorway";
    ASSERT_TRUE(RunUntil(12.0f, [&] { return GhostState() == BigGhost::kState_Hover; })) << PathText();
    // The armed ghost leaves its dormant state in its first update.
    const std::vector<int32> entry = {BigGhost::kState_IntroEnter, BigGhost::kState_Gather, BigGhost::kState_Form,
                                      BigGhost::kState_Reveal, BigGhost::kState_Hover};
    EXPECT_EQ(m_path, entry) << PathText();
    EXPECT_EQ(ghost->GetStateComponent().GetPreviousState(), BigGhost::kState_FightStart);
    EXPECT_NEAR(Hero()->GetPosition().x, V::kGhostRoomCentreX, 1.6f) << "walked to the room's middle";
    EXPECT_TRUE(PlayerUtil::GetPlayerActive(0)->IsInputEnabled()) << "control back for the fight";
    EXPECT_FLOAT_EQ(ghost->GetSpawnPoint()->GetKeptValue(0), 1.0f) << "the fight marker";

    // The room is sealed: doors shown, the ladder hidden and not to be climbed, one plug.
    EXPECT_TRUE(LayerShown("ghostDoors"));
    EXPECT_FALSE(LayerShown("LADDER"));
    uint32 category = 1, mask = 1;
    LadderFilter(category, mask);
    EXPECT_EQ(category | mask, 0u);
    ASSERT_TRUE(ghost->HasDoorBlocker());
    const b2Fixture* plug = ghost->GetDoorBlocker().Get();
    EXPECT_NE(ghost->GetDoorBlocker().GetCategoryBits(), 0u);

    Defeat(ghost);
    ASSERT_TRUE(RunUntil(20.0f, [&] { return GhostState() == BigGhost::kState_Defeated; })) << PathText();
    ASSERT_TRUE(RunUntil(20.0f, [&] { return GhostState() == BigGhost::kState_Outro; })) << PathText();
    EXPECT_EQ(g_saveSlot.uGhostRoomsCleared, kFirstFourRooms | BigGhost::kRoomClearedBit);
    EXPECT_EQ(ghost->GetDoorBlocker().Get(), plug) << "the reveal made no second plug";
    EXPECT_EQ(ghost->GetDoorBlocker().GetCategoryBits() | ghost->GetDoorBlocker().GetMaskBits(), 0u)
        << "the plug is gone";
    EXPECT_FALSE(LayerShown("ghostDoors"));
    EXPECT_TRUE(LayerShown("LADDER"));
    LadderFilter(category, mask);
    EXPECT_EQ(category, V::kLadderCategory);
    EXPECT_EQ(mask, 0u);
    // The players stand by the room's NPC.
    const tbActor* npc = Named(Screen(), NPCEntity::kTypeKey, "ghostRoomNpc");
    ASSERT_NE(npc, nullptr);
    EXPECT_NEAR(Hero()->GetPosition().x, npc->GetPosition().x - 3.2f, 0.1f);
    EXPECT_TRUE(Hero()->IsFacingRight());

    ASSERT_TRUE(RunUntil(4.0f, [&] { return !Ghost(); })) << "removed once the last fade is done";
    EXPECT_EQ(g_saveSlot.uProgressFlags & BigGhost::kProgressBit, BigGhost::kProgressBit);
    EXPECT_TRUE(PlayerUtil::GetPlayerActive(0)->IsInputEnabled());
    EXPECT_FALSE(m_log.Contains("type 90")) << "the room's NPC was found";
}

TEST_F(BigGhostVillageTest, AHeroOnTheLadderSeesTheDoorsCloseOnlyOnceTheGhostHasFormed) {
    EnterVillage(0);
    gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0);
    // The ghost waits until the hero holds on: he walks in to the ladder's foot and climbs.
    tbSpawnPoint* point = Screen()->GetSpawnManager()->FindSpawnPoint("bigGhost");
    ASSERT_NE(point, nullptr);
    const uint32 mode = point->GetPersistMode();
    point->SetPersistMode(kNeverSpawns);
    ASSERT_TRUE(RunUntil(12.0f,
                         [&] {
                             const bool there = Hero()->GetPosition().x >= V::kLadderX - 0.3f;
                             player->SetScriptedInput(PlayerUtil::kButtonRight, !there);
                             player->SetScriptedInput(PlayerUtil::kButtonUp, there);
                             return player->GetPlayerState() == kLadderState;
                         }))
        << "hero at " << Hero()->GetPosition().x << ", " << Hero()->GetPosition().y << " in "
        << player->GetPlayerState();
    player->SetScriptedInput(PlayerUtil::kButtonRight, false);
    point->SetPersistMode(mode);
    ASSERT_TRUE(RunUntil(2.0f, [&] { return GhostState() == BigGhost::kState_IntroEnter; })) << PathText();
    EXPECT_TRUE(Ghost()->IsEnteredByLadder());
    EXPECT_FALSE(LayerShown("ghostDoors")) << "no door shuts in the climber's face";
    EXPECT_TRUE(LayerShown("LADDER"));
    ASSERT_TRUE(RunUntil(6.0f, [&] {
        player->SetScriptedInput(PlayerUtil::kButtonUp, false);
        return GhostState() == BigGhost::kState_Form;
    })) << PathText();
    EXPECT_FALSE(LayerShown("ghostDoors")) << "still open while the ghost forms";
    ASSERT_TRUE(RunUntil(2.0f, [&] { return GhostState() == BigGhost::kState_Reveal; })) << PathText();
    EXPECT_TRUE(LayerShown("ghostDoors"));
    EXPECT_FALSE(LayerShown("LADDER"));
    uint32 category = 1, mask = 1;
    LadderFilter(category, mask);
    EXPECT_EQ(category | mask, 0u);
}

TEST_F(BigGhostVillageTest, TheKingHeroIsGreetedBehindTheSlidingDoorAndTheDefeatRestartsTheLevel) {
    EnterVillage(kKingCampaign);
    ASSERT_TRUE(WalkIntoGhostRoom());
    ASSERT_TRUE(RunUntil(3.0f, [&] { return GhostState() == BigGhost::kState_VariantIntro; })) << PathText();
    const f32 startX = Hero()->GetPosition().x;
    // The hero is walked toward the screen's right edge, then greeted.
    ASSERT_TRUE(RunUntil(3.0f, [&] { return DialogueManager::GetInstance().IsRunning(); })) << PathText();
    EXPECT_GT(Hero()->GetPosition().x, startX + 1.0f) << "walked toward the right edge";
    EXPECT_FALSE(PlayerUtil::GetPlayerActive(0)->IsInputEnabled());
    EXPECT_EQ(ReadDialogue(), "Big Ghost: Another soul wanders into my hall...");
    ASSERT_TRUE(RunUntil(12.0f, [&] { return GhostState() == BigGhost::kState_Hover; })) << PathText();
    // The ghost appears in play: it waits (35) no longer than its first update.
    const std::vector<int32> entry = {BigGhost::kState_VariantIntro, BigGhost::kState_Gather, BigGhost::kState_Form,
                                      BigGhost::kState_Reveal, BigGhost::kState_Hover};
    EXPECT_EQ(m_path, entry) << PathText();
    BigGhost* ghost = Ghost();
    EXPECT_FLOAT_EQ(ghost->GetCombat().GetMaxHealth(), 14.0f);
    EXPECT_EQ(g_saveSlot.uDialogueFlags & BigGhost::kIntroSeenBit, BigGhost::kIntroSeenBit);
    EXPECT_FLOAT_EQ(Layers()->GetLayerOffset(Layers()->GetLayerIndex("PF_DOOR3")).y, -8.0f) << "the door has slid shut";
    EXPECT_TRUE(LayerShown("LADDER")) << "the variant seals no ladder";

    // A damaging blow at half health or less sets the chains swinging by the health left.
    EXPECT_EQ(FindAll(Screen(), GhostOrbChain::kTypeKey).size(), size_t(V::kOrbChains));
    ghost->GetCombat().SetHealth(6.0f);
    AttackData blow = EnemyTestKit::Blow(1, ghost->GetPosition(), 1.0f, 1.0f, kGhostly);
    blow.SetPlayerIndex(0);
    ghost->GetCombat().ReceiveHit(blow, 0);
    Frame();
    EXPECT_FLOAT_EQ(ghost->GetSwingSpeed(), BigGhost::SwingValueFor(5.0f / 14.0f));
    EXPECT_GT(ghost->GetSwingTimer(), 5.9f);

    RunUntil(0.2f, [] { return false; });  // past the blow's immunity
    Defeat(ghost);
    ASSERT_TRUE(RunUntil(20.0f, [&] { return GhostState() == BigGhost::kState_Defeated; })) << PathText();
    EXPECT_FLOAT_EQ(ghost->GetSwingTimer(), 0.0f) << "the swing stops with the death";
    EXPECT_EQ(g_saveSlot.uGhostRoomsCleared, kFirstFourRooms) << "the variant saves no room";

    // The restart brings the hero back; the seen greeting is skipped on the way in.
    const tbActor* before = Hero();
    ASSERT_TRUE(RunUntil(20.0f, [&] { return Hero() && Hero() != before; })) << "the level restarts";
    m_path.clear();
    ASSERT_TRUE(RunUntil(20.0f, [&] { return GhostState() == BigGhost::kState_Gather; })) << PathText();
    EXPECT_FALSE(DialogueManager::GetInstance().IsRunning());
}

}  // namespace BigGhostVillageTests
