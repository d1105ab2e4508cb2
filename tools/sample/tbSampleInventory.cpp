#include "tbSampleInventory.h"

#include "tbAnbBundleWriter.h"
#include "tbMenuLayoutWriter.h"
#include "tbToolFiles.h"

namespace {

using Item = tbMenuLayoutWriter::Item;
using Page = tbMenuLayoutWriter::Page;
using Writer = tbAnbBundleWriter;

constexpr int32 kWindowStyle = 2;
constexpr const char* kZovaBundle = "menus/inventoryZova.anb";

/// Ids of the items the inventory finds by id rather than by name.
enum : uint32 {
    kId_Background = 1,
    kId_Window = 2,
    kId_Title = 3,
    kId_Description = 4,
    kId_Cost = 5,
    kId_CostIcon = 6,
    kId_TabLeft = 7,
    kId_TabRight = 8,
    kId_TabButton = 9,
    kId_Count = 10,
    kId_RowPage = 11,
    kId_CurioIcon = 40,
    kId_CurioText = 41,
    kId_Hint = 44,
    kId_ExtraHint = 45,
    kId_TabRelics = 52,
    kId_TabCards = 53,
    kId_TabGear = 54,
};

Item Text(const char* name, uint32 id, const char* text, f32 x, f32 y) {
    Item item;
    item.name = name;
    item.id = id;
    item.text = text;
    item.x = x * 10.0f;
    item.y = y * 10.0f;
    return item;
}

Item Anim(const char* name, uint32 id, const char* path, const char* sequence, f32 x, f32 y, f32 z) {
    Item item;
    item.name = name;
    item.id = id;
    item.animPath = path;
    item.animName = sequence;
    item.x = x * 10.0f;
    item.y = y * 10.0f;
    item.z = z;
    return item;
}

/// The texts every page shows: the selected item's name and description.
std::vector<Item> PageTexts() {
    return {Text("item_title", kId_Title, " ", -10.0f, 7.6f),
            Text("item_description", kId_Description, " ", -10.0f, 6.4f)};
}

/// A grid page: its texts, the cost with its icon and the page's tab hints.
Page GridPage(const char* name) {
    Page page{name, PageTexts()};
    page.items.push_back(Text("magic_cost", kId_Cost, "8", 9.0f, -6.0f));
    page.items.push_back(Anim("magic_icon", kId_CostIcon, "HUD/HUD.anb", "profileMagic", 8.2f, -6.4f, 0.0f));
    page.items.push_back(Text("tab_left", kId_TabLeft, "tab_items", -10.0f, -8.4f));
    page.items.push_back(Text("tab_right", kId_TabRight, "tab_gear", 6.0f, -8.4f));
    page.items.push_back(Text("tab_button", kId_TabButton, "tab_hint", -2.0f, -8.4f));
    return page;
}

std::vector<Page> InventoryPages() {
    Item window;
    window.name = "window";
    window.id = kId_Window;
    window.frameStyle = kWindowStyle;
    window.width = 26.0f;
    window.height = 14.0f;
    window.z = 10.0f;
    window.flags = 3;
    Page base{
        "base",
        {Anim("menuBG", kId_Background, tbSampleInventory::kBackgroundPath, "background", 0.0f, 0.0f, 5.0f), window}};

    Page curioUpgrade{
        "curio_upgrade",
        {Anim("curio_upgrade_icon", kId_CurioIcon, "HUD/HUD.anb", "devedidMagicIcon", -10.0f, -4.6f, 0.0f),
         Text("curio_upgrade_text", kId_CurioText, " ", -9.0f, -4.6f)}};

    Page gear{"gear", PageTexts()};
    gear.items.push_back(Text("tab_left", kId_TabLeft, "tab_items", -10.0f, -8.4f));
    gear.items.push_back(Text("tab_right", kId_TabRight, "tab_gear", 6.0f, -8.4f));
    gear.items.push_back(Text("tab_button", kId_TabButton, "tab_hint", -2.0f, -8.4f));

    Page alchemy{"alchemy", PageTexts()};
    alchemy.items.push_back(Text("item_count", kId_Count, "0", -4.0f, 1.0f));
    alchemy.items.push_back(Text("tab_button", kId_TabButton, "tab_hint", -2.0f, -8.4f));

    Page buttonBar{"button_bar",
                   {Text("hint_line", kId_Hint, "confirm_button_a", -2.0f, -9.6f),
                    Text("extra_hint", kId_ExtraHint, "zova_weapon_details", 2.0f, -9.6f)}};
    // The king's three tabs lead to one another sideways.
    Item relicsTab = Anim("tab_relics", kId_TabRelics, kZovaBundle, "tab", -6.0f, 10.0f, 0.0f);
    Item cardsTab = Anim("tab_cards", kId_TabCards, kZovaBundle, "tab", 0.0f, 10.0f, 0.0f);
    Item gearTab = Anim("tab_gear", kId_TabGear, kZovaBundle, "tab", 6.0f, 10.0f, 0.0f);
    relicsTab.left = kId_TabGear, relicsTab.right = kId_TabCards;
    cardsTab.left = kId_TabRelics, cardsTab.right = kId_TabGear;
    gearTab.left = kId_TabCards, gearTab.right = kId_TabRelics;
    Page tabBar{"tab_bar", {relicsTab, cardsTab, gearTab}};

    return {base,
            GridPage("relics"),
            GridPage("curio"),
            curioUpgrade,
            GridPage("heirlooms"),
            alchemy,
            gear,
            Page{"gear_details", {Text("gear_details_text", 12, " ", -10.0f, -6.0f)}},
            Page{"cards", PageTexts()},
            buttonBar,
            tabBar,
            Page{"single_row", {Anim("row_art", kId_RowPage, kZovaBundle, "singleRow", 0.0f, 0.0f, 3.0f)}},
            Page{"double_row", {Anim("row_art", kId_RowPage, kZovaBundle, "doubleRow", 0.0f, 0.0f, 3.0f)}},
            Page{"double_row_thin", {Anim("row_art", kId_RowPage, kZovaBundle, "doubleRowThin", 0.0f, 0.0f, 3.0f)}}};
}

/// The window's backdrop: frame 0 behind the relic grids, frame 1 behind the gear row.
std::vector<uint8> BackgroundBundle() {
    Writer w;
    const int32 s = w.AddSequence("background");
    w.AddSequenceFrame(s, w.AddFrame(Writer::SolidPicture(200, 120, 0xff301810u), -100.0f, -60.0f), 1.0f);
    w.AddSequenceFrame(s, w.AddFrame(Writer::SolidPicture(200, 120, 0xff183010u), -100.0f, -60.0f), 1.0f);
    return w.Build();
}

/// The cheat cards' pictures the cards page lays over its cheat cells.
std::vector<uint8> CheaterBundle() {
    Writer w;
    uint32 shade = 0x60;
    for (const char* name : {"oneTurnHand", "allGemsFlip", "bumkelTransmute"}) {
        w.AddSequenceFrame(w.AddSequence(name),
                           w.AddFrame(Writer::SolidPicture(12, 16, 0xff000000u | (shade << 8) | 0xc0u), -6.0f, -8.0f),
                           1.0f);
        shade += 0x40;
    }
    return w.Build();
}

bool WriteLayout(const std::string& path, std::string* error) {
    tbMenuLayoutWriter writer;
    for (const Page& page : InventoryPages()) {
        if (!writer.AddPage(page, error)) return false;
    }
    return tbToolFiles::Write(path, writer.Build(), error);
}

}  // namespace

namespace tbSampleInventory {

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/menus", error) && tbToolFiles::MakeDirs(folder + "/cards", error) &&
           WriteLayout(folder + "/" + kLayoutPath, error) &&
           tbToolFiles::Write(folder + "/" + kBackgroundPath, BackgroundBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kCheaterPath, CheaterBundle(), error);
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    std::vector<std::pair<std::string, std::string>> rows = {
        {"tab_items", "Relics"},
        {"tab_gear", "Gear"},
        {"tab_alchemy", "Alchemy"},
        {"tab_curios", "Curios"},
        {"tab_heirlooms", "Heirlooms"},
        {"card_menutab_name", "Cards"},
        {"tab_hint", "L / R: page"},
        {"hud_dvk_info", "Info"},
        {"confirm_button_a", "Confirm"},
        {"carddeckbuilder_action", "Edit the deck"},
        {"zova_weapon_details", "Details"},
    };
    const char* curios[] = {"sickle",  "wheel",   "claw",  "healing", "lantern", "mirror",
                            "rebound", "feather", "blink", "time",    "skeleton"};
    for (const char* curio : curios) {
        rows.push_back(
            {std::string("relic_ddvk_") + curio + "_desc_lvl2", std::string("The ") + curio + ", stronger."});
    }
    return rows;
}

}  // namespace tbSampleInventory
