#include "effects/AnimEffect.h"

#include <cmath>
#include <set>
#include <string>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffectTable.h"
#include "effects/LightningFlashComponent.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbShapeQuery.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

uint32 AnimEffect::s_createdCount = 0;
int32 AnimEffect::s_lastType = AnimEffect::kType_Bundle;

namespace {

constexpr uint32 kAnimEffectFollowAll = 15;
constexpr uint32 kAnimEffectFollowPosition = 1;
constexpr uint32 kFollowScale = 4;
constexpr f32 kBundleDepth = -1.0f;

// The splash that sits on a hero: the heroes' collision category and the box it looks in.
constexpr uint32 kAnimEffectHeroCategory = kPhysCategory_Water;
constexpr f32 kHeroBoxHalfX = 0.2f, kHeroBoxHalfY = 1.0f, kHeroBoxHalfZ = 0.5f;

constexpr f32 kAnimEffectRiseSpeed = 3.0f;
constexpr f32 kAnimEffectSinkSpeed = 2.0f;
constexpr f32 kFastSpeed = 2.0f;
constexpr f32 kFlameRiseMin = 0.05f, kFlameRiseRange = 4.95f;

// The falling creature's body.
constexpr const char* kCreatureShape = "world_collision";
constexpr f32 kCreatureDensity = 3.0f;
constexpr uint32 kCreaturePriority = 0;
constexpr uint32 kCreatureMask = kPhysMask_Solid;
constexpr f32 kCreatureLaunch = 10.0f;

constexpr f32 kAnimEffectRingSpeed = 1.5f;

const tbTexture* AnimEffectPalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

void SetAnimPalette(tbAnimComponent* anim, const tbTexture* palette) {
    if (!palette) return;
    anim->SetOverridePalette(palette);
    anim->GetRenderObject().m_palette = palette;
}

tbPhysicsWorldComponent* AnimEffectPhysicsOf(tbEnv* env) {
    return env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
               : nullptr;
}

}  // namespace

bool AnimEffect::LoadBundle(tbAnimComponent* anim, const char* path, bool frameSetOption) {
    if (path && tbFileReader::IsAvailable(path)) {
        anim->SetAnimResource(path, nullptr, frameSetOption);
        return true;
    }
    static std::set<std::string> s_missing;
    if (s_missing.insert(path ? path : "").second) tbLog("AnimEffect: no animation bundle \"%s\"\n", path ? path : "");
    return false;
}

void AnimEffect::PlayOrEnd(tbAnimComponent* anim, bool loaded, const char* sequence, int32 loops) {
    if (loaded && sequence && anim->HasSequence(sequence)) {
        anim->PlaySequence(sequence, loops, 1.0f);
        return;
    }
    // Nothing to play is a sequence played through: the effect ends instead of waiting forever.
    if (loaded) tbLog("AnimEffect: \"%s\" has no sequence \"%s\"\n", anim->GetPath(), sequence ? sequence : "");
    anim->SetLoopCount(0);
}

void AnimEffect::Begin(const tbVector3& position) {
    ++s_createdCount;
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetPosition(position);
}

AnimEffect::AnimEffect(tbEnv* screen, const tbVector3& position, int32 type, bool faceLeft)
    : tbActor(screen, nullptr), m_type(type) {
    Begin(position);
    s_lastType = type;
    const AnimEffectRow* row = AnimEffectTable::GetRow(type);
    if (!row) {
        // Caller data: nothing is looked up past the table, and the effect leaves at once.
        tbLog("AnimEffect: type %d is not in the effect table\n", type);
        AddComponent(m_anim, true);
        SetFlag(kFlag_DestroyPending);
        return;
    }
    const bool loaded = LoadBundle(m_anim, row->bundle);
    m_anim->SetFollowTarget(&GetTransform(), kAnimEffectFollowAll);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, row->depth));
    PlayOrEnd(m_anim, loaded, row->sequence, row->loops);
    AddComponent(m_anim, true);

    if (type == AnimEffectTable::kType_FallingCreature) {
        tbPhysicsWorldComponent* world = AnimEffectPhysicsOf(screen);
        // A bundle without the rectangle leaves the creature without a body; it still plays.
        if (world && m_anim->HasNode(kCreatureShape)) {
            m_physics =
                tbPhysicsUtils::CreateCharacterFromAnimShape(world, this,
                                                             tbAnimShapeBodyDef(position, m_anim, kCreatureShape)
                                                                 .Gravity(kCreatureDensity)
                                                                 .Priority(kCreaturePriority));
        }
        if (m_physics) {
            m_physics->SetCollisionFilter(0, kCreatureMask);
            m_physics->SetVelocity(tbVector3(0.0f, kCreatureLaunch, 0.0f));
            AttachPhysicsComponent(m_physics, true);
        } else {
            tbLog("AnimEffect: \"%s\" has no \"%s\" rectangle; the creature falls without a body\n", row->bundle,
                  kCreatureShape);
        }
    }
    if (row->palette >= 0) SetAnimPalette(m_anim, AnimEffectPalette(row->palette));
    if (type == AnimEffectTable::kType_FastPoof) m_anim->SetSpeed(kFastSpeed);
    if (type == AnimEffectTable::kType_RisingFlames) {
        m_riseSpeed = kFlameRiseMin + tbRandom::UnitF() * kFlameRiseRange;
    }
    if (type == AnimEffectTable::kType_WaterBattleSplash) UseWaterPalette();
    if (faceLeft) ApplyFaceLeft();
}

AnimEffect::AnimEffect(tbEnv* screen, const tbVector3& position, const char* bundle, const char* sequence,
                       int32 frameSetOption, bool faceLeft)
    : tbActor(screen, nullptr) {
    Begin(position);
    s_lastType = kType_Bundle;
    const bool loaded = LoadBundle(m_anim, bundle, frameSetOption != 0);
    PlayOrEnd(m_anim, loaded, sequence, 1);
    m_anim->SetFollowTarget(&GetTransform(), kAnimEffectFollowAll);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kBundleDepth));
    AddComponent(m_anim, true);
    if (faceLeft) ApplyFaceLeft();
}

void AnimEffect::ApplyFaceLeft() {
    if (m_anim->GetFollowFlags() & kFollowScale) {
        tbActor::FaceLeft();
    } else {
        m_anim->SetScale(tbVector3(-1.0f, 1.0f, 0.0f));
    }
}

void AnimEffect::FaceLeft() { ApplyFaceLeft(); }

void AnimEffect::SetDepth(f32 z) {
    tbVector3 offset = m_anim->GetOffset();
    offset.z = z;
    m_anim->SetOffset(offset);
}

f32 AnimEffect::GetDepth() const { return m_anim->GetOffset().z; }

void AnimEffect::SetAnimOffset(f32 x, f32 y) {
    const tbVector3& offset = m_anim->GetOffset();
    m_anim->SetOffset(tbVector3(x, y, offset.z));
}

void AnimEffect::FollowTransform(tbActor* target) {
    if (!target) {
        ReturnToOwnTransform();
        return;
    }
    m_followed.Set(target);
    m_followingOther = true;
    m_anim->SetFollowTarget(&target->GetTransform(), kAnimEffectFollowAll);
}

void AnimEffect::ReturnToOwnTransform() {
    if (m_followingOther) {
        // Where the sprite was last drawn, less its offset: the effect goes on from there.
        tbVector3 at = m_anim->GetPosition() - m_anim->GetOffset();
        at.z = GetPosition().z;
        SetPosition(at);
    }
    m_followingOther = false;
    m_followed.Set(nullptr);
    m_anim->SetFollowTarget(&GetTransform(), kAnimEffectFollowAll);
}

void AnimEffect::AddLightningFlash() {
    auto* flash = new LightningFlashComponent();
    flash->SetTargets(this, m_anim);
    AddComponent(flash, true);
}

void AnimEffect::UseWaterPalette() {
    const gkEnv* screen = (g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == GetEnv()) ? g_currentEnv : nullptr;
    const int32 index = screen ? screen->GetWaterPalette() : gkEnv::kDefaultWaterPalette;
    SetAnimPalette(m_anim, AnimEffectPalette(index));
}

void AnimEffect::StickToHero() {
    tbPhysicsWorldComponent* world = AnimEffectPhysicsOf(GetEnv());
    if (!world) return;
    const tbVector3 at = GetPosition();
    tbShapeQuery query(kAnimEffectHeroCategory);
    world->QueryShapeInto(query, tbShape(at, kHeroBoxHalfX, kHeroBoxHalfY, kHeroBoxHalfZ), kAnimEffectHeroCategory,
                          false, false, 0);
    tbPhysicsComponentBox2D* body = query.m_count > 0 ? query.m_found[0] : query.m_lastFound;
    if (!body) return;
    SetPosition(tbVector3(at.x, body->GetPosition().y + body->GetHalfExtents().y, at.z));
}

void AnimEffect::UpdateType(float dt) {
    switch (m_type) {
        case AnimEffectTable::kType_HeroSplash: StickToHero(); break;
        case AnimEffectTable::kType_RisingPoof:
        case AnimEffectTable::kType_SinkingPoof: {
            tbVector3 offset = m_anim->GetOffset();
            offset.y +=
                (m_type == AnimEffectTable::kType_RisingPoof ? kAnimEffectRiseSpeed : -kAnimEffectSinkSpeed) * dt;
            m_anim->SetOffset(offset);
            break;
        }
        case AnimEffectTable::kType_RisingFlames:
            SetPosition(GetPosition() + tbVector3(0.0f, m_riseSpeed * dt, 0.0f));
            break;
        case AnimEffectTable::kType_FallingCreature:
            if (m_physics && m_physics->IsOnGround()) {
                if (m_anim->IsPlaying("wings")) {
                    m_anim->PlaySequence("wingsFall", 1, 1.0f);
                } else if (m_anim->IsPlaying("wingsFall")) {
                    m_anim->PlaySequence("wingsDown", -1, 1.0f);
                }
            }
            break;
        default: break;
    }
}

void AnimEffect::Update(float dt) {
    if (m_followingOther && !m_followed) ReturnToOwnTransform();
    if (m_velocity.x != 0.0f || m_velocity.y != 0.0f || m_velocity.z != 0.0f) {
        SetPosition(GetPosition() + m_velocity * dt);
    }
    UpdateType(dt);
    if (m_startDelay > 0.0f) {
        m_anim->SetSpeed(0.0f);
        m_anim->SetVisible(false);
        m_startDelay -= dt;
        if (m_startDelay <= 0.0f) {
            m_anim->SetSpeed(1.0f);
            m_anim->SetVisible(true);
            m_startDelay = 0.0f;
        }
    }
    if (m_blink) {
        m_blinkTimer -= dt;
        if (m_blinkTimer <= 0.0f) {
            m_blinkTimer = m_blinkPeriod;
            m_anim->ToggleVisible();
        }
    }
    if (m_lifetime > 0.0f) {
        // The actor's own scaled frame time, as its last update stored it.
        m_lifetime -= GetDeltaTime();
        if (m_lifetime <= 0.0f) SetFlag(kFlag_DestroyPending);
    }
    if (m_anim->GetLoopsRemaining() == 0 && m_removeWhenDone) SetFlag(kFlag_DestroyPending);
    tbActor::Update(dt);
}

void AnimEffect::SpawnRing(tbEnv* screen, const tbVector3& centre, f32 radius, int32 count, const char* evenBundle,
                           const char* evenSequence, const char* oddBundle, const char* oddSequence, uint32 flagBit) {
    if (!screen) return;
    for (int32 i = 0; i < count; ++i) {
        const bool even = (i % 2) == 0;
        auto* effect =
            new AnimEffect(screen, centre, even ? evenBundle : oddBundle, even ? evenSequence : oddSequence, 0, false);
        tbAnimComponent* anim = effect->GetAnim();
        anim->SetSpeed(kAnimEffectRingSpeed);
        anim->SetFollowTarget(&effect->GetTransform(), kAnimEffectFollowPosition);
        const f32 theta = f32(i) * 2.0f * kPi / f32(count);
        const tbVector3& offset = anim->GetOffset();
        anim->SetOffset(tbVector3(-2.0f * radius * std::sin(theta), 2.0f * radius * std::cos(theta), offset.z));
        const int32 quarters = even ? i / 2 : (i + 2) / 2;
        anim->SetAngle(f32(quarters) * kPi * 0.5f);
        if (flagBit != 0) effect->SetFlag(flagBit);
        screen->AddActor(effect);
    }
}

bool AnimEffect::PuffAway(tbActor& shot) {
    auto* screen = dynamic_cast<gkEnv*>(shot.GetEnv());
    if (!screen || !screen->IsModeBattle()) return false;
    auto* puff = new AnimEffect(screen, shot.GetPosition(), 0, false);
    puff->SetFlag(kFlag_UnscaledTime);
    screen->AddActor(puff);
    shot.SetFlag(kFlag_DestroyPending);
    return true;
}
