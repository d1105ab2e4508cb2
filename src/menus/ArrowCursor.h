#pragma once

#include "core/tbTypes.h"
#include "framework/MenuCursor.h"
#include "math/tbVector3.h"

class tbAnimComponent;
class tbMenuItem;
class tbTextComponent;

/// A blinking arrow left of the selected entry. The owner attaches the cursor to the
/// transform its entries are laid out under (usually the menu root); the arrow is placed by
/// offsets from there and never attaches to its target.
class ArrowCursor : public MenuCursor {
    TB_COMPONENT_TYPE(ArrowCursor)

public:
    static constexpr const char* kBundle = "menus/cursors.anb";
    static constexpr const char* kSequence = "arrow_right";
    static constexpr int32 kPalette_Red = 159;

    ArrowCursor();
    ~ArrowCursor() override;

    void Update(float dt) override;

    void MoveToItem(tbMenuItem* item);
    void MoveToText(tbTextComponent* text, int32 line);
    void SetPaletteRed();
    void ClearPalette();

    void SetVisible(bool visible) override { m_visible = visible; }
    void OnSelectionChanged(tbMenuItem* item, bool silent) override;

    tbAnimComponent* GetArrow() const { return m_arrow; }
    /// The blink lets the arrow show this frame.
    bool IsBlinkOn() const { return m_blinkOn; }

    tbVector3 m_halfSize{1.0f, 1.0f, 1.0f};
    tbVector3 m_offset;
    f32 m_time = 0.0f;
    bool m_timeRunning = true;
    bool m_blink = true;
    bool m_visible = true;
    bool m_moveOnSelect = true;
    bool m_alignLines = false;
    bool m_addTargetPosition = false;
    bool m_dropTargetOffset = false;

private:
    tbAnimComponent* m_arrow;
    bool m_blinkOn = true;
};
