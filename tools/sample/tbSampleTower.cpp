#include "tbSampleTower.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleDevoveBoss.h"
#include "tbSampleParts.h"
#include "tbSampleKingBoss.h"
#include "tbSampleSunfel.h"
#include "tbSampleUndead.h"
#include "tbToolFiles.h"

namespace tbSampleTower {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleParts::Sequence;

constexpr float kTowerLoop = 0.2f, kTowerOnce = 0.1f, kMirrorSpinFrame = 0.05f;

struct TowerFigure {
    const char* path;
    int w, h;
    unsigned colour;
    std::vector<Sequence> extra;
    /// Sequences whose frames carry the boolean node "motion".
    std::vector<std::string> motion = {};
};

/// Every figure stands, walks and talks.
const std::vector<Sequence>& TowerCommonSequences() {
    static const std::vector<Sequence> common = {{"idle", 2, 0.4f}, {"walk", 4, 0.15f}, {"talk", 2, kTowerLoop}};
    return common;
}

std::vector<uint8> BuildTowerFigure(const TowerFigure& f) {
    Writer out;
    int frame = 0;
    std::vector<Sequence> sequences = TowerCommonSequences();
    for (const Sequence& s : f.extra) {
        bool replaced = false;
        for (Sequence& own : sequences) {
            if (std::string(own.name) == s.name) {
                own = s;
                replaced = true;
            }
        }
        if (!replaced) sequences.push_back(s);
    }
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int added =
                out.AddFrame(tbSampleParts::StripedPicture(f.w, f.h, f.colour, frame++), -f.w * 0.5f, -float(f.h));
            for (const std::string& moving : f.motion) {
                if (moving == s.name) out.AddFrameNode(added, Node::Bool("motion", true));
            }
            out.AddSequenceFrame(sequence, added, s.seconds);
        }
    }
    const float hx = f.w * 0.5f, hy = f.h * 0.5f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, hy, hx, hy));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, hy, hx + 2.0f, hy + 2.0f));
    return out.Build();
}

/// The bosses that eat in the tower, in the order of the tower's boss table.
constexpr const char* kTowerEatingBosses[] = {
    tbSampleKingBoss::kEatingPath,    tbSampleSunfel::kEatingPath,       "enemies/rirozudoRuzezeEating.anb",
    "enemies/ridizoZedoveEating.anb", "enemies/zidizoDovazuEating.anb",  "enemies/zadorazirOdaderEating.anb",
    "enemies/vezadIzivavEating.anb",  "enemies/superSkeletonEating.anb",
};

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    const std::vector<TowerFigure> figures = {
        {kMinionPath, 12, 16, 0xff605080u, {}},
        {kPatronPath, 12, 18, 0xff705040u, {}},
        {kBarkeepPath, 12, 22, 0xff402030u, {}},
        {kFarmerPath,
         14,
         22,
         0xff80a040u,
         {{"praiseIntro", 3, kTowerOnce},
          {"praiseIdle", 2, kTowerLoop},
          {"praiseOutro", 3, kTowerOnce},
          {"watching", 2, kTowerLoop}}},
        {kJarPath,
         16,
         20,
         0xffc0a040u,
         {{"tipJar0", 2, kTowerLoop},
          {"tipJar1", 2, kTowerLoop},
          {"tipJar2", 2, kTowerLoop},
          {"tipJar3", 2, kTowerLoop},
          {"tipJarBurst", 14, kTowerOnce},
          {"tipJarCap", 1, kTowerLoop},
          {"formIntro", 2, kTowerLoop},
          {"form", 6, kTowerOnce},
          {"idle2", 2, 0.4f},
          {"idleFall", 4, kTowerOnce},
          {"unform", 6, kTowerOnce}}},
        {kSkeletonActorPath, 48, 64, 0xffe0e0d0u, {}},
        {kKnightPath, 20, 28, 0xffa0a0b0u, {{"dizadiBreak", 2, kTowerOnce}, {"blockUp", 2, kTowerLoop}}},
        {kDragonPath, 32, 32, 0xff30a050u, {}},
        {kKissPath,
         12,
         20,
         0xffe070a0u,
         {{"kiss", 14, kTowerOnce}, {"death", 6, kTowerOnce}, {"deathIdle", 2, kTowerLoop}}},
        {kShadowKidPath,
         8,
         10,
         0xff202028u,
         {{"jumpRise", 1, kTowerLoop},
          {"jumpFall", 1, kTowerLoop},
          {"run1", 4, kTowerOnce},
          {"run2", 4, kTowerOnce},
          {"run3", 4, kTowerOnce},
          {"run4", 4, kTowerOnce}}},
        {kMirrorPath,
         16,
         24,
         0xffb08040u,
         {{"idleBack", 2, 0.4f},
          {"spin", 12, kMirrorSpinFrame},
          {"spinGranny", 12, kMirrorSpinFrame},
          {"idleFront", 2, 0.4f}}},
        {kDancerPath,
         12,
         24,
         0xffd060c0u,
         {{"spin", 4, kTowerOnce},
          {"danceTransition", 4, kTowerOnce},
          {"dance1", 4, kTowerOnce},
          {"dance2", 4, kTowerOnce},
          {"endHold", 2, 0.5f},
          {"danceTransitionHold", 2, kTowerLoop},
          {"danceTransitionHoldEnd", 2, kTowerOnce},
          {"end", 4, kTowerOnce}},
         {"danceTransition", "dance2"}},
        {kTilmalPath,
         12,
         20,
         0xff60c0a0u,
         {{"excited", 2, kTowerLoop},
          {"run", 4, kTowerOnce},
          {"jumpRise", 1, kTowerLoop},
          {"jumpFall", 1, kTowerLoop}}},
        {kHawfelPath, 14, 12, 0xffc0c040u, {}},
        {kCarrierPath,
         14,
         22,
         0xff303040u,
         {{"flyRirir", 2, kTowerLoop},
          {"liftRirirPickup", 2, kTowerLoop},
          {"liftRirirIdle", 2, kTowerLoop},
          {"fly", 2, kTowerLoop},
          {"teleportOut", 4, kTowerOnce}}},
        {kRirirPath,
         14,
         10,
         0xffd0d0e0u,
         {{"passedOutHeld", 1, kTowerLoop}, {"passedOutLifted", 1, kTowerLoop}, {"passedOut", 1, kTowerLoop}}},
        {kBoltPath,
         14,
         24,
         0xff4040a0u,
         {{"teleportInFlash", 2, kTowerLoop},
          {"fall", 1, kTowerLoop},
          {"idleCombat", 2, kTowerLoop},
          {"thrust", 4, kTowerOnce}},
         {"thrust"}},
        {kBoltFlashPath, 24, 24, 0xfff0f0ffu, {{"teleportExplosion", 4, kTowerOnce}}},
        {kPetPath,
         12,
         10,
         0xffa07030u,
         {{"sleeping", 2, 0.4f},
          {"excited", 2, kTowerOnce},
          {"lookDown", 2, kTowerLoop},
          {"walkSad", 4, kTowerOnce},
          {"jumpRise", 1, kTowerLoop},
          {"jumpFall", 1, kTowerLoop},
          {"jumpLand", 2, kTowerOnce},
          {"chewIdle", 2, kTowerLoop},
          {"chewBite", 2, kTowerOnce},
          {"playIntro", 3, kTowerOnce},
          {"play", 2, kTowerLoop},
          {"playOutro", 5, kTowerOnce},
          {"nudge", 3, kTowerOnce}}},
        {kMimicBallPath,
         8,
         8,
         0xffe04040u,
         {{"idle", 1, kTowerLoop},
          {"getHit", 2, kTowerOnce},
          {"pileIdle", 2, kTowerLoop},
          {"pileWiggle", 4, kTowerOnce}}},
    };
    if (!tbToolFiles::MakeDirs(folder + "/NPCs", error) || !tbToolFiles::MakeDirs(folder + "/enemies", error) ||
        !tbToolFiles::MakeDirs(folder + "/objects", error))
        return false;
    for (const TowerFigure& f : figures) {
        if (!tbToolFiles::Write(folder + "/" + f.path, BuildTowerFigure(f), error)) return false;
    }
    unsigned colour = 0xff806060u;
    for (const char* path : kTowerEatingBosses) {
        // The sunfel boss's eating figure is its own writer's, with its round-table moves.
        if (std::string(path) == tbSampleSunfel::kEatingPath) continue;
        if (std::string(path) == tbSampleKingBoss::kEatingPath) continue;
        // So is the alchemist boss's.
        if (std::string(path) == tbSampleDevoveBoss::kEatingPath) continue;
        const TowerFigure boss = {path, 24, 24, colour, {{"react", 3, kTowerOnce}, {"timeOut", 4, kTowerOnce}}};
        if (!tbToolFiles::Write(folder + "/" + path, BuildTowerFigure(boss), error)) return false;
        colour += 0x00102010u;
    }
    return tbSampleUndead::WriteBundles(folder, error) && tbSampleSunfel::WriteBundles(folder, error) &&
           tbSampleKingBoss::WriteBundles(folder, error);
}

}  // namespace tbSampleTower
