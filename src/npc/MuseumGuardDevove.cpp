#include "npc/MuseumGuardDevove.h"

#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "pickups/ItemPickup.h"
#include "player/Player.h"
#include "player/PlayerHUD.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "towns/AirshipHubScene.h"
#include "world/tbLayerManager.h"

namespace {

constexpr uint32 kMuseumDevoveHallSwap = 1;

bool MuseumDevoveOverride(int32 first, int32 last) {
    return g_debugSceneOverride >= first && g_debugSceneOverride <= last;
}

}  // namespace

MuseumGuardDevove::MuseumGuardDevove(const Context& context) : NPCBehavior(context) {
    g_saveManager.CopySlotOut(&m_slotSnapshot);
    gkChallengeClock& clock = g_sessionManager.GetChallengeClock();
    clock.m_challengeTimeLimit = kTimeLimit;
    m_wall.Bind(context.env);
    if (MuseumDevoveOverride(kScene_FirstCleared, kScene_HallCleared)) {
        g_saveSlot.uProgressFlags |= kProgress_Cleared;
        g_sessionManager.SetMuseumStage(kStage_NotStarted);
    }

    g_saveSlot.uDialogueFlags |= kDialogue_Haunted;
    if (tbLayerManager* layers = context.env ? context.env->GetLayerManager(0) : nullptr) {
        for (const char* name : {"PF", "PF_BG"}) {
            const int32 index = layers->GetLayerIndex(name);
            if (index >= 0) layers->SetLayerPaletteSwap(index, kMuseumDevoveHallSwap);
        }
        const int32 background = layers->GetLayerIndex("BG");
        if (background >= 0 && PaletteManager::Exists())
            layers->SetLayerPalette(background, PaletteManager::GetInstance()->GetPalette(kHallPalette, true));
        const int32 doors = layers->GetLayerIndex("ghostDoors");
        if (doors >= 0) layers->SetLayerVisible(doors, false);
    }
    const int32 stage = g_sessionManager.GetMuseumStage();
    const bool cleared = (g_saveSlot.uProgressFlags & kProgress_Cleared) != 0;
    m_armed = (stage > kStage_NotStarted || cleared) ? 0 : 1;
    m_wall.PrepareBodies(m_armed != 0);
    PlayMusic(kMusic_Hall);

    Player* hero = GetMainPlayer();
    if (hero && GetSpawnX() < hero->GetPosition().x && stage == kStage_FirstRun) {
        // A run is under way: the level came back after a death.
        PlayMusic(kMusic_FirstRun);
        return;
    }
    if (stage > kStage_FirstRun || MuseumDevoveOverride(kScene_FirstCleared, kScene_RetryCleared)) {
        const int32 result = g_debugSceneOverride == kScene_FirstCleared   ? kStage_FirstCleared
                             : g_debugSceneOverride == kScene_RetryFailed  ? kStage_RetryFailed
                             : g_debugSceneOverride == kScene_RetryCleared ? kStage_RetryCleared
                                                                           : stage;
        Greet(result, context.npc ? context.npc->GetPosition() : context.position);
        g_sessionManager.SetMuseumStage(kStage_Greeted);
    } else if (cleared || g_debugSceneOverride == kScene_HallCleared) {
        SetKey(kKey_Idle);
        g_sessionManager.SetMuseumStage(kStage_Greeted);
    }
}

MuseumGuardDevove::~MuseumGuardDevove() {
    g_sessionManager.GetChallengeClock().m_running = false;
    if (g_sessionManager.GetMuseumStage() != kStage_RetryFailed) return;
    // The failed retry takes back everything it changed in the slot; the time played stays.
    g_saveManager.CopySlotIn(m_slotSnapshot);
    g_sessionManager.RefCheckpoint().m_levelId = GAMESTATE_BLANK;
}

void MuseumGuardDevove::Greet(int32 stage, tbVector3 npcPosition) {
    NPCComponent* component = GetNPCComponent();
    SetKey(kKey_Idle);
    if (Player* hero = GetMainPlayer()) {
        const tbVector3 at = hero->GetPosition();
        hero->SetPosition(tbVector3(npcPosition.x + kGreetX, npcPosition.y + kGreetY, at.z), false);
        hero->SetInputEnabled(false);
    }
    m_greetPending = 1;
    const char* key = kKey_Cleared;
    if (stage == kStage_FirstCleared) {
        key = kKey_FirstCleared;
        if (component) component->m_tipAmount = kFirstClearTip;
    } else if (stage == kStage_RetryFailed) {
        key = kKey_RetryFailed;
    } else {
        if (component) component->m_tipAmount = kClearTip;
        RecordResult();
    }
    SetKey(key);
    if (component) {
        component->StartDialogue(key, true);
        component->m_autoTalk = true;
    }
}

void MuseumGuardDevove::RecordResult() {
    const f32 time = g_sessionManager.GetChallengeClock().m_challengeTime;
    uint32& best = g_saveSlot.rStats[kBestTimeStat];
    const uint32 whole = uint32(time);
    if (best == 0 || whole < best) best = whole;
    if (time > kTimeLimit) return;
    if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(kAchievement, 0.0f, false);
    const int32 song = m_context.spawnPoint ? m_context.spawnPoint->GetPropertyInt("SONG", 0) : 0;
    if (!g_saveSlot.HasSongScroll(song)) m_giveSong = 1;
}

void MuseumGuardDevove::ArmRetry() {
    m_armed = 1;
    ShakeCamera(kShakeMagnitude, kShakeTime);
    m_wall.BeginRaise();
    PlaySound(kSound_WallRise);
    g_saveSlot.uGhostRoomsCleared = 0;
    SetKey(kKey_Retry);
    g_saveManager.CopySlotOut(&m_slotSnapshot);
}

void MuseumGuardDevove::WatchEntry() {
    Player* hero = GetMainPlayer();
    if (!hero) return;
    const f32 x = hero->GetPosition().x;
    if (x > GetSpawnX() + kTrapDistance) {
        hero->SetScriptedInput(PlayerUtil::kButtonRight, false);
        hero->SetInputEnabled(false);
        m_wall.BeginLower();
        PlaySound(kSound_WallDrop);
        m_closed = 1;
        ShakeCamera(kShakeMagnitude, kShakeTime);
        if (g_sessionManager.GetMuseumStage() > kStage_FirstRun) {
            g_sessionManager.SetMuseumStage(kStage_RetryRunning);
            PlayMusic(kMusic_Retry);
        } else {
            g_sessionManager.SetMuseumStage(kStage_FirstRun);
            StopMusic();
        }
    } else if (x > GetSpawnX() + kWalkInDistance) {
        hero->SetScriptedInput(PlayerUtil::kButtonRight, true);
        hero->SetInputEnabled(false);
    }
}

void MuseumGuardDevove::RunClock(f32 dt) {
    gkChallengeClock& clock = g_sessionManager.GetChallengeClock();
    clock.m_challengeTime += dt;
    if (clock.m_challengeTime < clock.m_challengeTimeLimit) return;
    clock.m_challengeTime = clock.m_challengeTimeLimit;
    Player* hero = GetMainPlayer();
    if (hero && !hero->IsInDeathState()) hero->KillByChallenge();
}

void MuseumGuardDevove::StartClock() const {
    gkChallengeClock& clock = g_sessionManager.GetChallengeClock();
    // A retry runs from nothing; the time of the run before it is not carried over.
    clock.m_challengeTime = 0.0f;
    clock.m_running = true;
    gkEnv* screen = GetScreen();
    if (auto* hud = screen ? dynamic_cast<PlayerHUD*>(screen->GetHud(0)) : nullptr) {
        hud->AttachTimerSource(&clock);
        hud->UpdateTimer(0.0f);
    }
}

void MuseumGuardDevove::FinishDrop() {
    PlaySound(kSound_WallLanded);
    CheckpointRecord record = g_sessionManager.GetCheckpoint();
    const NPCEntity* npc = GetNPC();
    const tbVector3 at = npc ? npc->GetPosition() : m_context.position;
    record.m_position = at + tbVector3(kCheckpointX, kCheckpointY, 0.0f);
    record.m_levelId = tbGameFlow::GetState();
    record.m_order = -1;
    record.m_valid = true;
    record.m_word = -1;
    g_sessionManager.SetCheckpoint(record);
    if (g_sessionManager.GetMuseumStage() == kStage_FirstRun) return;
    if (Player* hero = GetMainPlayer()) hero->SetInputEnabled(true);
    StartClock();
    m_clockRunning = 1;
}

void MuseumGuardDevove::FinishGreeting() {
    if (Player* hero = GetMainPlayer()) hero->SetInputEnabled(true);
    SetKey(kKey_Idle);
    if (m_giveSong) {
        NPCEntity* npc = GetNPC();
        const tbVector3 at = (npc ? npc->GetPosition() : m_context.position) + tbVector3(kSongX, kSongY, 0.0f);
        auto* scroll = new ItemPickup(m_context.env, m_context.spawnPoint, at, kSongScrollItem);
        scroll->SetTypeKey(kSongScrollTypeKey);
        scroll->Hold();
        m_context.env->AddActor(scroll);
        m_giveSong = 0;
    }
    m_greetPending = 0;
}

void MuseumGuardDevove::Update(float dt) {
    const NPCEntity* npc = GetNPC();
    if (npc && npc->IsDestroyPending()) return;
    if (!m_armed && g_sessionManager.GetMuseumStage() == kStage_RetryAccepted) ArmRetry();
    const bool roomsCleared = g_saveSlot.AreFirstGhostRoomsCleared();
    if (m_armed && !roomsCleared && !m_closed) WatchEntry();
    if (m_clockRunning && !roomsCleared) RunClock(dt);
    if (m_wall.Step(dt) == MuseumWall::kFinished_Lower) FinishDrop();
    if (m_greetPending && IsDialogueFinished()) FinishGreeting();
}
