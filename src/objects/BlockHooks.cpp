#include "objects/BlockHooks.h"

#include "core/tbLogOnce.h"

namespace {}  // namespace

BlockHooks& BlockHooks::Get() {
    static BlockHooks s_hooks;
    return s_hooks;
}

tbActor* BlockHooks::ReleaseShadowKid(tbEnv* env, const tbVector3& position, f32 direction) {
    // Without the towns area (object-only test programs) a block simply releases no kid.
    return Get().releaseShadowKid ? Get().releaseShadowKid(env, position, direction) : nullptr;
}

bool BlockHooks::IsAlchemistBossPresent() { return Get().isAlchemistBossPresent && Get().isAlchemistBossPresent(); }

bool BlockHooks::IsAlchemistBossReaperOrKing() {
    return IsAlchemistBossPresent() && Get().isAlchemistBossReaperOrKing && Get().isAlchemistBossReaperOrKing();
}

void BlockHooks::NotifyAlchemistBossBlockBurst() {
    // Without the bosses area, or with no alchemist boss on the screen, no one is told.
    if (!Get().notifyAlchemistBossBlockBurst || !IsAlchemistBossPresent()) return;
    Get().notifyAlchemistBossBlockBurst(1);
}

void BlockHooks::ReelInFishingLine(tbActor* line) {
    static bool s_told = false;
    if (!Get().reelInFishingLine) {
        tbLogOnce(s_told, "BlockObject: no fishing line is installed; a caught devove block reels nothing in\n");
        return;
    }
    Get().reelInFishingLine(line);
}
