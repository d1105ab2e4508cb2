#pragma once

#include "math/tbVector3.h"

/// What the cork potion asks of the hero that strikes its pipe: whether a contact with that
/// normal is his special strike. Heroes without it never start the cork.
class CorkPotionStriker {
public:
    virtual ~CorkPotionStriker() = default;
    virtual bool AcceptsCorkContact(const tbVector3& normal) const = 0;
};
