#include "npc/CardPourBehavior.h"

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr f32 kCardPourOffsetX = -4.2f, kCardPourOffsetY = 2.8f;

}  // namespace

CardPourBehavior::CardPourBehavior(const Context& context) : NPCBehavior(context) {
    const int32 offset = context.spawnPoint ? context.spawnPoint->GetPropertyInt("offset", 0) : 0;
    if (offset != 0 && context.anim) context.anim->SetFrame(offset);
}

CardPourBehavior::~CardPourBehavior() = default;

void CardPourBehavior::Update(float dt) {
    (void)dt;
    tbAnimComponent* anim = m_context.anim;
    NPCEntity* npc = m_context.npc;
    if (!anim || !npc || !anim->HasFrameChanged() || !anim->GetBoolNode("pour", false)) return;
    const tbVector3 at = npc->GetPosition() + tbVector3(npc->ApplyFacing(kCardPourOffsetX), kCardPourOffsetY, 0.0f);
    DebrisEffect::SpawnPour(m_context.env, at, npc->ApplyFacing(-1.0f));
}
