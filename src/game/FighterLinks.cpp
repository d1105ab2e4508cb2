#include "game/FighterLinks.h"

#include <new>

#include "bosses/RadarWhip.h"
#include "bosses/RirozudoRuzezeFloatProjectile.h"
#include "fighters/btFighterHooks.h"
#include "math/tbVector3.h"

namespace {

tbActor* FighterLinksCreateBubble(tbEnv* env, const tbVector3& at, f32 direction, f32 floatTime,
                                  void (*release)(void* owner, tbActor* bubble), void* owner) {
    auto* bubble = new (std::nothrow) RirozudoRuzezeFloatProjectile(env, at, direction, floatTime, false, true);
    if (bubble) bubble->SetOwnerCallback(release, owner);
    return bubble;
}

CombatCore* FighterLinksBubbleCore(tbActor* actor) {
    auto* bubble = dynamic_cast<RirozudoRuzezeFloatProjectile*>(actor);
    return bubble && bubble->IsFighterOwned() ? &bubble->GetCombat() : nullptr;
}

tbActor* FighterLinksCreateWhip(tbEnv* env, tbActor* owner, const tbVector3& originOffset) {
    return owner ? new (std::nothrow) RadarWhip(env, &owner->GetTransform(), originOffset, true) : nullptr;
}

void FighterLinksSetWhipTarget(tbActor* whip, bool on, const tbVector3& target) {
    if (auto* w = dynamic_cast<RadarWhip*>(whip)) w->Show(on, target.x, target.y, target.z);
}

void FighterLinksSetWhipOrigin(tbActor* whip, const tbVector3& offset) {
    if (auto* w = dynamic_cast<RadarWhip*>(whip)) w->AnchorOffset() = offset;
}

bool FighterLinksIsWhipHidden(const tbActor* whip) {
    const auto* w = dynamic_cast<const RadarWhip*>(whip);
    return !w || !w->IsShown();
}

}  // namespace

void FighterLinks::Install() {
    btFighterHooks& hooks = btFighterHooks::Get();
    hooks.createBubble = &FighterLinksCreateBubble;
    hooks.getFighterBubbleCore = &FighterLinksBubbleCore;
    hooks.createWhip = &FighterLinksCreateWhip;
    hooks.setWhipTarget = &FighterLinksSetWhipTarget;
    hooks.setWhipOrigin = &FighterLinksSetWhipOrigin;
    hooks.isWhipHidden = &FighterLinksIsWhipHidden;
}
