#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class DialogueManager;

/// The tower's romantic scene ("kissofdeath"), once four of the campaign's stages are cleared:
/// after a talk, or at the dialogue's "interrupt" cue, she walks the hero to her spot and kisses
/// him; after a second exchange she dies, or on later repeats the kiss kills the hero. Back from
/// that death, she greets him with a line of her own and pays a reward once.
class KissOfDeathBehavior : public NPCBehavior, public tbStateListener {
public:
    enum State : int32 {
        kState_Waiting = 0,
        kState_Kiss = 1,
        kState_AfterKiss = 2,
        kState_SheDies = 4,
        kState_Dead = 5,
        kState_HeroDies = 6,
        kState_AfterRespawn = 7,
    };
    static constexpr uint32 kMinStages = 4;
    static constexpr int32 kGameState_DeathTally = 291;
    /// A checkpoint this close (in x and in y) after the death tally is hers.
    static constexpr f32 kRespawnNear = 6.4f;
    static constexpr const char* kRespawnMarker = "locket_start";
    static constexpr uint16 kRespawnReward = 400;
    static constexpr f32 kInteractX = 3.6f, kApproach = 0.8f;
    static constexpr f32 kKissStep = 1.3f;
    static constexpr f32 kCheckpointDrop = 1.4f;
    static constexpr int32 kPlayerState_Hold = 73;
    static constexpr int32 kPlayerState_Kissed = 149;
    static constexpr int32 kKissReturnFrame = 11;
    static constexpr f32 kKissSeconds = 6.0f;
    static constexpr f32 kCueSeconds = 1.0f, kHeroDiesCue = 0.8f, kSheDiesCue = 1.3f;

    KissOfDeathBehavior(const Context& context);
    ~KissOfDeathBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    int32 GetState() const { return m_state.GetState(); }
    bool IsTriggered() const { return m_triggered; }
    bool HeroDies() const { return m_heroDies; }
    const tbVector3& GetHome() const { return m_home; }

private:
    static bool CueHeld(const char* cue, f32 seconds);
    void PlaySceneSound(int32 event);
    void EnterKiss(NPCEntity* npc, DialogueManager& dialogue);
    void EnterAfterKiss(NPCComponent* component);
    void EnterSheDies(NPCEntity* npc, NPCComponent* component, DialogueManager& dialogue);
    void EnterHeroDies(NPCEntity* npc, DialogueManager& dialogue);
    void EnterAfterRespawn(NPCComponent* component);
    void SetCheckpoint(const tbVector3& at, int32 order, int32 word) const;

    bool m_wasTalking = false;
    bool m_triggered = false;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbVector3 m_home;
    bool m_heroDies = false;
};
