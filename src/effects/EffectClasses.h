#pragma once

/// The effect classes that levels place through the entity factory.
namespace EffectClasses {

void Register();

}  // namespace EffectClasses
