#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/tbSoundEventSystem.h"
#include "platform/tbSoundResult.h"
#include "tbLogCapture.h"

namespace {

class tbSoundEventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tbSoundEventSystemTestXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        ASSERT_EQ(tbSoundEventSystem::Create(&m_system), kSoundResult_Ok);
    }
    void TearDown() override {
        if (m_system) m_system->Release();
        std::remove(Path().c_str());
        rmdir(m_dir.c_str());
    }
    std::string Path() const { return m_dir + "/sound.fev"; }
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

    std::string m_dir;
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
    hit->SetCallback([](tbSoundEventInstance*, int32 type, void*, void* param2, void*) {
        s_seen += std::to_string(type) + (param2 ? "+" : "") + " ";
        return 0;
    }, nullptr);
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
