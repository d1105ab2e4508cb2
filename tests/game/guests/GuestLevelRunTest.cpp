// The guest levels as the sample data builds them: the rappel challenge's chasm layer scrolls up
// and its waves come in; the course challenge's background scrolls left past the bikes; the
// fort's ship drops the boss's three guests.
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackShape.h"
#include "combat/DefenseShape.h"
#include "framework/GameStateTable.h"
#include "framework/HudHint.h"
#include "guests/BrakkleBike.h"
#include "objects/LevelObjectUtil.h"
#include "render/tbRenderTarget.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "app/tbGameFlow.h"
#include "bosses/GigaRirirBoss.h"
#include "guests/BrakkleBikeManager.h"
#include "guests/BrakkleBikeObject.h"
#include "guests/BrakkleBoss.h"
#include "guests/BrakkleRappel.h"
#include "guests/BrakkleRappelManager.h"
#include "guests/PlayerBike.h"
#include "guests/PlayerRappel.h"
#include "framework/SaveData.h"
#include "framework/gkWorld.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "minigames/ChallengeManager.h"
#include "minigames/ChallengeTable.h"
#include "player/GrindRail.h"
#include "player/Player.h"
#include "player/RailListener.h"
#include "enemies/FlyingRat.h"
#include "scene/tbActor.h"
#include "text/tbTextComponent.h"
#include "tbGLTestContext.h"
#include "tbSampleGuestLevels.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerAutoScroll.h"
#include "world/tbLayerAutoScrollManager.h"

namespace GuestLevelRunTests {

class GuestLevelRunTest : public SampleGameTest {
protected:
    /// The level's first scroller above the room's middle (the chasm's) or below it (the course's).
    static const tbLayerAutoScroll* Scroller(bool upper) {
        if (!tbLayerAutoScrollManager::Exists()) return nullptr;
        const tbLayerAutoScrollManager* list = tbLayerAutoScrollManager::GetInstance();
        for (tbActor* actor = list->GetFirst(); actor;) {
            auto* scroller = static_cast<tbLayerAutoScroll*>(actor);
            if ((scroller->GetPosition().y > 0.0f) == upper) return scroller;
            actor = list->GetNext(&scroller->GetScrollNode());
        }
        return nullptr;
    }

    /// Enters the course challenge and steps until its rider has control (with `underWay`, also
    /// until the course scrolls); null, with the failure noted, when that never comes.
    PlayerBike* RiderInControl(bool underWay, BrakkleBikeManager** course) {
        Enter(GAMESTATE_CHALLENGE_BR_QUORN, 60, kFrameStep);
        *course = BrakkleBikeManager::GetInstance();
        if (!*course) {
            ADD_FAILURE() << "no course: " << m_log.Text();
            return nullptr;
        }
        gkEnv* screen = LevelObjectUtil::GetGameplayScreen((*course)->GetEnv());
        auto* rider = dynamic_cast<PlayerBike*>(screen->GetPlayer(0));
        if (!rider) {
            ADD_FAILURE() << "no bike rider";
            return nullptr;
        }
        const auto ready = [&]() { return rider->HasControl() && (!underWay || (*course)->GetScrollSpeed() <= -1.0f); };
        for (int32 i = 0; i < 10 * 60 && !ready(); ++i) StepFrames(1);
        if (!rider->HasControl()) {
            ADD_FAILURE() << "the course is never under way";
            return nullptr;
        }
        return rider;
    }

    /// The keys of one frame of play.
    struct Keys {
        bool up = false, down = false, left = false, right = false, jump = false, strike = false;
    };

    /// A rider who keeps to the course's left edge, facing right: the guest rider swipes only
    /// ahead of himself, so from behind him the bike rams him in his lane. A ramp draws the bike
    /// to its lane, a domino on the bike's lane is jumped, a bouncer is met on the bottom lane
    /// with the ram, and the bike holds its lane while a domino passes beside it.
    static Keys RideKeys(const PlayerBike& bike, const BrakkleBikeManager& course, int32 frame) {
        Keys keys;
        const tbVector3 floor = bike.GetFloorPoint();
        const f32 speed = std::max(20.0f, std::fabs(course.GetScrollSpeed()));
        const bool pulse = frame % 6 < 2;
        f32 wantY = floor.y;
        bool ramp = false, bouncer = false, hold = false;
        const BrakkleBike* guest = BrakkleBike::GetInstance();
        const int32 guestState = guest ? guest->GetState() : -1;
        if (guestState == BrakkleBike::kState_Ride || guestState == BrakkleBike::kState_Swipe ||
            guestState == BrakkleBike::kState_Jump) {
            wantY = guest->GetPosition().y;
            const f32 ahead = guest->GetPosition().x - bike.GetPosition().x;
            keys.strike = ahead > 0.0f && ahead < 4.5f && std::fabs(wantY - floor.y) < 0.6f && pulse;
        }
        for (tbActor* actor :
             FindAll(LevelObjectUtil::GetGameplayScreen(course.GetEnv()), BrakkleBikeObject::kTypeKey)) {
            const auto* object = static_cast<const BrakkleBikeObject*>(actor);
            const f32 dx = object->GetPosition().x - floor.x, dy = object->GetPosition().y - floor.y;
            if (dx < -1.0f) continue;
            if (object->GetKind() == BrakkleBikeObject::kKind_Bouncer && dx < 16.0f) {
                bouncer = true;
                keys.strike = keys.strike || (dx < 4.0f && pulse);
            }
            if (object->IsRamp()) {
                if (!ramp) wantY = object->GetPosition().y;
                ramp = true;
                continue;
            }
            if (!object->IsScrolling()) continue;
            if (object->GetKind() == BrakkleBikeObject::kKind_GoalPost && !ramp) wantY = object->GetPosition().y;
            if (object->GetKind() > BrakkleBikeObject::kKind_WideDomino) continue;
            if (std::fabs(dy) >= PlayerBike::kLaneHalfHeight + object->GetBandHalfHeight() + 0.5f) {
                hold = hold || (dx < 8.0f && bike.GetHeight() < PlayerBike::kClearLow);
                continue;
            }
            const f32 lead = object->GetKind() == BrakkleBikeObject::kKind_TallDomino ? 0.45f : 0.3f;
            keys.jump =
                keys.jump || (object->GetKind() != BrakkleBikeObject::kKind_FloatingDomino && dx / speed < lead);
        }
        if (bouncer && !ramp) wantY = course.GetLaneY(BrakkleBikeManager::kLane_Bottom);
        if (ramp) hold = false;
        keys.up = !hold && wantY > floor.y + 0.25f;
        keys.down = !hold && wantY < floor.y - 0.25f;
        keys.left = bike.GetPosition().x > -16.8f;
        keys.right = !keys.left && !bike.IsFacingRight();
        return keys;
    }

    /// The hanging hero keeps level with the rappeller and slashes.
    static Keys RappelKeys(const Player& hero, const tbActor& rival, int32 frame) {
        Keys keys;
        const f32 dy = rival.GetPosition().y - hero.GetPosition().y;
        keys.up = dy > 0.3f;
        keys.down = dy < -0.3f;
        keys.strike = frame % 8 < 2;
        return keys;
    }

    /// The hero on foot leaps over the guest boss while the boss strikes toward him, closes in
    /// on his foe (the guest the boss summons while he hangs there, else the boss) otherwise and
    /// strikes from close by.
    static Keys FootKeys(const Player& hero, const BrakkleBoss& boss, const tbActor& foe, int32 frame) {
        Keys keys;
        const f32 dx = foe.GetPosition().x - hero.GetPosition().x;
        const int32 state = boss.GetState();
        const bool strikes = state == BrakkleBoss::kState_Punch || state == BrakkleBoss::kState_BigBoot ||
                             state == BrakkleBoss::kState_RamHorns || state == BrakkleBoss::kState_Dash ||
                             state == BrakkleBoss::kState_ElbowDrop || state == BrakkleBoss::kState_Jump ||
                             state == BrakkleBoss::kState_MorphLeap;
        const bool facesHero = (dx < 0.0f) == boss.IsFacingRight();
        keys.right = dx > 0.0f;
        keys.left = dx < 0.0f;
        if (strikes && facesHero && std::fabs(dx) < 8.0f) {
            keys.jump = hero.IsOnGround() ? frame % 4 < 2 : true;
        } else if (std::fabs(dx) > 3.0f) {
            keys.jump = !hero.IsOnGround();
        } else {
            const bool facing = (dx > 0.0f) == hero.IsFacingRight();
            keys.right = keys.right && !facing;
            keys.left = keys.left && !facing;
            keys.strike = frame % 8 < 2;
        }
        return keys;
    }

    /// Where a rail is drawn to on the right: the right edge of its last piece's picture. A
    /// player sees the rail's end there, and nowhere else.
    static f32 DrawnEnd(const GrindRail& rail) {
        f32 end = rail.GetPosition().x;
        for (int32 i = 0; i < rail.GetPieceCount(); ++i) {
            const tbAnimComponent* piece = rail.GetPieceAnim(i);
            const f32* bounds = piece->GetRenderObject().m_bounds;
            const f32 right = bounds[tbRenderObject::kBounds_CentreX] + bounds[tbRenderObject::kBounds_HalfWidth];
            end = std::max(end, rail.GetPosition().x + piece->GetOffset().x + right * kPixelsToUnits);
        }
        return end;
    }

    /// The reaper on the giant acolyte's course: he jumps, holding the key through the rise, as
    /// the rail he rides is seen to end with nothing laid after it in his lane; he speeds the ride
    /// with Right until the giant is within a slash; he slashes while he rides.
    static Keys CourseKeys(Player& hero, const GigaRirirBoss& giant, gkEnv* screen, int32 frame) {
        constexpr int32 kRailGrind = 115, kJump = 6;
        constexpr f32 kLead = 2.0f, kReach = 5.0f;
        Keys keys;
        keys.right = giant.GetPosition().x - hero.GetPosition().x > kReach;
        const GrindRail* rail = hero.GetRailListener().GetRail();
        if (hero.GetPlayerState() == kJump) keys.jump = true;
        if (hero.GetPlayerState() != kRailGrind || !rail || !rail->HasSegments()) return keys;
        keys.strike = frame % 12 < 2;
        const tbVector3 end = rail->GetSegments().back().m_p3;
        if (hero.GetPosition().x < DrawnEnd(*rail) - kLead) return keys;
        for (tbListNode* n = screen->GetRegistry(gkEnv::kRegistry_GrindRails).GetHead(); n; n = n->GetNext()) {
            const GrindRail* next = n->Get<GrindRail>();
            if (next == rail || !next->HasSegments() || next->GetLaneId() != rail->GetLaneId()) continue;
            const tbVector3 start = next->GetSegments().front().m_p0;
            if (std::fabs(start.x - end.x) < 0.05f && std::fabs(start.y - end.y) < 0.05f) return keys;
        }
        keys.jump = true;
        keys.strike = false;
        return keys;
    }

    /// The keys for whichever hero the challenge has put in play this frame.
    static Keys KeysFor(gkEnv* screen, int32 frame) {
        auto* hero = screen ? dynamic_cast<Player*>(screen->GetPlayer(0)) : nullptr;
        if (!hero) return {};
        if (const GigaRirirBoss* giant = GigaRirirBoss::GetInstance()) {
            if (!giant->IsFightStarted() || GigaRirirBoss::IsOutroState(giant->GetState())) return {};
            return CourseKeys(*hero, *giant, screen, frame);
        }
        if (const auto* bike = dynamic_cast<const PlayerBike*>(hero)) {
            const BrakkleBikeManager* course = BrakkleBikeManager::GetInstance();
            return course ? RideKeys(*bike, *course, frame) : Keys{};
        }
        if (dynamic_cast<const PlayerRappel*>(hero)) {
            const BrakkleRappel* rival = BrakkleRappel::GetInstance();
            return rival ? RappelKeys(*hero, *rival, frame) : Keys{};
        }
        const BrakkleBoss* boss = BrakkleBoss::GetInstance();
        if (!boss || boss->GetState() == BrakkleBoss::kState_Defeat) return {};
        const tbActor* summoned = BrakkleRappel::GetInstance();
        return FootKeys(*hero, *boss, summoned ? *summoned : *boss, frame);
    }

    void Hold(const Keys& keys) {
        m_input.Key(SDL_SCANCODE_UP, keys.up);
        m_input.Key(SDL_SCANCODE_DOWN, keys.down);
        m_input.Key(SDL_SCANCODE_LEFT, keys.left);
        m_input.Key(SDL_SCANCODE_RIGHT, keys.right);
        m_input.Key(SDL_SCANCODE_SPACE, keys.jump);
        m_input.Key(SDL_SCANCODE_J, keys.strike);
    }
};

TEST_F(GuestLevelRunTest, TheRappelChallengeScrollsTheChasmAndReleasesItsWaves) {
    BuildHeroes();
    Enter(GAMESTATE_CHALLENGE_BR_VELL, 60, kFrameStep);
    BrakkleRappelManager* section = BrakkleRappelManager::GetInstance();
    ASSERT_NE(section, nullptr) << m_log.Text();
    for (int32 i = 0; i < 900 && section->GetReadIndex() < 2; ++i) StepFrames(1);
    EXPECT_EQ(section->GetScrollerCount(), 1) << "the chasm's scroller is kept, the course's is not";
    EXPECT_GE(section->GetReadIndex(), 2) << m_log.Text();
    const tbLayerAutoScroll* chasm = Scroller(true);
    ASSERT_NE(chasm, nullptr);
    EXPECT_GT(chasm->GetSpeed().y, 0.0f);
    EXPECT_FALSE(m_log.Contains("has no scroller")) << m_log.Text();
}

TEST_F(GuestLevelRunTest, TheCourseChallengeScrollsTheBackgroundBelowTheBikes) {
    BuildHeroes();
    Enter(GAMESTATE_CHALLENGE_BR_QUORN, 60, kFrameStep);
    ASSERT_NE(BrakkleBikeManager::GetInstance(), nullptr) << m_log.Text();
    const tbLayerAutoScroll* course = Scroller(false);
    ASSERT_NE(course, nullptr);
    for (int32 i = 0; i < 240 && course->GetSpeed().x == 0.0f; ++i) StepFrames(1);
    EXPECT_LT(course->GetSpeed().x, 0.0f) << m_log.Text();
    EXPECT_EQ(Scroller(true)->GetSpeed().x, 0.0f) << "the chasm's wall stays out of the course";
}

TEST_F(GuestLevelRunTest, EachSectionTellsItsKeysWhenItBeginsAndTheHintGoes) {
    // The chasm, then the bikes: each section's hint shows its own text, with the keys as button
    // tags, from the moment the players can act, and leaves the screen a few seconds later.
    const struct {
        int32 state;
        const char* key;
    } sections[] = {{GAMESTATE_CHALLENGE_BR_VELL, BrakkleRappelManager::kHintKey},
                    {GAMESTATE_CHALLENGE_BR_QUORN, BrakkleBikeManager::kHintKey}};
    LoadMenuAssets();
    BuildHeroes();
    for (const auto& section : sections) {
        SCOPED_TRACE(section.key);
        Enter(section.state, 60, kFrameStep);
        const auto hint = [&]() -> const HudHint* {
            if (section.state == GAMESTATE_CHALLENGE_BR_VELL)
                return BrakkleRappelManager::GetInstance() ? BrakkleRappelManager::GetInstance()->GetHint() : nullptr;
            return BrakkleBikeManager::GetInstance() ? BrakkleBikeManager::GetInstance()->GetHint() : nullptr;
        };
        ASSERT_NE(hint(), nullptr) << m_log.Text();
        for (int32 i = 0; i < 20 * 60 && !hint()->IsShown(); ++i) StepFrames(1);
        ASSERT_TRUE(hint()->IsShown()) << m_log.Text();
        EXPECT_STREQ(hint()->GetShownKey(), section.key);
        const std::string text = hint()->GetText()->GetText();
        EXPECT_NE(text, section.key) << "a real text, not its key";
        EXPECT_NE(text.find("<b menuaction=buttonB>"), std::string::npos) << text;
        EXPECT_FALSE(m_log.Contains("HudHint:")) << m_log.Text();
        for (int32 i = 0; i < int32((HudHint::kShowSeconds + 1.0f) * 60.0f) && hint()->IsShown(); ++i) StepFrames(1);
        EXPECT_FALSE(hint()->IsShown()) << "the hint leaves the course to the players";
    }
}

TEST_F(GuestLevelRunTest, TheFortsShipDropsTheThreeGuestsAsTheBossesOwn) {
    BuildHeroes();
    Enter(GAMESTATE_BR_GROUND, 60, kFrameStep);
    BrakkleBoss* boss = BrakkleBoss::GetInstance();
    ASSERT_NE(boss, nullptr) << m_log.Text();
    for (int32 i = 0; i < 900 && boss->GetState() < BrakkleBoss::kState_Question; ++i) StepFrames(1);
    ASSERT_EQ(boss->GetState(), BrakkleBoss::kState_Question) << m_log.Text();
    for (int32 i = 0; i < BrakkleBoss::kGuestSlots; ++i) {
        auto* guest = dynamic_cast<BrakkleRappel*>(boss->GetDroppedGuest(i));
        ASSERT_NE(guest, nullptr) << i;
        EXPECT_EQ(guest->GetParent(), boss) << i;
        EXPECT_NE(guest->GetState(), BrakkleRappel::kState_ShipDrop) << i << " has landed";
    }
    EXPECT_FLOAT_EQ(boss->GetShip()->GetScale().x, -1.0f);
}

TEST_F(GuestLevelRunTest, TheFortsTalkLeadsIntoTheCourseWithTheHeroOnItsFloor) {
    // The fort's question answered with the confirm key: the course level starts at its bike
    // section, the hero from the fort on a bike over the floor and the section's hint up.
    LoadMenuAssets();
    BuildHeroes();
    Enter(GAMESTATE_BR_GROUND, 60, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_BR_GROUND) << m_log.Text();
    BrakkleBoss* host = BrakkleBoss::GetInstance();
    ASSERT_NE(host, nullptr) << m_log.Text();
    for (int32 i = 0; i < 900 && host->GetState() < BrakkleBoss::kState_Question; ++i) StepFrames(1);
    ASSERT_EQ(host->GetState(), BrakkleBoss::kState_Question) << m_log.Text();
    for (int32 i = 0; i < 40 && host->GetState() == BrakkleBoss::kState_Question; ++i) {
        if (!ConfirmLine()) StepFrames(1);
    }
    RunUntil(GAMESTATE_ENCOUNTER_BR, 1200, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_ENCOUNTER_BR) << m_log.Text();
    BrakkleBikeManager* course = BrakkleBikeManager::GetInstance();
    for (int32 i = 0; i < 10 * 60 && !course; ++i) {
        StepFrames(1);
        course = BrakkleBikeManager::GetInstance();
    }
    ASSERT_NE(course, nullptr) << m_log.Text();
    for (int32 i = 0; i < 10 * 60 && !course->GetHint()->IsShown(); ++i) StepFrames(1);
    EXPECT_TRUE(course->GetHint()->IsShown()) << m_log.Text();
    EXPECT_EQ(course->GetStateComponent().GetState(), BrakkleBikeManager::kState_Riding);
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(course->GetEnv());
    ASSERT_NE(screen, nullptr);
    auto* rider = dynamic_cast<PlayerBike*>(screen->GetPlayer(0));
    ASSERT_NE(rider, nullptr) << "the hero from the fort rides the course";
    for (int32 i = 0; i < 60; ++i) StepFrames(1);
    EXPECT_TRUE(rider->IsRiding());
    EXPECT_TRUE(rider->IsOverFloor(rider->GetFloorPoint())) << "on the course's floor, not under it";
    // The bike rides the lanes the script lays its obstacles on, and the floor under it is seen.
    const f32 floorY = rider->GetFloorPoint().y, base = course->GetLaneBase();
    EXPECT_GE(floorY, base) << "below the course's lowest lane";
    EXPECT_LE(floorY, base + 2.62f) << "above the course's highest lane";
    RenderFrame();
    const uint32 floorColour = DrawnColour(rider->GetFloorPoint() + tbVector3(3.2f, 0.0f, 0.0f));
    EXPECT_TRUE(floorColour == 0x406080u || floorColour == 0x507090u || floorColour == 0x6080a0u)
        << std::hex << floorColour << ": no floor drawn ahead of the bike";
    // The hint's white text stays in sight in the frame's lower third, where the road is not.
    ASSERT_TRUE(course->GetHint()->IsShown());
    uint32 width = 0, height = 0;
    tbRenderTarget::GetTargetSize(0, &width, &height);
    bool hintSeen = false;
    for (int32 y = 0; y < int32(height) / 3 && !hintSeen; ++y)
        for (int32 x = 0; x < int32(width) && !hintSeen; ++x)
            hintSeen = (tbGLTestContext::ReadPixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
    EXPECT_TRUE(hintSeen) << "the road covers the hint";
    // Up and down the lanes, the bike stays on its floor.
    for (const int32 key : {int32(SDL_SCANCODE_UP), int32(SDL_SCANCODE_DOWN)}) {
        m_input.Key(key, true);
        for (int32 i = 0; i < 12; ++i) Frame();
        m_input.Key(key, false);
        for (int32 i = 0; i < 12; ++i) Frame();
        EXPECT_TRUE(rider->IsOverFloor(rider->GetFloorPoint())) << key << " at " << rider->GetFloorPoint().y;
        EXPECT_FALSE(rider->IsInDeathState()) << key;
    }
    // Held for seconds, a key brings the bike to the outer lane and keeps it there, alive.
    const struct {
        int32 key;
        BrakkleBikeManager::Lane lane;
    } holds[] = {{SDL_SCANCODE_UP, BrakkleBikeManager::kLane_Top},
                 {SDL_SCANCODE_DOWN, BrakkleBikeManager::kLane_Bottom}};
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.key);
        m_input.Key(hold.key, true);
        for (int32 i = 0; i < 3 * 60 && !rider->IsInDeathState(); ++i) Frame();
        m_input.Key(hold.key, false);
        EXPECT_FALSE(rider->IsInDeathState()) << "at " << rider->GetFloorPoint().y;
        EXPECT_NEAR(rider->GetFloorPoint().y, course->GetLaneY(hold.lane), 0.05f);
        EXPECT_TRUE(rider->IsOverFloor(rider->GetFloorPoint()));
    }
    // The course brings its first obstacle onto the screen within a few seconds of its start.
    ASSERT_EQ(course->GetStateComponent().GetState(), BrakkleBikeManager::kState_Riding);
    const auto objectInView = [&]() {
        tbShape view;
        course->GetEnv()->GetGameCamera()->GetViewBounds(view);
        for (tbActor* object : FindAll(screen, BrakkleBikeObject::kTypeKey))
            if (object->GetPosition().x < view.GetMax().x) return true;
        return false;
    };
    const tbStateComponent& riding = course->GetStateComponent();
    while (riding.GetTimeInState() < 7.0f && !objectInView()) StepFrames(1);
    EXPECT_TRUE(objectInView()) << "nothing came down the course in " << riding.GetTimeInState() << " s";
}

TEST_F(GuestLevelRunTest, WhatComesDownTheRidersLaneReachesTheRider) {
    // A ramp on the bike's lane launches it over the gap it heralds, also one near the low edge
    // of the lane the course counts as the bike's; a domino there knocks the rider down. Both
    // need the bike's own hit box, reaching as low as that lane: without one the course rides
    // through it, and with a box that stops at the wheels the low ramp slips under the bike.
    const struct {
        int32 kind;
        f32 below;
        bool launches;
    } cases[] = {{BrakkleBikeObject::kKind_Ramp, 0.0f, true},
                 {BrakkleBikeObject::kKind_Ramp, 0.9f, true},
                 {BrakkleBikeObject::kKind_ShortDomino, 0.0f, false}};
    BuildHeroes();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.below << " below");
        BrakkleBikeManager* course = nullptr;
        PlayerBike* rider = RiderInControl(true, &course);
        ASSERT_NE(rider, nullptr);
        const tbVector3 at(rider->GetPosition().x + 6.0f, rider->GetFloorPoint().y - c.below, 0.0f);
        auto* object = new BrakkleBikeObject(course->GetEnv(), at, c.kind, 0.0f, c.launches ? 1.0f : 0.0f);
        course->GetEnv()->AddActor(object);
        const f32 health = rider->GetCombat().GetHealth();
        bool launched = false;
        // Until the object has reached the rider and gone past it (it leaves the view later).
        const auto ahead = [&]() { return object->GetPosition().x > rider->GetPosition().x - 1.0f; };
        for (int32 i = 0; i < 20 * 60 && !rider->IsInDeathState() && ahead(); ++i) {
            StepFrames(1);
            launched = launched || rider->GetPlayerState() == PlayerBike::kState_RampJump;
        }
        EXPECT_EQ(launched, c.launches);
        if (c.launches) {
            EXPECT_FALSE(rider->IsInDeathState());
        } else {
            EXPECT_LT(rider->GetCombat().GetHealth(), health) << "the domino passed through the rider";
        }
    }
}

TEST_F(GuestLevelRunTest, TheRidersRamPopsABouncerBeforeItReachesTheBike) {
    // The attack key tapped while a bouncer weaves down the course: the ram's strike box meets
    // it and it pops, where a ram that strikes nothing lets it knock the rider down.
    LoadMenuAssets();
    BuildHeroes();
    BrakkleBikeManager* course = nullptr;
    PlayerBike* rider = RiderInControl(false, &course);
    ASSERT_NE(rider, nullptr);
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(course->GetEnv());
    const tbVector3 at(rider->GetPosition().x + 20.0f, course->GetLaneY(BrakkleBikeManager::kLane_Middle), 0.0f);
    course->GetEnv()->AddActor(
        new BrakkleBikeObject(course->GetEnv(), at, BrakkleBikeObject::kKind_Bouncer, 2.5f, 0.8f));
    // The bouncer's x while it is on the course; it leaves by a pop or past the bike's left.
    const auto bouncerX = [&](f32* x) {
        for (tbActor* object : FindAll(screen, BrakkleBikeObject::kTypeKey)) {
            if (static_cast<BrakkleBikeObject*>(object)->GetKind() != BrakkleBikeObject::kKind_Bouncer) continue;
            *x = object->GetPosition().x;
            return true;
        }
        return false;
    };
    f32 lastX = at.x;
    for (int32 i = 0; i < 5 * 60 && !rider->IsInDeathState() && bouncerX(&lastX); ++i) {
        m_input.Key(SDL_SCANCODE_J, i % 4 == 0);
        Frame();
    }
    m_input.Key(SDL_SCANCODE_J, false);
    EXPECT_FALSE(rider->IsInDeathState()) << "the bouncer reached the rider";
    EXPECT_GT(lastX, rider->GetPosition().x - 1.0f) << "the bouncer rode past the ram";
}

TEST_F(GuestLevelRunTest, TheChasmsFliersReachTheRappellerAndHisSlashStrikesThem) {
    // A rat let loose on the hanging rider hurts him, and a slash at rats on either side strikes
    // one of them: both need the rappel rider's own boxes, without which the chasm passes through.
    LoadMenuAssets();
    BuildHeroes();
    for (const bool slash : {false, true}) {
        SCOPED_TRACE(slash ? "slash" : "hit");
        Enter(GAMESTATE_CHALLENGE_BR_VELL, 60, kFrameStep);
        BrakkleRappelManager* section = BrakkleRappelManager::GetInstance();
        ASSERT_NE(section, nullptr) << m_log.Text();
        gkEnv* screen = LevelObjectUtil::GetGameplayScreen(section->GetEnv());
        PlayerRappel* rider = nullptr;
        const auto hanging = [&]() {
            return rider && rider->HasControl() && rider->GetPlayerState() == PlayerRappel::kState_Rappel;
        };
        for (int32 i = 0; i < 10 * 60 && !hanging(); ++i) {
            StepFrames(1);
            rider = dynamic_cast<PlayerRappel*>(screen->GetPlayer(0));
        }
        ASSERT_TRUE(hanging()) << m_log.Text();
        const f32 health = rider->GetCombat().GetHealth();
        // The slash begins before the rats come, so neither knocks him out of it first.
        if (slash) {
            m_input.Key(SDL_SCANCODE_J, true);
            Frame();
            m_input.Key(SDL_SCANCODE_J, false);
            ASSERT_EQ(rider->GetPlayerState(), PlayerRappel::kState_Slash);
        }
        std::vector<FlyingRat*> rats;
        for (const f32 dx : slash ? std::vector<f32>{-2.0f, 2.0f} : std::vector<f32>{0.0f}) {
            rats.push_back(
                new FlyingRat(section->GetEnv(), nullptr, rider->GetPosition() + tbVector3(dx, 0.0f, 0.0f), 0));
            section->GetEnv()->AddActor(rats.back());
        }
        const auto struck = [&]() {
            for (FlyingRat* rat : rats)
                if (rat->GetCombat().GetHealth() < rat->GetCombat().GetMaxHealth()) return true;
            return false;
        };
        if (slash) {
            for (int32 i = 0; i < 30 && !struck(); ++i) Frame();
            EXPECT_TRUE(struck()) << "the slash passed through both rats";
        } else {
            for (int32 i = 0; i < 3 * 60 && rider->GetCombat().GetHealth() >= health; ++i) StepFrames(1);
            EXPECT_LT(rider->GetCombat().GetHealth(), health) << "the rat passed through the rider";
        }
    }
}

TEST_F(GuestLevelRunTest, EachGuestChallengeIsWonFromTheKeysAndGoesBackToTheChallengeList) {
    // Each challenge asks for its guest beaten and says so; played with the keys alone (arrows,
    // jump, strike), the rappeller falls in the chasm, the rider in the bike duel before the
    // course's last goal post, the guest on foot in his arena, the giant acolyte on his rail
    // chase, and the clear is recorded on the way back to the challenge list. The courses draw
    // their obstacles and gaps from the random stream, seeded here so the ride is the same on
    // every run.
    const struct {
        int32 state;
        uint32 seed;
        int32 seconds;
    } challenges[] = {{GAMESTATE_CHALLENGE_BR_VELL, 1, 150},
                      {GAMESTATE_CHALLENGE_BR_QUORN, 12, 300},
                      {GAMESTATE_CHALLENGE_BR_TARROW, 1, 150},
                      {GAMESTATE_CHALLENGE_GIGADDVK, 1, 150}};
    LoadMenuAssets();
    BuildHeroes();
    for (const auto& c : challenges) {
        SCOPED_TRACE(c.state);
        tbRandom::Seed(c.seed);
        Enter(c.state, 60, kFrameStep);
        ASSERT_EQ(tbGameFlow::GetState(), c.state) << m_log.Text();
        gkEnv* screen = gkWorld::GetInstance()->GetEnv();
        auto* manager = dynamic_cast<ChallengeManager*>(screen->GetChallengeManager());
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetGoal(), ChallengeManager::kGoal_DefeatBoss) << manager->GetIntroText();
        const int32 row = manager->GetChallengeIndex();
        ASSERT_GE(row, 0);
        const ChallengeEntry* entry = ChallengeTable::GetEntry(row);
        ASSERT_FALSE(SaveData::IsChallengeCleared(entry->campaign, entry->clearBit));
        bool cleared = false;
        for (int32 frame = 0; frame < c.seconds * 60 && tbGameFlow::GetState() == c.state; ++frame) {
            screen = gkWorld::Exists() ? gkWorld::GetInstance()->GetEnv() : nullptr;
            const auto* run = screen ? dynamic_cast<ChallengeManager*>(screen->GetChallengeManager()) : nullptr;
            if (run) {
                cleared = cleared || run->IsCleared();
                ASSERT_NE(run->GetRunState(), ChallengeManager::kRun_Failed) << "lost at " << frame / 60 << " s";
            }
            Hold(cleared || tbGameFlow::IsChangingState() ? Keys{} : KeysFor(screen, frame));
            Frame();
        }
        Hold(Keys{});
        RunUntil(GAMESTATE_MENU_CHALLENGE, 600, kFrameStep);
        EXPECT_TRUE(cleared);
        EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_CHALLENGE) << m_log.Text();
        EXPECT_TRUE(SaveData::IsChallengeCleared(entry->campaign, entry->clearBit));
    }
}

}  // namespace GuestLevelRunTests
