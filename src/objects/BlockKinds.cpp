#include "objects/BlockKinds.h"

#include "core/tbTypes.h"

namespace BlockKinds {
namespace {

constexpr int32 kNone = -1;
constexpr int32 kDirtSound = 115;
constexpr int32 kDoubleDigSound = 113;
constexpr int32 kSandSound = 116;
constexpr int32 kBubbleSound = 117;
constexpr int32 kGooSound = 221;

constexpr const char* kDirt = "objects/dirtBlock.anb";
constexpr const char* kDirtSmall = "objects/dirtBlock_small.anb";
constexpr const char* kDevove = "objects/devoveBlock.anb";
constexpr const char* kTower = "objects/towerBlock.anb";
constexpr const char* kGoo = "objects/gooBlock.anb";
constexpr const char* kGooSmall = "objects/gooBlock_small.anb";

constexpr Row kRows[kKindCount] = {
    /*  0 dirt        */ {kDirt, kDirtSmall, kDirtSound, kNone},
    /*  1 bomb        */ {"objects/bombBlock.anb", "objects/bombBlock_Small.anb", kNone, kNone},
    /*  2 obsidian    */ {"objects/obsidianBlock.anb", "objects/obsidianBlock_small.anb", kNone, kNone},
    /*  3 double dig  */ {"objects/doubleDigBlock.anb", "objects/doubleDigBlock_small.anb", kDoubleDigSound, kNone},
    /*  4 puyo        */ {"objects/puyoBlock.anb", "objects/puyoBlock_small.anb", kNone, kNone},
    /*  5 sand        */ {"objects/sandBlock.anb", "objects/sandBlock_small.anb", kSandSound, kNone},
    /*  6 wizard dirt */ {kDirt, kDirtSmall, kDirtSound, kNone},
    /*  7 bubble      */ {"objects/bubbleBlock.anb", "objects/bubbleBlock_Small.anb", kBubbleSound, kNone},
    /*  8 devove      */ {kDevove, "objects/devoveBlockSmall.anb", kNone, kNone},
    /*  9 devove dark */ {kDevove, "objects/devoveBlockSmallBlack.anb", kNone, kNone},
    /* 10 devove      */ {kDevove, "objects/devoveBlockSmall.anb", kNone, kNone},
    /* 11 hesmalin    */ {"objects/dirtBlockHesmalin.anb", "objects/dirtBlockHesmalin.anb", kDirtSound, kNone},
    /* 12 hesmalin EX */ {"objects/dirtBlockHesmalinEX.anb", "objects/dirtBlockHesmalinEX.anb", kDirtSound, kNone},
    /* 13 tower       */ {kTower, "objects/towerBlockSmall.anb", kDirtSound, kNone},
    /* 14 one-way     */ {"objects/oneWayBlock.anb", "objects/oneWayBlock.anb", kNone, kNone},
    /* 15 devedid     */ {"objects/devedidDirtBlock.anb", "objects/devedidDirtBlock.anb", kDirtSound, kNone},
    /* 16 slash       */ {"objects/slashBlock.anb", "objects/slashBlock.anb", kDirtSound, kNone},
    /* 17 goo         */ {kGoo, kGooSmall, kGooSound, kDirtSound},
    /* 18 hawfel goo  */ {kGoo, kGooSmall, kGooSound, kDirtSound},
    /* 19 tower boss  */ {kTower, kTower, kNone, kNone},
    /* 20 tower plain */ {kTower, kTower, kNone, kNone},
    /* 21 leaf        */ {"objects/leafBlock.anb", "objects/leafBlockSmall.anb", kSandSound, kNone},
    /* 22 hot         */ {"objects/hotBlock.anb", "objects/hotBlockSmall.anb", kNone, kNone},
    /* 23 mud         */ {"objects/mudBlock.anb", "objects/mudBlock.anb", kNone, kNone},
};

constexpr int32 kBlockTypeKeys[] = {3,  4,  50,  51,  66,  67,  68,  69,  70,  71,  73, 74,
                                    77, 78, 229, 262, 263, 313, 332, 333, 342, 343, 405};

constexpr int32 kSnowStates[] = {20, 134, 165, 171, 58, 59, 349};
constexpr int32 kTowerStates[] = {22, 23, 24, 74, 75, 76, 77};

}  // namespace

const Row* Get(int32 kind) { return (kind >= 0 && kind < kKindCount) ? &kRows[kind] : nullptr; }

const char* GetBundle(int32 kind, int32 variant) {
    const Row* row = Get(kind);
    if (!row) return nullptr;
    return variant == 1 ? row->smallBundle : row->bigBundle;
}

bool IsBlockTypeKey(int32 key) {
    for (int32 k : kBlockTypeKeys) {
        if (k == key) return true;
    }
    return false;
}

int32 GetDirtPalette(int32 gameState) {
    for (int32 s : kTowerStates) {
        if (s == gameState) return kPalette_DirtTower;
    }
    for (int32 s : kSnowStates) {
        if (s == gameState) return kPalette_DirtSnow;
    }
    return -1;
}

}  // namespace BlockKinds
