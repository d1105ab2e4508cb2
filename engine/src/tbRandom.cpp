#include "tbRandom.h"

tbRandomStream g_randomStream;
