// The debris piece frame by frame (rise and fall, the fall limit, hold, appear delay, spin,
// blink, end sequences, glides, the bike drift), its construction rules by anim index, and the
// sparkle, drop and small burst presets: what each throws, and what a frame of them draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "core/tbList.h"
#include "core/tbRandomStream.h"
#include "effects/BikeCourseScroll.h"
#include "effects/DebrisAnimTable.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/DebrisGemWatcherComponent.h"
#include "effects/DebrisOrbitComponent.h"
#include "effects/LightningFlashComponent.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "tbActorWatch.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbRootChildren.h"
#include "tbToolFiles.h"
#include "versus/BattleManager.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace DebrisEffectTests {

namespace {

constexpr int32 kFrames = 8;

/// The colour of a bundle's frame f: one shade per bundle, the frame in the green byte.
uint32 ColourOf(uint32 base, int32 frame) { return 0xFF000000u | base | (uint32(frame * 16) << 8); }

void WriteBundle(const std::string& path, const std::vector<std::string>& sequences, uint32 base, f32 duration,
                 f32 originX = -4.0f, f32 originY = -4.0f) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    tbAnbBundleWriter w;
    std::vector<int32> frames;
    for (int32 f = 0; f < kFrames; ++f)
        frames.push_back(w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 8, ColourOf(base, f)), originX, originY));
    for (const std::string& name : sequences) {
        const int32 seq = w.AddSequence(name);
        // End sequences play through in three frames; the others show every frame.
        const bool end = name.find("issipate") != std::string::npos || name == "gone";
        for (int32 f = 0; f < (end ? 3 : kFrames); ++f) w.AddSequenceFrame(seq, frames[size_t(f)], duration);
    }
    std::string error;
    ASSERT_TRUE(tbToolFiles::Write(path, w.Build(), &error)) << error;
}

std::vector<DebrisEffect*> PiecesOf(tbEnv& env) { return tbRootChildren::OfClass<DebrisEffect>(env); }

class TestCourse final : public BikeCourseScroll {
public:
    explicit TestCourse(f32 speed) : m_speed(speed) { SetCurrent(this); }
    ~TestCourse() override { SetCurrent(nullptr); }
    f32 GetScrollSpeed() const override { return m_speed; }

private:
    f32 m_speed;
};

class DebrisEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
        // Every row the tests throw, each bundle in a shade of its own.
        std::map<std::string, std::set<std::string>> sequences;
        for (int32 i = 0; i < DebrisAnimTable::kRowCount; ++i) {
            const DebrisAnimRow* row = DebrisAnimTable::GetRow(i);
            sequences[row->bundle].insert(row->sequence);
        }
        sequences["battle/pickupRepellingMagnet.anb"].insert({"pulseDissipate", "pulseBlue"});
        sequences["effects/battleWupenkHornPulse.anb"].insert({"pulse2Dissipate", "pulse1"});
        sequences["effects/largeSparkle.anb"].insert("gone");
        sequences["effects/hatRuzezeHaloParticles.anb"].insert("gone");
        uint32 shade = 1;
        for (const auto& entry : sequences) {
            const uint32 base = (shade * 37u % 256u) | ((shade * 11u % 16u) << 20);
            m_shades[entry.first] = base;
            // The pipe pieces hang off their origin, as a piece of a larger machine does.
            const bool offCentre = entry.first == DebrisAnimTable::GetRow(DebrisEffect::kAnim_PipePiece)->bundle;
            WriteBundle(entry.first, std::vector<std::string>(entry.second.begin(), entry.second.end()), base, 0.1f,
                        offCentre ? 20.0f : -4.0f, offCentre ? -36.0f : -4.0f);
            ++shade;
        }
        tbRandom::Seed(77);
    }
    void TearDown() override { m_screen.reset(); }

    tbEnv& Env() { return m_screen->Env(); }
    /// A new screen for the next case, the last one gone first.
    void Fresh() {
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    DebrisEffect* Add(int32 anim, const tbVector3& velocity, const tbVector3& at = tbVector3()) {
        auto* piece = new DebrisEffect(&Env(), at, velocity, anim, nullptr);
        // Traces run out of the camera's view: the screen's culling is not what they look at.
        piece->SetCullMode(0);
        Env().AddActor(piece);
        return piece;
    }
    void Run(f32 seconds, f32 dt = kFrame) {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += dt) m_screen->Frame(dt);
    }
    uint32 Shade(int32 anim, int32 frame) const {
        return ColourOf(m_shades.at(DebrisAnimTable::GetRow(anim)->bundle), frame) & 0xFFFFFFu;
    }
    /// Centres of the 4-connected runs of one colour in the drawn frame.
    std::vector<std::pair<f32, f32>> Blobs(uint32 colour) {
        m_gl.Device()->Render(0.0f);
        tbRenderTarget::Bind(0);
        uint32 width = 0, height = 0;
        tbRenderTarget::GetTargetSize(0, &width, &height);
        const int32 w = int32(width), h = int32(height);
        const std::vector<uint32> pixels = tbGLTestContext::ReadPixels(0, 0, w, h);
        std::vector<uint8> seen(pixels.size(), 0);
        std::vector<std::pair<f32, f32>> blobs;
        for (int32 start = 0; start < w * h; ++start) {
            if (seen[size_t(start)] || (pixels[size_t(start)] & 0xFFFFFFu) != colour) continue;
            std::vector<int32> open{start};
            seen[size_t(start)] = 1;
            f64 sx = 0.0, sy = 0.0;
            int32 count = 0;
            while (!open.empty()) {
                const int32 at = open.back();
                open.pop_back();
                const int32 x = at % w, y = at / w;
                sx += x;
                sy += y;
                ++count;
                const int32 next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                    const int32 i = n[1] * w + n[0];
                    if (!seen[size_t(i)] && (pixels[size_t(i)] & 0xFFFFFFu) == colour) {
                        seen[size_t(i)] = 1;
                        open.push_back(i);
                    }
                }
            }
            if (count >= 4) blobs.push_back({f32(sx / count), f32(sy / count)});
        }
        return blobs;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    std::map<std::string, uint32> m_shades;
};

// --- The piece ----------------------------------------------------------------------------------

TEST_F(DebrisEffectTest, DefaultPieceRisesFallsToItsLimitAndLeavesAfterThreeSeconds) {
    DebrisEffect* piece = Add(DebrisEffect::kAnim_Sparkle, tbVector3(0, 10, 0));
    tbActorWatch watch(piece);
    f32 y = 0.0f;
    for (int32 n = 1; n <= 20; ++n) {
        // Half the gravity before the move and half after: the step moves at the mid speed.
        y += (10.0f - 2.0f * f32(n) + 1.0f) * kFrame;
        m_screen->Frame(kFrame);
        ASSERT_NEAR(piece->m_velocity.y, 10.0f - 2.0f * f32(n), 1e-3f) << n;
        ASSERT_NEAR(piece->GetPosition().y, y, 1e-3f) << n;
    }
    Run(0.5f);
    EXPECT_FLOAT_EQ(piece->m_velocity.y, -32.0f) << "held at the fall speed limit";
    Run(3.0f - 0.5f - 20.0f * kFrame - 2.0f * kFrame);
    EXPECT_FALSE(watch.IsLeaving());
    Run(3.0f * kFrame);
    EXPECT_TRUE(watch.IsDeleted()) << "its life of 3 s has run out";
}

TEST_F(DebrisEffectTest, WithoutGravityTheLimitDoesNotHoldAndDepthSinksToItsFloor) {
    DebrisEffect* piece = Add(DebrisEffect::kAnim_Sparkle, tbVector3(0, -50, -2));
    piece->m_gravity = 0.0f;
    piece->m_life = 10.0f;
    Run(1.0f);
    EXPECT_FLOAT_EQ(piece->m_velocity.y, -50.0f);
    EXPECT_NEAR(piece->GetPosition().y, -50.0f, 1e-2f);
    EXPECT_NEAR(piece->GetDepthBias(), -2.0f, 1e-3f) << "z speed moves the depth bias";
    Run(2.0f);
    EXPECT_FLOAT_EQ(piece->GetDepthBias(), -5.0f) << "never below the minimum";
}

TEST_F(DebrisEffectTest, FloorStopsTheFallButAFloorOfZeroIsNone) {
    DebrisEffect* floored = Add(DebrisEffect::kAnim_Sparkle, tbVector3(0, -20, 0), tbVector3(0, 1, 0));
    floored->m_floorHeight = -1.0f;
    DebrisEffect* open = Add(DebrisEffect::kAnim_Sparkle, tbVector3(0, -20, 0), tbVector3(4, 1, 0));
    Run(0.5f);
    EXPECT_FLOAT_EQ(floored->GetPosition().y, -1.0f);
    EXPECT_LT(open->GetPosition().y, -5.0f);
}

TEST_F(DebrisEffectTest, HoldKeepsThePieceStillForWholeStepsOnly) {
    DebrisEffect* piece = Add(DebrisEffect::kAnim_Sparkle, tbVector3(6, 0, 0));
    piece->m_holdTime = 0.06f;
    piece->m_gravity = 0.0f;
    for (int32 n = 0; n < 3; ++n) {
        m_screen->Frame(kFrame);
        EXPECT_EQ(piece->GetPosition().x, 0.0f) << n;
        EXPECT_FLOAT_EQ(piece->m_life, 3.0f) << "a holding piece does not age";
    }
    m_screen->Frame(kFrame);
    EXPECT_NEAR(piece->GetPosition().x, 0.1f, 1e-4f);
    EXPECT_GT(piece->m_holdTime, 0.0f) << "what is left stays, below the step";
}

TEST_F(DebrisEffectTest, AppearDelayHidesAndFreezesExceptTheCrownWhichStaysFrozen) {
    DebrisEffect* sparkle = Add(DebrisEffect::kAnim_Sparkle, tbVector3(0, 5, 0));
    DebrisEffect* crown = Add(DebrisEffect::kAnim_CrownParticles, tbVector3(0, 5, 0));
    for (DebrisEffect* piece : {sparkle, crown}) piece->m_appearDelay = 0.1f;
    Run(0.05f);
    EXPECT_FALSE(sparkle->GetAnim()->IsVisible());
    EXPECT_TRUE(crown->GetAnim()->IsVisible()) << "the crown waits in sight";
    for (DebrisEffect* piece : {sparkle, crown}) {
        EXPECT_EQ(piece->GetPosition(), tbVector3());
        EXPECT_EQ(piece->GetAnim()->GetSpeed(), 0.0f);
    }
    Run(0.06f);
    EXPECT_TRUE(sparkle->GetAnim()->IsVisible());
    EXPECT_EQ(sparkle->GetAnim()->GetSpeed(), 1.0f);
    EXPECT_EQ(crown->GetAnim()->GetSpeed(), 0.0f) << "the crown keeps its still frame";
    m_screen->Frame(kFrame);
    EXPECT_GT(sparkle->GetPosition().y, 0.0f) << "moving once the delay is over";
}

TEST_F(DebrisEffectTest, SpinTurnsAQuarterEveryTenthAndBlinkTogglesEveryPeriod) {
    DebrisEffect* bone = Add(2, tbVector3());
    const f32 start = bone->GetAnim()->GetAngle();
    EXPECT_FLOAT_EQ(bone->m_spinTimer, 0.1f);
    DebrisEffect* blinker = Add(DebrisEffect::kAnim_Sparkle, tbVector3());
    blinker->m_blinkTimer = 0.05f;
    bool visible = blinker->GetAnim()->IsVisible();
    for (int32 n = 1; n <= 6; ++n) {
        m_screen->Frame(0.05f);
        EXPECT_NEAR(bone->GetAnim()->GetAngle(), start - kPi * 0.5f * f32(n / 2), 1e-4f) << n;
        visible = !visible;
        EXPECT_EQ(blinker->GetAnim()->IsVisible(), visible) << n;
    }
}

TEST_F(DebrisEffectTest, EndSequencesPlayOutAndThePulsesDecayWhileTheyDo) {
    const struct {
        int32 anim;
        const char* end;
        f32 decay;
    } cases[] = {{DebrisEffect::kAnim_MagnetPulse, "pulseDissipate", 0.5f},
                 {DebrisEffect::kAnim_HornPulse, "pulse2Dissipate", 0.25f}};
    for (const auto& c : cases) {
        DebrisEffect* piece = Add(c.anim, tbVector3(16, 0, 0));
        tbActorWatch watch(piece);
        piece->m_gravity = 0.0f;
        piece->m_life = 0.04f;
        piece->m_endSequence = c.end;
        Run(3.0f * kFrame);
        EXPECT_TRUE(piece->GetAnim()->IsPlaying(c.end)) << c.anim;
        EXPECT_FLOAT_EQ(piece->m_velocity.x, 16.0f) << "the frame it starts, at full speed";
        m_screen->Frame(kFrame);
        EXPECT_FLOAT_EQ(piece->m_velocity.x, 16.0f * c.decay) << c.anim;
        m_screen->Frame(kFrame);
        EXPECT_FLOAT_EQ(piece->m_velocity.x, 16.0f * c.decay * c.decay) << c.anim;
        Run(0.2f);
        EXPECT_FALSE(watch.IsDeleted()) << "three frames of 0.1 s";
        Run(0.2f);
        EXPECT_TRUE(watch.IsDeleted()) << c.anim;
    }

    // A main sequence that already played out leaves no end to play: the piece goes at once.
    DebrisEffect* halo = Add(DebrisEffect::kAnim_Halo, tbVector3());
    tbActorWatch watch(halo);
    halo->m_gravity = 0.0f;
    halo->m_life = 1.0f;
    halo->m_endSequence = "gone";
    Run(0.9f);
    ASSERT_EQ(halo->GetAnim()->GetLoopsRemaining(), 0);
    Run(0.1f + kFrame);
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
}

TEST_F(DebrisEffectTest, GlidesFollowAMovingTargetAndStayWhereTheyAreWhenItGoes) {
    auto* target = new tbActor(&Env(), nullptr);
    target->SetPosition(tbVector3(10, 0, 0));
    Env().AddActor(target);
    DebrisEffect* orb = Add(DebrisEffect::kAnim_OrbGlide, tbVector3(0, 2, 0));
    orb->m_gravity = 0.0f;
    orb->m_glideTween.Start(kTweenCurve_Linear, 1.0f);
    orb->SetGlideTarget(target);
    Run(0.5f);
    target->SetPosition(tbVector3(20, 2, 0));
    m_screen->Frame(kFrame);
    const f32 t = orb->m_glideTween.m_value;
    EXPECT_GT(t, 0.4f);
    EXPECT_NEAR(orb->GetPosition().x, 20.0f * t, 1e-3f) << "blended from the start toward where the target is now";
    EXPECT_NEAR(orb->GetPosition().y, 2.0f, 1e-3f);
    target->DeleteActor();
    m_screen->Frame(kFrame);
    const tbVector3 left = orb->GetPosition();
    Run(0.2f);
    EXPECT_EQ(orb->GetPosition(), left) << "without a target the piece waits out its life";

    // The path orb glides to its fixed end point and ignores the floor.
    DebrisEffect* path = Add(129, tbVector3(0, 0, 0));
    path->m_gravity = 0.0f;
    path->m_fallSpeedLimit = 8.0f;
    path->m_floorHeight = -4.0f;
    path->m_glideTween.Start(kTweenCurve_Linear, 0.5f);
    Run(0.6f);
    EXPECT_NEAR(path->GetPosition().x, 8.0f, 1e-3f);
    EXPECT_NEAR(path->GetPosition().y, -4.0f, 1e-3f);
}

TEST_F(DebrisEffectTest, TheBikeWreckKeepsPaceWithTheCourse) {
    DebrisEffect* wreck = Add(DebrisEffect::kAnim_BikeWreck, tbVector3());
    DebrisEffect* other = Add(DebrisEffect::kAnim_Sparkle, tbVector3());
    for (DebrisEffect* piece : {wreck, other}) piece->m_gravity = 0.0f;
    m_screen->Frame(kFrame);
    EXPECT_EQ(wreck->GetPosition().x, 0.0f) << "no course, no drift";
    {
        TestCourse course(30.0f);
        m_screen->Frame(kFrame);
        EXPECT_NEAR(wreck->GetPosition().x, 0.5f, 1e-4f) << "the course's speed times the last step";
        m_screen->Frame(kFrame);
        EXPECT_NEAR(wreck->GetPosition().x, 1.0f, 1e-4f);
        EXPECT_EQ(other->GetPosition().x, 0.0f) << "only the wreck drifts";
    }
    m_screen->Frame(kFrame);
    EXPECT_NEAR(wreck->GetPosition().x, 1.0f, 1e-4f);
}

TEST_F(DebrisEffectTest, AnIndexOutsideTheTableIsLoggedAndLeavesAtItsFirstUpdate) {
    for (int32 anim : {-1, DebrisAnimTable::kRowCount}) {
        tbLogCapture log;
        DebrisEffect* piece = Add(anim, tbVector3(1, 1, 0));
        tbActorWatch watch(piece);
        EXPECT_TRUE(log.Contains("anim index " + std::to_string(anim))) << log.Text();
        m_screen->Frame(kFrame);
        EXPECT_TRUE(watch.IsDeleted()) << anim;
    }
    EXPECT_EQ(DebrisEffect::GetAnimRow(DebrisAnimTable::kRowCount), nullptr);
    EXPECT_STREQ(DebrisEffect::GetAnimRow(145)->sequence, "woodParticules");
}

TEST_F(DebrisEffectTest, TheTrackerListLosesThePieceWhenItGoes) {
    tbList tracked;
    DebrisEffect* piece = Add(DebrisEffect::kAnim_Sparkle, tbVector3());
    tracked.PushBack(&piece->GetTrackerNode());
    EXPECT_EQ(piece->GetTrackerNode().Get<DebrisEffect>(), piece);
    piece->m_life = kFrame * 0.5f;
    Run(3.0f * kFrame);
    EXPECT_TRUE(tracked.IsEmpty());
}

TEST_F(DebrisEffectTest, ConstructionRulesByIndexOnASeededGenerator) {
    const struct {
        int32 anim;
        int32 frameModulo;  // 0: a fixed frame
        int32 frame;
        bool facingDraw, facingFirst, flip, loops;
        f32 speed;
        f32 zOffset, yOffset, fallLimit;
    } cases[] = {
        {0, 2, 0, true, false, false, false, 0.0f, -1.0f, 0.0f, -32.0f},
        {23, 0, 0, false, false, false, false, 0.0f, -1.0f, 0.0f, -32.0f},
        {24, 0, 1, false, false, false, false, 0.0f, -1.0f, 0.0f, -32.0f},
        {19, 0, 0, false, false, false, false, 0.0f, 4.0f, 0.0f, -1.6f},
        {21, 0, 0, false, false, false, false, 0.0f, 4.0f, 0.0f, -1.6f},
        {34, 0, 0, false, false, false, true, 1.0f, -1.0f, 0.0f, -32.0f},
        {48, 0, 1, true, true, false, false, 0.0f, -1.0f, 0.0f, -32.0f},
        {54, 0, 0, false, false, false, false, 1.0f, -1.0f, 0.0f, -32.0f},
        {64, 0, 0, false, false, false, false, 1.0f, -1.0f, -3.2f, -32.0f},
        {78, 5, 0, true, false, false, false, 0.0f, -1.0f, 0.0f, -32.0f},
        {106, 4, 0, true, false, true, false, 0.0f, -1.0f, 0.0f, -32.0f},
        {110, 7, 0, false, false, false, false, 0.0f, -1.0f, 0.0f, -32.0f},
        {128, 3, 0, false, false, false, false, 0.0f, -6.0f, 0.0f, -32.0f},
        {138, 4, 0, true, true, false, true, 1.0f, -1.0f, 0.0f, -32.0f},
    };
    for (uint32 seed : {5u, 6u, 7u, 8u}) {
        for (const auto& c : cases) {
            tbRandom::Seed(seed);
            tbRandomStream draws(seed);
            auto* piece = new DebrisEffect(&Env(), tbVector3(1, 2, 3), tbVector3(), c.anim, nullptr);
            int32 frame = c.frame;
            bool left = false;
            if (c.facingDraw && c.facingFirst) left = (draws.Next() & 1u) != 0;
            if (c.frameModulo) frame = int32(draws.Next() % uint32(c.frameModulo));
            if (c.facingDraw && !c.facingFirst) left = (draws.Next() & 1u) != 0;
            tbAnimComponent* anim = piece->GetAnim();
            EXPECT_EQ(anim->GetFrame(), frame) << c.anim << " seed " << seed;
            EXPECT_EQ(piece->IsFacingLeft(), left) << c.anim << " seed " << seed;
            (void)c.flip;
            EXPECT_EQ(anim->GetLoopsRemaining(), c.loops ? -1 : 1) << c.anim;
            EXPECT_FLOAT_EQ(anim->GetSpeed(), c.speed) << c.anim;
            EXPECT_FLOAT_EQ(piece->GetZOffset(), c.zOffset) << c.anim;
            EXPECT_FLOAT_EQ(anim->GetOffset().y, c.yOffset) << c.anim;
            EXPECT_FLOAT_EQ(piece->m_fallSpeedLimit, c.fallLimit) << c.anim;
            EXPECT_EQ(piece->GetPosition(), tbVector3(1, 2, 3));
            EXPECT_EQ(piece->GetAnimIndex(), c.anim);
            delete piece;
        }
    }

    // The glass pieces play once at a random speed from 1 to 2; the bone spins from a random
    // quarter turn.
    tbRandom::Seed(9);
    tbRandomStream draws(9);
    auto* glass = new DebrisEffect(&Env(), tbVector3(), tbVector3(), 70, nullptr);
    EXPECT_FLOAT_EQ(glass->GetAnim()->GetSpeed(), 1.0f + f32(draws.Next()) / 2147483647.0f);
    delete glass;
    tbRandom::Seed(9);
    tbRandomStream bone(9);
    bone.Next();  // the frame
    auto* spinner = new DebrisEffect(&Env(), tbVector3(), tbVector3(), 2, nullptr);
    EXPECT_FLOAT_EQ(spinner->GetAnim()->GetAngle(), f32(bone.Next() % 4) * kPi * 0.5f);
    delete spinner;
}

// --- Presets --------------------------------------------------------------------------------------

struct Expect {
    const char* name;
    std::function<void(tbEnv*)> spawn;
    size_t count;
    std::set<int32> anims;
    f32 life, gravity, blink;
    tbRenderPass* pass;
    f32 zoff, depth;
    bool cull0 = false, unscaled = false;
};

TEST_F(DebrisEffectTest, EveryPresetThrowsThePiecesOfItsRow) {
    const tbVector3 at(2, 1, 0);
    const f32 kDefaultBlink = 0.0f;
    const std::vector<Expect> cases = {
        {"Burst",
         [&](tbEnv* e) { DebrisEffect::SpawnBurst(e, at, 0.5f, 1.0f, nullptr, false, true); },
         4,
         {31},
         0.4f,
         0.0f,
         1.0f / 15.0f,
         &passWorld,
         -0.5f,
         -0.5f,
         false,
         true},
        {"BurstFast",
         [&](tbEnv* e) { DebrisEffect::SpawnBurst(e, at, 0.0f, 0.0f, nullptr, true); },
         4,
         {31},
         4.0f / 15.0f,
         0.0f,
         1.0f / 15.0f,
         &passWorld,
         -1.0f,
         -1.5f},
        {"SparkleLine",
         [&](tbEnv* e) { DebrisEffect::SpawnSparkleLine(e, at, -1.0f, 0.0f, 0.0f, nullptr, false); },
         4,
         {31},
         0.4f,
         0.0f,
         1.0f / 15.0f,
         &passWorld,
         -1.0f,
         -1.5f},
        {"DigBurst",
         [&](tbEnv* e) { DebrisEffect::SpawnDigBurst(e, at, nullptr, 0.0f, 0.5f, true); },
         4,
         {31},
         0.4f,
         -0.4f,
         1.0f / 15.0f,
         &passWorld,
         -1.0f,
         0.5f},
        {"Sparkle",
         [&](tbEnv* e) { DebrisEffect::SpawnSparkle(e, at, nullptr); },
         1,
         {32},
         0.2f,
         0.0f,
         kDefaultBlink,
         &passWorld,
         -1.0f,
         0.0f},
        {"SparkleDrop",
         [&](tbEnv* e) { DebrisEffect::SpawnSparkleDrop(e, at, nullptr); },
         1,
         {32},
         0.2f,
         -2.0f,
         kDefaultBlink,
         &passWorld,
         -1.0f,
         0.0f},
        {"SparkleRise",
         [&](tbEnv* e) { DebrisEffect::SpawnSparkleRise(e, at, nullptr); },
         1,
         {32},
         0.2f,
         0.0f,
         kDefaultBlink,
         &passWorld,
         -1.0f,
         0.0f},
        {"SparkleFlash",
         [&](tbEnv* e) { DebrisEffect::SpawnSparkleFlash(e, at, nullptr, 0.7f); },
         1,
         {32},
         0.7f,
         0.0f,
         1.0f / 15.0f,
         &passWorld,
         -1.0f,
         0.0f},
        {"RandomPiece",
         [&](tbEnv* e) { DebrisEffect::SpawnRandomPiece(e, at, 1.0f, 2.0f, 0.0f, 0.5f, false, &passMenu); },
         1,
         {31},
         0.5f,
         -0.2f,
         0.05f,
         &passMenu,
         0.0f,
         0.0f},
        {"ColouredSparkle",
         [&](tbEnv* e) { DebrisEffect::SpawnColouredSparkle(e, at, 1.0f, 0xFF00FF00u); },
         1,
         {31},
         1.0f / 3.0f,
         -0.2f,
         0.05f,
         &passWorld,
         -4.6f,
         0.0f},
        {"SparkleDrift",
         [&](tbEnv* e) { DebrisEffect::SpawnSparkleDrift(e, at, 1.0f, 0.0f, 0.0f, -1, false); },
         1,
         {31},
         0.5f,
         0.0f,
         kDefaultBlink,
         &passWorld,
         -1.0f,
         0.0f},
        {"AngledSparkle",
         [&](tbEnv* e) { DebrisEffect::SpawnDirectedPiece(e, at, 1.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f); },
         1,
         {31},
         13.0f / 30.0f,
         -0.2f,
         0.05f,
         &passWorld,
         -1.0f,
         0.0f},
        {"CardOrb",
         [&](tbEnv* e) { DebrisEffect::SpawnCardOrb(e, at, tbVector3(1, 1, 1), 0.0f, -1.0f); },
         1,
         {116},
         1.0f / 3.0f,
         -0.2f,
         0.05f,
         &passEffects,
         0.0f,
         -1.0f},
        {"SparkleGrid",
         [&](tbEnv* e) { DebrisEffect::SpawnSparkleGrid(e, at, 0.0f); },
         36,
         {31},
         1.0f,
         0.0f,
         1.0f / 15.0f,
         &passEffects,
         0.0f,
         -1.5f},
        {"HighBurst",
         [&](tbEnv* e) { DebrisEffect::SpawnHighBurst(e, at); },
         4,
         {23, 24},
         3.0f,
         -2.0f,
         kDefaultBlink,
         &passWorld,
         -1.0f,
         0.0f},
        {"SmallBurst",
         [&](tbEnv* e) { DebrisEffect::SpawnSmallBurst(e, at, true); },
         4,
         {23, 24},
         7.0f / 30.0f,
         -2.0f,
         kDefaultBlink,
         &passWorld,
         -1.0f,
         0.0f,
         false,
         true},
        {"PotionBurst",
         [&](tbEnv* e) { DebrisEffect::SpawnPotionBurst(e, at); },
         4,
         {23, 24},
         0.2f,
         -2.01f,
         kDefaultBlink,
         &passWorld,
         -1.0f,
         0.0f},
        {"ShardBurst",
         [&](tbEnv* e) { DebrisEffect::SpawnShardBurst(e, at, 0.3f); },
         6,
         {128},
         3.0f,
         -2.0f,
         kDefaultBlink,
         &passWorld,
         -6.0f,
         0.0f},
        {"SweatDrop",
         [&](tbEnv* e) { DebrisEffect::SpawnSweatDrop(e, at, 1.0f); },
         1,
         {22},
         0.3f,
         -0.4f,
         kDefaultBlink,
         &passWorld,
         -1.0f,
         0.0f},
        {"SweatPair",
         [&](tbEnv* e) { DebrisEffect::SpawnSweatPair(e, at, 1.0f, 0.0f); },
         2,
         {22},
         0.4f,
         -2.0f,
         kDefaultBlink,
         &passWorld,
         0.0f,
         -2.0f},
        {"AnvilStars",
         [&](tbEnv* e) { DebrisEffect::SpawnAnvilStars(e, at); },
         6,
         {138},
         0.5f,
         0.0f,
         kDefaultBlink,
         &passWorld,
         -4.7f,
         -2.0f},
        {"RisingPiece",
         [&](tbEnv* e) { DebrisEffect::SpawnRisingPiece(e, at, -3.0f); },
         1,
         {55},
         2.0f / 3.0f,
         0.0f,
         1.0f / 15.0f,
         &passWorld,
         -1.0f,
         -3.0f},
        {"DotBurst",
         [&](tbEnv* e) { DebrisEffect::SpawnDotBurst(e, at); },
         16,
         {40},
         7.0f / 30.0f,
         0.0f,
         -1.0f,
         &passWorld,
         -1.0f,
         0.0f},
        {"OrbSparkle",
         [&](tbEnv* e) { DebrisEffect::SpawnOrbSparkle(e, at, nullptr, &passTop); },
         1,
         {45},
         0.4f,
         0.0f,
         kDefaultBlink,
         &passTop,
         -1.0f,
         0.0f},
        {"EssenceSparkle",
         [&](tbEnv* e) { DebrisEffect::SpawnEssenceSparkle(e, at, nullptr, false); },
         1,
         {118},
         0.4f,
         0.0f,
         kDefaultBlink,
         &passEffects,
         -1.0f,
         0.0f},
        {"CardPoof",
         [&](tbEnv* e) { DebrisEffect::SpawnCardPoof(e, at, 2.0f); },
         1,
         {121},
         0.4f,
         0.0f,
         kDefaultBlink,
         &passEffects,
         -1.0f,
         0.0f},
        {"HudBurst",
         [&](tbEnv* e) { DebrisEffect::SpawnHudBurst(e, at); },
         4,
         {31},
         13.0f / 30.0f,
         0.0f,
         1.0f / 15.0f,
         &passMenu,
         -5.0f,
         0.0f,
         true},
        {"OverlayBurst",
         [&](tbEnv* e) { DebrisEffect::SpawnOverlayBurst(e, at); },
         6,
         {31},
         13.0f / 30.0f,
         0.0f,
         1.0f / 15.0f,
         &passTop,
         -5.0f,
         0.0f,
         true},
        {"HudSparkles",
         [&](tbEnv* e) { DebrisEffect::SpawnHudSparkles(e, at); },
         10,
         {32},
         7.0f / 12.0f,
         -0.4f,
         -1.0f,
         &passMenu,
         0.0f,
         0.0f,
         true},
        {"ResearchBurst",
         [&](tbEnv* e) { DebrisEffect::SpawnResearchBurst(e, at, nullptr); },
         24,
         {54},
         1.0f,
         -0.2f,
         -1.0f,
         &passWorld,
         -5.0f,
         -1.0f,
         true},
        {"ResearchRing",
         [&](tbEnv* e) { DebrisEffect::SpawnResearchRing(e, at, &passMenu); },
         8,
         {54},
         2.4f,
         0.0f,
         -1.0f,
         &passMenu,
         -5.0f,
         -1.0f,
         true},
        {"ResearchFlash",
         [&](tbEnv* e) { DebrisEffect::SpawnResearchFlash(e, at); },
         9,
         {54, 32},
         -1.0f,
         0.0f,
         -1.0f,
         &passWorld,
         -5.0f,
         0.0f},
        {"PaletteSparkles",
         [&](tbEnv* e) { DebrisEffect::SpawnPaletteSparkles(e, at, nullptr); },
         4,
         {32},
         7.0f / 30.0f,
         0.0f,
         kDefaultBlink,
         &passWorld,
         -5.0f,
         -2.0f},
        {"WarningSpark",
         [&](tbEnv* e) { DebrisEffect::SpawnWarningSpark(e, at); },
         1,
         {91},
         -1.0f,
         0.0f,
         -1.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"CardWarningSpark",
         [&](tbEnv* e) { DebrisEffect::SpawnCardWarningSpark(e, at); },
         1,
         {91},
         -1.0f,
         0.0f,
         -1.0f,
         &passEffects,
         -1.0f,
         -2.0f},
        {"CardTrail",
         [&](tbEnv* e) { DebrisEffect::SpawnCardTrail(e, at, 1.0f); },
         3,
         {107},
         3.0f,
         0.0f,
         kDefaultBlink,
         &passWorld,
         -1.0f,
         -2.0f},
        {"HaloParticle",
         [&](tbEnv* e) { DebrisEffect::SpawnHaloParticle(e, at); },
         1,
         {108},
         2.0f / 3.0f,
         0.0f,
         kDefaultBlink,
         &passWorld,
         4.0f,
         -2.0f},
        {"ThrownCard",
         [&](tbEnv* e) { DebrisEffect::SpawnThrownCard(e, at); },
         1,
         {109},
         1.0f / 3.0f,
         -1.5f,
         kDefaultBlink,
         &passWorld,
         -4.0f,
         -2.0f},
    };
    for (const Expect& c : cases) {
        Fresh();
        c.spawn(&m_screen->Env());
        const std::vector<DebrisEffect*> pieces = PiecesOf(m_screen->Env());
        ASSERT_EQ(pieces.size(), c.count) << c.name;
        std::set<int32> anims;
        for (DebrisEffect* p : pieces) {
            anims.insert(p->GetAnimIndex());
            if (c.life >= 0.0f) {
                EXPECT_FLOAT_EQ(p->m_life, c.life) << c.name;
            }
            EXPECT_FLOAT_EQ(p->m_gravity, c.gravity) << c.name;
            if (c.blink >= 0.0f) {
                EXPECT_FLOAT_EQ(p->m_blinkTimer, c.blink) << c.name;
            }
            EXPECT_EQ(p->GetAnim()->GetRenderPass(), c.pass) << c.name;
            // The flash's last piece is a plain sparkle of its own.
            if (std::string(c.name) != "ResearchFlash" || p->GetAnimIndex() != 32) {
                EXPECT_FLOAT_EQ(p->GetZOffset(), c.zoff) << c.name;
            }
            EXPECT_FLOAT_EQ(p->GetDepthBias(), c.depth) << c.name;
            if (c.cull0) {
                EXPECT_EQ(p->GetCullMode(), 0) << c.name;
            }
            EXPECT_EQ(p->HasFlag(tbActor::kFlag_UnscaledTime), c.unscaled) << c.name;
        }
        EXPECT_EQ(anims, c.anims) << c.name;
    }
}

TEST_F(DebrisEffectTest, PresetPatternsByTheirSpeedsOffsetsAndFacing) {
    auto speeds = [&](std::function<void(tbEnv*)> spawn) {
        Fresh();
        spawn(&m_screen->Env());
        std::multiset<std::pair<f32, f32>> out;
        for (DebrisEffect* p : PiecesOf(m_screen->Env())) out.insert({p->m_velocity.x, p->m_velocity.y});
        return out;
    };
    const tbVector3 at(2, 1, 0);
    using Set = std::multiset<std::pair<f32, f32>>;
    EXPECT_EQ(speeds([&](tbEnv* e) { DebrisEffect::SpawnBurst(e, at); }), (Set{{8, -8}, {8, 8}, {-8, -8}, {-8, 8}}));
    EXPECT_EQ(speeds([&](tbEnv* e) { DebrisEffect::SpawnHudBurst(e, at); }),
              (Set{{2.5f, -2.5f}, {2.5f, 2.5f}, {-2.5f, -2.5f}, {-2.5f, 2.5f}}));
    EXPECT_EQ(speeds([&](tbEnv* e) { DebrisEffect::SpawnOverlayBurst(e, at); }),
              (Set{{4, -2.8f}, {4, 2.8f}, {-4, -2.8f}, {-4, 2.8f}, {0, -4}, {0, 4}}));
    EXPECT_EQ(speeds([&](tbEnv* e) { DebrisEffect::SpawnDigBurst(e, at, 145); }),
              (Set{{5, 6}, {5, 10}, {-5, 6}, {-5, 10}}));
    EXPECT_EQ(speeds([&](tbEnv* e) { DebrisEffect::SpawnSparkleLine(e, at, -1.0f, 0, 0, nullptr, false); }),
              (Set{{-8, 0}, {-8, 0}, {-8, 0}, {-8, 0}}));
    EXPECT_EQ(speeds([&](tbEnv* e) { DebrisEffect::SpawnTossedPiece(e, at, 1.0f, 10); }), (Set{{10, 10}}));
    EXPECT_EQ(speeds([&](tbEnv* e) { DebrisEffect::SpawnTossedPiece(e, at, -1.0f, 109); }), (Set{{-10, 10}}));
    EXPECT_EQ(speeds([&](tbEnv* e) { DebrisEffect::SpawnTossedPiece(e, at, 1.0f, DebrisEffect::kAnimCount); }), Set{})
        << "a kind outside the table tosses nothing";
    Fresh();
    const DebrisEffect* tossed = DebrisEffect::SpawnTossedPiece(&Env(), at, -1.0f, 10);
    ASSERT_NE(tossed, nullptr);
    EXPECT_EQ(tossed->GetAnimIndex(), 10);
    EXPECT_TRUE(tossed->IsFacingLeft());

    // The high burst: frames and facing by piece; speeds z -4.
    Fresh();
    DebrisEffect::SpawnHighBurst(&Env(), at);
    for (DebrisEffect* p : PiecesOf(Env())) {
        EXPECT_EQ(p->IsFacingLeft(), p->m_velocity.x < 0.0f);
        EXPECT_FLOAT_EQ(p->m_velocity.z, -4.0f);
        EXPECT_EQ(p->GetAnim()->GetFrame(), p->GetAnimIndex() == 23 ? 0 : 1);
        const tbVector3 d = p->GetPosition() - at;
        EXPECT_NEAR(std::fabs(d.x), 0.4f, 1e-5f);
        EXPECT_EQ(p->GetAnimIndex(), (d.y < 0.0f) == (d.x > 0.0f) ? 23 : 24);
    }

    // The small burst always shows two of each checkpoint frame, rotated by its one draw.
    for (uint32 seed = 1; seed <= 8; ++seed) {
        Fresh();
        tbRandom::Seed(seed);
        tbRandomStream draws(seed);
        const uint32 variant = draws.Next() % 4;
        DebrisEffect::SpawnSmallBurst(&Env(), at);
        int32 i = 0, b = 0;
        // Pieces stand in the screen's list in the order they were thrown.
        for (DebrisEffect* p : PiecesOf(Env())) {
            const uint32 slot = (variant + uint32(i)) % 4;
            EXPECT_EQ(p->GetAnimIndex(), slot == 1 || slot == 2 ? 24 : 23) << seed << " " << i;
            EXPECT_EQ(p->IsFacingLeft(), i >= 2);
            b += p->GetAnimIndex() == 24 ? 1 : 0;
            ++i;
        }
        EXPECT_EQ(b, 2);
    }

    // The grid: one piece at rest on the position; the angled sparkle starts at z 4.
    Fresh();
    DebrisEffect::SpawnSparkleGrid(&Env(), at, 0.0f);
    int32 resting = 0;
    for (DebrisEffect* p : PiecesOf(Env())) {
        if (p->m_velocity == tbVector3()) {
            ++resting;
            EXPECT_NEAR((p->GetPosition() - at).Length(), 0.0f, 1e-5f);
        } else {
            EXPECT_NEAR(p->m_velocity.Length(), 2.0f, 1e-4f);
        }
        EXPECT_GE(p->GetAnim()->GetSpeed(), 0.4f);
        EXPECT_LE(p->GetAnim()->GetSpeed(), 0.8f);
    }
    EXPECT_EQ(resting, 1);
    Fresh();
    DebrisEffect::SpawnDirectedPiece(&Env(), tbVector3(0, 0, -7), 1.0f, kPi * 0.5f, 0xFF0000FFu, 0, 0);
    ASSERT_EQ(PiecesOf(Env()).size(), 1u);
    DebrisEffect* angled = PiecesOf(Env())[0];
    EXPECT_NEAR(angled->GetPosition().x, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(angled->GetPosition().z, 4.0f);
    EXPECT_EQ(angled->GetColour(), 0xFF0000FFu);

    // The dots: eight along the axes in sight, eight on the diagonals hidden till they blink.
    Fresh();
    DebrisEffect::SpawnDotBurst(&Env(), at);
    int32 hidden = 0;
    for (DebrisEffect* p : PiecesOf(Env())) {
        EXPECT_FLOAT_EQ(p->m_holdTime, 0.15f);
        EXPECT_NEAR(p->m_blinkPeriod, 1.0f / 60.0f, 1e-6f);
        const f32 speed = p->m_velocity.Length();
        if (!p->GetAnim()->IsVisible()) {
            ++hidden;
            EXPECT_FLOAT_EQ(p->m_blinkTimer, 0.032f);
            EXPECT_TRUE(std::fabs(speed - 10.0f) < 1e-3f || std::fabs(speed - 40.0f) < 1e-3f) << speed;
        } else {
            EXPECT_TRUE(speed == 24.0f || speed == 48.0f) << speed;
            EXPECT_TRUE(p->m_velocity.x == 0.0f || p->m_velocity.y == 0.0f);
        }
    }
    EXPECT_EQ(hidden, 8);

    // The crowd card comes about every other call; the sweat splash throws one or two drops.
    int32 cards = 0, drops = 0;
    for (int32 n = 0; n < 40; ++n) {
        Fresh();
        DebrisEffect::SpawnCrowdCard(&Env(), at, 1.0f);
        DebrisEffect::SpawnSweatSplash(&Env(), at, 1.0f);
        for (DebrisEffect* p : PiecesOf(Env())) {
            if (p->GetAnimIndex() == DebrisEffect::kAnim_CardParticle) {
                ++cards;
            } else {
                ++drops;
                EXPECT_FLOAT_EQ(p->m_velocity.x, -12.0f);
            }
        }
    }
    EXPECT_GT(cards, 8);
    EXPECT_LT(cards, 32);
    EXPECT_GE(drops, 40);
    EXPECT_LE(drops, 80);
    EXPECT_GT(drops, 40) << "two drops now and then";

    // A render pass puts the random piece on its plane, whatever z offset was added.
    Fresh();
    DebrisEffect::SpawnRandomPiece(&Env(), at, 1.0f, 3.0f, 0.0f, 0.3f, true, nullptr);
    ASSERT_EQ(PiecesOf(Env()).size(), 1u);
    EXPECT_FLOAT_EQ(PiecesOf(Env())[0]->GetZOffset(), 2.0f);
    EXPECT_EQ(PiecesOf(Env())[0]->GetAnim()->GetRenderObject().m_stencilMasked, 1);
}

TEST_F(DebrisEffectTest, PresetsWithoutAScreenThrowNothing) {
    DebrisEffect::SpawnBurst(nullptr, tbVector3());
    DebrisEffect::SpawnDotBurst(nullptr, tbVector3());
    DebrisEffect::SpawnWarningSpark(nullptr, tbVector3());
    EXPECT_EQ(DebrisEffect::SpawnRisingPiece(nullptr, tbVector3(), 0.0f), nullptr);
}

// --- Drawn ----------------------------------------------------------------------------------------

TEST_F(DebrisEffectTest, ABurstDrawsFourSparklesOnTheDiagonals) {
    DebrisEffect::SpawnBurst(&Env(), tbVector3(0, 0, 0));
    // Eight frames: far enough apart, and in sight again after the first blink.
    Run(8.0f * kFrame);
    for (DebrisEffect* p : PiecesOf(Env())) ASSERT_TRUE(p->GetAnim()->IsVisible());
    const std::vector<std::pair<f32, f32>> blobs = Blobs(Shade(DebrisEffect::kAnim_Sparkle, 0));
    ASSERT_EQ(blobs.size(), 4u);
    f32 cx = 0.0f, cy = 0.0f;
    for (const auto& b : blobs) {
        cx += b.first / 4.0f;
        cy += b.second / 4.0f;
    }
    std::set<std::pair<bool, bool>> quadrants;
    for (const auto& b : blobs) {
        EXPECT_NEAR(std::fabs(b.first - cx), std::fabs(b.second - cy), 1.5f) << "on a diagonal";
        EXPECT_GT(std::fabs(b.first - cx), 2.0f);
        quadrants.insert({b.first > cx, b.second > cy});
    }
    EXPECT_EQ(quadrants.size(), 4u) << "one on each diagonal";
}

TEST_F(DebrisEffectTest, ASmallBurstDrawsTwoPiecesOfEachFrame) {
    DebrisEffect::SpawnSmallBurst(&Env(), tbVector3(0, 0, 0));
    Run(4.0f * kFrame);
    const auto a = Blobs(Shade(DebrisEffect::kAnim_BurstA, 0));
    const auto b = Blobs(Shade(DebrisEffect::kAnim_BurstB, 1));
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 2u);
}

TEST_F(DebrisEffectTest, DotBurstDrawsItsAxesFirstAndItsDiagonalsWhenTheyBlinkIn) {
    DebrisEffect::SpawnDotBurst(&Env(), tbVector3(0, 0, 0));
    m_screen->Frame(kFrame);
    const uint32 dot = Shade(DebrisEffect::kAnim_Dot, 0);
    const size_t first = Blobs(dot).size();
    EXPECT_GE(first, 1u) << "the axis dots are drawn at once";
    // Past the hold every dot blinks at 60 Hz; on a frame where all sixteen are in sight the
    // diagonal ring adds its own dots to the picture.
    bool all = false;
    for (int32 n = 0; n < 20 && !all; ++n) {
        m_screen->Frame(kFrame);
        all = true;
        for (DebrisEffect* p : PiecesOf(Env())) all = all && p->GetAnim()->IsVisible();
    }
    ASSERT_TRUE(all);
    EXPECT_GT(Blobs(dot).size(), first);
}

TEST_F(DebrisEffectTest, HudBurstIsDrawnInTheMenuPass) {
    DebrisEffect::SpawnHudBurst(&Env(), tbVector3(0, 0, 0));
    m_screen->Frame(kFrame);
    const uint32 sparkle = Shade(DebrisEffect::kAnim_Sparkle, 0);
    const size_t drawn = Blobs(sparkle).size();
    passMenu.SetEnabled(false);
    const size_t without = Blobs(sparkle).size();
    passMenu.SetEnabled(true);
    EXPECT_GE(drawn, 1u);
    EXPECT_EQ(without, 0u) << "nothing of it in the world pass";
}

// --- World debris presets -----------------------------------------------------------------------

TEST_F(DebrisEffectTest, WorldPresetsThrowThePiecesOfTheirRows) {
    const tbVector3 at(2, 1, 0);
    const tbVector3 box(1.0f, 0.5f, 0.0f);
    const f32 any = -100.0f;
    const std::vector<Expect> cases = {
        {"Spread",
         [&](tbEnv* e) { DebrisEffect::SpawnSpread(e, DebrisSpreadDef(at, 4).Toward(1.0f).Rise(19.0f, 21.0f)); },
         4,
         {0},
         3.0f,
         -2.0f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"SpreadLife",
         [&](tbEnv* e) { DebrisEffect::SpawnSpread(e, DebrisSpreadDef(at, 2).Rise(19.0f, 21.0f).Life(0.5f)); },
         2,
         {0},
         0.5f,
         -2.0f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"ShortSpread",
         [&](tbEnv* e) { DebrisEffect::SpawnShortSpread(e, at, -1.0f, 3, 8.0f, 14.0f); },
         3,
         {0},
         3.0f,
         -2.0f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"DigPileSpray",
         [&](tbEnv* e) { DebrisEffect::SpawnDigPileSpray(e, at, 1.0f, 12); },
         18,
         {0, 22},
         3.0f,
         -2.0f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"MoleDirtSpray",
         [&](tbEnv* e) { DebrisEffect::SpawnMoleDirtSpray(e, at, -1, true); },
         6,
         {137},
         0.75f,
         -2.0f,
         0.0f,
         &passWorld,
         -2.0f,
         -2.0f,
         false,
         true},
        {"DigClodHalves",
         [&](tbEnv* e) { DebrisEffect::SpawnDigClodHalves(e, at, -1.0f); },
         2,
         {3, 4},
         0.7f,
         0.0f,
         0.016f,
         &passWorld,
         -1.0f,
         0.0f},
        {"PlatterPieces",
         [&](tbEnv* e) { DebrisEffect::SpawnPlatterPieces(e, at, true, false); },
         2,
         {6, 8},
         3.0f,
         -2.0f,
         0.0f,
         &passWorld,
         -1.0f,
         -0.5f},
        {"ChestLock",
         [&](tbEnv* e) { DebrisEffect::SpawnChestLock(e, at, 1.0f, 11); },
         1,
         {11},
         3.0f,
         -2.0f,
         0.0f,
         &passWorld,
         -1.0f,
         -1.0f},
        {"OilSplash",
         [&](tbEnv* e) { DebrisEffect::SpawnOilSplash(e, at); },
         4,
         {16, 17},
         3.0f,
         -2.0f,
         0.0f,
         &passWorld,
         -1.0f,
         any},
        {"Scatter",
         [&](tbEnv* e) { DebrisEffect::SpawnScatter(e, at, 3.0f); },
         4,
         {16},
         3.0f,
         -2.0f,
         0.0f,
         &passWorld,
         3.0f,
         -1.0f},
        {"MagmaShower",
         [&](tbEnv* e) { DebrisEffect::SpawnMagmaShower(e, at); },
         60,
         {16, 17},
         3.0f,
         -2.0f,
         0.0f,
         &passWorld,
         -1.0f,
         any},
        {"MagmaHop",
         [&](tbEnv* e) { DebrisEffect::SpawnMagmaHop(e, at); },
         4,
         {16},
         0.3f,
         -2.0f,
         0.0f,
         &passWorld,
         -1.0f,
         -1.0f},
        {"BarrelCovers",
         [&](tbEnv* e) { DebrisEffect::SpawnBarrelCovers(e, at.x, at.y, at.z); },
         4,
         {47, 48, 49},
         3.0f,
         -2.0f,
         0.0f,
         &passWorld,
         -5.0f,
         -2.0f},
        {"SnowBurst",
         [&](tbEnv* e) { DebrisEffect::SpawnSnowBurst(e, at); },
         4,
         {25, 26},
         3.0f,
         -2.0f,
         0.0f,
         &passWorld,
         -1.0f,
         any},
        {"SidePiece",
         [&](tbEnv* e) { DebrisEffect::SpawnSidePiece(e, at, 27, -1.0f, true, nullptr); },
         1,
         {27},
         2.0f / 3.0f,
         -0.3f,
         1.0f / 15.0f,
         &passWorld,
         -1.0f,
         0.0f,
         false,
         true},
        {"SkullPieces",
         [&](tbEnv* e) { DebrisEffect::SpawnSkullPieces(e, at, 0xFF0000FFu, true, nullptr); },
         3,
         {82},
         3.0f,
         -2.0f,
         0.0f,
         &passWorld,
         -1.0f,
         -0.5f},
        {"SkiffParts",
         [&](tbEnv* e) { DebrisEffect::SpawnSkiffParts(e, at); },
         10,
         {38},
         0.75f,
         -2.0f,
         0.0f,
         &passWorld,
         -1.0f,
         0.0f},
        {"BikeWreckAtRest",
         [&](tbEnv* e) { DebrisEffect::SpawnBikeWreck(e, at, tbVector3()); },
         1,
         {41},
         3.0f,
         0.0f,
         0.0f,
         &passWorld,
         -1.0f,
         0.0f},
        {"BikePost",
         [&](tbEnv* e) { DebrisEffect::SpawnBikePost(e, at, tbVector3(1, 2, 0)); },
         1,
         {43},
         3.0f,
         -1.0f,
         0.0f,
         &passWorld,
         -1.0f,
         0.0f},
        {"BarrelSmoke",
         [&](tbEnv* e) { DebrisEffect::SpawnBarrelSmoke(e, at); },
         1,
         {44},
         0.9f,
         0.0f,
         0.0f,
         &passWorld,
         -1.0f,
         0.0f},
        {"FramePieces",
         [&](tbEnv* e) { DebrisEffect::SpawnFramePieces(e, at, false); },
         8,
         {52, 53},
         1.5f,
         -2.0f,
         0.0f,
         &passWorld,
         -1.0f,
         0.0f},
        {"SlimeSplashFloor",
         [&](tbEnv* e) { DebrisEffect::SpawnSlimeSplash(e, at, tbVector3(0, 1, 0)); },
         4,
         {59},
         0.5f,
         -0.4f,
         0.0f,
         &passWorld,
         -1.0f,
         0.0f},
        {"SlimeSplashWall",
         [&](tbEnv* e) { DebrisEffect::SpawnSlimeSplash(e, at, tbVector3(-1, 0, 0)); },
         4,
         {59},
         0.3f,
         -0.2f,
         0.0f,
         &passWorld,
         -1.0f,
         0.0f},
        {"GooDissipate",
         [&](tbEnv* e) { DebrisEffect::SpawnGooDissipate(e, at); },
         1,
         {60},
         0.4f,
         0.0f,
         0.0f,
         &passWorld,
         -1.0f,
         0.0f},
        {"FallingRat",
         [&](tbEnv* e) { DebrisEffect::SpawnFallingRat(e, at, -1.0f, true, 5.0f); },
         1,
         {62},
         4.0f,
         -0.4f,
         0.0f,
         &passWorld,
         -1.0f,
         0.0f},
        {"LanternDrips",
         [&](tbEnv* e) { DebrisEffect::SpawnLanternDrips(e, at); },
         4,
         {66},
         3.0f,
         -1.1f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"GlassShower",
         [&](tbEnv* e) { DebrisEffect::SpawnGlassShower(e, at, 1.0f); },
         12,
         {69, 70, 71},
         -1.0f,
         -1.1f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"GlassBurst",
         [&](tbEnv* e) { DebrisEffect::SpawnGlassBurst(e, at); },
         16,
         {86, 87},
         -1.0f,
         -1.1f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"ArmorPieces",
         [&](tbEnv* e) { DebrisEffect::SpawnArmorPieces(e, at, 1.0f); },
         9,
         {72},
         3.0f,
         -2.4f,
         0.0f,
         &passWorld,
         any,
         -0.5f},
        {"PillarPieces",
         [&](tbEnv* e) { DebrisEffect::SpawnPillarPieces(e, at, tbVector3(1, 1, 1)); },
         4,
         {74, 75, 76, 77},
         -1.0f,
         -0.6f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f,
         true},
        {"CeilingDebris",
         [&](tbEnv* e) { DebrisEffect::SpawnCeilingDebris(e, at); },
         10,
         {78},
         -1.0f,
         -0.5f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f,
         true},
        {"ChestParticles",
         [&](tbEnv* e) { DebrisEffect::SpawnChestParticles(e, at, -1.0f); },
         6,
         {79},
         -1.0f,
         -1.5f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"GoopPoofs",
         [&](tbEnv* e) { DebrisEffect::SpawnGoopPoofs(e, at.x, at.y, at.z); },
         15,
         {88},
         -1.0f,
         0.0f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"WindowShards",
         [&](tbEnv* e) { DebrisEffect::SpawnWindowShards(e, at, box, 1.0f); },
         12,
         {89},
         -1.0f,
         -1.5f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"AirshipPieces",
         [&](tbEnv* e) { DebrisEffect::SpawnAirshipPieces(e, at, box, 1.0f); },
         4,
         {105},
         -1.0f,
         -1.5f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"GraveDust",
         [&](tbEnv* e) { DebrisEffect::SpawnGraveDust(e, at, 1.0f); },
         4,
         {1},
         0.5f,
         -0.4f,
         0.0f,
         &passWorld,
         0.9f,
         0.0f},
        {"FlashingPiece",
         [&](tbEnv* e) { DebrisEffect::SpawnFlashingPiece(e, at, 31, true); },
         1,
         {31},
         0.3f,
         0.0f,
         0.0f,
         &passWorld,
         -1.0f,
         0.0f},
        {"GooDrips",
         [&](tbEnv* e) { DebrisEffect::SpawnGooDrips(e, at, nullptr); },
         4,
         {97},
         3.0f,
         -1.1f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"MudSplashFan",
         [&](tbEnv* e) { DebrisEffect::SpawnMudSplash(e, at, 0.0f); },
         4,
         {100},
         0.4f,
         -1.6f,
         0.0f,
         &passWorld,
         -1.0f,
         -1.0f},
        {"LanternBreak",
         [&](tbEnv* e) { DebrisEffect::SpawnLanternBreak(e, at); },
         4,
         {98},
         -1.0f,
         -1.0f,
         0.0f,
         &passWorld,
         -1.0f,
         0.0f},
        {"StoneBurst",
         [&](tbEnv* e) { DebrisEffect::SpawnStoneBurst(e, at); },
         10,
         {103},
         -1.0f,
         -1.5f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"DoorShower",
         [&](tbEnv* e) { DebrisEffect::SpawnDoorShower(e, at, box, 5); },
         5,
         {110},
         -1.0f,
         -1.5f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"PickupPieces",
         [&](tbEnv* e) { DebrisEffect::SpawnPickupPieces(e, at, 3, 31); },
         3,
         {31},
         3.0f,
         -1.5f,
         0.0f,
         &passWorld,
         -2.0f,
         -2.0f},
        {"MirrorPieces",
         [&](tbEnv* e) { DebrisEffect::SpawnMirrorPieces(e, at, 2); },
         2,
         {130},
         3.0f,
         -1.5f,
         0.0f,
         &passWorld,
         -2.0f,
         -2.0f},
        {"HeadPieces",
         [&](tbEnv* e) { DebrisEffect::SpawnHeadPieces(e, at); },
         19,
         {112},
         3.0f,
         -1.5f,
         0.0f,
         &passWorld,
         -6.0f,
         -2.0f},
        {"CrownPieces",
         [&](tbEnv* e) { DebrisEffect::SpawnCrownPieces(e, at); },
         5,
         {113},
         3.0f,
         -1.5f,
         0.0f,
         &passWorld,
         any,
         0.0f},
        {"MeteorChunks",
         [&](tbEnv* e) { DebrisEffect::SpawnMeteorChunks(e, at); },
         6,
         {115},
         3.0f,
         -0.6f,
         0.0f,
         &passEffects,
         -1.0f,
         -2.0f},
        {"WallPieces",
         [&](tbEnv* e) { DebrisEffect::SpawnWallPieces(e, at); },
         4,
         {120},
         3.0f,
         -0.8f,
         0.0f,
         &passWorld,
         -1.0f,
         -1.0f},
        {"WallRain",
         [&](tbEnv* e) { DebrisEffect::SpawnWallRain(e, false); },
         8,
         {120},
         3.0f,
         -1.0f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"FairySkull",
         [&](tbEnv* e) { DebrisEffect::SpawnFairySkull(e, at); },
         1,
         {122},
         3.0f,
         -0.5f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"PropellerPack",
         [&](tbEnv* e) { DebrisEffect::SpawnPropellerPack(e, at, at + tbVector3(1, 0, 0)); },
         2,
         {132, 133},
         3.0f,
         -0.5f,
         1.0f / 15.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"ThrownBook",
         [&](tbEnv* e) { DebrisEffect::SpawnThrownBook(e, at, -1.0f, -1, true); },
         1,
         {139},
         3.0f,
         -1.25f,
         0.0f,
         &passWorld,
         -1.0f,
         0.0f,
         false,
         true},
        {"EyeParticles",
         [&](tbEnv* e) { DebrisEffect::SpawnEyeParticles(e, at.x, at.y, at.z); },
         20,
         {141},
         3.0f,
         -0.8f,
         0.0f,
         &passWorld,
         -1.0f,
         -2.0f},
        {"Bottle",
         [&](tbEnv* e) { DebrisEffect::SpawnBottle(e, at.x, at.y, at.z); },
         1,
         {143},
         0.65f,
         -0.8f,
         0.0f,
         &passWorld,
         8.0f,
         -2.0f},
        {"WoodChips",
         [&](tbEnv* e) { DebrisEffect::SpawnWoodChips(e, at); },
         10,
         {145},
         3.0f,
         -1.5f,
         0.0f,
         &passWorld,
         -2.0f,
         -2.0f},
    };
    for (const Expect& c : cases) {
        Fresh();
        c.spawn(&m_screen->Env());
        const std::vector<DebrisEffect*> pieces = PiecesOf(m_screen->Env());
        ASSERT_EQ(pieces.size(), c.count) << c.name;
        std::set<int32> anims;
        for (DebrisEffect* p : pieces) {
            anims.insert(p->GetAnimIndex());
            if (c.life >= 0.0f) {
                EXPECT_FLOAT_EQ(p->m_life, c.life) << c.name;
            }
            EXPECT_FLOAT_EQ(p->m_gravity, c.gravity) << c.name;
            EXPECT_FLOAT_EQ(p->m_blinkTimer, c.blink) << c.name;
            EXPECT_EQ(p->GetAnim()->GetRenderPass(), c.pass) << c.name;
            if (c.zoff != any) {
                EXPECT_FLOAT_EQ(p->GetZOffset(), c.zoff) << c.name;
            }
            if (c.depth != any) {
                EXPECT_FLOAT_EQ(p->GetDepthBias(), c.depth) << c.name;
            }
            if (c.cull0) {
                EXPECT_EQ(p->GetCullMode(), 0) << c.name;
            }
            EXPECT_EQ(p->HasFlag(tbActor::kFlag_UnscaledTime), c.unscaled) << c.name;
        }
        EXPECT_EQ(anims, c.anims) << c.name;
    }
}

TEST_F(DebrisEffectTest, WorldPresetPatternsBySpeedAndPlace) {
    auto spawn = [&](std::function<void(tbEnv*)> fn) {
        Fresh();
        fn(&m_screen->Env());
        return PiecesOf(m_screen->Env());
    };
    const tbVector3 at(2, 1, 0);
    // A spread of nothing is nothing; a fan of four is spread evenly; its y runs from 2 x minY
    // to minY + maxY.
    EXPECT_TRUE(spawn([&](tbEnv* e) {
                    DebrisEffect::SpawnSpread(e, DebrisSpreadDef(at, 0).Toward(1.0f).Rise(10.0f, 14.0f));
                }).empty());
    std::multiset<f32> xs;
    for (DebrisEffect* p :
         spawn([&](tbEnv* e) { DebrisEffect::SpawnSpread(e, DebrisSpreadDef(at, 4).Rise(10.0f, 14.0f)); })) {
        xs.insert(p->m_velocity.x);
        EXPECT_GE(p->m_velocity.y, 20.0f);
        EXPECT_LE(p->m_velocity.y, 24.0f);
    }
    EXPECT_EQ(xs, (std::multiset<f32>{-6.0f, -3.0f, 0.0f, 3.0f}));
    for (DebrisEffect* p : spawn([&](tbEnv* e) {
             DebrisEffect::SpawnSpread(e, DebrisSpreadDef(at, 3).Toward(-1.0f).Rise(10.0f, 14.0f));
         })) {
        EXPECT_LE(p->m_velocity.x, -8.0f) << "all to the given side";
    }

    // The bones: never more than four of six, on many draws.
    int32 most = 0;
    for (uint32 seed = 1; seed < 40; ++seed) {
        tbRandom::Seed(seed);
        int32 bones = 0;
        for (DebrisEffect* p : spawn([&](tbEnv* e) { DebrisEffect::SpawnGraveBones(e, at, 1.0f); })) {
            if (p->GetAnimIndex() == 2) {
                ++bones;
                EXPECT_FLOAT_EQ(p->GetDepthBias(), 0.0f);
            }
        }
        EXPECT_LE(bones, 4);
        most = std::max(most, bones);
    }
    EXPECT_GT(most, 0);

    // Three right and one left.
    int32 right = 0;
    for (DebrisEffect* p : spawn([&](tbEnv* e) { DebrisEffect::SpawnScatter(e, at); })) right += p->m_velocity.x > 0.0f;
    EXPECT_EQ(right, 3);

    EXPECT_EQ(spawn([&](tbEnv* e) { DebrisEffect::SpawnGemParticles(e, at, tbVector3(1, 2, 0)); }).size(), 1u);
    EXPECT_EQ(spawn([&](tbEnv* e) { DebrisEffect::SpawnGemParticles(e, at, tbVector3()); }).size(), 4u);

    // The armour sits where it was worn, mirrored for a wearer facing left, and flies apart.
    std::set<std::pair<f32, f32>> worn;
    for (DebrisEffect* p : spawn([&](tbEnv* e) { DebrisEffect::SpawnArmorPieces(e, at, -1.0f); })) {
        const tbVector3 o = p->GetPosition() - at;
        worn.insert({std::round(o.x * 10.0f) / 10.0f, std::round(o.y * 10.0f) / 10.0f});
        EXPECT_FLOAT_EQ(p->m_velocity.y, 25.0f);
        EXPECT_FLOAT_EQ(p->m_velocity.x, o.x == 0.0f ? -1.5f : o.x * 3.6f);
    }
    EXPECT_TRUE(worn.count({2.8f, 2.4f}) && worn.count({0.0f, 0.8f}) && worn.count({-1.6f, -2.5f}));

    // The wall rain falls from above the camera's view, wherever the camera is.
    m_screen->MoveCamera(40.0f, 0.0f);
    tbShape view;
    m_screen->Camera().GetViewBounds(view);
    for (DebrisEffect* p : spawn([&](tbEnv* e) {
             m_screen->MoveCamera(40.0f, 0.0f);
             m_screen->Camera().GetViewBounds(view);
             DebrisEffect::SpawnWallRain(e, true);
         })) {
        EXPECT_GE(p->GetPosition().y, view.GetMax().y + 3.2f);
        EXPECT_GE(p->GetPosition().x, view.GetMin().x);
    }
}

TEST_F(DebrisEffectTest, WallRainWithoutAGameCameraThrowsNothingAndSaysSo) {
    tbLogCapture log;
    tbEnv bare;
    DebrisEffect::SpawnWallRain(&bare, false);
    EXPECT_EQ(bare.GetRootActor()->GetChildren().GetSize(), 0);
    EXPECT_TRUE(log.Contains("wall rain"));
}

TEST_F(DebrisEffectTest, StruckObjectsThrowRealPiecesThatDraw) {
    DebrisEffect::SpawnChestLock(&Env(), tbVector3(0, 0, 0), 1.0f, 9);
    Run(3.0f * kFrame);
    EXPECT_EQ(Blobs(Shade(9, 0)).size(), 1u) << "the lock flies as a drawn piece";
    DebrisEffect::SpawnSpread(&Env(), DebrisSpreadDef(tbVector3(0, 0, 0), 4).Rise(5.0f, 6.0f));
    Run(24.0f * kFrame);
    size_t dirt = Blobs(Shade(0, 0)).size() + Blobs(Shade(0, 1)).size();
    EXPECT_GE(dirt, 3u) << "the fan's pieces apart from one another";
}

// --- Pieces with behaviour of their own ------------------------------------------------------------

TEST_F(DebrisEffectTest, AnOrbitRingStartsOnItsRingAndClosesOnTheCentre) {
    const tbVector3 c(3, 2, 0);
    DebrisEffect::SpawnOrbitRing(&Env(), c, 31, nullptr, 5.0f, 0.0f, 1.0f);
    const std::vector<DebrisEffect*> pieces = PiecesOf(Env());
    ASSERT_EQ(pieces.size(), 10u);
    std::vector<tbActorWatch> watches;
    for (DebrisEffect* p : pieces) {
        const tbVector3 d = p->GetPosition() - c;
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 5.0f, 1e-3f) << "on the ring before any frame";
        EXPECT_EQ(p->GetCullMode(), 2);
        watches.emplace_back(p);
    }
    EXPECT_NEAR(pieces[0]->GetPosition().y, c.y + 5.0f, 1e-3f) << "the first sits straight above";
    Run(0.5f);
    for (tbActorWatch& w : watches) {
        const tbVector3 d = w.Get()->GetPosition() - c;
        const f32 r = std::sqrt(d.x * d.x + d.y * d.y);
        EXPECT_LT(r, 5.0f);
        EXPECT_GT(r, 0.5f);
    }
    Run(29.0f * kFrame);
    for (tbActorWatch& w : watches) {
        if (!w.Get()) continue;
        const tbVector3 d = w.Get()->GetPosition() - c;
        EXPECT_LT(std::sqrt(d.x * d.x + d.y * d.y), 0.5f) << "at the centre as the life ends";
    }
    Run(3.0f * kFrame);
    for (tbActorWatch& w : watches) EXPECT_TRUE(w.IsDeleted());
}

TEST_F(DebrisEffectTest, ColouredImplodeRingsShrinkAndItsLastFourPassThroughTheCentre) {
    const tbVector3 c(0, 0, 0);
    DebrisEffect::SpawnColouredImplode(&Env(), c, 0xFF00FF00u, 1.0f, true);
    std::vector<DebrisEffect*> pieces = PiecesOf(Env());
    ASSERT_EQ(pieces.size(), 13u);
    std::vector<tbActorWatch> watches(pieces.begin(), pieces.end());
    for (DebrisEffect* p : pieces) {
        EXPECT_EQ(p->GetColour(), 0xFF00FF00u);
        EXPECT_TRUE(p->HasFlag(tbActor::kFlag_UnscaledTime));
    }
    m_screen->Frame(kFrame);
    // Pieces 0 and 8 share the top of the ring.
    EXPECT_NEAR(watches[0].Get()->GetPosition().x, watches[8].Get()->GetPosition().x, 1e-4f);
    EXPECT_NEAR(watches[0].Get()->GetPosition().y, watches[8].Get()->GetPosition().y, 1e-4f);
    // The last four shrink at 12 to 15 per second: past the centre within a tenth of a second,
    // and out on the other side.
    std::vector<tbVector3> before;
    for (int32 i = 9; i < 13; ++i) before.push_back(watches[size_t(i)].Get()->GetPosition() - c);
    Run(0.2f);
    for (int32 i = 9; i < 13; ++i) {
        ASSERT_NE(watches[size_t(i)].Get(), nullptr);
        const auto* orbit = watches[size_t(i)].Get()->FindComponent<DebrisOrbitComponent>();
        ASSERT_NE(orbit, nullptr);
        EXPECT_LT(orbit->m_radius, 0.0f) << i;
    }
    for (int32 i = 0; i < 9; ++i) {
        const auto* orbit = watches[size_t(i)].Get()->FindComponent<DebrisOrbitComponent>();
        EXPECT_NEAR(orbit->m_radius, 1.0f - 3.0f * (0.2f + kFrame), 0.02f) << "the ring closes at 3 per second";
    }
}

TEST_F(DebrisEffectTest, ChainLinksAreLaidByDistanceAndAxis) {
    const struct {
        tbVector3 a, b;
        size_t links;
        bool scattered;
    } cases[] = {
        {{0, 0, 0}, {4, 0, 0}, 10u, true},
        {{9.5f, 0, 0}, {0, 0, 0}, 11u, false},
        {{0, 12, 0}, {0, 0, 0}, 15u, false},
        {{300, 0, 0}, {0, 0, 0}, 255u, false},
    };
    for (const auto& c : cases) {
        Fresh();
        DebrisEffect::SpawnChainLinks(&Env(), c.a, c.b, 0.0f, 0.0f, 0);
        const std::vector<DebrisEffect*> pieces = PiecesOf(Env());
        ASSERT_EQ(pieces.size(), c.links) << c.a.x;
        for (DebrisEffect* p : pieces) {
            EXPECT_EQ(p->GetAnimIndex(), 20) << "the plain chain outside a versus battle";
            EXPECT_FLOAT_EQ(p->m_life, 2.25f);
            EXPECT_FLOAT_EQ(p->m_gravity, -10.0f);
            EXPECT_FLOAT_EQ(p->m_fallSpeedLimit, -1.6f);
            const tbVector3 at = p->GetPosition();
            if (c.scattered) {
                EXPECT_LE(std::fabs(at.x - c.a.x), 2.6f);
                EXPECT_LE(std::fabs(at.y - c.a.y), 2.6f);
                EXPECT_NEAR(std::sqrt(p->m_velocity.x * p->m_velocity.x + p->m_velocity.y * p->m_velocity.y), 4.0f,
                            1e-3f);
            }
        }
        if (!c.scattered) {
            // A long chain's links lie along the line from the second point to the first:
            // 2.2 above it along x, 0.2 beside it along y, every other one 2.5 nearer.
            const bool alongX = c.a.x != c.b.x;
            std::vector<f32> along;
            for (DebrisEffect* p : pieces) {
                const tbVector3 at = p->GetPosition();
                EXPECT_NEAR(alongX ? at.y : at.x, alongX ? c.b.y + 2.2f : c.b.x + 0.2f, 1e-4f);
                EXPECT_TRUE(std::fabs(at.z - c.b.z) < 1e-4f || std::fabs(at.z - (c.b.z - 2.5f)) < 1e-4f) << at.z;
                along.push_back(alongX ? at.x : at.y);
            }
            std::sort(along.begin(), along.end());
            const f32 length = alongX ? c.a.x - c.b.x : c.a.y - c.b.y;
            for (size_t k = 0; k < along.size(); ++k) {
                EXPECT_NEAR(along[k], length * f32(k) / f32(along.size()), 0.1f + 1e-4f) << "link " << k;
            }
        }
    }
    Fresh();
    DebrisEffect::SpawnChainLinks(&Env(), tbVector3(), tbVector3(1, 0, 0), 2.0f, 1.0f, 136);
    for (DebrisEffect* p : PiecesOf(Env())) {
        EXPECT_EQ(p->GetAnimIndex(), 136);
        EXPECT_FLOAT_EQ(p->m_life, 1.0f);
        EXPECT_FLOAT_EQ(p->GetZOffset(), 2.0f);
    }
}

TEST_F(DebrisEffectTest, ASkullSwitchesDepthPastItsLineAndAFallingSkullSways) {
    DebrisEffect* skull = DebrisEffect::SpawnSpinningSkull(&Env(), tbVector3(0, 0, 0), 12.0f, 0.0f, 1.0f, 3.0f, 1.0f);
    ASSERT_NE(skull, nullptr);
    skull->SetCullMode(0);
    tbActorWatch w(skull);
    m_screen->Frame(kFrame);
    EXPECT_FLOAT_EQ(skull->GetZOffset(), -1.0f) << "short of the line";
    Run(6.0f * kFrame);
    EXPECT_FLOAT_EQ(skull->GetZOffset(), 3.0f);
    EXPECT_FLOAT_EQ(skull->GetDepthBias(), 4.0f);

    Fresh();
    DebrisEffect* falling = DebrisEffect::SpawnFallingSkull(&Env(), tbVector3(0, 10, 0));
    ASSERT_NE(falling, nullptr);
    falling->SetCullMode(0);
    EXPECT_FLOAT_EQ(falling->GetDepthBias(), -4.0f);
    Run(0.7f);
    EXPECT_NEAR(falling->GetPosition().x, 4.0f, 0.1f) << "the first leg in 0.7 s";
    EXPECT_NEAR(falling->GetPosition().y, 10.0f - 10.0f * 0.7f, 0.2f) << "sinking at 10 per second";
    Run(1.0f);
    EXPECT_NEAR(falling->GetPosition().x, 0.0f, 0.1f) << "and back in 1 s";
}

TEST_F(DebrisEffectTest, ABoostPulseStaysInTheScreensListUntilItGoes) {
    tbList& list = m_screen->Env().GetRegistry(gkEnv::kRegistry_Debris);
    const int32 before = list.GetSize();
    DebrisEffect* pulse = DebrisEffect::SpawnBoostPulse(&Env(), tbVector3(), true, 3);
    ASSERT_NE(pulse, nullptr);
    tbActorWatch w(pulse);
    EXPECT_EQ(list.GetSize(), before + 1);
    EXPECT_EQ(pulse->m_ownerPlayer, 3);
    EXPECT_FLOAT_EQ(pulse->GetZOffset(), -4.6f);
    Run(0.3f);
    EXPECT_TRUE(w.IsDeleted());
    EXPECT_EQ(list.GetSize(), before);
}

TEST_F(DebrisEffectTest, AGemWatcherWaitsOnADecidedRoundForItsOwner) {
    // Outside a versus battle: it ages and plays as any piece, its speed kept at 1.
    DebrisEffect* gem = DebrisEffect::SpawnGemPulse(&Env(), tbVector3(), nullptr, 0, 7);
    ASSERT_NE(gem, nullptr);
    gem->GetAnim()->SetSpeed(0.5f);
    m_screen->Frame(kFrame);
    EXPECT_FLOAT_EQ(gem->GetAnim()->GetSpeed(), 1.0f);
    EXPECT_LT(gem->m_life, 1.5f);

    // On another anim index the watcher does nothing at all.
    auto* other = new DebrisEffect(&Env(), tbVector3(), tbVector3(), 31, nullptr);
    other->m_gravity = 0.0f;
    other->AddComponent(new DebrisGemWatcherComponent(other, 7), true);
    Env().AddActor(other);
    other->GetAnim()->SetSpeed(0.5f);
    m_screen->Frame(kFrame);
    EXPECT_FLOAT_EQ(other->GetAnim()->GetSpeed(), 0.5f);

    // In a decided versus round, by the owner's slot and its result entry.
    m_screen.reset();
    m_screen = std::make_unique<ObjectTestScreen>(gkEnv::kMode_Battle);
    ObjectTestScreen* battle = m_screen.get();
    auto* manager = dynamic_cast<BattleManager*>(battle->Env().GetBattleManager());
    ASSERT_NE(manager, nullptr);
    battle->Env().SetUseTimeScale(true);
    manager->SetBattleState(gkEnvBattle::kState_Result);
    manager->SetResult(true);
    manager->SetSlotResult(2, 1);
    const struct {
        int32 owner;
        bool active;
    } cases[] = {{2, true}, {1, false}, {-1, false}, {8, false}};
    for (const auto& c : cases) {
        DebrisEffect* pulse = DebrisEffect::SpawnGemPulse(&battle->Env(), tbVector3(), nullptr, c.owner, 7);
        ASSERT_NE(pulse, nullptr);
        const auto* watcher = pulse->FindComponent<DebrisGemWatcherComponent>();
        ASSERT_NE(watcher, nullptr);
        EXPECT_EQ(watcher->IsActive(), c.active) << c.owner;
    }
    manager->SetResult(false);
    DebrisEffect* undecided = DebrisEffect::SpawnGemPulse(&battle->Env(), tbVector3(), nullptr, 2, 7);
    EXPECT_FALSE(undecided->FindComponent<DebrisGemWatcherComponent>()->IsActive());
    // Without a fighter behind the slot the pulse ages as any other.
    manager->SetResult(true);
    DebrisEffect* waiting = DebrisEffect::SpawnGemPulse(&battle->Env(), tbVector3(), nullptr, 2, 7);
    tbActorWatch ww(waiting);
    for (int32 i = 0; i < 120 && !ww.IsDeleted(); ++i) battle->Frame(kFrame);
    EXPECT_TRUE(ww.IsDeleted());
}

TEST_F(DebrisEffectTest, AttachedPulsesAndChainsRideTheirActorAndLeaveWithIt) {
    auto* owner = new tbActor(&Env(), nullptr);
    owner->SetPosition(tbVector3(10, 0, 0));
    Env().AddActor(owner);
    tbActorWatch ownerWatch(owner);
    DebrisEffect::SpawnMagnetPulses(&Env(), owner->GetPosition(), owner, 1.0f, true);
    DebrisEffect* chain = DebrisEffect::SpawnTractorChain(&Env(), owner, 12.0f, 3.0f, false);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->GetAnim()->GetFrame(), chain->GetAnim()->GetFrameCount() - 1) << "backwards from its end";
    EXPECT_FLOAT_EQ(chain->GetAnim()->GetOffset().x, 2.0f);
    EXPECT_FLOAT_EQ(chain->GetAnim()->GetOffset().y, 3.0f);
    std::vector<tbActorWatch> pieces;
    for (DebrisEffect* p : PiecesOf(Env())) pieces.emplace_back(p);
    ASSERT_EQ(pieces.size(), 5u);
    m_screen->Frame(kFrame);
    // The pulses travel outward from the owner, and with it when it moves.
    owner->SetPosition(tbVector3(20, 0, 0));
    m_screen->Frame(kFrame);
    for (tbActorWatch& w : pieces) {
        auto* p = static_cast<DebrisEffect*>(w.Get());
        if (p->GetAnimIndex() != DebrisEffect::kAnim_MagnetPulse || p->m_appearDelay > 0.0f) continue;
        EXPECT_GT(std::fabs(p->GetAnim()->GetOffset().x), 1.0f);
    }
    owner->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    EXPECT_TRUE(ownerWatch.IsDeleted());
    for (tbActorWatch& w : pieces) EXPECT_TRUE(w.IsLeaving() || w.IsDeleted());
    m_screen->Frame(kFrame);
    for (tbActorWatch& w : pieces) EXPECT_TRUE(w.IsDeleted());
}

TEST_F(DebrisEffectTest, RipplesAppearOneAfterAnotherAndPlayOutOnce) {
    DebrisEffect::SpawnRippleTrio(&Env(), 0.0f, 0.0f, 0.0f, false);
    std::vector<DebrisEffect*> pieces = PiecesOf(Env());
    ASSERT_EQ(pieces.size(), 3u);
    for (DebrisEffect* p : pieces) {
        EXPECT_FLOAT_EQ(p->GetZOffset(), -1.0f) << "low ripples keep the default";
        EXPECT_STREQ(p->m_endSequence, "rippleEffect");
    }
    EXPECT_LT(pieces[0]->m_appearDelay, pieces[1]->m_appearDelay);
    EXPECT_LT(pieces[1]->m_appearDelay, pieces[2]->m_appearDelay);
    Fresh();
    DebrisEffect::SpawnRipples(&Env(), 0.0f, 0.0f, 0.0f);
    pieces = PiecesOf(Env());
    ASSERT_EQ(pieces.size(), 12u);
    for (DebrisEffect* p : pieces) EXPECT_FLOAT_EQ(p->GetZOffset(), 7.12f);
    std::vector<tbActorWatch> watches(pieces.begin(), pieces.end());
    Run(3.0f);
    for (tbActorWatch& w : watches) EXPECT_TRUE(w.IsDeleted());
}

TEST_F(DebrisEffectTest, ASinglePieceTakesItsWeightRateHoldAndLifeAndAFallingSparkIsOnlyCounted) {
    const uint32 pieces = DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_Piece);
    DebrisEffect::PieceDef def;
    def.weight = 0.2f;
    def.animRate = -1.0f;
    def.frameTime = 0.06f;
    def.life = 0.5f;
    DebrisEffect* piece = DebrisEffect::SpawnPiece(&Env(), tbVector3(1.0f, 2.0f, 0.0f), 31, def);
    ASSERT_NE(piece, nullptr);
    piece->SetCullMode(0);
    EXPECT_EQ(piece->GetAnimIndex(), 31);
    EXPECT_FLOAT_EQ(piece->m_gravity, -0.4f) << "a fifth of the default weight";
    EXPECT_FLOAT_EQ(piece->GetAnim()->GetSpeed(), -1.0f);
    EXPECT_EQ(DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_Piece), pieces + 1);
    Run(3 * kFrame);
    EXPECT_FLOAT_EQ(piece->GetPosition().y, 2.0f) << "held still while the hold outlasts the step";
    tbActorWatch watch(piece);
    Run(0.25f);
    EXPECT_LT(piece->GetPosition().y, 2.0f) << "then it sinks";
    Run(0.35f);
    EXPECT_TRUE(watch.IsDeleted()) << "its life was half a second";

    const struct {
        int32 kind;
        bool screen;
    } refused[] = {{DebrisEffect::kAnimCount, true}, {-1, true}, {31, false}};
    for (const auto& c : refused) {
        EXPECT_EQ(DebrisEffect::SpawnPiece(c.screen ? &Env() : nullptr, tbVector3(), c.kind, DebrisEffect::PieceDef()),
                  nullptr)
            << c.kind;
    }
    EXPECT_EQ(DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_Piece), pieces + 1) << "refused pieces count nothing";

    Fresh();
    const uint32 sparks = DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_FallingSpark);
    DebrisEffect::SpawnFallingSpark(&Env(), tbVector3(), -1.0f, -5.0f);
    EXPECT_EQ(DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_FallingSpark), sparks + 1);
    const auto sparksThrown = PiecesOf(Env());
    ASSERT_EQ(sparksThrown.size(), 1u) << "a falling spark is a piece of its own";
    EXPECT_LT(sparksThrown[0]->m_velocity.x, 0.0f) << "toward its side";
    EXPECT_LT(sparksThrown[0]->m_velocity.y, 0.0f) << "falling";
    tbActorWatch sparkWatch(sparksThrown[0]);
    Run(0.6f);
    EXPECT_TRUE(sparkWatch.IsDeleted()) << "gone within its half second";
}

TEST_F(DebrisEffectTest, TheFrogIsLitAndThePipePieceThrowsNinePoofs) {
    DebrisEffect* frog = DebrisEffect::SpawnFrog(&Env(), tbVector3(), -1.0f, nullptr);
    ASSERT_NE(frog, nullptr);
    EXPECT_NE(frog->FindComponent<LightningFlashComponent>(), nullptr);
    EXPECT_FLOAT_EQ(frog->GetAnim()->GetSpeed(), -1.0f);
    EXPECT_LT(frog->m_velocity.x, 0.0f);

    Fresh();
    const uint32 poofs = AnimEffect::GetCreatedCount();
    DebrisEffect* pipe = DebrisEffect::SpawnPipePiece(&Env(), 0.0f, 0.0f, 0.0f, "pipesTop_Left1", 2, 1.0f, 0.0f, -1.0f);
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(AnimEffect::GetCreatedCount() - poofs, 9u);
    EXPECT_EQ(pipe->GetAnim()->GetFrame(), 2);
    EXPECT_FLOAT_EQ(pipe->GetZOffset(), -3.0f);
    EXPECT_FLOAT_EQ(pipe->GetDepthBias(), -2.0f);
    EXPECT_LE(std::fabs(pipe->m_velocity.x), 10.0f);
    // The poofs' grid sits on the frame's centre, which the frame gives in pixels.
    const tbVector3 pixels = pipe->GetAnim()->GetFrameCenter();
    ASSERT_GT((std::fabs(pixels.x) + std::fabs(pixels.y)) * (1.0f - kPixelsToUnits), 1.5f)
        << "a frame off its origin enough to tell pixels from units";
    const tbVector3 centre = pipe->GetPosition() + tbVector3(-pixels.x, pixels.y, 0.0f) * kPixelsToUnits;
    tbVector3 sum;
    int32 count = 0;
    for (AnimEffect* poof : tbRootChildren::OfClass<AnimEffect>(Env())) {
        sum = sum + poof->GetPosition();
        ++count;
    }
    ASSERT_EQ(count, 9);
    // The grid's offsets cancel out; each poof's jitter is at most half a unit.
    EXPECT_NEAR(sum.x / 9.0f, centre.x, 0.5f);
    EXPECT_NEAR(sum.y / 9.0f, centre.y, 0.5f);
}

}  // namespace

}  // namespace DebrisEffectTests
