#include "menus/AlchemyParts.h"

#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"

namespace AlchemyParts {

int32 RandomOfKind(int32 kind) {
    const uint32 n = tbRandom::Next();
    switch (kind) {
        case kCasing: return 70 + int32(n % 6);
        case kPowder: return 82 + int32(n % 5);
        case kFuse: return 76 + int32(n % 4);
        case kBurst: return 88 + int32(n % 5);
        default: return 93 + int32(n % 9);
    }
}

f32 Random01() { return tbRandom::UnitF(); }

bool IsScrambled() { return SaveManager::GetSaveSlot().uPlayerArmor == kScrambleArmor; }

}  // namespace AlchemyParts
