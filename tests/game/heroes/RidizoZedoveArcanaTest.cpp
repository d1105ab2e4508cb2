// The alchemist's arcana in a screen shaped like the devove gym: the magic rules of the relic
// slot, each special bomb, drink, the vat and both staves, the drinks' lasting effects, and
// the potion he loses when hurt while drinking.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DevoveBombKit.h"
#include "ObjectSoundLog.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "framework/DevoveItemTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DevoveBombManager.h"
#include "heroes/DevovePotionDrop.h"
#include "heroes/RidizoZedove.h"
#include "heroes/RidizoZedoveBomb.h"
#include "heroes/RidizoZedoveVat.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleDevoveHero.h"
#include "tbTestFrame.h"

namespace RidizoZedoveArcanaTests {

namespace {

using R = RidizoZedove;

/// The hero with the player base's no-cost byte in reach.
class TestAlchemist : public R {
public:
    using R::R;
    void SetFreeMagic(bool on) { m_freeMagic = on; }
};

class ArcanaGym {
public:
    ArcanaGym() {
        m_screen = DevoveBombKit::MakeGym();
        std::string error;
        EXPECT_TRUE(tbSampleDevoveHero::Write(".", &error)) << error;
        g_saveSlot.uPlayerType = 1;
        g_sessionManager.SetFlagsActive(true);
        ObjectSoundLog::Start();
    }
    ~ArcanaGym() {
        ObjectSoundLog::Stop();
        g_sessionManager.ClearFlags();
    }
    /// A hero standing at x in the armour with the arcana equipped (0: none) and owned.
    TestAlchemist* Hero(int32 arcana, int32 armour = R::kArmour_Normal, f32 x = 0.0f, f32 y = 1.0f) {
        g_saveSlot.uPlayerArmor = uint32(armour);
        const uint32 loadout[4] = {70, 82, 76, 88};
        for (int32 i = 0; i < 4; ++i) {
            DevoveItemTable::SetOwnedInCurrentSave(int32(loadout[i]));
            g_saveSlot.rPlayerEquipment[i] = loadout[i];
        }
        if (arcana) DevoveItemTable::SetOwnedInCurrentSave(arcana);
        g_saveSlot.rPlayerEquipment[4] = uint32(arcana);
        auto* hero = new TestAlchemist(&m_screen->Env(), nullptr, tbVector3(x, y, 0.0f), 1.0f, 0);
        m_screen->Env().AddActor(hero);
        m_watch = std::make_unique<tbActorWatch>(hero);
        hero->RequestPlayerState(Player::kPlayerState_Fall);
        Frames(40);
        ObjectSoundLog::Clear();
        return hero;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame(kFrame);
    }
    /// Uses the arcana and runs the frame that enters its state.
    void Use(R* hero) {
        hero->UseSubWeapon(0);
        Frames(1);
    }
    /// Runs until the hero leaves the state (at most `seconds`).
    void RunOut(R* hero, int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f) && hero->GetPlayerState() == state; ++i) Frames(1);
    }
    ObjectTestScreen& Screen() { return *m_screen; }
    gkEnv& Env() { return m_screen->Env(); }
    template <class T>
    int32 Count() {
        return tbRootChildren::CountLiveOfClass<T>(Env());
    }
    template <class T>
    T* Find() {
        return tbRootChildren::FirstOfClass<T>(Env());
    }

private:
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    std::unique_ptr<tbActorWatch> m_watch;
};

}  // namespace

TEST(RidizoZedoveArcanaTest, UseSpendsRefusesAndStartsRefills) {
    ArcanaGym gym;
    enum Free { kPaid, kSessionFree, kNoCostByte };
    const struct {
        int32 item;
        int32 magic;
        bool refilling;
        int32 armour;
        Free free;
        int32 state;  // 0: nothing starts
        int32 magicAfter;
        f32 timer;
        bool refused;
        bool refillAfter;
    } cases[] = {
        {93, 50, false, 1, kPaid, R::kState_BigBomb, 25, 1.8f, false, false},
        {94, 50, false, 1, kPaid, R::kState_SmokeBomb, 0, -1.8f, false, true},
        {94, 50, false, 6, kPaid, R::kState_SmokeBomb, 25, 1.8f, false, false},
        {96, 60, false, 1, kPaid, R::kState_Vat, 0, -1.8f, false, true},
        {97, 26, false, 1, kPaid, R::kState_Shine, 1, 1.8f, false, false},
        {99, 30, false, 6, kPaid, R::kState_Leech, 5, 1.8f, false, false},
        {100, 0, false, 1, kPaid, 0, 0, 0.0f, true, false},
        {101, 40, true, 1, kPaid, 0, 40, 0.0f, true, true},
        {98, 10, false, 1, kSessionFree, R::kState_Berserker, 10, 1.8f, false, false},
        {98, 0, false, 1, kSessionFree, R::kState_Berserker, 0, -1.8f, false, true},
        {95, 30, false, 1, kNoCostByte, R::kState_FishBomb, 30, 1.8f, false, false},
        {0, 30, false, 1, kPaid, 0, 30, 0.0f, false, false},
        {42, 30, false, 1, kPaid, 0, 30, 0.0f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " magic " << c.magic << " armour " << c.armour);
        g_sessionManager.ClearFlags();
        g_sessionManager.SetFlagsActive(true);
        TestAlchemist* hero = gym.Hero(c.item, c.armour);
        if (c.free == kSessionFree) g_sessionManager.SetFlag(R::FindArcana(c.item)->freeFlag, true);
        hero->SetFreeMagic(c.free == kNoCostByte);
        hero->SetMagic(c.magic);
        if (c.refilling) hero->StartRefill();
        const f32 timerBefore = hero->GetMagicRegenTimer();
        hero->UseSubWeapon(0);
        EXPECT_EQ(hero->GetMagic(), c.magicAfter);
        if (c.state != 0) {
            EXPECT_EQ(hero->GetState().GetPendingState(), c.state);
            EXPECT_FLOAT_EQ(hero->GetMagicRegenTimer(), c.timer);
        } else {
            EXPECT_FALSE(hero->GetState().IsStatePending());
            EXPECT_FLOAT_EQ(hero->GetMagicRegenTimer(), timerBefore);
        }
        EXPECT_EQ(hero->IsRefilling(), c.refillAfter);
        gym.Frames(1);
        EXPECT_EQ(ObjectSoundLog::Count(R::kSound_ArcanaRefused), c.refused ? 1 : 0);
        if (c.refused) {
            hero->UseSubWeapon(0);
            gym.Frames(1);
            EXPECT_LE(ObjectSoundLog::Count(R::kSound_ArcanaRefused), 2);
            EXPECT_FLOAT_EQ(hero->GetHorizontalSpeed(), 0.0f);
        }
        hero->SetFlag(tbActor::kFlag_DestroyPending);
        gym.Frames(1);
    }
}

TEST(RidizoZedoveArcanaTest, TheHudAsksWhetherTheArcanaEmptiesTheMeter) {
    ArcanaGym gym;
    TestAlchemist* hero = gym.Hero(97);
    const struct {
        int32 magic;
        bool empties;
    } cases[] = {{26, false}, {25, true}, {10, true}};
    for (const auto& c : cases) {
        hero->SetMagic(c.magic);
        EXPECT_EQ(hero->CanArcanaEmptyMagic(), c.empties) << c.magic;
    }
    g_saveSlot.rPlayerEquipment[4] = 0;
    hero->SetMagic(0);
    EXPECT_TRUE(hero->CanArcanaEmptyMagic()) << "no arcana costs 0, which empties an empty meter";
    EXPECT_EQ(hero->GetArcanaCost(), 0);
}

TEST(RidizoZedoveArcanaTest, SpecialBombsAreThrownUncounted) {
    ArcanaGym gym;
    const struct {
        int32 item;
        int32 state;
        f32 vx, vy;
    } cases[] = {{93, R::kState_BigBomb, 13.5f, 24.0f},
                 {94, R::kState_SmokeBomb, 5.0f, 0.0f},
                 {95, R::kState_FishBomb, 4.0f, 18.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        R* hero = gym.Hero(c.item);
        hero->SetMagic(100);
        gym.Use(hero);
        EXPECT_EQ(hero->GetPlayerState(), c.state);
        RidizoZedoveBomb* bomb = nullptr;
        for (int32 i = 0; i < 30 && !bomb; ++i) {
            gym.Frames(1);
            bomb = gym.Find<RidizoZedoveBomb>();
        }
        ASSERT_NE(bomb, nullptr) << "the bomb leaves at the throw node";
        EXPECT_EQ(hero->GetBombManager()->CountLive(0), 0) << "special bombs are not the manager's";
        EXPECT_EQ(gym.Count<RidizoZedoveBomb>(), 1);
        gym.RunOut(hero, c.state, 2.0f);
        EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
        hero->SetFlag(tbActor::kFlag_DestroyPending);
        bomb->SetFlag(tbActor::kFlag_DestroyPending);
        gym.Frames(1);
    }
}

TEST(RidizoZedoveArcanaTest, ShineDrinkStartsTheDash) {
    ArcanaGym gym;
    R* hero = gym.Hero(97);
    hero->SetMagic(100);
    gym.Use(hero);
    ASSERT_EQ(hero->GetPlayerState(), R::kState_Shine);
    EXPECT_EQ(ObjectSoundLog::Count(575), 1);
    EXPECT_FLOAT_EQ(hero->GetGravityNow(), 0.0f);
    gym.Frames(10);
    EXPECT_FALSE(hero->IsDashing()) << "the dash starts at 0.2333 s";
    gym.Frames(6);
    EXPECT_TRUE(hero->IsDashing());
    EXPECT_EQ(ObjectSoundLog::Count(200), 1);
    gym.Frames(2);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Run) << "on the ground the dash runs";
    EXPECT_NE(hero->GetGravityNow(), 0.0f) << "the exit restores gravity";
    gym.Frames(60);
    EXPECT_FALSE(hero->IsDashing()) << "the dash lasts its one second";
    EXPECT_FLOAT_EQ(hero->GetDashTimer(), 0.0f);
}

TEST(RidizoZedoveArcanaTest, BerserkerAndLeechLastAndEnd) {
    ArcanaGym gym;
    const struct {
        int32 item;
        int32 state;
        int32 longFlag;
        f32 drink;
        f32 lasting;
    } cases[] = {{98, R::kState_Berserker, -1, 0.5333f, 7.5f},
                 {98, R::kState_Berserker, 177, 0.5333f, 15.0f},
                 {99, R::kState_Leech, -1, 1.0f, 7.5f},
                 {99, R::kState_Leech, 178, 1.0f, 15.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " flag " << c.longFlag);
        g_sessionManager.ClearFlags();
        g_sessionManager.SetFlagsActive(true);
        if (c.longFlag >= 0) g_sessionManager.SetFlag(c.longFlag, true);
        R* hero = gym.Hero(c.item);
        hero->SetMagic(100);
        gym.Use(hero);
        ASSERT_EQ(hero->GetPlayerState(), c.state);
        gym.RunOut(hero, c.state, 2.0f);
        EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
        gym.Frames(1);
        const f32 left = c.item == 98 ? hero->GetBerserkerTime() : hero->GetLeechTime();
        EXPECT_NEAR(left, c.lasting, 0.05f);
        EXPECT_EQ(ObjectSoundLog::Count(563), 1);
        if (c.item == 99) {
            EXPECT_TRUE(gym.Env().IsLeechActive());
            // Equipping another arcana ends it at once.
            g_saveSlot.rPlayerEquipment[4] = 97;
            gym.Frames(1);
            EXPECT_FALSE(gym.Env().IsLeechActive());
            EXPECT_FLOAT_EQ(hero->GetLeechTime(), 0.0f);
        } else {
            g_saveSlot.rPlayerEquipment[4] = 97;
            gym.Frames(1);
            EXPECT_FLOAT_EQ(hero->GetBerserkerTime(), 0.0f);
        }
        EXPECT_EQ(ObjectSoundLog::Count(564), 1);
        hero->SetFlag(tbActor::kFlag_DestroyPending);
        gym.Frames(1);
    }
}

TEST(RidizoZedoveArcanaTest, AHurtWhileDrinkingLeechDropsThePotion) {
    ArcanaGym gym;
    for (const int32 item : {99, 98}) {
        SCOPED_TRACE(item);
        R* hero = gym.Hero(item);
        hero->SetMagic(100);
        gym.Use(hero);
        gym.Frames(5);
        hero->RequestPlayerState(Player::kPlayerState_Hurt);
        gym.Frames(1);
        EXPECT_EQ(gym.Count<DevovePotionDrop>(), item == 99 ? 1 : 0);
        gym.Frames(120);
        EXPECT_EQ(gym.Count<DevovePotionDrop>(), 0) << "the bottle shatters on the floor";
        hero->SetFlag(tbActor::kFlag_DestroyPending);
        gym.Frames(1);
    }
}

TEST(RidizoZedoveArcanaTest, SmokeCoverProtectsThenRestoresThePalette) {
    ArcanaGym gym;
    for (const bool longer : {false, true}) {
        SCOPED_TRACE(longer);
        g_sessionManager.SetFlag(180, longer);
        R* hero = gym.Hero(94);
        const int32 palette = hero->GetPaletteIndex();
        hero->StartSmokeCover();
        const f32 total = longer ? 4.5f : 1.5f;
        EXPECT_FLOAT_EQ(hero->GetSmokeTimer(), total);
        EXPECT_FLOAT_EQ(hero->GetInvulnerability(), total);
        gym.Frames(2);
        EXPECT_EQ(hero->GetPaletteIndex(), 7);
        gym.Frames(int32((total - 0.2f) * 60.0f));
        EXPECT_EQ(hero->GetPaletteIndex(), 8) << "the last 0.2667 s";
        EXPECT_EQ(ObjectSoundLog::Count(319), 1);
        gym.Frames(20);
        EXPECT_FLOAT_EQ(hero->GetSmokeTimer(), 0.0f);
        EXPECT_EQ(hero->GetPaletteIndex(), palette);
        EXPECT_EQ(ObjectSoundLog::Count(318), 1);
        hero->SetFlag(tbActor::kFlag_DestroyPending);
        gym.Frames(1);
    }
}

TEST(RidizoZedoveArcanaTest, VatArcanaReplacesTheOldVatAndVaults) {
    ArcanaGym gym;
    TestAlchemist* hero = gym.Hero(96);
    hero->SetFreeMagic(true);
    std::unique_ptr<tbActorWatch> first;
    for (int32 round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        gym.Use(hero);
        ASSERT_EQ(hero->GetPlayerState(), R::kState_Vat);
        f32 highest = 0.0f;
        for (int32 i = 0; i < 20; ++i) {
            gym.Frames(1);
            highest = std::fmax(highest, hero->GetBodyVelocity().y);
        }
        ASSERT_NE(hero->GetBombManager()->GetVat(), nullptr);
        EXPECT_GT(highest, 15.0f) << "the vault jumps at 22";
        if (round == 0) first = std::make_unique<tbActorWatch>(hero->GetBombManager()->GetVat());
        if (round == 1) {
            EXPECT_TRUE(first->IsLeaving()) << "the new vat replaces the old one";
        }
        gym.RunOut(hero, R::kState_Vat, 3.0f);
        gym.Frames(60);
    }
    EXPECT_LE(gym.Count<RidizoZedoveVat>(), 1) << "the first vat was removed";
}

TEST(RidizoZedoveArcanaTest, SurgingStaffRisesWithSparksAndPausesOnAHit) {
    ArcanaGym gym;
    R* hero = gym.Hero(100);
    hero->SetMagic(100);
    gym.Use(hero);
    ASSERT_EQ(hero->GetPlayerState(), R::kState_SurgingStaff);
    EXPECT_TRUE(hero->GetCombat().GetAttackData().HasFlags(0x100000u)) << "the intro's start flag";
    const f32 y0 = hero->GetPosition().y;
    gym.Frames(10);
    EXPECT_FALSE(hero->GetCombat().GetAttackData().HasFlags(0x100000u)) << "the rise drops it";
    gym.Frames(10);
    EXPECT_GT(hero->GetPosition().y, y0 + 1.0f);
    EXPECT_GT(hero->GetStaffSparkCount(), 0);
    hero->OnAttackLanded(nullptr, 0x2u);
    EXPECT_FLOAT_EQ(hero->GetStaffRiseDelay(), 1.0f / 15.0f);
    EXPECT_TRUE(hero->IsStaffFinished());
    gym.Frames(1);
    EXPECT_FLOAT_EQ(hero->GetBodyVelocity().y, 0.0f) << "the rise holds during the pause";
    gym.RunOut(hero, R::kState_SurgingStaff, 4.0f);
    EXPECT_NE(hero->GetPlayerState(), R::kState_SurgingStaff);
}

TEST(RidizoZedoveArcanaTest, BladedStaffStepsThroughItsFourSlashes) {
    ArcanaGym gym;
    R* hero = gym.Hero(101);
    for (int32 i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        hero->SetMagic(100);
        gym.Use(hero);
        ASSERT_EQ(hero->GetPlayerState(), R::kState_BladedStaff);
        EXPECT_EQ(hero->GetBladedStaffStep(), i % 4);
        const std::string name = "bladedStaff" + std::to_string(i % 4 + 1);
        EXPECT_TRUE(hero->GetAnim()->IsPlaying(name.c_str()));
        EXPECT_TRUE(hero->GetCombat().IsAttackEnabled());
        gym.Frames(4);
        EXPECT_GE(gym.Count<AnimEffect>(), 1) << "the slash at the \"effect\" node";
        gym.RunOut(hero, R::kState_BladedStaff, 2.0f);
        gym.Frames(30);
    }
    // Off the ground the air form rises a little and ends in a fall.
    hero->SetPosition(tbVector3(0.0f, 8.0f, 0.0f), true);
    hero->RequestPlayerState(Player::kPlayerState_Fall);
    gym.Frames(2);
    hero->SetMagic(100);
    gym.Use(hero);
    EXPECT_EQ(hero->GetPlayerState(), R::kState_BladedStaffAir);
    gym.RunOut(hero, R::kState_BladedStaffAir, 2.0f);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Fall);
}

TEST(RidizoZedoveArcanaTest, ThePotionFliesUnderItsOwnGravityAndShattersOnContact) {
    ArcanaGym gym;
    for (const f32 direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction);
        auto* bottle = new DevovePotionDrop(&gym.Env(), nullptr, tbVector3(0.0f, 6.0f, 0.0f), direction);
        gym.Env().AddActor(bottle);
        tbActorWatch watch(bottle);
        gym.Frames(2);
        ASSERT_NE(bottle->GetBody(), nullptr);
        const f32 x0 = bottle->GetPosition().x;
        const tbVector3 v0 = bottle->GetBody()->GetVelocity();
        gym.Frames(6);
        ASSERT_FALSE(watch.IsLeaving());
        const tbVector3 v1 = bottle->GetBody()->GetVelocity();
        EXPECT_FLOAT_EQ(v1.x, direction * 5.0f);
        EXPECT_NEAR(v0.y, 22.0f - 64.0f * 2.0f * kFrame, 0.05f);
        EXPECT_NEAR(v1.y - v0.y, -64.0f * 6.0f * kFrame, 0.05f) << "its own gravity, not the level's";
        EXPECT_NEAR(bottle->GetPosition().x - x0, direction * 5.0f * 6.0f * kFrame, 0.02f);
        for (int32 i = 0; i < 120 && !watch.IsLeaving(); ++i) gym.Frames(1);
        EXPECT_TRUE(watch.IsDeleted() || watch.IsLeaving()) << "shattered on the floor";
        EXPECT_EQ(ObjectSoundLog::Count(DevovePotionDrop::kSound_Shatter), direction > 0.0f ? 1 : 2);
    }
    {
        // Its first frame carries it one frame's travel, so it tops out 22 x 22 / (2 x 64) above
        // where it was dropped.
        auto* bottle = new DevovePotionDrop(&gym.Env(), nullptr, tbVector3(0.0f, 6.0f, 0.0f), 1.0f);
        gym.Env().AddActor(bottle);
        tbActorWatch watch(bottle);
        ASSERT_NE(bottle->GetBody(), nullptr);
        const f32 start = bottle->GetBody()->GetPosition().y;
        f32 first = 0.0f, apex = 0.0f;
        for (int32 i = 0; i < 40 && !watch.IsLeaving(); ++i) {
            gym.Frames(1);
            const f32 rise = bottle->GetBody()->GetPosition().y - start;
            if (i == 0) first = rise;
            apex = std::max(apex, rise);
        }
        EXPECT_NEAR(first, 22.0f * kFrame - 32.0f * kFrame * kFrame, 1e-3f);
        EXPECT_NEAR(apex, 22.0f * 22.0f / 128.0f, 0.005f);
    }
    // Against a wall it breaks in its first frame.
    auto* bottle =
        new DevovePotionDrop(&gym.Env(), nullptr, tbVector3(DevoveBombKit::kBlockLeft - 0.45f, 0.6f, 0.0f), 1.0f);
    gym.Env().AddActor(bottle);
    tbActorWatch watch(bottle);
    gym.Frames(1);
    EXPECT_TRUE(watch.IsDeleted() || watch.IsLeaving());
}

namespace {
using RidizoZedoveArcanaGymTest = SampleGameTest;
}  // namespace

TEST_F(RidizoZedoveArcanaGymTest, TheAlchemistSpendsMagicInTheDevoveGym) {
    g_saveSlot.uPlayerType = 1;
    DevoveItemTable::SetOwnedInCurrentSave(93);
    g_saveSlot.rPlayerEquipment[4] = 93;
    BuildHeroes();
    Enter(GAMESTATE_DEVOVE_GYM, 20, kFrame);
    gkEnv* env = Screen();
    ASSERT_NE(env, nullptr);
    ASSERT_NE(env->GetPlayer(0), nullptr) << m_log.Text();
    auto* hero = dynamic_cast<R*>(env->GetPlayer(0)->GetActor());
    ASSERT_NE(hero, nullptr);
    tbActorWatch watch(hero);
    const auto frames = [this](int32 n) {
        for (int32 i = 0; i < n; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
        }
    };
    for (int32 i = 0; i < 240 && hero->GetPlayerState() != Player::kPlayerState_Idle; ++i) frames(1);
    ASSERT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
    const int32 full = hero->GetMagic();
    ASSERT_GT(full, 25);
    // Up held with the attack button uses the relic slot's arcana.
    m_input.Key(SDL_SCANCODE_W, true);
    frames(1);
    m_input.Key(SDL_SCANCODE_J, true);
    frames(1);
    m_input.Key(SDL_SCANCODE_J, false);
    m_input.Key(SDL_SCANCODE_W, false);
    frames(1);
    EXPECT_EQ(hero->GetPlayerState(), R::kState_BigBomb);
    EXPECT_EQ(hero->GetMagic(), full - 25);
    frames(60);
    EXPECT_FALSE(watch.IsLeaving());
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
}

TEST(RidizoZedoveBurstTest, ALaunchCyclesTheSpritesPaletteOnTheBurstsTime) {
    ArcanaGym gym;
    R* hero = gym.Hero(0);
    EXPECT_EQ(hero->GetAnim()->GetRenderObject().m_paletteCyclePhase, 0.0f);
    hero->RequestPlayerState(R::kState_Launched);
    gym.Frames(6);
    ASSERT_EQ(hero->GetPlayerState(), int32(R::kState_Launched));
    EXPECT_GT(hero->GetAnimPaletteTime(), 0.0f);
    EXPECT_EQ(hero->GetAnim()->GetRenderObject().m_paletteCyclePhase, hero->GetAnimPaletteTime());
}

}  // namespace RidizoZedoveArcanaTests
