#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "menus/TouchInputComponent.h"
#include "menus/TouchInputListener.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"

class TiledRectAnim;
class tbRenderPass;
class tbStringTable;
class tbTextComponent;

/// A touch button: a small tiled frame with a one-line label and a touch area over the
/// frame. The first touch while it shows marks it pressed, plays its sound and hides it.
class ConfirmButton : public tbComponent, public TouchInputListener, public tbComponentContainer {
public:
    static constexpr int32 kFrameType = 8;
    static constexpr int32 kDefaultPressSound = 78;

    /// `key` is looked up in `stringTable` (the key itself when the table lacks it).
    ConfirmButton(tbRenderPass* pass, f32 x, f32 y, f32 z, const tbStringTable* stringTable, const char* key);
    ~ConfirmButton() override;

    void Update(float dt) override;
    /// Shows or hides the frame and label and turns the touch area on or off; a press stays.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    bool IsPressed() const { return m_pressed; }

    void OnTouchArea(int32 id) override;
    void OnTouchEnd(int32) override {}

    TiledRectAnim* GetFrame() const { return m_frame; }
    tbTextComponent* GetLabel() const { return m_label; }
    TouchInputComponent& GetTouchInput() { return m_touchInput; }
    const tbVector3& GetPosition() const { return m_position; }

    /// -1 presses silently.
    int32 m_pressSound = kDefaultPressSound;

private:
    TouchInputComponent m_touchInput;
    TiledRectAnim* m_frame = nullptr;
    tbTextComponent* m_label = nullptr;
    tbVector3 m_position;
    bool m_visible = true;
    bool m_pressed = false;
    tbSoundComponent m_sound;
};
