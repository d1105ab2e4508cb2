#pragma once

#include "core/tbTypes.h"

/// What a hook object a dash slash can catch on tells the hero: the side he swings off to
/// (1 right, 2 left, anything else keeps his facing). Only an entity of the hook type that
/// also answers this is a hook; any other entity of that type is struck as a plain target.
class DashHookTarget {
public:
    virtual ~DashHookTarget() = default;
    virtual int32 GetHookSide() const = 0;
};
