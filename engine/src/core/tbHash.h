#pragma once

#include "core/tbTypes.h"

/// The seed every name look-up in the program hashes with.
constexpr uint32 kNameHashSeed = 123456789u;

namespace tbHash {

/// Bob Jenkins' lookup3 hashlittle over `length` bytes of key.
uint32 hashlittle(const void* key, size_t length, uint32 initval);

/// Name hash of a C string with kNameHashSeed; 0 for a null or empty string.
uint32 HashString(const char* str);

}  // namespace tbHash
