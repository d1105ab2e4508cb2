#include "player/FlagsComponent.h"

FlagsComponent::FlagsComponent(void* a, void* b, void* c) { SetOwner(a, b, c); }

void FlagsComponent::SetOwner(void* a, void* b, void* c) {
    m_owner[0] = a;
    m_owner[1] = b;
    m_owner[2] = c;
}
