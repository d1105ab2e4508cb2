#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCEntity.h"
#include "npc/NoteFloater.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"

class SongMenu;
class tbSpawnPoint;

/// The alchemist campaign's village musician. He keeps fifteen songs of his own that the hero
/// finds for him; a talk that ends in "Play" opens his song menu, and while a song plays he
/// dances and floats notes. He catches a tossed paper (a new song) and the alchemist's bombs on
/// his head, which burst from his mouth as a spray that depends on the bomb's powder; the first
/// burst in a level shakes loose the song scroll his spawn point names.
class VivavoNPC final : public NPCEntity {
public:
    static constexpr int32 kTypeKey = 222;
    static constexpr int32 kOwnSongCount = 15;
    /// His songs are these bits of the turned-in word, after the bard's scrolls.
    static constexpr int32 kFirstOwnSongBit = 47;
    static constexpr int32 kNoSong = 9999;
    static constexpr uint32 kDialogue_Met = 0x20000;
    static constexpr uint32 kDialogue_AllSongsHeard = 0x40000;
    /// Bard scrolls handed in for his all-songs line.
    static constexpr uint32 kAllSongsScrolls = 41;
    static constexpr int32 kMusic_Village = 537, kMusic_Level = 60;
    static constexpr int32 kVillageState = 115;
    static constexpr int32 kPaperTypeKey = 179;
    static constexpr int32 kBombTypeKey = 195;
    static constexpr int32 kMaxPapers = 5, kMaxBombs = 10;
    /// A paper lower than his y plus this is caught.
    static constexpr f32 kPaperReach = 7.52f;
    /// A bomb this close to the top of his head is caught.
    static constexpr f32 kBombReach = 1.2f;
    static constexpr f32 kPromptLockTime = 0.25f;
    static constexpr int32 kPowderCount = 6;
    static constexpr int32 kAchievement_Powders = 60;
    static constexpr int32 kSongScrollItem = 31;
    /// The bard's scrolls: a spawn point naming another number drops nothing.
    static constexpr int32 kScrollCount = 47;
    static constexpr int32 kCatchSound = 566, kBurstSound = 294;
    static constexpr int32 kDanceCount = 3;

    VivavoNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~VivavoNPC() override;
    VivavoNPC(const VivavoNPC&) = delete;
    VivavoNPC& operator=(const VivavoNPC&) = delete;

    void Update(float dt) override;
    /// Code 1 (a talk ended) marks him met, then his all-songs line heard; other codes go to
    /// the base.
    void OnEvent(int32 code) override;

    void RefreshDialogue();
    void PlayRandomMusic();
    /// The set bits 47 to 46 + n of the turned-in word.
    static int32 CountOwnSongs(int32 n);
    /// Marks the powder as sampled; all six earn the achievement.
    static void RecordPowder(int32 kind);
    void CatchPapers();
    void CatchBombs();
    void UpdateBurst(f32 dt);

    SongMenu* GetSongMenu() const { return m_songMenu; }
    int32 GetCurrentSong() const { return m_currentSong; }
    int32 GetOwnSongCount() const { return m_ownSongCount; }
    int32 GetPowderKind() const { return m_powderKind; }
    bool IsNewSongPending() const { return m_newSongPending != 0; }
    bool IsSongPickupSpawned() const { return m_songPickupSpawned != 0; }
    f32 GetPromptLockTimer() const { return m_promptLockTimer; }
    const NoteFloater& GetNotes() const { return m_notes; }

private:
    void SetKey(const char* key);
    void PlaySound(int32 event);
    void SetKeptSong(f32 value);
    void StartVillageMusic();
    void Spray();
    void EndBurst();

    int32 m_ownSongCount = 0;
    SongMenu* m_songMenu = nullptr;
    tbSoundComponent m_sound;
    tbSoundHandle m_soundHandle;
    int32 m_currentSong = kNoSong;
    NoteFloater m_notes;
    uint8 m_songPickupSpawned = 0;
    uint8 m_newSongPending = 0;
    uint8 m_celebratePending = 0;
    f32 m_promptLockTimer = 0.0f;
    f32 m_burstTimer = 0.0f;
    f32 m_sprayAngle = 0.0f;
    f32 m_burstTime = 0.0f;
    int32 m_powderKind = 0;
};
