// The lightning sorcerer on a plain floor: his action requests, the foil combo from the attack
// key, the lightning ball that stops at the view's edge, the teleport by the item key, where a
// teleport may land, his balls' answers to hits and walls, and the battle AI's block reasons.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "physics/tbPhysicsComponentBox2D.h"
#include "PlayerTestScreen.h"
#include "SampleBundleCache.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "enemies/Projectile.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/FighterAttributes.h"
#include "heroes/FighterData.h"
#include "fighters/btBolt.h"
#include "fighters/btBoltOrb.h"
#include "fighters/btBoltTeleportOrb.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "input/tbInput.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbRayCastResult.h"
#include "scene/tbActorRef.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "tbSampleBoltFighter.h"
#include "tbSampleEffects.h"
#include "versus/BattleSettings.h"
#include "world/tbGameCamera.h"
#include "GymFighterDef.h"

namespace btBoltTests {

namespace {

class btBoltTest : public ::testing::Test {
protected:
    btBoltTest() {
        BattleSettings::Reset();
        std::string error;
        EXPECT_TRUE(SampleBundleCache::Write(&tbSampleBoltFighter::Write, ".", &error)) << error;
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
        // The item key on a button of its own (L), so that down can be held with it.
        g_saveRecord.uRelicInputType = ~0u;
        m_screen.AddFloor();
    }
    ~btBoltTest() override { BattleSettings::Reset(); }

    btBolt* AddBolt(const tbVector3& at = tbVector3(2, 1, 0), int32 index = 0) {
        auto* bolt = new btBolt(&m_screen.Env(), GymFighterDef(at, 1.0f, tbSampleBoltFighter::kBundle, index));
        m_screen.Env().AddActor(bolt);
        return bolt;
    }
    btBolt* StandingBolt(const tbVector3& at = tbVector3(2, 1, 0)) {
        btBolt* bolt = AddBolt(at);
        for (int32 i = 0; i < 60 && !bolt->IsOnGround(); ++i) m_screen.Frame();
        bolt->GetState().SetState(btPlayer::kStateIdle, true);
        m_screen.Frame();
        return bolt;
    }
    /// A level-5 computer sorcerer standing at (2, 1) whose pad only his own hook presses, his
    /// brain's opportunity a second sorcerer at (6, 1) (`*foe`); `oneTeam` puts both on one team,
    /// so that the foe's moves pass through him. Null without a brain.
    btBolt* ScriptedBoltAgainst(btBolt** foe, bool oneTeam) {
        BattleSettings::SetSlotComputerLevel(0, 5);
        if (oneTeam) {
            BattleSettings::SetTeamsOn(true);
            BattleSettings::SetSlotTeam(0, 0);
            BattleSettings::SetSlotTeam(1, 0);
        }
        btBolt* bolt = StandingBolt(tbVector3(2, 1, 0));
        *foe = AddBolt(tbVector3(6, 1, 0), 1);
        if (!bolt->GetBrain()) return nullptr;
        bolt->GetBrain()->SetPadScripted(true);
        BattleAIOpportunity o;
        o.target = *foe;
        bolt->GetBrain()->SetOpportunity(o);
        return bolt;
    }
    /// Both idle, `foe` set `across` from `bolt` on his level, facing left or right.
    void SetFoeIdleAcross(btBolt* bolt, btBolt* foe, f32 across, bool facingLeft) {
        Enter(foe, btPlayer::kStateIdle);
        Enter(bolt, btPlayer::kStateIdle);
        foe->SetPosition(tbVector3(bolt->GetPosition().x + across, bolt->GetPosition().y, 0), false);
        if (facingLeft)
            foe->FaceLeft();
        else
            foe->FaceRight();
    }
    void AddBlock(const tbVector3& at, const tbVector3& half, uint32 category = kPhysCategory_Level) {
        m_screen.AddBlock(at, half, category);
    }
    template <typename Fn>
    int32 FramesUntil(int32 limit, Fn done) {
        int32 frames = 0;
        while (!done() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    /// The state begins at the fighter's next update.
    void Enter(btBolt* bolt, int32 state) {
        bolt->GetState().SetState(state, true);
        m_screen.Frame();
    }
    /// The effects an arriving teleport shows (its landing spark among them).
    static void WriteEffects() {
        std::string error;
        ASSERT_TRUE(tbSampleEffects::Write(".", &error)) << error;
    }
    void Key(int32 key, bool down) { m_screen.Input().Key(key, down); }
    /// One frame of the keyboard, then of the screen.
    void Frame() {
        m_screen.Input().Frame();
        m_screen.Frame();
    }
    static int32 State(const btBolt* bolt) { return bolt->GetState().GetState(); }

    PlayerTestScreen m_screen;
};

TEST_F(btBoltTest, ActionRequestsByKindGroundAndTeleportsUsed) {
    btBolt* bolt = StandingBolt();
    ASSERT_TRUE(bolt->IsOnGround());
    const struct {
        int32 kind;
        int32 state;
    } ground[] = {{btPlayer::kAction_Attack, btBolt::kState_Combo},
                  {btPlayer::kAction_Special, btBolt::kState_TeleportOut},
                  {btPlayer::kAction_FullChargeRelease, btBolt::kState_Strike},
                  {btPlayer::kAction_Parry, btPlayer::kStateParry}};
    for (const auto& c : ground) {
        SCOPED_TRACE(c.kind);
        EXPECT_TRUE(bolt->RequestAction(c.kind));
        EXPECT_EQ(bolt->GetState().GetPendingState(), c.state);
    }
    EXPECT_FALSE(bolt->RequestAction(btPlayer::kAction_ChargeRelease)) << "a half charge is the base's: nothing";

    // In the air the attack is the swipe, and one teleport is all until the fighter lands.
    btBolt* flier = AddBolt(tbVector3(-20, 20, 0));
    m_screen.Frame();
    ASSERT_FALSE(flier->IsOnGround());
    EXPECT_TRUE(flier->RequestAction(btPlayer::kAction_Attack));
    EXPECT_EQ(flier->GetState().GetPendingState(), btBolt::kState_AirSwipe);
    EXPECT_TRUE(flier->RequestAction(btPlayer::kAction_Special));
    m_screen.Frame();
    EXPECT_EQ(State(flier), btBolt::kState_TeleportOut);
    EXPECT_EQ(flier->GetTeleportCount(), 1);
    flier->GetState().SetState(btPlayer::kStateAir, true);
    m_screen.Frame();
    EXPECT_FALSE(flier->RequestAction(btPlayer::kAction_Special)) << "a second teleport before landing";
    EXPECT_EQ(flier->GetMoveBlockReason(5), 5) << "and the AI is told so";
    ASSERT_GT(FramesUntil(240, [&] { return flier->IsOnGround(); }), 0);
    m_screen.Frame();
    EXPECT_EQ(flier->GetTeleportCount(), 0) << "landing clears the count";
    EXPECT_TRUE(flier->RequestAction(btPlayer::kAction_Special));
}

TEST_F(btBoltTest, ThreeAttackPressesChainTheThreeThrusts) {
    btBolt* bolt = StandingBolt();
    ASSERT_NE(bolt->GetController(), nullptr);
    std::vector<std::string> seen;
    const auto watch = [&] {
        for (const char* name : {"combo1", "combo2", "combo3"}) {
            if (bolt->GetAnim()->IsPlaying(name) && (seen.empty() || seen.back() != name)) seen.push_back(name);
        }
    };
    for (int32 press = 0; press < 3; ++press) {
        Key(SDL_SCANCODE_J, true);
        Frame();
        Key(SDL_SCANCODE_J, false);
        for (int32 i = 0; i < 8; ++i) {
            Frame();
            watch();
        }
    }
    // Without a fourth press the last thrust runs out and the sorcerer stands in his combat stance.
    ASSERT_LT(FramesUntil(120,
                          [&] {
                              watch();
                              return State(bolt) == btPlayer::kStateIdle;
                          }),
              120);
    EXPECT_EQ(seen, (std::vector<std::string>{"combo1", "combo2", "combo3"}));
    Frame();
    EXPECT_TRUE(bolt->GetAnim()->IsPlaying("idleCombat"));
    EXPECT_GT(bolt->GetCombatStanceTime(), 0.0f);
}

TEST_F(btBoltTest, LightningBallStopsShortOfTheViewEdgeAndTheStrikeWindsDown) {
    tbShape view;
    m_screen.Camera().GetViewBounds(view);
    // So close to the right edge that the ball reaches the margin at once.
    btBolt* bolt = StandingBolt(tbVector3(view.GetMax().x - 1.0f, 1, 0));
    Enter(bolt, btBolt::kState_Strike);
    ASSERT_LT(FramesUntil(30, [&] { return bolt->GetLightningOrb() != nullptr; }), 30);
    btBoltOrb* orb = bolt->GetLightningOrb();
    EXPECT_EQ(bolt->GetObjectRefs().CountLive(btBolt::kOrbGroup), 1);
    ASSERT_LT(FramesUntil(10, [&] { return orb->GetState() != btBoltOrb::kState_Travel; }), 10);
    EXPECT_EQ(orb->GetState(), btBoltOrb::kState_Hover);
    EXPECT_GE(orb->GetPosition().x, view.GetMax().x - btBolt::kViewEdgeMargin);
    const f32 stoppedAt = bolt->GetState().GetTimeInState();
    const int32 frames = FramesUntil(60, [&] { return State(bolt) != btBolt::kState_Strike; });
    ASSERT_LT(stoppedAt + btBolt::kStrikeRecoverTime, btBolt::kStrikeMaxTime);
    EXPECT_NEAR(frames * PlayerTestScreen::kStep, btBolt::kStrikeRecoverTime, 2.0f * PlayerTestScreen::kStep);
}

TEST_F(btBoltTest, BallRefusedByAFullArrayStillFlies) {
    btBolt* bolt = StandingBolt();
    const int32 capacity = FighterData::GetCapacity(btBolt::kOrbGroup);
    ASSERT_GT(capacity, 0);
    std::vector<std::unique_ptr<tbActor>> fillers;
    for (int32 i = 0; i < capacity; ++i) {
        fillers.push_back(std::make_unique<tbActor>(&m_screen.Env(), nullptr));
        bolt->GetObjectRefs().Add(btBolt::kOrbGroup, fillers.back().get());
    }
    ASSERT_TRUE(bolt->GetObjectRefs().IsFull(btBolt::kOrbGroup));
    Enter(bolt, btBolt::kState_Strike);
    ASSERT_LT(FramesUntil(30, [&] { return bolt->GetLightningOrb() != nullptr; }), 30);
    btBoltOrb* orb = bolt->GetLightningOrb();
    const f32 startX = orb->GetPosition().x;
    for (int32 i = 0; i < 5; ++i) Frame();
    EXPECT_GT(orb->GetPosition().x, startX) << "the ball flies on";
    for (int32 i = 0; i < capacity; ++i)
        EXPECT_EQ(bolt->GetObjectRefs().Get(btBolt::kOrbGroup, i), fillers[size_t(i)].get()) << "nothing evicted";
}

TEST_F(btBoltTest, StrikeEndsByTimeWhileItsBallStillFlies) {
    btBolt* bolt = StandingBolt();
    Enter(bolt, btBolt::kState_Strike);
    const int32 frames = FramesUntil(120, [&] { return State(bolt) != btBolt::kState_Strike; });
    EXPECT_NEAR(frames * PlayerTestScreen::kStep, btBolt::kStrikeMaxTime, 3.0f * PlayerTestScreen::kStep);
    ASSERT_NE(bolt->GetLightningOrb(), nullptr);
    EXPECT_EQ(bolt->GetLightningOrb()->GetState(), btBoltOrb::kState_Travel);
}

TEST_F(btBoltTest, TeleportFollowsTheBallOnceTheItemKeyIsLetGo) {
    WriteEffects();
    btBolt* bolt = StandingBolt();
    const f32 startX = bolt->GetPosition().x;
    // The key is let go at once: the ball flies on and the fighter follows only after 1/3 s.
    Enter(bolt, btBolt::kState_TeleportOut);
    const int32 frames = FramesUntil(120, [&] { return State(bolt) != btBolt::kState_TeleportOut; });
    EXPECT_NEAR(frames * PlayerTestScreen::kStep, btBolt::kTeleportReleaseTime, 2.0f * PlayerTestScreen::kStep);
    EXPECT_EQ(State(bolt), btBolt::kState_TeleportFlash);
    EXPECT_TRUE(bolt->IsTeleporting());
    // Only the type of attack that reaches a teleporting sorcerer hurts him.
    AttackDef plain;
    plain.m_type = 1;
    EXPECT_EQ(bolt->ComputeHitFlags(AttackData(plain)), 2u);
    ASSERT_LT(FramesUntil(120, [&] { return State(bolt) != btBolt::kState_TeleportFlash; }), 120);
    EXPECT_EQ(State(bolt), btPlayer::kStateAir);
    EXPECT_GT(bolt->GetPosition().x, startX + 2.0f) << "he re-appears where the ball was";
    EXPECT_EQ(bolt->GetTeleportOrb(), nullptr);
}

TEST_F(btBoltTest, HeldItemKeyExplodesTheBallAndCancelsTheTeleport) {
    btBolt* bolt = StandingBolt();
    const f32 startX = bolt->GetPosition().x;
    Key(SDL_SCANCODE_L, true);
    Enter(bolt, btBolt::kState_TeleportOut);
    tbActorRef ball;
    bool exploded = false;
    const int32 frames = FramesUntil(200, [&] {
        if (bolt->GetTeleportOrb()) ball.Set(bolt->GetTeleportOrb());
        if (auto* b = static_cast<btBoltTeleportOrb*>(ball.Get()))
            exploded = exploded || b->GetState() == btBoltTeleportOrb::kState_Explode;
        return State(bolt) != btBolt::kState_TeleportOut;
    });
    Key(SDL_SCANCODE_L, false);
    // The ball bursts by 1.8 s at the latest (on its own a little sooner), and the fighter stays.
    EXPECT_LE(frames * PlayerTestScreen::kStep, btBolt::kTeleportExplodeTime + PlayerTestScreen::kStep);
    EXPECT_GT(frames * PlayerTestScreen::kStep, 1.0f);
    EXPECT_TRUE(exploded);
    EXPECT_EQ(State(bolt), btPlayer::kStateIdle);
    EXPECT_NEAR(bolt->GetPosition().x, startX, 0.1f);
    EXPECT_FALSE(bolt->IsTeleporting());
}

TEST_F(btBoltTest, DownWithTheItemKeyInTheFlashReappearsRobed) {
    WriteEffects();
    btBolt* bolt = StandingBolt();
    Enter(bolt, btBolt::kState_TeleportOut);
    ASSERT_LT(FramesUntil(120, [&] { return State(bolt) == btBolt::kState_TeleportFlash; }), 120);
    Key(SDL_SCANCODE_DOWN, true);
    Key(SDL_SCANCODE_L, true);
    Frame();
    Key(SDL_SCANCODE_L, false);
    Key(SDL_SCANCODE_DOWN, false);
    EXPECT_TRUE(bolt->WillReappearRobed());
    ASSERT_LT(FramesUntil(120, [&] { return State(bolt) != btBolt::kState_TeleportFlash; }), 120);
    EXPECT_EQ(State(bolt), btBolt::kState_RobedFall);
    EXPECT_TRUE(bolt->HasActiveEffect(0));
    // He lands and stands robed until a key sends him back to his stance.
    ASSERT_LT(FramesUntil(240, [&] { return bolt->GetAnim()->IsPlaying("idleRobed"); }), 240);
    for (int32 i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(State(bolt), btBolt::kState_RobedFall);
    Key(SDL_SCANCODE_J, true);
    Frame();
    Key(SDL_SCANCODE_J, false);
    ASSERT_LT(FramesUntil(60, [&] { return State(bolt) != btBolt::kState_RobedFall; }), 60);
    EXPECT_EQ(State(bolt), btPlayer::kStateIdle);
    EXPECT_FALSE(bolt->HasActiveEffect(0));
}

TEST_F(btBoltTest, TeleportPlacesOnLedgesBesideWallsOrNowhere) {
    btBolt* bolt = StandingBolt(tbVector3(-10, 1, 0));
    const tbVector3 half = bolt->GetBody()->GetHalfExtents();
    const f32 lift = 0.549f - half.y * 0.5f;
    // A one-way ledge (top at 2) the arrival comes to rest on, a pillar at x = 10, and a
    // ceiling over x = 20 to 40 too low above the floor for the fighter to fit under.
    AddBlock(tbVector3(-4, 1.5f, 0), tbVector3(2.0f, 0.5f, 1.0f), kPhysCategory_Soft);
    AddBlock(tbVector3(10, 6, 0), tbVector3(0.5f, 6.0f, 1.0f));
    AddBlock(tbVector3(30, 3, 0), tbVector3(10.0f, 2.0f, 1.0f));
    m_screen.Frame();
    // Where the world's rays meet the ledge, which the arrival stands on.
    const tbRayCastResult ledge =
        m_screen.Env().GetPhysicsWorld()->RayCast(tbVector3(-4, 3, 0), tbVector3(-4, 0.5f, 0), kPhysCategory_Soft);
    ASSERT_TRUE(ledge.m_hit);
    const struct {
        tbVector3 target;
        bool found;
        tbVector3 place;
    } cases[] = {
        {{0, 6, 0}, true, {0, 6 + lift, 0}},                            // free where it is
        {{-4, 3, 0}, true, {-4, ledge.m_point.y + half.y + 0.01f, 0}},  // resting on the ledge
        {{10.2f, 6, 0}, true, {10.2f + 2.58f, 6 + lift, 0}},            // the step away from the fighter
        {{30, 0.3f, 0}, false, {}},                                     // nowhere free near it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.x);
        tbVector3 place;
        ASSERT_EQ(bolt->FindTeleportPlace(c.target, &place), c.found);
        if (!c.found) continue;
        EXPECT_NEAR(place.x, c.place.x, 0.01f);
        EXPECT_NEAR(place.y, c.place.y, 0.01f);
    }
}

TEST_F(btBoltTest, LightningBallAnswersHitsAndPassesBattleTargets) {
    btBolt* bolt = StandingBolt();
    Enter(bolt, btBolt::kState_Strike);
    ASSERT_LT(FramesUntil(30, [&] { return bolt->GetLightningOrb() != nullptr; }), 30);
    btBoltOrb* orb = bolt->GetLightningOrb();
    const struct {
        int32 type;
        uint32 high;
        uint32 flags;
    } hits[] = {{46, 0, 0}, {47, 0, 0}, {57, 0, 0}, {1, 0x20, 0}, {1, 0, 1}, {2, 0, 1}};
    for (const auto& h : hits) {
        AttackDef def;
        def.m_type = h.type;
        def.m_flags = uint64(h.high) << 32;
        EXPECT_EQ(orb->GetHitFlags(AttackData(def)), h.flags) << h.type;
    }
    // A battle target is passed through unless the hit breaks targets.
    tbActor target(&m_screen.Env(), nullptr);
    target.SetTypeKey(425);
    CombatListener quiet;
    CombatCore core(&quiet);
    core.SetOwnerEntity(&target);
    orb->OnAttackLanded(&core, 0);
    m_screen.Frame();
    EXPECT_EQ(orb->GetState(), btBoltOrb::kState_Travel);
    orb->OnAttackLanded(&core, 0x80000);
    m_screen.Frame();
    EXPECT_EQ(orb->GetState(), btBoltOrb::kState_Struck);
    // Struck by anything, it dissipates.
    orb->OnDamaged(AttackData(AttackDef()));
    m_screen.Frame();
    EXPECT_EQ(orb->GetState(), btBoltOrb::kState_Dissipate);
}

TEST_F(btBoltTest, TeleportBallChargesAndBurstsUnlessHeld) {
    auto* ball = new btBoltTeleportOrb(&m_screen.Env(), tbVector3(-10, 1.5f, 0), tbVector3(4, 0, 0), 0);
    m_screen.Env().AddActor(ball);
    Frame();
    const int32 flew = FramesUntil(90, [&] { return ball->GetState() != btBoltTeleportOrb::kState_Travel; });
    EXPECT_NEAR(flew * PlayerTestScreen::kStep, btBoltTeleportOrb::kTravelTime, 2.0f * PlayerTestScreen::kStep);
    EXPECT_EQ(ball->GetState(), btBoltTeleportOrb::kState_Charged);
    EXPECT_GT(ball->GetPosition().x, -10.0f + btBoltTeleportOrb::kBaseSpeed * 0.5f);
    const int32 charged = FramesUntil(60, [&] { return ball->GetState() != btBoltTeleportOrb::kState_Charged; });
    EXPECT_NEAR(charged * PlayerTestScreen::kStep, btBoltTeleportOrb::kChargeTime, 2.0f * PlayerTestScreen::kStep);
    EXPECT_EQ(ball->GetState(), btBoltTeleportOrb::kState_Explode);
    // The battle AI's threat time runs out with the ball's first second.
    EXPECT_EQ(ball->GetThreatTime(), 0.0f);
}

TEST_F(btBoltTest, HeldTeleportBallSparksOnlyUntilItsOwnerArrives) {
    auto* ball = new btBoltTeleportOrb(&m_screen.Env(), tbVector3(-4, 1.5f, 0), tbVector3(4, 0, 0), 0);
    m_screen.Env().AddActor(ball);
    tbActorRef watch(ball);
    Frame();
    ball->RequestState(btBoltTeleportOrb::kState_Hold);
    const int32 sparking = FramesUntil(120, [&] { return ball->GetStateComponent().GetTimeInState() >= 0.85f; });
    const int32 sparks = ball->GetHoldSparkCount();
    // Every second update of the first 0.85 s.
    EXPECT_NEAR(sparks, sparking / 2, 2);
    FramesUntil(30, [&] { return !watch.Get() || ball->GetStateComponent().GetTimeInState() >= 0.95f; });
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_EQ(ball->GetHoldSparkCount(), sparks) << "no sparks once the owner is nearly there";
    EXPECT_LT(FramesUntil(30, [&] { return !watch.Get(); }), 30) << "the held ball goes after 1.0 s";
}

TEST_F(btBoltTest, CounterWavesShootOutAndSlowToTheirReach) {
    btBolt* bolt = StandingBolt();
    Enter(bolt, btPlayer::kStateParryCounter);
    ASSERT_LT(FramesUntil(30, [&] { return m_screen.Env().CountActorsByType(Projectile::kTypeKey) >= 4; }), 30);
    tbActor* waves[8] = {};
    ASSERT_EQ(m_screen.Env().FindActorsByType(8, waves, Projectile::kTypeKey), 4u);
    const f32 from = bolt->GetPosition().x + 0.2f;
    std::vector<tbActorRef> refs(waves, waves + 4);
    std::vector<f32> sides;
    for (tbActor* wave : waves) {
        if (wave) sides.push_back(wave->IsFacingLeft() ? -1.0f : 1.0f);
    }
    std::vector<std::vector<f32>> paths(4);
    for (int32 frame = 0; frame < 12; ++frame) {
        for (int32 i = 0; i < 4; ++i) {
            if (refs[i].Get()) paths[i].push_back(refs[i].Get()->GetPosition().x - from);
        }
        Frame();
    }
    for (int32 i = 0; i < 4; ++i) {
        const std::vector<f32>& path = paths[i];
        ASSERT_GE(path.size(), 6u) << i;
        EXPECT_NEAR(path.back() * sides[i], 4.48f, 0.05f) << "each wave slides its own way to its reach";
        // Eased: every step is shorter than the one before.
        for (size_t k = 2; k < path.size(); ++k)
            EXPECT_LT(std::fabs(path[k] - path[k - 1]), std::fabs(path[k - 1] - path[k - 2]) + 1e-4f) << i << " " << k;
    }
}

TEST_F(btBoltTest, TheBrainSteersTheTeleportBallAndLetsGoOverItsTarget) {
    btBolt* bolt = StandingBolt();
    BattleAICommandInput& pad = bolt->GetAIInput();
    // From the ball: far ahead and above (keep flying, steer up), just ahead and below (let go),
    // just ahead but high over nothing (keep holding until there is ground under the fighter).
    const struct {
        f32 ahead, up;
        bool released;
    } rows[] = {{12.0f, 3.0f, false}, {0.3f, -1.0f, true}, {0.3f, 200.0f, false}};
    for (const auto& r : rows) {
        pad.ReleaseAll();
        Enter(bolt, btBolt::kState_TeleportOut);
        ASSERT_LT(FramesUntil(10, [&] { return bolt->GetTeleportOrb() != nullptr; }), 10);
        const tbVector3 at = bolt->GetTeleportOrb()->GetPosition() + tbVector3(r.ahead, r.up, 0.0f);
        auto* target = new tbActor(&m_screen.Env(), nullptr);
        target->SetPosition(at);
        m_screen.Env().AddActor(target);
        bolt->GetAttacks().SetCurrentAttack(5, target);
        EXPECT_TRUE(bolt->AIQuery134(0.0f));
        EXPECT_EQ(pad.IsDown(BattleAICommandInput::kButton_Item), !r.released) << r.ahead << " " << r.up;
        EXPECT_EQ(pad.IsDown(BattleAICommandInput::kButton_Up), r.up > 0.0f) << r.ahead << " " << r.up;
        EXPECT_EQ(pad.IsDown(BattleAICommandInput::kButton_Down), r.up < 0.0f) << r.ahead << " " << r.up;
        target->SetFlag(tbActor::kFlag_DestroyPending);
        bolt->GetAttacks().SetCurrentAttack(-1, nullptr);
        Enter(bolt, btPlayer::kStateIdle);
    }
    // Without a ball the key goes, unless the teleport is just starting.
    m_screen.Frame();
    ASSERT_EQ(bolt->GetTeleportOrb(), nullptr);
    pad.Press(BattleAICommandInput::kButton_Item);
    EXPECT_TRUE(bolt->AIQuery134(0.0f));
    EXPECT_FALSE(pad.IsDown(BattleAICommandInput::kButton_Item));
}

TEST_F(btBoltTest, TheComputerThrustsIntoAFoeWhoSwingsAtHimUpCloseWithoutStriking) {
    using B = BattleAICommandInput;
    const struct {
        const char* what;
        f32 across;
        bool facesHim, swinging, strikes, thrusts;
    } cases[] = {
        {"a swing begun anew at every tap, up close", 2.5f, true, true, false, true},
        {"the same swing turned away from him", 2.5f, false, true, false, false},
        {"a foe standing idle", 2.5f, true, false, false, false},
        {"a swing beyond a foil's reach", 5.0f, true, true, false, false},
        {"a swing that strikes him", 2.5f, true, true, true, false},
    };
    // On one team the foe's thrusts pass through him: whether he was struck is the case's. The
    // test plays the brain's part: only the fighter's own hook presses.
    btBolt* foe = nullptr;
    btBolt* bolt = ScriptedBoltAgainst(&foe, true);
    ASSERT_NE(bolt, nullptr);
    ASSERT_EQ(foe->GetBrain(), nullptr);
    BattleAICommandInput& pad = bolt->GetAIInput();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFoeIdleAcross(bolt, foe, c.across, c.facesHim);
        pad.ReleaseAll();
        // An update with the foe standing starts the watch over.
        bolt->UpdateAICustomAttack(PlayerTestScreen::kStep);
        // A second and a half of it, the foe's move begun anew every fifth of a second.
        bool thrust = false;
        for (int32 frame = 0; frame < 90 && !thrust; ++frame) {
            if (c.swinging && frame % 12 == 0) foe->GetState().SetState(btBolt::kState_Combo, true);
            if (c.strikes && frame % 12 == 6) bolt->GetCombat().SetHealth(bolt->GetCombat().GetHealth() - 0.1f);
            m_screen.Frame();
            bolt->UpdateAICustomAttack(PlayerTestScreen::kStep);
            thrust = pad.IsDown(B::kButton_Attack);
        }
        EXPECT_EQ(thrust, c.thrusts);
    }
}

TEST_F(btBoltTest, TheComputerStepsInToCounterReachOfAFoeSwingingFromJustBeyondIt) {
    using B = BattleAICommandInput;
    btBolt* foe = nullptr;
    btBolt* bolt = ScriptedBoltAgainst(&foe, false);
    ASSERT_NE(bolt, nullptr);
    const f32 reach = bolt->CounterReach(*foe);
    // The cases stand within the 3.5 across where he watches a close swing at all.
    ASSERT_GT(reach, 1.5f);
    ASSERT_LT(reach + 0.4f, 3.5f);
    const struct {
        const char* what;
        f32 across;
        bool facesHim, swinging, steps;
    } cases[] = {
        {"a tap from beyond the counter's reach", reach + 0.4f, true, true, true},
        {"the same from his left", -(reach + 0.4f), true, true, true},
        {"a tap within the counter's reach", reach - 0.3f, true, true, false},
        {"a swing turned away from him", reach + 0.4f, false, true, false},
        {"a foe standing idle there", reach + 0.4f, true, false, false},
    };
    BattleAICommandInput& pad = bolt->GetAIInput();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFoeIdleAcross(bolt, foe, c.across, c.facesHim == (c.across > 0.0f));
        if (c.swinging) foe->GetState().SetState(btBolt::kState_Combo, true);
        m_screen.Frame();
        pad.ReleaseAll();
        bolt->UpdateAICustomAttack(PlayerTestScreen::kStep);
        const B::Button toward = c.across > 0.0f ? B::kButton_Right : B::kButton_Left;
        const B::Button away = c.across > 0.0f ? B::kButton_Left : B::kButton_Right;
        EXPECT_EQ(pad.IsDown(toward), c.steps);
        EXPECT_FALSE(pad.IsDown(away));
    }
}

TEST_F(btBoltTest, TheComputerStandsOffAStreamOfTapsAndStrikesItFromThere) {
    using B = BattleAICommandInput;
    // On one team the foe's thrusts pass through him: the case is where he stands, not the hurt.
    btBolt* foe = nullptr;
    btBolt* bolt = ScriptedBoltAgainst(&foe, true);
    ASSERT_NE(bolt, nullptr);
    // A foe tapping from 3.5 is out of its taps' reach and in his strike's: he neither steps in
    // nor thrusts. From 3.1 its taps reach him: he steps into his counter's reach, and thrusts
    // into the harmless swing in the end. A chain of half a second is no stream.
    const struct {
        const char* what;
        f32 across;
        int32 frames;
        bool steps, thrusts, strikes;
    } cases[] = {
        {"a stream of taps from 3.5", 3.5f, 90, false, false, true},
        {"the same from his left", -3.5f, 90, false, false, true},
        {"a stream of taps from 3.1", 3.1f, 90, true, true, false},
        {"a chain of swings from 3.5 that has gone on 0.5 s", 3.5f, 30, true, false, false},
    };
    BattleAICommandInput& pad = bolt->GetAIInput();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFoeIdleAcross(bolt, foe, c.across, c.across > 0.0f);
        const B::Button toward = c.across > 0.0f ? B::kButton_Right : B::kButton_Left;
        bolt->UpdateAICustomAttack(PlayerTestScreen::kStep);
        bool stepped = false, thrust = false;
        for (int32 frame = 0; frame < c.frames; ++frame) {
            // Each tap begins the swing anew where the foe stands.
            if (frame % 12 == 0) {
                foe->SetPosition(tbVector3(bolt->GetPosition().x + c.across, bolt->GetPosition().y, 0), false);
                foe->GetState().SetState(btBolt::kState_Combo, true);
            }
            m_screen.Frame();
            pad.ReleaseAll();
            bolt->UpdateAICustomAttack(PlayerTestScreen::kStep);
            // What he does once the foe has swung long enough to be a stream's.
            if (frame < c.frames - 30) continue;
            stepped = stepped || pad.IsDown(toward);
            thrust = thrust || pad.IsDown(B::kButton_Attack);
        }
        EXPECT_EQ(stepped, c.steps);
        EXPECT_EQ(thrust, c.thrusts);
        BattleAIOpportunity strike;
        strike.row = btBolt::kStrikeRow;
        strike.target = foe;
        EXPECT_EQ(bolt->AIQuery135(strike) == 1, c.strikes);
        Enter(foe, btPlayer::kStateIdle);
        m_screen.Frame();
        bolt->UpdateAICustomAttack(PlayerTestScreen::kStep);
    }
}

TEST_F(btBoltTest, AFoesSwipeBegunAsItLandsIsNoThreatFromAfar) {
    btBolt* bolt = StandingBolt(tbVector3(2, 1, 0));
    btBolt* foe = AddBolt(tbVector3(6, 1, 0), 1);
    for (int32 i = 0; i < 60 && !foe->IsOnGround(); ++i) m_screen.Frame();
    // The time the threat reading foresaw is what the brain is left with, or none.
    constexpr f32 kDue = 0.1f;
    const struct {
        const char* what;
        f32 across, up;
        int32 state;
        bool threat;
    } cases[] = {
        {"a landed swipe from 2.9", 2.9f, 0.0f, btBolt::kState_AirSwipe, false},
        {"the same from his left", -2.6f, 0.0f, btBolt::kState_AirSwipe, false},
        {"a landed swipe up close", 1.0f, 0.0f, btBolt::kState_AirSwipe, true},
        {"a swipe in the air from 2.9", 2.9f, 1.5f, btBolt::kState_AirSwipe, true},
        {"a tap from 2.9", 2.9f, 0.0f, btBolt::kState_Combo, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFoeIdleAcross(bolt, foe, c.across, c.across > 0.0f);
        foe->SetPosition(foe->GetPosition() + tbVector3(0, c.up, 0), false);
        if (c.up > 0.0f) Enter(foe, btPlayer::kStateAir);
        Enter(foe, c.state);
        ASSERT_EQ(State(foe), c.state);
        // Bodies set close push apart in the frame: the case's across is the one read.
        const tbVector3 at = foe->GetPosition();
        foe->SetPosition(tbVector3(bolt->GetPosition().x + c.across, at.y, 0), false);
        EXPECT_EQ(bolt->GetAIThreatImpact(foe, kDue) == kDue, c.threat);
    }
}

TEST_F(btBoltTest, MoveBlockReasonsByRowAndThrust) {
    btBolt* bolt = StandingBolt();
    // Standing: the follow-ups need their lead-in; the swipe on ground answers by the base with 2
    // for its allowed case.
    EXPECT_EQ(bolt->GetMoveBlockReason(1), 5);
    EXPECT_EQ(bolt->GetMoveBlockReason(2), 5);
    bolt->GetFlags().SetFlags(0x8);
    EXPECT_EQ(bolt->GetMoveBlockReason(3), 2);
    Enter(bolt, btBolt::kState_Combo);
    ASSERT_TRUE(bolt->GetAnim()->IsPlaying("combo1"));
    const struct {
        int32 row;
        int32 reason;
    } inFirst[] = {{0, 5}, {2, 5}};
    for (const auto& c : inFirst) EXPECT_EQ(bolt->GetMoveBlockReason(c.row), c.reason) << c.row;
    // Inside the first thrust's cancel window the second is allowed outright.
    ASSERT_LT(FramesUntil(30, [&] { return bolt->GetAnim()->GetBoolNode("cancel", false); }), 30);
    ASSERT_LT(FramesUntil(30, [&] { return bolt->GetAnim()->GetFrameElapsed() > 0.07f; }), 30);
    EXPECT_EQ(bolt->GetMoveBlockReason(1), 0);
    EXPECT_FALSE(bolt->IsAIAttackStateActive(0));
    EXPECT_TRUE(bolt->IsAIAttackStateActive(4));
    int32 kind = 0;
    tbVector3 vector;
    f32 value = 0.0f;
    bolt->AIQuery136(0, &kind, &vector, &value);
    EXPECT_EQ(kind, btPlayer::kAIAim_Target);
}

TEST_F(btBoltTest, StrikeReachesTargetsAheadAndBehindAndAboveItsBall) {
    btBolt* bolt = StandingBolt(tbVector3(0, 1, 0));
    const f32 x = bolt->GetPosition().x, y = bolt->GetPosition().y;
    tbActor target(&m_screen.Env(), nullptr);
    const struct {
        f32 dx, dy;
        bool reached;
    } cases[] = {{2.0f, 0.0f, true},    // in the near box
                 {-5.0f, 0.0f, true},   // behind: the row lets him turn
                 {8.4f, 6.0f, true},    // high over the ball's hover
                 {13.0f, 0.0f, false},  // past both boxes
                 {3.0f, 9.0f, false}};  // far overhead
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
        target.SetPosition(tbVector3(x + c.dx, y + c.dy, 0));
        BattleAIOpportunity o;
        o.target = &target;
        o.row = btBolt::kStrikeRow;
        EXPECT_EQ(bolt->AIQuery132(o), c.reached);
    }
    BattleAIOpportunity other;
    other.row = 0;
    EXPECT_TRUE(bolt->AIQuery132(other)) << "other rows are not the strike's to judge";
}

}  // namespace

}  // namespace btBoltTests
