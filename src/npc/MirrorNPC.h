#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCEntity.h"
#include "scene/tbActorRef.h"

class MirrorMenu;
class tbSoundComponent;

/// The acolyte who keeps the tower hub's magic mirror. A talk with him ends in the trigger
/// "TriggerLevelSelect", which opens the mirror's level select; the talk stays open until the
/// menu closes. He has three looks (his mode): the acolyte (0), the dark rival after the rival's
/// fight while the stages are not all cleared (1), and the acolyte once all eight stages are
/// cleared (2), who then stands a little to the right. He also starts the hub's boss scenes:
/// by the save, the session and the developer selector his construction brings the dark rival,
/// the radar boss or the rival knight's burst-in, and those bosses call back into him.
class MirrorNPC : public NPCEntity {
public:
    static constexpr int32 kTypeKey = 243;
    static constexpr const char* kBundle = "NPCs/mirror.anb";
    static constexpr const char* kRivalBundle = "NPCs/darkRirirActor.anb";
    static constexpr const char* kLevelSelectTrigger = "TriggerLevelSelect";
    enum Mode : int32 { kMode_Acolyte = 0, kMode_DarkRirir = 1, kMode_AllStages = 2 };
    /// Save bits: the dark rival's fight is done, the rival knight's scene has run, the acolyte
    /// has been talked to.
    static constexpr uint32 kDialogue_RivalFought = 0x2000;
    static constexpr uint32 kDialogue_KnightScene = 0x80000;
    static constexpr uint32 kDialogue_AcolyteMet = 0x40000000;
    static constexpr uint64 kStageMask = 510;
    static constexpr uint32 kStageCount = 8;
    static constexpr int32 kDemoFlag = 233;
    static constexpr int32 kDevSelect_Rival = 105;
    static constexpr int32 kDevSelect_Knight = 109;
    static constexpr int32 kDevSelect_Radar = 112;
    /// The map node the knight's scene leaves the hero at.
    static constexpr uint32 kKnightMapNode = 5;
    static constexpr f32 kAllStagesShift = 3.2f;
    static constexpr f32 kNearDistance = 19.2f;
    static constexpr f32 kCallOutDistance = 20.8f;
    static constexpr f32 kAutoTalkDelay = 1.0f;
    static constexpr int32 kEntry_AutoTalk = 5;
    static MirrorNPC* s_instance;

    /// The hub's bosses come from the bosses' area, which installs their makers: each makes its
    /// boss at the position, or at its bust-in marker for the zero vector.
    struct BossHooks {
        void (*spawnRival)(const tbVector3& position) = nullptr;
        void (*spawnRadar)(const tbVector3& position) = nullptr;
        void (*spawnKnight)(const tbVector3& position) = nullptr;
    };
    static BossHooks& Bosses();

    MirrorNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~MirrorNPC() override;
    MirrorNPC(const MirrorNPC&) = delete;
    MirrorNPC& operator=(const MirrorNPC&) = delete;

    void Update(float dt) override;

    /// The look for this save: all stages win over the rival's fight.
    static int32 ChooseMode(uint64 progressFlags, uint32 dialogueFlags);
    // What the bosses call.
    /// The radar boss's fight begins: no talk.
    void LockTalk();
    /// The radar boss's fight is over: talk and control back, the slot saved, the level's music.
    void ResumeAfterFight();
    /// After the dark rival's fight the acolyte is the rival.
    void BecomeDarkRirir();
    /// The dark rival takes the acolyte: hidden, no talk, kept so until he gives him back.
    void Vanish();
    /// The knight's scene gives the acolyte back: shown, talk and control back.
    void Reappear();
    /// The knight's scene opens the tower: every unlock tile shows "open".
    void OpenUnlockTiles();

    /// The knight's burst-in breaks the glass: the figure hides.
    void Break();
    /// The knight's scene ends: the figure reappears and keeps the acolyte the scene handed on.
    void Restore();

    bool IsBroken() const { return m_broken; }
    tbActor* GetAcolyte() const { return m_acolyte.Get(); }
    int32 GetMode() const { return m_mode; }
    /// For the ending's scene: the figure's mode, with its mode timer started again.
    void SetMode(int32 mode) {
        m_mode = mode;
        m_timer = 0.0f;
    }
    f32 GetModeTimer() const { return m_timer; }
    int32 GetEntryState() const { return m_entryState; }
    const tbVector3& GetHome() const { return m_home; }
    MirrorMenu* GetMenu() const { return m_menu; }
    bool IsHeroNear() const { return m_heroNear; }
    bool HasCalledOut() const { return m_callOut; }

    /// The reference a scene points at the acolyte it spawned, for the mirror to take over.
    static tbActorRef& SharedAcolyte();

private:
    void SetKey(const char* key);
    const char* ModeKey() const;
    void RestartLevelMusic();
    void UpdateTalk(f32 dt);
    void UpdateCallOut();

    MirrorMenu* m_menu = nullptr;
    tbSoundComponent* m_sound = nullptr;
    int32 m_mode = kMode_Acolyte;
    tbVector3 m_home;
    int32 m_entryState = 0;
    f32 m_timer = 0.0f;
    bool m_autoTalkStarted = false;
    bool m_heroNear = false;
    bool m_callOut = false;
    tbActorRef m_acolyte;
    bool m_broken = false;
};
