#pragma once

#include <string>

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbEnv.h"

class tbAnimComponent;
class tbController;
class tbTextComponent;

/// The demo's hall of honour: the ten best results of one demo stage for the current hero.
/// A result that enters the table is first engraved with three letters; the table then shows
/// with the new row flashing, or, without a qualifying result, with the run's own result under
/// it. It leaves for the splash screen when the title sent it, else for the demo's end.
class HighScoreEnv : public tbEnv, public tbStateListener {
public:
    enum ScoreState : int32 { kScoreState_Engrave = 0, kScoreState_Table = 1 };
    static constexpr int32 kRowCount = 10;
    static constexpr int32 kFlashColourCount = 5;
    static constexpr f32 kRepeatTime = 0.25f;
    static constexpr f32 kFlashTime = 0.1f;
    static constexpr f32 kLeaveFrom = 1.5f;
    static constexpr f32 kLeaveAfter = 120.0f;
    static constexpr int32 kSound_Music = 47;
    static constexpr int32 kKey_Return = 3;
    static constexpr const char* kBackdrop = "menus/hallOfHonor.anb";
    static constexpr const char* kPak = "demo_highscore.pak";

    HighScoreEnv();
    ~HighScoreEnv() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// "%02i:%02i" of the minutes within the hour and the seconds within the minute; 99:99 from
    /// an hour on, 00:00 for a negative or non-finite time.
    static std::string FormatTime(f64 seconds);
    /// A stored entry's row: its initials (three letters at most), score and time.
    static std::string FormatRow(const char* initials, uint32 score, f64 seconds);
    /// The category's label key for the hero type.
    static const char* GetCategoryKey(uint32 heroType, int32 category);

    int32 GetState() const { return m_state.GetState(); }
    const char* GetInitials() const { return m_rInitials; }
    int32 GetLetterIndex() const { return m_letterIndex; }
    tbTextComponent* GetRowText(int32 rank) const { return m_rRowTexts[rank]; }
    tbTextComponent* GetNewRow() const { return m_pNewRow; }
    tbTextComponent* GetYourScoreText() const { return m_pYourScoreText; }
    tbTextComponent* GetUnderscoreText() const { return m_pUnderscoreText; }
    tbTextComponent* GetLabelText() const { return m_pLabelText; }
    int32 GetFlashIndex() const { return m_flashIndex; }

private:
    void UpdateEngrave();
    void EnterTable();
    void UpdateTable();
    const char* Text(const char* key) const;

    tbStateComponent m_state;
    tbStringTable m_strings;
    tbTextComponent* m_pTitleText = nullptr;
    tbAnimComponent* m_pBackdrop = nullptr;
    tbTextComponent* m_pInitialsText = nullptr;
    tbTextComponent* m_pUnderscoreText = nullptr;
    tbTextComponent* m_pLabelText = nullptr;
    tbTextComponent* m_pYourScoreText = nullptr;
    int32 m_letterIndex = 0;
    char m_rInitials[4] = {'A', 'A', 'A', 0};
    f32 m_upHeld = 0.0f;
    f32 m_downHeld = 0.0f;
    tbTextComponent* m_rRowTexts[kRowCount] = {};
    tbTextComponent* m_pNewRow = nullptr;
    f32 m_flashTimer = 0.0f;
    int32 m_flashIndex = 0;
    int32 m_flashStep = 1;
    bool m_byTime = false;
};
