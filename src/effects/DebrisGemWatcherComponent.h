#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class DebrisEffect;

/// Holds a versus gem pulse while a decided round rewards its owner: the pulse stops ageing,
/// swells when its owner still leads with the watched entry and slows when not, throws a
/// sparkle ring at the height of its swell, and leaves once its animation has played out.
/// Outside a decided round it only keeps its playback at normal speed.
class DebrisGemWatcherComponent : public tbComponent {
    TB_COMPONENT_TYPE(DebrisGemWatcherComponent)

public:
    DebrisGemWatcherComponent(DebrisEffect* piece, int32 value) : m_value(value), m_piece(piece) {}

    void Update(float dt) override;

    /// Whether a decided round rewards the piece's owner (a slot of 0 to 7 with a fighter).
    bool IsActive() const;

    int32 m_value;
    DebrisEffect* m_piece;
};
