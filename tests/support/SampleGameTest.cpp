#include "SampleGameTest.h"

#include <SDL.h>

#include <string>

#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/EntityFactory.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "game/GameAreas.h"
#include "heroes/HeroClasses.h"
#include "input/tbInput.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/Pickup.h"
#include "render/tbCamera.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "scene/tbActor.h"
#include "scene/tbEntityFactory.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "text/tbTextComponent.h"
#include "world/tbGameCamera.h"

namespace {

int32 Factory(int32 previous, int32 next) {
    GameStatePopulator::CreateWorldForState(previous, next);
    return 0;
}

constexpr const char* kHeroClasses[] = {"GorvinRuzeze", "RidizoZedove", "DaveravEruzar", "DoroDoduzu"};

gkEnvPlayer* NoHero(tbEnv*, tbSpawnPoint*, const tbVector3&, const tbVector3&, int32) { return nullptr; }

}  // namespace

void SampleGameTest::LoadMenuAssets() {
    AssetManager::GetInstance()->LoadGlobalAssets();
    AssetManager::GetInstance()->LoadPak("global.pak", 0);
    tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    tbInput::GetController(tbInput::kKeyboardChannel)->LoadActionMap(tbInput::kActionMapFile);
}

bool SampleGameTest::LoadDialogue() {
    AssetManager::GetInstance()->LoadGlobalAssets();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    dialogue.LoadTables(DialogueManager::kDialogueTablePath, DialogueManager::kSpeakerTablePath);
    return dialogue.IsLoaded();
}

void SampleGameTest::UnloadDialogue() {
    DialogueManager::GetInstance().Unload();
    DialogueManager::GetInstance().ResetBoxValues();
}

void SampleGameTest::SetUp() {
    // A test outside this fixture may leave a state change asked for (an NPC's trigger that
    // takes the player to another level), which the game flow would take instead of this test's
    // first change, or a notice queued (a card given) that no main loop here plays out: a
    // dialogue waits behind every queued notice.
    tbGameFlow::Reset();
    if (tbAchievements::Exists()) tbAchievements::GetInstance()->ClearNotifications();
    std::string error;
    ASSERT_TRUE(tbSampleDataCopy::Fill(m_gl.Folder().Path(), &error)) << error;
    AssetManager::Create();
    // The texts the game loads at boot: the heroes' name tags and the level banner read them.
    AssetManager::GetInstance()->LoadLocalizedText();
    ControllerLight::Reset();
    GameAreas::Install();
    // The gyms' object tests take the camera to rooms where no hero walks: a test that wants the
    // level's player point to build its hero asks for it (BuildHeroes).
    for (const char* hero : kHeroClasses) EntityFactory::RegisterHero(hero, &NoHero);
    EntityFactory::Install();
    gkWorld::Install();
    g_sessionManager.Reset();
    g_saveSlot = SaveData();
    // The dialogue manager lives for the whole process: an earlier test's campaign would
    // leave its hero's lines chosen. A new file's lines are its hero's.
    g_sessionManager.SetPlayersHero();
    tbGameFlow::SetWorldFactory(&Factory);
}

void SampleGameTest::BuildHeroes() { HeroClasses::Register(); }

std::vector<tbActor*> SampleGameTest::FindAll(gkEnv* env, int32 type) {
    // Room for every actor of a type a stage may hold (a tower arena has 150 blocks).
    constexpr uint32 kMost = 512;
    tbActor* found[kMost] = {};
    const uint32 count = env->FindActorsByType(kMost, found, type);
    return std::vector<tbActor*>(found, found + count);
}

tbActor* SampleGameTest::EnterAndFindOne(int32 state, int32 type, f32 step) {
    Enter(state, 20, step);
    EXPECT_EQ(tbGameFlow::GetState(), state);
    if (tbGameFlow::GetState() != state || !Screen()) return nullptr;
    const std::vector<tbActor*> found = FindAll(Screen(), type);
    EXPECT_EQ(found.size(), 1u) << "actors of type " << type;
    return found.size() == 1u ? found[0] : nullptr;
}

tbActor* SampleGameTest::Named(gkEnv* env, int32 type, const char* name) {
    for (tbActor* actor : FindAll(env, type)) {
        const tbSpawnPoint* point = actor->GetSpawnPoint();
        if (point && point->GetNameHash() == tbHash::HashString(name)) return actor;
    }
    return nullptr;
}

void SampleGameTest::TearDown() {
    tbGameFlow::Reset();
    tbEntityFactory::SetCreateFunction(nullptr);
    EntityFactory::ClearRegistry();
    AssetManager::Destroy();
    tbFont::FreeAll();
    // A test that loads the global assets registers the language fonts' alternatives; they
    // outlive the fonts, and the next test's load would register them a second time.
    tbFont::ClearAlternatives();
    GameStatePopulator::SetWorldBuilder(kWorldType_Gameplay, nullptr);
    gkLevelHooks::Get() = gkLevelHooks();
}

void SampleGameTest::Enter(int32 state, int32 frames, f32 step) {
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    RunUntil(state, frames, step);
}

void SampleGameTest::RunUntil(int32 state, int32 frames, f32 step) {
    for (int32 i = 0; i < frames && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        UpdateFrame(step);
    }
}

void SampleGameTest::StepFrames(int32 n) {
    for (int32 i = 0; i < n; ++i) UpdateFrame(kFrameStep);
}

void SampleGameTest::UpdateFrame(f32 step) {
    // The main loop's present deletes what the frame before let go (a left world's layers, a
    // finished effect's frames); frames that are never presented end the same way here, or a
    // process playing match after match keeps every world it has left.
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->EndFrame();
    tbGameFlow::Update(step);
}

void SampleGameTest::Frame() {
    m_input.Frame(kFrameStep);
    UpdateFrame(kFrameStep);
}

void SampleGameTest::Press(int32 key) {
    m_input.Key(key, true);
    Frame();
    m_input.Key(key, false);
    Frame();
}

std::string SampleGameTest::ReadDialogue() {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    std::string first;
    for (int32 page = 0; page < 8 && dialogue.IsRunning(); ++page) {
        WaitForLine();
        if (first.empty() && dialogue.GetLine(0)) first = dialogue.GetLine(0)->text->GetText();
        Press(kConfirmKey);
    }
    return first;
}

bool SampleGameTest::WaitForLine(int32 frames) {
    static_assert(kConfirmKey == SDL_SCANCODE_K, "the confirm key is K");
    for (int32 i = 0; i < frames && DialogueManager::GetInstance().IsRunning() && !IsLineTyped(); ++i) Frame();
    return IsLineTyped();
}

bool SampleGameTest::IsLineTyped() {
    // The manager calls a line revealed one letter early; a press then only hurries the last
    // letter out, so a confirm waits for the whole line.
    const DialogueManager& dialogue = DialogueManager::GetInstance();
    const DialogueLine* line = dialogue.IsRunning() ? dialogue.GetLine(dialogue.GetLineIndex()) : nullptr;
    return line && line->revealed >= f32(line->charCount);
}

bool SampleGameTest::ConfirmLine() {
    if (!WaitForLine()) return false;
    Press(kConfirmKey);
    return true;
}

tbActor* SampleGameTest::EnterWithFirstHero(int32 state, int32 frames) { return EnterWithHero(state, 0, frames); }

tbActor* SampleGameTest::EnterWithHero(int32 state, uint32 playerType, int32 frames) {
    BuildHeroes();
    g_saveSlot.uPlayerType = playerType;
    Enter(state);
    gkWorld* world = World();
    if (!world) return nullptr;
    gkEnv* env = world->GetEnv();
    tbActor* hero = nullptr;
    for (int32 i = 0; i < frames && !hero; ++i) {
        world->Update(1.0f / 60);
        hero = env->FindActorByType(1);
    }
    return hero;
}

gkWorld* SampleGameTest::World() { return gkWorld::Exists() ? gkWorld::GetInstance() : nullptr; }

gkEnv* SampleGameTest::Screen() { return gkWorld::Exists() ? gkWorld::GetInstance()->GetEnv() : nullptr; }

int32 SampleGameTest::ClearBattleItemPickups() {
    gkEnv* screen = Screen();
    if (!screen) return 0;
    constexpr uint32 kMaxPickups = 64;
    tbActor* found[kMaxPickups] = {};
    const uint32 count = screen->FindActorsByType(kMaxPickups, found, Pickup::kTypeKey);
    int32 cleared = 0;
    for (uint32 i = 0; i < count; ++i) {
        const auto* pickup = dynamic_cast<Pickup*>(found[i]);
        const int32 item = pickup ? pickup->GetItemId() : 0;
        if (item < kFirstBattleItem || item > kLastBattleItem) continue;
        found[i]->SetFlag(tbActor::kFlag_DestroyPending);
        ++cleared;
    }
    return cleared;
}

void SampleGameTest::RenderFrame() {
    m_gl.Device()->Render(0.0f);
    tbRenderTarget::Bind(0);
}

namespace {

uint32 ColourThrough(const f32* m, const tbVector3& world) {
    f32 clip[4];
    for (int32 r = 0; r < 4; ++r)
        clip[r] = m[r * 4] * world.x + m[r * 4 + 1] * world.y + m[r * 4 + 2] * world.z + m[r * 4 + 3];
    uint32 width = 0, height = 0;
    tbRenderTarget::GetTargetSize(0, &width, &height);
    // Rows are read bottom-up, as normalised device y runs.
    const int32 x = int32((clip[0] / clip[3] + 1.0f) * 0.5f * f32(width));
    const int32 y = int32((clip[1] / clip[3] + 1.0f) * 0.5f * f32(height));
    if (x < 0 || y < 0 || x >= int32(width) || y >= int32(height)) return 0;
    return tbGLTestContext::ReadPixel(x, y) & 0xFFFFFFu;
}

}  // namespace

uint32 SampleGameTest::DrawnColour(const tbVector3& world) {
    return ColourThrough(Screen()->GetGameCamera()->GetViewProjection(0).m, world);
}

uint32 SampleGameTest::ScreenColour(f32 x, f32 y) {
    return ColourThrough(screenCamera.GetViewProjection(0).m, tbVector3(x, y, 0.0f));
}

int32 SampleGameTest::CountTargetColour(uint32 colour) {
    uint32 width = 0, height = 0;
    tbRenderTarget::GetTargetSize(0, &width, &height);
    int32 count = 0;
    for (uint32 pixel : tbGLTestContext::ReadPixels(0, 0, int32(width), int32(height)))
        if ((pixel & 0xFFFFFFu) == (colour & 0xFFFFFFu)) ++count;
    return count;
}

int32 SampleGameTest::CountScreenLight(f32 left, f32 bottom, f32 right, f32 top) {
    int32 light = 0;
    for (f32 y = bottom; y <= top; y += 0.1f) {
        for (f32 x = left; x <= right; x += 0.1f) {
            const uint32 c = ScreenColour(x, y);
            if ((c & 0xFF) >= 0xC0 && ((c >> 8) & 0xFF) >= 0xC0 && ((c >> 16) & 0xFF) >= 0xC0) ++light;
        }
    }
    return light;
}

void SampleGameTest::MoveHero(tbActor* heroActor, const tbVector3& to) {
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    hero->GetBody()->SetPosition(hero->GetBody()->GetPosition() + (to - heroActor->GetPosition()));
    hero->SetPosition(to, true);
}

void SampleGameTest::PutHeroInRoom(tbActor* heroActor, f32 x, f32 roomCentreX) {
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_NE(hero, nullptr);
    for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
    MoveHero(heroActor, tbVector3(x, heroActor->GetPosition().y + 0.2f, 0.0f));
    ShowRoom(roomCentreX);
}

void SampleGameTest::ShowRoom(f32 centreX) {
    tbGameCamera* camera = Screen()->GetGameCamera();
    camera->SetBoundsOverride(tbShape(tbVector3(centreX, 0.0f, 0.0f), 20.0f, 12.0f, 0.0f));
    camera->SetPosition(tbVector3(centreX, 0.0f, camera->GetPosition().z));
}

bool SampleGameTest::RunStatesUntil(const tbActorWatch& watch, const std::function<int32()>& stateOf, int32 state,
                                    f32 seconds, std::vector<int32>& path, const std::function<void()>& afterFrame) {
    for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
        if (!watch.Get()) return false;
        const int32 now = stateOf();
        if (path.empty() || path.back() != now) path.push_back(now);
        if (now == state) return true;
        StepFrames(1);
        if (afterFrame) afterFrame();
    }
    return false;
}
