#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "framework/MenuLevel.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

class TextColorCycle;
class TiledRectAnim;
class tbAnimComponent;
class tbShapeDraw;
class tbTextComponent;
namespace BattleUnlocks {
struct Entry;
}

/// The screen that presents the versus unlocks earned since the last visit, one at a time and
/// by category: fighters first in a burst of rays, then stages, palettes, costumes and the other
/// rewards in a text box. Each entry is marked revealed as soon as it is picked, so leaving in
/// the middle loses only the presentation. It ends at the state the caller stored.
class BattleUnlockShowEnv : public tbEnv {
public:
    enum State : int32 {
        kState_CharacterReveal = 0,
        kState_CharacterShown = 1,
        kState_CharacterLeaves = 2,
        kState_OtherReveal = 3,
        kState_OtherShown = 4,
        kState_Next = 5,
        kState_Leave = 6,
    };
    /// The entry shown when nothing waits (a stage).
    static constexpr int32 kFallbackEntry = 53;
    static constexpr int32 kIconCount = 4;
    static constexpr int32 kRayPaletteCount = 5;
    static constexpr f32 kAdvanceDelay = 0.8f;

    BattleUnlockShowEnv();
    ~BattleUnlockShowEnv() override;

    void Update(float dt) override;
    const MenuLevel& GetStage() const { return m_stage; }

    /// The first unlocked, unrevealed entry from category `fromCategory` up to the last (each
    /// category searched from its start), marked revealed; -1 when none is left.
    static int32 TakeNext(int32 fromCategory);
    /// The ray palette while the rays build up over `duration`: 778 down to 774.
    static int32 GetRayPalette(f32 t, f32 duration);
    /// Where palette icon `k` of four stands.
    static tbVector3 GetPaletteIconPlace(int32 k);
    /// The quick line of a stage entry.
    static const char* GetStageLineKey(int32 entry);

    int32 GetState() const { return m_state; }
    int32 GetCurrentEntry() const { return m_current; }
    int32 GetNextEntry() const { return m_next; }
    f32 GetRayDuration() const { return m_rayDuration; }
    int32 GetRayPaletteShown() const { return m_rayPalette; }
    /// The second ray's palette cycle phase (0 with no rays made).
    f32 GetSecondRayCyclePhase() const;
    tbTextComponent* GetTitle() const { return m_title; }
    tbTextComponent* GetName() const { return m_name; }
    tbTextComponent* GetNextPrompt() const { return m_prompt; }
    tbTextComponent* GetQuick() const { return m_quick; }
    tbTextComponent* GetDescription() const { return m_description; }
    tbAnimComponent* GetFigure() const { return m_figure; }
    tbAnimComponent* GetIcon(int32 k) const { return (k >= 0 && k < kIconCount) ? m_icons[k] : nullptr; }
    int32 GetLeaveCount() const { return m_leaveCount; }
    /// The drawer of the stage reveal's frame (null without a render device).
    const tbShapeDraw* GetShapes() const { return m_shapes; }

private:
    const char* String(const char* key) const;
    tbTextComponent* MakeText(f32 width, f32 spacing);
    tbAnimComponent* MakeSprite(const char* bundle, const char* sequence, const tbVector3& at, bool visible);
    void SetState(int32 state) { m_requested = state; }
    void EnterState(int32 state);
    void UpdateState(f32 before, f32 t, f32 dt);
    /// The rays burst open and the fighter's figure enters.
    void UpdateCharacterReveal(f32 before, f32 t, f32 dt);
    /// The text box of a stage, palette, costume or other unlock grows open.
    void OpenTextBox();
    void ShowOther();
    void ShowStageUnlock(const BattleUnlocks::Entry* e, int32 language);
    /// A palette or costume unlock: the character's icons in their new looks.
    void ShowLookUnlock(const BattleUnlocks::Entry* e, bool palette);
    void ShowLookIcon(int32 k, int32 owner, const char* icon, bool palette);
    /// Puts the stage's name under its frame.
    void PlaceStageCaption();
    void HideOtherPieces();
    void SetRayPalette(int32 palette);
    bool AdvancePressed() const;
    void StartFigure(bool entering);
    void UpdateFigure(f32 dt);
    int32 CategoryOf(int32 entry) const;

    tbStringTable m_strings;
    tbSoundComponent m_sound;
    /// The versus character-select level behind the reveals, with its camera.
    MenuLevel m_stage;
    int32 m_state = -1;
    int32 m_requested = kState_CharacterReveal;
    int32 m_previousState = -1;
    f32 m_stateTime = 0.0f;
    int32 m_current = -1;
    int32 m_next = -1;
    int32 m_category = 0;
    f32 m_rayCounter = 0.0f;
    f32 m_rayDuration = 0.5f;
    int32 m_rayPalette = 778;
    bool m_frameOpened = false;
    int32 m_leaveCount = 0;
    tbAnimComponent* m_rays[2] = {};
    TiledRectAnim* m_frame = nullptr;
    TiledRectAnim* m_textBox = nullptr;
    tbTextComponent* m_description = nullptr;
    tbTextComponent* m_title = nullptr;
    tbTextComponent* m_name = nullptr;
    tbTextComponent* m_prompt = nullptr;
    tbTextComponent* m_quick = nullptr;
    TextColorCycle* m_titleCycle = nullptr;
    tbAnimComponent* m_icons[kIconCount] = {};
    tbAnimComponent* m_stagePreview = nullptr;
    tbAnimComponent* m_stageFrame = nullptr;
    tbAnimComponent* m_figure = nullptr;
    tbShapeDraw* m_shapes = nullptr;
    tbTween m_figureTween;
    int32 m_figureMode = -1;
    tbVector3 m_figureFrom, m_figureTo;
};
