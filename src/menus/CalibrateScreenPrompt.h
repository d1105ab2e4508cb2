#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbController;
class tbMenuManager;
class tbTextComponent;

/// Picture calibration over a menu: in the screen-size kind four corner arrows mark the
/// picture's edges while up and down shrink or grow it (and, outside the calibration state,
/// select switches between fitting the window and one-to-one pixels); in the brightness kind
/// a test pattern shows while left and right change the gamma. Values go straight to the
/// render device; the owner deletes the prompt once it is done.
class CalibrateScreenPrompt : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(CalibrateScreenPrompt)

public:
    enum Kind : int32 { kKind_ScreenSize = 0, kKind_Brightness = 1 };
    static constexpr const char* kBundle = "menus/calibration.anb";
    static constexpr f32 kSizeStep = 0.01f;
    static constexpr f32 kSizeMin = 0.8f;
    static constexpr f32 kSizeMax = 1.0f;
    static constexpr f32 kGammaStep = 0.1f;
    static constexpr f32 kGammaDefault = 0.5f;
    static constexpr int32 kSound_Changed = 82;
    static constexpr int32 kSound_Reset = 83;
    static constexpr int32 kSound_ModeSwitched = 84;
    static constexpr int32 kSound_Limit = 253;
    static constexpr int32 kSound_Confirmed = 78;
    /// Bit of uMessagePromptsViewed set once the screen size was confirmed.
    static constexpr uint32 kViewed_ScreenSize = 0x2;

    /// `menu` supplies the texts and the player (null: player 0's controller, no texts).
    CalibrateScreenPrompt(tbMenuManager* menu, int32 kind);
    ~CalibrateScreenPrompt() override;

    void Update(float dt) override;

    int32 GetKind() const { return m_kind; }
    int32 GetPlayer() const { return m_player; }
    tbTextComponent* GetTitle() const { return m_pTitle; }
    tbTextComponent* GetModeText() const { return m_pModeText; }
    /// The last sound event the prompt played (-1 none yet).
    int32 GetLastSound() const { return m_lastSound; }

    bool m_bDone = false;

private:
    tbTextComponent* AddText(const char* key, f32 boxWidth, uint32 align, const tbVector3& at);
    const char* Text(const char* key) const;
    void UpdateScreenSize(tbController* controller);
    void UpdateBrightness(tbController* controller);
    void SwitchScaleMode();
    void WriteModeText();
    void Play(int32 event);

    tbMenuManager* m_pMenu;
    int32 m_kind;
    int32 m_player;
    tbSoundComponent m_sound;
    tbTextComponent* m_pTitle = nullptr;
    tbTextComponent* m_pModeText = nullptr;
    int32 m_lastSound = -1;
};
