#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class ItemIcon;
class tbTextComponent;

/// A look at one item type: its icon with its name and description, as the menus write them.
class ItemPreview : public tbComponentContainer, public tbComponent {
public:
    explicit ItemPreview(int32 itemType);

    void Update(float dt) override { UpdateComponents(dt); }

    ItemIcon* GetIcon() const { return m_icon; }
    const tbTextComponent* GetName() const { return m_name; }
    const tbTextComponent* GetDescription() const { return m_description; }

private:
    tbStringTable m_strings;
    ItemIcon* m_icon = nullptr;
    tbTextComponent* m_name = nullptr;
    tbTextComponent* m_description = nullptr;
};
