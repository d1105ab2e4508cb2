#pragma once

#include "core/tbTypes.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"
#include "world/tbEnv.h"

/// Index (0 to 15) of the player whose controller accepted the versus title's entry; -1 until then.
extern int32 g_versusLeadPlayer;
/// The id of the last entry accepted on the versus title (the campaign title keeps its own).
extern int32 g_lastVersusTitleSelection;

/// The versus title screen. Its select action and selection change are built: they accept an
/// entry from any of sixteen controllers, set the lead player and play the menu sounds. Its
/// layout, states and update belong to the versus screens, which are not built: the screen
/// says so once and shows nothing; the versus screens drive its state through the setters.
class TitleMenuBattle : public tbEnv, public tbMenuImplementor {
public:
    static constexpr f32 kMinScreenTime = 0.4f;
    static constexpr int32 kSubState_AcceptsEntry = 5;
    static constexpr int32 kState_FirstConfirm = 2;
    static constexpr int32 kSound_Forward = 78;
    static constexpr int32 kSound_StartGame = 73;
    static constexpr int32 kSound_CursorMove = 72;
    static constexpr int32 kSound_Music = 853;
    static constexpr int32 kPlayerCount = 16;

    TitleMenuBattle();
    ~TitleMenuBattle() override;

    void Update(float dt) override;

    void OnSelectAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;

    int32 GetState() const { return m_state; }
    int32 GetSubState() const { return m_subState; }
    f32 GetScreenTime() const { return m_screenTime; }
    bool IsEntryAccepted() const { return m_entryAccepted != 0; }
    f32 GetTimer() const { return m_timer; }
    uint8 GetSilentSelectionChanges() const { return m_silentSelectionChanges; }
    int32 GetLastSound() const { return m_lastSound; }

    void SetState(int32 state, int32 subState) {
        m_state = state;
        m_subState = subState;
    }
    void SetScreenTime(f32 seconds) { m_screenTime = seconds; }
    void SetBlockingSlots(uint32 a, uint32 b) {
        m_blockingSlotA = a;
        m_blockingSlotB = b;
    }
    void SetSilentSelectionChanges(uint8 count) { m_silentSelectionChanges = count; }
    void SetTimer(f32 seconds) { m_timer = seconds; }

private:
    void Play(int32 event);

    uint32 m_blockingSlotA = 0;
    uint32 m_blockingSlotB = 0;
    int32 m_state = 0;
    int32 m_subState = 0;
    f32 m_screenTime = 0.0f;
    uint8 m_entryAccepted = 0;
    f32 m_timer = 0.0f;
    uint8 m_silentSelectionChanges = 0;
    /// The last event played through the screen's sound component (-1 none yet).
    int32 m_lastSound = -1;
    tbSoundComponent m_sounds;
};
