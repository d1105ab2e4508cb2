// The big bug: a harmless platform that walks a marker route once a player touches it. Speed
// keys clamp to 1..15, markers change its speed (or toggle walk and run), the nearest-marker
// search keeps to its side and direction and marks what it took, and level collision under its
// sensor stops it for good. Hits never take its health.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbHash.h"
#include "enemies/BigBug.h"
#include "framework/gkEnvAutoScroll.h"
#include "objects/AutoScroll.h"
#include "world/tbGameCamera.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnMarker.h"
#include "tbActorWatch.h"
#include "tbAnbBundleWriter.h"
#include "tbLogCapture.h"
#include "tbSampleSetPieces.h"
#include "tbToolFiles.h"

namespace BigBugTests {

namespace {

/// Markers built in the test, their properties kept alive beside them.
class MarkerSet {
public:
    struct Row {
        f32 x, y;
        std::vector<std::pair<const char*, std::string>> keys;
    };
    explicit MarkerSet(const std::vector<Row>& rows) {
        m_texts.reserve(rows.size() * 4);
        m_props.resize(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            for (const auto& key : rows[i].keys) {
                m_texts.push_back(key.second);
                m_props[i].push_back({tbHash::HashString(key.first), nullptr});
            }
        }
        size_t t = 0;
        for (auto& props : m_props) {
            for (tbProperty& p : props) p.m_text = m_texts[t++].c_str();
        }
        m_markers.resize(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            m_markers[i].m_position = tbVector3(rows[i].x, rows[i].y, 0.0f);
            m_markers[i].m_properties = m_props[i].empty() ? nullptr : m_props[i].data();
            m_markers[i].m_propertyCount = uint32(m_props[i].size());
        }
    }
    const tbSpawnMarker* Data() const { return m_markers.empty() ? nullptr : m_markers.data(); }
    uint32 Count() const { return uint32(m_markers.size()); }

private:
    std::vector<std::string> m_texts;
    std::vector<std::vector<tbProperty>> m_props;
    std::vector<tbSpawnMarker> m_markers;
};

class BigBugTest : public ::testing::Test {
protected:
    BigBug* SpawnBug(const EnemyTestKit::Properties& keys, f32 x = -12.0f, f32 facing = 1.0f) {
        return m_kit.Spawn<BigBug>(keys, tbVector3(x, 0.0f, 0.0f), tbVector3(facing, 1.0f, 1.0f));
    }
    /// A player's touch, as the body's contact reports it.
    void Touch(BigBug* bug, bool goo) {
        tbCollisionContact contact;
        contact.other = m_hero->GetBody();
        contact.self = goo ? static_cast<tbPhysicsComponentBox2D*>(bug->GetGoo()) : bug->GetPhysicsCharacter();
        contact.ownShape = contact.self->GetPrimaryShape();
        bug->OnCollision(contact);
    }
    void SetUp() override {
        m_hero = m_kit.AddHero(tbVector3(-18.0f, 0.0f, 0.0f));
        m_hero->SetTypeKey(1);
    }

    EnemyTestKit m_kit;
    TestHero* m_hero = nullptr;
};

TEST_F(BigBugTest, SpeedKeysClampToOneToFifteen) {
    const struct {
        const char* walk;
        const char* run;
        f32 walkSpeed, runSpeed;
    } cases[] = {
        {nullptr, nullptr, 3.0f, 4.0f}, {"0.5", "0.5", 1.0f, 1.0f}, {"20", "20", 15.0f, 15.0f},
        {"0", "0", 3.0f, 4.0f},         {"7", "9", 7.0f, 9.0f},
    };
    for (const auto& c : cases) {
        EnemyTestKit::Properties keys = {{"NAME", "bug"}};
        if (c.walk) keys.push_back({"WALK_SPEED", c.walk});
        if (c.run) keys.push_back({"RUN_SPEED", c.run});
        BigBug* bug = SpawnBug(keys);
        EXPECT_EQ(bug->GetWalkSpeed(), c.walkSpeed) << (c.walk ? c.walk : "none");
        EXPECT_EQ(bug->GetRunSpeed(), c.runSpeed) << (c.run ? c.run : "none");
        EXPECT_EQ(bug->GetSpeed(), c.walkSpeed);
        bug->SetFlag(0);
        m_kit.Frames(1);
    }
    BigBug* left = SpawnBug({{"RUN", "TRUE"}}, -12.0f, -1.0f);
    EXPECT_TRUE(left->IsRunning());
    EXPECT_EQ(left->GetSpeed(), -4.0f) << "placed facing left it starts left at its run speed";
}

TEST_F(BigBugTest, NearestMarkerSearchKeepsToSideAndDirection) {
    const MarkerSet markers({{-20.0f, 0.0f, {}},
                             {4.0f, 0.0f, {{"Dir", "-1"}, {"Speed", "9"}}},
                             {6.0f, 0.0f, {{"Speed", "5"}}},
                             {2.0f, 5.0f, {{"Dir", "1"}, {"Speed", "2"}}},
                             {-1.0f, 0.0f, {{"Speed", "-3"}}}});
    BigBug* bug = SpawnBug({});
    bug->SetMarkers(markers.Data(), markers.Count());
    const struct {
        f32 direction;
        f32 expectX;
    } steps[] = {
        {1.0f, 2.0f},    // nearest on the right that serves walking right (height does not count)
        {1.0f, 6.0f},    // 2 is used, 4 serves only the left
        {1.0f, 0.0f},    // nothing left on the right: the zero vector
        {-1.0f, -1.0f},  // to the left: the nearest left of x 0
        {-1.0f, -20.0f}, {-1.0f, 0.0f},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(bug->FindNearestMarker(tbVector3(0.0f, 0.0f, 0.0f), s.direction).x, s.expectX) << s.direction;
    }
    // A route of more than 31 markers is searched like any other.
    std::vector<MarkerSet::Row> many;
    for (int32 i = 0; i < 40; ++i) many.push_back({f32(i + 1), 0.0f, {}});
    const MarkerSet long_route(many);
    BigBug* other = SpawnBug({});
    other->SetMarkers(long_route.Data(), long_route.Count());
    for (int32 i = 0; i < 40; ++i) ASSERT_EQ(other->FindNearestMarker(tbVector3(), 1.0f).x, f32(i + 1));
    EXPECT_EQ(other->FindNearestMarker(tbVector3(), 1.0f).x, 0.0f);
}

TEST_F(BigBugTest, GroupRouteFindsMarkersByIndex) {
    const MarkerSet markers({{5.0f, 0.0f, {{"Group", "2"}, {"Index", "1"}, {"Speed", "7"}}},
                             {9.0f, 0.0f, {{"Group", "1"}, {"Index", "0"}}},
                             {3.0f, 0.0f, {{"Group", "2"}, {"Index", "0"}, {"Speed", "-2"}}}});
    BigBug* bug = SpawnBug({{"INDEX_GROUP", "2"}});
    bug->SetMarkers(markers.Data(), markers.Count());
    EXPECT_EQ(bug->FindGroupMarker(0).x, 3.0f);
    EXPECT_EQ(bug->FindGroupMarker(1).x, 5.0f);
    EXPECT_EQ(bug->FindGroupMarker(2).x, 0.0f);
}

TEST_F(BigBugTest, WalksTheRouteChangingSpeedAtMarkers) {
    // Walking right from -12: at 0 (reached 5.65 early) it runs at the toggled speed; at 6 it
    // takes "Speed" -3 and walks back, the walk played in reverse.
    const MarkerSet markers({{0.0f, 0.5f, {}}, {6.0f, 0.5f, {{"Speed", "-3"}}}});
    BigBug* bug = SpawnBug({});
    bug->SetMarkers(markers.Data(), markers.Count());
    tbActorWatch watch(bug);
    m_kit.Frames(2);
    ASSERT_EQ(bug->GetState(), BigBug::kBug_Idle);
    Touch(bug, false);
    m_kit.Frames(1);
    ASSERT_EQ(bug->GetState(), BigBug::kBug_Walk);
    EXPECT_EQ(bug->GetMarkerTarget().x, 0.0f);
    for (int32 i = 0; i < 240 && bug->GetSpeed() == 3.0f; ++i) m_kit.Frames(1);
    EXPECT_EQ(bug->GetSpeed(), 4.0f) << "a marker without a speed toggles to running";
    EXPECT_TRUE(bug->IsRunning());
    EXPECT_EQ(bug->GetAnim()->GetSpeed(), 2.0f);
    EXPECT_GE(bug->GetPosition().x, -5.65f - 0.2f);
    EXPECT_LT(bug->GetPosition().x, -5.0f) << "reached 5.65 before its centre gets there";
    for (int32 i = 0; i < 240 && bug->GetSpeed() > 0.0f; ++i) m_kit.Frames(1);
    EXPECT_EQ(bug->GetSpeed(), -3.0f);
    EXPECT_EQ(bug->GetAnim()->GetSpeed(), -1.0f) << "it walks backwards without turning";
    EXPECT_TRUE(bug->IsFacingRight());
    const f32 x = bug->GetPosition().x;
    m_kit.RunFor(0.5f);
    EXPECT_LT(bug->GetPosition().x, x - 1.0f);
    EXPECT_FALSE(watch.IsLeaving());
}

TEST_F(BigBugTest, LevelCollisionUnderItsSensorStopsItForGood) {
    m_kit.AddSolid(2.0f, 4.0f, 0.0f, 1.6f);
    BigBug* bug = SpawnBug({});
    bug->SetMarkers(nullptr, 0);
    m_kit.Frames(2);
    Touch(bug, false);
    m_kit.Frames(1);
    ASSERT_EQ(bug->GetState(), BigBug::kBug_Walk);
    for (int32 i = 0; i < 600 && bug->GetState() != BigBug::kBug_Idle; ++i) m_kit.Frames(1);
    ASSERT_EQ(bug->GetState(), BigBug::kBug_Idle) << "no markers: it walks until its sensor meets the block";
    EXPECT_NEAR(bug->GetPosition().x, 2.0f - BigBug::kSensorHalfX, 0.3f);
    Touch(bug, false);
    m_kit.Frames(5);
    EXPECT_EQ(bug->GetState(), BigBug::kBug_Idle) << "a stopped bug does not start again";
}

TEST_F(BigBugTest, GooSquishesSixTimesAndLetsPlayersThrough) {
    BigBug* bug = SpawnBug({});
    m_kit.Frames(2);
    ASSERT_NE(bug->GetGoo(), nullptr);
    EXPECT_FALSE(BigBug::GooContactFilter(bug->GetGoo(), m_hero->GetBody(), tbVector3()));
    EXPECT_TRUE(BigBug::GooContactFilter(bug->GetGoo(), bug->GetSensor(), tbVector3()));
    EXPECT_TRUE(bug->GetGoo()->GetPosition().y > bug->GetPosition().y) << "the goo rides on its back";
    Touch(bug, true);
    std::vector<bool> squished;
    for (int32 i = 0; i < 30; ++i) {
        m_kit.Frames(1);
        squished.push_back(bug->GetAnim()->IsPlaying("walkSquish") || bug->GetAnim()->IsPlaying("idleSquish"));
    }
    int32 swaps = 0;
    for (size_t i = 1; i < squished.size(); ++i) swaps += squished[i] != squished[i - 1] ? 1 : 0;
    EXPECT_TRUE(squished.front()) << "the first swap comes in the first update";
    EXPECT_EQ(swaps, 5) << "six swaps in all";
    EXPECT_FALSE(squished.back()) << "it ends on the sequence it started from";
    EXPECT_EQ(bug->GetSquishSteps(), 0);
}

TEST_F(BigBugTest, HitsFlinchButNeverTakeHealth) {
    BigBug* bug = SpawnBug({});
    m_kit.Frames(2);
    for (int32 type : {1, 4, 20, 40}) {
        AttackData blow = EnemyTestKit::Blow(type, bug->GetPosition() - tbVector3(2.0f, 0.0f, 0.0f), 1.0f, 5.0f);
        EXPECT_EQ(bug->GetHitFlags(blow), 65u);
        bug->GetCombat().ReceiveHit(blow, 0);
        m_kit.Frames(1);
    }
    EXPECT_EQ(bug->GetCombat().GetHealth(), 1.0f);
    EXPECT_NE(bug->GetState(), EnemyEntity::kState_Death);
    EXPECT_TRUE(bug->IsActive() || bug->GetState() != BigBug::kBug_Idle);
}

TEST_F(BigBugTest, ABundleWithoutGooMakesABugWithoutGoo) {
    tbAnbBundleWriter out;
    const int32 sequence = out.AddSequence("idle");
    out.AddSequenceFrame(sequence, out.AddFrame(tbAnbBundleWriter::SolidPicture(80, 30, 0xff00ff00u), -40.0f, -30.0f),
                         0.1f);
    out.AddBundleNode(tbAnbBundleWriter::Node::Rect("world_collision", 0.0f, 15.0f, 40.0f, 15.0f));
    std::string error;
    ASSERT_TRUE(tbToolFiles::Write(std::string("./") + BigBug::kBundle, out.Build(), &error)) << error;
    tbLogCapture log;
    BigBug* bug = SpawnBug({});
    m_kit.Frames(2);
    EXPECT_EQ(bug->GetGoo(), nullptr);
    EXPECT_NE(log.Text().find("goo_collision"), std::string::npos);
    Touch(bug, false);
    m_kit.Frames(10);
    EXPECT_EQ(bug->GetState(), BigBug::kBug_Walk) << "it walks on as a plain platform";
    bug->SetFlag(0);
    m_kit.Frames(1);
    ASSERT_TRUE(tbSampleSetPieces::WriteBundles(".", &error)) << error;
}

TEST_F(BigBugTest, AScrollWaitingForTheBugFollowsTheHeroesUntilTheBugSetsOff) {
    BigBug* bug = SpawnBug({});
    auto* scroll = m_kit.Spawn<AutoScroll>({{"WAIT_BIGBUG", ""}}, tbVector3(0.0f, 0.0f, 0.0f));
    tbGameCamera& camera = m_kit.Screen().Camera();
    m_kit.Frames(3);
    EXPECT_TRUE(camera.IsFollowingTargets());
    EXPECT_EQ(g_autoScroll, nullptr) << "no scroll is published while the bug waits";
    Touch(bug, false);
    m_kit.Frames(2);
    ASSERT_EQ(bug->GetState(), BigBug::kBug_Walk);
    EXPECT_FALSE(camera.IsFollowingTargets()) << "the scroll takes the view once the bug walks";
    EXPECT_EQ(g_autoScroll, scroll);
    scroll->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(1);
    EXPECT_EQ(g_autoScroll, nullptr);
}

}  // namespace

}  // namespace BigBugTests
