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
class tbTextComponent;

/// The alchemist's quick-select cross: the tonic in the middle and the four bomb parts
/// around it. A direction equips the next owned part of that side's kind, the pad's
/// "buttonA" drinks a tonic. It opens from the centre outward and closes the same way when
/// its owner asks; the owner deletes it once IsClosed answers true.
class AlchemyQuickMenu : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(AlchemyQuickMenu)

public:
    static constexpr int32 kSlots = 5;
    static constexpr int32 kTonicSlot = 0;
    static constexpr f32 kReach = 1.7f;
    static constexpr f32 kOpenTime = 0.1f;
    static constexpr f32 kCloseTime = 1.0f / 15.0f;
    static constexpr f32 kFlashTime = 0.1166667f;
    static constexpr f32 kSkipOpeningAt = 0.2f;
    static constexpr int32 kShuffleArmor = 6;
    static constexpr int32 kFramePalette = 348;
    static constexpr int32 kFlashNewPalette = 118;
    static constexpr int32 kFlashPalette = 158;
    static constexpr int32 kSound_Change = 82;
    static constexpr int32 kSound_Refused = 253;
    static constexpr uint32 kFullColour = 0xFF00B800u;
    static constexpr const char* kFrameBundle = "menus/inventoryNEWFrames.anb";

    /// The kind each slot changes (5 the tonic) and the direction input that changes it.
    static const int32 kKinds[kSlots];
    static const char* const kInputs[kSlots];

    AlchemyQuickMenu(int32 playerIndex, const tbVector3& center = tbVector3());
    ~AlchemyQuickMenu() override;

    void Update(float dt) override;
    void Close();
    bool IsClosed() const { return m_closing && m_tween.IsDone(); }
    void Refresh(bool force);

    bool IsOpen() const { return m_tween.IsDone() && !m_closing; }
    ItemIcon* GetIcon(int32 slot) const { return slot >= 0 && slot < kSlots ? m_icons[slot] : nullptr; }
    tbAnimComponent* GetFrame(int32 slot) const { return slot >= 0 && slot < kSlots ? m_frames[slot] : nullptr; }
    f32 GetFlashTimer(int32 slot) const { return slot >= 0 && slot < kSlots ? m_flashTimers[slot] : 0.0f; }
    bool IsFlashNew(int32 slot) const { return slot >= 0 && slot < kSlots && m_flashNew[slot]; }
    tbTextComponent* GetCountText() const { return m_countText; }
    f32 GetOpenValue() const { return m_tween.m_value; }
    bool IsSkippingUpdate() const { return m_skipUpdate; }

private:
    void ChangePart(int32 slot);
    void DrinkTonic();
    void Scramble(float dt);
    static f32 Random01();

    tbVector3 m_center;
    tbVector3 m_frameHomes[kSlots];
    tbAnimComponent* m_frames[kSlots] = {};
    ItemIcon* m_icons[kSlots] = {};
    f32 m_scrambleTimers[kSlots] = {};
    f32 m_flashTimers[kSlots] = {};
    bool m_flashNew[kSlots] = {};
    bool m_skipUpdate = false;
    tbSoundComponent m_sound;
    tbShapeDraw* m_shapeDraw = nullptr;
    tbShapeDraw* m_openShapeDraw = nullptr;
    int32 m_playerIndex;
    tbTween m_tween;
    bool m_closing = false;
    f32 m_inputCooldown = 0.0f;
    tbTextComponent* m_countText = nullptr;
};
