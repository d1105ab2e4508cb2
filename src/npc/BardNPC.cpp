#include "npc/BardNPC.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/MusicNoteEffect.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkWorld.h"
#include "frontend/SongMenu.h"
#include "math/tbRandom.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundManager.h"
#include "system/tbAchievements.h"

namespace {

constexpr uint32 kBardKingCampaign = kPlayerType_Zova;
constexpr int32 kBardScrollCount = 47;
/// The scrolls the first talk gives away.
constexpr int32 kBardGiftFirst = 1, kBardGiftLast = 5;

bool BardSame(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

}  // namespace

BardNPC::BardNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : NPCEntity(env, spawnPoint, position, tbVector3(1.0f, 1.0f, 1.0f), 0) {
    SetTypeKey(kTypeKey);
    if (IsDestroyPending()) return;
    FairyObjectLists::s_fairyNpcTarget.Set(this);
    tbSpawnPoint* point = GetSpawnPoint();
    if (gkWorld::Exists() && gkWorld::GetInstance()->IsMusicPlaying(kMusic_Level)) {
        m_playingSong = 0;
        if (point) point->SetKeptValue(0, 0.0f);
    } else {
        m_playingSong = point ? int32(std::lround(point->GetKeptValue(0))) : 0;
    }
    if (g_saveSlot.uPlayerType != kBardKingCampaign) m_songMenu = new (std::nothrow) SongMenu();
    AddComponent(&m_sound, false);
    GetNPCComponent().SetListener(this);
    RefreshGreeting();
    m_exchangedScroll = 0;
}

BardNPC::~BardNPC() {
    delete m_songMenu;
    m_songMenu = nullptr;
    m_sound.StopAll(false);
    RemoveComponent(&m_sound);
    if (FairyObjectLists::s_fairyNpcTarget.Get() == this) FairyObjectLists::s_fairyNpcTarget.Set(nullptr);
}

void BardNPC::SetKey(const char* key, bool heroVariant) {
    NPCComponent& talk = GetNPCComponent();
    talk.SetDialogueKey(key);
    talk.m_dialogHeroVariant = heroVariant;
}

void BardNPC::Say(const char* key) { DialogueManager::GetInstance().ShowDialogue(key, true, false); }

void BardNPC::SetPlayingSong(int32 song) {
    m_playingSong = song;
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, f32(song));
}

void BardNPC::RefreshGreeting() {
    const uint32 pending = g_saveSlot.CountSongScrollsToTurnIn();
    if (!(g_saveSlot.uDialogueFlags & kDialogue_Met)) {
        m_playingSong = 0;
        SetKey("NPC_bard_initial_01", true);
        if (g_sessionManager.IsFlagSet(kSessionFlag_KingCelebrates) && g_saveSlot.uPlayerType == kBardKingCampaign)
            PlaySequence("celebrate", -1);
        return;
    }
    if (!(g_saveSlot.uDialogueFlags & kDialogue_CameoHeard) && (g_saveSlot.uMapEncounterFlags & kEncounter_Cameo)) {
        m_cameo = 1;
        m_playingSong = 0;
        SetKey("NPC_bard_cameo1_01", false);
    } else if (pending == 1) {
        m_playingSong = 0;
        SetKey("NPC_bard_scrollNew_01", false);
    } else if (pending == 0) {
        SetKey("NPC_bard_greet_01", true);
        const tbSpawnPoint* point = GetSpawnPoint();
        if (point && point->GetKeptValue(0) > 0.0f && IsPlaying("idle")) {
            PlayRandomMusic();
        } else if (IsPlaying("celebrate")) {
            PlaySequence("idle", -1);
        }
        return;
    } else {
        m_playingSong = 0;
        SetKey("NPC_bard_scrollNewMulti_01", false);
    }
    PlaySequence("celebrate", -1);
}

void BardNPC::PlayRandomMusic() { m_notes.StartDance(*this, kDanceCount); }

void BardNPC::OnEvent(int32 code) {
    if (code == NPCComponent::kEvent_TalkStarted) {
        if (!m_cameo) return;
        PlaySequence("idle", -1);
        m_cameo = 0;
        g_saveSlot.uDialogueFlags |= kDialogue_CameoHeard;
        if (m_songMenu) m_songMenu->RefreshSongList();
        return;
    }
    if (code != NPCComponent::kEvent_DialogueEnded) {
        NPCEntity::OnEvent(code);
        return;
    }
    bool allCollectedStarted = false;
    if (g_saveSlot.CountSongScrollsTurnedIn() > kAllScrolls) {
        if (!(g_saveSlot.uDialogueFlags & kDialogue_AllCollectedSaid)) {
            g_saveSlot.uDialogueFlags |= kDialogue_AllCollectedSaid;
            SetKey("NPC_bard_scrollAllCollected_01", false);
            GetNPCComponent().SetTalkRequested(true);
            PlaySequence("celebrate", -1);
            allCollectedStarted = true;
        } else if (tbAchievements::Exists()) {
            tbAchievements::GetInstance()->Unlock(kAchievement_AllScrolls, 0.0f, false);
        }
    }
    if (!(g_saveSlot.uDialogueFlags & kDialogue_Met)) {
        g_saveSlot.uDialogueFlags |= kDialogue_Met;
        for (int32 i = kBardGiftFirst; i <= kBardGiftLast; ++i) {
            g_saveSlot.uSongScrollsCollected |= uint64(1) << i;
            g_saveSlot.uSongScrollsTurnedIn |= uint64(1) << i;
        }
        g_sessionManager.GetLevelState().m_newItem = true;
    }
    if (!allCollectedStarted) RefreshGreeting();
}

int32 BardNPC::Exchange() {
    int32 taken[kBardScrollCount];
    int32 count = 0;
    for (int32 s = g_saveSlot.FirstSongScrollToTurnIn(); s < kBardScrollCount && count < kBardScrollCount;
         s = g_saveSlot.FirstSongScrollToTurnIn()) {
        taken[count++] = s;
        g_saveSlot.uSongScrollsTurnedIn |= uint64(1) << s;
    }
    if (count == 0) return 0;
    PlaySequence("idle", -1);
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > 0) m_sound.Play(m_soundHandle, kExchangeSound, 0);
    if (PlayerUtil::GetPlayerActiveCount() > 0) {
        if (auto* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActive(0)))
            hero->AddMoney(count * kGoldPerScroll, true);
    }
    g_sessionManager.GetLevelState().m_newItem = true;
    m_exchangedScroll = uint8(count < 2 ? taken[0] : taken[tbRandom::Next() % uint32(count)]);
    if (m_songMenu) m_songMenu->SetSongNameText(m_exchangedScroll);
    Say("NPC_bard_scrollPreExplain_01");
    return count;
}

void BardNPC::AnswerDialogue(const char* name) {
    NPCComponent& talk = GetNPCComponent();
    if (BardSame(name, "TriggerLevelSelect")) {
        PlaySequence("idle", -1);
    } else if (BardSame(name, "Play")) {
        if (m_songMenu) {
            m_songMenu->Open();
            talk.m_busy = true;
        }
    } else if (BardSame(name, "Check")) {
        const uint32 collected = g_saveSlot.CountSongScrollsCollected();
        const uint32 turnedIn = g_saveSlot.CountSongScrollsTurnedIn();
        if (collected == turnedIn + 1) {
            Say("NPC_bard_scrollNew_01");
            PlaySequence("celebrate", -1);
        } else if (turnedIn < collected) {
            Say("NPC_bard_scrollNewMulti_01");
            PlaySequence("celebrate", -1);
        }
    } else if (BardSame(name, "Exchange")) {
        Exchange();
    } else if (BardSame(name, "TitleExplain")) {
        std::snprintf(m_keyText, sizeof(m_keyText), "NPC_bard_scroll_%i_desc_01", int32(m_exchangedScroll));
        Say(m_keyText);
    } else if (BardSame(name, "PostExplain")) {
        if (m_explained) {
            talk.m_busy = true;
        } else {
            Say("NPC_bard_scrollPostExplain_01");
        }
    }
}

void BardNPC::Update(float dt) {
    if (IsDestroyPending()) {
        NPCEntity::Update(dt);
        return;
    }
    NPCComponent& talk = GetNPCComponent();
    if (talk.IsTalking()) {
        DialogueManager& dialogue = DialogueManager::GetInstance();
        if (dialogue.IsFinished() && dialogue.GetCurrentEntry()) {
            const char* name = dialogue.GetCurrentEntry();
            // Handled once: the answer stays current until another dialogue replaces it.
            dialogue.ClearCurrentEntry();
            AnswerDialogue(name);
        }
        if (m_songMenu) {
            // A menu up over the paused level is the world's to update.
            const bool worldUpdates = gkWorld::Exists() && gkWorld::GetInstance()->GetPauseComponent() == m_songMenu;
            if (!worldUpdates) m_songMenu->Update(dt);
            if (m_songMenu->IsClosed()) talk.m_busy = false;
        }
    }
    if (m_songMenu && m_songMenu->IsPerformRequested() && m_songMenu->GetRequestedSong() >= 0) {
        std::snprintf(m_keyText, sizeof(m_keyText), "NPC_bard_scroll_%s%i_desc_01", m_songMenu->GetPerformPrefix(),
                      m_songMenu->GetRequestedSong());
        Say(m_keyText);
        m_songMenu->ClearPerformRequest();
        m_explained = 1;
    } else if (m_songMenu && m_songMenu->IsSongPlaying() && !IsPlaying("celebrate") &&
               m_songMenu->GetPlayingSong() != m_playingSong) {
        PlayRandomMusic();
        SetPlayingSong(m_songMenu->GetPlayingSong());
    }
    if (m_playingSong != 0) m_notes.Update(*this, dt, MusicNoteEffect::kWavyPalette);
    NoteFloater::StepDance(*this, kDanceCount);
    NPCEntity::Update(dt);
}
