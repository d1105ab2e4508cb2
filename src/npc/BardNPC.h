#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCEntity.h"
#include "npc/NoteFloater.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"

class SongMenu;
class tbSpawnPoint;

/// The town musician who collects song scrolls. He greets by what the save holds, buys the
/// scrolls the hero found for gold, plays those handed in through his song menu (none in the
/// king campaign), floats notes while a song plays and gives the first five scrolls away on
/// the first talk. The playing song is kept in his spawn point, so a bard culled and rebuilt
/// keeps playing.
class BardNPC final : public NPCEntity {
public:
    static constexpr int32 kTypeKey = 169;
    static constexpr uint32 kDialogue_Met = 0x1;
    static constexpr uint32 kDialogue_AllCollectedSaid = 0x40000;
    static constexpr uint32 kDialogue_CameoHeard = 0x8000000;
    static constexpr uint32 kEncounter_Cameo = 0x1000;
    static constexpr int32 kGoldPerScroll = 500;
    /// More scrolls than this turned in earn the collector's achievement.
    static constexpr uint32 kAllScrolls = 45;
    static constexpr int32 kAchievement_AllScrolls = 1;
    /// The music whose playing clears a kept song: the level's own theme took over.
    static constexpr int32 kMusic_Level = 60;
    static constexpr int32 kSessionFlag_KingCelebrates = 233;
    static constexpr int32 kExchangeSound = 287;
    /// He dances through "music1" to "music4".
    static constexpr int32 kDanceCount = 4;

    BardNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~BardNPC() override;
    BardNPC(const BardNPC&) = delete;
    BardNPC& operator=(const BardNPC&) = delete;

    void Update(float dt) override;
    /// 0 when a talk starts (the cameo is heard), 1 when one ends; other codes go to the base.
    void OnEvent(int32 code) override;

    void RefreshGreeting();
    void PlayRandomMusic();
    /// Hands in every scroll found and not yet handed in; the number taken.
    int32 Exchange();
    /// What a finished dialogue's answer ("Play", "Exchange", ...) makes him do.
    void AnswerDialogue(const char* name);

    SongMenu* GetSongMenu() const { return m_songMenu; }
    int32 GetPlayingSong() const { return m_playingSong; }
    int32 GetExchangedScroll() const { return m_exchangedScroll; }
    const NoteFloater& GetNotes() const { return m_notes; }
    bool IsCameoActive() const { return m_cameo != 0; }

private:
    void Say(const char* key);
    void SetKey(const char* key, bool heroVariant);
    void SetPlayingSong(int32 song);

    SongMenu* m_songMenu = nullptr;
    tbSoundComponent m_sound;
    tbSoundHandle m_soundHandle;
    int32 m_playingSong = 0;
    NoteFloater m_notes;
    uint8 m_exchangedScroll = 0;
    uint8 m_explained = 0;
    uint8 m_cameo = 0;
    char m_keyText[64] = {};
};
