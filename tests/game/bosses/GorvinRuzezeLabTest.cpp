// The first hero's double over the sample data through the game flow: the alchemist's
// laboratory and its challenge bring him in at the alchemist boss's place and he takes up the
// duel with the alchemist on the floor; in the laboratory he waits until the alchemist has
// walked in from the hall, and the duel runs on to his defeat, his charge that strikes the
// alchemist down (the sounds stopped, the essence called back, the alchemist thrown), his
// celebration with its jingle before the cheering assistants and the stage end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "ObjectSoundLog.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/GorvinRuzezeBoss.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/DevoveEssence.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/Player.h"
#include "player/PlayerHUD.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "tbActorWatch.h"
#include "tbSampleGorvinBoss.h"
#include "tbTestFrame.h"

namespace GorvinRuzezeLabTests {

namespace {

using B = GorvinRuzezeBoss;
constexpr int32 kMusicScene = 2;
constexpr int32 kJingle = 70;
constexpr int32 kAlchemistCampaignSound = 535;
constexpr int32 kStruckDownLanded = 98;
/// One of the double's own sounds as he strikes.
constexpr int32 kStrikeSound = 306;
/// The duel room's half width, and how far above the floor a standing hero's position lies
/// at most.
constexpr f32 kRoomHalfWidth = 20.0f, kStandingHeight = 3.2f;

/// The sound manager over a silent project of the game's size, for as long as it lives.
struct SoundScope {
    SoundScope() { ObjectSoundLog::Start(); }
    ~SoundScope() { ObjectSoundLog::Stop(); }
};

class GorvinRuzezeLabTest : public SampleGameTest {
protected:
    /// The alchemist walks right through the laboratory's hall and off its floor, as a player
    /// would, until the double has seen the view follow him in; false when the double waits on.
    bool WalkIntoTheLab(B* boss) {
        tbActorWatch watch(boss);
        m_input.Key(SDL_SCANCODE_RIGHT, true);
        for (int32 i = 0; i < 60 * 20 && watch.Get() && boss->GetState() == B::kBoss_WaitRoom; ++i) Frame();
        m_input.Key(SDL_SCANCODE_RIGHT, false);
        Frame();
        return watch.Get() && boss->GetState() != B::kBoss_WaitRoom;
    }
    /// The alchemist stands on the duel's floor: on the ground, low in the room whose centre
    /// lies at `roomX`, between its walls.
    static void ExpectOnTheFloor(const char* when, f32 roomX) {
        auto* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActive(0));
        ASSERT_NE(hero, nullptr) << when;
        const tbVector3 at = hero->GetPosition();
        EXPECT_TRUE(hero->IsOnGround()) << when << " at " << at.x << ", " << at.y;
        EXPECT_GE(at.y, tbSampleGorvinBoss::kFloorTop) << when;
        EXPECT_LT(at.y, tbSampleGorvinBoss::kFloorTop + kStandingHeight) << when;
        EXPECT_LT(std::fabs(at.x - roomX), kRoomHalfWidth) << when;
    }
};

}  // namespace

TEST_F(GorvinRuzezeLabTest, TheLaboratoryAndItsChallengeBringTheDoubleIntoTheDuel) {
    const int32 states[] = {GAMESTATE_ALCHEMY_LAB, GAMESTATE_CHALLENGE_DEVOVEDVK};
    g_saveSlot.uPlayerType = 1;
    BuildHeroes();
    for (int32 state : states) {
        tbRandom::Seed(3);
        Enter(state, 20, kFrame);
        ASSERT_EQ(tbGameFlow::GetState(), state);
        gkEnv* screen = Screen();
        ASSERT_NE(screen, nullptr);
        const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
        ASSERT_EQ(bosses.size(), 1u) << state;
        B* boss = bosses[0];
        tbActorWatch watch(boss);
        if (state == GAMESTATE_ALCHEMY_LAB) {
            StepFrames(60 * 4);
            EXPECT_EQ(boss->GetState(), int32(B::kBoss_WaitRoom)) << "he waits while the hero is in the hall";
            ASSERT_TRUE(WalkIntoTheLab(boss));
        }
        // A dialogue waits for the hero's button: any line open is closed as a player would.
        auto runWhile = [&](auto waiting) {
            for (int32 i = 0; i < 60 * 20 && watch.Get() && waiting(); ++i) {
                tbGameFlow::Update(kFrame);
                DialogueManager::GetInstance().CloseNow();
            }
            return watch.Get() != nullptr;
        };
        ASSERT_TRUE(runWhile([&] { return !boss->IsFightStarted(); })) << state;
        ASSERT_TRUE(boss->IsFightStarted()) << state << " stuck in " << boss->GetState();
        const bool lab = state == GAMESTATE_ALCHEMY_LAB;
        ExpectOnTheFloor(lab ? "laboratory" : "challenge", lab ? tbSampleGorvinBoss::kLabX : 0.0f);
        ASSERT_TRUE(runWhile([&] { return boss->GetState() < B::kBoss_FightStart; })) << state;
        EXPECT_GE(boss->GetState(), B::kBoss_FightStart) << state << " stuck in " << boss->GetState();
    }
    g_saveSlot.uPlayerType = 0;
}

TEST_F(GorvinRuzezeLabTest, TheLaboratoryDuelRunsFromTheDropInToTheStageEnd) {
    g_saveSlot.uPlayerType = 1;
    BuildHeroes();
    tbRandom::Seed(4);
    Enter(GAMESTATE_ALCHEMY_LAB, 20, kFrame);
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    B* boss = bosses[0];
    const std::vector<NPCEntity*> crowd = All<NPCEntity>(screen, NPCEntity::kTypeKey);
    ASSERT_EQ(crowd.size(), 2u) << "the laboratory's assistants watch";
    ASSERT_TRUE(WalkIntoTheLab(boss));
    tbActorWatch watch(boss);
    std::vector<int32> path;
    // One frame, any line of dialogue closed as a player would; false once the boss is gone.
    auto frame = [&] {
        tbGameFlow::Update(kFrame);
        DialogueManager::GetInstance().CloseNow();
        if (!watch.Get()) return false;
        const int32 now = boss->GetState();
        if (path.empty() || path.back() != now) path.push_back(now);
        return true;
    };
    auto run = [&](int32 until, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f) && watch.Get(); ++i) {
            if (!frame()) break;
            if (boss->GetState() == until) return true;
        }
        return false;
    };
    auto pathText = [&] {
        std::string text;
        for (int32 p : path) text += std::to_string(p) + " ";
        return text;
    };

    // The drop-in, the face-off and the health bar lead into the fight, with the alchemist
    // standing where the face-off put him.
    ASSERT_TRUE(run(B::kBoss_Idle, 30.0f)) << pathText();
    for (int32 s : {B::kBoss_DropIn, B::kBoss_FaceOff, B::kBoss_HealthBar}) {
        EXPECT_NE(std::find(path.begin(), path.end(), s), path.end()) << s << ": " << pathText();
    }
    ExpectOnTheFloor("the fight's start", tbSampleGorvinBoss::kLabX);
    // A few seconds of the duel, then the alchemist lands the last blows.
    run(-1, 3.0f);
    ASSERT_NE(watch.Get(), nullptr);
    boss->GetCombat().SetHealth(1.0f);
    for (int32 i = 0; i < 60 && boss->GetState() != B::kBoss_Beaten; ++i) {
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(B::kWindowPiercingType, boss->GetPosition(), 1.0f, 5.0f), 0);
        tbGameFlow::Update(kFrame);
    }
    ASSERT_EQ(boss->GetState(), int32(B::kBoss_Beaten));
    path.clear();
    auto* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActive(0));
    ASSERT_NE(hero, nullptr);
    auto* body = dynamic_cast<tbPhysicsCharacterBox2D*>(hero->GetBody());
    ASSERT_NE(body, nullptr);

    // Just before the strike the campaign, jingle and HUD sounds play; the strike stops them.
    ASSERT_TRUE(run(B::kBoss_ChargeRelease, 30.0f)) << pathText();
    ASSERT_TRUE(hero->IsOnGround());
    SoundScope sounds;
    tbSoundManager& sound = tbSoundManager::GetInstance();
    auto* hud = dynamic_cast<PlayerHUD*>(screen->GetHud(0));
    ASSERT_NE(hud, nullptr);
    hero->PlayCampaignSound();
    tbSoundHandle jingle;
    sound.GetScene(kMusicScene)->Play(jingle, kJingle);
    jingle.Release();
    hud->StartMoneyCountSound();
    ASSERT_TRUE(sound.IsEventPlaying(kAlchemistCampaignSound, kMusicScene));
    ASSERT_TRUE(sound.IsEventPlaying(kJingle, kMusicScene));
    ASSERT_TRUE(sound.IsEventPlaying(PlayerHUD::kMoneySound, 0));
    EXPECT_EQ(boss->GetDeathFlash().GetStyle(), BossDeathFlash::kStyle_Alchemist);

    // The strike: the essence flies back to him and the alchemist is thrown high and slow.
    ASSERT_TRUE(run(B::kBoss_StrikeDown, 1.0f)) << pathText();
    EXPECT_EQ(boss->GetDeathFlash().GetStyle(), BossDeathFlash::kStyle_FirstHero);
    EXPECT_TRUE(boss->GetDeathFlash().IsActive());
    EXPECT_FALSE(boss->GetDeathFlash().m_revivePlayers);
    const std::vector<DevoveEssence*> essences = All<DevoveEssence>(screen, DevoveEssence::kTypeKey);
    ASSERT_EQ(essences.size(), 1u);
    EXPECT_EQ(essences[0]->GetState(), DevoveEssence::kState_FlyOff);
    EXPECT_NEAR(essences[0]->GetPathEnd().x, boss->GetPosition().x, 0.01f);
    EXPECT_NEAR(essences[0]->GetPathEnd().y, boss->GetPosition().y, 0.01f);
    EXPECT_FLOAT_EQ(body->m_acceleration.y, -68.8f);
    EXPECT_NEAR(body->GetVelocity().y, 27.0f, 68.8f * kFrame + 0.01f) << "at most one step of the fall";
    EXPECT_EQ(std::fabs(body->GetVelocity().x), 20.0f);
    EXPECT_EQ(hero->GetCombat().GetHealth(), 0.0f);
    sound.UpdateEventSystem(0.2f);
    EXPECT_FALSE(sound.IsEventPlaying(kAlchemistCampaignSound, kMusicScene));
    EXPECT_FALSE(sound.IsEventPlaying(kJingle, kMusicScene));
    EXPECT_FALSE(sound.IsEventPlaying(PlayerHUD::kMoneySound, 0));
    EXPECT_FALSE(hud->IsMoneySoundOn());
    EXPECT_TRUE(sound.IsEventPlaying(kStrikeSound, 0)) << "his own sounds of the strike play on";
    const f32 struckY = hero->GetPosition().y;
    f32 highest = struckY;
    for (int32 i = 0; i < 60 * 5 && hero->GetPlayerState() != kStruckDownLanded && frame(); ++i) {
        highest = std::max(highest, hero->GetPosition().y);
    }
    EXPECT_GT(highest, struckY + 4.0f) << "27 up against 68.8 rises about 5.3";
    EXPECT_EQ(hero->GetPlayerState(), kStruckDownLanded) << "landed in the pose he was struck in";
    EXPECT_EQ(body->GetVelocity().x, 0.0f);

    ObjectSoundLog::Clear();
    ASSERT_TRUE(run(B::kBoss_Victory, 40.0f)) << pathText();
    const std::vector<int32> defeat = {B::kBoss_Beaten, B::kBoss_PlayerCelebrates, B::kBoss_GetUp,
                                       B::kBoss_Charge, B::kBoss_ChargeRelease,    B::kBoss_StrikeDown,
                                       B::kBoss_Victory};
    EXPECT_EQ(path, defeat) << pathText();
    run(-1, 1.1f);
    EXPECT_EQ(ObjectSoundLog::Count(kJingle), 1) << "the jingle a second into his celebration";
    EXPECT_TRUE(sound.IsEventPlaying(kJingle, kMusicScene));
    for (NPCEntity* npc : crowd) {
        EXPECT_TRUE(npc->IsCheering());
        EXPECT_EQ(npc->GetRequestedState(), NPCEntity::kState_BossCelebration);
    }
    ASSERT_TRUE(run(B::kBoss_StageEnd, 12.0f)) << pathText();
    EXPECT_TRUE(screen->IsStageClearRequested());
}

}  // namespace GorvinRuzezeLabTests
