#pragma once

#include "core/tbTypes.h"

/// What a debris piece of one anim index plays.
struct DebrisAnimRow {
    const char* bundle;
    const char* sequence;
};

/// How a piece of one anim index is set up beyond its row. Indexes without a rule play their
/// sequence once, frozen on its first frame.
struct DebrisAnimRule {
    enum Flag : uint32 {
        kFlag_Loops = 0x1,                ///< endless at playback speed 1
        kFlag_Restart = 0x2,              ///< the sequence is restarted when played
        kFlag_FaceLeftHalf = 0x4,         ///< faces left on an odd draw
        kFlag_FlipHalf = 0x8,             ///< facing reversed on an odd draw
        kFlag_FacingFirst = 0x10,         ///< the facing draw comes before the frame draw
        kFlag_Spin = 0x20,                ///< spins from the start, at a random quarter turn
        kFlag_RandomSpeed = 0x40,         ///< plays once at 1 + r
        kFlag_ZOffset = 0x80,             ///< the z offset below replaces the default
        kFlag_FallLimit = 0x100,          ///< the fall speed limit below replaces the default
        kFlag_YOffset = 0x200,            ///< the sprite's y offset below
        kFlag_GivenPaletteAgain = 0x400,  ///< the given palette set again after loading, when there is one
        /// The given palette (or none) replaces the row's own, unless it is the row's own.
        kFlag_GivenPaletteUnlessOwn = 0x800,
        kFlag_SpeakerPath = 0x1000,  ///< the bundle path follows the body swap of the first player
    };

    int16 index;
    /// Palette manager index loaded instead of the given palette; -1 keeps the given one.
    int16 palette;
    /// Palette manager index set on the sprite after loading; -1 for none.
    int16 paletteAfter;
    /// Frame rand mod this when not 0.
    int8 frameModulo;
    /// A fixed frame when not negative.
    int8 frame;
    /// Playback speed when the rule does not loop (the default 0 freezes the first frame).
    f32 speed;
    f32 zOffset;
    f32 fallLimit;
    f32 yOffset;
    uint32 flags;
};

/// The rows of the debris pieces by anim index and the rules that go with them.
namespace DebrisAnimTable {

constexpr int32 kRowCount = 146;

/// The row of an anim index; null outside the table.
const DebrisAnimRow* GetRow(int32 animIndex);
/// The rule of an anim index; null when it has none (or lies outside the table).
const DebrisAnimRule* GetRule(int32 animIndex);
/// Every rule, in ascending index order.
const DebrisAnimRule* GetRules(int32* count);

}  // namespace DebrisAnimTable
