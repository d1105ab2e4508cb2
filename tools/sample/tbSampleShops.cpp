#include "tbSampleShops.h"

#include <cstdio>
#include <string>

#include "menus/RelicUpgradeMenu.h"
#include "tbMenuLayoutWriter.h"
#include "tbSampleSongs.h"
#include "tbToolFiles.h"

namespace {

using Item = tbMenuLayoutWriter::Item;
using Page = tbMenuLayoutWriter::Page;

constexpr int32 ktbSampleShopsFrameStyle = 2;
constexpr uint32 kFlag_TileData = 0;

/// Layout x and y are tenths of a world unit; the menu reads z in world units, smaller in front.
Item tbSampleShopsAt(const std::string& name, f32 x, f32 y, f32 z) {
    Item item;
    item.name = name;
    item.x = x * 10.0f;
    item.y = y * 10.0f;
    item.z = z;
    return item;
}

Item tbSampleShopsWindow(const std::string& name, f32 x, f32 y, int32 width, int32 height) {
    Item item = tbSampleShopsAt(name, x, y, 10.0f);
    item.frameStyle = ktbSampleShopsFrameStyle;
    item.width = f32(width);
    item.height = f32(height);
    item.frameTileData = 1;
    item.flags = kFlag_TileData;
    return item;
}

/// A text the menu fills in later: it starts blank.
Item tbSampleShopsText(const std::string& name, f32 x, f32 y, const std::string& text = " ") {
    Item item = tbSampleShopsAt(name, x, y, 2.0f);
    item.text = text;
    return item;
}

/// The four windows every shop opens: the goods, the merchant and money, the good's texts and
/// the bottom bar the message and trade use.
Page Windows() {
    return Page{
        "base",
        {tbSampleShopsWindow("window1", -11.6f, 12.0f, 14, 9), tbSampleShopsWindow("window2", -20.0f, 12.0f, 5, 9),
         tbSampleShopsWindow("window3", 3.6f, 12.0f, 12, 9), tbSampleShopsWindow("window4", 3.6f, 2.6f, 12, 3),
         tbSampleShopsText("item_title", 4.4f, 10.8f), tbSampleShopsText("item_description", 4.4f, 8.0f),
         tbSampleShopsText("message", 4.4f, 10.8f), tbSampleShopsText("trade", 4.4f, 1.8f)}};
}

std::vector<Page> ShopPages() { return {Windows()}; }

/// The general shop also lays out the song sheet that song-collecting NPCs open.
std::vector<Page> GeneralShopPages() {
    std::vector<Page> pages = ShopPages();
    // The general shops' keys, named as the other menus name theirs, at the foot of the bottom bar.
    pages[0].items.push_back(tbSampleShopsText("info_keys", 4.4f, 0.8f, "shop_keys_info"));
    for (const Page& page : tbSampleSongs::SongSheetPages()) pages.push_back(page);
    return pages;
}

std::vector<Page> RelicUpgradePages() {
    Page base{
        "base",
        {tbSampleShopsWindow("window1", -11.6f, 12.0f, 10, 9), tbSampleShopsWindow("window2", -20.0f, 12.0f, 5, 9),
         tbSampleShopsWindow("window3", 3.6f, 12.0f, 12, 9), tbSampleShopsWindow("window4", 3.6f, 2.6f, 12, 3)}};
    Page selection{"selection",
                   {tbSampleShopsText("item_title", 4.4f, 10.8f), tbSampleShopsText("item_description", 4.4f, 8.4f),
                    tbSampleShopsText("upgrade_label", 4.4f, 5.2f, "shop_upgrade_label"),
                    tbSampleShopsText("upgrade_description", 4.4f, 4.4f), tbSampleShopsText("message", 4.4f, 10.8f)}};
    return {base, selection};
}

/// The two-player card menu: a title bar, the rows' window (the one that opens row by row),
/// the bottom bar, and a window behind each player's portrait in the player's side colour.
/// Rows 12 to 15 are the two decks, the board and the theme; each text stands on its row.
std::vector<Page> CardMultiplayerPages() {
    Page base{
        "base",
        {tbSampleShopsWindow("window1", -16.0f, 11.6f, 20, 2), tbSampleShopsWindow("window2", -10.4f, 8.0f, 17, 10),
         tbSampleShopsWindow("window3", -16.0f, -8.8f, 20, 2), tbSampleShopsWindow("window4", -16.0f, 7.2f, 3, 3),
         tbSampleShopsWindow("window5", -16.0f, 2.4f, 3, 3)}};
    constexpr uint32 kFirstRow = 12, kLastRow = 15;
    constexpr f32 kRowY[] = {4.8f, 0.0f, -2.8f, -5.2f};
    Page options{"options", {}};
    for (uint32 id = kFirstRow; id <= kLastRow; ++id) {
        Item row = tbSampleShopsAt("row" + std::to_string(id), 3.2f, kRowY[id - kFirstRow], 2.0f);
        row.id = id;
        row.up = id == kFirstRow ? kLastRow : id - 1;
        row.down = id == kLastRow ? kFirstRow : id + 1;
        options.items.push_back(row);
    }
    const char* const texts[] = {"p1name", "p2name", "board", "theme"};
    for (int32 i = 0; i < 4; ++i) options.items.push_back(tbSampleShopsText(texts[i], -8.8f, kRowY[i] + 0.4f));
    for (const Item& item :
         {tbSampleShopsAt("p1portrait", -13.6f, 4.8f, 2.0f), tbSampleShopsAt("p2portrait", -13.6f, 0.0f, 2.0f),
          tbSampleShopsText("title", -14.4f, 10.8f, "cardMultiplayer_title"),
          tbSampleShopsText("info_play", -14.4f, -9.6f, "cardMultiplayer_play"),
          tbSampleShopsText("info_exit", -4.0f, -9.6f, "cardMultiplayer_exit"),
          tbSampleShopsText("info_deck", 5.6f, -9.6f)})
        options.items.push_back(item);
    return {base, options};
}

bool tbSampleShopsWriteLayout(const std::string& path, const std::vector<Page>& pages, std::string* error) {
    tbMenuLayoutWriter writer;
    for (const Page& page : pages) {
        if (!writer.AddPage(page, error)) return false;
    }
    return tbToolFiles::Write(path, writer.Build(), error);
}

}  // namespace

namespace tbSampleShops {

bool Write(const std::string& folder, std::string* error) {
    return tbSampleShopsWriteLayout(folder + "/menus/shop.mnb", GeneralShopPages(), error) &&
           tbSampleShopsWriteLayout(folder + "/menus/cardShop.mnb", ShopPages(), error) &&
           tbSampleShopsWriteLayout(folder + "/menus/cardMultiplayer.mnb", CardMultiplayerPages(), error) &&
           tbSampleShopsWriteLayout(folder + "/menus/recipeShop.mnb", ShopPages(), error) &&
           tbSampleShopsWriteLayout(folder + "/menus/relicUpgradeShop.mnb", RelicUpgradePages(), error);
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    std::vector<std::pair<std::string, std::string>> rows = {
        // Messages.
        {"shop_nofunds", "You need more gold."},
        {"shop_inventoryfull", "You cannot carry more."},
        {"shop_inventoryfull_decree", "No room for another decree."},
        {"shop_equipped", "You are wearing that."},
        {"shop_purchase", "Thank you!"},
        {"shop_purchase_armor", "It suits you."},
        {"shop_purchase_vevavuzu", "Drink it well."},
        {"shop_purchase_decree", "By decree!"},
        {"shop_purchase_recipe_1", "A fine recipe."},
        {"shop_purchase_recipe_2", "Mix it with care."},
        {"shop_purchase_recipe_3", "Boom, I hope."},
        {"shop_purchase_recipe_max", "You know every recipe."},
        {"shop_noscrolls", "Bring me song scrolls."},
        {"shop_nocoins", "You need more coins."},
        {"shop_noskulls", "You need more gold skulls. Look about the tower and its stages."},
        {"shop_norelic", "Bring me the relic first."},
        {"shop_nofunds_curio", "You need more gold for that upgrade."},
        {"shop_nofunds_crown", "You need more crowns."},
        {"card_mystery_2_lock", "Locked for now."},
        {"card_mystery_3_lock", "Locked for now."},
        {"card_mystery_4_lock", "Locked for now."},
        // Entries, labels and layout texts.
        {"shop_exit_icon", "EXIT"},
        {"shop_label_new", "NEW"},
        {"shop_label_buy", "Buy"},
        {"shop_label_cheat", "Cheat"},
        {"shop_label_reclaim", "Reclaim"},
        {"cardshop_owner", "Select: who holds it"},
        {"cardshop_card", "Select: the card"},
        // The two-player card menu's places and hint.
        {"deck_info_crystal_location", "PLACE:"},
        {"zova_w2_card_1", "SEA CARD HOUSE"},
        {"zova_w3_card_1", "SNOW CARD HOUSE"},
        {"zova_w4_card_1", "SKY CARD HOUSE"},
        {"cardBattleTheme_cardia", "CROWN HALL"},
        {"info_deck", "Select: edit"},
        {"cardMultiplayer_title", "FREE CARD DUEL"},
        {"cardMultiplayer_play", "Start: play"},
        {"cardMultiplayer_exit", "Back: leave"},
        {"shop_trade_label", "Trade for"},
        {"shop_keys_info", "<b menuaction=selectMenu></b> Buy   <b menuaction=cancelMenu></b> Leave"},
        {"shop_upgrade_label", "Upgrade"},
        {"upgradeShop_split", "%s: %s"},
        {"ddvk_shop_trunc", "Curios..."},
        {"shop_label_case", "CASE"},
        {"shop_label_powder", "POWDER"},
        {"shop_label_fuse", "FUSE"},
        {"shop_label_burst", "BURST"},
        {"shop_category_case", "Casing"},
        {"shop_category_powder", "Powder"},
        {"shop_category_fuse", "Fuse"},
        {"shop_category_burst", "Burst"},
        // The item information prompt.
        // Without the relic input option a relic is used with up and attack; with it, by its own button.
        {"iteminfo_use", "Hold up and press <b action=buttonB></b> to use it."},
        {"iteminfo_use_alt", "Press <b action=buttonC></b> to use it."},
        {"decree_out_of_room", "There was no room for it."},
        {"relic_dvk_trash_desc", "Not of use to an alchemist."},
        {"deck_cardsReclaimedTitle", "Cards reclaimed"},
        {"deck_addToReminder", "Added to your cards."},
        {"deck_addMultiReminder", "Added to your cards."},
        {"card_menu_edit", "Edit deck"},
        {"card_menu_confirm", "OK"},
    };
    for (int32 slot = RelicUpgradeMenu::kFirstCurioSlot; slot <= RelicUpgradeMenu::kLastCurioSlot; ++slot) {
        for (int32 level = 1; level <= 2; ++level) {
            char key[64];
            std::snprintf(key, sizeof(key), RelicUpgradeMenu::GetLevelKey(slot), level);
            rows.push_back({key, level == 1 ? "First level." : "Second level: stronger."});
        }
    }
    return rows;
}

}  // namespace tbSampleShops
