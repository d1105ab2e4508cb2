#include "npc/TilmalShopBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "math/tbRandom.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "menus/ShopCatalogue.h"
#include "menus/ShopMenu.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kTilmalFallingSpeed = -4.0f;
constexpr f32 kTilmalTurnMin = 0.1f, kTilmalTurnMax = 0.2f;
constexpr f32 kTilmalLookHeight = 12.0f, kTilmalLookMargin = -9.6f;
constexpr tbVector3 kTilmalLeap(8.0f, 20.0f, 0.0f);
constexpr f32 kTilmalLeapDepth = -4.0f;

}  // namespace

TilmalShopBehavior::TilmalShopBehavior(const Context& context) : NPCBehavior(context) {
    SelectBanter();
    UpdatePose();
    m_mode = tbGameFlow::GetState() == kFlybyState ? kMode_RunningAbout : kMode_Standing;
    if (context.npc) m_home = context.npc->GetPosition();
}

bool TilmalShopBehavior::HasNewStock() {
    for (int32 i = 0; i < ShopCatalogue::kUpgradeStageCount; ++i) {
        const ShopCatalogue::UpgradeStageDef& entry = ShopCatalogue::GetUpgradeStage(i);
        const bool bought = (g_saveSlot.uMealTicketCollected & (1u << uint32(entry.upgradeNumber % 32))) != 0;
        const bool onSale = g_saveSlot.uGameCompleteCount > 0 || gkEnv::IsStageCleared(entry.stage);
        if (onSale && !bought) return true;
    }
    return false;
}

void TilmalShopBehavior::SelectBanter() const {
    SetKey((g_saveSlot.uDialogueFlags & kIntroduced) ? "banterTilmalShop_01" : "banterTilmalIntro_01");
}

void TilmalShopBehavior::UpdatePose() const {
    NPCEntity* npc = GetNPC();
    if (!npc) return;
    const bool excited = g_saveSlot.uGameCompleteCount == 0 && HasNewStock();
    npc->PlaySequence(excited ? "excited" : "idle", -1);
}

void TilmalShopBehavior::RunAbout(f32 dt) {
    NPCEntity* npc = GetNPC();
    npc->PlaySequence("run", -1, 1.0f, false);
    npc->SetPosition(npc->GetPosition() + tbVector3(npc->ApplyFacing(kRunAboutSpeed * dt), 0.0f, 0.0f));
    m_turnTimer -= dt;
    if (std::fabs(npc->GetPosition().x - m_home.x) > kRunAboutRange || m_turnTimer <= 0.0f) {
        npc->FlipFacing();
        m_turnTimer = tbRandom::Range(kTilmalTurnMin, kTilmalTurnMax);
    }
    const tbGameCamera* camera = m_context.env ? m_context.env->GetGameCamera() : nullptr;
    const tbVector3 look = npc->GetPosition() + tbVector3(0.0f, kTilmalLookHeight, 0.0f);
    if (camera && camera->IsPointOnScreen(look.x, look.y, look.z, kTilmalLookMargin, false)) m_mode = kMode_RunningOff;
}

void TilmalShopBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    if (!npc || npc->IsDestroyPending()) return;
    const f32 half = dt * 0.5f;
    m_velocity += m_acceleration * half;
    npc->SetPosition(npc->GetPosition() + m_velocity * dt);
    m_velocity += m_acceleration * half;
    switch (m_mode) {
        case kMode_Leaping:
            npc->PlaySequence(m_velocity.y <= kTilmalFallingSpeed ? "jumpFall" : "jumpRise", -1, 1.0f, false);
            break;
        case kMode_RunningOff:
            npc->FaceRight();
            npc->SetPosition(npc->GetPosition() + tbVector3(npc->ApplyFacing(kRunOffSpeed * dt), 0.0f, 0.0f));
            if (npc->GetPosition().x > m_home.x + kRunOffDistance) {
                m_velocity = kTilmalLeap;
                m_acceleration.y = kLeapGravity;
                m_mode = kMode_Leaping;
                if (tbAnimComponent* anim = npc->GetAnim()) {
                    tbVector3 offset = anim->GetOffset();
                    offset.z = kTilmalLeapDepth;
                    anim->SetOffset(offset);
                }
            }
            break;
        case kMode_RunningAbout: RunAbout(dt); break;
        default: {
            NPCComponent* component = GetNPCComponent();
            if (component && component->m_talking) {
                m_wasTalking = true;
            } else if (m_wasTalking) {
                m_wasTalking = false;
                const ShopMenu* shop = component ? component->GetShop() : nullptr;
                if (!(g_saveSlot.uDialogueFlags & kBought) && shop && shop->GetPurchasedItem() > 0)
                    g_saveSlot.uDialogueFlags |= kBought;
                g_saveSlot.uDialogueFlags |= kIntroduced;
                SelectBanter();
            }
            break;
        }
    }
}
