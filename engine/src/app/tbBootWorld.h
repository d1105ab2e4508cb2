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
    tbBootWorld();
    ~tbBootWorld() override;

    void Update(const float& dt) override;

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
