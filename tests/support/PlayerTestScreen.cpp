#include "PlayerTestScreen.h"

#include "TestHero.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/ControllerLight.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "game/GameAreas.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"

PlayerTestScreen::PlayerTestScreen(int32 mode) {
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(GAMESTATE_PLAINS, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != GAMESTATE_PLAINS || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
    g_sessionManager.Reset();
    g_sessionManager.ClearCheckpoint();
    g_sessionManager.SetFlagsActive(true);
    g_saveSlot = SaveData();
    ControllerLight::Reset();
    GameAreas::Install();
    TestHero::WriteBundles();
    Reset(mode);
}

PlayerTestScreen::~PlayerTestScreen() {
    m_env.reset();
    m_points.clear();
    g_sessionManager.ClearFlags();
    g_saveSlot = SaveData();
    gkLevelHooks::Get() = gkLevelHooks();
    tbGameFlow::Reset();
}

void PlayerTestScreen::Reset(int32 mode) {
    m_env.reset();
    m_points.clear();
    m_env = std::make_unique<gkEnv>(mode);
    m_camera.Reset();
    m_env->SetGameCamera(&m_camera);
}

TestHero* PlayerTestScreen::AddHero(int32 index, tbSpawnPoint* point, const tbVector3& at) {
    auto* hero = new TestHero(m_env.get(), point, at, index);
    m_env->AddActor(hero);
    return hero;
}

tbSpawnPoint* PlayerTestScreen::MakePoint(const Properties& properties) {
    std::vector<tbProperty> list;
    for (const auto& p : properties) {
        m_texts.push_back(std::make_unique<std::string>(p.second));
        list.push_back({tbHash::HashString(p.first.c_str()), m_texts.back()->c_str()});
    }
    m_propertyLists.push_back(list);
    auto point = std::make_unique<tbSpawnPoint>();
    point->Init(m_env.get(), tbSpawnPointDef(1)
                                 .Properties(m_propertyLists.back().data(), uint32(m_propertyLists.back().size()))
                                 .Name(tbHash::HashString("hero")));
    m_points.push_back(std::move(point));
    return m_points.back().get();
}

tbActor* PlayerTestScreen::AddFloor(f32 halfWidth) {
    auto* floor = new tbActor(m_env.get(), nullptr);
    floor->SetCullMode(0);
    floor->AttachPhysicsComponent(
        tbPhysicsUtils::CreateBoxBody(
            m_env->GetPhysicsWorld(), floor,
            tbBoxBodyDef(tbVector3(0.0f, -1.0f, 0.0f), tbVector3(halfWidth, 0.5f, 1.0f)).Filter(0x1, 0xffff).Static()),
        true);
    m_env->AddActor(floor);
    return floor;
}

tbActor* PlayerTestScreen::AddBlock(const tbVector3& at, const tbVector3& half, uint32 category) {
    auto* block = new tbActor(m_env.get(), nullptr);
    block->SetCullMode(0);
    block->AttachPhysicsComponent(
        tbPhysicsUtils::CreateBoxBody(m_env->GetPhysicsWorld(), block,
                                      tbBoxBodyDef(at, half).Filter(category, 0xffff).Static()),
        true);
    m_env->AddActor(block);
    return block;
}

void PlayerTestScreen::Frame(f32 dt) { m_env->Update(dt); }
