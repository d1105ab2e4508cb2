#include "core/tbReferenceCounted.h"

#include <cstring>

#include "core/tbHash.h"

tbReferenceCounted::tbReferenceCounted(const char* path) : m_hash(HashPath(path)), m_referenceCount(0), m_node(this) {}

tbReferenceCounted::~tbReferenceCounted() { m_node.Unlink(); }

uint32 tbReferenceCounted::HashPath(const char* path) {
    return tbHash::hashlittle(path, path ? std::strlen(path) : 0, kNameHashSeed);
}
