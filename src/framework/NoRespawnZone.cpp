#include "framework/NoRespawnZone.h"

#include "math/tbMathUtil.h"

tbList* NoRespawnZone::s_singleton = nullptr;

namespace {

constexpr f32 kZonePixelsToHalfUnits = 0.05f;
constexpr int32 kZoneCullMode = 2;

}  // namespace

NoRespawnZone::NoRespawnZone(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size)
    : tbActor(env, spawnPoint), m_listNode(this),
      m_box(position, AbsF(size.x * kZonePixelsToHalfUnits), AbsF(size.y * kZonePixelsToHalfUnits), 0.0f) {
    SetTypeKey(kTypeKey);
    SetCullMode(kZoneCullMode);
    SetPosition(position);
    if (!s_singleton) s_singleton = new tbList();
    s_singleton->PushBack(&m_listNode);
}

NoRespawnZone::~NoRespawnZone() {
    m_listNode.Unlink();
    if (s_singleton && s_singleton->IsEmpty()) {
        delete s_singleton;
        s_singleton = nullptr;
    }
}

bool NoRespawnZone::Overlaps(const tbShape& box) {
    if (!s_singleton) return false;
    for (const tbListNode* n = s_singleton->GetHead(); n; n = n->GetNext()) {
        if (n->Get<NoRespawnZone>()->m_box.Overlaps(box)) return true;
    }
    return false;
}
