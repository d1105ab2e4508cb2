#pragma once

#include "app/tbMain.h"
#include "core/tbTypes.h"

class gkMessagePrompt;
class tbController;

/// The game's side of the application object: the eight hooks, the boot stages, the edition
/// and the small platform glue the rest of the game asks of it.
class Game {
public:
    static constexpr int32 kSplashState = 288;
    /// The developer menu's state (Dev Init), entered at boot with "-devmenu".
    static constexpr int32 kDevMenuState = 449;
    static constexpr f32 kFocusHoldArmTime = 2.0f;
    static constexpr uint32 kCjkLanguageMask = 3616;

    /// Fills the hook record in slot order.
    static void FillHooks(tbMain::Hooks& hooks);
    /// The picture at 1:1 in the window ("ppscale", or the saved screen-scale option).
    static void SetPostProcessScaleMode(bool on);

    // Hooks.
    static bool OnBootStage(int32 stage);
    static void PreInit();
    static void Update(f32 dt);
    static void UpdatePaused(f32 dt);
    static void Shutdown();
    static void UnusedHook();
    static bool ReturnToSplash();
    static void OnStateSwitch();
    /// The game's side of the menus (frames, action names, title logos), as the boot installs it.
    static void InstallMenuHooks();

    static int32 CreateWorldForState(int32 previousState, int32 newState);

    // Editions.
    /// The edition the archives in the data folder make; asserts when there are none.
    static int32 DetectEdition();
    static const char* GetApplicationName(int32 edition);
    static const char* GetWindowTitle(int32 edition);
    static int32 GetEdition();
    static bool IsSingleCampaignEdition();
    static bool IsVersusEdition();
    static bool HasCampaigns();
    static bool HasVersusMode();
    static bool HasCampaignGorvin();
    static bool HasCampaignDevove();
    static bool HasCampaignDevedid();
    static bool HasCampaignZova();
    static bool HasCampaignForHero(uint32 heroType);
    static uint32 GetEditionHeroType();
    /// Whether a sound group is part of the running edition.
    static bool IsSoundGroupInEdition(const char* group, int32 edition);

    // Languages.
    static bool IsCjkLanguage();
    static uint32 GetCjkLanguageMask() { return kCjkLanguageMask; }
    static uint32 FilterLanguageMask(uint32 mask) { return mask; }

    // Confirm and cancel under the swap option.
    static bool IsConfirmCancelSwapped();
    static bool IsRelicQuickSelect();
    static const char* GetConfirmButtonName();
    static const char* GetCancelButtonName();
    static const char* GetAltButtonName() { return "buttonC"; }
    static const char* GetConfirmMenuAction();
    static const char* GetCancelMenuAction();
    /// The action in effect for one of the four swappable names; null for any other name.
    static const char* MapSwappedActionName(const char* name);
    static bool IsAltConfirmPressed(const tbController* controller);
    static bool IsAltCancelPressed(const tbController* controller);
    static bool IsConfirmPressed(const tbController* controller, bool allowStart, bool allowAlt, bool skipMenuAction);
    static bool IsCancelPressed(const tbController* controller, bool allowAlt, bool skipMenuAction);
    /// "start" pressed this frame on the controller of that player (false without input).
    static bool IsStartPressedForPlayer(int32 playerIndex);
    /// A face button, a menu button or start of that player pressed or still held down.
    static bool IsAnyMenuButtonDownForPlayer(int32 playerIndex);

    // Store presence (collection edition only).
    static void SetCampaignPresence(int32 kind);
    static void ClearPresence();

    // Storage errors.
    static int32 ShowStorageError(int32 code);
    static bool UpdateStorageError(f32 dt);
    static gkMessagePrompt* GetStoragePrompt();

    /// Stage 3: volumes, language and the scale mode from the options.
    static void ApplyOptions();
    static bool IsHeld();
    /// Back to the state before boot (tests).
    static void ResetForTests();
};
