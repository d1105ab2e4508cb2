#include "framework/MuseumStage.h"

int32 g_museumStageCounter = 0;

namespace MuseumStage {

namespace {
AppearanceTest s_guardTest = nullptr;
}  // namespace

void SetGuardAppearanceTest(AppearanceTest test) { s_guardTest = test; }

bool GuardAppears(const tbSpawnPoint* point) { return s_guardTest ? s_guardTest(point) : true; }

}  // namespace MuseumStage
