#pragma once

#include "core/tbTypes.h"

/// What a menu screen implements to hear from its tbMenuManager. Every operation has a
/// default, so a menu overrides only what it reacts to.
class tbMenuImplementor {
public:
    virtual ~tbMenuImplementor() = default;
    virtual void OnPageBuilt(int32) {}
    virtual void OnReserved(int32) {}
    /// False routes polled input as if nothing were selected.
    virtual bool AcceptsSelectionInput() { return true; }
    /// False keeps the current selection.
    virtual bool CanChangeSelection(uint32 currentId, uint32 newId) {
        (void)currentId;
        (void)newId;
        return true;
    }
    virtual void OnSelectAction(uint32 id) { (void)id; }
    virtual void OnUnboundDirection(int32 input) { (void)input; }
    virtual void OnSecondaryAction(uint32 id) { (void)id; }
    virtual void OnSelectionChanged(uint32 newId) { (void)newId; }
    virtual void OnCancelAction(uint32 id) { (void)id; }
    virtual void OnPageAction(int32 delta) { (void)delta; }
    virtual void OnTextsRefreshed() {}
};
