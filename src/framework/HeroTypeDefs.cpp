#include "framework/HeroTypeDefs.h"

namespace {
constexpr HeroTypeDef kHeroDefs[] = {
    {"Gorvin", 1, "mapMarkerGorvin", 0xFFE0A040u, 0},
    {"Devove", 2, "mapMarkerDevove", 0xFF40C060u, 1},
    {"Devedid", 3, "mapMarkerDevedid", 0xFF2020C0u, 2},
    {"Zova", 4, "mapMarkerZova", 0xFF20C0E0u, 3},
    {"", 0, "", 0xFFFFFFFFu, 0},
};
}  // namespace

const HeroTypeDef& HeroTypeDefs::GetHeroDef(uint32 heroType) {
    return kHeroDefs[heroType < uint32(kHeroTypeCount) ? heroType : uint32(kHeroTypeCount)];
}
