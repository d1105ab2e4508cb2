#include "cutscenes/CampfireLooks.h"

#include "cutscenes/CinemaCast.h"
#include "framework/BodySwap.h"
#include "framework/HeroTypeDefs.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"

namespace CampfireLooks {

const char* Bundle(Kind kind) { return BodySwap::GetVariantPath(kind, 0); }

const tbTexture* HeroPalette() {
    return CinemaCast::Palette(
        HeroTypeDefs::GetPaletteIndex(kPlayerType_Gorvin, g_saveSlot.uPlayerArmor, 0, false, -1));
}

}  // namespace CampfireLooks
