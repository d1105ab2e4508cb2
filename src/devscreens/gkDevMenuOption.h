#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class gkDevMenu;
class tbAnimComponent;
class tbController;
class tbTextComponent;

/// One option line of the game's developer menu: a label, a value text under it, and the keys
/// and pad buttons that step the value. What a value does is the option's kind (or, for the
/// battle slots, the subclass).
class gkDevMenuOption : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(gkDevMenuOption)

public:
    static constexpr int32 kNoKey = 139;
    static constexpr uint32 kNoButton = 32;
    static constexpr const char* kFont = "fonts/04b_03_10.fnt";
    static constexpr uint32 kLabelColour = 0xffffff00u;
    static constexpr uint32 kValueColour = 0xffffffffu;
    static constexpr uint32 kLabelAlign = 2;
    static constexpr f32 kValueDrop = 1.2f;
    static constexpr int32 kLanguageCount = 12;
    static constexpr int32 kMarkerPalette = 367;

    /// kKind_Companion: the session's companion campaign, 0 (none) to 4.
    enum Kind : int32 { kKind_Plain, kKind_Language, kKind_Hero, kKind_BattleMode, kKind_Companion };
    static constexpr int32 kCompanionCampaignCount = 5;

    gkDevMenuOption(const tbVector3& position, const char* label, const char* value);
    ~gkDevMenuOption() override;

    void Update(float dt) override;
    bool IsType(int32 id) const override { return id == GetStaticTypeId(); }
    /// Applies a value: wraps or clamps it by the option's kind and shows it.
    virtual void SetValue(int32 value);
    virtual void SetVisible(bool visible);

    void SetOwner(gkDevMenu* owner) { m_owner = owner; }
    void SetKind(Kind kind) { m_kind = kind; }
    void SetKeys(int32 increment, int32 decrement, int32 reverse = kNoKey, int32 clear = kNoKey);
    void SetButtons(uint32 increment, uint32 decrement);
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    /// Sets and shows a value without applying its effect (the menu's own start values).
    void ShowValue(int32 value);

    int32 GetValue() const { return m_value; }
    bool IsVisible() const { return m_visible; }
    tbTextComponent* GetLabel() const { return m_label; }
    tbTextComponent* GetValueText() const { return m_valueText; }
    tbAnimComponent* GetPreview(int32 i) const { return m_previews[i]; }

    /// The language after `from` in a direction, past the unavailable ones; 0 always stops.
    static int32 StepLanguage(int32 from, int32 direction);

protected:
    /// The value this frame's keys ask for, from the current one.
    virtual int32 ReadInput(const tbController& pad, int32 value);
    bool KeyPressed(const tbController& pad, int32 key) const;
    bool KeyHeld(const tbController& pad, int32 key) const;
    bool IsActive() const;
    void Show(int32 value);

    gkDevMenu* m_owner = nullptr;
    tbTextComponent* m_label;
    tbTextComponent* m_valueText;
    tbAnimComponent* m_previews[2] = {};
    int32 m_incrementKey = kNoKey;
    int32 m_decrementKey = kNoKey;
    int32 m_reverseKey = kNoKey;
    int32 m_clearKey = kNoKey;
    uint32 m_incrementButton = kNoButton;
    uint32 m_decrementButton = kNoButton;
    bool m_enabled = true;
    bool m_visible = true;
    int32 m_value = 0;
    Kind m_kind = kKind_Plain;
};
