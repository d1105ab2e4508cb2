#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/tbHash.h"
#include "platform/tbSoundEventSystem.h"
#include "platform/tbSoundResult.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"

namespace tbSoundEventSystemTests {

namespace {

class tbSoundEventSystemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(tbSoundEventSystem::Create(&m_system), kSoundResult_Ok); }
    void TearDown() override {
        if (m_system) m_system->Release();
    }
    std::string Path() const { return m_folder.File("sound.fev"); }
    void Write(const char* text) {
        FILE* file = std::fopen(Path().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(text, file);
        std::fclose(file);
    }
    std::string GroupName(tbSoundEventGroup* group) {
        const char* name = nullptr;
        group->GetInfo(&name);
        return name;
    }

    tbTempFolder m_folder;
    tbSoundEventSystem* m_system = nullptr;
};

TEST_F(tbSoundEventSystemTest, ReadsAProjectFile) {
    Write(
        "tbsound 1\r\n"
        "# music first\n"
        "group music\n"
        "event effect/ui select length=0.5 instances=2\n"
        "event effect/ui back length=0.25 steal   # steals\n"
        "event music title length=10 loop=2,8,-1 parameters=3 fade=1.5\n"
        "\n");
    tbSoundEventProject* project = nullptr;
    ASSERT_EQ(m_system->Load(Path().c_str(), &project), kSoundResult_Ok);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(m_system->GetEventCount(), 3);
    EXPECT_EQ(m_system->GetGroupCount(), 3);

    int32 count = 0;
    project->GetNumGroups(&count);
    ASSERT_EQ(count, 2);
    tbSoundEventGroup* music = nullptr;
    tbSoundEventGroup* effect = nullptr;
    project->GetGroupByIndex(0, false, &music);
    project->GetGroupByIndex(1, false, &effect);
    EXPECT_EQ(GroupName(music), "music");
    EXPECT_EQ(GroupName(effect), "effect");
    effect->GetNumGroups(&count);
    ASSERT_EQ(count, 1);
    tbSoundEventGroup* ui = nullptr;
    effect->GetGroupByIndex(0, false, &ui);
    EXPECT_EQ(GroupName(ui), "ui");
    EXPECT_NE(project->GetGroupByIndex(2, false, &ui), kSoundResult_Ok);

    ASSERT_EQ(m_system->Init(32), kSoundResult_Ok);
    tbSoundEventInstance* title = nullptr;
    ASSERT_EQ(m_system->GetEventBySystemID(2, kSoundEventMode_NonBlocking, &title), kSoundResult_Ok);
    title->Start();
    tbSoundEventParameter* parameter = nullptr;
    EXPECT_EQ(title->GetParameterByIndex(2, &parameter), kSoundResult_Ok);
    tbSoundEventInfo info;
    m_system->Update(0.25f);
    title->GetInfo(&info);
    EXPECT_EQ(info.lengthMs, 10000u);
    EXPECT_EQ(info.positionMs, 250u);
    title->Stop(false);
    m_system->Update(1.0f);
    EXPECT_TRUE(title->IsPlaying());  // fading for 1.5 s
    m_system->Update(0.6f);
    EXPECT_FALSE(title->IsPlaying());
}

TEST_F(tbSoundEventSystemTest, DamagedProjectFilesAreRefused) {
    const char* const cases[] = {
        "",
        "event music title length=1\n",  // no header line
        "tbsound 2\n",
        "tbsound 1\nevent music\n",
        "tbsound 1\nevent music title length=abc\n",
        "tbsound 1\nevent music title loop=1,2\n",
        "tbsound 1\nevent music title volume=1\n",
        "tbsound 1\nevent music title fade\n",
        "tbsound 1\ngroup effect//ui\n",
        "tbsound 1\nsound music\n",
        // Counts and times the layer cannot hold: refused, never allocated or wrapped.
        "tbsound 1\nevent music title instances=100000000\n",
        "tbsound 1\nevent music title instances=65\n",
        "tbsound 1\nevent music title instances=-1\n",
        "tbsound 1\nevent music title instances=4294967298\n",
        "tbsound 1\nevent music title parameters=17\n",
        "tbsound 1\nevent music title parameters=666666666666666666,6\n",
        "tbsound 1\nevent music title length=inf\n",
        "tbsound 1\nevent music title length=nan\n",
        "tbsound 1\nevent music title fade=1e30\n",
        "tbsound 1\nevent music title loop=0,1,-2\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Write(text);
        tbLogCapture log;
        EXPECT_EQ(m_system->Load(Path().c_str(), nullptr), kSoundResult_BadFormat);
        EXPECT_TRUE(log.Contains("is damaged at line")) << log.Text();
        EXPECT_EQ(m_system->GetEventCount(), 0);
    }
}

// A project as the tools write it carries the hash of its text: a change the parser would take
// (a letter of a name, a number, a line cut away) is refused as well.
TEST_F(tbSoundEventSystemTest, AProjectThatNoLongerMatchesItsCheckIsRefused) {
    const std::string body = "group music\nevent music title length=10\nevent effect/ui select length=0.5\n";
    char header[48];
    std::snprintf(header, sizeof(header), "tbsound 1 check=%08x\n",
                  unsigned(tbHash::hashlittle(body.data(), body.size(), kNameHashSeed)));
    const std::string whole = header + body;
    Write(whole.c_str());
    ASSERT_EQ(m_system->Load(Path().c_str(), nullptr), kSoundResult_Ok);
    EXPECT_EQ(m_system->GetEventCount(), 2);

    std::string renamed = whole;
    renamed[renamed.find("title")] = 'T';
    const std::string cut = whole.substr(0, whole.find("event effect"));
    std::string badWord = whole;
    badWord.replace(badWord.find("check="), 6, "chock=");
    for (const std::string& text : {renamed, cut, badWord}) {
        SCOPED_TRACE(text);
        m_system->Release();
        ASSERT_EQ(tbSoundEventSystem::Create(&m_system), kSoundResult_Ok);
        Write(text.c_str());
        tbLogCapture log;
        EXPECT_EQ(m_system->Load(Path().c_str(), nullptr), kSoundResult_BadFormat);
        EXPECT_TRUE(log.Contains("does not match the check in its header")) << log.Text();
        EXPECT_EQ(m_system->GetEventCount(), 0);
    }
}

TEST_F(tbSoundEventSystemTest, TheLargestCountsAFileMayAskForAreKept) {
    Write("tbsound 1\nevent music title instances=64 parameters=16 length=4294967 loop=0,1,2147483647\n");
    ASSERT_EQ(m_system->Load(Path().c_str(), nullptr), kSoundResult_Ok);
    ASSERT_EQ(m_system->Init(8), kSoundResult_Ok);
    tbSoundEventInstance* title = nullptr;
    ASSERT_EQ(m_system->GetEventBySystemID(0, kSoundEventMode_NonBlocking, &title), kSoundResult_Ok);
    tbSoundEventParameter* parameter = nullptr;
    EXPECT_EQ(title->GetParameterByIndex(15, &parameter), kSoundResult_Ok);
}

TEST_F(tbSoundEventSystemTest, LoopsFarIntoALongSoundWrapInOneUpdate) {
    // At 99000 s a step back of 1 ms is lost in the position's rounding: taken one repeat at a
    // time, the loop never ends.
    Write(
        "tbsound 1\nevent music long length=100000 loop=1000,1000.001,-1\n"
        "event music counted length=10 loop=1,2,3\n");
    ASSERT_EQ(m_system->Load(Path().c_str(), nullptr), kSoundResult_Ok);
    ASSERT_EQ(m_system->Init(8), kSoundResult_Ok);
    const struct {
        int32 id;
        uint32 jumpMs;
        uint32 minMs, maxMs;
    } cases[] = {
        {0, 99000000, 1000000, 1000001},  // endless: back inside the loop region
        {1, 9000, 6000, 6000},            // three repeats, then it plays on from 6 s
    };
    for (const auto& c : cases) {
        tbSoundEventInstance* event = nullptr;
        ASSERT_EQ(m_system->GetEventBySystemID(c.id, kSoundEventMode_NonBlocking, &event), kSoundResult_Ok);
        event->Start();
        m_system->Update(0.0f);
        ASSERT_EQ(event->SetChannelPosition(0, c.jumpMs, kSoundTimeUnit_Ms), kSoundResult_Ok);
        m_system->Update(0.0f);
        tbSoundEventInfo info;
        event->GetInfo(&info);
        EXPECT_TRUE(event->IsPlaying()) << c.id;
        EXPECT_GE(info.positionMs, c.minMs) << c.id;
        EXPECT_LE(info.positionMs, c.maxMs) << c.id;
    }
}

TEST_F(tbSoundEventSystemTest, CallbacksArriveDuringTheUpdate) {
    static const tbSoundGroupDesc kGroups[] = {{"fx", -1}};
    static const tbSoundEventDesc kEvents[] = {{"hit", 0, 0.1f, 0.0f, 0.0f, 0, 1, 0, 0.0f, 0}};
    static const tbSoundProjectDesc kProject = {kGroups, 1, kEvents, 1};
    tbSoundEventSystem::RegisterProject("callbacks.fev", &kProject);
    ASSERT_EQ(m_system->Load("callbacks.fev", nullptr), kSoundResult_Ok);
    tbSoundEventSystem::RegisterProject("callbacks.fev", nullptr);
    ASSERT_EQ(m_system->Init(8), kSoundResult_Ok);

    static std::string s_seen;
    s_seen.clear();
    tbSoundEventInstance* hit = nullptr;
    ASSERT_EQ(m_system->GetEventBySystemID(0, kSoundEventMode_NonBlocking, &hit), kSoundResult_Ok);
    hit->SetCallback(
        [](tbSoundEventInstance*, int32 type, void*, void* param2, void*) {
            s_seen += std::to_string(type) + (param2 ? "+" : "") + " ";
            return 0;
        },
        nullptr);
    hit->Start();
    EXPECT_EQ(s_seen, "");
    EXPECT_EQ(m_system->GetEventBySystemID(0, kSoundEventMode_NonBlocking, &hit), kSoundResult_EventFailed);
    m_system->Update(0.05f);
    EXPECT_EQ(s_seen, "8+ ");
    m_system->Update(0.05f);
    EXPECT_EQ(s_seen, "8+ 4 ");
    EXPECT_EQ(m_system->GetActiveInstanceCount(), 0);
    EXPECT_EQ(m_system->GetEventBySystemID(1, kSoundEventMode_NonBlocking, &hit), kSoundResult_EventNotFound);
}

}  // namespace

}  // namespace tbSoundEventSystemTests
