#include "math/tbRandom.h"

tbRandomStream g_randomStream;
