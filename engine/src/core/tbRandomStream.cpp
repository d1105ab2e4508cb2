#include "core/tbRandomStream.h"

#include <SDL.h>

tbRandomStream::tbRandomStream() { Seed((uint32)SDL_GetPerformanceCounter()); }

void tbRandomStream::Seed(uint32 seed) {
    m_a = 0xF1EA5EEDu;
    m_b = m_c = m_d = seed;
    for (int i = 0; i < 20; ++i) Next();
}
