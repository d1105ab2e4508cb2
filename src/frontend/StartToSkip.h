#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class tbController;
class tbTextComponent;

/// The skip prompt that scripted screens own: a first press shows "start_to_skip" in the lower
/// right corner for 2.5 s, and start pressed while it shows raises a skip request for one
/// update. It stays silent while a dialogue runs. The owner sets the public switches after
/// construction and reads m_skipRequested after the update.
class StartToSkip : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(StartToSkip)

public:
    static constexpr f32 kShowTime = 2.5f;
    static constexpr f32 kFadeTime = 0.3f;
    static constexpr int32 kPalette = 97;
    static constexpr int32 kVersusSlots = 8;

    StartToSkip();
    ~StartToSkip() override;

    void Update(float dt) override;

    tbTextComponent* GetText() const { return m_text; }
    f32 GetOpacity() const { return m_opacity; }
    f32 GetShowTimer() const { return m_showTimer; }
    /// The player whose buttons the text's inline icons show (-1: the default input).
    int32 GetButtonPlayer() const { return m_buttonPlayer; }

    bool m_allPlayers = false;      ///< every human versus slot's controller instead of player 1's
    bool m_anyButtonShows = false;  ///< A, B, C and select show the prompt too
    bool m_alwaysShown = false;     ///< the prompt stands from the first enabled frame, unasked
    bool m_enabled = true;
    bool m_skipRequested = false;

private:
    struct Presses {
        bool start = false;
        bool show = false;
    };
    void ReadController(const tbController* controller, Presses* presses) const;
    Presses ReadInput();
    void SetOpacity(f32 opacity);

    f32 m_fadeOutTime = 0.0f;
    f32 m_fadeInTime = 0.0f;
    f32 m_showTimer = 0.0f;
    f32 m_opacity = 0.0f;
    int32 m_buttonPlayer = -1;
    tbTextComponent* m_text = nullptr;
    tbStringTable m_strings;
};
