#pragma once

#include "core/tbTypes.h"
#include "framework/gkEnvCombat.h"

/// The registry of every combat core of a level. It keeps its versus byte and counts the
/// passes the screen runs; no combat cores register with it yet, so no hit is resolved.
class CombatEnv : public gkEnvCombat {
    TB_COMPONENT_TYPE(CombatEnv)

public:
    CombatEnv();

    void Update(float) override {}
    void UpdateRegistry(f32 dt) override;
    void SetVersus(bool versus) override { m_versus = versus ? 1 : 0; }
    bool IsVersus() const override { return m_versus != 0; }
    void WrapPass() override { ++m_wrapPasses; }
    void ResolveHits() override { ++m_resolvePasses; }

    int32 GetResolvePassCount() const { return m_resolvePasses; }
    int32 GetWrapPassCount() const { return m_wrapPasses; }

private:
    uint8 m_versus = 0;
    int32 m_resolvePasses = 0;
    int32 m_wrapPasses = 0;
};
