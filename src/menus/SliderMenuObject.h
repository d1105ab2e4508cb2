#pragma once

#include "core/tbTypes.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuItem.h"

class SliderMenuAction;
class tbAnimComponent;
class tbMenuManager;
class tbTextComponent;
class tbTransformComponent;

/// A volume slider: left and right move its knob, and a change is stored in the save data and
/// applied to the sound scenes at once.
class SliderMenuObject : public tbMenuItem {
public:
    enum Kind : int32 { kKind_None = 0, kKind_Sound = 1, kKind_Music = 2 };
    static constexpr int32 kSoundPreview = 304;
    static constexpr f32 kKnobX = 18.01f;
    static constexpr f32 kKnobTravel = 4.6f;
    static constexpr int32 kBackCount = 3;

    SliderMenuObject(tbMenuManager* menu, uint32 actionId, f32 x, f32 y, f32 z, int32 kind);
    ~SliderMenuObject() override;

    /// The knob's place and the stored volume; run by the action each frame.
    void Update(float dt);
    /// The value from the save data, applied to the sound scenes.
    void ReloadFromSave();
    /// The sound scenes' volumes for this kind's value.
    static void ApplyVolume(int32 kind, f32 volume);

    /// Brackets the whole row, from the label's left edge to the bar's right end, so that the
    /// cursor does not settle on the first anim it finds, one segment of the bar.
    void GetCursorPlacement(tbVector3* offset, tbVector3* halfSize) const override;

    f32 GetValue() const;
    int32 GetKind() const { return m_kind; }
    SliderMenuAction* GetAction() const { return m_action; }
    tbAnimComponent* GetKnob() const { return m_knob; }
    tbTextComponent* GetLabel() const { return m_label; }

private:
    f32* SavedVolume() const;

    int32 m_kind;
    SliderMenuAction* m_action = nullptr;
    tbTransformComponent* m_transform = nullptr;
    tbTextComponent* m_label = nullptr;
    tbAnimComponent* m_backs[kBackCount] = {};
    tbAnimComponent* m_knob = nullptr;
    tbSoundComponent m_sound;
};
