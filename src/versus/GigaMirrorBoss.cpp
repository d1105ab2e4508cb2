#include "versus/GigaMirrorBoss.h"

#include "core/tbLogOnce.h"

GigaMirrorBoss* GigaMirrorBoss::s_instance = nullptr;
bool GigaMirrorBoss::s_closingFlag = false;

GigaMirrorBoss::GigaMirrorBoss(tbEnv* env) : tbActor(env, nullptr) {
    static bool s_told = false;
    tbLogOnce(s_told, "GigaMirrorBoss: the giant mirror fight is not built; the boss is a point that holds a player\n");
    s_instance = this;
}

GigaMirrorBoss::~GigaMirrorBoss() {
    if (s_instance == this) s_instance = nullptr;
}

bool GigaMirrorBoss::IsDefeatedState() {
    if (!s_instance || s_closingFlag) return false;
    return s_instance->m_bossState == kState_Defeated || s_instance->m_previousState == kState_Defeated;
}
