#include "core/tbMutex.h"

#include <SDL.h>

tbMutex::tbMutex() : m_mutex(SDL_CreateMutex()) {}

tbMutex::~tbMutex() { SDL_DestroyMutex(m_mutex); }

void tbMutex::Lock() { SDL_LockMutex(m_mutex); }

void tbMutex::Unlock() { SDL_UnlockMutex(m_mutex); }
