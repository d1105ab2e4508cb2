#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

class ArrowCursor;
class tbTextComponent;

/// The set-up screen of a demonstration build: it lists the demo contents the edition holds,
/// lets the operator pick one, switch the display language and lift the time limit, and then
/// goes to the splash screen. The choice waits in the session for the screens after it.
class DemoSelectEnv : public tbEnv {
public:
    static constexpr int32 kOptionCount = 8;
    static constexpr int32 kDemoMinutes = 8;
    static constexpr f32 kConfirmFrom = 1.0f;
    static constexpr int32 kSound_Move = 72;
    static constexpr int32 kSound_Confirm = 78;
    static constexpr int32 kSound_Language = 82;

    DemoSelectEnv();
    ~DemoSelectEnv() override;

    void Update(float dt) override;
    void RefreshTexts();
    void UpdateTimeLimitText();

    /// Whether the running edition offers demo option `index`.
    static bool IsOptionOffered(int32 index);
    static const char* GetOptionKey(int32 index);
    /// The next offered option from `from` in `direction`, wrapping; `from` itself when no
    /// other is offered.
    static int32 StepOption(int32 from, int32 direction);
    /// The next language the platform offers from `from` in `direction`, wrapping; language 0
    /// ends the search so that it never runs on.
    static int32 StepLanguage(int32 from, int32 direction);

    int32 GetSelection() const;
    int32 GetLanguage() const { return m_language; }
    bool IsChosen() const { return m_bChosen; }
    tbTextComponent* GetOptionText(int32 index) const { return m_rOptionTexts[index]; }
    tbTextComponent* GetTimeText() const { return m_pTimeText; }
    tbTextComponent* GetLanguageText() const { return m_pLanguageText; }

private:
    void Play(int32 event);
    const char* Text(const char* key) const;

    int32 m_language = -1;
    f32 m_time = 0.0f;
    tbTextComponent* m_rOptionTexts[kOptionCount] = {};
    tbTextComponent* m_pReturnText = nullptr;
    tbTextComponent* m_pTitleText = nullptr;
    tbTextComponent* m_pLanguageText = nullptr;
    tbTextComponent* m_pTimeText = nullptr;
    ArrowCursor* m_pCursor = nullptr;
    bool m_bChosen = false;
    tbStringTable m_strings;
    tbSoundComponent m_sound;
};
