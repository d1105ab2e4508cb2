#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "scene/tbTransformComponent.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"
#include "world/tbEnv.h"

class tbAnimComponent;
class tbTextComponent;

/// The message for clearing every campaign: the four heroes' heads and three paragraphs that
/// scroll up into place, the first cycling through a palette with the controllers' lights,
/// and its own music; a button then leads back to the title. It writes nothing to the save.
class CompleteMessageEnv : public tbEnv {
public:
    enum Phase : int32 { kPhase_Wait = 0, kPhase_Scroll = 1, kPhase_End = 2 };
    static constexpr int32 kHeadCount = 4;
    static constexpr int32 kParagraphCount = 3;
    static constexpr f32 kFastForward = 12.0f;
    static constexpr f32 kWaitTime = 4.75f;
    static constexpr f32 kScrollSpeed = 2.5f;
    static constexpr f32 kRestY = 0.7f;
    static constexpr f32 kMoveOn = 2.0f;
    static constexpr f32 kInputFrom = 2.5f;
    static constexpr f32 kFadeFrom = 40.0f;
    static constexpr f32 kFadeLength = 15.0f;
    static constexpr f32 kMusicEnds = 60.0f;
    static constexpr int32 kSound_Music = 16;
    static constexpr int32 kSound_After = 59;
    static constexpr int32 kPalette = 75;

    CompleteMessageEnv();
    ~CompleteMessageEnv() override;

    void Update(float dt) override;
    void BuildMessage();
    void Finish();

    /// The music's volume at a time of the end phase (1 until the fade, 0 after it).
    static f32 GetMusicVolume(f32 phaseTime);

    int32 GetPhase() const { return m_phase; }
    f32 GetPhaseTime() const { return m_phaseTime; }
    f32 GetTotalTime() const { return m_totalTime; }
    bool IsDone() const { return m_bDone; }
    const tbTransformComponent& GetRoll() const { return m_roll; }
    tbTextComponent* GetFirstText() const { return m_pFirstText; }
    tbTextComponent* GetLastText() const { return m_pLastText; }
    tbTextComponent* GetParagraph(int32 j) const { return j >= 0 && j < kParagraphCount ? m_rTexts[j] : nullptr; }
    tbAnimComponent* GetHead(int32 i) const { return i >= 0 && i < kHeadCount ? m_rHeads[i] : nullptr; }
    int32 GetFinishCount() const { return m_finishCount; }

private:
    f32 m_phaseTime = 0.0f;
    f32 m_totalTime = 0.0f;
    int32 m_phase = kPhase_Wait;
    tbSoundComponent m_sound;
    tbStringTable m_strings;
    tbTransformComponent m_roll;
    f32 m_colorTime = 0.0f;
    tbTextComponent* m_pFirstText = nullptr;
    tbTextComponent* m_pLastText = nullptr;
    tbTextComponent* m_rTexts[kParagraphCount] = {};
    tbAnimComponent* m_rHeads[kHeadCount] = {};
    tbSoundHandle m_music;
    bool m_bDone = false;
    int32 m_finishCount = 0;
};
