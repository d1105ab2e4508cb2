#include "world/tbEnv.h"

#include <cstring>

#include "anim/tbParticleSystem.h"
#include "core/tbHash.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"

namespace {
constexpr float kCullGrace = 0.2f;
constexpr float kAreaMargin = 1.0f;
constexpr float kViewMargin = 0.6f;
}  // namespace

tbEnv::tbEnv() : m_worldNode(this), m_rootActor(new tbActor(this, nullptr)), m_particles(new tbParticleSystem()) {
    uint32 width = 0, height = 0;
    GetRenderSize(width, height);
    m_activeHalfWidth = float(width / 2) * 0.1f + 8.0f;
    m_activeHalfHeight = float(height / 2) * 0.1f + 8.0f;
    m_level = new tbLevel(this);
}

tbEnv::~tbEnv() {
    delete m_level;
    m_level = nullptr;
    delete m_rootActor;
    m_rootActor = nullptr;
    while (tbListNode* node = m_components.GetHead()) {
        tbComponent* c = node->Get<tbComponent>();
        node->Unlink();
        if (c && c->IsOwned()) delete c;
    }
    delete m_particles;
    m_worldNode.Unlink();
}

void tbEnv::GetRenderSize(uint32& width, uint32& height) {
    width = 400;
    height = 240;
}

void tbEnv::Update(float dt) {
    m_dt = dt;
    float scaled = dt;
    if (m_useTimeScale) {
        scaled = dt * m_timeScale;
    } else {
        m_timeScale = 1.0f;
    }
    m_envTime += scaled;
    UpdateComponents(scaled);
    if (m_updateActors) {
        m_walkDt = dt;
        m_walkScaledDt = scaled;
        BeforeActors();
        UpdateActors(dt, scaled);
    }
    UpdateParticles(scaled);
    CullActors(false, m_area);
    m_rootActor->DeleteDestroyedChildren();
    ++m_frameCounter;
}

float tbEnv::ActorStep(const tbActor& actor) const {
    if (!m_useTimeScale) return m_walkScaledDt;
    if (actor.HasFlag(tbActor::kFlag_UnscaledTime)) return m_walkDt;
    if (m_walkScaledDt != 0.0f) return m_walkScaledDt;
    // A frozen actor sees exactly one zero step.
    return actor.GetDeltaTime() != 0.0f ? 0.0f : -1.0f;
}

void tbEnv::UpdateActors(float dt, float scaledDt) {
    m_walkDt = dt;
    m_walkScaledDt = scaledDt;
    m_inActorWalk = true;
    m_rootActor->GetChildren().ForEach<tbActor>([this](tbActor* actor) {
        const float step = ActorStep(*actor);
        if (step >= 0.0f) actor->Update(step);
    });
    m_inActorWalk = false;
}

void tbEnv::UpdateParticles(float dt) { m_particles->Update(dt); }

tbActor* tbEnv::AddActor(tbActor* actor, bool front) {
    if (front) {
        m_rootActor->InsertChildFront(actor);
    } else {
        m_rootActor->AddChild(actor);
    }
    return actor;
}

void tbEnv::RemoveActor(tbActor* actor) {
    if (actor->GetParent() == m_rootActor) actor->GetChildNode().Unlink();
}

uint32 tbEnv::FindActorsByType(uint32 count, tbActor** out, int32 key) {
    return FindActorsByTypes(count, out, &key, 1);
}

uint32 tbEnv::FindActorsByTypes(uint32 count, tbActor** out, const int32* keys, uint32 keyCount) {
    uint32 found = 0;
    for (tbListNode* n = m_rootActor->GetChildren().GetHead(); n && found < count; n = n->GetNext()) {
        tbActor* actor = n->Get<tbActor>();
        for (uint32 k = 0; k < keyCount; ++k) {
            if (actor->GetTypeKey() == keys[k]) {
                out[found++] = actor;
                break;
            }
        }
    }
    return found;
}

tbActor* tbEnv::FindActorByType(int32 key) {
    tbActor* actor = nullptr;
    return FindActorsByType(1, &actor, key) ? actor : nullptr;
}

uint32 tbEnv::CountActorsByType(int32 key) {
    uint32 count = 0;
    for (tbListNode* n = m_rootActor->GetChildren().GetHead(); n; n = n->GetNext()) {
        if (n->Get<tbActor>()->GetTypeKey() == key) ++count;
    }
    return count;
}

tbActor* tbEnv::FindActorBySpawnName(const char* name) {
    if (!name) return nullptr;
    const uint32 hash = tbHash::hashlittle(name, std::strlen(name), kNameHashSeed);
    for (tbListNode* n = m_rootActor->GetChildren().GetHead(); n; n = n->GetNext()) {
        tbActor* actor = n->Get<tbActor>();
        if (actor->GetSpawnPoint() && actor->GetSpawnPoint()->GetNameHash() == hash) return actor;
    }
    return nullptr;
}

void tbEnv::Cull(tbActor* actor, bool immediate) {
    actor->Destroy();
    if (immediate) actor->DeleteActor();
}

bool tbEnv::MakeCullBoxes(const tbShape& area, CullBoxes& out) const {
    if (m_envTime <= kCullGrace || !m_gameCamera || !m_cullingEnabled) return false;
    out.area = area;
    out.area.GetHalfExtentsRef().x += kAreaMargin;
    out.area.GetHalfExtentsRef().y += kAreaMargin;
    out.areaSet = area.GetHalfExtentsRef().x > 0.0f && area.GetHalfExtentsRef().y > 0.0f;
    m_gameCamera->GetViewBounds(out.view);
    out.active = tbShape(out.view.GetCenterRef(), m_activeHalfWidth, m_activeHalfHeight, m_activeHalfDepth);
    out.view.GetHalfExtentsRef().x += kViewMargin;
    out.view.GetHalfExtentsRef().y += kViewMargin;
    return true;
}

bool tbEnv::IsCulled(const tbActor& actor, bool immediate, const CullBoxes& boxes) {
    const int32 mode = actor.GetCullMode();
    const tbVector3 p = actor.GetPosition();
    if (mode == tbActor::kCull_OutsideView && !boxes.view.ContainsPoint(p)) return true;
    if (boxes.areaSet && mode == tbActor::kCull_OutsideArea && !boxes.area.ContainsPoint(p)) return true;
    if (immediate && actor.IsRemovedOnAreaChange()) return true;
    if (mode < tbActor::kCull_OutsideActive) return false;
    if (tbSpawnPoint* spawn = actor.GetSpawnPoint(); spawn && spawn->HasExtents()) {
        const tbVector3 h = spawn->GetHalfExtents();
        return !tbShape(p, h.x, h.y, h.z).Overlaps(boxes.active);
    }
    return !boxes.active.ContainsPoint(p);
}

void tbEnv::CullActors(bool immediate, const tbShape& area) {
    CullBoxes boxes;
    if (!MakeCullBoxes(area, boxes)) return;
    tbListIterator it(m_rootActor->GetChildren());
    while (tbActor* actor = it.NextItem<tbActor>()) {
        if (IsCulled(*actor, immediate, boxes)) Cull(actor, immediate);
    }
}

void tbEnv::FindActorsToCull(bool immediate, const tbShape& area, std::vector<tbActorRef>& out) {
    CullBoxes boxes;
    if (!MakeCullBoxes(area, boxes)) return;
    for (tbListNode* n = m_rootActor->GetChildren().GetHead(); n; n = n->GetNext()) {
        tbActor* actor = n->Get<tbActor>();
        if (!actor->IsDestroyPending() && IsCulled(*actor, immediate, boxes)) out.emplace_back(actor);
    }
}

void tbEnv::CullHeldActors(std::vector<tbActorRef>& held) {
    for (tbActorRef& ref : held) {
        // An actor's cull can delete others, which the later refs then read as null.
        tbActor* actor = ref.Get();
        if (!actor || actor->IsDestroyPending() || actor->GetCullMode() <= tbActor::kCull_OutsideNewArea) continue;
        ref.Set(nullptr);
        Cull(actor, true);
    }
    held.clear();
}

void tbEnv::CullActorsOutside(const tbShape& shape) {
    tbListIterator it(m_rootActor->GetChildren());
    while (tbActor* actor = it.NextItem<tbActor>()) {
        if (actor->GetCullMode() < tbActor::kCull_OutsideNewArea) continue;
        const tbVector3 p = actor->GetPosition();
        bool inside;
        if (tbSpawnPoint* spawn = actor->GetSpawnPoint(); spawn && spawn->HasExtents()) {
            const tbVector3 h = spawn->GetHalfExtents();
            inside = tbShape(p, h.x, h.y, h.z).Overlaps(shape);
        } else {
            inside = shape.ContainsPoint(p);
        }
        if (!inside) Cull(actor, true);
    }
}
