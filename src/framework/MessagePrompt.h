#pragma once

#include "core/tbTypes.h"

/// A modal prompt over the game: it stays open until the player confirms it.
class MessagePrompt {
public:
    static constexpr int32 kAnswerNone = 0;
    static constexpr int32 kAnswerConfirmed = 5;

    /// kind selects the text and the choices; renderPass is the pass it draws in.
    MessagePrompt(f32 x, f32 y, f32 z, int32 kind, int32 renderPass);
    virtual ~MessagePrompt();
    MessagePrompt(const MessagePrompt&) = delete;
    MessagePrompt& operator=(const MessagePrompt&) = delete;

    /// Reads the first player's confirm input.
    virtual void Update(f32 dt);

    bool IsOpen() const { return m_open; }
    bool IsConfirmed() const { return m_open && m_answer == kAnswerConfirmed; }
    int32 GetKind() const { return m_kind; }
    int32 GetRenderPass() const { return m_renderPass; }
    /// Where the prompt is drawn (x, y, z).
    const f32* GetPosition() const { return m_position; }
    void SetAnswer(int32 answer) { m_answer = answer; }

    /// The prompt kind that explains a save or load error code.
    static int32 GetKindForStorageError(int32 code);

private:
    f32 m_position[3];
    int32 m_kind;
    int32 m_renderPass;
    int32 m_answer = kAnswerNone;
    bool m_open = true;
};
