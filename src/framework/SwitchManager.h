#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

/// The switch channels of a level. Switches and switch blocks keep two counts per channel in
/// it: they write the next counts during a frame, and the update makes them current. A channel
/// is on while exactly one of its two current counts is above 0; its changed byte is set in
/// the update in which that flips.
class SwitchManager : public tbComponent {
    TB_COMPONENT_TYPE(SwitchManager)

public:
    static constexpr int32 kChannelCount = 10;

    SwitchManager();

    /// Only while the current gameplay screen updates its actors.
    void Update(float dt) override;
    /// Every count and changed byte back to 0 (on every room change).
    void Clear();

    bool IsValidChannel(int32 channel) const { return channel >= 0 && channel < kChannelCount; }
    /// The next first (A) and second (C) counts; out-of-range channels change nothing.
    void AddFirst(int32 channel, int32 delta);
    void AddSecond(int32 channel, int32 delta);
    int32 GetFirst(int32 channel) const { return IsValidChannel(channel) ? m_first[channel] : 0; }
    int32 GetSecond(int32 channel) const { return IsValidChannel(channel) ? m_second[channel] : 0; }
    /// The counts as written this frame, before the update makes them current.
    int32 GetNextFirst(int32 channel) const { return IsValidChannel(channel) ? m_nextFirst[channel] : 0; }
    int32 GetNextSecond(int32 channel) const { return IsValidChannel(channel) ? m_nextSecond[channel] : 0; }
    bool IsOn(int32 channel) const;
    bool HasChanged(int32 channel) const { return IsValidChannel(channel) && m_changed[channel] != 0; }

private:
    uint8 m_changed[kChannelCount];
    int32 m_first[kChannelCount];
    int32 m_nextFirst[kChannelCount];
    int32 m_second[kChannelCount];
    int32 m_nextSecond[kChannelCount];
};
