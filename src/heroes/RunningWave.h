#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class CombatCore;
class tbAnimComponent;
class tbEnv;
class tbSoundComponent;

/// The wave that rolls at the alchemist's feet while he dashes along the ground: it rises with
/// its intro, rolls on until he stops, then plays its outro and goes, hurting what it touches
/// all the while. Its owner places it and turns it each frame.
class RunningWave : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 557;
    static constexpr const char* kBundle = "playerDevove/runningWave.anb";
    static constexpr uint32 kAttackMask = 30;
    enum Sound : int32 { kSound_Wave = 455 };
    enum Phase : int32 { kPhase_Intro = 0, kPhase_Idle = 1, kPhase_Outro = 2 };

    RunningWave(tbEnv* env, const tbVector3& position, int32 playerIndex);

    void Update(float dt) override;
    /// Ends the wave: the outro replaces whatever plays, and the wave goes when it has played.
    void PlayOutro();

    int32 GetPlayerIndex() const { return m_playerIndex; }
    bool IsEnding() const { return m_phase == kPhase_Outro; }
    int32 GetPhase() const { return m_phase; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() const { return *m_combat; }

private:
    tbAnimComponent* m_pAnim = nullptr;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    int32 m_playerIndex;
    int32 m_phase = kPhase_Intro;
};
