// Computer fighters in seeded headless matches on the battle gym: they move, attack and land
// hits, never stand about, parry what is coming, and a skilled one beats an unskilled one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "effects/Explosion.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAIBombKicks.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/BattleAIRecordSlot.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btFighterFactory.h"
#include "fighters/btPlayer.h"
#include "fighters/btRidizoZedove.h"
#include "fighters/btSunfelRuzeze.h"
#include "fighters/btTospel.h"
#include "fighters/btVudi.h"
#include "fighters/btVudiPotion.h"
#include "fighters/btZadorazirOdader.h"
#include "fighters/btZidizoDovazu.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/Bomb.h"
#include "pickups/Pickup.h"
#include "versus/BattleManager.h"
#include "versus/BattleNavArena.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavMover.h"
#include "versus/BattleSettings.h"
#include "world/tbGameCamera.h"

namespace BattleAIBrainTests {

namespace {

class BattleAIMatchTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BattleSettings::Reset();
    }
    void TearDown() override {
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }
    static btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    /// Two computers of `character` (a factory number) on the gym (or `arena`), the first at
    /// `level` and the second at level 1, the line-up skipped.
    static void StartHeldPair(int32 character, int32 level, int32 arena = GAMESTATE_BATTLE_GYM) {
        BattleSettings::SetSlotCharacter(0, character - 1);
        BattleSettings::SetSlotCharacter(1, character - 1);
        BattleSettings::SetSlotComputerLevel(0, level);
        BattleSettings::SetSlotComputerLevel(1, 1);
        Enter(arena);
        ClearBattleItemPickups();
        tbRandom::Seed(3);
        static_cast<BattleManager*>(Screen()->GetBattleManager())->EndLineUp();
        StepFrames(1);
    }
    /// `StartHeldPair`, both brains then held until both fighters stand: whether both are there.
    static bool StartSettledPair(int32 character, int32 level, int32 arena = GAMESTATE_BATTLE_GYM) {
        StartHeldPair(character, level, arena);
        btPlayer* first = Fighter(0);
        btPlayer* second = Fighter(1);
        if (!first || !second) return false;
        first->GetBrain()->SetHeld(true);
        second->GetBrain()->SetHeld(true);
        for (int32 i = 0; i < 240 && !(first->IsOnGround() && second->IsOnGround()); ++i) StepFrames(1);
        return true;
    }
    /// Four computers of mixed characters on `state`'s arena, the line-up skipped.
    static void StartFourComputers(int32 state, uint32 seed) {
        for (int32 slot = 0; slot < 4; ++slot) {
            BattleSettings::SetSlotCharacter(slot, int32((seed * 4u + uint32(slot) + uint32(state)) % 20u));
            BattleSettings::SetSlotComputerLevel(slot, 9);
        }
        tbRandom::Seed(seed);
        Enter(state);
        tbRandom::Seed(seed);
        if (auto* manager = static_cast<BattleManager*>(Screen()->GetBattleManager())) manager->EndLineUp();
    }

    static f32 RoomBottom() {
        const tbGameCamera* camera = Screen()->GetGameCamera();
        return camera ? camera->GetBoundsOverride().GetMin().y : 0.0f;
    }
    /// Two computer fighters of `character` (the second of `second` where one is given) at
    /// `levels`, the line-up skipped.
    void StartMatch(int32 character, int32 level0, int32 level1, uint32 seed, int32 arena = GAMESTATE_BATTLE_GYM,
                    int32 second = -1) {
        for (int32 slot = 0; slot < 2; ++slot) {
            BattleSettings::SetSlotCharacter(slot, slot == 1 && second >= 0 ? second : character);
            BattleSettings::SetSlotComputerLevel(slot, slot == 0 ? level0 : level1);
        }
        Enter(arena);
        ClearBattleItemPickups();
        tbRandom::Seed(seed);
        if (auto* manager = static_cast<BattleManager*>(Screen()->GetBattleManager())) manager->EndLineUp();
        for (int32 slot = 0; slot < 2; ++slot) {
            if (btPlayer* f = Fighter(slot)) f->SetProtectTime(0.0f);
        }
    }
    /// Two computer alchemists on `arena`, the first at `level` and the second at level 1: both
    /// brains held once the first has taken the second as its target; null if it never did.
    btRidizoZedove* StartAlchemistPair(int32 arena, int32 level = 9) {
        StartMatch(btFighterFactory::kAlchemist - 1, level, 1, 3u, arena);
        auto* alchemist = dynamic_cast<btRidizoZedove*>(Fighter(0));
        btPlayer* foe = Fighter(1);
        if (!alchemist || !foe) return nullptr;
        foe->GetBrain()->SetHeld(true);
        for (int32 i = 0; i < 240 && !alchemist->GetBrain()->GetTarget(); ++i) StepFrames(1);
        alchemist->GetBrain()->SetHeld(true);
        return alchemist->GetBrain()->GetTarget() == foe ? alchemist : nullptr;
    }
    /// The alchemist pair on `arena` (the first at `level`), set down at `self` and `foeAt` and
    /// stepped until both stand and he is idle (two seconds at most); null (with the failure told)
    /// where that does not take.
    btRidizoZedove* SetAlchemistPairStanding(int32 arena, const tbVector3& self, const tbVector3& foeAt,
                                             int32 level = 9) {
        btRidizoZedove* alchemist = StartAlchemistPair(arena, level);
        btPlayer* foe = Fighter(1);
        if (!alchemist || !foe) {
            ADD_FAILURE() << "the alchemist takes the other as its target";
            return nullptr;
        }
        MoveHero(alchemist, self);
        MoveHero(foe, foeAt);
        for (int32 i = 0; i < 120 && !(alchemist->IsOnGround() && foe->IsOnGround() &&
                                       alchemist->GetState().GetState() == btPlayer::kStateIdle);
             ++i)
            StepFrames(1);
        if (alchemist->IsOnGround() && foe->IsOnGround()) return alchemist;
        ADD_FAILURE() << "both stand where the case puts them";
        return nullptr;
    }
    /// One press of his own attack update turns him left to the foe exactly when he `rises`; a
    /// rise is then carried on by his own update onto the staff within `frames`, `keep` putting
    /// the foe back each frame.
    void ExpectStaffRiseAtFoeOnLeft(btRidizoZedove* alchemist, bool rises, int32 frames,
                                    const std::function<void()>& keep) {
        const bool pressed = alchemist->UpdateAICustomAttack(1.0f / 60.0f);
        EXPECT_EQ(pressed && alchemist->GetAIInput().IsDown(BattleAICommandInput::kButton_Left), rises)
            << "turned to the foe";
        if (!rises) return;
        alchemist->GetBrain()->SetHeld(false);
        int32 state = -1;
        for (int32 i = 0; i < frames && state != btRidizoZedove::kStateStaff; ++i) {
            StepFrames(1);
            keep();
            state = alchemist->GetState().GetState();
        }
        EXPECT_EQ(state, btRidizoZedove::kStateStaff) << "he rises on his staff";
        EXPECT_TRUE(alchemist->IsFacingLeft()) << "at the foe";
    }
    /// The alchemist pair on `arena`, the foe standing at `foe` and the alchemist in the air at
    /// `self` over it, free to act, his brain held with the arena's graph in hand; null (with the
    /// failure told) where the set-up does not take.
    btRidizoZedove* SetAlchemistOverFoe(int32 arena, const tbVector3& self, const tbVector3& foeAt) {
        btRidizoZedove* alchemist = StartAlchemistPair(arena);
        btPlayer* foe = Fighter(1);
        if (!alchemist || !foe) {
            ADD_FAILURE() << "the alchemist takes the other as its target";
            return nullptr;
        }
        MoveHero(foe, foeAt);
        for (int32 i = 0; i < 120 && !foe->IsOnGround(); ++i) StepFrames(1);
        MoveHero(alchemist, self);
        // One update of his own finds the arena's graph again (a held brain lets go of it).
        alchemist->GetBrain()->SetHeld(false);
        StepFrames(1);
        alchemist->GetBrain()->SetHeld(true);
        const bool ready = alchemist->GetBrain()->GetNavigator().GetGraph() && foe->IsOnGround() &&
                           !alchemist->IsOnGround() && alchemist->CanAct();
        if (!ready) ADD_FAILURE() << "the alchemist is not in the air over a standing foe with the graph in hand";
        return ready ? alchemist : nullptr;
    }
};

/// The longest run of frames a fighter free to act (standing idle: not hurt, stunned, knocked
/// out or in a move) spends without moving.
struct StillWatch {
    tbVector3 at;
    int32 run = 0;
    int32 longest = 0;
    void Step(const btPlayer* f) {
        const tbVector3 d = f->GetPosition() - at;
        if (!f->IsActive() || f->GetState().GetState() != btPlayer::kStateIdle || d.x * d.x + d.y * d.y > 0.01f) {
            at = f->GetPosition();
            run = 0;
            return;
        }
        longest = std::max(longest, ++run);
    }
};

// A full table of parry records starts over with its oldest and never with one a parry or its
// counter is still reporting to (it used to take the first slot every time).
TEST(BattleAIRecordSlotTest, AFullTableTakesItsOldestInTurnAndPassesOverTheWatchedOnes) {
    struct Case {
        const char* name;
        int32 keepA, keepB;
        std::vector<int32> slots;
    };
    const Case cases[] = {
        {"filling, then the oldest in turn", -1, -1, {0, 1, 2, 0, 1, 2, 0}},
        {"the watched parry's record is passed over", 0, -1, {0, 1, 2, 1, 2, 1, 2}},
        {"so are the parry's and the counter's", 1, 2, {0, 1, 2, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        int32 count = 0, oldest = 0;
        std::vector<int32> got;
        for (size_t i = 0; i < c.slots.size(); ++i) got.push_back(TakeRecordSlot(3, &count, &oldest, c.keepA, c.keepB));
        EXPECT_EQ(got, c.slots) << c.name;
        EXPECT_EQ(count, 3) << c.name;
    }
    int32 count = 0, oldest = 0;
    EXPECT_EQ(TakeRecordSlot(0, &count, &oldest), -1) << "a table of no slots";
}

TEST_F(BattleAIMatchTest, ComputersMoveAttackAndLandHitsInTheFirstTenSecondsAndNeverStandAbout) {
    const struct {
        int32 character, level0, level1;
        uint32 seed;
    } cases[] = {{0, 5, 5, 7u}, {0, 1, 9, 11u}, {btFighterFactory::kDarkKnight - 1, 3, 7, 5u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << " levels " << c.level0 << "/" << c.level1);
        StartMatch(c.character, c.level0, c.level1, c.seed);
        btPlayer* fighters[2] = {Fighter(0), Fighter(1)};
        ASSERT_NE(fighters[0], nullptr);
        ASSERT_NE(fighters[1], nullptr);
        int32 running[2] = {};
        const f32 full[2] = {fighters[0]->GetCombat().GetHealth(), fighters[1]->GetCombat().GetHealth()};
        bool hurt = false;
        StillWatch still[2];
        for (int32 i = 0; i < 600; ++i) {
            StepFrames(1);
            for (int32 k = 0; k < 2; ++k) {
                if (fighters[k]->GetState().GetState() == btPlayer::kStateRun) ++running[k];
                if (fighters[k]->GetCombat().GetHealth() < full[k] || fighters[k]->GetDeathCount() > 0) hurt = true;
                still[k].Step(fighters[k]);
            }
        }
        for (int32 k = 0; k < 2; ++k) {
            EXPECT_GT(running[k], 30) << "fighter " << k << " runs about";
            EXPECT_GT(fighters[k]->GetBrain()->GetCalls().attacks, 0) << "fighter " << k << " attacks";
            EXPECT_LE(still[k].longest, 180) << "fighter " << k << " stood still for three seconds";
        }
        EXPECT_TRUE(hurt) << "somebody lands a hit";
    }
}

TEST_F(BattleAIMatchTest, ALevelNineComputerBeatsALevelOneInMostStockMatches) {
    int32 wins = 0;
    const uint32 seeds[] = {3u, 17u, 29u};
    for (uint32 seed : seeds) {
        // The strong one plays from the other side each time.
        const bool strongLeft = seed % 2u == 1u;
        StartMatch(0, strongLeft ? 9 : 1, strongLeft ? 1 : 9, seed);
        auto* manager = static_cast<BattleManager*>(Screen()->GetBattleManager());
        ASSERT_NE(manager, nullptr);
        for (int32 slot = 0; slot < 2; ++slot) manager->DealLives(slot, 2);
        btPlayer* strong = Fighter(strongLeft ? 0 : 1);
        btPlayer* weak = Fighter(strongLeft ? 1 : 0);
        ASSERT_NE(strong, nullptr);
        ASSERT_NE(weak, nullptr);
        for (int32 i = 0; i < 5400 && strong->GetDeathCount() < 2 && weak->GetDeathCount() < 2; ++i) StepFrames(1);
        if (weak->GetDeathCount() > strong->GetDeathCount()) ++wins;
        SCOPED_TRACE(seed);
        EXPECT_GT(strong->GetDamageDealt(), weak->GetDamageDealt());
    }
    EXPECT_GE(wins, 2) << "of " << std::size(seeds);
}

TEST_F(BattleAIMatchTest, ComputersGoAfterTheBattleItemsNearThem) {
    for (int32 slot = 0; slot < 2; ++slot) {
        BattleSettings::SetSlotCharacter(slot, 0);
        BattleSettings::SetSlotComputerLevel(slot, 9);
    }
    Enter(GAMESTATE_BATTLE_GYM);
    tbRandom::Seed(21u);
    if (auto* manager = static_cast<BattleManager*>(Screen()->GetBattleManager())) manager->EndLineUp();
    const auto items = [] {
        tbActor* found[64] = {};
        const uint32 count = Screen()->FindActorsByType(64, found, Pickup::kTypeKey);
        int32 n = 0;
        for (uint32 i = 0; i < count; ++i) {
            const auto* pickup = dynamic_cast<Pickup*>(found[i]);
            if (pickup && pickup->GetItemId() >= kFirstBattleItem && pickup->GetItemId() <= kLastBattleItem &&
                !found[i]->IsDestroyPending())
                ++n;
        }
        return n;
    };
    const int32 before = items();
    ASSERT_GT(before, 0) << "the gym lays its items out";
    for (int32 i = 0; i < 900; ++i) StepFrames(1);
    EXPECT_GT(Fighter(0)->GetBrain()->GetCalls().itemTrips + Fighter(1)->GetBrain()->GetCalls().itemTrips, 0);
    EXPECT_LT(items(), before) << "some were picked up";
}

// What a brain learns of its kicks at a bomb: the speed a strike sent it off with says where
// it comes down (the same strike carries it the other way when the row faces the other way, and
// the big bomb slower and shorter), a press that never struck it is a miss (one pressed again before
// its window closed as well), and a strike that bounced it unlit twice means the row lights none.
TEST_F(BattleAIMatchTest, ABrainLearnsWhereItsKicksSendABombAndWhichStrikesLightOne) {
    Enter(GAMESTATE_BATTLE_GYM);
    const auto makeBomb = [](int32 kind) {
        auto* bomb = new Bomb(Screen(), nullptr, tbVector3(0.0f, 0.0f, 0.0f), false, -1, kind);
        Screen()->AddActor(bomb);
        return bomb;
    };
    Bomb* plain = makeBomb(Bomb::kKind_Plain);
    Bomb* big = makeBomb(Bomb::kKind_Big);
    BattleAIBombKicks kicks;
    constexpr f32 kStep = 1.0f / 60.0f;
    // A strike of row 0 facing left sends the plain bomb off left at 10 and up at 34.
    kicks.Watch(plain, 0, -1, 0.2f);
    kicks.Update(kStep);
    plain->SetVelocity(tbVector3(-10.0f, 34.0f, 0.0f));
    kicks.Update(kStep);
    ASSERT_TRUE(kicks.HasSeen(0));
    const f32 flight = 2.0f * 34.0f / -Bomb::kGravity;
    struct Case {
        const char* what;
        Bomb* bomb;
        int32 direction;
        f32 across, time;
    };
    const Case cases[] = {
        {"facing right", plain, 1, 10.0f * flight, flight},
        {"facing left", plain, -1, -10.0f * flight, flight},
        {"the big bomb", big, 1, 10.0f * flight * Bomb::kBigKickFactor * Bomb::kBigKickFactor,
         flight * Bomb::kBigKickFactor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f32 across = 0.0f, time = 0.0f;
        ASSERT_TRUE(kicks.Landing(0, c.bomb, c.direction, &across, &time));
        EXPECT_NEAR(across, c.across, 0.01f);
        EXPECT_NEAR(time, c.time, 0.01f);
    }
    f32 across = 0.0f, time = 0.0f;
    EXPECT_FALSE(kicks.Landing(1, plain, 1, &across, &time)) << "a row not seen at a bomb";

    // Row 1 pressed at the bomb twice, and the bomb never moved.
    EXPECT_TRUE(kicks.IsWorthTrying(1));
    for (int32 k = 0; k < BattleAIBombKicks::kMissLimit; ++k) {
        kicks.Watch(plain, 1, 1, 0.1f);
        for (int32 i = 0; i < 30; ++i) kicks.Update(kStep);
    }
    EXPECT_FALSE(kicks.IsWorthTrying(1));
    // Row 3 pressed again before its last press's window closed, and the bomb never moved: the
    // watch the second press replaced missed as well.
    for (int32 k = 0; k < BattleAIBombKicks::kMissLimit; ++k) {
        kicks.Watch(plain, 3, 1, 0.1f);
        kicks.Update(kStep);
    }
    for (int32 i = 0; i < 30; ++i) kicks.Update(kStep);
    EXPECT_FALSE(kicks.IsWorthTrying(3));

    // Row 2 strikes the unlit bomb from above twice and it stays unlit.
    EXPECT_TRUE(kicks.MayLight(2));
    for (int32 k = 0; k < BattleAIBombKicks::kUnlitLimit; ++k) {
        plain->SetVelocity(tbVector3(0.0f, 0.0f, 0.0f));
        kicks.Watch(plain, 2, 1, 0.1f);
        plain->SetVelocity(tbVector3(0.0f, Bomb::kBounceSpeed, 0.0f));
        kicks.Update(kStep);
    }
    EXPECT_FALSE(kicks.MayLight(2));
}

// A kick read against the arena's grounds: a bomb kicked under a one-way platform it rises
// above stops on it, one whose flight peaks under a platform passes it by and comes down on the
// floor, and one kicked past the floor's end comes down on no ground.
TEST_F(BattleAIMatchTest, ABrainReadsWhereAKickedBombComesToRestOnTheGrounds) {
    Enter(GAMESTATE_BATTLE_GYM);
    constexpr f32 kFloorEnd = 20.0f, kLowTop = 3.0f, kHighTop = 7.0f, kKickAcross = 10.0f, kKickUp = 34.0f;
    BattleNavArena arena;
    arena.AddBox(-kFloorEnd, -4.0f, kFloorEnd, 0.0f);
    arena.AddBox(4.0f, kLowTop - 0.4f, 10.0f, kLowTop, BattleNavArena::kBox_OneWay);
    arena.AddBox(-10.0f, kHighTop - 0.4f, -4.0f, kHighTop, BattleNavArena::kBox_OneWay);
    BattleNavGraph grounds;
    grounds.Build(arena, BattleNavMover());
    const auto makeBomb = [](f32 x) {
        auto* bomb = new Bomb(Screen(), nullptr, tbVector3(x, Bomb::kHalfSize, 0.0f), false, -1, Bomb::kKind_Plain);
        Screen()->AddActor(bomb);
        return bomb;
    };
    Bomb* middle = makeBomb(0.0f);
    Bomb* byTheEnd = makeBomb(17.0f);
    BattleAIBombKicks kicks;
    constexpr f32 kStep = 1.0f / 60.0f;
    kicks.Watch(middle, 0, 1, 0.2f);
    kicks.Update(kStep);
    middle->SetVelocity(tbVector3(kKickAcross, kKickUp, 0.0f));
    kicks.Update(kStep);
    ASSERT_TRUE(kicks.HasSeen(0));
    const f32 gravity = -Bomb::kGravity;
    const f32 onLow = (kKickUp + std::sqrt(kKickUp * kKickUp - 2.0f * gravity * kLowTop)) / gravity;
    const f32 flat = 2.0f * kKickUp / gravity;
    struct Case {
        const char* what;
        Bomb* bomb;
        int32 direction;
        bool lands;
        f32 x, top, time;
    };
    const Case cases[] = {
        {"onto the low platform", middle, 1, true, kKickAcross * onLow, kLowTop, onLow},
        {"under the high platform", middle, -1, true, -kKickAcross * flat, 0.0f, flat},
        {"past the floor's end", byTheEnd, 1, false, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tbVector3 at;
        f32 time = 0.0f;
        ASSERT_EQ(kicks.LandingOn(0, c.bomb, c.direction, grounds, &at, &time), c.lands);
        if (!c.lands) continue;
        EXPECT_NEAR(at.x, c.bomb->GetPosition().x + c.x, 0.01f);
        EXPECT_NEAR(at.y, c.top + Bomb::kHalfSize, 0.01f);
        EXPECT_NEAR(time, c.time, 0.01f);
    }
}

TEST_F(BattleAIMatchTest, EightComputersFightOnTheGym) {
    const int32 characters[8] = {0, 3, 4, 8, 10, 13, 15, 18};
    for (uint32 seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        for (int32 slot = 0; slot < 8; ++slot) {
            BattleSettings::SetSlotCharacter(slot, characters[slot]);
            BattleSettings::SetSlotComputerLevel(slot, 9);
        }
        Enter(GAMESTATE_BATTLE_GYM);
        tbRandom::Seed(seed);
        if (auto* manager = static_cast<BattleManager*>(Screen()->GetBattleManager())) manager->EndLineUp();
        for (int32 i = 0; i < 900; ++i) StepFrames(1);
        int32 fighters = 0;
        for (int32 slot = 0; slot < 8; ++slot) fighters += Fighter(slot) ? 1 : 0;
        EXPECT_EQ(fighters, 8);
    }
}

TEST_F(BattleAIMatchTest, ThePracticeOpponentMovesOnlyOrParriesAsItsOptionsSay) {
    BattleSettings::PracticeOptions& options = BattleSettings::GetPracticeOptions();
    const struct {
        int32 behaviour, parry;
        bool attacks;
    } cases[] = {
        {BattleSettings::kPracticeBehaviour_Moving, BattleSettings::kPracticeParry_Never, false},
        {BattleSettings::kPracticeBehaviour_Attacking, BattleSettings::kPracticeParry_Always, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        options.behaviour = c.behaviour;
        options.parry = c.parry;
        options.difficulty = 6;
        BattleSettings::SetBattleMode(BattleSettings::kBattleMode_Practice);
        StartMatch(0, 5, 5, 13u);
        btPlayer* opponent = Fighter(1);
        ASSERT_NE(opponent, nullptr);
        ASSERT_NE(opponent->GetBrain(), nullptr);
        // Knocked out, it comes back where it started: how far it ever went is what counts.
        const tbVector3 start = opponent->GetPosition();
        f32 farthest = 0.0f;
        for (int32 i = 0; i < 600; ++i) {
            StepFrames(1);
            farthest = std::max(farthest, std::fabs(opponent->GetPosition().x - start.x));
        }
        const BattleAIBrain& brain = *opponent->GetBrain();
        EXPECT_GT(farthest, 1.0f) << "it moves either way";
        EXPECT_EQ(brain.GetCalls().attacks > 0, c.attacks);
        EXPECT_FLOAT_EQ(brain.GetParryRate(), c.parry == BattleSettings::kPracticeParry_Always ? 1.0f : 0.0f);
        if (c.attacks) {
            EXPECT_EQ(brain.GetLevel(), options.difficulty + 1) << "the chosen difficulty";
        }
    }
}

/// What a computer of one character does against a dummy, over one or more plays: for each row
/// of its table whether the fighter's own rules ever let it be chosen (in play), whether the
/// brain started it, and whether the fighter entered one of its states.
struct RowUse {
    const BattleAIAttackEntry* rows = nullptr;
    std::vector<bool> inPlay, started, entered;
    static int32 Count(const std::vector<bool>& v) { return int32(std::count(v.begin(), v.end(), true)); }
    /// The rows in play that were never started, with their names.
    std::string Unused() const {
        std::string text;
        for (size_t row = 0; row < inPlay.size(); ++row) {
            if (inPlay[row] && !started[row]) text += " " + std::to_string(row) + " \"" + rows[row].m_name + "\"";
        }
        return text;
    }
};

class BattleAIRowUseTest : public BattleAIMatchTest {
protected:
    /// The computer (slot 0, level 9) against a dummy (slot 1, its brain held) that is put down
    /// beside it at one distance after another, on the floor and on the platforms, and healed
    /// each time; what it did is added to `use`.
    static void PlayAgainstDummy(int32 character, int32 frames, uint32 seed, RowUse* use) {
        for (int32 slot = 0; slot < 2; ++slot) {
            BattleSettings::SetSlotCharacter(slot, slot == 0 ? character : 0);
            BattleSettings::SetSlotComputerLevel(slot, slot == 0 ? 9 : 1);
        }
        // Seeded before the fighters are made too: some draw their computer's waits then.
        tbRandom::Seed(seed);
        Enter(GAMESTATE_BATTLE_GYM);
        ClearBattleItemPickups();
        tbRandom::Seed(seed);
        if (auto* manager = static_cast<BattleManager*>(Screen()->GetBattleManager())) manager->EndLineUp();
        btPlayer* self = Fighter(0);
        btPlayer* dummy = Fighter(1);
        if (!self || !dummy || !dummy->GetBrain() || !self->GetBrain()) return;
        dummy->GetBrain()->SetHeld(true);
        const BattleAIAttacks& attacks = self->GetAttacks();
        const size_t rows = size_t(std::min(attacks.GetOwnRowCount(), BattleAIAttacks::kMaxRows));
        use->rows = attacks.GetOwnRows();
        for (std::vector<bool>* v : {&use->inPlay, &use->started, &use->entered}) v->resize(rows, false);
        const f32 offsets[] = {1.5f, -3.0f, 5.0f, -1.0f, 8.0f, -6.0f, 2.5f, -11.0f};
        constexpr int32 kPlaceEvery = 150, kPlaces = 10;
        for (int32 i = 0; i < frames; ++i) {
            if (i % kPlaceEvery == 0 && dummy->IsActive() && !dummy->IsInDeathState()) {
                const int32 k = (i / kPlaceEvery) % kPlaces;
                const tbVector3 to =
                    k < 8 ? tbVector3(std::clamp(self->GetPosition().x + offsets[k], -11.0f, 12.0f), -6.5f, 0.0f)
                          : tbVector3(k == 8 ? -9.6f : 9.6f, -1.7f, 0.0f);
                MoveHero(dummy, to);
                dummy->GetCombat().SetHealth(dummy->GetCombat().GetMaxHealth());
            }
            StepFrames(1);
            if (attacks.IsFairyForm() || !self->IsActive()) continue;
            const int32 state = self->GetState().GetState();
            for (size_t row = 0; row < rows; ++row) {
                if (attacks.GetOwnRows()[row].HasState(state)) use->entered[row] = true;
                if (!use->inPlay[row] && attacks.PassesRowTest(int32(row), self->GetBrain()->GetSkill()))
                    use->inPlay[row] = true;
            }
        }
        for (size_t row = 0; row < rows; ++row) {
            if (self->GetBrain()->GetCalls().rowStarts[row] > 0) use->started[row] = true;
        }
    }
};

// Over a minute against a dummy set down near and far (two plays from two seeds), every
// fighter's computer starts at least three in four of the rows its own rules let it choose, and
// enters the states of some of them.
TEST_F(BattleAIRowUseTest, EveryFightersComputerStartsMostOfTheRowsItMayChoose) {
    const bool report = std::getenv("TB_ROW_USE_REPORT") != nullptr;
    for (int32 character = 0; character < BattleManager::kLastCharacterIndex; ++character) {
        SCOPED_TRACE(testing::Message() << "character number " << character + 1);
        RowUse use;
        for (uint32 seed : {5u, 105u}) PlayAgainstDummy(character, 1800, seed + uint32(character), &use);
        const int32 inPlay = RowUse::Count(use.inPlay), started = RowUse::Count(use.started);
        if (report)
            std::printf("character %2d: rows %2zu in play %2d started %2d entered %2d; never started:%s\n",
                        character + 1, use.inPlay.size(), inPlay, started, RowUse::Count(use.entered),
                        use.Unused().c_str());
        ASSERT_FALSE(use.inPlay.empty());
        EXPECT_GE(4 * started, 3 * inPlay) << "never started:" << use.Unused();
        EXPECT_GT(RowUse::Count(use.entered), 0);
    }
}

/// The match's factory with slot 0 given the default fighter (a character number no fighter class
/// has), in the default bundle.
tbActor* MakeSlotZeroDefault(gkEnv* env, const BattleManager::FighterSpawn& spawn) {
    BattleManager::FighterSpawn own = spawn;
    if (own.playerIndex == 0) {
        own.characterIndex = BattleManager::kLastCharacterIndex + 1;
        own.bundle = nullptr;
    }
    return btFighterFactory::Create(env, own);
}

// A computer playing the default fighter goes at its opponent with its plain attack, lands it,
// and is free again after each one.
TEST_F(BattleAIMatchTest, AComputerPlayingTheDefaultFighterAttacksAndLandsHits) {
    BattleManager::SetFighterFactory(&MakeSlotZeroDefault);
    StartMatch(0, 9, 1, 9u);
    BattleManager::SetFighterFactory(&btFighterFactory::Create);
    auto* fighter = dynamic_cast<btDefaultFighter*>(Fighter(0));
    btPlayer* dummy = Fighter(1);
    ASSERT_NE(fighter, nullptr);
    ASSERT_NE(dummy, nullptr);
    dummy->GetBrain()->SetHeld(true);
    ASSERT_EQ(fighter->GetAttacks().GetOwnRowCount(), btDefaultFighter::kAttackRowCount);
    int32 attackFrames = 0, longestAttack = 0, run = 0;
    for (int32 i = 0; i < 900; ++i) {
        StepFrames(1);
        run = fighter->GetState().GetState() == btDefaultFighter::kState_Attack ? run + 1 : 0;
        attackFrames += run > 0 ? 1 : 0;
        longestAttack = std::max(longestAttack, run);
    }
    EXPECT_GT(fighter->GetBrain()->GetCalls().rowStarts[0], 0) << "the brain chose the attack";
    EXPECT_GT(attackFrames, 0) << "and the fighter attacked";
    EXPECT_LT(longestAttack, 60) << "each attack ends";
    EXPECT_GT(fighter->GetDamageDealt(), 0.0f) << "hits land";
}

// An opponent standing on a wall's top in a plain walled room (the mirror's antechamber), higher
// than any jump: the computer used to head straight for it and jump at the wall face again and
// again. Now it waits on the floor under it, where the arena lets it get nearest.
TEST_F(BattleAIMatchTest, AComputerWaitsUnderAnOpponentOnAWallTopInsteadOfJumpingAtTheWall) {
    for (int32 character : {0, btFighterFactory::kReaper - 1}) {
        SCOPED_TRACE(testing::Message() << "character " << character);
        StartMatch(character, 9, 1, 5u, GAMESTATE_BATTLE_MIRROR_ANTECHAMBER);
        btPlayer* chaser = Fighter(0);
        btPlayer* high = Fighter(1);
        ASSERT_NE(chaser, nullptr);
        ASSERT_NE(high, nullptr);
        high->GetBrain()->SetHeld(true);
        StepFrames(60);
        // The left wall's top (the room's top edge), over the floor's left end.
        MoveHero(high, tbVector3(-19.2f, 13.6f, 0.0f));
        int32 jumpingAtWall = 0, nearWall = 0;
        for (int32 i = 0; i < 600; ++i) {
            StepFrames(1);
            if (high->GetPosition().y < 12.0f) MoveHero(high, tbVector3(-19.2f, 13.6f, 0.0f));
            const bool near = chaser->GetPosition().x < -12.0f;
            nearWall += near ? 1 : 0;
            jumpingAtWall += (near && !chaser->IsOnGround()) ? 1 : 0;
        }
        EXPECT_GT(nearWall, 200) << "the computer goes under its opponent";
        EXPECT_LT(jumpingAtWall, 90) << "the computer keeps jumping at the wall";
    }
}

// A pumbis tripping onto the gym's grind rail is caught by it and held still, no ground to his
// body: the trip still ends there, as it does on the ground.
TEST_F(BattleAIMatchTest, APumbisTrippingOntoAGrindRailGetsUpFromIt) {
    StartMatch(btFighterFactory::kPumbis - 1, 5, 5, 21u);
    btPlayer* pumbis = Fighter(0);
    ASSERT_NE(pumbis, nullptr);
    ASSERT_NE(Fighter(1), nullptr);
    Fighter(1)->GetBrain()->SetHeld(true);
    pumbis->GetBrain()->SetHeld(true);
    for (int32 i = 0; i < 240 && !pumbis->IsOnGround(); ++i) StepFrames(1);
    // In the air to the right of the rail, facing it: the trip's hop carries him onto it.
    MoveHero(pumbis, tbVector3(-5.0f, 2.4f, 0.0f));
    if (!pumbis->IsFacingLeft()) pumbis->FlipFacing();
    StepFrames(2);
    ASSERT_TRUE(pumbis->RequestAction(btPlayer::kAction_FullChargeRelease));
    StepFrames(1);
    ASSERT_EQ(pumbis->GetState().GetState(), btZidizoDovazu::kStatePumbisTrip);
    bool rode = false;
    int32 frames = 0;
    for (; frames < 240 && pumbis->GetState().GetState() == btZidizoDovazu::kStatePumbisTrip; ++frames) {
        StepFrames(1);
        rode = rode || pumbis->GetRailListener().IsRiding();
    }
    EXPECT_TRUE(rode) << "the rail caught him";
    EXPECT_LT(frames, 240) << "still tripping on the rail";
}

// The sample arena's floor ends in the open at both sides of its room, with no wall and no death
// zone beyond: a fighter knocked past an end fell under the floor for good and was never out.
// Now whoever leaves the room downward is knocked out and comes back, on every seed.
TEST_F(BattleAIMatchTest, AFighterFallingOutOfTheArenaIsKnockedOutAndComesBack) {
    for (uint32 seed : {2u, 3u, 6u, 7u}) {
        SCOPED_TRACE(seed);
        StartFourComputers(GAMESTATE_BATTLE_CINDER_CITADEL, seed);
        const f32 bottom = RoomBottom();
        int32 below[4] = {}, longest = 0;
        for (int32 i = 0; i < 1800; ++i) {
            StepFrames(1);
            for (int32 slot = 0; slot < 4; ++slot) {
                const btPlayer* f = Fighter(slot);
                if (!f) continue;
                below[slot] = (f->GetPosition().y < bottom - 3.0f && !f->IsInDeathState()) ? below[slot] + 1 : 0;
                longest = std::max(longest, below[slot]);
            }
        }
        EXPECT_LT(longest, 60) << "a fighter fell below the arena and was not knocked out";
    }
    // One set down past the floor's end, in the open.
    StartFourComputers(GAMESTATE_BATTLE_CINDER_CITADEL, 1u);
    btPlayer* f = Fighter(0);
    ASSERT_NE(f, nullptr);
    f->GetBrain()->SetHeld(true);
    const tbShape room = Screen()->GetGameCamera()->GetBoundsOverride();
    MoveHero(f, tbVector3(room.GetMax().x + 3.0f, room.GetMin().y + 6.0f, 0.0f));
    const int32 deaths = f->GetDeathCount();
    for (int32 i = 0; i < 600 && f->GetDeathCount() == deaths; ++i) StepFrames(1);
    EXPECT_EQ(f->GetDeathCount(), deaths + 1) << "knocked out";
    for (int32 i = 0; i < 900 && (f->IsInDeathState() || f->GetState().GetState() == btPlayer::kStateRespawn); ++i)
        StepFrames(1);
    EXPECT_FALSE(f->IsInDeathState());
    EXPECT_GT(f->GetPosition().y, room.GetMin().y) << "back in the room";
}

// A computer pumbis on foot, its target far off, summons its tank once its wait is over and
// drives it along the floor. (The tank's run state and its landing read the controller's
// buttons, not the computer's: without an action map the computer's held direction never kept
// the tank running.)
TEST_F(BattleAIMatchTest, AComputerPumbisSummonsItsTankAndDrivesIt) {
    StartMatch(btFighterFactory::kPumbis - 1, 9, 1, 13u);
    auto* pumbis = dynamic_cast<btZidizoDovazu*>(Fighter(0));
    btPlayer* dummy = Fighter(1);
    ASSERT_NE(pumbis, nullptr);
    ASSERT_NE(dummy, nullptr);
    dummy->GetBrain()->SetHeld(true);
    pumbis->GetBrain()->SetHeld(true);
    // The on-foot wait runs out (1 to 18 s).
    for (int32 i = 0; i < 1200 && !(pumbis->GetAIGearWaitTime() <= 0.0f && pumbis->IsOnGround()); ++i) StepFrames(1);
    ASSERT_LE(pumbis->GetAIGearWaitTime(), 0.0f);
    const f32 side = pumbis->GetPosition().x < 0.0f ? 1.0f : -1.0f;
    MoveHero(dummy, tbVector3(pumbis->GetPosition().x + side * 12.0f, -6.5f, 0.0f));
    pumbis->GetBrain()->SetHeld(false);
    bool transformed = false;
    // (A shot at the far target may come first: it is free and a wrench lands before it could answer.)
    for (int32 i = 0; i < 240 && !pumbis->IsInGear(); ++i) {
        StepFrames(1);
        transformed = transformed || pumbis->GetState().GetState() == btZidizoDovazu::kStatePumbisGearTransform;
    }
    EXPECT_GT(pumbis->GetBrain()->GetCalls().rowStarts[5], 0) << "the brain chose the transform";
    EXPECT_TRUE(transformed);
    ASSERT_TRUE(pumbis->IsInGear());
    // Driving: the tank's run state lasts while the computer holds a direction.
    int32 run = 0, longest = 0;
    for (int32 i = 0; i < 120 && pumbis->IsInGear(); ++i) {
        StepFrames(1);
        run = pumbis->GetState().GetState() == btZidizoDovazu::kStatePumbisGearRun ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, 15) << "the tank runs along the floor";
}

// A computer pumbis in his tank fights from it: he never starts the charged trip there, which
// would throw him out of the tank and leave it behind. (Against an opponent close by the trip
// row scored well and the pumbis tripped out of his tank again and again.)
TEST_F(BattleAIMatchTest, AComputerPumbisNeverTripsOutOfItsTank) {
    int32 riding = 0, trips = 0;
    for (uint32 seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        BattleSettings::SetSlotCharacter(0, btFighterFactory::kPumbis - 1);
        BattleSettings::SetSlotCharacter(1, 0);
        BattleSettings::SetSlotComputerLevel(0, 9);
        BattleSettings::SetSlotComputerLevel(1, 5);
        Enter(GAMESTATE_BATTLE_VILLAGE);
        tbRandom::Seed(seed);
        static_cast<BattleManager*>(Screen()->GetBattleManager())->EndLineUp();
        StepFrames(1);
        auto* pumbis = dynamic_cast<btZidizoDovazu*>(Fighter(0));
        ASSERT_NE(pumbis, nullptr);
        pumbis->GetBrain()->SetHeld(true);
        for (int32 i = 0; i < 240 && !pumbis->IsOnGround(); ++i) StepFrames(1);
        ASSERT_TRUE(pumbis->RequestAction(btPlayer::kAction_Special));
        for (int32 i = 0; i < 120 && !(pumbis->IsInGear() && pumbis->IsOnGround()); ++i) StepFrames(1);
        ASSERT_TRUE(pumbis->IsInGear());
        pumbis->GetBrain()->SetHeld(false);
        btPlayer* opponent = Fighter(1);
        ASSERT_NE(opponent, nullptr);
        opponent->GetBrain()->SetHeld(true);
        int32 tripsInGear = 0;
        for (int32 i = 0; i < 900; ++i) {
            if (i % 120 == 0) {
                // The opponent stands a few steps ahead, as one that comes to fight would.
                const f32 side = pumbis->GetPosition().x < 0.0f ? 1.0f : -1.0f;
                MoveHero(opponent, tbVector3(pumbis->GetPosition().x + side * 4.0f, -6.5f, 0.0f));
                opponent->GetCombat().SetHealth(opponent->GetCombat().GetMaxHealth());
            }
            const bool inGear = pumbis->IsInGear();
            const int32 before = pumbis->GetBrain()->GetCalls().rowStarts[1];
            StepFrames(1);
            if (Fighter(0) != pumbis) break;
            riding += pumbis->IsInGear() ? 1 : 0;
            if (inGear && pumbis->GetBrain()->GetCalls().rowStarts[1] != before) ++tripsInGear;
            if (inGear && pumbis->GetState().GetState() == btZidizoDovazu::kStatePumbisTrip) ++trips;
            if (!pumbis->IsInGear()) break;
        }
        EXPECT_EQ(tripsInGear, 0) << "the brain started the trip in the tank";
    }
    EXPECT_GT(riding, 300) << "he rode the tank";
    EXPECT_EQ(trips, 0) << "tripped out of the tank";
}

// A computer that has ridden its tank for its keep time takes off: its take-off row is chosen and
// the flight starts.
TEST_F(BattleAIMatchTest, AComputerPumbisTakesOffOnceItHasKeptItsTankLongEnough) {
    StartMatch(btFighterFactory::kPumbis - 1, 9, 1, 13u);
    auto* pumbis = dynamic_cast<btZidizoDovazu*>(Fighter(0));
    ASSERT_NE(pumbis, nullptr);
    ASSERT_NE(Fighter(1), nullptr);
    Fighter(1)->GetBrain()->SetHeld(true);
    pumbis->GetBrain()->SetHeld(true);
    for (int32 i = 0; i < 240 && !pumbis->IsOnGround(); ++i) StepFrames(1);
    ASSERT_TRUE(pumbis->RequestAction(btPlayer::kAction_Special));
    for (int32 i = 0; i < 120 && !(pumbis->IsInGear() && pumbis->IsOnGround()); ++i) StepFrames(1);
    ASSERT_TRUE(pumbis->IsInGear());
    // The keep time runs while it rides (8 to 18 s).
    for (int32 i = 0; i < 1200 && pumbis->GetAIGearKeepTime() > 0.0f; ++i) StepFrames(1);
    ASSERT_TRUE(pumbis->IsInGear());
    ASSERT_LE(pumbis->GetAIGearKeepTime(), 0.0f);
    pumbis->GetBrain()->SetHeld(false);
    bool tookOff = false;
    for (int32 i = 0; i < 120 && !tookOff && pumbis->IsInGear(); ++i) {
        StepFrames(1);
        tookOff = pumbis->GetState().GetState() == btZidizoDovazu::kStatePumbisGearTakeoff;
    }
    EXPECT_GT(pumbis->GetBrain()->GetCalls().rowStarts[6], 0) << "the brain chose the take-off";
    EXPECT_TRUE(tookOff);
}

// A computer alchemist girl swings her book at her own potions to strike them back at an
// opponent: a hazard row goes only when a potion of hers will be in the book's reach ahead of
// her, on a flight that meets the target, and she swings facing it.
TEST_F(BattleAIMatchTest, AComputerAlchemistGirlSwingsAtHerPotionsToStrikeThemAtHerOpponent) {
    int32 hazardStarts = 0, facingPotion = 0;
    for (uint32 seed : {3u, 8u}) {
        StartMatch(btFighterFactory::kAlchemistGirl - 1, 9, 1, seed);
        auto* vudi = dynamic_cast<btVudi*>(Fighter(0));
        btPlayer* dummy = Fighter(1);
        ASSERT_NE(vudi, nullptr);
        ASSERT_NE(dummy, nullptr);
        dummy->GetBrain()->SetHeld(true);
        int32 last = 0;
        for (int32 i = 0; i < 1200; ++i) {
            if (i % 150 == 0) {
                const f32 side = vudi->GetPosition().x < 0.0f ? 1.0f : -1.0f;
                MoveHero(dummy, tbVector3(vudi->GetPosition().x + side * 9.0f, -6.5f, 0.0f));
                dummy->GetCombat().SetHealth(dummy->GetCombat().GetMaxHealth());
            }
            StepFrames(1);
            const BattleAIBrain::Calls& calls = vudi->GetBrain()->GetCalls();
            const int32 n = calls.rowStarts[btVudi::kHazardGroundRow] + calls.rowStarts[btVudi::kHazardAirRow];
            if (n == last) continue;
            last = n;
            // The swing has begun, toward a potion of hers.
            EXPECT_EQ(vudi->GetState().GetState(), btVudi::kStateBook);
            bool ahead = false;
            vudi->GetObjectRefs().ForEach(btVudi::kPotionGroup, [&](tbActor* potion) {
                ahead = ahead || (potion->GetPosition().x > vudi->GetPosition().x) != vudi->IsFacingLeft();
            });
            facingPotion += ahead ? 1 : 0;
        }
        hazardStarts += last;
    }
    EXPECT_GT(hazardStarts, 0) << "the brain chose a hazard row";
    EXPECT_EQ(facingPotion, hazardStarts) << "each swing faces a potion";
}

// A potion the computer alchemist girl strikes with her book flies on and bursts on her
// opponent, in a plain walled room. (The sample potion had no box to strike or be struck with, so no struck potion ever
// met anyone; and her aim judged the arc by straight pieces that cut under its fall, and took
// the air swing's flight for a swing that came as she landed.)
TEST_F(BattleAIMatchTest, APotionTheComputerAlchemistGirlStrikesHitsHerOpponent) {
    int32 struck = 0, hits = 0;
    for (uint32 seed : {2u, 4u}) {
        SCOPED_TRACE(seed);
        StartMatch(btFighterFactory::kAlchemistGirl - 1, 9, 1, seed, GAMESTATE_BATTLE_MIRROR_ANTECHAMBER);
        auto* vudi = dynamic_cast<btVudi*>(Fighter(0));
        btPlayer* dummy = Fighter(1);
        ASSERT_NE(vudi, nullptr);
        ASSERT_NE(dummy, nullptr);
        dummy->GetBrain()->SetHeld(true);
        int32 nearAt = -100;
        f32 health = 0.0f;
        for (int32 i = 0; i < 900; ++i) {
            if (i % 150 == 0) {
                const f32 side = vudi->GetPosition().x < 0.0f ? 1.0f : -1.0f;
                MoveHero(dummy, tbVector3(vudi->GetPosition().x + side * 7.0f, -6.5f, 0.0f));
                dummy->GetCombat().SetHealth(dummy->GetCombat().GetMaxHealth());
                health = dummy->GetCombat().GetHealth();
            }
            StepFrames(1);
            for (auto* potion : All<btVudiPotion>(Screen(), btVudiPotion::kTypeKey)) {
                if (!potion->IsReflected()) continue;
                ++struck;
                const tbVector3 d = potion->GetPosition() - dummy->GetPosition();
                if (std::fabs(d.x) < 2.0f && std::fabs(d.y) < 2.5f) nearAt = i;
            }
            // Hurt as a struck potion of hers reaches the body: it burst on it.
            if (dummy->GetCombat().GetHealth() < health && i - nearAt <= 4) ++hits;
            health = dummy->GetCombat().GetHealth();
        }
    }
    EXPECT_GT(struck, 0) << "her book struck a potion";
    EXPECT_GT(hits, 0) << "a struck potion hit her opponent";
}

// Each think the brain asks its fighter how it would move from where it stands to where it
// travels and goes by the first choice it can carry out: the pumbis in his tank, far from his
// target, rides it (his own kind, which only he names among his movements), on foot he runs or jumps
// like anyone; the alchemist girl's bomb bursts, which she lists first for a far target, are
// passed over (the brain plays no fighter's own travelling moves).
TEST_F(BattleAIMatchTest, TheBrainTravelsByTheFirstMovementChoiceOfItsFighterThatItCanCarryOut) {
    // The pumbis: on foot, then riding.
    StartMatch(btFighterFactory::kPumbis - 1, 9, 1, 3u, GAMESTATE_BATTLE_VILLAGE);
    auto* pumbis = dynamic_cast<btZidizoDovazu*>(Fighter(0));
    ASSERT_NE(pumbis, nullptr);
    ASSERT_NE(Fighter(1), nullptr);
    Fighter(1)->GetBrain()->SetHeld(true);
    int32 onFoot[11] = {}, riding[11] = {};
    for (int32 i = 0; i < 240 && !pumbis->IsInGear(); ++i) {
        StepFrames(1);
        if (!pumbis->IsInGear()) ++onFoot[std::clamp(pumbis->GetBrain()->GetMovementKind(), 0, 10)];
    }
    pumbis->GetBrain()->SetHeld(true);
    // Down, out of a throw's pose and free to summon (he may have just leapt and thrown).
    for (int32 i = 0; i < 240 && !(pumbis->IsOnGround() && pumbis->GetThrowPoseTime() <= 0.0f && pumbis->IsGearReady());
         ++i)
        StepFrames(1);
    if (!pumbis->IsInGear()) {
        ASSERT_TRUE(pumbis->RequestAction(btPlayer::kAction_Special));
        for (int32 i = 0; i < 120 && !pumbis->IsInGear(); ++i) StepFrames(1);
    }
    ASSERT_TRUE(pumbis->IsInGear());
    pumbis->GetBrain()->SetHeld(false);
    const int32 asked = pumbis->GetBrain()->GetCalls().movementChoices;
    for (int32 i = 0; i < 300 && pumbis->IsInGear(); ++i) {
        // His target far off: a walk there is seldom his first choice.
        if (i % 60 == 0) MoveHero(Fighter(1), tbVector3(pumbis->GetPosition().x < 0.0f ? 16.0f : -16.0f, -6.5f, 0.0f));
        StepFrames(1);
        if (pumbis->IsInGear()) ++riding[std::clamp(pumbis->GetBrain()->GetMovementKind(), 0, 10)];
    }
    EXPECT_GT(pumbis->GetBrain()->GetCalls().movementChoices, asked) << "asked each think";
    EXPECT_GT(onFoot[BattleAIBrain::kMovement_Run] + onFoot[BattleAIBrain::kMovement_Jump], 0);
    EXPECT_EQ(onFoot[BattleAIBrain::kMovement_Ride], 0) << "no tank to ride on foot";
    EXPECT_GT(riding[BattleAIBrain::kMovement_Ride], 0) << "in his tank he rides it";

    // The alchemist girl, her target far across the arena.
    StartMatch(btFighterFactory::kAlchemistGirl - 1, 9, 1, 3u, GAMESTATE_BATTLE_VILLAGE);
    btPlayer* vudi = Fighter(0);
    btPlayer* dummy = Fighter(1);
    ASSERT_NE(vudi, nullptr);
    ASSERT_NE(dummy, nullptr);
    dummy->GetBrain()->SetHeld(true);
    int32 kinds[11] = {};
    for (int32 i = 0; i < 300; ++i) {
        if (i % 60 == 0) MoveHero(dummy, tbVector3(vudi->GetPosition().x < 0.0f ? 16.0f : -16.0f, -6.5f, 0.0f));
        StepFrames(1);
        ++kinds[std::clamp(vudi->GetBrain()->GetMovementKind(), 0, 10)];
    }
    EXPECT_EQ(kinds[4] + kinds[5], 0) << "her bomb bursts are no movement the brain plays";
    EXPECT_GT(kinds[BattleAIBrain::kMovement_Run] + kinds[BattleAIBrain::kMovement_Jump], 0);
}

// A computer claw digger below level 5 (from there he digs without waiting and erupts under
// the target) whose dig timer is out digs in on the gym's floor toward a target that stands
// still, travels under the ground and comes up beside it; while the timer runs he digs only the
// short way, under a target close by.
TEST_F(BattleAIMatchTest, AComputerClawDiggerTravelsFarUnderTheGroundOnlyOnceItsDigTimerIsOut) {
    for (const bool timerOut : {true, false}) {
        SCOPED_TRACE(timerOut ? "timer out" : "timer running");
        int32 travels = 0, burrowedFrames = 0;
        f32 longestDig = 0.0f;
        f32 nearestExit = 1.0e9f;
        for (uint32 seed : {1u, 2u}) {
            SCOPED_TRACE(seed);
            BattleSettings::SetSlotCharacter(0, btFighterFactory::kClawDigger - 1);
            BattleSettings::SetSlotCharacter(1, 0);
            BattleSettings::SetSlotComputerLevel(0, 4);
            BattleSettings::SetSlotComputerLevel(1, 5);
            Enter(GAMESTATE_BATTLE_GYM);
            ClearBattleItemPickups();
            tbRandom::Seed(seed);
            static_cast<BattleManager*>(Screen()->GetBattleManager())->EndLineUp();
            StepFrames(1);
            auto* digger = dynamic_cast<btSunfelRuzeze*>(Fighter(0));
            btPlayer* target = Fighter(1);
            ASSERT_NE(digger, nullptr);
            ASSERT_NE(target, nullptr);
            target->GetBrain()->SetHeld(true);
            for (int32 i = 0; i < 240 && !(digger->IsOnGround() && target->IsOnGround()); ++i) StepFrames(1);
            bool wasTravelling = false;
            for (int32 i = 0; i < 900; ++i) {
                if (i % 150 == 0 && !digger->IsAIDigTravelling()) {
                    // The target stands well off across the floor, out of the swipe's reach.
                    const f32 side = digger->GetPosition().x < 0.0f ? 1.0f : -1.0f;
                    MoveHero(target, tbVector3(digger->GetPosition().x + side * 7.0f, digger->GetPosition().y, 0.0f));
                    target->GetCombat().SetHealth(target->GetCombat().GetMaxHealth());
                    digger->GetCombat().SetHealth(digger->GetCombat().GetMaxHealth());
                }
                digger->SetAIDigTimerA(timerOut ? 0.0f : 10.0f);
                StepFrames(1);
                if (Fighter(0) != digger) break;
                const bool travelling = digger->IsAIDigTravelling();
                if (travelling && !wasTravelling) {
                    ++travels;
                    longestDig = std::max(longestDig, digger->GetAIDigTime());
                }
                if (travelling && digger->IsBurrowed()) ++burrowedFrames;
                if (digger->GetState().GetState() == btSunfelRuzeze::kStatePileExit)
                    nearestExit = std::min(nearestExit, std::fabs(digger->GetPosition().x - target->GetPosition().x));
                wasTravelling = travelling;
            }
        }
        if (timerOut) {
            EXPECT_GT(travels, 0) << "he dug in";
            EXPECT_GT(longestDig, 1.0f) << "for a long travel";
            EXPECT_GT(burrowedFrames, 20) << "and travelled under the ground";
            EXPECT_LT(nearestExit, 2.5f) << "and came up by the target";
        } else {
            EXPECT_LE(longestDig, 1.0f) << "a long travel started while the timer ran";
        }
    }
}

// A claw digger's counter strikes nothing of a foe swiping on through it, and he lands from it
// in front of the next swipe: free again he parries at once, and only then.
TEST_F(BattleAIMatchTest, AComputerClawDiggerParriesAgainAsHisCounterEndsBeforeAFoeStillSwinging) {
    for (const bool swinging : {true, false}) {
        SCOPED_TRACE(swinging ? "foe swinging" : "foe idle");
        ASSERT_TRUE(StartSettledPair(btFighterFactory::kClawDigger, 9));
        btPlayer* digger = Fighter(0);
        btPlayer* foe = Fighter(1);
        // He is set in his counter, 1.6 in front of the foe.
        MoveHero(foe, digger->GetPosition() + tbVector3(1.6f, 0.0f, 0.0f));
        StepFrames(1);
        digger->GetState().SetState(btPlayer::kStateParryCounter, true);
        StepFrames(1);
        ASSERT_EQ(digger->GetState().GetState(), btPlayer::kStateParryCounter);
        digger->GetBrain()->SetHeld(false);
        bool parried = false, out = false;
        for (int32 i = 0; i < 60 && !parried; ++i) {
            if (swinging && foe->GetState().GetState() != btSunfelRuzeze::kStateSwipe)
                foe->GetState().SetState(btSunfelRuzeze::kStateSwipe, true);
            StepFrames(1);
            const int32 state = digger->GetState().GetState();
            out = out || state != btPlayer::kStateParryCounter;
            parried = out && state == btPlayer::kStateParry;
            // Struck before a parry came up: it came too late.
            if (state == btPlayer::kStateHurt) break;
        }
        EXPECT_TRUE(out) << "the counter ended";
        EXPECT_EQ(parried, swinging);
    }
}

// The computer rapier flier's counter knocks a foe up unhurt and he is free before it lands: a
// lunge begun then comes out after the foe's reel is over. A foe seen to parry parries it; one
// that never parries (a person tapping attack) is still lunged at.
TEST_F(BattleAIMatchTest, AComputerRapierFlierLungesAtAReelingFoeThatParriesOnlyWhileTheReelOutlastsTheWindUp) {
    struct Case {
        const char* name;
        bool parried;
        /// Frames of the foe's reel (0.67 s) gone before the question.
        int32 reelFrames;
        bool lunges;
    };
    const Case cases[] = {{"parries, reel ending", true, 24, false},
                          {"parries, reel young", true, 2, true},
                          {"never parried, reel ending", false, 24, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartSettledPair(btFighterFactory::kRapierFlier, 9));
        btPlayer* flier = Fighter(0);
        btPlayer* foe = Fighter(1);
        MoveHero(foe, flier->GetPosition() + tbVector3(3.0f, 0.0f, 0.0f));
        StepFrames(1);
        if (c.parried) {
            foe->GetState().SetState(btPlayer::kStateParry, true);
            StepFrames(1);
            for (int32 i = 0; i < 60 && !foe->CanAct(); ++i) StepFrames(1);
        }
        ASSERT_EQ(foe->GetParryCount() > 0, c.parried);
        // The counter's blow, its knock-up left out so that the foe reels where it stands.
        AttackDef blow = btPlayer::GetCounterAttack();
        blow.m_force = 0.0f;
        AttackData hit(blow);
        hit.SetPlayerIndex(flier->GetPlayerIndex());
        hit.SetOrigin(flier->GetPosition());
        foe->OnDamaged(hit);
        StepFrames(c.reelFrames);
        ASSERT_EQ(foe->GetState().GetState(), btPlayer::kStateHurtHeavy);
        for (int32 row : {btZadorazirOdader::kAIStrikeRow, btZadorazirOdader::kAILungeRow}) {
            BattleAIOpportunity o;
            o.valid = true;
            o.target = foe;
            o.row = row;
            EXPECT_EQ(flier->AIQuery131(o), c.lunges) << "row " << row;
        }
    }
}

// Back from a knock-out, any move pressed inside the respawn's recovery window bursts away the
// guard he comes back with; over a foe standing close under the respawn point he presses none
// until that guard has run out.
TEST_F(BattleAIMatchTest, AComputerClawDiggerKeepsHisRespawnGuardOverAFoeBelow) {
    ASSERT_TRUE(StartSettledPair(btFighterFactory::kClawDigger, 9));
    btPlayer* digger = Fighter(0);
    btPlayer* foe = Fighter(1);
    digger->GetBrain()->SetHeld(false);
    for (int32 i = 0; i < 240 && !digger->GetBrain()->GetTarget(); ++i) StepFrames(1);
    ASSERT_EQ(digger->GetBrain()->GetTarget(), foe);
    // Knocked out below the room, he comes back on a respawn point; the foe is set under it.
    const tbShape room = Screen()->GetGameCamera()->GetBoundsOverride();
    MoveHero(digger, tbVector3(digger->GetPosition().x, room.GetMin().y - 3.0f, 0.0f));
    for (int32 i = 0; i < 900 && digger->GetState().GetState() != btPlayer::kStateRespawn; ++i) StepFrames(1);
    ASSERT_EQ(digger->GetState().GetState(), btPlayer::kStateRespawn);
    MoveHero(foe, digger->GetPosition() + tbVector3(-1.5f, -1.0f, 0.0f));
    for (int32 i = 0; i < 600 && digger->GetState().GetState() == btPlayer::kStateRespawn; ++i) StepFrames(1);
    ASSERT_TRUE(foe->IsOnGround());
    ASSERT_LT(std::fabs(foe->GetPosition().x - digger->GetPosition().x), 2.0f);
    ASSERT_NE(digger->GetState().GetState(), btPlayer::kStateRespawn);
    ASSERT_GT(digger->GetInvulnerability(), 0.0f);
    int32 moved = -1;
    for (int32 i = 0; i < 120 && digger->GetInvulnerability() > 0.0f && moved < 0; ++i) {
        StepFrames(1);
        const int32 state = digger->GetState().GetState();
        if (state == btPlayer::kStateRecoverBurst || state >= btPlayer::kStateFirstOwn) moved = state;
    }
    EXPECT_EQ(moved, -1) << "a move while the guard lasted";
}

/// Whether `f` stands on the ground free of any move of its own.
bool IsFreeStanding(const btPlayer* f) {
    return f->IsOnGround() && f->GetState().GetState() < btPlayer::kStateFirstOwn;
}

// A foe on its respawn point bursts out into its first move: on the alchemy lab's side ledge over
// a foe's respawn point below it, the level-9 computer shield fighter waits where he stands until
// the foe comes out (the brain parries what it sends), rather than walking off the ledge's end
// toward it, where its first toss met him in the air. Below level 9 nothing changes.
TEST_F(BattleAIMatchTest, AComputerShieldFighterStandsByAFoeOnItsRespawnPoint) {
    /// The fewest frames of the foe's respawn watched, the most he is given to land, and the
    /// longest a respawn pose is waited through.
    constexpr int32 kWatchFrames = 20, kSettleFrames = 20, kRespawnMost = 600;
    /// How far he may shift standing, how far over the point he is set, and the top of the side
    /// ledge above it.
    constexpr f32 kStill = 0.3f, kOver = 1.0f, kLedgeTop = -6.4f;
    for (const int32 level : {9, 8}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        ASSERT_TRUE(StartSettledPair(btFighterFactory::kShieldFighter, level, GAMESTATE_BATTLE_ALCHEMY_LAB));
        btPlayer* shield = Fighter(0);
        btPlayer* foe = Fighter(1);
        shield->GetBrain()->SetHeld(false);
        for (int32 i = 0; i < 240 && shield->GetBrain()->GetTarget() != foe; ++i) StepFrames(1);
        ASSERT_EQ(shield->GetBrain()->GetTarget(), foe);
        // Held while he is set down: nothing he pressed before goes on.
        shield->GetBrain()->SetHeld(true);
        // The foe, knocked out below the room, comes back on a respawn point.
        const tbShape room = Screen()->GetGameCamera()->GetBoundsOverride();
        MoveHero(foe, tbVector3(foe->GetPosition().x, room.GetMin().y - 3.0f, 0.0f));
        for (int32 i = 0; i < 900 && foe->GetState().GetState() != btPlayer::kStateRespawn; ++i) StepFrames(1);
        ASSERT_EQ(foe->GetState().GetState(), btPlayer::kStateRespawn);
        const f32 outward = foe->GetPosition().x < 0.0f ? -1.0f : 1.0f;
        const f32 half = BattleAINavigator::MoverOf(shield).halfHeight;
        MoveHero(shield, tbVector3(foe->GetPosition().x + outward * kOver, kLedgeTop + half + 0.05f, 0.0f));
        for (int32 i = 0; i < kSettleFrames && !IsFreeStanding(shield); ++i) StepFrames(1);
        ASSERT_TRUE(IsFreeStanding(shield));
        shield->GetBrain()->SetHeld(false);
        const f32 spot = shield->GetPosition().x;
        f32 moved = 0.0f;
        int32 frames = 0;
        for (; frames < kRespawnMost && foe->GetState().GetState() == btPlayer::kStateRespawn; ++frames) {
            StepFrames(1);
            moved = std::max(moved, std::fabs(shield->GetPosition().x - spot));
        }
        ASSERT_GE(frames, kWatchFrames);
        EXPECT_EQ(moved < kStill, level == 9) << "moved " << moved;
    }
}

// A parry and its counter hold a fighter where he stands: a shield fighter parrying and
// countering in one place for longer than the stuck guard's wait is not stuck, and is not sent
// wandering (the jump out of such an exchange rose into the foe's next toss). Standing there
// free for as long, he is.
TEST_F(BattleAIMatchTest, AComputerShieldFighterParryingInPlaceIsNotSentWandering) {
    // Longer than the stuck guard's 1.2 s wait at 60 frames a second.
    constexpr int32 kStillFrames = 100;
    /// Far enough off that no row of his reaches the foe.
    constexpr f32 kFoeAcross = -11.0f;
    for (const bool parrying : {true, false}) {
        SCOPED_TRACE(parrying ? "parrying" : "standing");
        ASSERT_TRUE(StartSettledPair(btFighterFactory::kShieldFighter, 5));
        btPlayer* shield = Fighter(0);
        btPlayer* foe = Fighter(1);
        MoveHero(foe, shield->GetPosition() + tbVector3(kFoeAcross, 0.0f, 0.0f));
        StepFrames(1);
        shield->GetBrain()->SetHeld(false);
        // Before his first think he has nobody to fight and walks about: that wander runs out.
        for (int32 i = 0; i < 240 && (shield->GetBrain()->GetTarget() != foe || shield->GetBrain()->IsWandering()); ++i)
            StepFrames(1);
        ASSERT_EQ(shield->GetBrain()->GetTarget(), foe);
        ASSERT_FALSE(shield->GetBrain()->IsWandering());
        const tbVector3 spot = shield->GetPosition();
        bool wandered = false;
        for (int32 i = 0; i < kStillFrames && !wandered; ++i) {
            const int32 state = shield->GetState().GetState();
            if (parrying && state != btPlayer::kStateParry && state != btPlayer::kStateParryCounter)
                shield->GetState().SetState(i % 2 ? btPlayer::kStateParryCounter : btPlayer::kStateParry, true);
            // Kept where he was set either way: only the state he stands in differs.
            MoveHero(shield, spot);
            StepFrames(1);
            wandered = shield->GetBrain()->IsWandering();
        }
        EXPECT_EQ(wandered, !parrying);
    }
}

// Free within a swiping foe's reach, a claw digger parries its swing at his level's rate (every
// time at level 9, never at level 1); farther off, or beside a foe that stands idle, he does not.
TEST_F(BattleAIMatchTest, AComputerClawDiggerParriesAFoeSwingingWithinItsReach) {
    const struct {
        int32 level;
        f32 across;
        bool swinging, parries;
    } cases[] = {{9, 2.5f, true, true},
                 {9, -2.5f, true, true},
                 {9, 6.0f, true, false},
                 {9, 2.5f, false, false},
                 {1, 2.5f, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " across " << c.across << " swinging " << c.swinging);
        ASSERT_TRUE(StartSettledPair(btFighterFactory::kClawDigger, c.level));
        btPlayer* digger = Fighter(0);
        btPlayer* foe = Fighter(1);
        // Let go until his brain has the foe in its sights, then held again and settled.
        digger->GetBrain()->SetHeld(false);
        for (int32 i = 0; i < 240 && !digger->GetBrain()->GetTarget(); ++i) StepFrames(1);
        digger->GetBrain()->SetHeld(true);
        ASSERT_EQ(digger->GetBrain()->GetTarget(), foe);
        for (int32 i = 0; i < 120 && !(digger->CanAct() && digger->IsOnGround() && digger->GetState().GetState() == 0);
             ++i)
            StepFrames(1);
        MoveHero(foe, digger->GetPosition() + tbVector3(c.across, 0.0f, 0.0f));
        StepFrames(1);
        if (c.swinging) foe->GetState().SetState(btSunfelRuzeze::kStateSwipe, true);
        StepFrames(1);
        ASSERT_TRUE(digger->CanAct());
        // The hook's own answer, before the brain's parry of a threat it sees could stand in.
        const bool held = digger->UpdateAICustomAttack(1.0f / 60.0f);
        const bool pressed = digger->GetAIInput().Get(BattleAICommandInput::kButton_Parry) != BattleAICommandInput::kUp;
        EXPECT_EQ(held && pressed, c.parries);
    }
}

// A tospel steers his claw spin after a computer tospel walking out from under it, and the spin
// bounces on whatever it strikes: from level 8 the computer parries it as it comes down on him,
// twice at most before its owner lands; lower levels, and a spin farther off, he walks out of.
TEST_F(BattleAIMatchTest, AComputerTospelParriesAClawSpinComingDownOnHimTwiceBeforeItLands) {
    using B = BattleAICommandInput;
    ASSERT_TRUE(StartSettledPair(btFighterFactory::kTospel, 9));
    auto* tospel = dynamic_cast<btTospel*>(Fighter(0));
    auto* foe = dynamic_cast<btTospel*>(Fighter(1));
    ASSERT_NE(tospel, nullptr);
    ASSERT_NE(foe, nullptr);
    tospel->GetBrain()->SetHeld(false);
    for (int32 i = 0; i < 240 && !tospel->GetBrain()->GetTarget(); ++i) StepFrames(1);
    tospel->GetBrain()->SetHeld(true);
    ASSERT_EQ(tospel->GetBrain()->GetTarget(), foe);
    const auto settle = [&] {
        for (int32 i = 0; i < 120 && !(tospel->CanAct() && tospel->IsOnGround() && tospel->GetState().GetState() == 0);
             ++i)
            StepFrames(1);
    };
    settle();
    // Spinning up in the air, then held where each case puts it.
    const auto spinAbove = [&] {
        MoveHero(foe, tospel->GetPosition() + tbVector3(1.5f, 8.0f, 0.0f));
        StepFrames(1);
        foe->GetState().SetState(btTospel::kStateClawSpin, true);
        StepFrames(1);
        ASSERT_FALSE(foe->IsOnGround());
        ASSERT_EQ(foe->GetState().GetState(), btTospel::kStateClawSpin);
    };
    spinAbove();
    const auto parries = [&](int32 level, f32 across, f32 above) {
        tospel->GetBrain()->SetLevel(level);
        foe->SetPosition(tospel->GetPosition() + tbVector3(across, above, 0.0f), false);
        const bool held = tospel->UpdateAICustomAttack(1.0f / 60.0f);
        const bool parry = tospel->GetAIInput().Get(B::kButton_Parry) != B::kUp;
        tospel->GetAIInput().Release(B::kButton_Parry);
        return held && parry;
    };
    EXPECT_FALSE(parries(btTospel::kAISpinParryLevel - 1, 1.5f, 2.0f)) << "below the parrying level";
    EXPECT_FALSE(parries(9, btTospel::kAISpinParryReach + 0.5f, 2.0f)) << "farther across";
    EXPECT_FALSE(parries(9, 1.5f, btTospel::kAISpinParryHeight + 0.5f)) << "higher up";
    EXPECT_TRUE(parries(9, 1.5f, 2.0f));
    EXPECT_TRUE(parries(9, -1.5f, 2.0f)) << "on his other side";
    EXPECT_FALSE(parries(9, 1.5f, 2.0f)) << "a third time in one flight";
    // Once its owner has stood on the ground the count starts over.
    MoveHero(foe, tospel->GetPosition() + tbVector3(6.0f, 0.0f, 0.0f));
    foe->GetState().SetState(btPlayer::kStateIdle, true);
    for (int32 i = 0; i < 60 && !foe->IsOnGround(); ++i) StepFrames(1);
    ASSERT_TRUE(foe->IsOnGround());
    tospel->UpdateAICustomAttack(1.0f / 60.0f);
    settle();
    spinAbove();
    EXPECT_TRUE(parries(9, 1.5f, 2.0f)) << "after a landing";
}

// From level 6 the alchemist starts his staff only at a target its sparks reach; below, at any
// the row allows, since its rise also lifts him out of a stream of bombs.
TEST_F(BattleAIMatchTest, AComputerAlchemistKeepsHisStaffForATargetCloseInFromLevelSix) {
    constexpr int32 kStaffRow = 4;
    const struct {
        int32 level;
        f32 across;
        bool allowed;
    } cases[] = {{9, 1.5f, true}, {9, 3.0f, false}, {6, -3.0f, false}, {5, 3.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " across " << c.across);
        StartHeldPair(btFighterFactory::kAlchemist, c.level);
        auto* alchemist = dynamic_cast<btRidizoZedove*>(Fighter(0));
        btPlayer* target = Fighter(1);
        ASSERT_NE(alchemist, nullptr);
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(alchemist->GetBrain()->GetLevel(), c.level);
        MoveHero(target, alchemist->GetPosition() + tbVector3(c.across, 0.0f, 0.0f));
        BattleAIOpportunity o;
        o.target = target;
        o.row = kStaffRow;
        o.valid = true;
        EXPECT_EQ(alchemist->AIQuery138(o), c.allowed);
    }
}

// On ground above another alchemist standing close past its end, its bombs burst on the face
// below his feet and into his parries' counters: he walks off toward it, where they fly through
// him, and holds the brain's parries back meanwhile. Level with it, or below it, he does not.
TEST_F(BattleAIMatchTest, AComputerAlchemistStepsDownToAnotherCloseBelowTheEndOfHisGround) {
    const struct {
        const char* name;
        tbVector3 self, foe;
        bool steps;
    } cases[] = {// The hill's tiers: the floor's top at -8, the step's at -6.4, the summit's at -4.8.
                 {"foe a step below past her end", {-4.8f, -5.0f, 0.0f}, {-7.6f, -6.6f, 0.0f}, true},
                 {"foe two steps below, under the blasts' height", {-2.4f, -3.4f, 0.0f}, {-7.6f, -6.6f, 0.0f}, false},
                 {"foe level on her ground", {-2.0f, -3.4f, 0.0f}, {2.0f, -3.4f, 0.0f}, false},
                 {"foe a step above her", {-7.6f, -6.6f, 0.0f}, {-4.8f, -5.0f, 0.0f}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        btRidizoZedove* alchemist = SetAlchemistPairStanding(GAMESTATE_BATTLE_PLAINS, c.self, c.foe);
        ASSERT_NE(alchemist, nullptr);
        btPlayer* foe = Fighter(1);
        const tbVector3 d = foe->GetPosition() - alchemist->GetPosition();
        ASSERT_NEAR(d.y, c.foe.y - c.self.y, 0.2f) << "both stand where the case puts them";
        SCOPED_TRACE(testing::Message() << "foe at " << d.x << " " << d.y);
        // One update of his own finds the arena's graph again (a held brain lets go of it).
        alchemist->GetBrain()->SetHeld(false);
        StepFrames(1);
        alchemist->GetBrain()->SetHeld(true);
        ASSERT_NE(alchemist->GetBrain()->GetNavigator().GetGraph(), nullptr);
        EXPECT_EQ(alchemist->IsAIOwnMoveHeld(), c.steps);
        const bool held = alchemist->UpdateAICustomAttack(1.0f / 60.0f);
        const auto toward = d.x < 0.0f ? BattleAICommandInput::kButton_Left : BattleAICommandInput::kButton_Right;
        EXPECT_EQ(held && alchemist->GetAIInput().IsDown(toward), c.steps);
    }
}

// On ground above the reach of another alchemist's blasts, with that foe past its end where
// the walk off it comes down among them (the gym's right platform, the foe on the floor 10 or so
// across from its left end, where the bombs burst by the pillar), he holds still up there and
// the brain with him; not once the fall would come down inside their flight or beyond them, nor
// over a foe under his ground.
TEST_F(BattleAIMatchTest, AComputerAlchemistHoldsOnGroundAboveAnothersBlastsPastItsEnd) {
    // The gym's right platform (its top at -3.2) runs from 6.4 to 12.8 over the floor (top -8).
    const tbVector3 selfAt(8.5f, -1.8f, 0.0f);
    const struct {
        const char* name;
        f32 foeX;
        bool holds;
    } cases[] = {{"foe among the blasts below the end", -4.8f, true},
                 {"foe close in below the end", 1.0f, false},
                 {"foe beyond the blasts", -8.0f, false},
                 {"foe under his ground", 10.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        btRidizoZedove* alchemist = SetAlchemistPairStanding(GAMESTATE_BATTLE_GYM, selfAt, {c.foeX, -6.6f, 0.0f});
        ASSERT_NE(alchemist, nullptr);
        btPlayer* foe = Fighter(1);
        ASSERT_NEAR(alchemist->GetPosition().y - foe->GetPosition().y, 4.8f, 0.2f) << "on the platform over the floor";
        // One update of his own finds the arena's graph again (a held brain lets go of it).
        alchemist->GetBrain()->SetHeld(false);
        StepFrames(1);
        alchemist->GetBrain()->SetHeld(true);
        ASSERT_NE(alchemist->GetBrain()->GetNavigator().GetGraph(), nullptr);
        alchemist->GetAIInput().Press(BattleAICommandInput::kButton_Left);
        const bool held = alchemist->UpdateAICustomAttack(1.0f / 60.0f);
        EXPECT_EQ(held, c.holds);
        EXPECT_EQ(held && !alchemist->GetAIInput().IsDown(BattleAICommandInput::kButton_Left), c.holds)
            << "the stick toward that end let go";
    }
}

// Another alchemist's blasts strike for about half a second after their bombs burst (against a
// face, where a stream of them keeps the ground covered): walking toward one that still strikes
// when he would reach it, he stops short and waits, the brain held back. Not for one behind him,
// one past the reach of his walk before it is over, or one of his own.
TEST_F(BattleAIMatchTest, AComputerAlchemistStopsShortOfAnothersStandingBlast) {
    // The plains' right floor (its top at -8) runs from 6.4 to 17.6; the foe stands far off on the
    // left floor, out of every other rule's reach.
    const tbVector3 selfAt(12.0f, -6.6f, 0.0f), foeAt(-14.0f, -6.6f, 0.0f);
    // The bombs' blast, as they burst.
    constexpr int32 kBlackBlast = 8;
    const struct {
        const char* name;
        f32 across;
        bool foes, stops;
    } cases[] = {{"the foe's blast ahead", -3.0f, true, true},
                 {"the foe's blast behind him", 3.0f, true, false},
                 {"the foe's blast past his walk's reach", -6.0f, true, false},
                 {"his own blast ahead", -3.0f, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        btRidizoZedove* alchemist = SetAlchemistPairStanding(GAMESTATE_BATTLE_PLAINS, selfAt, foeAt);
        ASSERT_NE(alchemist, nullptr);
        btPlayer* foe = Fighter(1);
        const int32 owner = (c.foes ? static_cast<btPlayer*>(foe) : alchemist)->GetPlayerIndex();
        ASSERT_NE(
            Explosion::AddToScreen(alchemist->GetEnv(), alchemist->GetPosition() + tbVector3(c.across, 0.0f, 0.0f),
                                   kBlackBlast, 0.0f, owner),
            nullptr);
        StepFrames(1);
        alchemist->GetAIInput().Press(BattleAICommandInput::kButton_Left);
        const bool held = alchemist->UpdateAICustomAttack(1.0f / 60.0f);
        EXPECT_EQ(held, c.stops);
        EXPECT_EQ(held && !alchemist->GetAIInput().IsDown(BattleAICommandInput::kButton_Left), c.stops)
            << "the walk toward it let go";
    }
}

// Stepping down to that foe, he leaps over the face below his ground's end rather than walking
// down it: he passes high over the face, where its bombs burst, and comes down beyond their
// blasts' reach (on the foe's ground, or on the platform above it). From the end itself and
// from farther back, where the blasts on the face first reach him.
TEST_F(BattleAIMatchTest, AComputerAlchemistLeapsOverTheFaceBelowHisGroundToAnotherPastIt) {
    // The hill's step (its top at -6.4) ends on the left at -6.4 in a face down to the floor.
    constexpr f32 kFace = -6.4f;
    // The blasts' reach out from a burst on the face, and up from the foe's middle: the air he
    // must pass above.
    constexpr f32 kReach = 2.8f, kHeight = 2.5f;
    const struct {
        const char* name;
        f32 selfX;
    } cases[] = {{"from the end", -5.9f}, {"from where the blasts first reach", -3.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        btRidizoZedove* alchemist = StartAlchemistPair(GAMESTATE_BATTLE_PLAINS);
        ASSERT_NE(alchemist, nullptr) << "the alchemist takes the other as its target";
        btPlayer* foe = Fighter(1);
        MoveHero(alchemist, {c.selfX, -5.0f, 0.0f});
        MoveHero(foe, {-8.4f, -6.6f, 0.0f});
        for (int32 i = 0; i < 120 && !(alchemist->IsOnGround() && foe->IsOnGround()); ++i) StepFrames(1);
        ASSERT_TRUE(alchemist->IsOnGround() && foe->IsOnGround());
        ASSERT_NEAR(alchemist->GetPosition().y - foe->GetPosition().y, 1.6f, 0.2f) << "a step above the foe";
        alchemist->GetBrain()->SetHeld(false);
        // How high above the foe he passes the face, and where he comes down.
        f32 over = -1.0e9f;
        bool left = false, landed = false;
        for (int32 i = 0; i < 180 && !landed; ++i) {
            StepFrames(1);
            const tbVector3 at = alchemist->GetPosition();
            left = left || !alchemist->IsOnGround();
            landed = left && alchemist->IsOnGround();
            if (over < -1.0e8f && at.x < kFace) over = at.y - foe->GetPosition().y;
        }
        ASSERT_TRUE(landed) << "he came off the step and down again";
        EXPECT_GT(over, kHeight) << "he passed over the blasts on the face";
        const tbVector3 down = alchemist->GetPosition() - foe->GetPosition();
        EXPECT_TRUE(alchemist->GetPosition().x < kFace - kReach || down.y > kHeight)
            << "he came down beyond their reach, at " << down.x << " " << down.y << " from the foe";
    }
}

// Coming down on another alchemist who throws along the ground with a wall close beside him,
// whose bombs burst against it, he steers his fall to the foe's open side, where they fly
// through him, and holds the brain's parries back meanwhile: not once he is out there, nor over
// a foe with no wall near, nor over one that is not throwing. (Over the lab's foe against the
// block he comes down on the block's top instead, below; the colosseum's walls have none.)
TEST_F(BattleAIMatchTest, AComputerAlchemistFallsToTheOpenSideOfAnotherAgainstAWall) {
    const struct {
        const char* name;
        tbVector3 self, foe;
        bool throwing, steers;
    } cases[] = {// The lab's left floor (its top at -12.8) ends at -20.8 in the left block's face.
                 {"already out on the open side", {-24.5f, -6.0f, 0.0f}, {-21.75f, -11.4f, 0.0f}, true, false},
                 {"over a foe in the middle of the floor", {0.5f, -6.0f, 0.0f}, {0.0f, -11.4f, 0.0f}, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        btRidizoZedove* alchemist = SetAlchemistOverFoe(GAMESTATE_BATTLE_ALCHEMY_LAB, c.self, c.foe);
        ASSERT_NE(alchemist, nullptr);
        btPlayer* foe = Fighter(1);
        if (c.throwing) foe->GetState().ForceState(btRidizoZedove::kStateThrow, true);
        const bool held = alchemist->UpdateAICustomAttack(1.0f / 60.0f);
        EXPECT_EQ(held && alchemist->GetAIInput().IsDown(BattleAICommandInput::kButton_Left), c.steers);
        EXPECT_EQ(alchemist->IsAIOwnMoveHeld(), c.steers);
    }
}

// Coming down on another alchemist standing against a wall whose top stands above his blasts'
// reach (the lab's left block, 4 high, its left end's top at x -20.8 to -20), he steers his fall
// toward that top from either side of the foe, and from the block's side comes down there
// rather than beside the face where its bombs burst; up there he waits while the foe stands
// below. Once it hops, its air bombs burst in the block right under him: he turns over the foe
// and rises out of their reach on his staff. Not over a foe with no wall beside it.
TEST_F(BattleAIMatchTest, AComputerAlchemistComesDownOnTheWallTopBesideAnotherBelowIt) {
    constexpr f32 kFace = -20.8f;
    // How far above the foe's middle the blasts on the face reach his.
    constexpr f32 kBlastHeight = 3.0f;
    // The staff is under way this soon after the foe's hop: a frame's turn, then the press.
    constexpr int32 kRiseFrames = 6;
    const tbVector3 foeAt(-21.75f, -11.4f, 0.0f);
    const struct {
        const char* name;
        tbVector3 self;
        tbVector3 foe;
        bool steers, lands;
    } cases[] = {{"over the foe against the block, on its side", {-21.2f, -6.0f, 0.0f}, foeAt, true, true},
                 {"over the foe against the block, on the open side", {-22.4f, -6.0f, 0.0f}, foeAt, true, false},
                 {"over a foe in the middle of the floor", {0.5f, -6.0f, 0.0f}, {0.0f, -11.4f, 0.0f}, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        btRidizoZedove* alchemist = SetAlchemistOverFoe(GAMESTATE_BATTLE_ALCHEMY_LAB, c.self, c.foe);
        ASSERT_NE(alchemist, nullptr);
        btPlayer* foe = Fighter(1);
        const bool held = alchemist->UpdateAICustomAttack(1.0f / 60.0f);
        EXPECT_EQ(held && alchemist->GetAIInput().IsDown(BattleAICommandInput::kButton_Right), c.steers);
        if (!c.lands) continue;
        // Let go, the brain and the hook take him down.
        alchemist->GetBrain()->SetHeld(false);
        for (int32 i = 0; i < 120 && !alchemist->IsOnGround(); ++i) StepFrames(1);
        ASSERT_TRUE(alchemist->IsOnGround());
        const tbVector3 d = alchemist->GetPosition() - foe->GetPosition();
        EXPECT_GT(d.y, kBlastHeight) << "he came down above the blasts, at " << d.x << " " << d.y;
        EXPECT_GT(alchemist->GetPosition().x, kFace - 1.0f) << "on the block's end";
        alchemist->GetBrain()->SetHeld(true);
        EXPECT_TRUE(alchemist->UpdateAICustomAttack(1.0f / 60.0f)) << "he waits up there";
        EXPECT_FALSE(alchemist->GetAIInput().IsDown(BattleAICommandInput::kButton_Left));
        EXPECT_FALSE(alchemist->GetAIInput().IsDown(BattleAICommandInput::kButton_Right));
        MoveHero(foe, foeAt + tbVector3(0.0f, 2.0f, 0.0f));
        StepFrames(1);
        ASSERT_FALSE(foe->IsOnGround());
        EXPECT_TRUE(alchemist->UpdateAICustomAttack(1.0f / 60.0f)) << "the foe's hop starts his rise";
        EXPECT_TRUE(alchemist->GetAIInput().IsDown(BattleAICommandInput::kButton_Left)) << "turned over the foe";
        // His own update carries the rise on.
        alchemist->GetBrain()->SetHeld(false);
        int32 state = -1;
        for (int32 i = 0; i < kRiseFrames && state != btRidizoZedove::kStateStaff; ++i) {
            StepFrames(1);
            state = alchemist->GetState().GetState();
        }
        EXPECT_EQ(state, btRidizoZedove::kStateStaff) << "he rises on his staff";
        EXPECT_TRUE(alchemist->IsFacingLeft()) << "over the foe";
    }
}

// Standing on the plains' left platform below level 6, another alchemist hops up at him from the
// floor below, throwing in the air: within his staff's reach across he rises on it at the hop,
// turned to it, rather than waiting for the brain's parry of its air bomb (whose miss or counter
// the next bomb struck as he came down). Farther across, at one standing below, or from level 6,
// where the staff is kept for a target that close anyway, he does not.
TEST_F(BattleAIMatchTest, BelowLevelSixAComputerAlchemistRisesOnHisStaffAtAnotherHoppingUpAtHim) {
    // The platform's top (one-way) at -2.4 runs from -14.4 to -8.8, over the floor at -8; the
    // turn takes a frame, and the staff is pressed on the next.
    constexpr f32 kPlatformX = -9.6f, kPlatformFeet = -2.4f, kHopY = -3.6f, kFloorY = -6.6f;
    // His middle set down a little over his half height above the top.
    constexpr f32 kStandRise = 1.45f;
    constexpr int32 kRiseFrames = 3;
    const struct {
        const char* name;
        int32 level;
        f32 foeX, foeY;
        bool hops, rises;
    } cases[] = {{"hopping 1 across", 5, kPlatformX - 1.0f, kHopY, true, true},
                 {"hopping 3 across", 5, kPlatformX - 3.0f, kHopY, true, false},
                 {"standing 1 across", 5, kPlatformX - 1.0f, kFloorY, false, false},
                 {"hopping 1 across at level 9", 9, kPlatformX - 1.0f, kHopY, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        btRidizoZedove* alchemist =
            SetAlchemistPairStanding(GAMESTATE_BATTLE_PLAINS, tbVector3(kPlatformX, kPlatformFeet + kStandRise, 0.0f),
                                     tbVector3(c.foeX, kFloorY, 0.0f), c.level);
        ASSERT_NE(alchemist, nullptr);
        btPlayer* foe = Fighter(1);
        const auto hop = [&] {
            MoveHero(foe, tbVector3(c.foeX, c.foeY, 0.0f));
            if (c.hops) foe->GetState().ForceState(btRidizoZedove::kStateThrowAir, true);
        };
        hop();
        StepFrames(1);
        hop();
        ASSERT_EQ(foe->IsOnGround(), !c.hops);
        ExpectStaffRiseAtFoeOnLeft(alchemist, c.rises, kRiseFrames, hop);
    }
}

// From level 9, over another alchemist hopping at him from close below, throwing in the air,
// he makes for 6 past it, beyond its air bombs' reach (his parries of its throws stood open in
// their misses or held him in their counters for the next bomb), the brain thinking on meanwhile.
// Not at one farther across, at one standing below, below level 9 (out of the staff's reach,
// where no level rises at it), nor where that point lies over the void past the arena's end.
TEST_F(BattleAIMatchTest, ALevelNineComputerAlchemistMakesForBeyondTheAirBombsOfAnotherHoppingBelowHim) {
    // The left platform's top (one-way) at -2.4 runs from -14.4 to -8.8, over the floor at -8
    // that ends at -17.6 over the void.
    constexpr f32 kPlatformFeet = -2.4f, kHopY = -3.6f, kFloorY = -6.6f, kPast = 6.0f;
    // His middle set down a little over his half height above the top.
    constexpr f32 kStandRise = 1.45f;
    constexpr int32 kGraphFrames = 30;
    const struct {
        const char* name;
        int32 level;
        f32 selfX, foeX, foeY;
        bool hops, leaves;
    } cases[] = {{"hopping 1 across", 9, -9.6f, -10.6f, kHopY, true, true},
                 {"hopping 4 across", 9, -9.6f, -13.6f, kHopY, true, false},
                 {"standing 1 across", 9, -9.6f, -10.6f, kFloorY, false, false},
                 {"hopping 2.5 across at level 7", 7, -9.6f, -12.1f, kHopY, true, false},
                 {"hopping 1 across with the void past it", 9, -13.9f, -12.9f, kHopY, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        btRidizoZedove* alchemist =
            SetAlchemistPairStanding(GAMESTATE_BATTLE_PLAINS, tbVector3(c.selfX, kPlatformFeet + kStandRise, 0.0f),
                                     tbVector3(c.foeX, kFloorY, 0.0f), c.level);
        ASSERT_NE(alchemist, nullptr);
        btPlayer* foe = Fighter(1);
        const tbVector3 self = alchemist->GetPosition();
        const auto hop = [&] {
            MoveHero(alchemist, self);
            MoveHero(foe, tbVector3(c.foeX, c.foeY, 0.0f));
            if (c.hops) foe->GetState().ForceState(btRidizoZedove::kStateThrowAir, true);
        };
        // Updates of his own find the arena's graph again (a held brain lets go of it); the first
        // also lifts the foe off the ground.
        hop();
        alchemist->GetBrain()->SetHeld(false);
        for (int32 i = 0; i < kGraphFrames && (i == 0 || !alchemist->GetBrain()->GetNavigator().GetGraph()); ++i) {
            StepFrames(1);
            hop();
        }
        alchemist->GetBrain()->SetHeld(true);
        hop();
        ASSERT_EQ(foe->IsOnGround(), !c.hops);
        ASSERT_NE(alchemist->GetBrain()->GetNavigator().GetGraph(), nullptr);
        tbVector3 point;
        const bool leaves = static_cast<const btPlayer*>(alchemist)->GetAIWaitPoint(&point);
        EXPECT_EQ(leaves, c.leaves);
        if (leaves) {
            EXPECT_NEAR(point.x, c.foeX + (c.selfX > c.foeX ? kPast : -kPast), 0.01f);
        }
    }
}

// Risen on his staff off the lab's left block over another alchemist below, he lands beside
// it, and the way on from there falls back onto the same top: with no blow struck since, he does
// not wait up there again (it would only draw the same hop and the same rise, round and round).
TEST_F(BattleAIMatchTest, AComputerAlchemistDoesNotWaitAgainOnAWallTopHeRoseOffWithNoBlowSince) {
    const tbVector3 foeAt(-21.75f, -11.4f, 0.0f), over(-21.2f, -6.0f, 0.0f);
    // Long enough for the fall onto the top, and for the staff's rise to end.
    constexpr int32 kFallFrames = 120, kRiseFrames = 300;
    btRidizoZedove* alchemist = SetAlchemistOverFoe(GAMESTATE_BATTLE_ALCHEMY_LAB, over, foeAt);
    ASSERT_NE(alchemist, nullptr);
    btPlayer* foe = Fighter(1);
    ASSERT_TRUE(alchemist->UpdateAICustomAttack(1.0f / 60.0f));
    alchemist->GetBrain()->SetHeld(false);
    for (int32 i = 0; i < kFallFrames && !alchemist->IsOnGround(); ++i) StepFrames(1);
    alchemist->GetBrain()->SetHeld(true);
    ASSERT_TRUE(alchemist->UpdateAICustomAttack(1.0f / 60.0f)) << "he waits on the top";
    MoveHero(foe, foeAt + tbVector3(0.0f, 2.0f, 0.0f));
    StepFrames(1);
    ASSERT_TRUE(alchemist->UpdateAICustomAttack(1.0f / 60.0f)) << "the foe's hop starts his rise";
    alchemist->GetBrain()->SetHeld(false);
    bool rose = false;
    for (int32 i = 0; i < kRiseFrames && !(rose && alchemist->CanAct()); ++i) {
        StepFrames(1);
        rose = rose || alchemist->GetState().GetState() == btRidizoZedove::kStateStaff;
    }
    ASSERT_TRUE(rose && alchemist->CanAct()) << "he rose on his staff and is free again";
    // Coming down on the foe against the block again, as he did the first time (one update of
    // his own finds the graph again).
    MoveHero(foe, foeAt);
    for (int32 i = 0; i < kFallFrames && !foe->IsOnGround(); ++i) StepFrames(1);
    MoveHero(alchemist, over);
    StepFrames(1);
    alchemist->GetBrain()->SetHeld(true);
    ASSERT_TRUE(foe->IsOnGround() && !alchemist->IsOnGround() && alchemist->CanAct());
    const bool held = alchemist->UpdateAICustomAttack(1.0f / 60.0f);
    EXPECT_FALSE(held && alchemist->GetAIInput().IsDown(BattleAICommandInput::kButton_Right))
        << "he does not steer onto the top to wait there again";
}

// Landed by his staff on the lab's left ledge just over its right end (its top at -6.4), with
// another alchemist on the left block's end below it (its top at -8.8, from -20.8 to -20), a leap
// over the foe draws its hop and air bombs: he stands there, the brain held back, until the foe's
// throw begins, and then may go; nor does he stand there long when it throws nothing. Over a foe
// on the floor far below he is not held so.
TEST_F(BattleAIMatchTest, AComputerAlchemistJustAboveAnotherLeapsOverItOnlyAsItsThrowBegins) {
    const tbVector3 ledgeEnd(-22.2f, -5.0f, 0.0f);
    // Longer than the wait for a throw that never comes.
    constexpr int32 kNoThrowFrames = 90;
    const struct {
        const char* name;
        tbVector3 foe;
        bool waits;
    } cases[] = {{"over a foe on the block's end", {-20.6f, -7.4f, 0.0f}, true},
                 {"over a foe on the floor", {-21.75f, -11.4f, 0.0f}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        btRidizoZedove* alchemist = StartAlchemistPair(GAMESTATE_BATTLE_ALCHEMY_LAB);
        ASSERT_NE(alchemist, nullptr) << "the alchemist takes the other as its target";
        btPlayer* foe = Fighter(1);
        MoveHero(foe, c.foe);
        MoveHero(alchemist, ledgeEnd);
        alchemist->GetBrain()->SetHeld(false);
        for (int32 i = 0; i < 120 && !(alchemist->IsOnGround() && foe->IsOnGround()); ++i) StepFrames(1);
        alchemist->GetBrain()->SetHeld(true);
        ASSERT_TRUE(alchemist->IsOnGround() && foe->IsOnGround());
        ASSERT_NEAR(alchemist->GetPosition().y, ledgeEnd.y, 0.1f) << "on the ledge";
        const BattleAICommandInput& input = alchemist->GetAIInput();
        const auto still = [&] {
            return alchemist->UpdateAICustomAttack(1.0f / 60.0f) && !input.IsDown(BattleAICommandInput::kButton_Jump) &&
                   !input.IsDown(BattleAICommandInput::kButton_Left) &&
                   !input.IsDown(BattleAICommandInput::kButton_Right);
        };
        EXPECT_EQ(still(), c.waits);
        if (!c.waits) continue;
        foe->GetState().ForceState(btRidizoZedove::kStateThrow, true);
        EXPECT_FALSE(still()) << "the foe's throw has begun";
        foe->GetState().ForceState(btPlayer::kStateIdle, true);
        bool gone = false;
        for (int32 i = 0; i < kNoThrowFrames && !gone; ++i) gone = !still();
        EXPECT_TRUE(gone) << "no throw came";
    }
}

// A wall farther off than the face's reach but near enough to shut the foe in on that side
// turns the fall as well: on the colosseum the tapper stands on the floor 5.4 from the left wall,
// under the left platform's end that he comes down from. Not over a foe in the middle, walled on
// neither side, nor by a face lower than the blasts' reach above the foe.
TEST_F(BattleAIMatchTest, AComputerAlchemistFallsAwayFromTheWallThatShutsAnotherIn) {
    const struct {
        const char* name;
        int32 arena;
        tbVector3 self, foe;
        int32 way;  // the way his fall is steered: 1 right, 0 not at all
    } cases[] = {   // The colosseum's floor (its top at -8) runs between walls at -18.4 and 18.4.
                 {"over the foe, on the wall's side",
                  GAMESTATE_BATTLE_COLOSSEUM,
                  {-13.8f, -1.0f, 0.0f},
                  {-13.0f, -6.6f, 0.0f},
                  true},
                 {"over the foe, on the open side",
                  GAMESTATE_BATTLE_COLOSSEUM,
                  {-12.4f, -1.0f, 0.0f},
                  {-13.0f, -6.6f, 0.0f},
                  true},
                 {"over a foe in the middle", GAMESTATE_BATTLE_COLOSSEUM, {-0.8f, -1.0f, 0.0f}, {0.0f, -6.6f, 0.0f}, 0},
                 // The plains' floor ends on the right at -6.4 in a step's face 1.6 high: he comes down on
                 // its top.
                 {"over a foe 3 from a low step's face",
                  GAMESTATE_BATTLE_PLAINS,
                  {-10.1f, -3.3f, 0.0f},
                  {-9.5f, -6.6f, 0.0f},
                  0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        btRidizoZedove* alchemist = SetAlchemistOverFoe(c.arena, c.self, c.foe);
        ASSERT_NE(alchemist, nullptr);
        btPlayer* foe = Fighter(1);
        foe->GetState().ForceState(btRidizoZedove::kStateThrow, true);
        const bool held = alchemist->UpdateAICustomAttack(1.0f / 60.0f);
        const BattleAICommandInput& input = alchemist->GetAIInput();
        const int32 way = input.IsDown(BattleAICommandInput::kButton_Right)  ? 1
                          : input.IsDown(BattleAICommandInput::kButton_Left) ? -1
                                                                             : 0;
        EXPECT_EQ(held ? way : 0, c.way);
    }
}

// Back on his respawn point over the plains' step, with another alchemist throwing from the
// step's left end just below him (its bombs turned back by the summit's face beyond him burst
// under the point), he stays on the point while it throws, well past the brain's own wait, and
// parries nothing from there; once it stops throwing and its last bomb has burst, he comes down.
// Over the open floor, with no face beyond him, he comes down as ever.
TEST_F(BattleAIMatchTest, AComputerAlchemistStaysOnHisRespawnPointWhileAnotherThrowsJustBelowIt) {
    // Longer than the brain's wait and the idle after it (1.6 s at most), shorter than the
    // respawn's own end; and a little more than a bomb's fuse once the throws stop.
    constexpr int32 kThrowingFrames = 150, kLeaveFrames = 45;
    const struct {
        const char* name;
        tbVector3 point, foe;
        bool stays;
    } cases[] = {// The step (its top at -6.4) runs from -6.4 to -3.2, where the summit's face rises 1.6.
                 {"over the step, the summit's face beyond", {-4.8f, -3.3f, 0.0f}, {-6.2f, -5.0f, 0.0f}, true},
                 // The floor (its top at -8) runs on from -17.6 to the step's face at -6.4.
                 {"over the open floor", {-12.0f, -4.9f, 0.0f}, {-13.4f, -6.6f, 0.0f}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        btRidizoZedove* alchemist = StartAlchemistPair(GAMESTATE_BATTLE_PLAINS);
        ASSERT_NE(alchemist, nullptr) << "the alchemist takes the other as its target";
        btPlayer* foe = Fighter(1);
        alchemist->GetBrain()->SetHeld(false);
        const tbShape room = Screen()->GetGameCamera()->GetBoundsOverride();
        MoveHero(alchemist, tbVector3(alchemist->GetPosition().x, room.GetMin().y - 3.0f, 0.0f));
        for (int32 i = 0; i < 900 && alchemist->GetState().GetState() != btPlayer::kStateRespawn; ++i) StepFrames(1);
        ASSERT_EQ(alchemist->GetState().GetState(), btPlayer::kStateRespawn);
        MoveHero(alchemist, c.point);
        MoveHero(foe, c.foe);
        for (int32 i = 0; i < 60 && !foe->IsOnGround(); ++i) StepFrames(1);
        ASSERT_TRUE(foe->IsOnGround());
        ASSERT_EQ(alchemist->GetState().GetState(), btPlayer::kStateRespawn);
        int32 frames = 0;
        for (; frames < kThrowingFrames && alchemist->GetState().GetState() == btPlayer::kStateRespawn; ++frames) {
            if (foe->GetState().GetState() != btRidizoZedove::kStateThrow)
                foe->GetState().ForceState(btRidizoZedove::kStateThrow, true);
            StepFrames(1);
        }
        EXPECT_EQ(frames == kThrowingFrames, c.stays)
            << "left the point after " << frames << " frames, in state " << alchemist->GetState().GetState();
        if (!c.stays) continue;
        foe->GetState().ForceState(btPlayer::kStateIdle, true);
        int32 left = -1;
        for (int32 i = 0; i < kLeaveFrames && left < 0; ++i) {
            StepFrames(1);
            if (alchemist->GetState().GetState() != btPlayer::kStateRespawn) left = alchemist->GetState().GetState();
        }
        EXPECT_GE(left, 0) << "he stayed on once the throws had stopped";
        EXPECT_NE(left, btPlayer::kStateParry);
    }
}

// Let go by its respawn point, another alchemist drifts at him through the air, bursting and
// throwing air bombs as it comes down, and the brain's parries of those throws stood open in
// their misses as the bombs burst at his feet: near it, and no lower than his ground, his
// parries are held back, and within the staff's reach he rises on the staff at it, turned to
// it first. Not at one still on its point, one below him, nor one in the air that never left a
// point.
TEST_F(BattleAIMatchTest, AComputerAlchemistMeetsAnotherComingBackOffItsRespawnPoint) {
    // The left floor (its top at -8, a body's middle 1.4 above it) runs from -17.6 to the
    // step's face at -6.4; the summit's top is at -4.8, over -3.2 to 3.2.
    constexpr f32 kFloorY = -6.6f, kSummitY = -3.4f;
    // The turn takes a frame, and the staff is pressed on the next.
    constexpr int32 kRiseFrames = 4;
    // Him on the floor beside the step's face, the foe 1.5 across and 1.3 above him.
    const tbVector3 kBeside(-10.4f, kFloorY, 0.0f), kAbove(-11.9f, -5.3f, 0.0f);
    const struct {
        const char* name;
        tbVector3 self, foe;
        bool respawned, left, held, rises;
    } cases[] = {
        {"coming down close above him", kBeside, kAbove, true, true, true, true},
        {"coming down farther across", kBeside, {-14.4f, -5.3f, 0.0f}, true, true, true, false},
        {"coming down below his ground", {-3.0f, kSummitY, 0.0f}, {-7.5f, -5.9f, 0.0f}, true, true, false, false},
        {"still on its point", kBeside, kAbove, true, false, false, false},
        {"hopping, not back off a point", kBeside, kAbove, false, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        btRidizoZedove* alchemist = SetAlchemistPairStanding(GAMESTATE_BATTLE_PLAINS, c.self, {c.foe.x, kFloorY, 0.0f});
        ASSERT_NE(alchemist, nullptr);
        btPlayer* foe = Fighter(1);
        if (c.respawned) {
            const tbShape room = Screen()->GetGameCamera()->GetBoundsOverride();
            MoveHero(foe, tbVector3(c.foe.x, room.GetMin().y - 3.0f, 0.0f));
            for (int32 i = 0; i < 900 && foe->GetState().GetState() != btPlayer::kStateRespawn; ++i) {
                MoveHero(alchemist, c.self);
                StepFrames(1);
            }
            ASSERT_EQ(foe->GetState().GetState(), btPlayer::kStateRespawn);
        }
        // His own update sees the foe on its point (or in the air); then the point lets it go.
        const auto place = [&] {
            MoveHero(foe, c.foe);
            MoveHero(alchemist, c.self);
        };
        place();
        alchemist->GetBrain()->SetHeld(false);
        StepFrames(1);
        alchemist->GetBrain()->SetHeld(true);
        if (c.left) foe->GetState().ForceState(btPlayer::kStateAir, true);
        place();
        StepFrames(1);
        place();
        ASSERT_TRUE(alchemist->IsOnGround()) << "in state " << alchemist->GetState().GetState();
        ASSERT_TRUE(!c.left || !foe->IsOnGround()) << "the foe let go is in the air";
        ASSERT_EQ(foe->GetState().GetState() == btPlayer::kStateRespawn, c.respawned && !c.left);
        EXPECT_EQ(alchemist->IsAIOwnMoveHeld(), c.held);
        ExpectStaffRiseAtFoeOnLeft(alchemist, c.rises, kRiseFrames, [&] { MoveHero(foe, c.foe); });
    }
}

// Two level-9 computers of one kind read each other's answer as quick as their own strike, each
// waited for the other to start, and they walked about each other for whole matches. A foe just
// met is read so too (its quick moves unseen, it is taken to have them for its first two seconds
// in sight): set down close to one of its kind that stands free, the brain now strikes it once it
// has stood free its patience (a second and a half), where it started nothing before that look
// was over. A foe of another kind is left to that look as before (striking such foes sent four
// computers on the citadel into its kill boxes more often).
TEST_F(BattleAIMatchTest, ALevelNineComputerStrikesAFoeOfItsKindThatHasStoodFreeAWhile) {
    constexpr f32 kApart = 1.5f;
    // The patience (90 frames) less a think step; the first look's end (120) less a think step.
    constexpr int32 kPatienceFrames = 85, kFirstLookFrames = 115;
    const struct {
        int32 kind, foeKind;
        bool strikes;
    } cases[] = {{btFighterFactory::kAlchemist, btFighterFactory::kAlchemist, true},
                 {btFighterFactory::kBoomerangFighter, btFighterFactory::kBoomerangFighter, true},
                 {btFighterFactory::kReaper, btFighterFactory::kReaper, true},
                 {btFighterFactory::kDarkKnight, btFighterFactory::kDarkKnight, true},
                 {btFighterFactory::kAlchemist, btFighterFactory::kReaper, false},
                 {btFighterFactory::kDarkKnight, btFighterFactory::kBoomerangFighter, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fighter " << c.kind << " against " << c.foeKind);
        StartMatch(c.kind - 1, 9, 9, 3u, GAMESTATE_BATTLE_GYM, c.foeKind - 1);
        btPlayer* self = Fighter(0);
        btPlayer* foe = Fighter(1);
        ASSERT_TRUE(self && foe);
        foe->GetBrain()->SetHeld(true);
        self->GetBrain()->SetHeld(true);
        for (int32 i = 0; i < 240 && !(self->IsOnGround() && foe->IsOnGround()); ++i) StepFrames(1);
        ASSERT_TRUE(self->IsOnGround() && foe->IsOnGround());
        self->GetBrain()->SetHeld(false);
        // The foe kept where the brain could strike it: the brain's step back is no way out.
        int32 first = -1;
        for (int32 i = 0; i < kFirstLookFrames && first < 0; ++i) {
            MoveHero(foe, self->GetPosition() + tbVector3(kApart, 0.0f, 0.0f));
            StepFrames(1);
            if (self->GetBrain()->GetCalls().attacks > 0) first = i;
        }
        EXPECT_EQ(first >= 0, c.strikes) << "first row at frame " << first;
        if (first < 0) continue;
        EXPECT_GE(first, kPatienceFrames) << "struck before the foe had stood free its patience";
    }
}

}  // namespace

}  // namespace BattleAIBrainTests
