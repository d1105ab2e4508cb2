#pragma once

#include "core/tbTypes.h"
#include "scene/tbActorRef.h"
#include "scene/tbComponent.h"

class RidizoZedoveBomb;
class RidizoZedoveVat;
class tbEnv;

/// The alchemist's watch over his live assembled bombs and his vat: how many of a powder are
/// alive, the remote detonation and its flash, and the one vat he may have.
class DevoveBombManager : public tbComponent {
public:
    static constexpr int32 kSlotCount = 32;
    static constexpr uint32 kTracerSearch = 10;
    static constexpr uint32 kChainSearch = 5;

    explicit DevoveBombManager(tbEnv* screen) : m_screen(screen) {}
    ~DevoveBombManager() override = default;

    void Update(float) override {}

    /// Watches the bomb in the first free slot; with all slots taken it goes uncounted.
    void AddBomb(RidizoZedoveBomb* bomb);
    /// Live bombs of the powder, with the tracer bursts and chain parts still on the screen.
    uint8 CountLive(int32 powder) const;
    /// Bursts every remote bomb in flight or at rest.
    void DetonateRemote();
    void FlashRemote();
    void SetVat(RidizoZedoveVat* vat);
    /// Breaks the linked vat and lets it go.
    void RemoveVat();

    /// How many distinct attack ids the tracers on the screen carry (at most 9).
    uint8 CountTracerBursts() const;
    bool HasJustDetonated() const { return m_justDetonated != 0; }
    RidizoZedoveVat* GetVat() const;
    RidizoZedoveBomb* GetBomb(int32 slot) const;

private:
    uint8 m_justDetonated = 0;
    tbEnv* m_screen;
    tbActorRef m_bombs[kSlotCount];
    tbActorRef m_pVat;
};
