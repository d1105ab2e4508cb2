#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuItem.h"

class OptionMenuAction;
class tbAnimComponent;
class tbMenuManager;
class tbRenderPass;
class tbTextComponent;
class tbTransformComponent;

/// A labelled setting that the player steps with left and right (or a plain button). Its
/// value is an index into the texts of its type or into an option list; bound variables of
/// the owner receive the value and are read back each frame, so code elsewhere may change
/// them too.
class OptionMenuObject : public tbMenuItem {
public:
    /// Value-text types: which texts index 0, 1, 2 and 3 show.
    enum Type : int32 {
        kType_None = 0,
        kType_DisabledEnabled = 1,
        kType_OnOff = 2,
        kType_OffOn = 3,
        kType_Digits = 4,
        kType_UseOption = 5,
        kType_WindowMode = 6,
        kType_Screen = 7,
        kType_Button = 8,
        kType_List = 9,
        kType_Vsync = 10,
        kType_InputAB = 11,
        kType_FullMinimal = 12,
        kType_Colorblind = 13,
        kType_StageMusic = 14,
        kType_ScaleMode = 15,
        kType_ListInLabel = 16,
        kType_Count = 17,
    };
    struct Option {
        const char* text;
        f32 value;
    };

    static constexpr int32 kChangeSound = 82;
    static constexpr int32 kRefuseSound = 253;
    static constexpr f32 kRepeatFirst = 0.3f;
    static constexpr f32 kRepeatNext = 0.125f;
    static constexpr f32 kValueTextX = 17.2f;
    static constexpr f32 kArrowBlink = 0.75f;
    static constexpr uint32 kWhite = 0xFFFFFFFFu;
    static constexpr uint32 kDisabledColour = 0xFF606060u;
    static constexpr uint32 kFlashLate = 0xFF00B8F8u;
    static constexpr uint32 kFlashEarly = 0xFF007CACu;
    /// The value's flash shows its late colour for its last seconds.
    static constexpr f32 kFlashLateTime = 1.0f / 6.0f;
    static constexpr uint32 kTextAlign = 17;

    /// Where a widget sits and what it shows, shared by every kind of option row.
    struct Row {
        uint32 actionId = 0;
        /// The label of type 0 shows it as it stands; the others look it up.
        const char* labelKey = nullptr;
        int32 type = 0;
        tbVector3 at;
        tbRenderPass* arrowPass = nullptr;  ///< null: no arrows
    };

    /// The row starts on value index `initial`.
    OptionMenuObject(tbMenuManager* menu, const Row& row, int32 initial);
    ~OptionMenuObject() override;

    /// The widget's frame (input throttling, stepping, read-back, flash, arrows). The menu
    /// manager updates the item's components, whose first, the action, calls it.
    virtual void Update(float dt);
    /// An input the action handed over; `repeat` is a held input.
    virtual void OnAction(int32 input, bool repeat);
    /// The cursor frames the label (the widget's anim holds no target rectangle).
    void GetCursorPlacement(tbVector3* offset, tbVector3* halfSize) const override;
    virtual void OnValueChanged() {}
    virtual void OnActivate() {}
    virtual f32 ValueFromOption(f32 value) const { return value; }

    void SetOptions(int32 count, const Option* entries, int32 wrapMax, bool literal);
    void SetValue(int32 index);
    int32 GetValue() const;
    int32 GetIndex() const { return m_value; }
    int32 GetPrevious() const { return m_previous; }
    int32 GetMax() const { return m_max; }
    int32 GetWrapMax() const { return m_wrapMax; }
    int32 GetType() const { return m_type; }
    bool HasOptions() const { return !m_options.empty(); }

    void RefreshText();
    void LayoutArrows(tbTextComponent* text);
    void CreateArrows(tbRenderPass* pass);
    void SetRenderPass(tbRenderPass* pass);
    void SetLabel(const char* text);
    void SetLabelEnabled(bool enabled);
    void SetValueTextX(f32 x);
    void SetSelectToItem(bool on);
    void PlayChangeSound();
    void PlayRefuseSound();

    tbTextComponent* GetLabel() const { return m_label; }
    /// Null for the types without a value text.
    tbTextComponent* GetValueText() const { return m_valueText; }
    tbAnimComponent* GetArrow(int32 side) const { return m_arrows[side]; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    OptionMenuAction* GetAction() const { return m_action; }
    tbMenuManager* GetMenu() const { return m_menu; }
    tbTransformComponent* GetTransform() const { return m_transform; }
    const tbVector3& GetArrowAnchor() const { return m_arrowAnchor; }
    const tbVector3& GetHalfSize() const { return m_halfSize; }

    // Set directly by the owner.
    bool m_isButton = false;
    bool m_changeable = true;
    int32* m_boundInt = nullptr;
    f32* m_boundFloat = nullptr;
    int32* m_sourceInt = nullptr;
    bool m_optionValues = false;
    bool m_numeric = false;
    bool m_zeroBased = true;
    int32 m_min = 0;
    f32 m_flashTimer = 0.0f;
    bool m_blinkArrows = true;

protected:
    /// Steps the index by one (-1 left, +1 right) within m_min..m_wrapMax, wrapping.
    void Step(int32 direction);
    /// Which inputs count this frame (`go`, one per input), with the held inputs' repeats.
    void CountRepeats(float dt, bool* go);
    /// A counted left, right or select steps a changeable widget, else activates it.
    void ApplyPresses(const bool* go);
    /// Takes on a value that other code wrote into the bound or source variables.
    void ReadBackValue();
    void UpdateValueFlash(float dt);
    void UpdateArrows(float dt);
    /// Writes the bound variables, tells the widget, refreshes the text, plays the sound.
    void Changed();
    void WriteBound();
    /// The text of index `index` for this widget (before any numeric format).
    const char* TextFor(int32 index) const;
    const char* Lookup(const char* key) const;
    bool IsSelected() const;

    enum Input : int32 { kInput_Left = 0, kInput_Right = 1, kInput_Select = 2, kInput_Count = 3 };
    bool m_pressed[kInput_Count] = {};
    f32 m_repeatTimer[kInput_Count] = {};
    bool m_repeatArmed[kInput_Count] = {true, true, true};
    f32 m_dt = 0.0f;

    tbMenuManager* m_menu;
    tbTransformComponent* m_transform = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbTextComponent* m_label = nullptr;
    tbTextComponent* m_valueText = nullptr;
    OptionMenuAction* m_action = nullptr;
    int32 m_value = 0;
    int32 m_previous = 0;
    int32 m_max = 1;
    int32 m_type = 0;
    tbSoundComponent m_sound;
    tbAnimComponent* m_arrows[2] = {nullptr, nullptr};
    tbVector3 m_halfSize;
    tbVector3 m_arrowAnchor;
    f32 m_blinkTimer = 0.0f;
    std::vector<Option> m_options;
    std::vector<std::vector<char>> m_optionTexts;
    int32 m_wrapMax = 1;
    bool m_literalOptions = false;
    bool m_arrowsLaidOut = false;
};
