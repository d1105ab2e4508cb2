#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// The giant crown that falls at the end of the hesmalin's king ending and starts the giant
/// king fight. That fight is not built: the crown stays where it was made and does
/// nothing; the first one says so in the log.
class GigaZovaCrown final : public tbActor {
public:
    GigaZovaCrown(tbEnv* env, const tbVector3& position);
};
