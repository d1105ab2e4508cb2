#include "StoryNpcTest.h"

#include <algorithm>

#include "framework/SessionManager.h"
#include "system/tbAchievements.h"
#include "tbSampleTownsfolk.h"
#include "towns/AirshipHubScene.h"

namespace {

std::vector<int32> s_storyNpcUnlocked;

void StoryNpcRecordUnlock(int32 index, const tbAchievements::Record*, float) { s_storyNpcUnlocked.push_back(index); }

}  // namespace

void StoryNpcTest::SetUp() {
    TownsfolkTest::SetUp();
    g_debugSceneOverride = 0;
    s_storyNpcUnlocked.clear();
    m_madeAchievements = !tbAchievements::Exists();
    if (m_madeAchievements) tbAchievements::Create();
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, &StoryNpcRecordUnlock);
    m_log.Clear();
}

void StoryNpcTest::TearDown() {
    TownsfolkTest::TearDown();
    g_sessionManager.SetPlayerCount(0);
    g_debugSceneOverride = 0;
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
    if (m_madeAchievements) tbAchievements::Destroy();
}

NPCEntity* StoryNpcTest::Npc(const char* behavior, const tbVector3& at, const ObjectTestScreen::Properties& keys) {
    ObjectTestScreen::Properties all = {
        {"animResource", tbSampleTownsfolk::kStoryPath}, {"animSequence", "idle"}, {"behavior", behavior}};
    all.insert(all.end(), keys.begin(), keys.end());
    return m_screen->Spawn<NPCEntity>(all, at);
}

NPCEntity* StoryNpcTest::Respawn(tbSpawnPoint* point, const tbVector3& at) {
    auto* npc = new NPCEntity(&m_screen->Env(), point, at);
    m_screen->AddToScreen(npc);
    return npc;
}

ObjectTestHero* StoryNpcTest::AddHero(const tbVector3& at) {
    g_sessionManager.SetPlayerCount(1);
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, at);
    hero->SetTypeKey(1);
    return hero;
}

void StoryNpcTest::Frames(int32 count, f32 dt) {
    for (int32 i = 0; i < count; ++i) m_screen->Frame(dt);
}

bool StoryNpcTest::Shown(const std::string& key) const {
    return m_log.Contains("\"" + key + "\" was started before the dialogue tables loaded");
}

const std::vector<int32>& StoryNpcTest::Unlocked() { return s_storyNpcUnlocked; }

bool StoryNpcTest::WasUnlocked(int32 achievement) const {
    return std::find(s_storyNpcUnlocked.begin(), s_storyNpcUnlocked.end(), achievement) != s_storyNpcUnlocked.end();
}
