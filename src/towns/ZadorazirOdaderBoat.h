#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// What the airship's crew sees of the boat that attacks the ship: where it is and its two
/// signals. The boat's fight comes with its boss; until then no boat exists (the instance stays
/// null unless a test sets one), and the helmsman keeps to his alert.
class ZadorazirOdaderBoat {
public:
    ZadorazirOdaderBoat();
    ~ZadorazirOdaderBoat();
    ZadorazirOdaderBoat(const ZadorazirOdaderBoat&) = delete;
    ZadorazirOdaderBoat& operator=(const ZadorazirOdaderBoat&) = delete;

    static ZadorazirOdaderBoat* s_instance;

    tbVector3 m_position;
    /// Raised once its boarding began.
    uint8 m_boardingBegan = 0;
    /// Raised when its crew jumps across.
    uint8 m_jumpSignal = 0;
};
