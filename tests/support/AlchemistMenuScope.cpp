#include "AlchemistMenuScope.h"

#include "ObjectTestHero.h"
#include "framework/DevoveItemTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "game/GameAreas.h"

std::vector<AlchemistMenuScope::Call> AlchemistMenuScope::s_equips;
std::vector<AlchemistMenuScope::Call> AlchemistMenuScope::s_raises;
int32 AlchemistMenuScope::s_frame = 0;

AlchemistMenuScope::AlchemistMenuScope() {
    if (!m_scope.Ok()) return;
    g_sessionManager.Reset();
    g_sessionManager.SetPlayerCount(1);
    GameAreas::Install();
    m_screen = std::make_unique<gkEnv>(0);
    m_camera.Reset();
    m_screen->SetGameCamera(&m_camera);
    m_hero = new ObjectTestHero(m_screen.get(), tbVector3(0.0f, 0.0f, 0.0f), 0, 1);
    m_screen->AddActor(m_hero);
    m_screen->AddPlayer(m_hero);
    m_savedHooks = gkMenuPlayerHooks::Get();
    gkMenuPlayerHooks::Get().setSubWeapon = &RecordSubWeapon;
    gkMenuPlayerHooks::Get().addMaxHealth = &RecordMaxHealth;
    s_equips.clear();
    s_raises.clear();
    s_frame = 0;
    ResetSlot();
}

AlchemistMenuScope::~AlchemistMenuScope() {
    gkMenuPlayerHooks::Get() = m_savedHooks;
    m_screen.reset();
    gkLevelHooks::Get() = gkLevelHooks();
    SaveManager::GetSaveSlot().Reset(false);
    g_sessionManager.Reset();
}

void AlchemistMenuScope::ResetSlot() {
    SaveData& slot = SaveManager::GetSaveSlot();
    slot.Reset(false);
    slot.uPlayerType = 1;
    const uint32 starting[] = {70, 82, 76, 88, 0};
    for (int32 i = 0; i < 5; ++i) slot.rPlayerEquipment[i] = starting[i];
}

void AlchemistMenuScope::Own(std::initializer_list<int32> items) {
    for (int32 item : items) DevoveItemTable::SetOwned(SaveManager::GetSaveSlot(), item);
}

void AlchemistMenuScope::RecordSubWeapon(gkEnvPlayer*, int32 type, bool, bool, bool) {
    s_equips.push_back({s_frame, type});
    SaveManager::GetSaveSlot().rPlayerEquipment[4] = uint32(type);
}

void AlchemistMenuScope::RecordMaxHealth(gkEnvPlayer*, int32 amount, bool, bool) {
    s_raises.push_back({s_frame, amount});
}
