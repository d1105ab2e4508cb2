#pragma once

#include "core/tbTypes.h"

class ItemIcon;
class tbComponentContainer;
class tbTextComponent;

/// The item details a menu page shows beside its selection: up to ten icons and ten text lines,
/// each added to the page's own component list, which owns them.
class DetailList {
public:
    static constexpr int32 kMaxDetails = 10;

    /// Removes every icon and line from `owner` and deletes them.
    void Clear(tbComponentContainer& owner);
    /// Hides every icon and line; they stay in place.
    void Hide();
    int32 CountIcons() const;

    ItemIcon* icons[kMaxDetails] = {};
    tbTextComponent* texts[kMaxDetails] = {};
};
