#include "framework/gkEnvTargetPractice.h"

gkEnvTargetPractice* g_targetPracticeManager = nullptr;
