#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class IconAnim;
class ItemListHUD;
class tbTextComponent;

/// The level map's panel of what the player found in the stage under the cursor: its song
/// scrolls and, for the alchemist, its coins over the stage's total.
class ItemTotalsDisplay : public tbComponentContainer, public tbComponent {
public:
    ItemTotalsDisplay();

    void Update(float dt) override { UpdateComponents(dt); }

    void SetStage(int32 gameState);
    void SetVisible(bool visible);

    ItemListHUD* GetScrollList() const { return m_pScrollList; }
    int32 GetMode() const { return m_mode; }
    bool AreCoinsShown() const { return m_bCoinsShown; }
    tbTextComponent* GetCoinText() const { return m_pCoinText; }
    IconAnim* GetCoinIcon() const { return m_pCoinIcon; }

private:
    ItemListHUD* m_pScrollList = nullptr;
    int32 m_mode = 0;
    bool m_bCoinsShown = false;
    IconAnim* m_pCoinIcon = nullptr;
    tbTextComponent* m_pCoinText = nullptr;
};
