// The boomerang boy fought to the end from the keyboard alone, as a player learns to fight him:
// close in while he stands and slash; while he is in the air get behind him, since his throws and
// dive kicks go the way he faces and he comes down where he threw; jump the boomerangs that come
// in low; once his fireballs circle him, stand off at their ring and slash them out first.
// Beaten, he hops away and the map encounter ends at the room's edge, and a challenge clears.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "SampleGameTest.h"
#include "framework/SaveManager.h"
#include "StatePath.h"
#include "app/tbGameFlow.h"
#include "bosses/RirirBoomerang.h"
#include "bosses/RirirBoss.h"
#include "combat/CombatCore.h"
#include "enemies/OrbitProjectile.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "minigames/ChallengeManager.h"
#include "minigames/ChallengeTable.h"
#include "player/Player.h"
#include "tbActorWatch.h"

namespace RirirKeyFightTests {

namespace {

constexpr int32 kJumpKey = SDL_SCANCODE_K;
constexpr int32 kAttackKey = SDL_SCANCODE_J;

/// How a hero's attack reaches: where he stops before the boy and how near a swing is worth
/// pressing.
struct Reach {
    f32 keep;
    f32 strike;
};
/// The first hero's sword, and the alchemist's bombs, thrown from further off.
constexpr Reach kSword = {3.2f, 4.0f}, kBombs = {5.0f, 6.0f};
/// How far behind the boy the hero waits out his jumps.
constexpr f32 kBehind = 4.0f;
/// While his fireballs circle, how far from him the hero stands, and how near a ball is worth a
/// swing.
constexpr f32 kRing = 5.0f, kBallReach = 4.0f;
/// How near a boomerang coming at the hero low is when he jumps it.
constexpr f32 kBoomerangNear = 4.0f;

class RirirKeyFightTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        m_saved = g_saveSlot;
        LoadMenuAssets();
        ASSERT_TRUE(LoadDialogue());
        BuildHeroes();
        tbRandom::Seed(5);
    }
    void TearDown() override {
        g_saveSlot = m_saved;
        UnloadDialogue();
        SampleGameTest::TearDown();
    }
    static Player* Hero() {
        gkEnv* screen = Screen();
        return screen ? static_cast<Player*>(screen->GetPlayer(0)) : nullptr;
    }
    static ChallengeManager* Manager() {
        gkEnv* screen = Screen();
        return screen ? static_cast<ChallengeManager*>(screen->GetChallengeManager()) : nullptr;
    }
    /// One frame as a player plays him (see the top of the file); his lines are confirmed as
    /// they finish typing, and once he hops away the hero walks right, out of the room.
    void PlayFrame(const Reach& reach) {
        if (IsLineTyped()) {
            ConfirmLine();
            return;
        }
        Player* hero = Hero();
        RirirBoss* boss = RirirBoss::s_instance;
        int32 dir = 0;
        bool attack = false;
        if (hero && boss && Screen()) {
            const int32 st = boss->GetState();
            const tbVector3 h = hero->GetPosition();
            const tbVector3 d = boss->GetPosition() - h;
            const bool beaten =
                st == RirirBoss::kState_Death || st == RirirBoss::kState_Defeated || st == RirirBoss::kState_Leave;
            const bool standing =
                st == RirirBoss::kState_Idle || st == RirirBoss::kState_FireSummon || st == RirirBoss::kState_Hit;
            if (beaten) {
                dir = st == RirirBoss::kState_Leave ? 1 : 0;
            } else if (!standing) {
                const f32 behind = boss->GetPosition().x + (boss->IsFacingLeft() ? kBehind : -kBehind);
                dir = behind > h.x + 0.3f ? 1 : (behind < h.x - 0.3f ? -1 : 0);
            } else {
                dir = d.x > reach.keep ? 1 : (d.x < -reach.keep ? -1 : 0);
            }
            const bool swing = m_frame % 12 < 2;
            attack = !beaten && std::fabs(d.x) < reach.strike && std::fabs(d.y) < 3.0f && swing;
            int32 circling = 0;
            bool ballNear = false;
            for (OrbitProjectile* o : All<OrbitProjectile>(Screen(), OrbitProjectile::kTypeKey)) {
                if (o->GetState() != OrbitProjectile::kState_Orbit) continue;
                ++circling;
                const tbVector3 od = o->GetPosition() - h;
                if (std::fabs(od.x) < kBallReach && od.y < 4.0f && od.y > -1.5f) ballNear = true;
            }
            if (circling > 0 && standing) {
                if (std::fabs(d.x) > kRing + 0.3f) {
                    dir = d.x > 0.0f ? 1 : -1;
                } else if (std::fabs(d.x) < kRing - 0.3f) {
                    dir = d.x > 0.0f ? -1 : 1;
                } else {
                    dir = 0;
                }
                attack = ballNear && swing;
            }
            bool lowBoomerang = false;
            for (RirirBoomerang* b : All<RirirBoomerang>(Screen(), RirirBoomerang::kTypeKey)) {
                const tbVector3 bd = b->GetPosition() - h;
                const bool coming = bd.x * b->GetDirection().x < 0.0f;
                if (coming && std::fabs(bd.x) < kBoomerangNear && bd.y < 3.0f && bd.y > -1.0f) lowBoomerang = true;
            }
            if (lowBoomerang && m_jumpHold == 0 && hero->IsOnGround()) m_jumpHold = 14;
        }
        m_input.Key(SDL_SCANCODE_RIGHT, dir > 0);
        m_input.Key(SDL_SCANCODE_LEFT, dir < 0);
        m_input.Key(kAttackKey, attack);
        if (m_jumpHold > 0) --m_jumpHold;
        m_input.Key(kJumpKey, m_jumpHold > 0);
        ++m_frame;
        Frame();
    }
    /// What a fight from the keys came to: the boss's states on the way, how many times the
    /// hero was hurt and the boy struck, and the tries it took.
    struct Fight {
        std::vector<int32> path;
        int32 hurts = 0, blows = 0, tries = 1;
        f32 bossHealth = -1.0f;
    };
    /// Plays `state` until `won`, the game leaves it for anything but the death tally, a
    /// challenge fails, or `tries` lives are spent: as a player who falls in an encounter, the
    /// hero waits out the tally, which gives the fight back by itself, and goes at him again.
    Fight Play(int32 state, const Reach& reach, int32 tries, bool (*won)()) {
        Fight fight;
        f32 heroHealth = -1.0f;
        for (int32 i = 0; i < 60 * 240 * tries && !won(); ++i) {
            if (Manager() && Manager()->HasFailed()) break;
            if (tbGameFlow::GetState() == int32(GAMESTATE_MENU_DEATHTALLY)) {
                if (fight.tries == tries) break;
                ++fight.tries;
                for (int32 key : {int32(SDL_SCANCODE_LEFT), int32(SDL_SCANCODE_RIGHT), kAttackKey, kJumpKey})
                    m_input.Key(key, false);
                m_jumpHold = 0;
                heroHealth = -1.0f;
                for (int32 f = 0; f < 60 * 20 && tbGameFlow::GetState() != state; ++f) Frame();
            }
            if (tbGameFlow::GetState() != state) break;
            PlayFrame(reach);
            if (RirirBoss* boss = RirirBoss::s_instance) {
                StatePath::Note(fight.path, boss->GetState());
                const f32 now = boss->GetCombat().GetHealth();
                if (fight.bossHealth >= 0.0f && now < fight.bossHealth) ++fight.blows;
                fight.bossHealth = now;
            }
            if (Player* hero = Hero()) {
                const f32 now = hero->GetCombat().GetHealth();
                if (heroHealth >= 0.0f && now < heroHealth) ++fight.hurts;
                heroHealth = now;
            }
        }
        return fight;
    }
    SaveData m_saved;
    int32 m_jumpHold = 0, m_frame = 0;
};

TEST_F(RirirKeyFightTest, AHeroOnTheKeysBeatsTheBoyInHisEncounterAndLeavesTheRoomForTheMap) {
    constexpr int32 state = GAMESTATE_ENCOUNTER_RIRIR;
    Enter(state, 30, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), state);
    // A first visit: he drops in and talks, then the fight.
    const Fight fight = Play(state, kSword, 5, [] { return tbGameFlow::GetState() == int32(GAMESTATE_MENU_LEVELMAP); });
    EXPECT_TRUE(StatePath::InOrder(
        fight.path,
        {RirirBoss::kState_DropIn, RirirBoss::kState_IntroTalk, RirirBoss::kState_Ready, RirirBoss::kState_FireSummon,
         RirirBoss::kState_Death, RirirBoss::kState_Defeated, RirirBoss::kState_Leave}))
        << StatePath::Text(fight.path);
    EXPECT_FLOAT_EQ(fight.bossHealth, 0.0f)
        << fight.blows << " blows landed in " << fight.tries << " tries, the hero hurt " << fight.hurts << " times";
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_LEVELMAP)) << "the encounter ends on the map";
}

TEST_F(RirirKeyFightTest, HeroesOnTheKeysBeatTheBoyInBothHisChallengesAndClearThem) {
    struct Case {
        int32 state;
        Reach reach;
        const char* who;
    };
    // The first hero's challenge and the alchemist's, on the same level.
    for (const Case& c : {Case{GAMESTATE_CHALLENGE_RIRIRGK, kSword, "the first hero"},
                          Case{GAMESTATE_CHALLENGE_RIRIRDVK, kBombs, "the alchemist"}}) {
        SCOPED_TRACE(c.who);
        Enter(c.state, 30, kFrameStep);
        ASSERT_EQ(tbGameFlow::GetState(), c.state);
        ASSERT_NE(Manager(), nullptr);
        m_frame = 0;
        m_jumpHold = 0;
        const Fight fight = Play(c.state, c.reach, 1, [] { return Manager() && Manager()->IsCleared(); });
        EXPECT_FLOAT_EQ(fight.bossHealth, 0.0f)
            << fight.blows << " blows landed, the hero hurt " << fight.hurts << " times";
        ChallengeManager* manager = Manager();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->IsCleared()) << StatePath::Text(fight.path);
        const ChallengeEntry* row = ChallengeTable::GetEntry(manager->GetChallengeIndex());
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(SaveData::IsChallengeCleared(row->campaign, row->clearBit)) << "the clear is saved";
        RunUntil(GAMESTATE_MENU_CHALLENGE, 60 * 20, kFrameStep);
        EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_CHALLENGE));
    }
}

}  // namespace

}  // namespace RirirKeyFightTests
