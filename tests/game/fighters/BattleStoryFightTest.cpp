// The story run's first fight on its easiest difficulty, played from the keyboard by a simple
// scripted player who does what a new player does: runs at the gems and the opponent, jumps at
// what stands higher or blocks the way, and presses attack when the opponent is near.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "BattleMatchTest.h"
#include "app/tbGameFlow.h"
#include "fighters/btPlayer.h"
#include "input/tbInput.h"
#include "FrontendScreens.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "frontend/BattleAdventureScreen.h"
#include "math/tbRandom.h"
#include "pickups/RirozudoPickup.h"
#include "versus/BattleManager.h"
#include "versus/BattleMatchFlow.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleStoryRecord.h"

namespace BattleStoryFightTests {

namespace {

class BattleStoryFightTest : public BattleMatchTest {
protected:
    void TearDown() override {
        *BattleSettings::GetCurrentOpponentGroup() = BattleSettings::OpponentGroup();
        BattleStoryRecord::Reset();
        BattleMatchTest::TearDown();
    }
    /// The keys the player holds, let go of when the policy says so.
    void Hold(int32 scancode, bool down) {
        if (m_held[scancode] == down) return;
        m_held[scancode] = down;
        m_input.Key(scancode, down);
    }
    /// One frame of the simple player: where it runs, when it jumps and when it strikes.
    void PlayFrame(btPlayer* me, btPlayer* them) {
        const tbVector3 at = me->GetPosition();
        tbVector3 target = them ? them->GetPosition() : at;
        const bool close = them && std::fabs(target.x - at.x) < 2.5f && std::fabs(target.y - at.y) < 2.0f;
        if (!close) {
            // The nearest gem lying about draws it before the opponent does.
            f32 best = 1e9f;
            for (tbActor* gem : FindAll(Screen(), RirozudoPickup::kTypeKey)) {
                const tbVector3 d = gem->GetPosition() - at;
                const f32 distance = d.x * d.x + d.y * d.y;
                if (distance < best) {
                    best = distance;
                    target = gem->GetPosition();
                }
            }
        }
        const f32 dx = target.x - at.x;
        Hold(SDL_SCANCODE_RIGHT, dx > 0.4f);
        Hold(SDL_SCANCODE_LEFT, dx < -0.4f);
        // Stuck against something, or under what it runs at: a jump.
        if (m_frame % 20 == 0) {
            m_stuck = std::fabs(at.x - m_lastX) < 0.2f && std::fabs(dx) > 0.4f;
            m_lastX = at.x;
        }
        const bool jump = (target.y - at.y > 1.5f || m_stuck) && m_frame % 40 < 12;
        Hold(SDL_SCANCODE_K, jump);
        Hold(SDL_SCANCODE_J, close && m_frame % 12 < 2);
        ++m_frame;
    }

    /// The run's first fight on easy for `character`, reached as a player reaches it (the
    /// story's set-up, its map and the VS panel's fight key) and played to its end by the simple
    /// player (or by nobody); whether the player won it.
    bool PlayFirstFight(int32 character, uint32 seed, bool plays) {
        BattleSettings::Reset();
        BattleStoryRecord::Reset();
        // The story's screens hand the first player a channel of their own: he plays on the keyboard.
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
        BattleSettings::SetMode(BattleSettings::kKind_Story);
        BattleSettings::GetOptions().storyDifficulty = BattleSettings::kStory_Easy;
        BattleSettings::GetOptions().noSave = true;
        BattleSettings::SetSlotCharacter(0, character);
        Enter(GAMESTATE_BATTLE_SETUP, 40, kFrameStep);
        // Seeded once the screen before has gone: the story's map that an earlier fight handed
        // on to still draws from the stream as it fades (a beaten opponent's figure shaking off
        // it), and a process's first fight has no screen before it at all.
        tbRandom::Seed(seed);
        Enter(GAMESTATE_BATTLE_ADVENTURE, 40, kFrameStep);
        using Map = BattleAdventureScreen;
        Map* map = CurrentScreen<Map>();
        if (!map) {
            ADD_FAILURE() << "the story's map opens";
            return false;
        }
        DialogueManager::GetInstance().CloseNow();
        for (int32 i = 0; i < 900 && CurrentScreen<Map>() == map && map->GetState() != Map::kState_Versus; ++i) {
            StepFrames(1);
            Snap();
        }
        if (CurrentScreen<Map>() != map || map->GetState() != Map::kState_Versus) {
            ADD_FAILURE() << "the VS panel of the first stage opens";
            return false;
        }
        EXPECT_EQ(BattleStoryRecord::s_difficulty, BattleSettings::kStory_Easy);
        const BattleStoryRecord::Stage* stage = BattleStoryRecord::GetStage(0);
        const int32 arena = BattleStageTable::GetStage(stage->arena).state;
        // The fight key, pressed again while the panel still stands, as a player does.
        for (int32 i = 0; i < 900 && (tbGameFlow::GetState() != arena || tbGameFlow::IsChangingState()); ++i) {
            if (i % 60 == 59 && CurrentScreen<Map>() == map && map->GetState() == Map::kState_Versus)
                Press(kConfirmKey);
            StepFrames(1);
            Snap();
        }
        m_frame = 0;
        m_stuck = false;
        m_manager = Screen() ? dynamic_cast<BattleManager*>(Screen()->GetBattleManager()) : nullptr;
        if (tbGameFlow::GetState() != arena || !m_manager || !Fighter(0) || !Fighter(1)) {
            ADD_FAILURE() << "the fight has its arena and its two fighters; in state " << tbGameFlow::GetState()
                          << ", the map in state " << (CurrentScreen<Map>() ? CurrentScreen<Map>()->GetState() : -1);
            return false;
        }
        EXPECT_EQ(BattleSettings::GetCurrentOpponentGroup()->entries[0].character, stage->opponent);
        EXPECT_EQ(BattleSettings::GetSlot(1)->computerLevel, BattleManager::kStoryOpponentLevels[0])
            << "the opponent plays at the easy level";
        EXPECT_GT(BattleSettings::GetSlot(1)->computerLevel, 0) << "with a brain";
        // The fight is over when the arena hands on to the story's next screen; its clock
        // ends it within five minutes and a sudden death.
        for (int32 frame = 0; frame < kFightFrames && tbGameFlow::GetState() == arena && !tbGameFlow::IsChangingState();
             ++frame) {
            if (plays && State() == BattleMatchFlow::kState_Fighting) PlayFrame(Fighter(0), Fighter(1));
            Frame();
            Snap();
        }
        for (int32 key = 0; key < SDL_NUM_SCANCODES; ++key) Hold(key, false);
        // An input frame sees the keys let go: the next fight's map steps no input frames, and
        // its first press of the fight key would otherwise read as a key held since this fight.
        m_input.Frame(kFrameStep);
        EXPECT_TRUE(tbGameFlow::IsChangingState() || tbGameFlow::GetState() != arena) << "the fight ended";
        const bool won = BattleSettings::HasSlotWon(0);
        // On to the story's next screen, out of the arena.
        for (int32 frame = 0; frame < 600 && tbGameFlow::IsChangingState(); ++frame) StepFrames(1);
        EXPECT_NE(tbGameFlow::GetState(), arena);
        return won;
    }
    static constexpr int32 kFightFrames = 60 * 60 * 6;

    static constexpr int32 kNoFighter = -1;
    /// What decides the rest of a fight after a frame: the stream's place and both fighters.
    struct FrameSnapshot {
        uint32 stream[4];
        tbVector3 at[2];
        int32 state[2];
        bool operator==(const FrameSnapshot& o) const {
            return std::equal(std::begin(stream), std::end(stream), std::begin(o.stream)) && at[0] == o.at[0] &&
                   at[1] == o.at[1] && state[0] == o.state[0] && state[1] == o.state[1];
        }
    };
    FrameSnapshot Snapshot() {
        FrameSnapshot snapshot = {
            {g_randomStream.GetA(), g_randomStream.GetB(), g_randomStream.GetC(), g_randomStream.GetD()},
            {},
            {kNoFighter, kNoFighter}};
        for (int32 slot = 0; slot < 2; ++slot) {
            if (btPlayer* fighter = Fighter(slot)) {
                snapshot.at[slot] = fighter->GetPosition();
                snapshot.state[slot] = fighter->GetPlayerState();
            }
        }
        return snapshot;
    }
    /// Where PlayFirstFight keeps a snapshot of every frame from the map on, when set.
    std::vector<FrameSnapshot>* m_frames = nullptr;
    void Snap() {
        if (m_frames) m_frames->push_back(Snapshot());
    }

    bool m_held[SDL_NUM_SCANCODES] = {};
    int32 m_frame = 0;
    f32 m_lastX = 0.0f;
    bool m_stuck = false;
};

TEST_F(BattleStoryFightTest, ANewPlayerWinsTheFirstFightOnEasyInMostSeedsAndOneWhoStandsStillLosesIt) {
    const struct {
        int32 character;
        uint32 seed;
        bool plays;
    } cases[] = {{2, 11u, true},  {0, 3u, true},  {5, 23u, true}, {8, 7u, true},
                 {12, 19u, true}, {16, 5u, true}, {2, 11u, false}};
    int32 played = 0, wins = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fighter " << c.character << " seed " << c.seed
                                        << (c.plays ? " played" : " standing still"));
        const bool won = PlayFirstFight(c.character, c.seed, c.plays);
        if (!c.plays) {
            EXPECT_FALSE(won) << "the opponent plays for the gems";
            continue;
        }
        ++played;
        wins += won ? 1 : 0;
    }
    EXPECT_GT(wins * 2, played) << wins << " of " << played;
}

// A seeded fight plays frame for frame the same as a process's first and after another fight
// (one that ends with a key held and leaves the map shaking a beaten opponent off).
TEST_F(BattleStoryFightTest, ASeededFightPlaysTheSameAfterAnotherFight) {
    std::vector<FrameSnapshot> first, after;
    m_frames = &first;
    const bool wonFirst = PlayFirstFight(2, 11u, false);
    m_frames = nullptr;
    PlayFirstFight(0, 3u, true);
    m_frames = &after;
    const bool wonAfter = PlayFirstFight(2, 11u, false);
    m_frames = nullptr;
    EXPECT_EQ(wonFirst, wonAfter);
    ASSERT_FALSE(first.empty());
    const size_t frames = std::min(first.size(), after.size());
    const size_t parted = std::mismatch(first.begin(), first.begin() + frames, after.begin()).first - first.begin();
    EXPECT_EQ(parted, frames) << "the fights part at frame " << parted;
    EXPECT_EQ(first.size(), after.size());
}
}  // namespace

}  // namespace BattleStoryFightTests
