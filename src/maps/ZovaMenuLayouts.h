#pragma once

#include "core/tbTypes.h"

/// The rules the airship's fast-travel menu and the tower's magic mirror lay their items out
/// by: how many entries they offer, where each stands, which one is chosen first and what the
/// mirror does once a stage is confirmed.
class ZovaMenuLayouts {
public:
    static constexpr f32 kTravelSpacing = 3.2f;
    static constexpr f32 kTravelTop = 8.8f;
    static constexpr f32 kMirrorSpacing = 2.4f;
    static constexpr f32 kMirrorTop = 8.4f;
    static constexpr int32 kMirrorRows = 11;
    static constexpr int32 kMirrorDefaultRow = 6;
    static constexpr int32 kMirrorDemoRow = 4;
    /// uProgressFlags bits 1 to 8: the eight stages the tower's rows wait for.
    static constexpr uint64 kStageBits = 0x1fe;
    static constexpr uint64 kTowerKeyBit = 0x200;
    static constexpr uint32 kDialogue_AcolyteMet = 0x2000;
    static constexpr uint32 kDialogue_RadarMet = 0x4000;

    enum Arrival : int32 { kArrival_Stage = 1, kArrival_Acolyte = 2, kArrival_Radar = 3 };

    /// The worlds offered: uMapReached read as unsigned and held to 4.
    static int32 GetDestinationCount(uint32 mapReached);
    /// The x of destination i of n (y is the screen offset's + 8.8).
    static f32 GetDestinationX(int32 count, int32 index);
    /// The neighbour of item i of n in menu direction 3 (left) or 4 (right), wrapping.
    static int32 GetNeighbour(int32 count, int32 index, int32 direction);

    /// Whether the mirror lists a row: the demo lists its two stages, the tower rows wait for
    /// the eight stage bits (and the last one for bit 9 too).
    static bool IsMirrorRowListed(int32 row, uint64 progress, bool demo);
    /// The stages listed, in table order, into `rows` (room for 11); their number.
    static int32 ListMirrorRows(uint64 progress, bool demo, int32* rows);
    /// The x of listed stage k of `count`.
    static f32 GetMirrorItemX(int32 count, int32 index);
    /// The row selected when the mirror opens. `previousNode` is the slot's previous map node,
    /// which the mirror reads as a row only when it is one (it normally holds a node's hash);
    /// `lastStage` the stage chosen when it last closed, -1 for none.
    static int32 GetMirrorFirstRow(uint32 previousNode, bool demo, int32 lastStage, uint64 progress);
    /// What confirming a stage leads to, from the story bits.
    static int32 GetMirrorArrival(uint64 progress, bool stageComplete, uint32 dialogueFlags);
    /// The tower rows walk the heroes past the mirror instead of into it.
    static bool IsTowerRow(int32 row);
    /// The controller colour of the glass's flash at `clock`.
    static uint32 GetGlassFlashColour(f32 clock);
};
