#pragma once

#include "cards/CardDataFormat.h"
#include "core/tbTypes.h"

/// The compact copy of a match board that the computer opponent searches: a word per cell and
/// per hand card, the slot kinds and bit masks of rocks, open pits and gem slots (bit x + 8y).
/// Seen from one side: the other side's cards carry kWord_Other.
struct CardBoardModel {
    enum SlotKind : uint8 { kSlot_None = 0, kSlot_Place = 1, kSlot_Graveyard = 2 };
    // Cell words: four 4-bit arrow codes (up, left, down, right), then these bits.
    static constexpr uint32 kWord_Present = 0x10000;
    static constexpr uint32 kWord_Other = 0x20000;
    static constexpr uint32 kWord_SwitchH = 0x40000;
    static constexpr uint32 kWord_SwitchV = 0x80000;
    static constexpr uint32 kWord_Fan = 0x100000;
    static constexpr uint32 kWord_GraveWalker = 0x200000;
    static constexpr uint32 kWord_Slammer = 0x400000;
    static constexpr uint32 kWord_Unique = 0x800000;
    // Arrow codes.
    static constexpr uint32 kCode_None = 0;
    static constexpr uint32 kCode_Single = 1;
    static constexpr uint32 kCode_Double = 2;
    static constexpr uint32 kCode_Bomb = 3;
    static constexpr uint32 kCode_Countdown1 = 4;
    static constexpr uint32 kCode_Countdown3 = 6;
    static constexpr uint32 kCode_Blocker = 7;
    static constexpr uint32 kCode_Conveyor = 8;
    static constexpr uint32 kCode_Probe = 9;

    static int32 Cell(int32 x, int32 y) { return x + kCardBoardSize * y; }
    static uint64 Bit(int32 x, int32 y) { return uint64(1) << (x + 8 * y); }

    int32 minX = 0;
    int32 minY = 0;
    int32 maxX = kCardBoardSize;
    int32 maxY = kCardBoardSize;
    uint8 slotKinds[kCardBoardCells] = {};
    uint32 cells[kCardBoardCells] = {};
    uint64 rockMask = 0;
    uint64 pitMask = 0;
    uint8 lastX = 0xFF;
    uint8 lastY = 0xFF;
    uint64 gemMask = 0;
    /// The own hand, then the other side's.
    uint32 hands[2][3] = {};
};
