#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "framework/AchievementResync.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

class AchievementArrows;
class AchievementPage;
class MenuPlayerPortrait;
class tbCamera;
class tbShapeDraw;
class tbTextComponent;

/// The achievements checklist: a tab per campaign of the edition, pages of achievements that
/// slide in and out, the unlocked counts, and F4 to send every unlocked achievement to the
/// store again. Reached as a menu state, or from the pause menu, which polls IsExiting.
class AchievementsEnv : public tbEnv {
public:
    static constexpr int32 kKindSlots = 5;
    static constexpr int32 kBattleSlot = 4;
    static constexpr int32 kMaxTabs = 4;
    static constexpr f32 kRepeatDelay = 0.3f;
    static constexpr f32 kRepeatStep = 0.125f;
    static constexpr int32 kMusicEvent = 36;
    static constexpr int32 kMusicScene = 2;
    static constexpr int32 kScrollSound = 72;
    static constexpr int32 kTabSound = 80;
    static constexpr int32 kBackSound = 77;
    static constexpr int32 kKeyResync = 100;  // F4
    enum Direction : int32 { kLeft, kRight, kUp, kDown, kDirectionCount };

    explicit AchievementsEnv(bool fromPause);
    ~AchievementsEnv() override;

    void Update(float dt) override;
    bool IsExiting() const { return m_exiting != 0; }
    void ShowPage(int32 kind, int32 scroll, int32 screens, int32 transition);
    /// One direction's auto-repeat: true at the first held frame, then after the delay, then
    /// at each step; releasing starts over.
    bool ApplyRepeat(int32 direction, bool held, f32 dt);

    int32 GetTabCount() const { return m_tabCount; }
    int32 GetCurrentTab() const { return m_currentTab; }
    int32 GetTabKind(int32 tab) const { return m_tabKind[tab]; }
    int32 GetTabScroll(int32 tab) const { return m_tabScroll[tab]; }
    int32 GetRowsPerPage() const { return m_rowsPerPage; }
    int32 GetUnlocked(int32 slot) const { return m_unlocked[slot]; }
    int32 GetTotal(int32 slot) const { return m_total[slot]; }
    int32 GetScreens(int32 slot) const { return m_screens[slot]; }
    int32 GetEditionUnlocked() const { return m_editionUnlocked; }
    int32 GetEditionTotal() const { return m_editionTotal; }
    AchievementPage* GetPage() const { return m_page; }
    AchievementArrows* GetArrows() const { return m_arrows; }
    MenuPlayerPortrait* GetPortrait(int32 tab) const { return m_portraits[tab]; }
    const tbTextComponent* GetTitle() const { return m_title; }
    const tbTextComponent* GetSubtitle() const { return m_subtitle; }
    const tbTextComponent* GetTotalText() const { return m_totalText; }
    const tbTextComponent* GetStatus() const { return m_status; }
    const AchievementResync& GetResync() const { return m_resync; }

    /// Fills "%i"/"%d" (up to three) and "%%" of a text from the string tables; every other
    /// '%' is copied as it stands, so a damaged text cannot read past the values.
    static void FormatCounts(char* out, size_t size, const char* format, int32 a, int32 b, int32 c);
    /// Kind slot of an achievement kind: 0 to 3 themselves, the battle kind 4, else -1.
    static int32 SlotOfKind(int32 kind);

private:
    void TakeOverScreen();
    void BuildTabs();
    void CountAchievements();
    void BuildSubtitles(const int32 language);
    tbTextComponent* MakeText(const char* text, uint32 colour, uint32 align, const tbVector3& at);
    void PlaySound(int32 event, int32 scene);
    void UpdateResync(f32 dt);
    const char* String(const char* key) const;

    uint8 m_exiting = 0;
    uint8 m_fromPause;
    tbStringTable m_strings;
    tbSoundComponent m_sound;
    int32 m_rowsPerPage;
    int32 m_tabCount = 0;
    int32 m_currentTab = 0;
    int32 m_tabKind[kMaxTabs] = {};
    int32 m_tabScroll[kMaxTabs] = {};
    int32 m_unlocked[kKindSlots] = {};
    int32 m_total[kKindSlots] = {};
    int32 m_screens[kKindSlots] = {};
    int32 m_editionUnlocked = 0;
    int32 m_editionTotal = 0;
    AchievementPage* m_page = nullptr;
    AchievementArrows* m_arrows = nullptr;
    MenuPlayerPortrait* m_portraits[kMaxTabs] = {};
    tbShapeDraw* m_shapes = nullptr;
    tbTextComponent* m_title = nullptr;
    tbTextComponent* m_subtitle = nullptr;
    tbTextComponent* m_totalText = nullptr;
    tbTextComponent* m_status = nullptr;
    AchievementResync m_resync;
    uint32 m_savedClear;
    uint32 m_savedLight = 0;
    int32 m_savedSessionWord = 0;
    /// The overlay pass's cameras of the screen under the pause menu, given back on leaving.
    tbCamera* m_savedOverlayCameras[tbRenderPass::kCamera_Count] = {};
    f32 m_repeatTimer[kDirectionCount] = {};
    bool m_repeatFirst[kDirectionCount] = {};
    bool m_repeatHeld[kDirectionCount] = {};
};
