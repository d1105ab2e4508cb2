#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "tbAnbBundleWriter.h"

/// The king's sub-weapons drawn from simple shapes: his own relic sequences (the duel steps with
/// their "effect", "rapidCancel", "bufferAttack" and "cancel" entries, the throws with their
/// "throw" and "throwJouster" points, the proclamation, the heart hammer with its "impact" and
/// "jump" entries, the decree with its "paper" point and the bubble), and the bundles of the
/// decree courtiers and their bomb, the lance, the throne chair, the bomb rat, the hammer's
/// flash, the frog bubble, the decree icons, the fly decree's bird and the spin pad.
namespace tbSampleZovaRelics {

constexpr const char* kDecreeAttackPath = "playerZova/decreeAttack.anb";
constexpr const char* kDecreeHealPath = "playerZova/decreeRegeneration.anb";
constexpr const char* kDecreeScrollPath = "playerZova/decreeScroll.anb";
constexpr const char* kLancePath = "playerZova/joustingLance.anb";
constexpr const char* kThronePath = "playerZova/throneChair.anb";
constexpr const char* kBombRatPath = "playerZova/bombRat.anb";
constexpr const char* kBattleBombRatPath = "battle/btBombRat.anb";
constexpr const char* kHammerPath = "playerZova/heartHammerVFX.anb";
constexpr const char* kFrogPath = "playerZova/frogObject.anb";
constexpr const char* kIconsPath = "HUD/zovaRelicIcons.anb";
constexpr const char* kBirdPath = "enemies/angleBouncer.anb";
constexpr const char* kSpinPadPath = "objects/spinPad.anb";
constexpr const char* kSpinSlashEffectPath = "playerZova/spinSlashVFX.anb";
constexpr const char* kTopsyEffectPath = "playerZova/topsyTurvyEffect.anb";
constexpr const char* kTopsyWhirlPath = "playerZova/topsyTurvyVFX.anb";
constexpr const char* kCapeDizadiPath = "effects/capeCounterDizadi.anb";
constexpr const char* kSplashPath = "effects/splash.anb";

/// The king's poses the relic sequences are made of.
struct KingFrames {
    int32 rest, lean, low, spin;
};

/// Adds the king's relic sequences to his bundle.
void AddKingSequences(tbAnbBundleWriter& w, const KingFrames& f);
/// Adds the blade sub-weapons' sequences (samurai slash, spin slash, super spin, cape counter),
/// the fairy catch and the whirlwind ride to his bundle.
void AddBladeSequences(tbAnbBundleWriter& w, const KingFrames& f);
/// Writes the sub-weapons' bundles under `folder` (the folders are made as needed).
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleZovaRelics
