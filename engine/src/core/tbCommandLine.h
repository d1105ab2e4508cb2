#pragma once

#include "core/tbTypes.h"

/// On/off switches from the command line: "-name" or "--name", whole, ignoring ASCII case.
namespace tbCommandLine {

/// Keeps argc and argv (not copied: they must outlive the run).
void Set(int32 argc, char** argv);

/// True when "-name" or "--name" was given; false before Set and for a null or empty name.
bool HasSwitch(const char* name);

}  // namespace tbCommandLine
