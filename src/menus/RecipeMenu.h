#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "menus/ShopMenu.h"

class MenuVScrollBar;
class tbShapeDraw;
class tbTextComponent;

/// The alchemist's recipe shop: the shop "recipe" whose grid holds the bomb parts he can buy
/// at his recipe level, four columns (casings, powders, fuses, bursts) of up to five rows that
/// scroll one row at a time with three in view.
class RecipeMenu : public ShopMenu {
public:
    static constexpr int32 kColumns = 4;
    static constexpr int32 kGridRows = 5;
    static constexpr int32 kCellCount = 25;
    static constexpr f32 kRowStep = 3.2f;
    static constexpr f32 kScrollTime = 0.1f;
    static constexpr uint32 kScrollCurve = 17;

    RecipeMenu();
    ~RecipeMenu() override;

    void Update(float dt) override;

    /// The n-th part of a column the slot may buy now: within its recipe level and not owned;
    /// 0 when there is none.
    static int32 GetRecipeItem(int32 column, int32 n);
    void RefreshPage(int32 page);

    uint8 GetCurrentPage() const { return m_uCurrentPage; }
    uint8 GetPageCount() const { return m_uPageCount; }
    bool IsScrolling() const { return !m_scrollTween.IsDone(); }
    MenuVScrollBar* GetScrollBar() const { return m_pScrollBar; }
    tbTextComponent* GetCategoryText() const { return m_pCategoryText; }
    tbTextComponent* GetColumnLabel(int32 column) const { return m_pColumnLabels[column]; }

    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;
    void OnEnterState() override;

    /// Parts whose recipe level equals it carry the "new" label; the owner sets it.
    int8 m_newRecipeLevel = -1;

protected:
    void SetupDisplay() override;
    void DestroyDisplay() override;
    void BuildGrid() override;

private:
    void StartScroll(bool forward);

    tbTextComponent* m_pCategoryText = nullptr;
    MenuVScrollBar* m_pScrollBar = nullptr;
    tbTextComponent* m_pColumnLabels[kColumns] = {};
    tbShapeDraw* m_pDivider = nullptr;
    tbShapeDraw* m_pBandMask = nullptr;
    uint8 m_uCurrentPage = 0;
    uint8 m_uPageCount = 1;
    tbTween m_scrollTween;
    bool m_bScrollForward = true;
};
