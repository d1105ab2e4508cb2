#include "ui/tbDevMenuLine.h"

#include "render/tbRenderPass.h"
#include "ui/tbDevMenu.h"

tbDevMenuLine::tbDevMenuLine(tbDevMenu* menu, tbDevMenuPage* parent, const char* name)
    : m_id(tbDevMenu::NextLineId()), m_menu(menu), m_parent(parent) {
    m_text.Init(tbTextDef(&passHud, kFont).Content(name));
    // State names are not translated.
    m_text.SetFollowLanguage(false);
}

tbDevMenuLine::~tbDevMenuLine() {}

void tbDevMenuLine::Update(float dt) { m_text.Update(dt); }

void tbDevMenuLine::Show(const tbVector3& position, bool active, uint32 colour) {
    if (m_active != active) m_text.SetVisible(active);
    m_active = active;
    m_position = position;
    m_text.SetColor(colour);
    m_text.SetPosition(position);
}
