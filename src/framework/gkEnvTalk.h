#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

/// What a level object asks of the talk component that lets the players speak to it (the
/// NPC system builds it; a talking chest holds one). The object adds it to itself, owned.
class gkEnvTalk : public tbComponent {
public:
    /// The key the next talk opens; the text is not copied, so it must outlive the talk.
    virtual void SetDialogueKey(const char* key) = 0;
    /// The talk flag: while raised, the next update starts the talk without the zone and
    /// input checks.
    virtual void SetTalkRequested(bool on) = 0;
    /// Whether the component reacts at all: switched off, no talk starts.
    virtual void SetTalkEnabled(bool on) = 0;
    /// A talk with the owner runs.
    virtual bool IsTalking() const = 0;
    /// The one item the owner's shop offers, at its price, with the relic traded in for it (0
    /// for none); false when the component has no shop.
    virtual bool SetShopOffer(int32 item, int32 price, int32 tradeItem) {
        (void)item, (void)price, (void)tradeItem;
        return false;
    }
    /// The shop of this talk sold something.
    virtual bool HasShopPurchase() const { return false; }
};
