#pragma once

class tbPakFile;

#include "core/tbTypes.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbWorld.h"

/// The first world: starts the platform services, then walks boot stages 0 to 7, handing
/// stages 1 to 6 to the game. The first game-state change deletes it.
class tbBootWorld : public tbWorld, public tbStateListener {
public:
    /// Starts the store client, moves into the data folder (asserted to exist), starts SDL and the pads,
    /// takes the language, then calls the game's pre-init hook; the stages follow in the updates.
    tbBootWorld();
    /// Releases the global archives it loaded.
    ~tbBootWorld() override;

    /// Runs the current boot stage; a step of 0 runs the stage without updating the screens.
    void Update(const float& dt) override;

    /// The boot stage, 0 to 7.
    int32 GetStage() const { return m_stateComponent.GetState(); }
    float GetLastFrameTime() const { return m_lastFrameTime; }

    /// The working directory becomes the data folder: "data" beside the executable, else
    /// "../data", else "PC/data/". False when none exists.
    static bool ChangeToDataFolder();

private:
    void OnEnterState() override;
    void UpdateState() override;

    bool CallBootStageHook(int32 stage);
    void StartSdl();
    void StartGameControllers();
    void LoadGlobalArchives();
    void CreateInputSystem();
    void CreateRenderDevice();
    void RouteBox2DAllocations();
    void SetScreenClearColor();

    /// Its state is the boot stage.
    tbStateComponent m_stateComponent;
    float m_lastFrameTime = 0.0f;
    tbPakFile* m_globalFree = nullptr;
    tbPakFile* m_globalVram = nullptr;
};
