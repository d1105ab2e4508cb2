#pragma once

#include "core/tbTypes.h"
#include "framework/gkEnvHud.h"

class tbComponent;

/// The HUD of one player. It keeps what the gameplay screen hands it (its player, its kind,
/// the intro display, its slot, the run timer and the challenge it reports to); the displays
/// themselves are not drawn yet.
class PlayerHUD : public gkEnvHud {
public:
    enum Kind : int32 { kKind_Normal = 0, kKind_Battleground = 1, kKind_Coop = 7 };

    PlayerHUD(gkEnvPlayer* player, int32 kind, bool introDisplay, int32 slot);
    ~PlayerHUD() override;

    void Update(f32 dt) override;
    void Refresh() override { ++m_refreshCount; }
    void SetTarget(gkEnvPlayer* player) override { m_player = player; }
    void StartRunTimer(f32 seconds) override { m_runTimer = seconds; }
    void SetChallengeManager(gkEnvChallenge* manager) override { m_challenge = manager; }
    void EnterDemoDisplay() override { m_demoDisplay = true; }

    gkEnvPlayer* GetTarget() const { return m_player; }
    int32 GetKind() const { return m_kind; }
    bool HasIntroDisplay() const { return m_introDisplay; }
    int32 GetSlot() const { return m_slot; }
    f32 GetRunTimer() const { return m_runTimer; }
    gkEnvChallenge* GetChallengeManager() const { return m_challenge; }
    bool IsInDemoDisplay() const { return m_demoDisplay; }
    int32 GetRefreshCount() const { return m_refreshCount; }
    /// The first player's HUD owns the stage's pause menu (null without the menus).
    tbComponent* GetPauseMenu() const { return m_pauseMenu; }

private:
    gkEnvPlayer* m_player;
    int32 m_kind;
    bool m_introDisplay;
    int32 m_slot;
    f32 m_runTimer = 0.0f;
    gkEnvChallenge* m_challenge = nullptr;
    bool m_demoDisplay = false;
    int32 m_refreshCount = 0;
    tbComponent* m_pauseMenu = nullptr;
};
