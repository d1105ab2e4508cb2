#pragma once

#include "text/tbTextTag.h"

/// <sbr>: where a Japanese line should break when it must.
class tbTextTagBreak : public tbTextTag {
public:
    tbTextTagBreak() : tbTextTag(kType_Break) {}
};
