#include "player/WaterListener.h"

#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/OxygenBubbleComponent.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"

namespace {

constexpr int32 kWaterListenerSoundScene = 0;

/// The character's vertical speed, or 0 for a body that is no character.
f32 CharacterVelocityY(const tbPhysicsComponentBox2D* body) {
    if (!tbPhysicsCharacterBox2D::IsCharacter(body)) return 0.0f;
    return static_cast<const tbPhysicsCharacterBox2D*>(body)->GetVelocity().y;
}

}  // namespace

WaterListener::WaterListener(gkEnv* env, tbActor* owner, tbPhysicsComponentBox2D* trackedBody,
                             const tbVector3& halfSize, uint32 options)
    : m_env(env), m_trackedBody(trackedBody), m_splashes((options & kOption_Splashes) ? 1 : 0) {
    const tbVector3 at = trackedBody ? trackedBody->GetPosition() : tbVector3();
    tbPhysicsWorldComponent* world = env ? env->GetPhysicsWorld() : nullptr;
    if (world) {
        m_sensor = tbPhysicsUtils::CreateBoxComponent(at, halfSize, world, reinterpret_cast<intptr_t>(owner), false);
        m_sensor->SetContactListener(this);
        m_sensor->SetCollisionFilter(0, (options & kOption_ExtraCategory) ? (kWaterMask | kExtraMask) : kWaterMask);
    }
    if (options & kOption_Bubbles) m_bubbles = new OxygenBubbleComponent(owner);
}

WaterListener::~WaterListener() {
    if (m_sensor) {
        m_sensor->SetContactListener(nullptr);
        delete m_sensor;
    }
    delete m_bubbles;
}

void WaterListener::Update(float dt) {
    m_age += dt;
    m_exitDelay = m_exitDelay > dt ? m_exitDelay - dt : 0.0f;
    if (m_trackedBody && m_sensor) {
        m_sensor->SetPosition(m_trackedBody->GetPosition());
        m_sensor->Update(dt);
    }
    if (m_bubbles) m_bubbles->Update(dt);
    m_sound.Update(dt);
}

void WaterListener::SpawnBubbles(int32 count) {
    if (m_bubbles) m_bubbles->SpawnBubbles(count);
}

void WaterListener::OnCollision(const tbCollisionContact& contact) {
    if (m_waterContacts == 0) {
        if (m_bubbles) m_bubbles->SetEnabled(true);
        const bool falling = CharacterVelocityY(m_trackedBody) < 0.0f;
        if (m_splashes && (falling || m_forceEntrySplash)) Splash(contact, true);
    }
    if (m_waterContacts < 255) ++m_waterContacts;
}

void WaterListener::OnCollisionEnd(const tbCollisionContact& contact) {
    if (m_waterContacts == 0) return;
    if (--m_waterContacts != 0) return;
    if (m_bubbles) m_bubbles->SetEnabled(false);
    const bool rising = CharacterVelocityY(m_trackedBody) > 0.0f;
    if (m_splashes && m_exitDelay <= 0.0f && rising) Splash(contact, false);
}

void WaterListener::Splash(const tbCollisionContact& contact, bool entry) {
    const bool sound = m_age > kQuietAge && (entry || m_exitSound);
    if (sound && tbSoundManager::GetInstance().IsInitialised() &&
        tbSoundManager::GetInstance().GetSceneCount() > kWaterListenerSoundScene) {
        tbSoundHandle handle;
        m_sound.Play(handle, entry ? kEntrySound : kExitSound, kWaterListenerSoundScene);
        if (!handle.IsEmpty()) handle->SetVolume(kSplashVolume);
        handle.Release();
    }
    if (!m_env) return;
    // The splash stands on the water's surface: the top of the fixture that was touched.
    f32 surface = contact.other ? contact.other->GetPosition().y : 0.0f;
    if (contact.otherShape.IsValid()) surface += contact.otherShape.GetHalfExtents().y;
    const f32 x = m_trackedBody ? m_trackedBody->GetPosition().x : 0.0f;
    AnimEffect* splash =
        new AnimEffect(m_env, tbVector3(x, surface, 0.0f), m_kind == 1 ? kSplashEffectKind1 : kSplashEffect, 0);
    if (entry) splash->SetDepth(kEntrySplashDepth);
    m_env->AddActor(splash);
}
