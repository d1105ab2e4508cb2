#pragma once

#include "core/tbTypes.h"

/// What a menu screen implements to hear from its tbMenuManager. Every operation has a
/// default, so a menu overrides only what it reacts to.
class tbMenuImplementor {
public:
    virtual ~tbMenuImplementor() = default;
    /// LoadPage built its items (always 0), before the first selection is announced.
    virtual void OnPageBuilt(int32) {}
    /// Never sent by the manager.
    virtual void OnReserved(int32) {}
    /// False routes polled input as if nothing were selected.
    virtual bool AcceptsSelectionInput() { return true; }
    /// False keeps the current selection.
    virtual bool CanChangeSelection(uint32 currentId, uint32 newId) {
        (void)currentId;
        (void)newId;
        return true;
    }
    /// Select was pressed on item id (0 with nothing selected).
    virtual void OnSelectAction(uint32 id) { (void)id; }
    /// A direction (a tbMenuInput) the selected item has no neighbour for, or any direction without
    /// a selection when the manager forwards them.
    virtual void OnUnboundDirection(int32 input) { (void)input; }
    /// The secondary button on item id, or 0 with nothing selected or for the idle secondary.
    virtual void OnSecondaryAction(uint32 id) { (void)id; }
    /// The selection moved to newId (also after a page is built).
    virtual void OnSelectionChanged(uint32 newId) { (void)newId; }
    /// Cancel was pressed on item id (0 with nothing selected).
    virtual void OnCancelAction(uint32 id) { (void)id; }
    /// The page buttons: -1 left, 1 right.
    virtual void OnPageAction(int32 delta) { (void)delta; }
    /// RefreshTexts reloaded the strings: the menu rewrites the texts it set itself.
    virtual void OnTextsRefreshed() {}
};
