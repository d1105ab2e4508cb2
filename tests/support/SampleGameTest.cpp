#include "SampleGameTest.h"

#include <string>

#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/EntityFactory.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "game/GameAreas.h"
#include "math/tbShape.h"
#include "scene/tbEntityFactory.h"
#include "tbSampleData.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "world/tbGameCamera.h"

namespace {

int32 Factory(int32 previous, int32 next) {
    GameStatePopulator::CreateWorldForState(previous, next);
    return 0;
}

}  // namespace

void SampleGameTest::SetUp() {
    std::string error;
    ASSERT_TRUE(tbSampleData::Build(m_gl.Folder().Path(), &error)) << error;
    AssetManager::Create();
    // The texts the game loads at boot: the heroes' name tags and the level banner read them.
    AssetManager::GetInstance()->LoadLocalizedText();
    ControllerLight::Reset();
    GameAreas::Install();
    EntityFactory::Install();
    gkWorld::Install();
    g_sessionManager.Reset();
    g_saveSlot = SaveData();
    tbGameFlow::SetWorldFactory(&Factory);
}

void SampleGameTest::TearDown() {
    tbGameFlow::Reset();
    tbEntityFactory::SetCreateFunction(nullptr);
    EntityFactory::ClearRegistry();
    AssetManager::Destroy();
    tbFont::FreeAll();
    GameStatePopulator::SetWorldBuilder(kWorldType_Gameplay, nullptr);
    gkLevelHooks::Get() = gkLevelHooks();
}

void SampleGameTest::Enter(int32 state, int32 frames, f32 step) {
    tbGameFlow::ChangeState(state, 0, 0, 0.0f, 0.0f, 0.0f);
    RunUntil(state, frames, step);
}

void SampleGameTest::RunUntil(int32 state, int32 frames, f32 step) {
    for (int32 i = 0; i < frames && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(step);
    }
}

gkWorld* SampleGameTest::World() { return gkWorld::Exists() ? gkWorld::GetInstance() : nullptr; }

gkEnv* SampleGameTest::Screen() { return gkWorld::Exists() ? gkWorld::GetInstance()->GetEnv() : nullptr; }

void SampleGameTest::ShowRoom(f32 centreX) {
    tbGameCamera* camera = Screen()->GetGameCamera();
    camera->SetBoundsOverride(tbShape(tbVector3(centreX, 0.0f, 0.0f), 20.0f, 12.0f, 0.0f));
    camera->SetPosition(tbVector3(centreX, 0.0f, camera->GetPosition().z));
}
