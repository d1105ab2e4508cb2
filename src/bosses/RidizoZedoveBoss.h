#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class DevoveBlockManager;
class tbAnimComponent;
class tbEnv;
class tbSpawnPoint;

/// The alchemist as a scripted boss actor, as the hesmalin's alchemist ending drives him. His
/// own fight and finale are not built: he keeps the flag he was made with and a hidden main
/// anim that her scene shows and hides, shows or restores his stained-glass stage, and notes
/// (and logs once) that his finale was asked for.
class RidizoZedoveBoss final : public tbActor {
public:
    static constexpr int32 kTypeKey = 123;
    /// The state his own finale would start in.
    static constexpr int32 kState_FinalPhase = 22;
    static constexpr int32 kNoState = -1;

    RidizoZedoveBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 flag);

    /// True: the stained-glass stage (palettes 110 on "PF_BG2" and 111 on "stainedGlass", its
    /// window and sky layers shown). False: palette 109 back and "PF" hidden.
    void ShowStage(bool show);
    /// Asks for his finale; the finale itself is not built.
    void StartFinalPhase(bool bossValueAtLeast2);

    int32 GetFlag() const { return m_flag; }
    /// The spawn point of the scene that made him (not his own: he is not culled or respawned).
    tbSpawnPoint* GetSceneSpawnPoint() const { return m_spawnPointOfScene; }
    tbAnimComponent* GetMainAnim() const { return m_pAnim; }
    /// The block grid he would own; none while his fight is not built.
    DevoveBlockManager* GetBlockManager() const { return nullptr; }
    /// -1 before any call, else whether the last call showed the stage.
    int32 GetStageShown() const { return m_stageShown; }
    int32 GetRequestedState() const { return m_requestedState; }
    bool GetFinalFromCheckpoint() const { return m_finalFromCheckpoint; }

private:
    void SetLayerShown(const char* name, bool shown);
    void SetLayerPalette(const char* name, int32 palette);

    tbAnimComponent* m_pAnim = nullptr;
    tbSpawnPoint* m_spawnPointOfScene = nullptr;
    int32 m_flag = 0;
    int32 m_stageShown = -1;
    int32 m_requestedState = kNoState;
    bool m_finalFromCheckpoint = false;
};
