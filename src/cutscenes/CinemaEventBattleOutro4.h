#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"

class tbAnimComponent;

/// Story outro 4: a dark stage whose lightning flashes reveal an overlay figure in the fighter's place.
class CinemaEventBattleOutro4 final : public CinemaEventBattle {
public:
    /// A lightning flash: when it starts and how long the stage stays lit.
    struct FlashRow {
        f32 at, duration;
    };

    CinemaEventBattleOutro4(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro4() override;

    void OnEnterState() override;
    void UpdateState() override;
    /// Dark: the dark layers and the fighter shown; lit: the lit layers and the overlay.
    void SetDark(bool dark);
    bool IsDark() const { return m_dark; }
    f32 GetFlashTimer() const { return m_flashTimer; }
    tbAnimComponent* GetOverlay() const { return m_overlay; }

private:
    /// Fires the first row of a flash group that passes its time; true when one fired.
    bool StartFlash(const FlashRow* rows, int32 count);

    f32 m_jumpTimer = 0.0f;
    f32 m_flashTimer = 0.0f;
    tbAnimComponent* m_overlay = nullptr;
    bool m_dark = true;
};
