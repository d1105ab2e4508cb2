#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class NPCEntity;
class PaletteFlashComponent;
class tbSoundComponent;
class tbSpawnPoint;

/// The alchemist campaign's opening tutorial: two of the alchemist's minions stand by the hero,
/// one says a line, and they show the moves one after the other (bomb throw, jump, bomb jump,
/// double jump) before they go and the level's title banner comes up. Start pressed at once
/// makes both show them together. Nothing happens once the tutorial was finished, nor when the
/// level restarts after a death.
class DevoveIntroEntity final : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 215;
    static constexpr const char* kMinionBundle = "NPCs/devoveMinion.anb";
    static constexpr uint64 kProgress_TutorialDone = 0x1;
    static constexpr int32 kMinionPalette = 46;
    enum State : int32 {
        kState_Wait = 0,
        kState_Talk = 1,
        kState_First = 2,
        kState_Second = 3,
        kState_Both = 4,
        kState_Finish = 5
    };
    /// The demonstration's steps; kStep_Done once the last move played.
    enum Step : uint8 {
        kStep_Throw = 0,
        kStep_AfterThrow = 1,
        kStep_Ready = 2,
        kStep_Turn = 3,
        kStep_Jump = 4,
        kStep_BombJump = 5,
        kStep_DoubleJump = 6,
        kStep_Done = 7,
    };
    static constexpr f32 kWaitTime = 2.25f;
    /// Start within this long of the first demonstration makes both minions show at once.
    static constexpr f32 kStartWindow = 0.5f;

    /// One minion's demonstration.
    struct Demo {
        /// Empty once the minion is gone, whoever removed it.
        tbActorRef minion;
        PaletteFlashComponent* flash = nullptr;
        f32 timer = 0.0f;
        uint8 step = kStep_Throw;
        f32 speed = 0.0f;

        NPCEntity* Minion() const;
    };

    DevoveIntroEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~DevoveIntroEntity() override;
    DevoveIntroEntity(const DevoveIntroEntity&) = delete;
    DevoveIntroEntity& operator=(const DevoveIntroEntity&) = delete;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    /// One frame of a minion's demonstration: `stateDt` advances its timer, `dt` moves it.
    void RunDemo(Demo& demo, f32 stateDt, f32 dt);

    int32 GetState() const { return m_state.GetState(); }
    const Demo& GetDemo(int32 index) const { return m_demos[index]; }

private:
    bool IsStartPressed() const;
    void Play(Demo& demo, const char* name, int32 loops);
    void ThrowBomb(Demo& demo);
    void PlaySound(int32 event);

    Demo m_demos[2];
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
};
