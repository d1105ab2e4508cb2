#include "player/PlayerHeroRow.h"

namespace {

constexpr f32 kReaperCelebrateTime = 1.5f;
constexpr f32 kKingCelebrateTime = 0.2f;
constexpr f32 kKingChestStepBack = 0.8f;

constexpr PlayerHeroRow kPlainRow = {-1, 0u, 0.0f, 1.0f};
/// By character number: the four heroes, then the fighters with a way of their own.
constexpr PlayerHeroRow kHeroRows[] = {
    {0,
     kHeroTrait_SkidKeepsMovement | kHeroTrait_AirJumpRise | kHeroTrait_RelicNeedsMagic | kHeroTrait_LightDeathFall |
         kHeroTrait_EntersFromCorner,
     0.0f, 1.0f},
    {1,
     kHeroTrait_SkidKeepsMovement | kHeroTrait_LightDeathFall | kHeroTrait_EntersFromCorner | kHeroTrait_PresentsAbove,
     0.0f, 1.0f},
    {2, kHeroTrait_PlusDamageScale | kHeroTrait_PlusHealthUpgrade | kHeroTrait_NoDeathFallPose | kHeroTrait_SlowEntry,
     kReaperCelebrateTime, 1.0f},
    {3,
     kHeroTrait_IceNeedsControl | kHeroTrait_SlideRun | kHeroTrait_BounceNudges | kHeroTrait_RelicOnAttack |
         kHeroTrait_PitDeathWatches,
     kKingCelebrateTime, kKingChestStepBack},
    {6, kHeroTrait_AirRiseLoops, 0.0f, 1.0f},
    {11, kHeroTrait_DownPoseKeepsFrame, 0.0f, 1.0f},
    {13, kHeroTrait_DownPoseKeepsFrame, 0.0f, 1.0f},
};

}  // namespace

const PlayerHeroRow& PlayerHeroRow::ForCharacter(int32 characterId) {
    for (const PlayerHeroRow& row : kHeroRows) {
        if (row.characterId == characterId) return row;
    }
    return kPlainRow;
}
