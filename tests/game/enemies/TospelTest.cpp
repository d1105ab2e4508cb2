// The tospel: placement on floor, ceiling and walls by the spawn scale and rotation;
// "TYPE" and "INIT_FORM" by name (an "INIT_FORM" the type forbids leaves the blob at rest); the
// form timers and swaps; the engage test per state; the bow's volley and its leap over a near
// hero; the claw spin that bounces on every third spin; the window entrance's waits, glass and
// pauses, and the "credits" appearances; hits that raise a blob at once.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/Projectile.h"
#include "enemies/Tospel.h"
#include "framework/gkEnv.h"
#include "minigames/BattleSpawnerEntry.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"

namespace TospelTests {

namespace {

using T = Tospel;

class TospelTest : public ::testing::Test {
protected:
    T* Samurai(const EnemyTestKit::Properties& keys, f32 x = 0.0f, f32 y = 0.0f,
               const tbVector3& scale = tbVector3(1, 1, 1), f32 rotation = 0.0f) {
        T* samurai = m_kit.Spawn<T>(keys, tbVector3(x, y, 0.0f), scale, rotation);
        m_watch.emplace_back(new tbActorWatch(samurai));
        return samurai;
    }
    static int32 FirstState(T* samurai) { return samurai->GetStateComponent().GetPendingState(); }
    void Enter(T* samurai, int32 state) {
        samurai->GetStateComponent().SetState(state, true);
        m_kit.Frames(1);
    }
    void Remove(T* samurai) {
        samurai->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
    EnemyTestKit m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
};

TEST_F(TospelTest, PlacedByScaleAndRotation) {
    const tbVector3 reference = Samurai({})->GetPosition();
    const struct {
        f32 scaleY, rotation;
        int32 state;
        f32 dx, dy, wallDir;
        bool facingLeft;
    } cases[] = {
        {-1.0f, 0.0f, T::kState_CeilingIdle, 0.0f, 3.196f, 0.0f, false},
        {1.0f, 3.14f, T::kState_CeilingIdle, 0.0f, -1.6f, 0.0f, true},
        {1.0f, -3.1f, T::kState_CeilingIdle, 0.0f, -1.6f, 0.0f, true},
        {1.0f, 1.57f, T::kState_WallIdle, -0.8f, -0.8f, 1.0f, false},
        {1.0f, -1.57f, T::kState_WallIdle, 0.8f, -0.8f, -1.0f, false},
        {1.0f, 1.4f, T::kState_BlobIdle, 0.0f, 0.0f, 0.0f, false},
        {1.0f, 1.7f, T::kState_BlobIdle, 0.0f, 0.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        T* samurai = Samurai({}, 0.0f, 0.0f, tbVector3(1.0f, c.scaleY, 1.0f), c.rotation);
        EXPECT_EQ(FirstState(samurai), c.state) << c.scaleY << " " << c.rotation;
        EXPECT_NEAR(samurai->GetPosition().x - reference.x, c.dx, 1e-3f) << c.rotation;
        EXPECT_NEAR(samurai->GetPosition().y - reference.y, c.dy, 1e-3f) << c.rotation;
        EXPECT_FLOAT_EQ(samurai->GetWallDir(), c.wallDir) << c.rotation;
        EXPECT_EQ(samurai->IsFacingLeft(), c.facingLeft) << c.rotation;
        Remove(samurai);
    }
}

TEST_F(TospelTest, TypeAndFirstFormByName) {
    const struct {
        EnemyTestKit::Properties keys;
        uint32 flags;
        int32 state, form, palette;
        bool clawBundle;
    } cases[] = {
        {{{"TYPE", "BOW"}}, T::kFlag_Bow, T::kState_BlobIdle, T::kForm_Blob, 88, false},
        {{{"TYPE", "SWORD"}}, T::kFlag_Sword, T::kState_BlobIdle, T::kForm_Blob, 89, false},
        {{{"TYPE", "CLAW"}}, T::kFlag_Claw, T::kState_BlobIdle, T::kForm_Blob, 87, true},
        {{{"TYPE", "MULTI"}}, 0x46, T::kState_BlobIdle, T::kForm_Blob, 87, false},
        {{{"TYPE", "NINJA"}}, T::kFlag_Bow, T::kState_BlobIdle, T::kForm_Blob, 88, false},
        {{{"TYPE", "BOW"}, {"INIT_FORM", "BOW"}}, T::kFlag_Bow, T::kState_BowIdle, T::kForm_Bow, 88, false},
        {{{"TYPE", "SWORD"}, {"INIT_FORM", "SWORD"}}, T::kFlag_Sword, T::kState_SwordIdle, T::kForm_Sword, 89, false},
        {{{"TYPE", "CLAW"}, {"INIT_FORM", "CLAW"}}, T::kFlag_Claw, T::kState_ClawIdle, T::kForm_Claw, 87, true},
        // A first form the type does not allow leaves the blob at rest.
        {{{"TYPE", "BOW"}, {"INIT_FORM", "SWORD"}}, T::kFlag_Bow, T::kState_BlobIdle, T::kForm_Blob, 88, false},
        {{{"TYPE", "SWORD"}, {"INIT_FORM", "MULTI"}}, T::kFlag_Sword, T::kState_BlobIdle, T::kForm_Blob, 89, false},
        {{{"TYPE", "CLAW"}, {"PATROL", "TRUE"}},
         T::kFlag_Claw | T::kFlag_Patrol,
         T::kState_BlobIdle,
         T::kForm_Blob,
         87,
         true},
        {{{"TYPE", "CLAW"}, {"PATROL", "yes"}}, T::kFlag_Claw, T::kState_BlobIdle, T::kForm_Blob, 87, true},
    };
    for (const auto& c : cases) {
        T* samurai = Samurai(c.keys);
        const char* type = c.keys[0].second.c_str();
        EXPECT_EQ(samurai->GetFlags(), c.flags) << type;
        EXPECT_EQ(FirstState(samurai), c.state) << type;
        EXPECT_EQ(samurai->GetForm(), c.form) << type;
        EXPECT_EQ(samurai->GetPaletteIndex(), c.palette) << type;
        EXPECT_EQ(std::string(samurai->GetAnim()->GetPath()), c.clawBundle ? T::kClawBundle : T::kBundle) << type;
        Remove(samurai);
    }
    T* claw = Samurai({{"TYPE", "CLAW"}, {"INIT_FORM", "CLAW"}});
    EXPECT_GE(claw->GetClawTimer(), 4.0f);
    EXPECT_LE(claw->GetClawTimer(), 7.0f);
    std::set<int32> mixed;
    for (int32 i = 0; i < 24; ++i) {
        T* multi = Samurai({{"TYPE", "MULTI"}, {"INIT_FORM", "MULTI"}});
        mixed.insert(FirstState(multi));
        Remove(multi);
    }
    EXPECT_EQ(mixed, (std::set<int32>{T::kState_BowIdle, T::kState_SwordIdle}));
    const struct {
        EnemyTestKit::Properties keys;
        f32 shotTime, dropX;
    } numbers[] = {{{{"SHOTTIME", "1.5"}}, 1.5f, 1.8f},
                   {{{"SHOTTIME", "-1"}, {"DROP_ENGAGE_X", "0"}}, 0.8f, 1.8f},
                   {{{"DROP_ENGAGE_X", "3"}}, 0.8f, 3.0f}};
    for (const auto& n : numbers) {
        T* samurai = Samurai(n.keys);
        EXPECT_FLOAT_EQ(samurai->GetShotTime(), n.shotTime);
        EXPECT_FLOAT_EQ(samurai->GetDropRangeX(), n.dropX);
    }
    EXPECT_TRUE(Samurai({{"LEGACY_PUSHABLE", ""}})->IsLegacyPushable());
}

TEST_F(TospelTest, FormTimersAndSwaps) {
    T* multi = Samurai({{"TYPE", "MULTI"}});
    T* bow = Samurai({{"TYPE", "BOW"}}, 4.0f);
    for (int32 i = 0; i < 40; ++i) {
        multi->ResetFormTimer();
        bow->ResetFormTimer();
        EXPECT_GE(multi->GetFormTimer(), 5.0f);
        EXPECT_LE(multi->GetFormTimer(), 7.0f);
        EXPECT_GE(bow->GetFormTimer(), 6.0f);
        EXPECT_LE(bow->GetFormTimer(), 8.0f);
    }
    // Nothing swaps in the first 4 s of a form; then the mixed samurai changes weapon.
    multi->ChangeForm(T::kForm_Bow, false);
    EXPECT_FLOAT_EQ(multi->GetFormTime(), 0.0f);
    multi->SetFormTime(3.9f);
    EXPECT_FALSE(multi->TryFormSwap());
    multi->SetFormTime(4.1f);
    EXPECT_TRUE(multi->TryFormSwap());
    EXPECT_EQ(multi->GetForm(), T::kForm_Sword);
    EXPECT_EQ(multi->GetPrevForm(), T::kForm_Bow);
    EXPECT_EQ(multi->GetStateComponent().GetPendingState(), T::kState_FormChange);
    // A bow samurai has nothing to swap to until its timer runs out after the first trigger.
    bow->ChangeForm(T::kForm_Bow, false);
    bow->SetFormTime(5.0f);
    bow->SetFormTimer(0.0f);
    EXPECT_FALSE(bow->TryFormSwap()) << "not triggered yet";
    bow->SetFlags(bow->GetFlags() | T::kFlag_Triggered);
    EXPECT_TRUE(bow->TryFormSwap());
    EXPECT_EQ(bow->GetForm(), T::kForm_Blob);
    EXPECT_TRUE(bow->GetFlags() & T::kFlag_Patrol);
    EXPECT_TRUE(bow->GetFlags() & T::kFlag_CeilingClimb);
    EXPECT_GE(bow->GetClawTimer(), 4.0f);
    EXPECT_GE(bow->GetFormTimer(), 6.0f) << "a fresh timer for the next time";
}

TEST_F(TospelTest, TheMixedSamuraiAlternatesWeaponsWhileAHeroIsNear) {
    m_kit.AddHero(tbVector3(7.0f, 0.0f, 0.0f));
    T* multi = Samurai({{"TYPE", "MULTI"}, {"INIT_FORM", "MULTI"}});
    std::vector<std::pair<int32, f32>> changes;
    int32 form = -1;
    for (int32 i = 0; i < 12 * 60 && changes.size() < 3; ++i) {
        m_kit.Frames(1);
        if (multi->GetForm() != form) {
            form = multi->GetForm();
            changes.emplace_back(form, i * EnemyTestKit::kFrame);
        }
    }
    ASSERT_GE(changes.size(), 2u);
    for (size_t i = 1; i < changes.size(); ++i) {
        if (changes[i].first == T::kForm_Blob) break;
        EXPECT_NE(changes[i].first, changes[i - 1].first);
        EXPECT_GE(changes[i].second - changes[i - 1].second, 4.0f - EnemyTestKit::kFrame) << "each weapon holds 4 s";
    }
}

TEST(TospelEngageTest, EngagesByStateRangeAndType) {
    const struct {
        const char* what;
        EnemyTestKit::Properties keys;
        int32 state;
        f32 heroX, heroY;
        bool forced, acts;
        int32 next;  ///< the requested state when it acts
    } cases[] = {
        {"floor, a hero 6 away", {{"TYPE", "BOW"}}, T::kState_BlobIdle, 6.0f, 0.0f, false, true, T::kState_FormChange},
        {"floor, 10 away", {{"TYPE", "BOW"}}, T::kState_BlobIdle, 10.0f, 0.0f, false, false, -1},
        {"claws reach 9", {{"TYPE", "CLAW"}}, T::kState_BlobIdle, 8.6f, 0.0f, false, true, -1},
        {"floor, far above", {{"TYPE", "BOW"}}, T::kState_BlobIdle, 3.0f, 8.0f, false, false, -1},
        {"forced from afar", {{"TYPE", "SWORD"}}, T::kState_BlobIdle, 20.0f, 0.0f, true, true, T::kState_FormChange},
        {"ceiling, below in reach",
         {{"TYPE", "BOW"}},
         T::kState_CeilingIdle,
         1.0f,
         0.0f,
         false,
         true,
         T::kState_CeilingDrop},
        {"ceiling, out of reach", {{"TYPE", "BOW"}}, T::kState_CeilingIdle, 3.0f, 0.0f, false, false, -1},
        {"ceiling claws spin down",
         {{"TYPE", "CLAW"}},
         T::kState_CeilingPatrol,
         1.0f,
         0.0f,
         false,
         true,
         T::kState_ClawSpin},
        {"a bow never leaves a wall", {{"TYPE", "BOW"}}, T::kState_WallIdle, -5.0f, 0.0f, true, false, -1},
        {"claws leave a wall", {{"TYPE", "CLAW"}}, T::kState_WallIdle, -5.0f, 0.0f, false, true, T::kState_ClawSpin},
        {"not toward the wall's side", {{"TYPE", "CLAW"}}, T::kState_WallIdle, 5.0f, 0.0f, false, false, -1},
    };
    constexpr f32 kCeilingBottom = 5.0f;
    for (const auto& c : cases) {
        EnemyTestKit kit;
        if (c.heroY > 0.0f) kit.AddSolid(c.heroX - 2.0f, c.heroX + 2.0f, c.heroY - 1.0f, c.heroY);
        kit.AddHero(tbVector3(c.heroX, c.heroY, 0.0f));
        // The ceiling samurais hang under a ceiling, the wall ones cling to a wall on their right.
        const bool ceiling = c.state == T::kState_CeilingIdle || c.state == T::kState_CeilingPatrol;
        const bool wall = c.state == T::kState_WallIdle;
        f32 rotation = 0.0f, y = 0.0f;
        if (ceiling) {
            kit.AddSolid(-3.0f, 3.0f, kCeilingBottom, kCeilingBottom + 1.0f);
            rotation = 3.14f;
            y = kCeilingBottom;
        } else if (wall) {
            kit.AddSolid(0.0f, 1.0f, 0.0f, 10.0f);
            rotation = 1.57f;
            y = 3.0f;
        }
        T* samurai = kit.Spawn<T>(c.keys, tbVector3(0.0f, y, 0.0f), tbVector3(1, 1, 1), rotation);
        tbActorWatch watch(samurai);
        kit.Frames(ceiling || wall ? 1 : 20);
        samurai->GetStateComponent().ForceState(c.state);
        samurai->GetStateComponent().CancelPendingState();
        EXPECT_EQ(samurai->TryEngage(c.forced), c.acts) << c.what;
        if (c.acts && c.next >= 0) {
            EXPECT_EQ(samurai->GetStateComponent().GetPendingState(), c.next) << c.what;
        }
        samurai->SetFlag(tbActor::kFlag_DestroyPending);
        kit.Frames(1);
    }
}

int32 CountArrows(gkEnv& env) { return int32(env.CountActorsByType(Projectile::kTypeKey)); }

TEST(TospelBowTest, TheBowVolleysANearHeroAndLeapsOverOneFurtherOff) {
    const struct {
        f32 heroX;
        int32 arrows;
        bool leapsOver;
    } cases[] = {{1.2f, 3, false}, {3.2f, 0, true}};
    for (const auto& c : cases) {
        EnemyTestKit kit;
        kit.AddHero(tbVector3(c.heroX, 0.0f, 0.0f));
        T* samurai = kit.Spawn<T>({{"TYPE", "BOW"}, {"INIT_FORM", "BOW"}}, tbVector3(), tbVector3(1, 1, 1), 0.0f);
        tbActorWatch watch(samurai);
        samurai->SetBowJumpCooldown(100.0f);
        kit.Frames(3);
        samurai->GetStateComponent().SetState(T::kState_BowJumpBack, true);
        kit.Frames(1);
        EXPECT_EQ(samurai->GetShotsLeft() + (CountArrows(kit.Env()) > 0 ? 1 : 0) > 0, c.arrows > 0) << c.heroX;
        EXPECT_EQ(samurai->GetJumpDir() > 0.0f, c.leapsOver) << c.heroX << ": toward the hero only to leap over it";
        int32 lifts = 0, fired = 0;
        for (int32 i = 0; i < 3 * 60 && !watch.IsLeaving() && samurai->GetState() != T::kState_BowIdle; ++i) {
            const uint8 before = samurai->GetShotsLeft();
            const int32 arrows = CountArrows(kit.Env());
            kit.Frames(1);
            if (samurai->GetShotsLeft() < before) {
                ++lifts;
                EXPECT_NEAR(samurai->GetVelocity().y, 8.0f, 1.7f) << "each arrow lifts it";
            }
            fired += CountArrows(kit.Env()) > arrows ? 1 : 0;
        }
        EXPECT_EQ(lifts, c.arrows) << c.heroX;
        EXPECT_LE(fired, c.arrows) << c.heroX;
        EXPECT_EQ(samurai->GetState(), T::kState_BowIdle) << c.heroX;
    }
}

TEST_F(TospelTest, TheBowShootsAfterItsShotTime) {
    m_kit.AddHero(tbVector3(12.0f, 0.0f, 0.0f));
    T* samurai = Samurai({{"TYPE", "BOW"}, {"INIT_FORM", "BOW"}, {"SHOTTIME", "0.5"}});
    int32 frames = 0;
    while (CountArrows(m_kit.Env()) == 0 && frames < 120) {
        m_kit.Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 31, 2) << "the first arrow leaves 0.5 s after the bow is raised";
    EXPECT_EQ(samurai->GetState(), T::kState_BowShoot);
}

TEST_F(TospelTest, EveryThirdClawSpinBounces) {
    for (int32 count = 0; count < 7; ++count) {
        T* samurai = Samurai({{"TYPE", "CLAW"}, {"INIT_FORM", "CLAW"}});
        m_kit.Frames(2);
        samurai->SetSpinCount(count);
        samurai->SetClawTimer(5.0f);
        Enter(samurai, T::kState_ClawSpin);
        EXPECT_EQ(samurai->GetBouncesLeft(), count % 3 == 0 ? 1 : 0) << "spin " << count + 1;
        EXPECT_EQ(samurai->GetSpinCount(), count + 1);
        bool bounced = false;
        int32 before = samurai->GetBouncesLeft();
        for (int32 i = 0; i < 4 * 60 && samurai->GetState() == T::kState_ClawSpin; ++i) {
            m_kit.Frames(1);
            if (samurai->GetBouncesLeft() < before) bounced = true;
            before = samurai->GetBouncesLeft();
        }
        EXPECT_EQ(bounced, count % 3 == 0) << "spin " << count + 1;
        EXPECT_EQ(samurai->GetState(), T::kState_ClawIdle) << "spin " << count + 1;
        Remove(samurai);
    }
}

TEST_F(TospelTest, ClawSpinsShrugOffDownwardBlows) {
    T* samurai = Samurai({{"TYPE", "CLAW"}, {"INIT_FORM", "CLAW"}});
    m_kit.Frames(2);
    samurai->SetClawTimer(5.0f);
    Enter(samurai, T::kState_ClawSpin);
    m_kit.RunFor(0.4f);
    ASSERT_EQ(samurai->GetState(), T::kState_ClawSpin);
    for (const int32 type : {4, 34, 35, 40}) {
        EXPECT_EQ(samurai->GetHitFlags(EnemyTestKit::Blow(type, samurai->GetPosition())), 0u) << type;
    }
    EXPECT_NE(samurai->GetHitFlags(EnemyTestKit::Blow(1, samurai->GetPosition())), 0u);
}

TEST_F(TospelTest, AHitBlobRisesIntoAWeaponAtOnce) {
    T* samurai = Samurai({{"TYPE", "SWORD"}});
    m_kit.Frames(3);
    ASSERT_EQ(samurai->GetState(), T::kState_BlobIdle);
    samurai->OnDamaged(EnemyTestKit::Blow(1, tbVector3(-3.0f, 1.0f, 0.0f)));
    EXPECT_EQ(samurai->GetForm(), T::kForm_Sword);
    m_kit.Frames(1);
    EXPECT_EQ(samurai->GetState(), T::kState_FormChange);
    // An arrow-like blow deals exactly 1.0.
    AttackData arrow = EnemyTestKit::Blow(2, tbVector3(), 1.0f, 2.0f, 0x40000);
    samurai->PrepareHit(arrow);
    EXPECT_FLOAT_EQ(arrow.GetDamage(), 1.0f);
}

TEST_F(TospelTest, ABattleSpawnerSendsItJumpingStraightUp) {
    for (const int32 leapIn : {0, 1}) {
        BattleSpawnerEntry::s_leapIn = leapIn;
        T* samurai = Samurai({});
        m_kit.Frames(2);
        samurai->OnSpawnedBySpawner();
        m_kit.Frames(1);
        EXPECT_EQ(samurai->GetState(), leapIn ? T::kState_LongJump : T::kState_BlobIdle);
        EXPECT_FLOAT_EQ(samurai->GetJumpDir(), 0.0f);
        Remove(samurai);
    }
    BattleSpawnerEntry::s_leapIn = 0;
}

TEST_F(TospelTest, CreditsNumbersPickTheirAppearanceAndPalette) {
    const struct {
        const char* credits;
        int32 state, palette;
    } cases[] = {
        {"0", T::kState_SceneRun, 88},       {"1", T::kState_SceneHidden, 88},    {"2", T::kState_SceneHidden, 88},
        {"3", T::kState_SceneBlobCreep, 88}, {"4", T::kState_SceneBlobCreep, 87}, {"5", T::kState_SceneBlobStill, 87},
        {"6", T::kState_SceneBowStill, 88},  {"7", T::kState_SceneHidden, 89},    {"12", T::kState_SceneHidden, 89},
        {"-3", T::kState_SceneHidden, 88},
    };
    for (const auto& c : cases) {
        T* samurai = Samurai({{"credits", c.credits}});
        EXPECT_EQ(FirstState(samurai), c.state) << c.credits;
        EXPECT_EQ(samurai->GetPaletteIndex(), c.palette) << c.credits;
        EXPECT_FLOAT_EQ(samurai->GetCombat().GetHealth(), 1.0f);
        EXPECT_EQ(samurai->GetCullMode(), 0);
        Remove(samurai);
    }
    // The window entrance beats a staged appearance.
    T* both = Samurai({{"credits", "0"}, {"windowBreakIndex", "2"}});
    EXPECT_EQ(FirstState(both), T::kState_WindowWait);
    EXPECT_EQ(both->GetPaletteIndex(), 89);
}

TEST(TospelWindowTest, EachWindowWaitsLeapsAndPausesByItsRow) {
    for (int32 index = 1; index < T::kWindowCount; ++index) {
        EnemyTestKit kit;
        T* samurai = kit.Spawn<T>({{"windowBreakIndex", std::to_string(index)}}, tbVector3(0.0f, 3.0f, 0.0f),
                                  tbVector3(-1, 1, 1), 0.0f);
        tbActorWatch watch(samurai);
        kit.Frames(1);
        const f32 hangY = samurai->GetPosition().y;
        int32 waited = 1;
        while (samurai->GetState() != T::kState_WindowLeap && waited < 4 * 60) {
            kit.Frames(1);
            ++waited;
            if (samurai->GetState() == T::kState_WindowWait) {
                EXPECT_NEAR(samurai->GetPosition().y, hangY, 1e-3f) << "it hangs without gravity";
                EXPECT_FALSE(samurai->GetAnim()->IsVisible());
            }
        }
        const T::WindowRow& row = T::kWindows[index];
        EXPECT_NEAR(waited * EnemyTestKit::kFrame, 1.75f + row.extraWait, 2.5f * EnemyTestKit::kFrame) << index;
        EXPECT_EQ(samurai->GetShardBursts(), index == 2 ? 0 : 1) << index << ": window 2 bursts without glass";
        EXPECT_TRUE(samurai->GetAnim()->IsVisible());
        f32 inState = 0.0f;
        while (samurai->GetState() == T::kState_WindowLeap && inState < 8.0f) {
            inState = samurai->GetStateComponent().GetTimeInState();
            kit.Frames(1);
        }
        EXPECT_EQ(samurai->GetState(), T::kState_BlobIdle) << index << ": it starts fighting";
        EXPECT_TRUE(samurai->IsFacingRight()) << index;
        EXPECT_GE(inState + EnemyTestKit::kFrame * 1.5f, row.landPause) << index;
        if (row.landPause == 0.0f) {
            EXPECT_LT(inState, 1.5f) << "window 5 fights the moment it lands";
        }
    }
}

TEST_F(TospelTest, AWindowNumberOutsideTheTablesIsNoWindow) {
    tbLogCapture log;
    for (const char* index : {"7", "-1"}) {
        T* samurai = Samurai({{"windowBreakIndex", index}});
        EXPECT_EQ(samurai->GetWindowBreakIndex(), 0) << index;
        EXPECT_NE(FirstState(samurai), T::kState_WindowWait) << index;
        Remove(samurai);
    }
    EXPECT_TRUE(log.Contains("windowBreakIndex")) << log.Text();
}

}  // namespace

}  // namespace TospelTests
