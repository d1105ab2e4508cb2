#include "framework/BodySwapVariantTable.h"

#include <cstdio>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbHash.h"

namespace {

// Variant columns a record has, as bits.
constexpr uint8 kSwap = 1u << BodySwapVariantTable::kColumn_Swap;
constexpr uint8 kCostume = 1u << BodySwapVariantTable::kColumn_Costume;
constexpr uint8 kFish = 1u << BodySwapVariantTable::kColumn_Fish;

constexpr int32 kDragonCharacter = 17;
constexpr int32 kBodySwapVariantTableReaperCharacter = 6;

struct SourceRow {
    const char* basePath;
    int32 character;
    uint8 columns;
};

constexpr SourceRow kBodySwapVariantTableRows[] = {
    {"player/GorvinRuzeze.anb", 0, kSwap | kCostume | kFish},               // 0
    {"player/brakkleCombat.anb", 0, kSwap},                                 // 1
    {"player/GorvinChaos.anb", 0, kSwap | kCostume | kFish},                // 2
    {"enemies/gorvinRuzezeEating.anb", 0, kSwap | kCostume | kFish},        // 3
    {"player/rappelling.anb", 0, kSwap},                                    // 4
    {"player/SpeederBike.anb", 0, kSwap},                                   // 5
    {"battle/btGorvinRuzeze.anb", 0, kSwap | kCostume | kFish},             // 6
    {"battle/gorvinFairy.anb", 0, kCostume | kFish},                        // 7
    {"battle/characterArtGorvinRuzeze.anb", 0, kSwap | kCostume | kFish},   // 8
    {"battle/headGorvinRuzeze.anb", 0, kSwap | kCostume | kFish},           // 9
    {"playerCustom/gorvinRuzezeCustom.anb", 0, kSwap | kCostume | kFish},   // 10
    {"objects/flipDoor.anb", 0, kSwap | kCostume | kFish},                  // 11
    {"dialogue/charPortraitGK.anb", 0, kSwap | kCostume | kFish},           // 12
    {"menus/gkMapMarker.anb", 0, kSwap | kCostume | kFish},                 // 13
    {"player/gkCharacterSelectionIcon.anb", 0, kSwap | kCostume | kFish},   // 14
    {"NPCs/reriruVovade.anb", 1, kSwap},                                    // 15
    {"NPCs/reriruVovadeActor.anb", 1, kSwap},                               // 16
    {"battle/btReriruVovade.anb", 1, 0},                                    // 17
    {"dialogue/charPortraitDizadi.anb", 1, kSwap},                          // 18
    {"enemies/reriruVovadeBoss.anb", 1, 0},                                 // 19
    {"enemies/doderUvedir.anb", 2, kSwap},                                  // 20
    {"NPCs/doderUvedirActor.anb", 2, kSwap},                                // 21
    {"battle/btDoderUvedir.anb", 2, 0},                                     // 22
    {"dialogue/charPortraitFNK.anb", 2, kSwap},                             // 23
    {"enemies/ridizoZedove.anb", 3, kSwap},                                 // 24
    {"enemies/ridizoZedoveEating.anb", 3, kSwap},                           // 25
    {"enemies/ridizoZedoveCards.anb", 3, 0},                                // 26
    {"enemies/ridizoZedoveEnding.anb", 3, kSwap},                           // 27
    {"playerDevove/ridizoZedove.anb", 3, kCostume},                         // 28
    {"battle/btRidizoZedove.anb", 3, kCostume},                             // 29
    {"battle/characterArtRidizoZedove.anb", 3, kSwap | kCostume},           // 30
    {"battle/headRidizoZedove.anb", 3, kSwap | kCostume},                   // 31
    {"battle/devoveFairy.anb", 3, kCostume},                                // 32
    {"objects/flipDoorDevove.anb", 3, kCostume},                            // 33
    {"dialogue/charPortraitsDvK.anb", 3, kSwap | kCostume},                 // 34
    {"menus/dvkMapMarker.anb", 3, kCostume},                                // 35
    {"NPCs/dinnerEndingDevove.anb", 3, kCostume},                           // 36
    {"NPCs/coupleWaltz.anb", 3, kCostume},                                  // 37
    {"dialogue/charPortraitsWmK.anb", 4, kSwap},                            // 38
    {"enemies/doroDoduzu.anb", 5, kSwap},                                   // 39
    {"enemies/doroDoduzuCrown.anb", 5, kSwap},                              // 40
    {"enemies/doroDoduzuEating.anb", 5, kSwap},                             // 41
    {"enemies/doroDoduzuEnding.anb", 5, kSwap},                             // 42
    {"battle/btDoroDoduzu.anb", 5, kCostume},                               // 43
    {"battle/characterArtDoroDoduzu.anb", 5, kSwap | kCostume},             // 44
    {"battle/headDoroDoduzu.anb", 5, kSwap | kCostume},                     // 45
    {"battle/zovaFairy.anb", 5, kCostume},                                  // 46
    {"dialogue/charPortraitZVK.anb", 5, kSwap | kCostume},                  // 47
    {"playerZova/doroDoduzu.anb", 5, kCostume},                             // 48
    {"playerZova/doroDoduzuActor.anb", 5, kCostume},                        // 49
    {"menus/zvkMapMarker.anb", 5, kCostume},                                // 50
    {"enemies/daveravEruzar.anb", 6, kSwap | kCostume | kFish},             // 51
    {"enemies/daveravEruzarEating.anb", 6, kSwap},                          // 52
    {"enemies/daveravEruzarCards.anb", 6, 0},                               // 53
    {"enemies/daveravEruzarEnding.anb", 6, kSwap | kCostume | kFish},       // 54
    {"battle/btDaveravEruzar.anb", 6, kCostume | kFish},                    // 55
    {"battle/characterArtDaveravEruzar.anb", 6, kSwap | kCostume | kFish},  // 56
    {"battle/headDaveravEruzar.anb", 6, kSwap | kCostume | kFish},          // 57
    {"battle/devedidFairy.anb", 6, kCostume | kFish},                       // 58
    {"dialogue/charPortraitDdvK.anb", 6, kSwap | kCostume | kFish},         // 59
    {"playerDevedid/daveravEruzar.anb", 6, kCostume | kFish},               // 60
    {"enemies/daveravEruzarEndingDDVK.anb", 6, kSwap | kCostume | kFish},   // 61
    {"menus/ddvkMapMarker.anb", 6, kCostume | kFish},                       // 62
    {"battle/btDashSlashableGlow.anb", 6, kCostume},                        // 63
    {"battle/parryVFXDaveravEruzar.anb", 6, kCostume},                      // 64
    {"enemies/vezadIzivav.anb", 9, kSwap},                                  // 65
    {"enemies/vezadIzivavEating.anb", 9, kSwap},                            // 66
    {"enemies/vezadIzivavCards.anb", 9, 0},                                 // 67
    {"enemies/vezadIzivavEnding.anb", 9, kSwap},                            // 68
    {"battle/btVezadIzivav.anb", 9, 0},                                     // 69
    {"dialogue/charPortraitsKbK.anb", 9, kSwap},                            // 70
    {"enemies/zidizoDovazu.anb", 10, kSwap},                                // 71
    {"enemies/zidizoDovazuEating.anb", 10, kSwap},                          // 72
    {"enemies/zidizoDovazuCards.anb", 10, 0},                               // 73
    {"battle/btZidizoDovazu.anb", 10, 0},                                   // 74
    {"dialogue/charPortraitPbK.anb", 10, kSwap},                            // 75
    {"enemies/sunfelRuzeze.anb", 7, kSwap},                                 // 76
    {"enemies/sunfelRuzezeEating.anb", 7, kSwap},                           // 77
    {"enemies/sunfelRuzezeCards.anb", 7, 0},                                // 78
    {"battle/btSunfelRuzeze.anb", 7, 0},                                    // 79
    {"dialogue/charPortraitSFK.anb", 7, kSwap},                             // 80
    {"enemies/zadorazirOdader.anb", 4, kSwap},                              // 81
    {"enemies/zadorazirOdaderEX.anb", 4, 0},                                // 82
    {"enemies/zadorazirOdaderEating.anb", 4, kSwap},                        // 83
    {"enemies/zadorazirOdaderCards.anb", 4, 0},                             // 84
    {"battle/btZadorazirOdader.anb", 4, 0},                                 // 85
    {"enemies/rirozudoRuzeze.anb", 8, kSwap},                               // 86
    {"enemies/rirozudoRuzezeEating.anb", 8, kSwap},                         // 87
    {"enemies/rirozudoRuzezeCards.anb", 8, 0},                              // 88
    {"enemies/rirozudoRuzezeEnding.anb", 8, kSwap},                         // 89
    {"battle/btRirozudoRuzeze.anb", 8, 0},                                  // 90
    {"dialogue/charPortraitsRzK.anb", 8, kSwap},                            // 91
    {"enemies/hesmalin.anb", 11, kSwap},                                    // 92
    {"NPCs/hesmalinActor.anb", 11, kSwap},                                  // 93
    {"battle/btHesmalin.anb", 11, 0},                                       // 94
    {"dialogue/charPortraitE.anb", 11, kSwap},                              // 95
    {"enemies/gigaHesmalin.anb", 11, 0},                                    // 96
    {"enemies/gigaHesmalinDie.anb", 11, 0},                                 // 97
    {"enemies/bolt.anb", 16, 0},                                            // 98
    {"battle/btBolt.anb", 16, 0},                                           // 99
    {"dialogue/charPortraitBolt.anb", 16, 0},                               // 100
    {"enemies/boltCards.anb", 16, 0},                                       // 101
    {"enemies/hatRuzeze.anb", 13, 0},                                       // 102
    {"battle/btHatRuzeze.anb", 13, 0},                                      // 103
    {"dialogue/charPortraitHat.anb", 13, 0},                                // 104
    {"enemies/ririr.anb", 12, 0},                                           // 105
    {"NPCs/ririrTransform.anb", 12, 0},                                     // 106
    {"battle/btRirir.anb", 12, 0},                                          // 107
    {"dialogue/charPortraitRirir.anb", 12, 0},                              // 108
    {"enemies/darkRirir.anb", 12, 0},                                       // 109
    {"enemies/gigaRirir.anb", 12, 0},                                       // 110
    {"enemies/radar.anb", 14, 0},                                           // 111
    {"battle/btRadar.anb", 14, 0},                                          // 112
    {"dialogue/charPortraitRadar.anb", 14, 0},                              // 113
    {"battle/btZeroDivoz.anb", 17, kSwap},                                  // 114
    {"dialogue/charPortraitZerodivoz.anb", 17, kSwap},                      // 115
    {"battle/iconZeroDivoz.anb", 17, kSwap},                                // 116
    {"battle/zerodivozFairy.anb", 17, kSwap},                               // 117
    {"battle/characterArtZeroDivoz.anb", 17, kSwap},                        // 118
    {"battle/headZerodivoz.anb", 17, kSwap},                                // 119
    {"enemies/radarZova.anb", 15, 0},                                       // 120
    {"enemies/radarCards.anb", 15, 0},                                      // 121
};
static_assert(sizeof(kBodySwapVariantTableRows) / sizeof(kBodySwapVariantTableRows[0]) ==
                  BodySwapVariantTable::kRecordCount,
              "a row per record");

struct Table {
    BodySwapVariantRecord records[BodySwapVariantTable::kRecordCount];
    char paths[BodySwapVariantTable::kRecordCount][BodySwapVariantRecord::kColumnCount]
              [BodySwapVariantRecord::kMaxPathLength];
};

void BuildRecord(Table& table, int32 index) {
    const SourceRow& row = kBodySwapVariantTableRows[index];
    BodySwapVariantRecord& record = table.records[index];
    record.index = index;
    record.character = row.character;
    record.hasVariants = row.columns != 0 ? 1 : 0;
    const size_t baseLength = std::strlen(row.basePath);
    const int32 stem = int32(baseLength >= 4 ? baseLength - 4 : baseLength);
    for (int32 column = 0; column < BodySwapVariantRecord::kColumnCount; ++column) {
        record.paths[column] = nullptr;
        record.hashes[column] = 0;
        char* out = table.paths[index][column];
        int32 written;
        if (column == BodySwapVariantTable::kColumn_Base) {
            written = std::snprintf(out, BodySwapVariantRecord::kMaxPathLength, "%s", row.basePath);
        } else if ((row.columns >> column) & 1) {
            written = std::snprintf(out, BodySwapVariantRecord::kMaxPathLength, "%.*s%s.anb", stem, row.basePath,
                                    BodySwapVariantTable::GetSuffix(column, row.character));
        } else {
            continue;
        }
        TB_ASSERT(written < BodySwapVariantRecord::kMaxPathLength, "variant path of record %d too long", index);
        record.paths[column] = out;
        record.hashes[column] = tbHash::HashString(out);
    }
}

const Table& GetTable() {
    static const Table* s_table = [] {
        static Table table;
        for (int32 i = 0; i < BodySwapVariantTable::kRecordCount; ++i) BuildRecord(table, i);
        return &table;
    }();
    return *s_table;
}

// Built with the program's static data rather than on the first look-up.
[[maybe_unused]] const Table& s_builtAtStart = GetTable();

}  // namespace

const BodySwapVariantRecord* BodySwapVariantTable::GetRecord(int32 index) {
    if (index < 0 || index >= kRecordCount) return nullptr;
    return &GetTable().records[index];
}

const char* BodySwapVariantTable::GetSuffix(int32 column, int32 character) {
    switch (column) {
        case kColumn_Swap: return character == kDragonCharacter ? "Drg" : "BSwap";
        case kColumn_Costume: return character == kBodySwapVariantTableReaperCharacter ? "JS" : "FArm";
        case kColumn_Fish: return character == kBodySwapVariantTableReaperCharacter ? "FArm" : "Fish";
        default: return nullptr;
    }
}

int32 BodySwapVariantTable::FindByHash(uint32 hash, bool anyColumn) {
    if (hash == 0) return -1;
    const Table& table = GetTable();
    for (int32 i = 0; i < kRecordCount; ++i) {
        const BodySwapVariantRecord& record = table.records[i];
        const int32 columns = anyColumn ? BodySwapVariantRecord::kColumnCount : 1;
        for (int32 column = 0; column < columns; ++column) {
            if (record.hashes[column] == hash) return i;
        }
    }
    return -1;
}
