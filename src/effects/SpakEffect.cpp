#include "effects/SpakEffect.h"

#include "core/tbAssert.h"

SpakEffect::SpakEffect(tbEnv* screen, const tbVector3& position, f32 facing, int32 row, f32 delay)
    : tbActor(screen, nullptr), m_row(row), m_facing(facing), m_delay(delay) {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("SpakEffect: sparks are kept but not drawn yet\n");
    }
    if (row < 0 || row >= kRowCount) tbLog("SpakEffect: row %d is not in the spark table\n", row);
    SetCullMode(0);
    SetPosition(position);
}

void SpakEffect::Update(float dt) {
    tbActor::Update(dt);
    Destroy();
}
