#include "framework/MuseumStage.h"

namespace MuseumStage {

namespace {
AppearanceTest s_guardTest = nullptr;
}  // namespace

void SetGuardAppearanceTest(AppearanceTest test) { s_guardTest = test; }

bool GuardAppears(const tbSpawnPoint* point) { return s_guardTest ? s_guardTest(point) : true; }

}  // namespace MuseumStage
