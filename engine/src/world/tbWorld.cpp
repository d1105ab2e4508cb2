#include "world/tbWorld.h"

#include "world/tbEnv.h"

tbWorld::tbWorld() : m_flowNode(this) {}

tbWorld::~tbWorld() {
    while (tbListNode* node = m_envs.GetHead()) {
        tbEnv* env = node->Get<tbEnv>();
        node->Unlink();
        delete env;
    }
    m_flowNode.Unlink();
}

void tbWorld::Update(const float& dt) {
    if (dt == 0.0f) return;
    UpdateEnvs(dt);
    m_clock += dt;
}

void tbWorld::UpdateEnvs(float dt) {
    m_envs.ForEach<tbEnv>([dt](tbEnv* env) { env->Update(dt); });
}

void tbWorld::AddEnv(tbEnv* env) { m_envs.PushBack(&env->GetWorldNode()); }
