#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"

class TiledRectAnim;
class tbEnv;
class tbTextComponent;

/// The box the challenge screen opens on a chosen row: the challenge's name and description
/// with the confirm and back hints. Confirm starts the challenge's game state, back closes it.
class ChallengePrompt : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(ChallengePrompt)

public:
    enum State : int32 {
        kState_Opening = 0,
        kState_Waiting = 1,
        kState_Starting = 2,
        kState_Closing = 5,
        kState_Done = 6
    };
    static constexpr f32 kOpenDelay = 0.01f;
    static constexpr uint32 kTitleColour = 0xFF0038FCu;

    /// Opens in front of the list of `screen` (the texts are its own components).
    ChallengePrompt(tbEnv* screen, int32 row, const tbVector3& position);
    ~ChallengePrompt() override;

    void Update(float dt) override;
    /// The frame exists and has closed.
    bool IsFinished() const { return m_frame && m_state == kState_Done; }

    int32 GetState() const { return m_state; }
    int32 GetRow() const { return m_row; }
    TiledRectAnim* GetFrame() const { return m_frame; }
    tbTextComponent* GetTitle() const { return m_title; }
    tbTextComponent* GetDescription() const { return m_description; }
    tbTextComponent* GetConfirmHint() const { return m_confirmHint; }
    tbTextComponent* GetBackHint() const { return m_backHint; }
    const tbVector3& GetDescriptionPosition() const { return m_descriptionPosition; }

private:
    void BuildTexts();
    tbTextComponent* MakeText(const char* key, uint32 colour, const tbVector3& at, f32 box);
    void PlaySound(int32 event);

    tbSoundComponent m_sound;
    tbStringTable m_strings;
    int32 m_row;
    tbVector3 m_position;
    f32 m_openDelay = kOpenDelay;
    int32 m_state = kState_Opening;
    TiledRectAnim* m_frame = nullptr;
    tbTextComponent* m_title = nullptr;
    tbTextComponent* m_description = nullptr;
    tbTextComponent* m_confirmHint = nullptr;
    tbTextComponent* m_backHint = nullptr;
    f32 m_countdown = 0.0f;
    tbVector3 m_descriptionPosition;
};
