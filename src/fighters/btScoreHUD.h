#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbTextComponent;

/// The HUD of a target match: the score, the high score (or the goal to reach), the run timer
/// and the combo multiplier with a ten-segment meter filling toward the next one. It sits in the
/// plates' top row, right of the centre gap.
class btScoreHUD : public tbComponent, public tbComponentContainer {
public:
    static constexpr int32 kSegmentCount = 10;
    static constexpr f32 kBumpTime = 0.5f;
    static constexpr f32 kComboFlashTime = 1.0f;
    static constexpr int32 kComboUpSound = 166;
    static constexpr int32 kComboDownSound = 447;
    static constexpr uint32 kWhite = 0xFFFFFFFFu;
    static constexpr uint32 kComboFallingColor = 0xFF0000FFu;
    static constexpr const char* kMeterBundle = "HUD/targetAttackMeter.anb";

    /// The segments a meter of 0 to 100 lights: trunc((meter + 9.9) / 10), clamped to 0 to 10.
    static int32 GetLitSegments(f32 meter);
    /// The time text "m:ss:hh" of `seconds`, all truncated; 0:00:00 for a negative or
    /// non-finite time.
    static void FormatTime(f32 seconds, char* out, int32 size);
    /// The largest value a plain score may show, capped in the story kind by its goal.
    static int32 CapScore(int32 score);

    /// The target match's HUD; installed as the battle manager's score HUD factory.
    static tbComponent* Create();

    btScoreHUD();
    ~btScoreHUD() override;

    void Update(float dt) override;
    /// Reloads the texts for the current language.
    void RefreshLanguage();

    f32 GetShownMultiplier() const { return m_shownMultiplier; }
    f32 GetMeter() const { return m_meter; }
    f32 GetComboFlash() const { return m_comboFlash; }
    bool IsFilling() const { return m_filling; }
    int32 GetScoreShown() const { return m_scoreCounted; }
    int32 GetHighScoreShown() const { return m_highCounted; }
    bool IsRecordBlinking() const { return m_recordClock > 0.0f; }
    int32 GetLastSound() const { return m_lastSound; }
    int32 GetSoundCount(int32 event) const;
    int32 GetSegmentFrame(int32 segment) const;
    tbTextComponent* GetScoreText() const { return m_scoreValue; }
    tbTextComponent* GetHighScoreText() const { return m_highValue; }
    tbTextComponent* GetTimerText() const { return m_timerValue; }
    tbTextComponent* GetComboText() const { return m_comboText; }
    f32 GetX() const { return m_x; }

private:
    const char* String(const char* key) const;
    tbTextComponent* MakeText(const char* text, uint32 align);
    void PlaySound(int32 event);
    void UpdateCombo(f32 dt);
    void UpdateScores(f32 dt);
    uint32 CycleColor(int32 palette, f32 speed, f32 phase) const;

    tbStringTable m_strings;
    tbTextComponent* m_scoreLabel = nullptr;
    tbTextComponent* m_goalLabel = nullptr;
    tbTextComponent* m_scoreValue = nullptr;
    tbTextComponent* m_highValue = nullptr;
    tbTextComponent* m_timerLabel = nullptr;
    tbTextComponent* m_timerValue = nullptr;
    tbTextComponent* m_comboText = nullptr;
    tbAnimComponent* m_segments[kSegmentCount] = {};
    int32 m_segmentFrames[kSegmentCount] = {};
    f32 m_x = 0.0f, m_y = 0.0f, m_z = 0.0f;
    f32 m_bumpTimer = 0.0f;
    bool m_bumpRising = true;
    int32 m_scoreTarget = 0;
    int32 m_scoreCounted = 0;
    int32 m_scoreDrawn = -1;
    int32 m_highCounted = 0;
    int32 m_highDrawn = -1;
    f32 m_recordClock = 0.0f;
    f32 m_shownMultiplier = 1.0f;
    f32 m_meter = 0.0f;
    f32 m_comboFlash = 0.0f;
    bool m_filling = false;
    f32 m_clock = 0.0f;
    int32 m_lastSound = -1;
    int32 m_upSounds = 0, m_downSounds = 0;
    tbSoundComponent m_sound;
};
