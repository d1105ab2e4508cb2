// The street's passers-by and their spawn rectangles over the sample table and speakers: the
// table's groups, where and how passers-by enter, the campaigns' row filters, the spawn timer
// and what passers-by do at the rectangle's edges.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCPasserby.h"
#include "npc/NPCPasserbyCreator.h"
#include "npc/NPCPasserbyRect.h"
#include "npc/PasserbyRow.h"
#include "tbGLTestContext.h"
#include "tbTempFolder.h"
#include "tbLogCapture.h"
#include "tbSampleDataCopy.h"
#include "text/tbFont.h"
#include "tbSamplePasserby.h"

namespace PasserbyTests {

namespace {

constexpr f32 kPasserbyTestDt = 1.0f / 60.0f;
/// The rectangles of these cases: centred on the origin, 10 units either way, 1 up from y 0.
constexpr f32 kPasserbyTestHalfWidth = 10.0f;

/// The sample data with its speakers and passers-by's table loaded, and a screen of its own
/// input system with a floor whose top is y 0.
class PasserbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleDataCopy::Fill(m_gl.Folder().Path(), &error)) << error;
        tbGameFlow::Reset();
        g_saveSlot = SaveData();
        g_sessionManager.Reset();
        NPCPasserbyCreator::Destroy();
        FairyObjectLists::ClearAll();
        m_screen = std::make_unique<ObjectTestScreen>();
        AssetManager::Create();
        AssetManager::GetInstance()->LoadLocalizedText();
        AssetManager::GetInstance()->LoadGlobalAssets();
        DialogueManager::GetInstance().LoadTables(DialogueManager::kDialogueTablePath,
                                                  DialogueManager::kSpeakerTablePath);
        ASSERT_TRUE(DialogueManager::GetInstance().IsLoaded());
        StruckObjectKit::AddSolid(&m_screen->Env(), -60.0f, 60.0f, 0.0f);
        tbRandom::Seed(1234);
    }
    void TearDown() override {
        m_screen.reset();
        NPCPasserbyCreator::Destroy();
        FairyObjectLists::ClearAll();
        DialogueManager::GetInstance().Unload();
        DialogueManager::GetInstance().ResetBoxValues();
        if (AssetManager::Exists()) AssetManager::Destroy();
        tbFont::FreeAll();
        tbFont::ClearAlternatives();
        tbGameFlow::Reset();
        g_saveSlot = SaveData();
        g_sessionManager.Reset();
    }

    /// A rectangle of `properties` (spawning off unless they say otherwise is up to the case),
    /// added to the screen.
    NPCPasserbyRect* Rect(ObjectTestScreen::Properties properties, f32 halfWidth = kPasserbyTestHalfWidth) {
        const tbVector3 at(0.0f, 1.0f, 0.0f);
        const tbVector3 extents(halfWidth * 20.0f, 20.0f, 1.0f);
        tbSpawnPoint* point = m_screen->MakePoint(properties, at, 0, 0, extents);
        auto* rect = new NPCPasserbyRect(&m_screen->Env(), point, at, extents);
        m_screen->AddToScreen(rect);
        return rect;
    }
    static int32 Row(const char* id) { return NPCPasserbyCreator::Get()->FindRow(id); }

    /// The passers-by on the screen, in the order they were added.
    std::vector<NPCPasserby*> Passersby() {
        std::vector<NPCPasserby*> found;
        tbActor* actors[128];
        const uint32 count = m_screen->Env().FindActorsByType(128, actors, NPCPasserby::kTypeKey);
        for (uint32 i = 0; i < count; ++i) {
            auto* passerby = dynamic_cast<NPCPasserby*>(actors[i]);
            if (passerby && !passerby->IsDestroyPending()) found.push_back(passerby);
        }
        return found;
    }
    void Frames(int32 count) {
        for (int32 i = 0; i < count; ++i) m_screen->Frame(kPasserbyTestDt);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(PasserbyTest, TheTableFormsGroupsByTheFirstCharacterOfTheirIds) {
    NPCPasserbyCreator* creator = NPCPasserbyCreator::Get();
    ASSERT_TRUE(creator->IsLoaded());
    const struct {
        const char* id;
        int32 count;
        const char* firstId;
    } cases[] = {{"a1", 3, "a1"}, {"a2", 2, "a2"}, {"b1", 1, "b1"}, {"S_ID1", 3, "S_ID1"}, {"zz", 0, nullptr}};
    for (const auto& c : cases) {
        int32 first = 0, end = 0;
        EXPECT_EQ(creator->FindRowRange(c.id, &first, &end), c.count) << c.id;
        if (c.firstId) {
            EXPECT_STREQ(creator->GetRow(first)->id, c.firstId);
            EXPECT_EQ(end - first, c.count);
        } else {
            EXPECT_EQ(first, -1);
        }
    }
    const PasserbyRow* a1 = creator->GetRow(creator->FindRow("a1"));
    ASSERT_NE(a1, nullptr);
    EXPECT_FLOAT_EQ(a1->speed, tbSamplePasserby::kSpeedA1);
    EXPECT_STREQ(a1->textKey, "Passerby_A1");
    EXPECT_STREQ(creator->GetRow(creator->GetFishHeadRow())->id, "a3");
    EXPECT_EQ(creator->GetRow(0), nullptr) << "the header row is no passer-by";
}

TEST_F(PasserbyTest, SpawnPlacesPasserbyAtAnOuterEdgeOrWithinItsFraction) {
    NPCPasserbyRect* rect = Rect({{"START", "a1"}, {"STARTOFF", "TRUE"}});
    NPCPasserbyCreator* creator = NPCPasserbyCreator::Get();
    const f32 outer = kPasserbyTestHalfWidth + NPCPasserbyRect::kOuterMargin;

    NPCPasserby* left = creator->Spawn(Row("a1"), rect, true, false, 0, 0.0f, 1.0f);
    NPCPasserby* right = creator->Spawn(Row("a1"), rect, false, false, 0, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(left->GetPosition().x, -outer);
    EXPECT_FLOAT_EQ(right->GetPosition().x, outer);
    EXPECT_FLOAT_EQ(left->GetPosition().y, 0.0f) << "on the rectangle's bottom";
    EXPECT_TRUE(right->IsFacingLeft());
    EXPECT_FALSE(left->IsFacingLeft());

    // The third quarter of the outer width, 26 units across from -13.
    for (int32 i = 0; i < 20; ++i) {
        NPCPasserby* placed = creator->Spawn(Row("a2"), rect, true, true, 0, 0.5f, 0.75f);
        EXPECT_GE(placed->GetPosition().x, 0.0f);
        EXPECT_LE(placed->GetPosition().x, 0.25f * 2.0f * outer);
    }
    Frames(1);
    EXPECT_TRUE(left->IsSetUp());
    EXPECT_FLOAT_EQ(left->GetVelocity().x, tbSamplePasserby::kSpeedA1);
    EXPECT_FLOAT_EQ(right->GetVelocity().x, -tbSamplePasserby::kSpeedA1);
    EXPECT_GT(left->GetCollisionHalfWidth(), 0.0f);
    EXPECT_STREQ(left->GetNPCComponent().GetDialogueKey(), "Passerby_A1");
}

TEST_F(PasserbyTest, DepthsComeFromOneDrawOfSeven) {
    NPCPasserbyRect* rect = Rect({{"START", "a1"}, {"STARTOFF", "TRUE"}, {"DEPTH_OFFSET", "0.5"}});
    for (int32 i = 0; i < 30; ++i) {
        NPCPasserby* p = NPCPasserbyCreator::Get()->Spawn(Row("a1"), rect, true, true, 0, 0.0f, 1.0f);
        p->SetDepthOffset(0.5f);
        p->Update(0.0f);
        const f32 step = (p->GetBaseDepth() - 2.5f) / 0.1f;
        EXPECT_NEAR(step, std::round(step), 1e-3f);
        EXPECT_GE(std::round(step), 0.0f);
        EXPECT_LE(std::round(step), 6.0f);
        // The seventh depth alone stands out in stereo.
        EXPECT_FLOAT_EQ(p->GetBaseStereo(), std::round(step) == 6.0f ? 1.25f + 1.725f : 1.25f);
    }
}

TEST_F(PasserbyTest, ReaperAndKingFiltersFollowTheSaveBits) {
    struct Case {
        const char* id;
        bool king;
        uint64 progress;
        bool allowed;
    };
    const Case cases[] = {
        {"S_ID1", false, 0x0, false},
        {"S_ID1", false, 0x2, true},
        // Three of the stage bits 1 to 8 are needed; bit 0 and bit 9 do not count.
        {"S_ID30", false, 0x6, false},
        {"S_ID30", false, 0x201, false},
        {"S_ID30", false, 0xE, true},
        {"L_ID1", true, 0x100, true},
        {"L_ID7", true, uint64(1) << 36, true},
        {"L_ID7", true, 0x0, false},
    };
    for (const Case& c : cases) {
        g_saveSlot.uProgressFlags = c.progress;
        NPCPasserbyRect* rect = Rect({{"START", c.id}, {"STARTOFF", "TRUE"}, {c.king ? "ZOVA" : "DEVEDID", "TRUE"}});
        bool retry = true;
        EXPECT_EQ(rect->CanSpawnRow(Row(c.id), &retry), c.allowed) << c.id << " " << c.progress;
        if (!c.allowed && !c.king) {
            EXPECT_FALSE(retry) << c.id;
        }
    }
    // Rows outside the tables always walk; the rectangle without a campaign filters nothing.
    g_saveSlot.uProgressFlags = 0;
    bool retry = false;
    EXPECT_TRUE(Rect({{"START", "a1"}, {"STARTOFF", "TRUE"}, {"DEVEDID", "TRUE"}})->CanSpawnRow(Row("a1"), &retry));
    EXPECT_TRUE(Rect({{"START", "S_ID1"}, {"STARTOFF", "TRUE"}})->CanSpawnRow(Row("S_ID1"), &retry));
}

TEST_F(PasserbyTest, AChanceRowIsRetriedAndKingMaskFailuresAskForARetryFromTheSecond) {
    NPCPasserbyRect* reaper = Rect({{"START", "S_ID29"}, {"STARTOFF", "TRUE"}, {"DEVEDID", "TRUE"}});
    int32 taken = 0, retried = 0;
    for (int32 i = 0; i < 400; ++i) {
        bool retry = false;
        if (reaper->CanSpawnRow(Row("S_ID29"), &retry)) {
            ++taken;
        } else if (retry) {
            ++retried;
        }
    }
    EXPECT_EQ(taken + retried, 400) << "a refused chance always asks for another row at once";
    EXPECT_GT(taken, 80);
    EXPECT_LT(taken, 160) << "about three in ten";

    g_saveSlot.uProgressFlags = 0;
    NPCPasserbyRect* king = Rect({{"START", "L_ID7"}, {"STARTOFF", "TRUE"}, {"ZOVA", "TRUE"}});
    bool retry = true;
    EXPECT_FALSE(king->CanSpawnRow(Row("L_ID7"), &retry));
    EXPECT_FALSE(retry) << "the first failure waits for the timer";
    EXPECT_FALSE(king->CanSpawnRow(Row("L_ID7"), &retry));
    EXPECT_TRUE(retry);
    EXPECT_EQ(king->GetFailureCount(), 2);
}

TEST_F(PasserbyTest, TheTimerSpawnsEveryIntervalAndRetriesWhileTheGroupIsOut) {
    // "b" has one row: once its passer-by walks, every draw is refused and retried.
    NPCPasserbyRect* rect = Rect({{"START", "b1"}, {"TIME_MIN", "2"}, {"TIME_MAX", "2"}});
    const int32 initial = rect->GetSpawnedCount();
    EXPECT_LE(initial, 1);
    if (initial == 1) {
        EXPECT_FLOAT_EQ(rect->GetSpawnTimer(), 2.0f);
        Frames(121);
        EXPECT_EQ(rect->GetSpawnedCount(), 1);
        EXPECT_FLOAT_EQ(rect->GetSpawnTimer(), NPCPasserbyRect::kRetrySeconds);
        Frames(1);
        EXPECT_FLOAT_EQ(rect->GetSpawnTimer(), NPCPasserbyRect::kRetrySeconds);
    }

    // With the interval fixed, the first timed passer-by comes two seconds in and the timer
    // starts again at two.
    NPCPasserbyRect* street = Rect({{"START", "a1"}, {"TIME_MIN", "2"}, {"TIME_MAX", "2"}});
    EXPECT_FLOAT_EQ(street->GetSpawnTimer(), 2.0f);
    const int32 before = street->GetSpawnedCount();
    int32 frames = 0;
    while (frames < 130 && street->GetSpawnedCount() == before) {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 126) << "a row already out is retried a frame later";
    EXPECT_FLOAT_EQ(street->GetSpawnTimer(), 2.0f);
}

TEST_F(PasserbyTest, TheFishHeadsComeOnlyAfterTenMinutesInOneShortBurst) {
    NPCPasserbyRect* rect = Rect({{"START", "a1"}, {"TIME_MIN", "1"}, {"TIME_MAX", "1"}});
    const PasserbyRow* fishRow = NPCPasserbyCreator::Get()->GetRow(NPCPasserbyCreator::Get()->GetFishHeadRow());
    ASSERT_NE(fishRow, nullptr);
    const auto fishOut = [&] {
        int32 count = 0;
        for (NPCPasserby* p : Passersby()) count += p->GetRow() == fishRow ? 1 : 0;
        return count;
    };
    // Ten minutes in half-second steps: the group's fish-head row is drawn again each time.
    constexpr f32 kLongStep = 0.5f;
    int32 steps = 0;
    while (rect->GetClock() <= NPCPasserbyRect::kFishHeadAfterSeconds) {
        m_screen->Frame(kLongStep);
        ++steps;
        ASSERT_EQ(fishOut(), 0) << "at " << rect->GetClock() << " s";
        ASSERT_FALSE(rect->IsFishHeadBurstDone());
    }
    EXPECT_GE(steps, int32(NPCPasserbyRect::kFishHeadAfterSeconds / kLongStep));
    // Past it, a draw of the row starts the burst once (one in five draws of it does).
    int32 more = 0;
    while (more < 2000 && !rect->IsFishHeadBurstDone()) {
        m_screen->Frame(kLongStep);
        ++more;
    }
    ASSERT_TRUE(rect->IsFishHeadBurstDone());
    EXPECT_GT(rect->GetFishTimer(), 0.0f);
    int32 most = 0;
    for (int32 i = 0; i < 60 * 2; ++i) {
        Frames(1);
        most = std::max(most, fishOut());
    }
    EXPECT_LE(rect->GetFishTimer(), 0.0f) << "the burst lasts 1.6 s";
    // 1.6 s with gaps of 0.05 to 0.4 s: at least four fish, at most 33.
    EXPECT_GE(most, 4);
    EXPECT_LE(most, 33);
    bool sameSide = true;
    bool firstLeft = false, seen = false;
    for (NPCPasserby* p : Passersby()) {
        if (p->GetRow() != fishRow) continue;
        const bool left = p->GetPosition().x < 0.0f;
        if (seen && left != firstLeft) sameSide = false;
        firstLeft = left;
        seen = true;
    }
    EXPECT_TRUE(sameSide) << "the whole burst comes from one side";
}

TEST_F(PasserbyTest, BothSidesClosedKeepsEveryPasserbyWalkingInside) {
    NPCPasserbyRect* rect =
        Rect({{"START", "a1"}, {"STARTOFF", "TRUE"}, {"COLLISION_LEFT", "TRUE"}, {"COLLISION_RIGHT", "TRUE"}}, 4.0f);
    NPCPasserby* p = NPCPasserbyCreator::Get()->Spawn(Row("a1"), rect, true, true, 0, 0.4f, 0.6f);
    p->Update(0.0f);
    f32 minX = 1e9f, maxX = -1e9f;
    int32 turns = 0;
    f32 lastVelocity = p->GetVelocity().x;
    for (int32 i = 0; i < 60 * 12; ++i) {
        Frames(1);
        ASSERT_FALSE(p->IsDestroyPending());
        minX = std::min(minX, p->GetPosition().x);
        maxX = std::max(maxX, p->GetPosition().x);
        if (p->GetVelocity().x * lastVelocity < 0.0f) ++turns;
        lastVelocity = p->GetVelocity().x;
    }
    const f32 h = p->GetCollisionHalfWidth();
    EXPECT_GE(minX, -4.0f + h - 0.05f);
    EXPECT_LE(maxX, 4.0f - h + 0.05f);
    EXPECT_GE(turns, 3) << "back and forth";

    // A closed rectangle hands its timed passers-by in from the left.
    NPCPasserbyRect* closed = Rect({{"START", "a1"},
                                    {"TIME_MIN", "0.5"},
                                    {"TIME_MAX", "0.5"},
                                    {"COLLISION_LEFT", "TRUE"},
                                    {"COLLISION_RIGHT", "TRUE"}});
    const int32 before = closed->GetSpawnedCount();
    Frames(40);
    ASSERT_GT(closed->GetSpawnedCount(), before);
    NPCPasserby* timed = closed->GetSpawned(closed->GetSpawnedCount() - 1);
    EXPECT_FALSE(timed->IsFacingLeft());
}

TEST_F(PasserbyTest, AnOpenEdgeLetsThePasserbyLeaveAndTheSlotIsForgotten) {
    NPCPasserbyRect* rect = Rect({{"START", "a1"}, {"STARTOFF", "TRUE"}}, 2.0f);
    NPCPasserby* p = NPCPasserbyCreator::Get()->Spawn(Row("a1"), rect, true, true, 0, 0.5f, 0.5f);
    rect->AddSpawned(p, Row("a1"));
    p->Update(0.0f);
    bool retry = false;
    EXPECT_FALSE(rect->CanSpawnRow(Row("a1"), &retry)) << "a row that walks waits";
    EXPECT_TRUE(retry);
    // 2 + 3 + the half width at 2 units a second.
    Frames(60 * 4);
    EXPECT_TRUE(Passersby().empty());
    EXPECT_TRUE(rect->CanSpawnRow(Row("a1"), &retry)) << "gone, its row may walk again";
}

TEST_F(PasserbyTest, AGroupOfNothingSpawnsNothingAndSlotsStopAtSixtyFour) {
    tbLogCapture log;
    NPCPasserbyRect* empty = Rect({{"START", "zz"}, {"TIME_MIN", "0.1"}, {"TIME_MAX", "0.1"}});
    Frames(30);
    EXPECT_EQ(empty->GetSpawnedCount(), 0);
    EXPECT_TRUE(Passersby().empty());
    EXPECT_TRUE(log.Contains("names no row")) << log.Text();

    NPCPasserbyRect* rect = Rect({{"START", "a1"}, {"STARTOFF", "TRUE"}});
    for (int32 i = 0; i < NPCPasserbyRect::kMaxSlots + 1; ++i)
        rect->AddSpawned(NPCPasserbyCreator::Get()->Spawn(Row("a1"), rect, true, true, 0, 0.0f, 1.0f), Row("a1"));
    EXPECT_EQ(rect->GetSpawnedCount(), NPCPasserbyRect::kMaxSlots);
}

TEST_F(PasserbyTest, ABobbingWalkStaysBetweenItsStartAndFourTenthsAbove) {
    NPCPasserbyRect* rect =
        Rect({{"START", "a1"}, {"STARTOFF", "TRUE"}, {"COLLISION_LEFT", "TRUE"}, {"COLLISION_RIGHT", "TRUE"}});
    NPCPasserby* p = NPCPasserbyCreator::Get()->Spawn(Row("a2"), rect, true, true, 0, 0.5f, 0.5f);
    p->Update(0.0f);
    ASSERT_FLOAT_EQ(p->GetSineAmplitude(), NPCPasserby::kSineAmplitude);
    f32 low = 1e9f, high = -1e9f;
    for (int32 i = 0; i < 120; ++i) {
        Frames(1);
        low = std::min(low, p->GetPosition().y - p->GetStartPosition().y);
        high = std::max(high, p->GetPosition().y - p->GetStartPosition().y);
    }
    EXPECT_GE(low, -1e-4f);
    EXPECT_LE(high, 0.4f + 1e-4f);
    EXPECT_GT(high - low, 0.3f);
}

TEST_F(PasserbyTest, APlacedPasserbyWhoseRectNamesNoActorStaysInertLoggedOnce) {
    tbLogCapture log;
    auto* lost = m_screen->Spawn<NPCPasserby>({{"RECT", "nowhere"}, {"ROW", "a1"}}, tbVector3(0.0f, 0.0f, 0.0f),
                                              tbVector3(1.0f, 1.0f, 1.0f), nullptr, nullptr);
    Frames(3);
    EXPECT_FALSE(lost->IsSetUp());
    EXPECT_EQ(lost->GetAnim(), nullptr);
    EXPECT_FALSE(lost->IsDestroyPending());
    size_t told = 0;
    for (size_t at = log.Text().find("NPCPasserby: \"RECT\""); at != std::string::npos;
         at = log.Text().find("NPCPasserby: \"RECT\"", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << log.Text();
}

}  // namespace

}  // namespace PasserbyTests
