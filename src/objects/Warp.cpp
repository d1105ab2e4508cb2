#include "objects/Warp.h"

#include <cmath>
#include <cstring>

#include "app/tbGameFlow.h"
#include "combat/CombatCore.h"
#include "enemies/EnemyEntity.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkPauseHooks.h"
#include "framework/gkWorld.h"
#include "scene/tbComponent.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr int32 kWarpFadeOut = kTransition_BoxOpen;
constexpr int32 kWarpFadeIn = kTransition_BoxClose;
/// The spawn point's kept value says whether the warp ends the story.
constexpr uint32 kWarpStoryValue = 0;
constexpr f32 kWarpEndsStory = 1.0f, kWarpKeepsStory = 2.0f;
constexpr uint32 kWarpPersistKept = 3;
constexpr uint32 kWarpPersistRoom = 12;

}  // namespace

void Warp::SetLocked(tbEnv* env, bool locked) {
    if (auto* screen = dynamic_cast<gkEnv*>(env)) screen->SetExitWarpLocked(locked);
}

bool Warp::IsLocked(const tbEnv* env) {
    const auto* screen = dynamic_cast<const gkEnv*>(env);
    return screen && screen->IsExitWarpLocked();
}

uint64 Warp::StageBitFor(int32 gameState) {
    switch (gameState) {
        case GAMESTATE_RELIC_1: return 0x80000u;
        case GAMESTATE_RELIC_2: return 0x100000u;
        case GAMESTATE_RELIC_3: return 0x200000u;
        default: return 0;
    }
}

int32 Warp::ExitStateFor(int32 nextState) {
    if (nextState == GAMESTATE_VEVAVUZU_ZOVA || nextState == GAMESTATE_SP_ARENA || nextState == GAMESTATE_CATAPULT)
        return GAMESTATE_MENU_LEVELMAP;
    return nextState;
}

Warp::Warp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    if (spawnPoint) {
        const f32 story = spawnPoint->GetKeptValue(kWarpStoryValue);
        if (story == kWarpEndsStory)
            m_endsStory = 1;
        else if (story == kWarpKeepsStory)
            m_endsStory = 0;
        const char* escape = spawnPoint->GetProperty("ESCAPE");
        if (escape && std::strcmp(escape, "TRUE") == 0) m_canLeave = 0;
        const char* clear = spawnPoint->GetProperty("CLEAR");
        if (clear && std::strcmp(clear, "TRUE") == 0) m_clearsStage = 1;
        if (spawnPoint->GetPersistMode() == kWarpPersistKept)
            SetCullMode(kCull_Never);
        else if (spawnPoint->GetPersistMode() == kWarpPersistRoom)
            SetCullMode(kCull_OnAreaChange);
    }
}

Warp::~Warp() { delete m_prompt; }

void Warp::SetEndsStory(bool on) {
    m_endsStory = on ? 1 : 0;
    if (tbSpawnPoint* point = GetSpawnPoint())
        point->SetKeptValue(kWarpStoryValue, on ? kWarpEndsStory : kWarpKeepsStory);
}

bool Warp::AnyEnemyStanding(tbEnv* env) {
    auto* screen = dynamic_cast<gkEnv*>(env);
    if (!screen) return false;
    tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Enemies));
    while (tbActor* actor = it.NextItem<tbActor>()) {
        auto* enemy = dynamic_cast<EnemyEntity*>(actor);
        if (enemy && !enemy->GetCombat().IsDead()) return true;
    }
    return false;
}

bool Warp::HasPlayerInside() const {
    const tbVector3 at = GetPosition();
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player || !player->IsActive() || !player->GetActor()) continue;
        const tbVector3 p = player->GetActor()->GetPosition();
        if (std::fabs(p.x - at.x) <= kHalfX && std::fabs(p.y - at.y) <= kHalfY) return true;
    }
    return false;
}

void Warp::Leave() {
    m_used = 1;
    // An encounter's warp clears it for every hero: only the stage clear tells the map the
    // encounter was won (the king's map marks its encounter beaten), where a plain exit would
    // leave it standing in the hero's way.
    if (gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv()); screen && screen->IsModeEncounter()) {
        screen->RequestStageClear();
        return;
    }
    if (g_saveSlot.uPlayerType == kPlayerType_Zova) {
        if (gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv())) {
            screen->OnLevelExit();
            screen->ExitLevel(g_sessionManager.GetNextStateAfterStage(false), false, false, false);
        }
        return;
    }
    // Only a stage clear records a stage, and it picks the next state the way a beaten boss
    // does; a plain state change would leave the stage standing in the hero's way.
    if (gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv()); screen && m_clearsStage && screen->IsModeStage()) {
        screen->RequestStageClear();
        return;
    }
    const uint64 bit = StageBitFor(tbGameFlow::GetState());
    g_saveSlot.uProgressFlags |= bit;
    if (bit) g_sessionManager.GetLevelState().m_stageMask |= bit;
    tbGameFlow::ChangeState(ExitStateFor(g_sessionManager.GetNextStateAfterStage(false)), kWarpFadeOut, kWarpFadeIn);
}

void Warp::UpdatePrompt(f32 dt) {
    const gkPauseHooks& hooks = gkPauseHooks::Get();
    if (!m_prompt) {
        // The prompt waits while another pause is up (or the program has no menus).
        const bool paused = gkWorld::Exists() && gkWorld::GetInstance()->IsPaused();
        if (m_promptCooldown > 0.0f || paused || !hooks.createPauseMenu) return;
        m_prompt = hooks.createPauseMenu(kPromptContext, true);
        if (!m_prompt) return;
    }
    m_prompt->Update(dt);
    if (hooks.isPauseMenuClosed && hooks.isPauseMenuClosed(m_prompt)) {
        delete m_prompt;
        m_prompt = nullptr;
        m_promptCooldown = kPromptCooldown;
    }
}

void Warp::Update(float dt) {
    m_promptCooldown = m_promptCooldown > dt ? m_promptCooldown - dt : 0.0f;
    const bool demo = g_saveSlot.uPlayerType == kPlayerType_Zova && g_sessionManager.IsFlagSet(kDemoFlag);
    // An encounter's warp opens once its foes are beaten; asked only with a hero inside, so that
    // the enemies are not walked every frame.
    const auto foesLeft = [this] {
        const gkEnv* here = dynamic_cast<const gkEnv*>(GetEnv());
        return here && here->IsModeEncounter() && AnyEnemyStanding(GetEnv());
    };
    if (!demo && !IsLocked(GetEnv()) && HasPlayerInside() && !foesLeft()) {
        if (!tbGameFlow::IsChangingState()) {
            gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
            if (screen && screen->IsModeChallenge() && screen->GetChallengeManager()) {
                screen->GetChallengeManager()->ShowClear();
                m_used = 1;
            } else if (m_endsStory) {
                // The slot keeps the story's progress before the flow leaves the level.
                g_saveManager.Save(true);
                g_sessionManager.SetStoredGameState(kStoryResumeState);
                const int32 next =
                    g_saveSlot.uPlayerType == kPlayerType_Devedid ? GAMESTATE_TOWER_HUB : GAMESTATE_MENU_LEVELMAP;
                tbGameFlow::ChangeState(next, kWarpFadeOut, kWarpFadeIn);
            } else if (m_canLeave) {
                Leave();
            } else {
                UpdatePrompt(dt);
            }
        }
    } else {
        m_promptCooldown = 0.0f;
    }
    tbActor::Update(dt);
}
