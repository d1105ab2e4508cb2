#pragma once

/// The heroes' entity classes: the first hero for the player type of the first campaign, the
/// alchemist for his.
namespace HeroClasses {

void Register();

}  // namespace HeroClasses
