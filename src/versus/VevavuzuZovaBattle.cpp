#include "versus/VevavuzuZovaBattle.h"

VevavuzuZovaBattle* VevavuzuZovaBattle::s_instance = nullptr;
