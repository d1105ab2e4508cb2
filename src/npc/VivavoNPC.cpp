#include "npc/VivavoNPC.h"

#include <cmath>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "effects/MusicNoteEffect.h"
#include "enemies/Projectile.h"
#include "framework/DialogueManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkWorld.h"
#include "frontend/SongMenu.h"
#include "heroes/RidizoZedoveBomb.h"
#include "heroes/RidizoZedoveTracer.h"
#include "math/tbRandom.h"
#include "pickups/ItemPickup.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundManager.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kVivavoCatchEffect = 7;
constexpr f32 kVivavoSpraySpeed = 19.0f, kVivavoSweep = 3.2f, kVivavoStartAngle = 1.32f;
constexpr f32 kVivavoScrollRise = 8.4f;

/// What one powder sprays from his mouth, and the wait before its next spray.
struct VivavoSpray {
    f32 wait;
    int32 debrisIndex;  ///< -1 for the powders that make something else
    tbVector3 offset;
};
constexpr VivavoSpray kVivavoSprays[VivavoNPC::kPowderCount] = {
    {1.0f / 12.0f, 56, tbVector3(-0.4f, 0.0f, 0.0f)},  // black, and any unknown powder
    {1.5f, -1, tbVector3(0.0f, 0.0f, 0.0f)},           // cascade: one harmless explosion
    {1.0f / 12.0f, 58, tbVector3(-0.2f, 0.0f, 0.0f)},  // cluster
    {1.0f / 12.0f, 57, tbVector3(0.6f, 0.0f, 0.0f)},   // component
    {0.13333f, -1, tbVector3(0.4f, -0.2f, 0.0f)},      // sparkler
    {0.23333f, -1, tbVector3(0.0f, 0.0f, 0.0f)},       // tracer
};
constexpr int32 kVivavoCascadeExplosion = 6;
constexpr f32 kVivavoCascadeDrop = 0.4f, kVivavoCascadeRise = 2.8f;

bool VivavoIs(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

}  // namespace

VivavoNPC::VivavoNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : NPCEntity(env, spawnPoint, position, tbVector3(1.0f, 1.0f, 1.0f), 0) {
    SetTypeKey(kTypeKey);
    if (IsDestroyPending()) return;
    tbSpawnPoint* point = GetSpawnPoint();
    if (point && point->GetKeptValue(1) == 1.0f) m_newSongPending = 1;
    const gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    const int32 kept = point ? int32(point->GetKeptValue(0)) : kNoSong;
    if (!(world && world->IsMusicPlaying(kMusic_Village)) && tbGameFlow::GetPreviousState() == kVillageState &&
        tbGameFlow::GetState() == kVillageState) {
        // The village entered again from itself: his own tune starts over.
        m_currentSong = kNoSong;
        StartVillageMusic();
    } else if ((world && world->IsMusicPlaying(kMusic_Level) && kept != kMusic_Level) ||
               (world && world->IsMusicPlaying(kMusic_Village) && kept != kMusic_Village)) {
        m_currentSong = kNoSong;
        SetKeptSong(f32(kNoSong));
    } else {
        m_currentSong = point ? kept : kNoSong;
        if (m_currentSong != kNoSong) PlayRandomMusic();
    }
    m_songMenu = new (std::nothrow) SongMenu();
    AddComponent(&m_sound, false);
    GetNPCComponent().SetListener(this);
    RefreshDialogue();
    m_ownSongCount = CountOwnSongs(kOwnSongCount);
}

VivavoNPC::~VivavoNPC() {
    delete m_songMenu;
    m_songMenu = nullptr;
    m_sound.StopAll(false);
    RemoveComponent(&m_sound);
}

void VivavoNPC::SetKeptSong(f32 value) {
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, value);
}

void VivavoNPC::StartVillageMusic() {
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kMusic_Village);
}

void VivavoNPC::SetKey(const char* key) { GetNPCComponent().SetDialogueKey(key); }

void VivavoNPC::PlaySound(int32 event) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > 0) m_sound.Play(m_soundHandle, event, 0);
}

int32 VivavoNPC::CountOwnSongs(int32 n) {
    int32 count = 0;
    for (int32 bit = kFirstOwnSongBit; bit < kFirstOwnSongBit + n && bit < 64; ++bit)
        count += int32((g_saveSlot.uSongScrollsTurnedIn >> bit) & 1u);
    return count;
}

void VivavoNPC::RecordPowder(int32 kind) {
    if (kind < 0 || kind >= 32) return;
    g_saveSlot.uPowdersSampled |= 1u << kind;
    constexpr uint32 kAll = (1u << kPowderCount) - 1u;
    if ((g_saveSlot.uPowdersSampled & kAll) == kAll && tbAchievements::Exists())
        tbAchievements::GetInstance()->Unlock(kAchievement_Powders, 0.0f, false);
}

void VivavoNPC::PlayRandomMusic() { m_notes.StartDance(*this, kDanceCount); }

void VivavoNPC::OnEvent(int32 code) {
    if (code != NPCComponent::kEvent_DialogueEnded) {
        NPCEntity::OnEvent(code);
        return;
    }
    if (!(g_saveSlot.uDialogueFlags & kDialogue_Met)) {
        g_saveSlot.uDialogueFlags |= kDialogue_Met;
    } else if (g_saveSlot.CountSongScrollsTurnedIn() >= kAllSongsScrolls &&
               !(g_saveSlot.uDialogueFlags & kDialogue_AllSongsHeard)) {
        g_saveSlot.uDialogueFlags |= kDialogue_AllSongsHeard;
    }
    RefreshDialogue();
}

void VivavoNPC::RefreshDialogue() {
    tbSpawnPoint* point = GetSpawnPoint();
    if (!m_newSongPending && point) point->SetKeptValue(1, 0.0f);
    if (!(g_saveSlot.uDialogueFlags & kDialogue_Met)) {
        SetKey("vivavo_initial_01");
    } else if (g_saveSlot.CountSongScrollsTurnedIn() >= kAllSongsScrolls &&
               !(g_saveSlot.uDialogueFlags & kDialogue_AllSongsHeard)) {
        SetKey("vivavo_allSongs_01");
        PlaySequence("celebrate", -1);
    } else if (m_newSongPending) {
        PlaySequence("celebrate", -1);
        SetKey("vivavo_newSong_01");
        m_newSongPending = 0;
    } else {
        SetKey("vivavo_greet_01");
        if (CountOwnSongs(kOwnSongCount) >= 1) {
            if (point && int32(point->GetKeptValue(0)) != kNoSong && IsPlaying("idle")) {
                PlayRandomMusic();
            } else if (IsPlaying("celebrate")) {
                PlaySequence("idle", -1);
            }
        }
    }
}

void VivavoNPC::CatchPapers() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* papers[kMaxPapers] = {};
    const uint32 count = env->FindActorsByType(kMaxPapers, papers, kPaperTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        tbActor* paper = papers[i];
        if (paper->IsDestroyPending() || paper->GetPosition().y > GetPosition().y + kPaperReach) continue;
        if (auto* effect = new (std::nothrow) AnimEffect(env, paper->GetPosition(), kVivavoCatchEffect, false))
            env->AddActor(effect);
        PlaySequence("paperGet", 1);
        paper->SetFlag(kFlag_DestroyPending);
        GetNPCComponent().SetTalkEnabled(true);
        PlaySound(kCatchSound);
        if (g_saveSlot.uDialogueFlags & kDialogue_Met) {
            SetKey("vivavo_newSong_01");
        } else {
            m_newSongPending = 1;
        }
        if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(1, 1.0f);
        if (m_songMenu && m_songMenu->IsSongPlaying()) {
            m_currentSong = kNoSong;
            m_songMenu->StopSong();
            if (gkWorld::Exists()) {
                gkWorld* world = gkWorld::GetInstance();
                world->StopMusic();
                if (!world->HasMusic() && !world->IsMusicPlaying(kMusic_Village)) world->PlayMusic(kMusic_Village);
            }
        }
    }
}

void VivavoNPC::CatchBombs() {
    if (GetNPCComponent().IsTalking()) return;
    const tbAnimComponent* anim = GetAnim();
    if (!anim) return;
    const bool ready = IsPlaying("idle") || IsPlaying("music1") || IsPlaying("music2") || IsPlaying("music3") ||
                       IsPlaying("celebrate") || (IsPlaying("bombExplode") && anim->GetBoolNode("reset", false));
    tbEnv* env = GetEnv();
    if (!ready || !env) return;
    const tbVector3 top = GetPosition() + anim->GetNodePosition("top");
    tbActor* bombs[kMaxBombs] = {};
    const uint32 count = env->FindActorsByType(kMaxBombs, bombs, kBombTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        tbActor* bomb = bombs[i];
        if (bomb->IsDestroyPending() || (bomb->GetPosition() - top).Length() > kBombReach) continue;
        if (auto* effect = new (std::nothrow) AnimEffect(env, bomb->GetPosition(), kVivavoCatchEffect, false))
            env->AddActor(effect);
        m_currentSong = kNoSong;
        if (IsPlaying("celebrate")) m_celebratePending = 1;
        PlaySequence("bombGet", 1);
        bomb->SetFlag(kFlag_DestroyPending);
        GetNPCComponent().SetTalkEnabled(false);
        const auto* thrown = dynamic_cast<const RidizoZedoveBomb*>(bomb);
        m_powderKind = thrown ? thrown->GetPowder() : 0;
        PlaySound(kCatchSound);
        if (m_songMenu && m_songMenu->IsSongPlaying()) {
            m_songMenu->StopSong();
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
        }
        return;
    }
}

void VivavoNPC::Spray() {
    tbEnv* env = GetEnv();
    const tbAnimComponent* anim = GetAnim();
    if (!env || !anim) return;
    PlaySound(kBurstSound);
    const tbVector3 mouth = GetPosition() + anim->GetNodePosition("mouth");
    const tbVector3 v(kVivavoSpraySpeed * std::sin(m_sprayAngle), kVivavoSpraySpeed * std::cos(m_sprayAngle), 0.0f);
    RecordPowder(m_powderKind);
    const int32 kind = (m_powderKind >= 0 && m_powderKind < kPowderCount) ? m_powderKind : 0;
    const VivavoSpray& spray = kVivavoSprays[kind];
    m_burstTimer = spray.wait;
    const tbVector3 at = mouth + spray.offset;
    tbActor* made = nullptr;
    if (spray.debrisIndex >= 0) {
        made = new (std::nothrow) DebrisEffect(env, at, v, spray.debrisIndex, nullptr);
    } else if (kind == RidizoZedoveBomb::kPowder_Cascade) {
        auto* burst = new (std::nothrow) Explosion(
            env, ExplosionDef(GetPosition() - tbVector3(0.0f, kVivavoCascadeDrop, 0.0f), kVivavoCascadeExplosion));
        if (burst) {
            // It only shows: a harmless burst that does not hit the same thing twice in a third
            // of a second.
            AttackDef def = burst->GetCombat().GetAttackData().GetDef();
            def.m_damage = 0.0f;
            def.m_damageTimeout = 1.0f / 3.0f;
            burst->GetCombat().SetAttack(def);
            burst->Translate(tbVector3(0.0f, kVivavoCascadeRise, 0.0f));
        }
        made = burst;
    } else if (kind == RidizoZedoveBomb::kPowder_Sparkler) {
        ProjectileParams params;
        params.anbPath = "playerDevove/sparkler.anb";
        params.animName = "Default";
        params.size = tbVector3(0.2f, 0.2f, 0.0f);
        params.lifetime = 0.26667f;
        auto* spark = new (std::nothrow) Projectile(env, at, v, params);
        if (spark) {
            if (tbRandom::Next() % 2u == 0) {
                spark->FaceLeft();
            } else {
                spark->FaceRight();
            }
        }
        made = spark;
    } else {
        made = new (std::nothrow)
            RidizoZedoveTracer(env, at, tbVector3(1.0f, 0.5f, 0.0f), tbVector3(0.0f, -1.0f, 0.0f), 0, -1);
    }
    if (made) env->AddActor(made);
}

void VivavoNPC::EndBurst() {
    tbSpawnPoint* point = GetSpawnPoint();
    const int32 song = point ? point->GetPropertyInt("SONG", 0) : 0;
    tbEnv* env = GetEnv();
    if (!m_songPickupSpawned && env) {
        if (song < 0 || song >= kScrollCount) {
            // Only the bard's scrolls can be shaken loose; a wider number would test bits that
            // are not scrolls at all.
            tbLog("VivavoNPC: the spawn point's song %d is no song scroll; nothing drops\n", song);
        } else if (!((g_saveSlot.uSongScrollsCollected >> song) & 1u)) {
            auto* scroll = new (std::nothrow)
                ItemPickup(env, point, GetPosition() + tbVector3(0.0f, kVivavoScrollRise, 0.0f), kSongScrollItem);
            if (scroll) {
                scroll->SetTypeKey(ItemPickup::kTypeKey);
                scroll->GetStateComponent().SetState(Pickup::kState_Unearthed);
                env->AddActor(scroll);
            }
        }
    }
    m_songPickupSpawned = 1;
    if (m_celebratePending) {
        PlaySequence("celebrate", -1);
        m_celebratePending = 0;
    } else {
        PlaySequence("idle", -1);
    }
    GetNPCComponent().SetTalkEnabled(true);
    if (gkWorld::Exists()) {
        gkWorld* world = gkWorld::GetInstance();
        if (!world->HasMusic() && !world->IsMusicPlaying(kMusic_Village)) world->PlayMusic(kMusic_Village);
    }
}

void VivavoNPC::UpdateBurst(f32 dt) {
    const tbAnimComponent* anim = GetAnim();
    if (!anim) return;
    m_burstTimer -= dt;
    if (anim->GetBoolNode("open", false)) {
        m_burstTime += dt;
        // The spray sweeps to and fro every quarter second.
        const int32 k = int32(m_burstTime * 60.0f);
        m_sprayAngle += (k % 30 < 15 ? kVivavoSweep : -kVivavoSweep) * dt;
        if (m_burstTimer <= 0.0f) Spray();
    }
    if (anim->GetLoopsRemaining() == 0) EndBurst();
}

void VivavoNPC::Update(float dt) {
    if (IsDestroyPending()) {
        NPCEntity::Update(dt);
        return;
    }
    const tbAnimComponent* anim = GetAnim();
    NPCComponent& talk = GetNPCComponent();
    if (anim && anim->GetLoopsRemaining() == 0) {
        if (IsPlaying("longIdle")) {
            PlaySequence("idle", -1);
        } else if (IsPlaying("paperGet")) {
            PlaySequence("celebrate", -1);
        } else if (IsPlaying("bombGet")) {
            m_sprayAngle = kVivavoStartAngle;
            m_burstTime = 0.0f;
            PlaySequence("bombExplode", 1);
        } else if (IsPlaying("bombExplode")) {
            UpdateBurst(dt);
        }
    } else if (IsPlaying("bombExplode")) {
        UpdateBurst(dt);
    }
    m_ownSongCount = CountOwnSongs(kOwnSongCount);

    if (talk.IsTalking()) {
        DialogueManager& dialogue = DialogueManager::GetInstance();
        if (m_songMenu && VivavoIs(dialogue.GetCurrentEntry(), "Play") && dialogue.IsFinished()) {
            dialogue.ClearCurrentEntry();
            m_songMenu->Open();
            talk.m_busy = true;
        }
        if (m_songMenu) {
            const bool worldUpdates = gkWorld::Exists() && gkWorld::GetInstance()->GetPauseComponent() == m_songMenu;
            if (!worldUpdates) m_songMenu->Update(dt);
            if (m_songMenu->IsClosed()) talk.m_busy = false;
        }
    } else {
        tbEnv* env = GetEnv();
        if (env && env->FindActorByType(kPaperTypeKey)) {
            talk.m_locked = true;
            m_promptLockTimer = kPromptLockTime;
        }
        if (m_promptLockTimer > 0.0f) {
            talk.m_locked = true;
            m_promptLockTimer -= dt;
        } else {
            talk.m_locked = false;
        }
    }

    if (m_songMenu && m_songMenu->IsSongPlaying() && m_songMenu->GetPlayingSong() != m_currentSong) {
        PlayRandomMusic();
        m_currentSong = m_songMenu->GetPlayingSong();
        SetKeptSong(f32(m_currentSong));
    }
    if (m_currentSong != kNoSong) m_notes.Update(*this, dt, MusicNoteEffect::kWavyPalette);
    NoteFloater::StepDance(*this, kDanceCount);
    CatchPapers();
    CatchBombs();
    NPCEntity::Update(dt);
}
