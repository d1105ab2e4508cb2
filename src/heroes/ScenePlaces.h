#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbEnv;

/// The places a scene puppet reads from its level: markers and layers by name. Level data
/// without them still runs the scene, from the zero point and with no layer; the first miss is
/// logged, once per owner (`logged` is the owner's flag, a static, as tbLogOnce asks).
namespace ScenePlaces {

tbVector3 Marker(tbEnv* env, const char* owner, const char* name, bool* logged);
/// The layer's index, or -1.
int32 Layer(tbEnv* env, const char* owner, const char* name, bool* logged);

}  // namespace ScenePlaces
