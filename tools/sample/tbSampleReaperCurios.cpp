#include "tbSampleReaperCurios.h"

#include <cmath>

#include "tbAnbBundleWriter.h"
#include "tbSampleDebris.h"
#include "tbSamplePlayer.h"
#include "tbToolFiles.h"

namespace tbSampleReaperCurios {

namespace {

using CurioWriter = tbAnbBundleWriter;
using CurioNode = CurioWriter::Node;

constexpr uint32 kSpikeColour = 0xffb0b0c0u;
constexpr uint32 kSpikeTip = 0xffe0e0f0u;
constexpr int32 kCaltropSize = 8;
constexpr f32 kCaltropFrameSeconds = 0.05f;
constexpr uint32 kWheelColour = 0xffd0d0ffu;
constexpr int32 kWheelSize = 12;
constexpr int32 kWheelSpinFrames = 8;
constexpr uint32 kBoneColour = 0xffe8e0c8u;
constexpr int32 kSkeletonSize = 10;
constexpr f32 kSkeletonFrameSeconds = 0.1f;
constexpr uint32 kSickleColour = 0xffc0c0d0u;
constexpr int32 kSickleSize = 16;
constexpr int32 kSickleFrames = 16;

/// A caltrop of four spikes, upright on even `turn`s and turned an eighth on odd ones.
CurioWriter::Picture Spikes(int32 size, int32 turn) {
    CurioWriter::Picture p = CurioWriter::SolidPicture(size, size, 0);
    const int32 mid = size / 2;
    const bool straight = turn % 2 == 0;
    for (int32 i = 0; i < size; ++i) {
        if (straight) {
            p.pixels[size_t(mid * size + i)] = kSpikeColour;
            p.pixels[size_t(i * size + mid)] = kSpikeColour;
        } else {
            p.pixels[size_t(i * size + i)] = kSpikeColour;
            p.pixels[size_t(i * size + (size - 1 - i))] = kSpikeColour;
        }
    }
    p.pixels[size_t(mid * size + mid)] = kSpikeTip;
    return p;
}

/// A wheel of `size` pixels whose single spoke points the `turn`th of eight ways.
CurioWriter::Picture Wheel(int32 size, int32 turn, uint32 colour) {
    CurioWriter::Picture p = CurioWriter::SolidPicture(size, size, 0);
    const f32 r = size * 0.5f;
    const f32 angle = f32(turn) * 0.7853982f;
    for (int32 y = 0; y < size; ++y) {
        for (int32 x = 0; x < size; ++x) {
            const f32 dx = x + 0.5f - r, dy = y + 0.5f - r;
            const f32 d2 = dx * dx + dy * dy;
            if (d2 <= r * r && d2 >= (r - 1.5f) * (r - 1.5f)) p.pixels[size_t(y * size + x)] = colour;
        }
    }
    for (int32 i = 0; i < int32(r); ++i) {
        const int32 x = int32(r + std::cos(angle) * f32(i)), y = int32(r + std::sin(angle) * f32(i));
        if (x >= 0 && x < size && y >= 0 && y < size) p.pixels[size_t(y * size + x)] = kSpikeTip;
    }
    return p;
}

}  // namespace

std::vector<uint8> ScytheWheelBundle() {
    CurioWriter w;
    const f32 half = kWheelSize * 0.5f;
    std::vector<int32> spin, burst;
    for (int32 k = 0; k < kWheelSpinFrames; ++k)
        spin.push_back(w.AddFrame(Wheel(kWheelSize, k, kWheelColour), -half, -half));
    for (int32 k = 0; k < 3; ++k) {
        const int32 size = kWheelSize + 4 * k;
        burst.push_back(w.AddFrame(Wheel(size, k, kSpikeTip), -size * 0.5f, -size * 0.5f));
    }
    const CurioNode body = CurioNode::Rect("world_collision", 0.0f, 0.0f, half, half);
    const CurioNode attack = CurioNode::Rect("attack_collision", 0.0f, 0.0f, half, half);
    tbSamplePlayer::AddLoop(w, "spin", spin, kCaltropFrameSeconds, {body, attack});
    tbSamplePlayer::AddLoop(w, "burst", burst, kCaltropFrameSeconds, {body, attack});
    tbSamplePlayer::AddLoop(w, "intro", {spin[0], spin[2], spin[4], spin[6]}, kCaltropFrameSeconds);
    return w.Build();
}

std::vector<uint8> ThrowingScytheBundle() {
    CurioWriter w;
    const f32 half = kSickleSize * 0.5f;
    std::vector<int32> spin;
    for (int32 k = 0; k < kSickleFrames; ++k)
        spin.push_back(w.AddFrame(Wheel(kSickleSize, k, kSickleColour), -half, -half));
    const CurioNode attack = CurioNode::Rect("attack_collision", 0.0f, 0.0f, half, half);
    const CurioNode defense = CurioNode::Rect("defense_collision", 0.0f, 0.0f, half, half);
    tbSamplePlayer::AddLoop(w, "Default", spin, kCaltropFrameSeconds, {attack, defense});
    return w.Build();
}

std::vector<uint8> SkeletonSummonBundle() {
    CurioWriter w;
    const f32 half = kSkeletonSize * 0.5f;
    const int32 skull = w.AddFrame(Wheel(kSkeletonSize / 2, 0, kBoneColour), -half * 0.5f, -half);
    const int32 body = w.AddFrame(CurioWriter::SolidPicture(kSkeletonSize / 2, kSkeletonSize, kBoneColour),
                                  -half * 0.5f, -f32(kSkeletonSize));
    const int32 low =
        w.AddFrame(CurioWriter::SolidPicture(kSkeletonSize / 2, kSkeletonSize / 2, kBoneColour), -half * 0.5f, -half);
    const int32 shot = w.AddFrame(Wheel(6, 2, kBoneColour), -3.0f, -3.0f);
    const CurioNode defense = CurioNode::Rect("defense_collision", 0.0f, half, half * 0.5f, half);
    tbSamplePlayer::AddLoop(w, "head", {skull}, kCaltropFrameSeconds, {defense});
    tbSamplePlayer::AddLoop(w, "riseFromGround", {low, body}, kSkeletonFrameSeconds, {defense});
    tbSamplePlayer::AddLoop(w, "idle", {body}, kSkeletonFrameSeconds, {defense});
    tbSamplePlayer::AddLoop(w, "jumpFall", {body}, kSkeletonFrameSeconds, {defense});
    tbSamplePlayer::AddLoop(w, "sinkToGround", {body, low}, kSkeletonFrameSeconds, {defense});
    const int32 fire = w.AddSequence("skullShot");
    w.AddSequenceFrame(fire, body, kSkeletonFrameSeconds);
    const int32 spit = w.AddSequenceFrame(fire, low, kSkeletonFrameSeconds);
    w.AddEntryNode(fire, spit, CurioNode::Bool("fire", true));
    w.AddSequenceFrame(fire, body, kSkeletonFrameSeconds);
    tbSamplePlayer::AddLoop(w, "skullProjectile", {shot}, kCaltropFrameSeconds,
                            {CurioNode::Rect("attack_collision", 0.0f, 0.0f, 3.0f, 3.0f)});
    return w.Build();
}

std::vector<uint8> CaltropsBundle() {
    CurioWriter w;
    std::vector<int32> frames;
    const f32 half = kCaltropSize * 0.5f;
    for (int32 k = 0; k < 4; ++k) frames.push_back(w.AddFrame(Spikes(kCaltropSize, k), -half, -half * 2.0f));
    const CurioNode attack = CurioNode::Rect("attack_collision", 0.0f, half, half, half);
    const CurioNode defense = CurioNode::Rect("defense_collision", 0.0f, half, half, half);
    tbSamplePlayer::AddLoop(w, "tumble", frames, kCaltropFrameSeconds, {attack, defense});
    tbSamplePlayer::AddLoop(w, "idle", {frames[0]}, kCaltropFrameSeconds, {attack, defense});
    return w.Build();
}

std::vector<uint8> DeathTouchBundle() {
    CurioWriter w;
    const int32 claw = w.AddFrame(Wheel(10, 1, kBoneColour), -5.0f, -10.0f);
    const int32 open = w.AddFrame(Wheel(14, 3, kBoneColour), -7.0f, -12.0f);
    const int32 wave = w.AddFrame(Wheel(12, 5, kSpikeTip), -6.0f, -6.0f);
    tbSamplePlayer::AddLoop(w, "chargeClaw", {claw, open}, kSkeletonFrameSeconds);
    tbSamplePlayer::AddLoop(w, "attackClaw", {open, claw}, kSkeletonFrameSeconds);
    // The aura's middle frame lets the upgraded touch's claw wave go.
    const int32 effect = w.AddSequence("attackEffect");
    w.AddSequenceFrame(effect, claw, kSkeletonFrameSeconds);
    const int32 release = w.AddSequenceFrame(effect, open, kSkeletonFrameSeconds);
    w.AddEntryNode(effect, release, CurioNode::Bool("projectile", true));
    w.AddSequenceFrame(effect, claw, kSkeletonFrameSeconds);
    tbSamplePlayer::AddLoop(w, "projectile", {wave}, kCaltropFrameSeconds,
                            {CurioNode::Rect("attack_collision", 0.0f, 0.0f, 6.0f, 6.0f)});
    return w.Build();
}

std::vector<uint8> DeathTouchAuraBundle() {
    CurioWriter w;
    std::vector<int32> glow;
    for (int32 k = 0; k < 4; ++k) glow.push_back(w.AddFrame(Wheel(16 + 2 * k, k, kWheelColour), -8.0f - k, -16.0f));
    tbSamplePlayer::AddLoop(w, "chargeEffect", glow, kCaltropFrameSeconds);
    return w.Build();
}

std::vector<uint8> HealingSkullBundle() {
    CurioWriter w;
    const int32 full = w.AddFrame(Wheel(8, 0, kBoneColour), -4.0f, -20.0f);
    const int32 glowing = w.AddFrame(Wheel(8, 4, kSpikeTip), -4.0f, -20.0f);
    const int32 husk = w.AddFrame(Wheel(6, 2, 0xff807060u), -3.0f, -19.0f);
    tbSamplePlayer::AddLoop(w, "intro", {husk, full}, kSkeletonFrameSeconds);
    tbSamplePlayer::AddLoop(w, "held", {full, glowing}, kSkeletonFrameSeconds);
    tbSamplePlayer::AddLoop(w, "suck", {glowing, full, husk}, kSkeletonFrameSeconds);
    tbSamplePlayer::AddLoop(w, "huskHeld", {husk}, kSkeletonFrameSeconds);
    tbSampleDebris::AddPieces(w, "playerDevedid/healingSkull.anb");
    return w.Build();
}

std::vector<uint8> SoulLanternBundle() {
    CurioWriter w;
    const int32 small = w.AddFrame(CurioWriter::SolidPicture(6, 8, 0xff60c0ffu), -3.0f, -22.0f);
    const int32 lit = w.AddFrame(CurioWriter::SolidPicture(6, 8, 0xffa0e0ffu), -3.0f, -22.0f);
    const int32 large = w.AddFrame(CurioWriter::SolidPicture(8, 10, 0xff60ffc0u), -4.0f, -24.0f);
    tbSamplePlayer::AddLoop(w, "level1Intro", {small, lit}, kSkeletonFrameSeconds);
    tbSamplePlayer::AddLoop(w, "level1Held", {lit, small}, kSkeletonFrameSeconds);
    tbSamplePlayer::AddLoop(w, "level2Intro", {small, large}, kSkeletonFrameSeconds);
    tbSamplePlayer::AddLoop(w, "level2Held", {large, lit}, kSkeletonFrameSeconds);
    return w.Build();
}

std::vector<uint8> BlinkSlashBundle() {
    CurioWriter w;
    const int32 a = w.AddFrame(Wheel(20, 0, kWheelColour), -10.0f, -20.0f);
    const int32 b = w.AddFrame(Wheel(20, 2, kSpikeTip), -10.0f, -20.0f);
    tbSamplePlayer::AddLoop(w, "introGlow", {a, b}, kCaltropFrameSeconds);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/playerDevedid", error) &&
           tbToolFiles::Write(folder + "/playerDevedid/caltrops.anb", CaltropsBundle(), error) &&
           tbToolFiles::Write(folder + "/playerDevedid/scytheWheel.anb", ScytheWheelBundle(), error) &&
           tbToolFiles::Write(folder + "/playerDevedid/throwingScythe.anb", ThrowingScytheBundle(), error) &&
           tbToolFiles::Write(folder + "/playerDevedid/skeletonSummon.anb", SkeletonSummonBundle(), error) &&
           tbToolFiles::Write(folder + "/playerDevedid/deathTouch.anb", DeathTouchBundle(), error) &&
           tbToolFiles::Write(folder + "/playerDevedid/deathTouchAura.anb", DeathTouchAuraBundle(), error) &&
           tbToolFiles::Write(folder + "/playerDevedid/deathTouchAuraJS.anb", DeathTouchAuraBundle(), error) &&
           tbToolFiles::Write(folder + "/playerDevedid/healingSkull.anb", HealingSkullBundle(), error) &&
           tbToolFiles::Write(folder + "/playerDevedid/soulLantern.anb", SoulLanternBundle(), error) &&
           tbToolFiles::Write(folder + "/playerDevedid/blinkSlash.anb", BlinkSlashBundle(), error) &&
           tbToolFiles::Write(folder + "/playerDevedid/blinkSlashJS.anb", BlinkSlashBundle(), error);
}

}  // namespace tbSampleReaperCurios
