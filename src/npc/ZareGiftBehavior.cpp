#include "npc/ZareGiftBehavior.h"

#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "player/Player.h"

namespace {

Player* ZareGiftFirstPlayer() {
    return PlayerUtil::GetPlayerCount() > 0 ? dynamic_cast<Player*>(PlayerUtil::GetPlayer(0)) : nullptr;
}

}  // namespace

ZareGiftBehavior::ZareGiftBehavior(const Context& context) : NPCBehavior(context) {
    SetKey("ZaresGift_01");
    if (const Player* hero = ZareGiftFirstPlayer()) m_lastArmor = uint8(hero->GetArmor());
    SelectDialogue();
}

void ZareGiftBehavior::SelectDialogue() {
    Player* hero = ZareGiftFirstPlayer();
    if (!hero) return;
    if (g_saveSlot.uDialogueFlags & kDialogue_Offered) {
        if (hero->GetArmor() == kGauntletArmor) {
            SetKey("ZaresGift_07");
        } else {
            SetKey((g_saveSlot.uArmorCollected & kLaterArmors) ? "ZaresGift_11" : "ZaresGift_04");
        }
        return;
    }
    g_saveSlot.uDialogueFlags |= kDialogue_Offered;
    const tbVector3 at = hero->GetPosition();
    const tbVector3 spot(GetNPC()->GetPosition().x + kCallX, at.y, at.z);
    hero->SetPosition(spot, false);
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* other = PlayerUtil::GetPlayerActive(i);
        if (!other || other == static_cast<gkEnvPlayer*>(hero)) continue;
        tbVector3 offset;
        PlayerUtil::GetPlayerSlotOffset(&offset, other, kCallSpacing, 0);
        other->SetPosition(spot + offset, false);
    }
    GetNPCComponent()->m_autoTalk = true;
    m_introPending = 1;
}

void ZareGiftBehavior::Update(float dt) {
    (void)dt;
    const bool talking = GetNPCComponent()->IsTalking();
    if (m_introPending && talking) {
        m_talkSeen = 1;
        m_introPending = 0;
    }
    const Player* hero = ZareGiftFirstPlayer();
    const bool armorChanged = hero && hero->GetArmor() != int32(m_lastArmor);
    if (!armorChanged && !(m_talkSeen && !talking)) return;
    SelectDialogue();
    if (hero) m_lastArmor = uint8(hero->GetArmor());
    m_talkSeen = 0;
}
