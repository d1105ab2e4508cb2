#include "tbSampleEndingProps.h"

#include "tbSampleRunners.h"
#include "tbToolFiles.h"

namespace tbSampleEndingProps {

namespace {

constexpr float kEndingPropLoop = 0.1f;
constexpr float kEndingPropSpin = 0.05f;

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    const tbSampleParts::BodyBundle bundles[] = {
        {kCoinPath, 8, 8, 4.0f, 4.0f, 0xffe0c040u, {{"coinFlip", 4, kEndingPropSpin}}},
        {kSackPath, 12, 12, 6.0f, 6.0f, 0xff907040u, {{"sack", 2, kEndingPropLoop}}},
        {kKeyPath, 8, 10, 4.0f, 5.0f, 0xffd0d060u, {{"spin", 4, kEndingPropSpin}}},
        {kReaperEndingPath,
         16,
         24,
         8.0f,
         24.0f,
         0xff402850u,
         {{"idle", 2, kEndingPropLoop},
          {"summonOpen", 4, kEndingPropLoop},
          {"summonClosed", 4, kEndingPropLoop},
          {"summonOutro", 4, kEndingPropLoop}}},
        {kWalkerPath,
         12,
         16,
         6.0f,
         8.0f,
         0xffb08030u,
         {{"Default", 1, kEndingPropLoop}, {"runLoop", 4, kEndingPropLoop}, {"fall", 2, kEndingPropLoop}}},
        {kRatPath, 14, 12, 7.0f, 6.0f, 0xffa0a0b0u, {{"Default", 1, kEndingPropLoop}, {"held", 2, kEndingPropLoop}}},
        {kKnifePath,
         18,
         8,
         9.0f,
         4.0f,
         0xffc0c0d0u,
         {{"Default", 1, kEndingPropLoop},
          {"sword", 2, kEndingPropLoop},
          {"bottomCut", 3, kKnifeCutSeconds / 3.0f},
          {"tip", 2, kEndingPropLoop},
          {"tipRocket1", 2, kEndingPropLoop},
          {"tipRocket1Turn", 2, kEndingPropLoop},
          {"tipRocket1Turned", 2, kEndingPropLoop},
          {"tipRocket2Intro", 2, kEndingPropLoop},
          {"tipRocket2", 2, kEndingPropLoop},
          {"tipRocket2Scope", 2, kEndingPropLoop},
          // The blade's bottom, thrown off as a piece of debris when the tip shows.
          {"bottomFall", 2, kEndingPropLoop}}},
        {kRocketKnifePath,
         18,
         8,
         9.0f,
         4.0f,
         0xff8090e0u,
         {{"idle", 2, kEndingPropLoop}, {"idleThrustersOff", 2, kEndingPropLoop}}},
        {kSpireTilesPath,
         24,
         32,
         12.0f,
         16.0f,
         0xff606878u,
         {{"curtainBlock", 2, kEndingPropLoop},
          {"curtainBlockLightning", 2, kEndingPropSpin},
          {"clawWindDown", 2, kEndingPropLoop},
          {"clawWindLoop", 2, kEndingPropLoop},
          {"clawWindUp", 2, kEndingPropLoop},
          {"clawWindUpIdle", 2, kEndingPropLoop},
          {"blade", 2, kEndingPropLoop},
          {"bladeCut", 2, kEndingPropSpin},
          {"swordMachineOpen", 2, kEndingPropLoop},
          {"swordMachineIdle", 2, kEndingPropLoop},
          {"tipAssemblerPress", 2, kEndingPropLoop},
          {"tipAssemblerIdle", 2, kEndingPropLoop},
          {"window1", 2, kEndingPropLoop},
          {"window2", 2, kEndingPropLoop},
          {"window3", 2, kEndingPropLoop},
          {"window1Shatter", 2, kEndingPropSpin},
          {"window2Shatter", 2, kEndingPropSpin},
          {"window3Shatter", 2, kEndingPropSpin},
          {"window1Shattered", 2, kEndingPropSpin},
          {"window2Shattered", 2, kEndingPropSpin},
          {"window3Shattered", 2, kEndingPropSpin},
          {"crack1", 2, kEndingPropLoop},
          {"crack2", 2, kEndingPropLoop},
          {"crack3", 2, kEndingPropLoop},
          {"shatter", 2, kEndingPropSpin}}},
    };
    for (const char* dir : {"/effects", "/enemies", "/objects", "/NPCs"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    for (const tbSampleParts::BodyBundle& b : bundles) {
        if (!tbToolFiles::Write(folder + "/" + b.path, tbSampleParts::BuildBody(b), error)) return false;
    }
    return true;
}

}  // namespace tbSampleEndingProps
