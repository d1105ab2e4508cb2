#include "menus/MenuLayout.h"

#include "core/tbAssert.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTableFormat.h"
#include "ui/tbMenuManager.h"

namespace MenuLayout {

void Open(tbMenuManager* menu, const char* owner, const char* layout, const char* strings) {
    const bool haveStrings = tbStringTableFormat::GetCache().Find(strings) || tbFileReader::IsAvailable(strings);
    if (haveStrings && tbFileReader::IsAvailable(layout)) {
        menu->SetLayout(layout, strings);
        return;
    }
    if (haveStrings) menu->LoadStringTable(strings);
    tbLog("%s: no \"%s\" or \"%s\" in the data; the menu has no pages\n", owner, layout, strings);
}

void LoadPage(tbMenuManager* menu, const char* page) {
    if (menu->GetLayout()) menu->LoadPage(page);
}

}  // namespace MenuLayout
