#include "tbBenchSampleGame.h"

#include <SDL.h>

#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/EntityFactory.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "game/GameAreas.h"
#include "heroes/HeroClasses.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "scene/tbEntityFactory.h"
#include "tbSampleData.h"
#include "text/tbFont.h"

tbBenchSampleGame::tbBenchSampleGame(const std::string& folder, WorldFactory factory, bool controllers) {
    std::string error;
    m_ok = tbSampleData::Build(folder, &error);
    if (!m_ok) {
        m_error = error;
        return;
    }
    if (controllers) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    tbInput::Create();
    AssetManager::Create();
    AssetManager::GetInstance()->LoadLocalizedText();
    AssetManager::GetInstance()->LoadGlobalAssets();
    ControllerLight::Reset();
    GameAreas::Install();
    HeroClasses::Register();
    EntityFactory::Install();
    gkWorld::Install();
    g_sessionManager.Reset();
    g_saveSlot = SaveData();
    PlayerUtil::SetupSinglePlayerSession();
    tbGameFlow::SetWorldFactory(factory);
}

tbBenchSampleGame::~tbBenchSampleGame() {
    if (!m_ok) return;
    tbGameFlow::Reset();
    tbEntityFactory::SetCreateFunction(nullptr);
    EntityFactory::ClearRegistry();
    AssetManager::Destroy();
    tbFont::FreeAll();
    tbFont::ClearAlternatives();
    GameStatePopulator::SetWorldBuilder(kWorldType_Gameplay, nullptr);
    gkLevelHooks::Get() = gkLevelHooks();
    if (tbInput::Exists()) {
        tbKeyboard::GetInstance()->Clear();
        tbInput::Destroy();
    }
}
