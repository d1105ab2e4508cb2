#include "tbSampleAttackerFairy.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleBattleGym.h"
#include "tbToolFiles.h"

namespace tbSampleAttackerFairy {

std::vector<uint8_t> CompanionBundle(uint32_t colour) {
    tbAnbBundleWriter w;
    const int32_t small = tbSampleBattleGym::AddRingFrame(w, 12, colour, 6),
                  big = tbSampleBattleGym::AddRingFrame(w, 16, colour, 8);
    for (const char* name : {"idle", "attack", "throw"}) {
        const int32_t s = w.AddSequence(name);
        w.AddSequenceFrame(s, small, kFrameTime);
        w.AddSequenceFrame(s, big, kFrameTime);
    }
    return w.Build();
}

std::vector<uint8_t> BallBundle() {
    tbAnbBundleWriter w;
    const int32_t ball = tbSampleBattleGym::AddRingFrame(w, 10, 0xff404040u, 5),
                  lit = tbSampleBattleGym::AddRingFrame(w, 10, 0xfff04020u, 5);
    const int32_t intro = w.AddSequence("ballIntro");
    w.AddSequenceFrame(intro, lit, kFrameTime);
    w.AddSequenceFrame(intro, ball, kFrameTime);
    w.AddSequenceFrame(w.AddSequence("ballIdle"), ball, kFrameTime);
    const int32_t flash = w.AddSequence("ballFlash");
    w.AddSequenceFrame(flash, lit, 0.05f);
    w.AddSequenceFrame(flash, ball, 0.05f);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kZudurazaBundle, CompanionBundle(0xff40a040u), error) &&
           tbToolFiles::Write(folder + "/" + kFairyBundle, CompanionBundle(0xfff0a0e0u), error) &&
           tbToolFiles::Write(folder + "/" + kBallBundle, BallBundle(), error);
}

}  // namespace tbSampleAttackerFairy
