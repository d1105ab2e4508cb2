#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "anim/tbTween.h"
#include "sound/tbSoundComponent.h"

class ItemIcon;
class tbAnimComponent;
class tbShapeDraw;

/// The alchemist's quick selector for his arcana: a strip of seven pictures, the equipped
/// one in the middle, in which left and right step to the next or previous owned arcana
/// (held, they repeat). The inventory opens it while the shoulder input is held and deletes it
/// once IsClosed answers true.
class SubweaponQuickMenu : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(SubweaponQuickMenu)

public:
    static constexpr int32 kSlots = 7;
    static constexpr int32 kCentre = 3;
    static constexpr f32 kSpacing = 1.7f;
    static constexpr f32 kScrollShift = 1.6f;
    static constexpr f32 kOpenTime = 0.1f;
    static constexpr f32 kCloseTime = 1.0f / 15.0f;
    static constexpr f32 kScrollTime = 1.0f / 12.0f;
    static constexpr f32 kRepeatDelay = 0.2333333f;
    static constexpr f32 kRepeatInterval = 0.1166667f;
    static constexpr f32 kSkipOpeningAt = 0.2f;
    static constexpr int32 kFirstArcana = 93;
    static constexpr int32 kArcanaCount = 9;
    static constexpr int32 kEmptyArcana = 229;
    static constexpr int32 kShuffleArmor = 6;
    static constexpr int32 kSound_Move = 82;
    static constexpr int32 kSound_Refused = 253;
    static constexpr const char* kFrameBundle = "menus/inventoryNEWFrames.anb";

    explicit SubweaponQuickMenu(int32 playerIndex);
    ~SubweaponQuickMenu() override;

    void Update(float dt) override;
    void Close();
    bool IsClosed() const;
    void RefreshIcons(bool randomise);

    bool IsClosing() const { return m_closing; }
    bool IsOpen() const { return m_openTween.IsDone() && !m_closing; }
    bool IsScrolling() const { return !m_scrollTween.IsDone(); }
    ItemIcon* GetIcon(int32 index) const { return index >= 0 && index < kSlots ? m_icons[index] : nullptr; }
    const tbVector3& GetBase() const { return m_base; }
    f32 GetOpenValue() const { return m_openTween.m_value; }

private:
    int32 NextArcana(int32 after, int32 step) const;
    void Step(int32 direction);
    void SnapPictures();
    void PlacePictures(f32 openness);
    void KeepHudMoving(float dt);
    void Draw();
    static f32 Random01();

    tbVector3 m_base;
    tbAnimComponent* m_frame = nullptr;
    tbVector3 m_slots[kSlots];
    ItemIcon* m_icons[kSlots] = {};
    f32 m_shuffleTimers[kSlots] = {};
    tbSoundComponent m_sound;
    tbShapeDraw* m_background = nullptr;
    tbShapeDraw* m_mask = nullptr;
    tbShapeDraw* m_centre = nullptr;
    int32 m_playerIndex;
    tbTween m_openTween;
    tbTween m_scrollTween;
    int32 m_direction = 0;
    bool m_closing = false;
    f32 m_closeTimer = 0.0f;
    f32 m_leftHeld = 0.0f;
    f32 m_rightHeld = 0.0f;
};
