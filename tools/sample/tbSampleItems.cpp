#include "tbSampleItems.h"

#include "tbSampleWords.h"

#include <cstring>
#include <map>
#include <set>

#include "framework/HeroTypeDefs.h"
#include "framework/ItemDefines.h"
#include "framework/SaveData.h"
#include "framework/SubWeaponUtil.h"
#include "tbAnbBundleWriter.h"
#include "tbSampleDebris.h"
#include "tbToolFiles.h"

namespace {

using Writer = tbAnbBundleWriter;

constexpr int32 kSquare = 16;
constexpr int32 kCurioLevels = 3;  // the curio pictures hold one frame per upgrade level

/// Bundles other writers make: the hero look-alikes hold the armour pictures, the struck
/// objects the bombs, the prompts the HUD bundle with the item frames.
const char* const kMadeElsewhere[] = {
    "HUD/HUD.anb",          "HUD/gkArmor.anb",  "HUD/dvkArmor.anb",         "HUD/ddvkArmor.anb",
    "HUD/zvkArmor.anb",     "objects/bomb.anb", "battle/pickupBigBomb.anb", "menus/devoveInventory.anb",
    "objects/willBoost.anb"};

/// Sequences the battle items play on the fighter from their pickup's own bundle: the magnet's
/// sides and pulses, the mirror's flight and crack.
const tbSampleItems::IconNeed kBattleEffectNeeds[] = {
    {"battle/pickupRepellingMagnet.anb", "effect", 4},
    {"battle/pickupRepellingMagnet.anb", "pulse", 4},
    {"battle/pickupRepellingMagnet.anb", "pulseBlue", 4},
    {"battle/pickupRepellingMagnet.anb", "pulseDissipate", 4},
    {"battle/pickupRepellingMagnet.anb", "pulseDissipateBlue", 4},
    {"battle/pickupTeleportMirror.anb", "blink", 2},
    {"battle/pickupTeleportMirror.anb", "flash", 4},
    {"battle/pickupTeleportMirror.anb", "cracked", 6},
    // The waist laser's beam: its segments (frame k a piece k tenths long), ready flash and blast.
    {"battle/pickupLaserCube.anb", "laser", 11},
    {"battle/pickupLaserCube.anb", "laserHorizontal", 11},
    {"battle/pickupLaserCube.anb", "laserReady", 2},
    {"battle/pickupLaserCube.anb", "laserBlast", 3},
};

/// Effects that flash and go, drawn as a small star that swells and shrinks a fifteenth of a
/// second a frame: the fairy rod's sparkles round a fighter it turns (a numbered square there
/// hung about the fighter for seconds), and the lightning's zap on a struck fighter.
struct SparkleNeed {
    const char* bundle;
    const char* sequence;
    int32 frames;
    uint32 colour;
};
const SparkleNeed kSparkleNeeds[] = {
    {"battle/pickupFairyRod.anb", "transformEffect", 6, 0xFFFFE890u},
    {"battle/pickupLightningBolt.anb", "zappedEffect", 4, 0xFFFFFF70u},
    {"battle/pickupLightningBolt.anb", "zappingIdle", 4, 0xFFFFFF70u},
};
constexpr f32 kSparkleFrameTime = 1.0f / 15.0f;
constexpr int32 kSparkleSize = 11;

/// A four-pointed star of `reach` pixels from its middle, with a bright core.
Writer::Picture Sparkle(uint32 colour, int32 reach) {
    Writer::Picture p = Writer::SolidPicture(kSparkleSize, kSparkleSize, 0u);
    const int32 c = kSparkleSize / 2;
    for (int32 y = 0; y < kSparkleSize; ++y) {
        for (int32 x = 0; x < kSparkleSize; ++x) {
            const int32 dx = x > c ? x - c : c - x, dy = y > c ? y - c : c - y;
            const bool ray = (dx == 0 && dy <= reach) || (dy == 0 && dx <= reach);
            const bool core = dx + dy <= reach / 3;
            if (ray || core) p.pixels[size_t(y * kSparkleSize + x)] = dx + dy <= 1 ? 0xFFFFFFFFu : colour;
        }
    }
    return p;
}

/// Adds `need`'s sequence: the star grows to its full reach by the middle and shrinks again.
void AddSparkle(Writer* w, const SparkleNeed& need) {
    const int32 sequence = w->AddSequence(need.sequence);
    for (int32 i = 0; i < need.frames; ++i) {
        const int32 fromEnd = need.frames - 1 - i;
        const int32 reach = 1 + 2 * (i < fromEnd ? i : fromEnd);
        const Writer::Picture star = Sparkle(need.colour, reach > kSparkleSize / 2 ? kSparkleSize / 2 : reach);
        w->AddSequenceFrame(sequence, w->AddFrame(star, -kSparkleSize * 0.5f, -kSparkleSize * 0.5f), kSparkleFrameTime);
    }
}

bool HasText(const char* text) { return text && text[0] != '\0' && std::strcmp(text, " ") != 0; }

/// Digits 0 to 9 as 3 x 5 bit rows, top row first, the high bit on the left.
constexpr uint8 kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

/// A square of the bundle's colour with the frame's number on it, scaled up 2.
Writer::Picture NumberedSquare(uint32 colour, int32 number) {
    Writer::Picture p = Writer::SolidPicture(kSquare, kSquare, colour);
    const uint8* rows = kDigits[number % 10];
    for (int32 y = 0; y < 10; ++y) {
        for (int32 x = 0; x < 6; ++x) {
            if (rows[y / 2] & (4 >> (x / 2))) p.pixels[size_t((y + 3) * kSquare + x + 5)] = 0xFFFFFFFFu;
        }
    }
    return p;
}

/// A hollow square: the frames drawn around a picture.
Writer::Picture Border(uint32 colour) {
    Writer::Picture p = Writer::SolidPicture(kSquare + 4, kSquare + 4, 0u);
    for (int32 y = 0; y < p.height; ++y) {
        for (int32 x = 0; x < p.width; ++x) {
            if (x < 2 || y < 2 || x >= p.width - 2 || y >= p.height - 2) p.pixels[size_t(y * p.width + x)] = colour;
        }
    }
    return p;
}

uint32 ColourFor(const std::string& bundle) {
    uint32 h = 2166136261u;
    for (char c : bundle) h = (h ^ uint8(c)) * 16777619u;
    return 0xFF000000u | (h & 0x7F7F7Fu) | 0x202020u;
}

bool IsCurioSequence(const std::string& bundle, const std::string& sequence) {
    for (int32 type = ItemDefines::kItem_FirstCurio; type <= ItemDefines::kItem_LastCurio; ++type) {
        const ItemDefinition& row = ItemDefines::Get(type);
        if (bundle == row.iconAnim && sequence == row.sequence) return true;
    }
    return false;
}

void Need(std::vector<tbSampleItems::IconNeed>* needs, const std::string& bundle, const std::string& sequence,
          int32 frames) {
    if (bundle.empty() || bundle == " " || sequence.empty() || sequence == " ") return;
    for (tbSampleItems::IconNeed& need : *needs) {
        if (need.bundle == bundle && need.sequence == sequence) {
            if (frames > need.frames) need.frames = frames;
            return;
        }
    }
    needs->push_back({bundle, sequence, frames});
}

}  // namespace

namespace tbSampleItems {

std::vector<IconNeed> IconNeeds() {
    using namespace ItemDefines;
    std::vector<IconNeed> needs;
    for (int32 type = 1; type < kItemTypeCount; ++type) {
        const ItemDefinition& row = Get(type);
        const bool curio = type >= kItem_FirstCurio && type <= kItem_LastCurio;
        Need(&needs, row.iconAnim, row.sequence, curio ? kCurioLevels : (row.frame > 0 ? row.frame : 0) + 1);
    }
    // The sub-weapon icons step through the frames of their slot's row and, for the curios,
    // one frame per upgrade level.
    for (int32 slot = 1; slot < SubWeaponUtil::kSubWeaponCount; ++slot) {
        const ItemDefinition& row = SubWeaponUtil::GetSubWeaponItemData(slot);
        const bool curio = slot >= SubWeaponUtil::kFirstCurioSlot && slot <= SubWeaponUtil::kCaltropsSlot;
        Need(&needs, row.iconAnim, row.sequence, curio ? kCurioLevels : (row.frame > 0 ? row.frame : 0) + 1);
    }
    // The relics' Japanese picture, the curio frame, the decree backdrop and the HUD's frames.
    Need(&needs, Get(kItem_MidasCoin).iconAnim, "JPN", 1);
    Need(&needs, "HUD/devedidRelicIcons.anb", "relicBorderFancy", 1);
    Need(&needs, "HUD/zovaRelicIcons.anb", "decreeEmpty", 1);
    for (const char* sequence : {"itemBorder", "itemBorderSmall", "devoveOverheatIcon"}) {
        Need(&needs, "HUD/HUD.anb", sequence, 1);
    }
    // The inventory's tab icons, cost icons and gear pictures.
    for (const char* sequence : {"magic", "wispDark", "bloodSkull", "bloodSkullFinal"})
        Need(&needs, "HUD/items.anb", sequence, 1);
    // The money icon has a picture of its own (HUD/HUD.anb's coin).
    for (const char* sequence : {"profileMagic", "zovaMagicIcon", "devedidMagicIcon"}) {
        Need(&needs, "HUD/HUD.anb", sequence, 1);
    }
    Need(&needs, "HUD/brakklesArmor.anb", "Default", 1);
    // The gear tab's figure, with the poses of the menu-portrait modes.
    for (uint32 hero = 0; hero < uint32(kPlayerTypeCount); ++hero) {
        for (const char* sequence : {"Default", "lookUp", "shop"})
            Need(&needs, HeroTypeDefs::GetHeroDef(hero).m_armorAnim, sequence, 1);
    }
    return needs;
}

void AddIconSequences(const std::string& bundle, tbAnbBundleWriter* writer, int32 frame) {
    for (const IconNeed& need : IconNeeds()) {
        if (need.bundle != bundle) continue;
        const int32 sequence = writer->AddSequence(need.sequence);
        for (int32 i = 0; i < need.frames; ++i) writer->AddSequenceFrame(sequence, frame, 1.0f);
    }
}

bool IsMadeElsewhere(const std::string& bundle) {
    for (const char* path : kMadeElsewhere) {
        if (bundle == path) return true;
    }
    return false;
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    std::vector<std::pair<std::string, std::string>> rows;
    std::set<std::string> seen;
    auto add = [&](const char* key, const std::string& text) {
        if (HasText(key) && seen.insert(key).second) rows.push_back({key, text});
    };
    // The counted gear texts take the counts the gear menus pass.
    add("gear_health_desc", "Health %i of %i");
    add("gear_magic_desc", "Magic %i of %i");
    add("zova_gear_magic_desc", "Magic %i of %i");
    add("gear_dvk_upgrade_name", "Upgrades");
    add("gear_dvk_upgrade_desc", "Health %i, magic %i, %i potions");
    add("gear_zvk_upgrade_name", "Upgrades");
    add("gear_zvk_upgrade_desc", "Health %i, magic %i");
    add("gear_songscroll_name", "Song scrolls");
    add("gear_songscroll_desc", "%i of %i given, %i to give");
    add("gear_dvk_songscroll_name", "Song scrolls");
    add("gear_dvk_songscroll_desc", "%i of %i given, %i to give");
    add("gear_mealticket_name", "Meal tickets");
    add("gear_mealticket_desc", "%i held");
    add("gear_ddvk_locket_name", "Locket");
    add("gear_ddvk_locket_desc", "%i of %i pieces");
    for (const char* coin : {"gear_dvk_coin", "gear_ddvk_skull", "gear_zvk_coin"}) {
        add((std::string(coin) + "_name").c_str(), "Coins");
        add((std::string(coin) + "_desc").c_str(), "%i of %i, here %i of %i");
    }
    add("gear_ddvk_will_name", "Will");
    add("gear_ddvk_will_desc", "Will %i of %i");
    add("gear_ddvk_darkness_name", "Darkness");
    add("gear_ddvk_darkness_desc", "Darkness %i, %i");
    add("relic_ddvk_skeleton_desc_lvl1_alt", "Calls a skeleton.");
    add("armor_zvk_magic_desc_ngplus", "Armour, again.");
    for (int32 type = 1; type < ItemDefines::kItemTypeCount; ++type) {
        const ItemDefinition& row = ItemDefines::Get(type);
        const std::string name = tbSampleWords::Spaced(row.name);
        add(row.nameKey, name);
        add(row.descriptionKey, "About the " + name + ".");
        add(row.promptKey, "Use the " + name);
    }
    return rows;
}

bool Write(const std::string& folder, std::string* error) {
    std::map<std::string, std::vector<IconNeed>> bundles;
    for (const IconNeed& need : IconNeeds()) {
        if (!IsMadeElsewhere(need.bundle)) bundles[need.bundle].push_back(need);
    }
    for (const IconNeed& need : kBattleEffectNeeds) {
        std::vector<IconNeed>& needs = bundles[need.bundle];
        bool known = false;
        for (const IconNeed& had : needs) known |= had.sequence == need.sequence;
        if (!known) needs.push_back(need);
    }
    for (const SparkleNeed& need : kSparkleNeeds) bundles[need.bundle];
    for (const auto& entry : bundles) {
        const std::string& path = entry.first;
        const uint32 colour = ColourFor(path);
        Writer w;
        // The numbered squares are shared by the bundle's sequences, except that each curio gets
        // a colour of its own, so that a shop offering several shows them apart.
        std::map<uint32, std::vector<int32>> numberedByColour;
        for (const IconNeed& need : entry.second) {
            const uint32 squareColour =
                IsCurioSequence(path, need.sequence) ? ColourFor(path + ":" + need.sequence) : colour;
            std::vector<int32>& numbered = numberedByColour[squareColour];
            const int32 sequence = w.AddSequence(need.sequence);
            const bool frame = need.sequence == "relicBorderFancy";
            const bool japanese = need.sequence == "JPN";
            for (int32 i = 0; i < need.frames; ++i) {
                int32 index;
                if (frame) {
                    const Writer::Picture border = Border(colour);
                    index = w.AddFrame(border, -border.width * 0.5f, -border.height * 0.5f);
                } else if (japanese) {
                    index = w.AddFrame(NumberedSquare(0xFF2020C0u, i), -kSquare * 0.5f, -kSquare * 0.5f);
                } else {
                    while (int32(numbered.size()) <= i) {
                        numbered.push_back(w.AddFrame(NumberedSquare(squareColour, int32(numbered.size())),
                                                      -kSquare * 0.5f, -kSquare * 0.5f));
                    }
                    index = numbered[size_t(i)];
                }
                w.AddSequenceFrame(sequence, index, 1.0f);
            }
        }
        for (const SparkleNeed& need : kSparkleNeeds) {
            if (path == need.bundle) AddSparkle(&w, need);
        }
        tbSampleDebris::AddPieces(w, path);
        if (!tbToolFiles::MakeDirsFor(folder + "/" + path, error) ||
            !tbToolFiles::Write(folder + "/" + path, w.Build(), error))
            return false;
    }
    return true;
}

}  // namespace tbSampleItems
