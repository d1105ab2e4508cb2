#include "bosses/SunfelRuzezeGooFloor.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

SunfelRuzezeGooFloor::SunfelRuzezeGooFloor(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                           const tbVector3& facing)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    if (facing.x < 0.0f) FaceLeft();
    AddComponent(&m_state, false);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3());
    f32 w = m_half.x * 2.0f, h = m_half.y * 2.0f;
    if (m_anim) {
        m_anim->PlaySequence("twoTile", -1, 1.0f, false);
        const tbVector3 size = m_anim->GetRectNodeSize("world_collision");
        if (size.x > 0.0f && size.y > 0.0f) {
            w = size.x;
            h = size.y;
        }
        m_anim->SetOffset(tbVector3(0.0f, h, -0.6f));
        m_anim->SetVisible(false);
    }
    m_half = tbVector3(w * 0.5f, (h + 0.11f) * 0.5f, 1.0f);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(position, m_half).Static());
        if (m_body) {
            m_body->SetUnitMass();
            m_body->SetGravityScale(0.0f);
            m_body->SetUserIndex(reinterpret_cast<intptr_t>(this));
            m_body->SetContactListener(this);
            m_body->SetCollisionFlags(2, 0);
            AttachPhysicsComponent(m_body, true);
        }
    }
    m_state.SetState(kState_Off);
}

SunfelRuzezeGooFloor::~SunfelRuzezeGooFloor() { RemoveComponent(&m_state); }

bool SunfelRuzezeGooFloor::BlinkShows(f32 timeInState) { return (int32(timeInState * 60.0f) % 10) < 5; }

void SunfelRuzezeGooFloor::SetFilter(uint32 category) {
    if (m_body) m_body->SetCollisionFilter(category, 0);
}

tbVector3 SunfelRuzezeGooFloor::GetHalfExtents() const { return m_body ? m_body->GetHalfExtents() : m_half; }

void SunfelRuzezeGooFloor::MoveTo(const tbVector3& p) {
    SetPosition(p);
    if (m_body) m_body->SetPosition(p);
}

void SunfelRuzezeGooFloor::Start(bool on) {
    if (!on) return;
    const int32 state = GetState();
    if (state != kState_Live && state != kState_Starting) m_state.SetState(kState_Starting);
}

void SunfelRuzezeGooFloor::OnPlayerBounce() {
    if (m_bounceWindow > 0.0f) {
        const int32 state = GetState();
        if (state == kState_Live || state == kState_Starting) {
            m_state.SetState(kState_Ending);
            m_quickEnd = false;
        } else {
            m_state.SetState(kState_Starting);
        }
        m_quickEnd = true;
    }
    m_bounceWindow = kBounceWindow;
}

void SunfelRuzezeGooFloor::OnEnterState() {
    switch (GetState()) {
        case kState_Off:
            m_visible = false;
            SetFilter(0);
            break;
        case kState_Live:
            m_visible = true;
            SetFilter(kSolidCategory);
            m_life = tbRandom::Range(20.0f, 28.0f);
            break;
        case kState_Starting: SetFilter(0); break;
        case kState_Ending: SetFilter(kSolidCategory); break;
        default: break;
    }
}

void SunfelRuzezeGooFloor::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    if (m_bounceWindow > 0.0f) m_bounceWindow -= m_state.GetDeltaTime();
    switch (GetState()) {
        case kState_Live:
            if (t > m_life) m_state.SetState(kState_Ending);
            break;
        case kState_Starting:
            m_visible = BlinkShows(t);
            if (t > 0.5f) m_state.SetState(kState_Live);
            break;
        case kState_Ending:
            m_visible = BlinkShows(t);
            if (t > (m_quickEnd ? 0.1f : 0.5f)) m_state.SetState(kState_Off);
            break;
        default: break;
    }
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    const bool layerShown = !layers || layers->GetLayerCount() == 0 || layers->IsLayerVisible(0);
    if (m_anim) m_anim->SetVisible(m_visible && layerShown);
}
