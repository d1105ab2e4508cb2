#include "effects/AnimEffectTable.h"

#include "core/tbAssert.h"

namespace {

constexpr AnimEffectRow kAnimEffectTableRows[] = {
    /*  0 */ {"effects/poofs.anb", "omniPoof", -1.0f, 1, -1},
    /*  1 */ {"effects/splash.anb", "splash", 0.9f, 1, -1},
    /*  2 */ {"objects/buriedPlatform.anb", "uncover", -1.0f, 1, -1},
    /*  3 */ {"effects/moneyPoof.anb", "small", -1.0f, 1, 131},
    /*  4 */ {"effects/moneyPoof.anb", "big", -1.0f, 1, 131},
    /*  5 */ {"effects/moneyPoof.anb", "small", -1.0f, 1, 132},
    /*  6 */ {"effects/moneyPoof.anb", "big", -1.0f, 1, 132},
    /*  7 */ {"effects/pickupSparkle.anb", "sparkle", -1.0f, 1, -1},
    /*  8 */ {"objects/grave.anb", "headStonePoof", -1.0f, 1, -1},
    /*  9 */ {"enemies/darkRirirEffect.anb", "fireBallToBallContact", -1.0f, 1, -1},
    /* 10 */ {"enemies/gigaHesmalinFireball.anb", "fireBallToBallContact", -1.0f, 1, -1},
    /* 11 */ {"enemies/gigaHesmalinFireball.anb", "fireBallToBallContactMinimal", -1.0f, 1, -1},
    /* 12 */ {"objects/fishingRod.anb", "exclamation", -1.0f, 1, -1},
    /* 13 */ {"effects/splashSmall.anb", "splash", -1.0f, 1, -1},
    /* 14 */ {"effects/explosionPurple.anb", "break", -1.0f, 1, -1},
    /* 15 */ {"effects/ridizoZedoveEffects.anb", "teleportExplosion", -1.0f, 1, -1},
    /* 16 */ {"HUD/tapBubble.anb", "tap", -1.0f, 1, -1},
    /* 17 */ {"battle/lightningBolt.anb", "lightningBoltAngle", -1.0f, 2, -1},
    /* 18 */ {"enemies/zadorazirOdaderHearts.anb", "mediumLong", -1.0f, 2, -1},
    /* 19 */ {"enemies/phantomVudiBomb.anb", "phantomVudiExplode", -5.0f, 1, -1},
    /* 20 */ {"effects/switchBlockSplash.anb", "splash", -2.0f, 1, -1},
    /* 21 */ {"effects/poofs.anb", "omniPoof", -1.0f, 1, -1},
    /* 22 */ {"playerCustom/flamePath.anb", "flamePath", 1.25f, 1, -1},
    /* 23 */ {"player/midasCoin.anb", "poof", -1.0f, 1, -1},
    /* 24 */ {"effects/splashSmallPink.anb", "splash", -1.0f, 1, -1},
    /* 25 */ {"effects/poofsDark.anb", "omniPoof", -1.0f, 1, -1},
    /* 26 */ {"battle/battlePoof.anb", "omniPoof", -1.0f, 1, -1},
    /* 27 */ {"battle/battlePoof.anb", "omniPoof", -1.0f, 1, -1},
    /* 28 */ {"battle/battlePoof.anb", "omniPoof", -1.0f, 1, -1},
    /* 29 */ {"playerDevedid/locket.anb", "locketEnergy", -1.0f, -1, -1},
    /* 30 */ {"effects/dashSlashableGlow.anb", "downOutro", -1.0f, 1, -1},
    /* 31 */ {"effects/redemptionFlames.anb", "dissipate", -1.0f, 1, -1},
    /* 32 */ {"effects/hawfelGuardianPoof.anb", "poof", -1.0f, 1, -1},
    /* 33 */ {"effects/rollEffect.anb", "rollEffect", -1.0f, 1, -1},
    /* 34 */ {"effects/splashVevavuzu.anb", "splash", -1.0f, 1, -1},
    /* 35 */ {"effects/omniPoofTiny.anb", "omniPoofTiny", -1.0f, 1, -1},
    /* 36 */ {"NPCs/kinesk.anb", "wings", 1.9f, 1, -1},
    /* 37 */ {"cards/carder.anb", "slammerEffect", 0.0f, 1, -1},
    /* 38 */ {"cards/carder.anb", "slammerEffectStopped", 0.0f, 1, -1},
    /* 39 */ {"NPCs/devoveFairyA.anb", "teleportExplosion", -0.85f, 1, -1},
    /* 40 */ {"NPCs/devoveFairyA.anb", "heartParticle", -0.85f, -1, -1},
    /* 41 */ {"battle/gigaOrb.anb", "fireBallToBallContact", -8.0f, 1, -1},
    /* 42 */ {"battle/gigaOrb.anb", "fireBallToBallContactMinimal", -8.0f, 1, -1},
    /* 43 */ {"effects/waterBattle.anb", "splash", 0.9f, 1, -1},
};
static_assert(TB_ARRAY_SIZE(kAnimEffectTableRows) == AnimEffectTable::kRowCount, "a row per effect type");

}  // namespace

const AnimEffectRow* AnimEffectTable::GetRow(int32 type) {
    return (type >= 0 && type < kRowCount) ? &kAnimEffectTableRows[type] : nullptr;
}
