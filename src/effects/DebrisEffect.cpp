#include "effects/DebrisEffect.h"

#include "core/tbAssert.h"
#include "world/tbEnv.h"

uint32 DebrisEffect::s_spawnCounts[kPatternCount] = {};

DebrisEffect::DebrisEffect(tbEnv* env, const tbVector3& position, int32 pattern)
    : tbActor(env, nullptr), m_pattern(pattern) {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("DebrisEffect: debris is kept but not drawn yet\n");
    }
    if (pattern >= 0 && pattern < kPatternCount) ++s_spawnCounts[pattern];
    SetCullMode(0);
    SetPosition(position);
}

void DebrisEffect::Update(float dt) {
    tbActor::Update(dt);
    SetFlag(kFlag_DestroyPending);
}

DebrisEffect* DebrisEffect::Add(tbEnv* env, const tbVector3& point, int32 pattern) {
    if (!env) return nullptr;
    DebrisEffect* effect = new DebrisEffect(env, point, pattern);
    env->AddActor(effect);
    return effect;
}

DebrisEffect* DebrisEffect::SpawnBurst(tbEnv* env, const tbVector3& point) { return Add(env, point, kPattern_Burst); }

DebrisEffect* DebrisEffect::SpawnSmallBurst(tbEnv* env, const tbVector3& point) {
    return Add(env, point, kPattern_SmallBurst);
}

DebrisEffect* DebrisEffect::SpawnBarrelSmoke(tbEnv* env, const tbVector3& point) {
    return Add(env, point, kPattern_BarrelSmoke);
}

DebrisEffect* DebrisEffect::SpawnSpread(tbEnv* env, const tbVector3& point, int32 kind, int32 count, f32 speedMin,
                                        f32 speedMax, f32 depth) {
    DebrisEffect* effect = Add(env, point, kPattern_Spread);
    if (!effect) return nullptr;
    effect->m_kind = kind;
    effect->m_count = count;
    effect->m_speedMin = speedMin;
    effect->m_speedMax = speedMax;
    effect->m_depth = depth;
    return effect;
}

DebrisEffect* DebrisEffect::SpawnSpread(tbEnv* env, const tbVector3& point, f32 directionX, int32 count, f32 speedMin,
                                        f32 speedMax, f32 depth) {
    DebrisEffect* effect = SpawnSpread(env, point, 0, count, speedMin, speedMax, depth);
    if (effect) effect->m_directionX = directionX;
    return effect;
}

DebrisEffect* DebrisEffect::SpawnDigBurst(tbEnv* env, const tbVector3& point, int32 palette) {
    constexpr int32 kPieces = 4;
    DebrisEffect* effect = Add(env, point, kPattern_DigBurst);
    if (!effect) return nullptr;
    effect->m_count = kPieces;
    effect->m_palette = palette;
    return effect;
}

DebrisEffect* DebrisEffect::SpawnGraveBurst(tbEnv* env, const tbVector3& point, f32 directionX) {
    constexpr int32 kPieces = 6;
    DebrisEffect* effect = Add(env, point, kPattern_GraveBurst);
    if (!effect) return nullptr;
    effect->m_count = kPieces;
    effect->m_directionX = directionX;
    return effect;
}

DebrisEffect* DebrisEffect::SpawnMoleWaterSpray(tbEnv* env, const tbVector3& point, f32 directionX, int32 count,
                                                f32 speedMin, f32 speedMax) {
    DebrisEffect* effect = Add(env, point, kPattern_MoleWaterSpray);
    if (!effect) return nullptr;
    effect->m_directionX = directionX;
    effect->m_count = count;
    effect->m_speedMin = speedMin;
    effect->m_speedMax = speedMax;
    return effect;
}

DebrisEffect* DebrisEffect::SpawnClodPieces(tbEnv* env, const tbVector3& point, f32 facingSign, bool inWater) {
    constexpr int32 kPieces = 2;
    DebrisEffect* effect = Add(env, point, kPattern_ClodPieces);
    if (!effect) return nullptr;
    effect->m_count = kPieces;
    effect->m_directionX = facingSign;
    effect->m_inWater = inWater;
    return effect;
}

DebrisEffect* DebrisEffect::SpawnFallingSpark(tbEnv* env, const tbVector3& point, f32 directionX, f32 speedY) {
    DebrisEffect* effect = Add(env, point, kPattern_FallingSpark);
    if (!effect) return nullptr;
    effect->m_directionX = directionX;
    effect->m_speedY = speedY;
    return effect;
}

DebrisEffect* DebrisEffect::SpawnPiece(tbEnv* env, const tbVector3& point, int32 kind, f32 weight, f32 animRate,
                                       f32 frameTime, f32 life) {
    DebrisEffect* effect = Add(env, point, kPattern_Piece);
    if (!effect) return nullptr;
    effect->m_kind = kind;
    effect->m_count = 1;
    effect->m_weight = weight;
    effect->m_animRate = animRate;
    effect->m_frameTime = frameTime;
    effect->m_life = life;
    return effect;
}

uint32 DebrisEffect::GetSpawnCount(int32 pattern) {
    return (pattern >= 0 && pattern < kPatternCount) ? s_spawnCounts[pattern] : 0;
}
