#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class IconAnim;
class tbRenderPass;

/// The picture of one item type, with an optional frame, a decree backdrop and a free overlay.
class ItemIcon : public tbComponentContainer, public tbComponent {
    TB_COMPONENT_TYPE(ItemIcon)

public:
    ItemIcon(tbRenderPass* pass, const tbVector3& position, bool withFrame, int32 itemType);

    void Update(float dt) override;

    /// Shows another item; force sets the bundle anew even when the sequence name matches.
    void SetItem(int32 itemType, bool force);
    void SetVisible(bool visible);
    void SetDepth(f32 depth);
    void SetPosition(const tbVector3& position);
    tbVector3 GetPosition() const;
    void CreateFrame(tbRenderPass* pass, bool small);
    void ShowCurioFrame(tbRenderPass* pass);
    void ShowUpgradeLevel();
    IconAnim* CreateOverlay(tbRenderPass* pass);
    void RemoveOverlay();
    void UpdateChalicePalette();

    int32 GetItemType() const { return m_itemType; }
    IconAnim* GetPicture() const { return m_picture; }
    IconAnim* GetFrame() const { return m_frame; }
    IconAnim* GetDecreeBackdrop() const { return m_decreeBackdrop; }
    IconAnim* GetOverlay() const { return m_overlay; }
    const tbVector3& GetPictureOffset() const { return m_pictureOffset; }
    bool IsFrameAllowed() const { return m_frameAllowed; }

private:
    IconAnim* MakeAnim(tbRenderPass* pass, const tbVector3& position);
    void MakeDecreeBackdrop();
    void RemoveDecreeBackdrop();

    IconAnim* m_picture = nullptr;
    IconAnim* m_frame = nullptr;
    IconAnim* m_decreeBackdrop = nullptr;
    bool m_frameAllowed = true;
    IconAnim* m_overlay = nullptr;
    int32 m_itemType = 0;
    tbVector3 m_pictureOffset = tbVector3(0.0f, 0.0f, 0.0f);
};
