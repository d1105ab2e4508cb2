#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class FiglinkPrompt;
class TiledRectAnim;
class tbStringTable;
class tbTextComponent;

/// The corner hint of the level map and the file select screen: which button opens the co-op
/// and figure prompt, and the prompt itself once a pad presses it.
class FiglinkDisplay : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(FiglinkDisplay)

public:
    enum Mode : int32 { kMode_LevelMap = 0, kMode_FileSelect = 2, kMode_Versus = 4 };
    static constexpr int32 kFrameType = 4;
    /// The panel's width in tiles, unless its hint needs more.
    static constexpr int32 kFrameWidth = 7;
    static constexpr int32 kPadCount = 16;

    /// The owner's string table; the mode is the owner's kind (0 level map, 2 file select).
    FiglinkDisplay(const tbStringTable* stringTable, int32 mode, bool showFrames = true);
    ~FiglinkDisplay() override;

    void Update(float dt) override;

    /// Activated anew, the hint texts are read again.
    void SetActive(bool active);
    bool IsActive() const { return m_bActive != 0; }
    void SetCoopHidden(bool hidden) { m_bCoopHidden = hidden ? 1 : 0; }
    /// Shown but deaf: the owner's screen is not yet ready for the prompt.
    void SetInputEnabled(bool enabled) { m_bInputEnabled = enabled ? 1 : 0; }

    FiglinkPrompt* GetPrompt() const { return m_pPrompt; }
    tbTextComponent* GetHintText() const { return m_hintTexts[0]; }
    tbTextComponent* GetCoopText() const { return m_coopTexts[0]; }
    TiledRectAnim* GetFrame() const { return m_frames[0]; }
    /// The action a pad presses to open the prompt in this mode.
    const char* GetOpenAction() const;
    /// The hint's two keys (the button glyph and its caption) in this mode.
    const char* GetHintKey() const;
    const char* GetCaptionKey() const;

private:
    void Layout();
    void ReadTexts();
    void FitFrames();
    void HideAll();
    const char* String(const char* key) const;

    const tbStringTable* m_stringTable;
    int32 m_mode;
    int32 m_language = -1;
    uint8 m_bActive = 0;
    uint8 m_bShowFrames;
    uint8 m_bCoopHidden = 0;
    uint8 m_bInputEnabled = 1;
    /// [0] in the menu pass, [1] in the second screen's pass.
    tbTextComponent* m_hintTexts[2] = {};
    tbTextComponent* m_coopTexts[2] = {};
    TiledRectAnim* m_frames[2] = {};
    int32 m_frameWidth = kFrameWidth;
    FiglinkPrompt* m_pPrompt = nullptr;
    char m_hint[128] = {};
};
