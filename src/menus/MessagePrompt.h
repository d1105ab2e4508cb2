#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "framework/gkMessagePrompt.h"
#include "math/tbVector3.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"

class ConfirmButton;
class tbController;
class TiledRectAnim;
class tbRenderPass;
class tbTextComponent;
struct MessageKind;

/// The message box: a tiled frame with a title and a text of "loctext/menus.stb" chosen by
/// its kind, answered as the kind's mode prescribes (a timeout, any input, a confirm press, a
/// touch button or a confirm/cancel choice), closed with the reverse animation. The storage
/// error kinds retry the failed save or load themselves until it succeeds or the player gives
/// up. Its owner updates it, polls IsFinished and deletes it.
class MessagePrompt : public gkMessagePrompt, public tbComponentContainer {
    TB_COMPONENT_TYPE(MessagePrompt)

public:
    enum State : int32 {
        kState_Opening = 0,
        kState_Waiting = 1,
        kState_SaveRetry = 2,
        kState_LoadRetry = 3,
        kState_Closing = 4,
        kState_Finished = 5,
    };
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr const char* kFont = "fonts/pressStart_8.fnt";
    static constexpr f32 kOpenDelay = 0.1f;
    static constexpr f32 kRetryTime = 1.0f;
    /// The last-error line of kinds 43 and 44 is cut to this many characters.
    static constexpr int32 kErrorLineLength = 80;
    static constexpr int32 kTextCount = 5;

    /// A null pass draws in the menu pass.
    MessagePrompt(f32 x, f32 y, f32 z, int32 kind, tbRenderPass* renderPass);
    ~MessagePrompt() override;

    void Update(float dt) override;

    bool IsFinished() const override { return m_state == kState_Finished; }
    bool GetAnswer() const override { return m_answer; }
    int32 GetKind() const override { return m_kind; }
    void Close() override;
    bool IsWaiting() const { return m_state == kState_Waiting; }
    bool IsClosing() const { return m_state == kState_Closing || m_state == kState_Finished; }
    int32 GetState() const { return m_state; }
    int32 GetMode() const;

    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    /// How long the prompt waits before it opens (kOpenDelay unless its owner asks for longer).
    void SetOpenDelay(f32 seconds) { m_openDelay = seconds; }
    /// Opens once the game flow's screen transition has ended instead of after the delay.
    void SetWaitForTransition(bool on) { m_waitForTransition = on; }
    void SetKind(int32 kind);
    void ReloadLanguage();
    void RefreshButtonGlyphs();
    void HideTexts();

    tbRenderPass* GetRenderPass() const { return m_renderPass; }
    const tbVector3& GetPosition() const { return m_position; }
    f32 GetTimer() const { return m_timer; }
    TiledRectAnim* GetFrame() const { return m_frame; }
    tbTextComponent* GetTitleText() const { return m_titleText; }
    tbTextComponent* GetBodyText() const { return m_bodyText; }
    tbTextComponent* GetGlyphText() const { return m_glyphText; }
    ConfirmButton* GetOkButton() const { return m_okButton; }
    ConfirmButton* GetNoButton() const { return m_noButton; }
    tbTextComponent* GetChoiceYesText() const { return m_choiceYesText; }
    tbTextComponent* GetChoiceNoText() const { return m_choiceNoText; }
    /// The frame's width and height in tiles after widening.
    int32 GetFrameWidth() const { return m_frameWidth; }
    int32 GetFrameHeight() const { return m_frameHeight; }

    /// The factory the framework's callers go through.
    static gkMessagePrompt* Create(f32 x, f32 y, f32 z, int32 kind, tbRenderPass* pass);
    /// Installs Create as the framework's message prompt factory.
    static void Install();

    // Set by owners right after construction.
    int32 m_playerIndex = -1;  ///< -1: player 0's controller and no player-specific glyphs
    bool m_fastOpen = false;
    bool m_frameZRelative = false;

private:
    const MessageKind& Row() const;
    void BuildFrame();
    void BuildContents();
    void BuildTitledContents(const MessageKind& row, int32 language);
    void BuildChoices(const MessageKind& row, int32 language);
    tbTextComponent* MakeText(const char* text, bool box, f32 boxWidth, uint32 align, const tbVector3& at,
                              uint32 colour);
    const char* String(const char* key) const;
    /// The kind's text, with the last file-system error for kinds 43 and 44.
    void SetBodyString(tbTextComponent* text, int32 kind, bool withError);
    void UpdateWaiting(float dt);
    void UpdateSaveRetry(float dt);
    void UpdateLoadRetry(float dt);
    void StartSaveRetry();
    void StartLoadRetry();
    /// Back to the question after a retry that failed again.
    void ShowRetryFailure(int32 code, bool read);
    void SetChoicesVisible(bool visible);
    void StartClosing();
    tbController* Controller() const;

    int32 m_kind;
    tbVector3 m_position;
    tbRenderPass* m_renderPass;
    int32 m_state = kState_Opening;
    f32 m_openDelay = kOpenDelay;
    bool m_waitForTransition = false;
    f32 m_timer = 0.0f;
    f32 m_retryTimer = 0.0f;
    int32 m_writeResult = -1;
    int32 m_readResult = 0;
    bool m_answer = false;
    bool m_visible = true;
    int32 m_frameWidth = 0;
    int32 m_frameHeight = 0;

    TiledRectAnim* m_frame = nullptr;
    tbTextComponent* m_titleText = nullptr;
    tbTextComponent* m_bodyText = nullptr;
    tbTextComponent* m_glyphText = nullptr;
    tbTextComponent* m_extraText = nullptr;
    ConfirmButton* m_okButton = nullptr;
    ConfirmButton* m_noButton = nullptr;
    tbTextComponent* m_choiceYesText = nullptr;
    tbTextComponent* m_choiceNoText = nullptr;
    tbStringTable m_strings;
    tbSoundComponent m_sound;
};
