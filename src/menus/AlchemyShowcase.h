#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class tbAnimComponent;
class tbRenderPass;

/// The bomb the alchemist would throw: the equipped casing, coloured by the equipped powder,
/// with the equipped fuse in front of it.
class AlchemyShowcase : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(AlchemyShowcase)

public:
    static constexpr const char* kBundle = "menus/inventoryShowcase.anb";

    AlchemyShowcase(tbRenderPass* pass, const tbVector3& position);

    void Update(float dt) override { UpdateComponents(dt); }
    /// Follows the slot's casing, powder and fuse.
    void Refresh();
    void SetVisible(bool visible);

    static const char* CasingSequence(uint32 casing);
    static const char* FuseSequence(uint32 fuse);
    static int32 PowderPalette(uint32 powder);

    tbAnimComponent* GetCasing() const { return m_casing; }
    tbAnimComponent* GetFuse() const { return m_fuse; }
    int32 GetPalette() const { return m_palette; }

private:
    tbAnimComponent* m_casing = nullptr;
    tbAnimComponent* m_fuse = nullptr;
    int32 m_palette = 279;
};
