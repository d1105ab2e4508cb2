#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "core/tbList.h"
#include "framework/EntityFactory.h"
#include "framework/FairyObjectLists.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/FairyFollower.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbSampleFairies.h"
#include "tbTestFrame.h"

namespace FairyFollowerTests {

namespace {

using F = FairyFollower;

/// A plain actor the scans can find: it sits in one of the screen's lists, as treasure,
/// headstones and torches do.
class ListedActor : public tbActor {
public:
    ListedActor(gkEnv& env, gkEnv::Registry registry, const tbVector3& at, int32 typeKey = 0)
        : tbActor(&env, nullptr), m_node(this) {
        SetPosition(at);
        SetTypeKey(typeKey);
        env.GetRegistry(registry).PushBack(&m_node);
    }

private:
    tbListNode m_node;
};

/// The player tests' screen with a floor, a hero and the companions made on it.
class FairyGym {
public:
    FairyGym() {
        g_sessionManager.SetCompanionCampaign(0);
        std::string error;
        EXPECT_TRUE(tbSampleFairies::Write(".", &error)) << error;
    }
    ~FairyGym() { g_sessionManager.SetCompanionCampaign(0); }

    gkEnv& Env() { return m_screen.Env(); }
    PlayerTestScreen& Screen() { return m_screen; }

    TestHero* Hero(int32 index = 0, const tbVector3& at = tbVector3(2, 3, 0), bool floor = true) {
        if (floor && !m_floor) m_floor = m_screen.AddFloor();
        TestHero* hero = m_screen.AddHero(index, nullptr, at);
        return hero;
    }
    F* Companion(Player* owner, int32 kind, int32 mode = F::kMode_Owned, bool entrance = false,
                 tbSpawnPoint* point = nullptr, const tbVector3& at = tbVector3(0, 4, 0)) {
        F* fairy = new F(&Env(), point, owner, F::Def{at, kind, entrance, mode});
        Env().AddActor(fairy);
        return fairy;
    }
    void Frames(int32 n, f32 dt = kFrame) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(dt);
    }

private:
    PlayerTestScreen m_screen;
    tbActor* m_floor = nullptr;
};

AttackData Attack(uint64 flags, const tbVector3& origin) {
    AttackDef def;
    def.m_flags = flags;
    AttackData attack(def);
    attack.SetOrigin(origin);
    return attack;
}

}  // namespace

// --- Kinds as data ----------------------------------------------------------------------------

TEST(FairyFollowerTest, KindNamesSelectKindsAndBundles) {
    const struct {
        const char* name;
        int32 kind;
        const char* bundle;
        const char* ownedBundle;
    } cases[] = {
        {"gorvin", 4, "NPCs/gorvinFairy.anb", "NPCs/gorvinFairyA.anb"},
        {"devove", 5, "NPCs/devoveFairy.anb", "NPCs/devoveFairyA.anb"},
        {"devedid", 6, "NPCs/devedidFairy.anb", "NPCs/devedidFairyA.anb"},
        {"zova", 7, "NPCs/zovaFairy.anb", "NPCs/zovaFairyA.anb"},
        {"hesmalin", 8, "NPCs/hesmalinFairy.anb", "NPCs/hesmalinFairy.anb"},
        {"sowop", 20, "NPCs/sowopFairy.anb", "NPCs/sowopFairy.anb"},
        {"vudi", 26, "NPCs/vudiFairy.anb", "NPCs/vudiFairy.anb"},
        {"hawfel", 37, "NPCs/hawfelFairy.anb", "NPCs/hawfelFairy.anb"},
        {"sumoruzeze", 38, "NPCs/sumoruzezeFairy.anb", "NPCs/sumoruzezeFairy.anb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(F::FindKindByName(c.name, -1), c.kind) << c.name;
        EXPECT_STREQ(F::GetKindName(c.kind), c.name);
        EXPECT_STREQ(F::GetAnimPath(c.kind, F::kMode_Level), c.bundle) << c.name;
        EXPECT_STREQ(F::GetAnimPath(c.kind, F::kMode_Owned), c.ownedBundle) << c.name;
    }
    // The small companions carry a blank name and are never chosen by one; they keep their bundles.
    EXPECT_STREQ(F::GetAnimPath(0, F::kMode_Owned), "playerCustom/friendlyGhost.anb");
    EXPECT_STREQ(F::GetAnimPath(3, F::kMode_Owned), "NPCs/skeletonFairy.anb");
    EXPECT_EQ(F::FindKindByName(" ", -1), 3) << "the last of the blank names";
    EXPECT_EQ(F::FindKindByName("nobody", 9), 9);
    EXPECT_EQ(F::FindKindByName(nullptr, -1), -1);
    // Outside 0..38 nothing is looked up.
    for (int32 kind : {-1, 39, 1000}) {
        EXPECT_EQ(F::GetKindName(kind), nullptr) << kind;
        EXPECT_EQ(F::GetAnimPath(kind, 0), nullptr) << kind;
    }
}

TEST(FairyFollowerTest, CampaignWordsAndFollowSettings) {
    const int32 campaigns[][2] = {{0, -1}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {9, 4}, {-3, 4}};
    for (const auto& c : campaigns) EXPECT_EQ(F::KindForCampaign(c[0]), c[1]) << c[0];

    const struct {
        int32 kind, mode;
        bool randomBob;
        f32 rateX, rateY, distX, distY;
    } rows[] = {
        {1, 0, true, 0.1f, 0.05f, 2.0f, 1.0f},    {3, 0, false, 0.15f, 0.1f, 1.0f, 1.4f},
        {20, 0, false, 0.05f, 0.01f, 3.0f, 1.4f}, {4, 0, false, 0.05f, 0.01f, 2.8f, 1.4f},
        {9, 2, false, 0.15f, 0.01f, 2.8f, 1.4f},  {1, 2, true, 0.15f, 0.05f, 2.0f, 1.0f},
    };
    for (const auto& r : rows) {
        const F::FollowSettings s = F::GetFollowSettings(r.kind, r.mode);
        EXPECT_EQ(s.randomBob, r.randomBob) << r.kind;
        EXPECT_FLOAT_EQ(s.rateX, r.rateX) << r.kind << " mode " << r.mode;
        EXPECT_FLOAT_EQ(s.rateY, r.rateY) << r.kind;
        EXPECT_FLOAT_EQ(s.distanceX, r.distX) << r.kind;
        EXPECT_FLOAT_EQ(s.distanceY, r.distY) << r.kind;
    }
}

TEST(FairyFollowerTest, LineUpAndLaunchAreTables) {
    const struct {
        int32 index;
        f32 x, y;
    } spots[] = {
        {17, 10.0f, 20.0f}, {4, 10.0f, 29.6f},  {0, 2.0f, 29.6f},   {-1, 0.0f, 29.6f},  {5, -14.0f, 20.0f},
        {25, 26.0f, 20.0f}, {26, -9.4f, 28.0f}, {28, -3.7f, 24.8f}, {30, 12.6f, 24.8f}, {32, 17.6f, 28.0f},
    };
    for (const auto& s : spots) {
        const tbVector3 p = F::LineUpPoint(10.0f, 20.0f, 3.0f, s.index);
        EXPECT_NEAR(p.x, s.x, 1e-4f) << s.index;
        EXPECT_NEAR(p.y, s.y, 1e-4f) << s.index;
        EXPECT_FLOAT_EQ(p.z, 3.0f) << s.index;
    }
    // Launch arcs with every draw at 0 and at 1: the count turns the arc 0.3 a step, and a count
    // far below 1 wraps half a turn.
    const struct {
        int32 count;
        f32 r;
        f32 angle, height, speed;
    } arcs[] = {
        {1, 0.0f, 0.1f, 10.0f, 15.0f},  {1, 1.0f, 0.3f, 16.0f, 20.0f},
        {3, 0.0f, 0.7f, 10.0f, 15.0f},  {-1, 0.0f, 0.1f - 0.6f + 3.1415927f, 10.0f, 15.0f},
        {0, 0.0f, -0.2f, 10.0f, 15.0f},
    };
    for (const auto& a : arcs) {
        f32 angle = 0.0f;
        const tbVector3 arc = F::LaunchArc(a.count, a.r, a.r, a.r, &angle);
        EXPECT_NEAR(angle, a.angle, 1e-5f) << a.count;
        EXPECT_NEAR(arc.x, a.speed * std::sin(a.angle), 1e-4f) << a.count;
        EXPECT_NEAR(arc.y, a.height * std::cos(a.angle), 1e-4f) << a.count;
    }
}

// --- Creation and lifecycle -------------------------------------------------------------------

TEST(FairyFollowerTest, CreatorsPickTheFirstState) {
    FairyGym gym;
    TestHero* hero = gym.Hero();
    gym.Frames(30);
    const struct {
        bool owned;
        int32 kind, mode;
        bool entrance;
        int32 state;
    } cases[] = {
        {true, 4, F::kMode_Owned, false, F::kFairyState_Placed},  // Place replaces the follow request
        {true, 4, F::kMode_Owned, true, F::kFairyState_Appear},
        {true, 2, F::kMode_Owned, false, F::kFairyState_Placed},
        {false, 9, F::kMode_Level, false, F::kFairyState_RoamRegion},
        {false, 20, F::kMode_Level, false, F::kFairyState_Regroup},
        {false, 8, F::kMode_Credits, false, F::kFairyState_CreditsWait},
    };
    for (const auto& c : cases) {
        F* fairy = gym.Companion(c.owned ? hero : nullptr, c.kind, c.mode, c.entrance);
        EXPECT_EQ(fairy->GetAnim()->IsVisible(), !c.entrance) << c.kind;
        EXPECT_EQ(fairy->GetTypeKey(), 233);
        EXPECT_EQ(fairy->GetCullMode(), 0);
        EXPECT_EQ(fairy->GetStateMachine().GetPendingState(), c.state) << "kind " << c.kind << " mode " << c.mode;
        gym.Frames(1);
        // The credits' companion waits hidden until the credits show it.
        EXPECT_EQ(fairy->GetAnim()->IsVisible(), c.mode != F::kMode_Credits) << c.kind;
        fairy->Destroy();
        gym.Frames(1);
    }
}

TEST(FairyFollowerTest, OwnedCompanionSettlesIntoFollowingBehindItsHero) {
    FairyGym gym;
    TestHero* hero = gym.Hero();
    gym.Frames(30);
    F* fairy = gym.Companion(hero, 4);
    // Place puts it 2.8 behind and 1.4 above the hero, facing him.
    EXPECT_NEAR(fairy->GetPosition().x, hero->GetPosition().x - 2.8f, 1e-4f);
    EXPECT_NEAR(fairy->GetPosition().y, hero->GetPosition().y + 1.4f, 1e-4f);
    gym.Frames(30);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow);
    EXPECT_EQ(fairy->GetOwner(), hero);
    EXPECT_NE(fairy->GetSweatBubbles(), nullptr);
    EXPECT_TRUE(fairy->IsLightningBound());
    EXPECT_FALSE(fairy->GetSweatDrop(0) == nullptr || fairy->GetSweatDrop(1) == nullptr);
    // The hero idles: it hovers behind him, within a bob of its follow point.
    gym.Frames(240);
    EXPECT_NEAR(fairy->GetPosition().x, hero->GetPosition().x - 2.8f, 0.3f);
    EXPECT_LT(std::fabs(fairy->GetPosition().y - (hero->GetPosition().y + 1.4f)), 0.8f);
}

TEST(FairyFollowerTest, SpawnPropertiesChooseKindAndRegion) {
    FairyGym gym;
    tbSpawnPoint* sowop = gym.Screen().MakePoint({{"type", "sowop"}});
    F* a = gym.Companion(nullptr, 9, F::kMode_Level, false, sowop);
    EXPECT_EQ(a->GetKind(), 20);
    EXPECT_STREQ(a->GetAnimPath(), "NPCs/sowopFairy.anb");
    tbSpawnPoint* unknown = gym.Screen().MakePoint({{"type", "nobody"}});
    EXPECT_EQ(gym.Companion(nullptr, 12, F::kMode_Level, false, unknown)->GetKind(), 12);

    // A region naming no marker: said once, and the companion has no region.
    tbLogCapture log;
    tbSpawnPoint* lost = gym.Screen().MakePoint({{"type", "vudi"}, {"region", "noSuchMarker"}});
    F* c = gym.Companion(nullptr, -1, F::kMode_Level, false, lost);
    EXPECT_EQ(c->GetKind(), 26);
    EXPECT_FALSE(c->HasRegion());
    EXPECT_TRUE(log.Contains("noSuchMarker"));
    gym.Frames(1);
    EXPECT_EQ(c->GetStateMachine().GetState(), F::kFairyState_RoamRegion);
}

TEST(FairyFollowerTest, FactoryBuildsLevelCompanionsAndRefusesUnknownKinds) {
    FairyGym gym;
    tbSpawnPoint* dizadi = gym.Screen().MakePoint({{"type", "dizadi"}});
    tbActor* built =
        EntityFactory::Create(&gym.Env(), dizadi, F::kLevelSpawnType, tbVector3(5, 6, 0), tbVector3(), 0.0f, 0, 1);
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(built->GetTypeKey(), F::kTypeKey);
    auto* fairy = static_cast<F*>(built);
    EXPECT_EQ(fairy->GetKind(), 9);
    EXPECT_EQ(fairy->GetMode(), F::kMode_Level);
    EXPECT_EQ(fairy->GetOwner(), nullptr);
    EXPECT_NEAR(fairy->GetPosition().x, 5.0f, 1e-5f);
    gym.Env().AddActor(built);

    tbLogCapture log;
    for (const char* type : {"nobody", " "}) {
        tbSpawnPoint* bad = gym.Screen().MakePoint({{"type", type}});
        const bool blank = std::strcmp(type, " ") == 0;
        tbActor* none =
            EntityFactory::Create(&gym.Env(), bad, F::kLevelSpawnType, tbVector3(), tbVector3(), 0.0f, 0, 1);
        // A blank name selects a small companion (kind 3); a name of no kind builds nothing.
        EXPECT_EQ(none != nullptr, blank) << type;
        if (none) gym.Env().AddActor(none);
    }
    EXPECT_TRUE(log.Contains("nobody"));
}

TEST(FairyFollowerTest, CompanionListCountsOwnersAndDismisses) {
    FairyGym gym;
    TestHero* first = gym.Hero(0);
    TestHero* second = gym.Hero(1, tbVector3(6, 3, 0));
    gym.Frames(10);
    F* mine = gym.Companion(first, 5);
    F* theirs = gym.Companion(second, 7);
    F* level = gym.Companion(nullptr, 9, F::kMode_Level);
    F* ownerless = gym.Companion(nullptr, 4, F::kMode_Owned);
    F* credits = gym.Companion(nullptr, 30, F::kMode_Credits);
    EXPECT_EQ(F::GetCompanionKind(&gym.Env(), 0), 5);
    EXPECT_EQ(F::GetCompanionKind(&gym.Env(), 1), 7);
    EXPECT_EQ(F::GetCompanionKind(&gym.Env(), -1), 9) << "level and ownerless companions count as -1";
    EXPECT_EQ(F::GetCompanionKind(&gym.Env(), 2), -1);

    tbActorWatch watchMine(mine), watchTheirs(theirs), watchLevel(level), watchOwnerless(ownerless),
        watchCredits(credits);
    F::DismissCompanions(&gym.Env(), 1);
    gym.Frames(2);
    EXPECT_TRUE(watchTheirs.IsDeleted());
    EXPECT_FALSE(watchMine.IsDeleted());
    EXPECT_EQ(F::GetCompanionKind(&gym.Env(), 1), -1);
    F::DismissCompanions(&gym.Env(), -1);
    gym.Frames(2);
    EXPECT_TRUE(watchMine.IsDeleted());
    EXPECT_TRUE(watchLevel.IsDeleted());
    EXPECT_TRUE(watchOwnerless.IsDeleted());
    EXPECT_FALSE(watchCredits.IsDeleted()) << "the credits companion is in no list";
}

TEST(FairyFollowerTest, OwnerDeletionLeavesTheCompanionOwnerless) {
    FairyGym gym;
    TestHero* hero = gym.Hero();
    gym.Frames(10);
    F* fairy = gym.Companion(hero, 8);
    gym.Frames(20);
    EXPECT_EQ(fairy->GetOwnerIndex(), 0);
    hero->Destroy();
    gym.Frames(2);
    EXPECT_EQ(fairy->GetOwner(), nullptr);
    EXPECT_EQ(fairy->GetOwnerIndex(), -1);
    EXPECT_EQ(fairy->DistanceSqToOwnerPoint(), 0.0f);
    gym.Frames(30);  // the follow state runs without a target and without reading through it
    EXPECT_EQ(F::GetCompanionKind(&gym.Env(), -1), 8);
}

TEST(FairyFollowerTest, HeroBuildsTheCompanionOfTheSessionCampaign) {
    FairyGym gym;
    g_sessionManager.SetCompanionCampaign(1);
    TestHero* hero = gym.Hero();
    ASSERT_TRUE(hero->HasFairy());
    auto* fairy = static_cast<F*>(hero->GetFairy()->GetCompanionActor());
    EXPECT_EQ(fairy->GetKind(), F::kKind_Gorvin);
    EXPECT_TRUE(fairy->IsHeroCompanion());
    EXPECT_STREQ(fairy->GetAnimPath(), "NPCs/gorvinFairyA.anb");
    gym.Frames(60);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow);
    // Hiding the hero hides it; moving him places it behind him again.
    hero->SetVisible(false);
    EXPECT_FALSE(fairy->GetAnim()->IsVisible());
    hero->SetVisible(true);
    hero->SetPosition(tbVector3(30.0f, 3.0f, 0.0f), false);
    EXPECT_NEAR(fairy->GetPosition().x, 30.0f - 2.8f, 1e-4f);
    // A refresh while its companion lives builds no second one.
    hero->UpdateFairyCompanion();
    EXPECT_EQ(hero->GetFairy()->GetCompanionActor(), fairy);
    // Without a campaign word no hero builds one.
    g_sessionManager.SetCompanionCampaign(0);
    TestHero* other = gym.Hero(1, tbVector3(8, 3, 0));
    EXPECT_FALSE(other->HasFairy());
}

// --- Follow movement --------------------------------------------------------------------------

TEST(FairyFollowerTest, TurnDelaysDependOnWhatTheTargetDoes) {
    // The companion sits on the left of its target; the target then faces it. It turns round
    // after 0.2 s for a master, after a full second for a hero in the air, never for an idle hero.
    const struct {
        const char* what;
        bool master, floor;
        f32 minSeconds, maxSeconds;
    } cases[] = {
        {"master", true, true, 0.18f, 0.3f},
        {"hero in the air", false, false, 0.95f, 1.1f},
        {"idle hero", false, true, 100.0f, 100.0f},
    };
    for (const auto& c : cases) {
        FairyGym gym;
        TestHero* hero = gym.Hero(0, tbVector3(2, 3, 0), c.floor);
        if (c.floor) gym.Frames(60);
        tbActor* master = nullptr;
        if (c.master) {
            master = new tbActor(&gym.Env(), nullptr);
            master->SetPosition(hero->GetPosition());
            gym.Env().AddActor(master);
        }
        F* fairy = gym.Companion(hero, 8);
        fairy->SetFocus(master);
        gym.Frames(10);
        ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow) << c.what;
        ASSERT_LT(fairy->GetFacingSign(), 0.0f) << c.what;
        (master ? master : static_cast<tbActor*>(hero))->FaceLeft();
        f32 waited = 0.0f;
        while (!fairy->IsTurning() && waited < 3.0f) {
            gym.Frames(1);
            waited += kFrame;
        }
        if (c.minSeconds >= 100.0f) {
            EXPECT_FALSE(fairy->IsTurning()) << c.what;
        } else {
            EXPECT_GE(waited, c.minSeconds) << c.what;
            EXPECT_LE(waited, c.maxSeconds) << c.what;
            gym.Frames(60);  // the turn tween runs out, and the side flips
            EXPECT_GT(fairy->GetFacingSign(), 0.0f) << c.what;
        }
    }
}

TEST(FairyFollowerTest, SpeedCapAndSlotsKeepCompanionsApart) {
    FairyGym gym;
    TestHero* hero = gym.Hero();
    gym.Frames(60);
    F* far = gym.Companion(hero, 8, F::kMode_Owned, false, nullptr, tbVector3(0, 0, 0));
    gym.Frames(10);
    // Sent 100 units away and back to following: the first frames fly at no more than 15 a second.
    far->GetStateMachine().SetState(F::kFairyState_Linger);
    gym.Frames(1);
    far->SetPosition(hero->GetPosition() + tbVector3(-100.0f, 0.0f, 0.0f));
    far->ReturnToFollow();
    gym.Frames(2);
    ASSERT_TRUE(far->IsCapSpeed());
    const tbVector3 before = far->GetPosition();
    gym.Frames(1);
    const tbVector3 moved = far->GetPosition() - before;
    EXPECT_LE(std::sqrt(moved.x * moved.x + moved.y * moved.y), 15.0f * kFrame + 1e-4f);
    EXPECT_GT(moved.x, 0.0f);

    // Two companions of one hero: the player numbers them, and the second keeps 2 units further off.
    F* near = gym.Companion(hero, 9);
    gym.Frames(900);
    EXPECT_EQ(far->GetFollowSlot(), 0);
    EXPECT_EQ(near->GetFollowSlot(), 1);
    EXPECT_NEAR(far->GetPosition().x - near->GetPosition().x, 2.0f, 0.25f);
}

TEST(FairyFollowerTest, WrapsKeepTheFollowPointContinuous) {
    FairyGym gym;
    TestHero* hero = gym.Hero();
    gym.Frames(30);
    F* fairy = gym.Companion(hero, 8);
    gym.Frames(30);
    // First wrap: the companion keeps its old coordinates through the pending offset.
    const tbVector3 point = fairy->GetFollowPoint();
    fairy->OnWrapped(tbVector3(-40.0f, 0.0f, 0.0f));
    EXPECT_NEAR(fairy->GetWrapOffset().x, 40.0f, 1e-4f);
    EXPECT_NEAR(fairy->GetFollowPoint().x, point.x, 1e-3f) << "moved by the wrap and back by the offset";
    // A wrap back while one is pending hands the offset back.
    fairy->OnWrapped(tbVector3(40.0f, 0.0f, 0.0f));
    EXPECT_NEAR(fairy->GetWrapOffset().x, 0.0f, 1e-4f);
    EXPECT_NEAR(fairy->GetFollowPoint().x, point.x, 1e-3f);
    // A wrap of the owner pending: the companion's own wrap clears it instead.
    fairy->SetOwnerWrapOffset(tbVector3(12.0f, 0.0f, 0.0f));
    fairy->OnWrapped(tbVector3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(fairy->GetOwnerWrapOffset().x, 0.0f);
    // A second wrap the same way accumulates, and the follow point takes the whole new offset.
    fairy->OnWrapped(tbVector3(-10.0f, 0.0f, 0.0f));
    ASSERT_NEAR(fairy->GetWrapOffset().x, 10.0f, 1e-4f);
    const tbVector3 held = fairy->GetFollowPoint();
    fairy->OnWrapped(tbVector3(-3.0f, 0.0f, 0.0f));
    EXPECT_NEAR(fairy->GetWrapOffset().x, 13.0f, 1e-4f);
    EXPECT_NEAR(fairy->GetFollowPoint().x, held.x - 3.0f + 13.0f, 1e-3f);
}

TEST(FairyFollowerTest, RepelAndAdoption) {
    FairyGym gym;
    TestHero* hero = gym.Hero();
    gym.Frames(60);
    F* fairy = gym.Companion(nullptr, 9, F::kMode_Level, false, nullptr, hero->GetPosition() + tbVector3(8, 2, 0));
    gym.Frames(2);
    fairy->RepelFrom(0.0f, 0.0f, 0.0f);
    const f32 timer = fairy->GetRepelTimer();
    const tbVector3 velocity = fairy->GetVelocity();
    EXPECT_GT(timer, 0.0f);
    EXPECT_NEAR(std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y), 30.0f, 1e-3f) << "roaming: speed 30";
    fairy->RepelFrom(0.0f, 0.0f, 0.0f);  // the same point while it runs: roaming restarts it anyway
    fairy->GetStateMachine().SetState(F::kFairyState_Linger);
    gym.Frames(1);
    fairy->RepelFrom(1.0f, 1.0f, 0.0f);
    const f32 restarted = fairy->GetRepelTimer();
    fairy->RepelFrom(1.0f, 1.0f, 0.0f);
    EXPECT_EQ(fairy->GetRepelTimer(), restarted) << "the same point during a running push does nothing";
    fairy->RepelFrom(2.0f, 1.0f, 0.0f);
    EXPECT_NE(fairy->GetRepelTimer(), restarted);

    // Roaming far from the hero it keeps no owner; brought within 2.72 it takes him.
    fairy->GetStateMachine().SetState(F::kFairyState_RoamRegion);
    gym.Frames(30);
    EXPECT_EQ(fairy->GetOwner(), nullptr);
    // Roaming keeps it about where the roam began: it roams anew next to him.
    fairy->GetStateMachine().SetState(F::kFairyState_Linger);
    gym.Frames(1);
    fairy->SetPosition(hero->GetPosition() + tbVector3(1.0f, 0.5f, 0.0f));
    fairy->GetStateMachine().SetState(F::kFairyState_RoamRegion);
    gym.Frames(30);
    EXPECT_EQ(fairy->GetOwner(), hero);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_StandByPlayer);
}

// --- Scans ------------------------------------------------------------------------------------

TEST(FairyFollowerTest, SecondPlayersCompanionTakesTheSecondTreasure) {
    FairyGym gym;
    TestHero* first = gym.Hero(0);
    TestHero* second = gym.Hero(1, tbVector3(3, 3, 0));
    gym.Frames(60);
    F* a = gym.Companion(first, 2);
    F* b = gym.Companion(second, 2);
    gym.Frames(5);
    const tbVector3 at = a->GetPosition();
    auto* t1 = new ListedActor(gym.Env(), gkEnv::kRegistry_Treasure, at + tbVector3(1, 0, 0));
    auto* t2 = new ListedActor(gym.Env(), gkEnv::kRegistry_Treasure, at + tbVector3(-1, 0, 0));
    auto* beyond = new ListedActor(gym.Env(), gkEnv::kRegistry_Treasure, at + tbVector3(40, 0, 0));
    for (tbActor* t : {static_cast<tbActor*>(t1), static_cast<tbActor*>(t2), static_cast<tbActor*>(beyond)}) {
        gym.Env().AddActor(t);
    }
    b->SetPosition(at);
    a->ScanForInterests();
    b->ScanForInterests();
    EXPECT_EQ(a->GetTreasure(), t1);
    EXPECT_EQ(b->GetTreasure(), t2);
    gym.Frames(1);
    // One unit off, it is there at once: seek, then hover.
    EXPECT_EQ(a->GetStateMachine().GetState(), F::kFairyState_HoverInterest);
    // A cooldown holds the scan; a gone treasure sends the visit back to following.
    F* c = gym.Companion(first, 2);
    c->SetScanCooldown(1.0f);
    c->ScanForInterests();
    EXPECT_EQ(c->GetTreasure(), nullptr);
    t1->Destroy();
    t2->Destroy();
    gym.Frames(3);
    EXPECT_EQ(a->GetTreasure(), nullptr);
    EXPECT_NE(a->GetStateMachine().GetState(), F::kFairyState_SeekInterest);
}

TEST(FairyFollowerTest, GraveScanKeepsToItsWindowsAndAttentionNeedsLife) {
    FairyGym gym;
    TestHero* hero = gym.Hero(0, tbVector3(300, 3, 0));
    gym.Frames(30);
    F* ghost = gym.Companion(hero, 0);
    gym.Frames(5);
    auto* outside = new ListedActor(gym.Env(), gkEnv::kRegistry_HeadStones, ghost->GetPosition() + tbVector3(1, 0, 0));
    gym.Env().AddActor(outside);
    ghost->ScanForGraves();
    EXPECT_EQ(ghost->GetGrave(), nullptr) << "x 300 lies in neither window";
    ghost->SetPosition(tbVector3(414.0f, 4.0f, 0.0f));
    auto* inside = new ListedActor(gym.Env(), gkEnv::kRegistry_HeadStones, tbVector3(415.0f, 3.0f, 0.0f));
    gym.Env().AddActor(inside);
    ghost->ScanForGraves();
    EXPECT_EQ(ghost->GetGrave(), inside);

    // Attention scenes: an actor with no life draws none; a living character does.
    F* reaper = gym.Companion(hero, 6);
    gym.Frames(2);
    reaper->SetAttentionCooldown(0.0f);
    auto* statue = new ListedActor(gym.Env(), gkEnv::kRegistry_Treasure, reaper->GetPosition() + tbVector3(1, 0, 0));
    gym.Env().AddActor(statue);
    reaper->AttendToCharacter(statue, 16.0f);
    EXPECT_EQ(reaper->GetAttention(), nullptr);
    reaper->AttendToCharacter(hero, 16.0f);
    EXPECT_EQ(reaper->GetAttention(), hero);
    EXPECT_FLOAT_EQ(reaper->GetAttentionCooldown(), 15.0f);
    EXPECT_GE(reaper->GetAttentionCount(), 8);
    EXPECT_LE(reaper->GetAttentionCount(), 12);
    // The hesmalin NPC draws one whatever its health.
    reaper->SetAttentionCooldown(0.0f);
    FairyObjectLists::s_hesmalinNpc.Set(statue);
    reaper->AttendToCharacter(statue, 16.0f);
    EXPECT_EQ(reaper->GetAttention(), statue);
    FairyObjectLists::s_hesmalinNpc.Set(nullptr);
    // LookAround of the first hero's and the king's companions never asks for a state.
    for (int32 kind : {4, 7}) {
        F* f = gym.Companion(hero, kind);
        gym.Frames(20);
        f->GetStateMachine().CancelPendingState();
        f->LookAround();
        EXPECT_FALSE(f->GetStateMachine().IsStatePending()) << kind;
    }
    // The first hero's companion turns to the tower's pet while it lives near by.
    F* first = gym.Companion(hero, 4);
    gym.Frames(20);
    auto* pet = new ListedActor(gym.Env(), gkEnv::kRegistry_NPCs, first->GetPosition() + tbVector3(20.0f, 0, 0));
    gym.Env().AddActor(pet);
    FairyObjectLists::s_fairyPet.Set(pet);
    first->SetFocus(nullptr);
    first->LookAround();
    EXPECT_EQ(first->GetFocus(), nullptr) << "too far to turn to";
    pet->SetPosition(first->GetPosition() + tbVector3(3.0f, 0, 0));
    first->LookAround();
    EXPECT_EQ(first->GetFocus(), pet);
    FairyObjectLists::s_fairyPet.Set(nullptr);
}

// --- Hooks and combat -------------------------------------------------------------------------

TEST(FairyFollowerTest, GhostHitsAnswerByFlag) {
    FairyGym gym;
    TestHero* hero = gym.Hero();
    gym.Frames(30);
    F* ghost = gym.Companion(hero, 0);
    F* hero4 = gym.Companion(hero, 4);
    gym.Frames(20);
    ASSERT_EQ(ghost->GetStateMachine().GetState(), F::kFairyState_Follow);
    EXPECT_EQ(hero4->GetHitFlags(Attack(0, tbVector3())), 0u) << "only the ghost can be struck";
    EXPECT_NE(ghost->GetCombat().GetDefenseMask(), 0u);
    EXPECT_EQ(hero4->GetCombat().GetDefenseMask(), 0u);

    EXPECT_EQ(ghost->GetHitFlags(Attack(0x8000, tbVector3())), 1u);
    EXPECT_FALSE(ghost->GetStateMachine().IsStatePending()) << "a query alone requests nothing";
    ghost->OnDamaged(Attack(0x8000, tbVector3()));
    EXPECT_EQ(ghost->GetStateMachine().GetPendingState(), F::kFairyState_Hurt);
    EXPECT_EQ(ghost->GetKnockVelocity().x, 0.0f) << "a phasing hit does not push";

    const tbVector3 origin = ghost->GetPosition() + tbVector3(-2.0f, -1.0f, 5.0f);
    EXPECT_EQ(ghost->GetHitFlags(Attack(0, origin)), 0x400u);
    EXPECT_EQ(ghost->GetStateMachine().GetPendingState(), F::kFairyState_Phase);
    const tbVector3 knock = ghost->GetKnockVelocity();
    EXPECT_EQ(knock.z, 0.0f);
    const f32 factor = knock.x / 2.0f;
    EXPECT_TRUE(std::fabs(factor - 1.5f) < 1e-4f || std::fabs(factor - 2.0f) < 1e-4f) << factor;
    EXPECT_NEAR(knock.y, factor * 1.0f, 1e-4f);
    EXPECT_TRUE(ghost->IsFacingLeft()) << "turned toward the attack";

    // A hit outside the follow state is no hit at all.
    ghost->GetStateMachine().SetState(F::kFairyState_Linger);
    gym.Frames(1);
    ASSERT_EQ(ghost->GetStateMachine().GetState(), F::kFairyState_Linger);
    EXPECT_EQ(ghost->GetHitFlags(Attack(0, origin)), 0u);
}

TEST(FairyFollowerTest, HooksCheckKindAndDistance) {
    FairyGym gym;
    TestHero* hero = gym.Hero();
    gym.Frames(30);
    F* king = gym.Companion(hero, 7);
    F* reaper = gym.Companion(hero, 6);
    gym.Frames(30);
    auto* boss = new tbActor(&gym.Env(), nullptr);
    gym.Env().AddActor(boss);

    king->GetStateMachine().CancelPendingState();
    king->AttachToBoss(true, boss);
    king->StartEssenceScene();
    EXPECT_EQ(king->GetStateMachine().GetPendingState(), F::kFairyState_ScenePark) << "any kind may be parked";
    king->GetStateMachine().CancelPendingState();
    king->AttachToBoss(true, boss);
    king->OnMirrorReady();
    king->AttendToFirstPlayer();
    EXPECT_FALSE(king->GetStateMachine().IsStatePending()) << "reaper hooks leave the king's companion alone";
    EXPECT_FALSE(king->FinishMoveWithEffect(tbVector3(1, 1, 0))) << "outside its moved-away state";

    reaper->GetStateMachine().CancelPendingState();
    reaper->SetFollowOffset(tbVector3(40.0f, 0.0f, 0.0f));
    reaper->AttachToBoss(true, boss);
    EXPECT_FALSE(reaper->GetStateMachine().IsStatePending()) << "too far from its owner point";
    reaper->SetFollowOffset(tbVector3());
    reaper->SetPosition(hero->GetPosition());
    reaper->AttachToBoss(false, boss);
    EXPECT_EQ(reaper->GetStateMachine().GetPendingState(), F::kFairyState_Summon);
    EXPECT_EQ(reaper->GetBoss(), boss);
    EXPECT_FALSE(reaper->IsSummonOnAttach());

    // The king hero's moves: moved away, then finished with a poof at a point.
    king->MoveTo(3.0f, 4.0f, 0.0f);
    EXPECT_EQ(king->GetStateMachine().GetPendingState(), F::kFairyState_MovedAway);
    EXPECT_NEAR(king->GetMoveTo().x, 3.0f, 1e-6f);
    // The moved-away state's own steps are not built: hold the machine in it.
    king->GetStateMachine().ForceState(F::kFairyState_MovedAway);
    EXPECT_TRUE(king->FinishMoveWithEffect(tbVector3(7.0f, 8.0f, 0.0f)));
    EXPECT_EQ(king->GetStateMachine().GetPendingState(), F::kFairyState_Released);
    EXPECT_NEAR(king->GetPosition().x, 7.0f, 1e-5f);
    const tbShape touch = king->GetTouchShape();
    EXPECT_NEAR(touch.GetCenterRef().y, 9.0f, 1e-5f);
    EXPECT_NEAR(touch.GetHalfExtentsRef().x, 1.3f, 1e-5f);
}

TEST(FairyFollowerTest, SummonedSkeletonLeavesWithItsSummoner) {
    FairyGym gym;
    TestHero* hero = gym.Hero();
    gym.Frames(30);
    F* reaper = gym.Companion(hero, 6);
    gym.Frames(30);
    reaper->AttachToBoss(true, nullptr);
    reaper->SummonSkeleton();
    auto* skeleton = static_cast<F*>(reaper->GetSummon(0));
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->GetKind(), F::kKind_Skeleton);
    EXPECT_TRUE(skeleton->IsSummoned());
    EXPECT_EQ(skeleton->GetSummonTarget(), reaper) << "no boss: the summoner itself";
    EXPECT_FLOAT_EQ(reaper->GetSummonTimer(), 20.0f);
    tbActorWatch watch(skeleton);
    reaper->Destroy();
    gym.Frames(40);
    // Without its summoner it goes down: a poof, and it removes itself.
    EXPECT_TRUE(watch.IsDeleted());
}

TEST(FairyFollowerTest, StatesWithoutBehaviourReturnToFollowing) {
    FairyGym gym;
    TestHero* hero = gym.Hero();
    gym.Frames(30);
    F* fairy = gym.Companion(hero, 4);
    gym.Frames(30);
    // A scene state whose pickup, character, partner, painting or boss is gone follows again.
    for (int32 state : {12, 47, 50, 51, 52}) {
        fairy->GetStateMachine().SetState(state);
        gym.Frames(3);
        EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow) << state;
    }
    // Cheering runs while the owner's cheer time lasts, then follows again.
    fairy->SetOwnerValue(0.5f);
    gym.Frames(2);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Cheer);
    gym.Frames(40);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow);
    EXPECT_EQ(fairy->GetOwnerValue(), 0.0f);
    // Linger follows again after a second.
    fairy->GetStateMachine().SetState(F::kFairyState_Linger);
    gym.Frames(30);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Linger);
    gym.Frames(40);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow);
}

TEST(FairyFollowerTest, AHeldCompanionClosesOnItsPointWithItsStatePausedAndIsPutBackWhenLetGo) {
    FairyGym gym;
    TestHero* hero = gym.Hero();
    gym.Frames(30);
    F* fairy = gym.Companion(hero, F::kKind_Zova);
    gym.Frames(30);
    fairy->SetVisible(false);
    const tbVector3 from = fairy->GetPosition();
    const int32 state = fairy->GetStateMachine().GetState();
    const tbVector3 point = from + tbVector3(6.0f, 2.0f, 0.0f);
    fairy->HoldAt(true, point, 1.4f);
    f32 last = 1e9f;
    for (int32 i = 0; i < 60; ++i) {
        gym.Frames(1);
        const tbVector3 d = point - fairy->GetPosition();
        const f32 gap = std::sqrt(d.x * d.x + d.y * d.y);
        ASSERT_LT(gap, last) << "it closes in every frame, frame " << i;
        last = gap;
    }
    // About e^-1.4 of the way is left after a second.
    EXPECT_NEAR(last / std::sqrt(40.0f), std::exp(-1.4f), 0.03f);
    EXPECT_TRUE(fairy->GetAnim()->IsVisible()) << "a held companion is shown";
    EXPECT_EQ(fairy->GetStateMachine().GetState(), state) << "its own state waits";
    fairy->HoldAt(false, tbVector3(), 0.0f);
    EXPECT_FALSE(fairy->IsHeld());
    EXPECT_NEAR(fairy->GetPosition().x, from.x, 1e-4f);
    EXPECT_FALSE(fairy->GetAnim()->IsVisible()) << "shown again as it was";
    fairy->HoldAt(false, tbVector3(), 0.0f);
    EXPECT_NEAR(fairy->GetPosition().x, from.x, 1e-4f) << "letting go twice changes nothing";
}

}  // namespace FairyFollowerTests
