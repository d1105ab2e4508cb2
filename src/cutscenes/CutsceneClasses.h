#pragma once

/// The cutscene classes the entity factory builds: the ending levels' camera controller.
namespace CutsceneClasses {

void Register();

}  // namespace CutsceneClasses
