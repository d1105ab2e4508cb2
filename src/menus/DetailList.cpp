#include "menus/DetailList.h"

#include "menus/ItemIcon.h"
#include "scene/tbComponentContainer.h"
#include "text/tbTextComponent.h"

void DetailList::Clear(tbComponentContainer& owner) {
    for (ItemIcon*& icon : icons) {
        if (!icon) continue;
        owner.RemoveComponent(icon);
        delete icon;
        icon = nullptr;
    }
    for (tbTextComponent*& text : texts) {
        if (!text) continue;
        owner.RemoveComponent(text);
        delete text;
        text = nullptr;
    }
}

void DetailList::Hide() {
    for (ItemIcon* icon : icons) {
        if (icon) icon->SetVisible(false);
    }
    for (tbTextComponent* text : texts) {
        if (text) text->SetVisible(false);
    }
}

int32 DetailList::CountIcons() const {
    int32 n = 0;
    for (const ItemIcon* icon : icons) n += icon ? 1 : 0;
    return n;
}
