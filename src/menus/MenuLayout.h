#pragma once

class tbMenuManager;

/// Opening a menu's layout when the data may lack it: a missing layout or text table is
/// reported once and leaves the menu without pages, and pages are asked for only of a menu
/// that has its layout.
namespace MenuLayout {

/// Sets `layout` with `strings` on the menu; `owner` names the menu in the log line.
void Open(tbMenuManager* menu, const char* owner, const char* layout, const char* strings);
/// Loads `page` when the menu has its layout; nothing otherwise.
void LoadPage(tbMenuManager* menu, const char* page);

}  // namespace MenuLayout
