#include "menus/RelicInputOption.h"

#include "anim/tbAnimComponent.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/SaveRecord.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "input/tbInput.h"
#include "menus/BindActionTable.h"

namespace {
constexpr uint32 kRelicInputOptionHeroCount = uint32(HeroTypeDefs::kHeroTypeCount);
constexpr f32 kIndent = 3.0f;

int32 RelicInputOptionLanguage() { return tbPlatform::GetInstance().GetLanguage(); }

int32 InitialIndex(uint32 hero) {
    return hero < kRelicInputOptionHeroCount && (g_saveRecord.uRelicInputType & (1u << hero)) ? 1 : 0;
}
}  // namespace

RelicInputOption::RelicInputOption(tbMenuManager* menu, uint32 actionId, uint32 heroType, const tbVector3& at,
                                   tbRenderPass* arrowPass)
    : OptionMenuObject(
          menu, {actionId, LabelKey(heroType), kType_UseOption, tbVector3(at.x + kIndent, at.y, at.z), arrowPass},
          InitialIndex(heroType)),
      m_hero(heroType) {
    if (tbTextComponent* label = GetLabel()) label->SetColor(HeroTypeDefs::GetLabelColor(heroType));
    const int32 language = RelicInputOptionLanguage();
    SetValueTextX(language == kLanguage_French ? 7.2f : language == kLanguage_Korean ? 5.0f : 8.2f);
    const f32 d = language == kLanguage_Korean                                                          ? -0.2f
                  : language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional ? -0.4f
                                                                                                        : 0.0f;
    m_icon = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(m_icon, HeroTypeDefs::GetIconAnim(heroType))) {
        m_icon->PlaySequence("idle", 1, 0.0f, true);
        m_icon->SetFrame(0);
    }
    m_icon->SetPosition(tbVector3(at.x + 0.8f, at.y - 1.0f + d, at.z));
    AddComponent(m_icon, true);
}

// The first hero reads the general label; the others their own.
const char* RelicInputOption::LabelKey(uint32 heroType) { return HeroTypeDefs::GetLabelKey(heroType); }

void RelicInputOption::OnValueChanged() {
    if (m_hero >= kRelicInputOptionHeroCount) return;
    if (GetIndex() != 0) {
        g_saveRecord.uRelicInputType |= 1u << m_hero;
    } else {
        g_saveRecord.uRelicInputType &= ~(1u << m_hero);
    }
    if (g_saveRecord.uRelicInputType != 0) {
        const uint32 ids[] = {BindActionTable::kBindId_SubWeapon};
        ResolveForPlayers(ids, 1);
    }
}

void RelicInputOption::ResolveForPlayers(const uint32* bindIds, int32 count) {
    if (!tbInput::Exists()) return;
    tbController* first = tbInput::GetControllerForPlayer(0);
    tbController* second = tbInput::GetControllerForPlayer(1);
    tbController* players[] = {first, second != first ? second : nullptr};
    for (tbController* controller : players) {
        if (!controller) continue;
        for (bool keyboard : {false, true})
            for (int32 i = 0; i < count; ++i)
                BindActionTable::ResolveBindingConflicts(keyboard, controller, bindIds[i]);
    }
}
