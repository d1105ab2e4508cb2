#include "menus/AlchemyShowcase.h"

#include "anim/tbAnimComponent.h"
#include "framework/MenuAnim.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"

namespace {
constexpr int32 kFirstPalette = 279;
}  // namespace

AlchemyShowcase::AlchemyShowcase(tbRenderPass* pass, const tbVector3& position) {
    m_casing = new tbAnimComponent(pass);
    if (MenuAnim::Load(m_casing, kBundle)) m_casing->PlaySequence("caseBounce", -1, 0.0f);
    MenuAnim::SetPalette(m_casing, kFirstPalette);
    m_casing->SetPosition(position);
    AddComponent(m_casing, true);
    m_fuse = new tbAnimComponent(pass);
    if (MenuAnim::Load(m_fuse, kBundle)) m_fuse->PlaySequence("fuseStandard", -1, 0.0f);
    m_fuse->SetPosition(position - tbVector3(0.0f, 0.0f, 0.01f));
    AddComponent(m_fuse, true);
}

const char* AlchemyShowcase::CasingSequence(uint32 casing) {
    switch (casing) {
        case 71: return "caseFloat";
        case 72: return "caseLob";
        case 73: return "caseOrbit";
        case 74: return "caseDrop";
        case 75: return "caseWire";
        default: return "caseBounce";
    }
}

const char* AlchemyShowcase::FuseSequence(uint32 fuse) {
    switch (fuse) {
        case 77: return "fuseLong";
        case 78: return "fuseQuick";
        case 79: return "fuseImpact";
        case 80: return "fuseRemote";
        case 81: return "fuseSticky";
        default: return "fuseStandard";
    }
}

int32 AlchemyShowcase::PowderPalette(uint32 powder) { return powder >= 83 && powder <= 87 ? int32(powder) + 198 : 280; }

void AlchemyShowcase::Refresh() {
    const SaveData& slot = SaveManager::GetSaveSlot();
    m_casing->PlaySequence(CasingSequence(slot.rPlayerEquipment[0]), -1, 1.0f);
    m_palette = PowderPalette(slot.rPlayerEquipment[1]);
    MenuAnim::SetPalette(m_casing, m_palette);
    m_fuse->PlaySequence(FuseSequence(slot.rPlayerEquipment[2]), -1, 1.0f);
}

void AlchemyShowcase::SetVisible(bool visible) {
    m_casing->SetVisible(visible);
    m_fuse->SetVisible(visible);
}
