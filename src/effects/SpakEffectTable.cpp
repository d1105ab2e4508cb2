#include "effects/SpakEffectTable.h"

namespace {

constexpr SpakEffectRow kSpakEffectTableRows[] = {
    /*  0 */ {"effects/flipSpak.anb", "flip"},
    /*  1 */ {"effects/downThrustSpak.anb", "downThrust"},
    /*  2 */ {"objects/lightningBall.anb", "lightningBallExplosion"},
    /*  3 */ {"effects/brakkleFX.anb", "spak"},
    /*  4 */ {"playerDevove/component.anb", "projectileContact"},
    /*  5 */ {"playerDevove/miniExplosions.anb", "mini1"},
    /*  6 */ {"playerDevove/miniExplosions.anb", "mini2"},
    /*  7 */ {"effects/downThrustSpak.anb", "downThrust"},
    /*  8 */ {"playerDevedid/daveravEruzarJSActor.anb", "scytheSpak"},
    /*  9 */ {"effects/battleSpaks.anb", "small"},
    /* 10 */ {"effects/battleSpaks.anb", "Default"},
    /* 11 */ {"effects/battleSpaks.anb", "large"},
    /* 12 */ {"effects/battleSpaks.anb", "largeRed"},
    /* 13 */ {"effects/battleStunSpak.anb", "idle"},
    /* 14 */ {"effects/railForm.anb", "top"},
    /* 15 */ {"effects/railForm.anb", "bottom"},
    /* 16 */ {"effects/omniPoofTiny.anb", "omniPoofTiny"},
    /* 17 */ {"effects/capeCounterDizadi.anb", "spak"},
    /* 18 */ {"effects/slash.anb", "samuraiSlashFX1"},
    /* 19 */ {"effects/slash.anb", "samuraiSlashFX2"},
    /* 20 */ {"battle/btTospel.anb", "arrowSpakForward"},
    /* 21 */ {"battle/btTospel.anb", "arrowSpakAngle"},
    /* 22 */ {"battle/btDoderUvedir.anb", "darkWaveBallContact"},
};
static_assert(TB_ARRAY_SIZE(kSpakEffectTableRows) == SpakEffectTable::kRowCount, "a row per spark kind");

}  // namespace

const SpakEffectRow* SpakEffectTable::GetRow(int32 kind) {
    return (kind >= 0 && kind < kRowCount) ? &kSpakEffectTableRows[kind] : nullptr;
}
