// The sunfel boss's scripted states outside the fight proper: the round table's jump-in and its
// beaten guest, the king campaign's bathing scene and the defeat scene in which a pack of
// troll moles carries the boss away.
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/SunfelRuzezeBoss.h"
#include "bosses/SunfelRuzezeBossSounds.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "objects/LevelObjectUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

using SunfelBoss = SunfelRuzezeBoss;
using namespace SunfelRuzezeBossSounds;

namespace {

constexpr f32 kSceneWaterDrop = -4.8f;
constexpr f32 kSunfelDefeatWait = 9.0f;

/// The level marker's place, or false (logged once per name) when the level has none.
bool SunfelMarker(gkEnv* env, const char* name, tbVector3* out) {
    tbSpawnManager* spawns = env ? env->GetSpawnManager() : nullptr;
    if (spawns && spawns->FindMarker(name)) {
        *out = spawns->GetMarkerPosition(name);
        return true;
    }
    tbLog("SunfelRuzezeBoss: the level has no marker \"%s\"; that step is skipped\n", name);
    return false;
}

int32 SunfelLayer(tbEnv* env, const char* name) {
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex(name) : -1;
    if (index < 0 && layers) tbLog("SunfelRuzezeBoss: the level has no layer \"%s\"; that step is skipped\n", name);
    return index;
}

/// The draw-order bias of a carrying mole at depth `d`.
f32 SunfelMoleBias(f32 d) {
    if (d > 1.1f) return (d - 1.1f) / 0.15f * 2.0f;
    if (d <= 1.0f) return -(1.0f - (d - 0.85f) / 0.15f) * 2.0f;
    return 0.0f;
}

}  // namespace

// --- Scene moles ---------------------------------------------------------------------------------

tbAnimComponent* SunfelRuzezeBoss::MakeSceneMole(const char* bundle, const char* sequence, const tbVector3& at) {
    tbAnimComponent* anim = LevelObjectUtil::AddSprite(this, bundle, tbVector3());
    if (!anim) return nullptr;
    anim->SetFollowTarget(nullptr, 0);
    anim->SetPosition(at);
    anim->PlaySequence(sequence, -1, 1.0f, true);
    anim->SetVisible(true);
    return anim;
}

void SunfelRuzezeBoss::ClearSceneMoles() {
    for (SceneMole& mole : m_spaMoles) {
        if (!mole.anim) continue;
        RemoveComponent(mole.anim);
        delete mole.anim;
        mole.anim = nullptr;
    }
    m_spaMoles.clear();
}

// --- Entries -------------------------------------------------------------------------------------

void SunfelRuzezeBoss::EnterScene(int32 state) {
    switch (state) {
        case kState_TableStart: m_state.SetState(kState_JumpIn); break;
        case kState_TableFling: m_state.SetState(kState_Flung); break;
        case kState_TableGuest:
            if (NPCComponent* talk = StandAsGuest(m_eatingAnim, kGuestKey, 2.5f))
                talk->m_promptHeight = m_eatingAnim ? m_eatingAnim->GetOffset().y : 0.0f;
            break;
        case kState_Flung:
            FaceLeft();
            if (m_eatingAnim) m_eatingAnim->PlaySequence("flung", -1, 1.0f, true);
            Sound(kSound_FlungJump);
            SetVelocity(tbVector3(-11.34f, 35.0f, 0.0f));
            SetGravity(kGravity);
            break;
        case kState_FlungFall: SetGravity(kGravity); break;
        case kState_Bath: {
            tbVector3 pool;
            if (SunfelMarker(GetScreen(), "pool_start", &pool)) PlaceAt(pool + tbVector3(0.0f, 1.6f, 0.0f));
            if (m_pAnim) {
                m_pAnim->SetAnimResource(kZovaBundle);
                m_pAnim->PlaySequence("idleSpa", -1, 1.0f, true);
                m_pAnim->SetVisible(true);
                m_savedAnimOffset = m_pAnim->GetOffset();
            }
            m_spaClock = 0.0f;
            ClearSceneMoles();
            m_spaMoles.resize(kBathMoles);
            const char* markers[kBathMoles] = {"mole_1", "mole_2"};
            for (int32 i = 0; i < kBathMoles; ++i) {
                SceneMole& mole = m_spaMoles[size_t(i)];
                tbVector3 at;
                if (!SunfelMarker(GetScreen(), markers[i], &at)) continue;
                mole.anim = MakeSceneMole(kBathMoleBundle, "idleSpa", at);
                mole.from = at;
                mole.to = at + tbVector3(-19.2f, 0.8f, 0.0f);
                mole.tween.m_begin = 0.0f;
                mole.tween.m_change = 1.0f;
                mole.tween.Start(kTweenCurve_InQuad, i == 0 ? 2.0f : 1.0f);
            }
            m_jitter.SetMagnitude(40.0f);
            m_jitter.SetDuration(0.2f);
            break;
        }
        case kState_BathDrain:
            Play("drain", -1);
            m_waterLayerOffset = tbVector3();
            Shake(3.0f, 1.0f);
            PlaceAt(GetPosition() - tbVector3(0.0f, 0.8f, 0.0f));
            m_passStart = GetPosition();
            m_passEnd = m_passStart - tbVector3(12.8f, 0.0f, 0.0f);
            m_swing = 12.8f;
            m_swingTime = 0.8f;
            StartPassTween(m_swingTime, kTweenCurve_InOutQuad);
            break;
        case kState_BathLeap: {
            ClearSceneMoles();
            Play("drain", -1);
            SetVelocity(tbVector3(2.0f, -30.0f, 0.0f));
            SetGravity(kGravity);
            tbVector3 pool;
            if (SunfelMarker(GetScreen(), "pool_start", &pool)) {
                PlaceAt(tbVector3(pool.x, GetPosition().y - 0.4f, pool.z));
            }
            FaceRight();
            break;
        }
        case kState_BathLand:
            SetVelocity(tbVector3(8.0f, 20.0f, 0.0f));
            SetGravity(kGravity);
            Sound(kSound_LargeLand);
            break;
        case kState_Defeat:
            m_deathFlash.Trigger(false);
            if (InRoundTable()) SetArenaDeathValues();
            m_defeatStarted = false;
            m_carried = false;
            m_carryTimer = 0.0f;
            m_molesTurned = false;
            break;
        default: break;
    }
}

// --- Updates -------------------------------------------------------------------------------------

void SunfelRuzezeBoss::UpdateScene(int32 state) {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    tbEnv* env = GetEnv();
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_TableGuest: FaceTarget(0.0f); break;
        case kState_Flung:
            if (GetVelocity().y < 0.0f) m_state.SetState(kState_FlungFall);
            break;
        case kState_FlungFall:
            if (IsOnGround()) {
                Sound(kSound_LargeLand);
                m_state.SetState(kState_TableGuest);
            }
            break;
        case kState_Bath: UpdateBath(dt, env); break;
        case kState_BathDrain: UpdateBathDrain(t, dt, env, screen); break;
        case kState_BathLeap:
            PlayerUtil::FaceAllActiveRight();
            PlayerUtil::SetInputEnabledAllActive(false);
            if (IsOnGround() && t > 0.0f) {
                Shake(7.0f, 0.3f);
                m_state.SetState(kState_BathLand);
            }
            break;
        case kState_BathLand:
            PlayerUtil::FaceAllActiveRight();
            PlayerUtil::SetInputEnabledAllActive(false);
            if (t > 0.05f && IsOnGround() && GetVelocity().y <= 0.0f) {
                if (m_pAnim) {
                    m_pAnim->SetAnimResource(kBundle);
                    m_pAnim->PlaySequence("idle", -1, 1.0f, true);
                }
                SetVelocity(tbVector3());
                m_state.SetState(kState_Intro);
            }
            break;
        case kState_Defeat: UpdateCarry(); break;
        default: break;
    }
}

void SunfelRuzezeBoss::UpdateBath(f32 dt, tbEnv* env) {
    // The scene waits for the camera: its clock only runs while the boss is seen.
    if (!IsOnScreen(0.0f)) return;
    const f32 before = m_spaClock;
    m_spaClock += dt;
    auto crossed = [&](f32 at) { return before < at && m_spaClock >= at; };
    if (crossed(0.4f)) {
        if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
        Sound(kSound_Exclamation);
        if (env) {
            if (auto* mark =
                    new (std::nothrow) AnimEffect(env, GetPosition() + tbVector3(0.0f, 2.4f, 0.0f), 12, false)) {
                env->AddActor(mark);
            }
        }
    }
    m_jitter.Update(dt);
    if (m_spaClock > 0.3f && m_pAnim) {
        const f32 k = m_spaClock > 0.6f ? 0.1f : 0.04f;
        m_pAnim->SetOffset(m_savedAnimOffset + m_jitter.GetOffset() * k);
    }
    if (crossed(0.5f)) {
        for (SceneMole& mole : m_spaMoles) {
            if (!mole.anim) continue;
            mole.anim->SetAnimResource(kMoleBundle);
            mole.anim->PlaySequence("run", -1, 1.0f, true);
            mole.anim->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
            mole.to.x -= 0.4f;
        }
    }
    for (SceneMole& mole : m_spaMoles) {
        if (!mole.anim) continue;
        tbVector3 p = mole.anim->GetPosition();
        if (m_spaClock > 0.5f) {
            mole.tween.Update(dt);
            p = mole.from + (mole.to - mole.from) * mole.tween.m_value;
        }
        if (m_spaClock > 0.3f) p.y += tbRandom::Range(0.0f, 0.05f);
        mole.anim->SetPosition(p);
    }
    if (crossed(1.5f)) m_state.SetState(kState_BathDrain);
}

// The bath drains with a bang while it sinks, swinging to and fro, until the hero's scene lets it
// leap out.
void SunfelRuzezeBoss::UpdateBathDrain(f32 t, f32 dt, tbEnv* env, gkEnv* screen) {
    m_jitter.Update(dt);
    if (m_pAnim) m_pAnim->SetOffset(m_savedAnimOffset + m_jitter.GetOffset() * 0.1f);
    for (SceneMole& mole : m_spaMoles) {
        if (!mole.anim) continue;
        mole.tween.Update(dt);
        mole.anim->SetPosition(mole.from + (mole.to - mole.from) * mole.tween.m_value);
    }
    if (m_waterLayerOffset.y > kSceneWaterDrop) {
        m_waterLayerOffset.y = std::fmax(kSceneWaterDrop, m_waterLayerOffset.y - dt);
        if (m_waterLayerOffset.y <= kSceneWaterDrop) {
            Sound(kSound_ExplodeMedium);
            if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->ClearShakes();
            Shake(10.0f, 0.4f);
        }
    }
    tbVector3 p = GetPosition();
    p.y -= (t > 0.6f ? 2.25f : 1.0f) * dt;
    m_passTween.Update(dt);
    p.x = PassPoint().x;
    if (m_passTween.IsDone()) {
        // Each swing back and forth is shorter and quicker than the last.
        m_swingTime = std::fmax(0.1f, m_swingTime - 0.1f);
        m_swing = std::fmax(0.0f, m_swing - 2.4f);
        FlipFacing();
        m_passStart = tbVector3(p.x, p.y, p.z);
        m_passEnd = m_passStart + tbVector3(IsFacingLeft() ? -m_swing : m_swing, 0.0f, 0.0f);
        StartPassTween(m_swingTime, kTweenCurve_InOutQuad);
    }
    PlaceAt(p);
    const int32 water = SunfelLayer(env, "WATER");
    if (water >= 0) env->GetLayerManager(0)->SetLayerOffset(water, 0.0f, m_waterLayerOffset.y, 0.0f);
    if (screen && !screen->IsHeroSceneFlagClear()) {
        if (m_pAnim) m_pAnim->SetOffset(m_savedAnimOffset);
        m_state.SetState(kState_BathLeap);
    }
}

// --- Defeat scene --------------------------------------------------------------------------------

void SunfelRuzezeBoss::StartCarry() {
    tbEnv* env = GetEnv();
    const f32 E = m_arenaCentre.x - ViewHalfWidth();
    if (m_dirtAnim) {
        m_dirtAnim->SetPosition(tbVector3(E + 1.6f, m_homePosition.y + 1.0f, GetPosition().z + 1.9f));
        m_dirtAnim->SetScale(tbVector3(1.0f, 1.0f, 1.0f));
        m_dirtAnim->SetAngle(0.0f);
        m_dirtAnim->SetVisible(true);
        m_dirtAnim->PlaySequence("wall", 1, 1.0f, true);
    }
    Shake(30.0f, 1.0f);
    const int32 hidden = SunfelLayer(env, "PF_HIDDEN");
    if (hidden >= 0) env->GetLayerManager(0)->SetLayerVisible(hidden, false);
    m_carryTimer = 1.1f;
    Sound(kSound_BombExplode);
    Sound(kSound_Molars);
    // The carriers are drawn figures, not enemies: nothing can strike them.
    ClearSceneMoles();
    m_spaMoles.resize(kCarryMoles);
    for (int32 i = 0; i < kCarryMoles; ++i) {
        SceneMole& mole = m_spaMoles[size_t(i)];
        const bool carrier = i == kCarryMole;
        const f32 o = carrier ? 0.0f : f32(i - 4) + tbRandom::Range(-0.4f, 0.4f);
        const f32 d = 0.75f + tbRandom::Range(0.1f, 0.5f);
        const f32 h = m_homePosition.y - 2.0f + tbRandom::Range(-0.1f, 0.1f);
        mole.from = tbVector3(E + 1.6f - 6.0f + o, h, d);
        mole.to = tbVector3(GetPosition().x + o, h, d);
        mole.anim = MakeSceneMole(kMoleBundle, "run", mole.from);
        mole.tween.m_begin = 0.0f;
        mole.tween.m_change = 1.0f;
        mole.tween.Start(kTweenCurve_Linear, carrier ? 1.1f : 1.0f + tbRandom::Range(0.0f, 0.5f));
        if (mole.anim) mole.anim->GetRenderObject().m_depthOffset = SunfelMoleBias(d);
    }
}

void SunfelRuzezeBoss::UpdateCarry() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    if (!InRoundTable()) {
        if (!m_defeatStarted && GetPosition().y <= m_homePosition.y + 2.0f && t > 0.25f) {
            m_defeatStarted = true;
            StartCarry();
        }
        bool allDone = !m_spaMoles.empty();
        for (SceneMole& mole : m_spaMoles) {
            if (!mole.anim) continue;
            mole.tween.Update(dt);
            tbVector3 p = mole.from + (mole.to - mole.from) * mole.tween.m_value;
            p.y += tbRandom::Range(0.0f, 0.05f);
            mole.anim->SetPosition(p);
            mole.anim->GetRenderObject().m_depthOffset = SunfelMoleBias(p.z);
            if (!mole.tween.IsDone()) allDone = false;
        }
        if (allDone && !m_molesTurned) {
            m_molesTurned = true;
            const f32 E = m_arenaCentre.x - ViewHalfWidth();
            for (SceneMole& mole : m_spaMoles) {
                if (!mole.anim) continue;
                mole.anim->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
                mole.from = mole.anim->GetPosition();
                mole.to = tbVector3(E + 1.6f - 8.0f + tbRandom::Range(-2.0f, 2.0f), mole.from.y,
                                    0.75f + tbRandom::Range(0.1f, 0.5f));
                mole.tween.Start(kTweenCurve_InQuad, 4.0f);
            }
        }
        if (m_carryTimer > 0.0f) {
            m_carryTimer -= dt;
            if (m_carryTimer <= 0.0f) m_carried = true;
        }
        if (m_carried && m_spaMoles.size() > size_t(kCarryMole) && m_spaMoles[kCarryMole].anim) {
            const tbVector3 under = m_spaMoles[kCarryMole].anim->GetPosition();
            PlaceAt(tbVector3(under.x, m_homePosition.y + 0.3f + tbRandom::Range(0.0f, 0.1f), GetPosition().z));
        }
    }
    if (!m_deathStopped && IsOnGround()) {
        m_deathStopped = true;
        SetVelocity(tbVector3());
        TriggerEssence();
    }
    if (CelebrateDefeat(kSunfelDefeatWait)) {
        m_state.SetState(InRoundTable() ? kState_TableReturn : kState_LevelEnd);
    }
}
