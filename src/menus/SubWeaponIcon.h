#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class IconAnim;
class tbRenderPass;

/// The relic of a sub-weapon slot; follows the chalice and decree contents of the save slot
/// by itself while it is shown.
class SubWeaponIcon : public tbComponentContainer, public tbComponent {
    TB_COMPONENT_TYPE(SubWeaponIcon)

public:
    SubWeaponIcon(tbRenderPass* pass, const tbVector3& position, bool withFrame, int32 slot);

    void Update(float dt) override;

    void SetSlot(int32 slot);
    void SetVisible(bool visible);
    void ShowOverheat(tbRenderPass* pass, bool visible);
    tbVector3 GetPosition() const;
    void RefreshLanguage();
    void SetWatch(bool on) { m_watch = on; }

    int32 GetSlot() const { return m_slot; }
    IconAnim* GetPicture() const { return m_picture; }
    IconAnim* GetFrame() const { return m_frame; }
    IconAnim* GetDecreeBackdrop() const { return m_decreeBackdrop; }
    IconAnim* GetOverheat() const { return m_overheat; }
    /// The display refreshes asked for (the second screen redraws only when asked).
    int32 GetRefreshRequests() const { return m_refreshRequests; }

private:
    IconAnim* MakeAnim(tbRenderPass* pass, const tbVector3& position, const char* bundle, const char* sequence);
    int32 ContentsFor(int32 slot) const;
    void RequestRefresh() { ++m_refreshRequests; }

    int32 m_contents = 0;
    IconAnim* m_picture = nullptr;
    IconAnim* m_frame = nullptr;
    IconAnim* m_decreeBackdrop = nullptr;
    IconAnim* m_overheat = nullptr;
    int32 m_slot = 0;
    bool m_refreshAgain = false;
    bool m_watch = true;
    bool m_chaliceMode = false;
    bool m_decreeMode = false;
    tbVector3 m_position;
    /// What the owner asked with SetVisible: the watch follows it, so that an empty decree
    /// holder (whose picture is hidden) still sees its contents arrive.
    bool m_shown = true;
    int32 m_refreshRequests = 0;
};
