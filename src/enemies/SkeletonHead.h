#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A skeleton's head loose in the level: it hurts players it touches, and a blow sends it
/// bouncing off walls (a normal head shatters at the fifth) and off the ground, striking the
/// enemies it meets. Heads by type: a normal one breaks when it lands, a heavy one never breaks,
/// an unbreakable one bounces on, a paper one (an NPC's) and the pit skeleton's, which bursts as
/// it starts to fall. Entity type 132, actor type key 179.
class SkeletonHead final : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 179;
    enum HeadType : int32 { kHead_Normal = 0, kHead_Heavy, kHead_Unbreakable, kHead_Paper, kHead_Pit };
    /// One head type: its bundle, sequence, body half size, palette (-1 the bundle's own; 0 the
    /// maker's) and sprite depth.
    struct HeadRow {
        const char* bundle;
        const char* sequence;
        tbVector3 halfSize;
        int32 palette;
        f32 depth;
    };
    static const HeadRow kHeads[5];
    static constexpr int32 kShatterBounces = 5;
    static constexpr f32 kGravity = -64.0f;
    static const AttackDef kHeadAttack;

    struct Def {
        bool faceLeft = false;
        int32 palette = 0;
        int32 type = 0;
        bool flip = false;
    };
    /// With a spawn point its type comes from "TYPE" and its palette is 48.
    SkeletonHead(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def);
    ~SkeletonHead() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    /// The head's hit answer for an attack type in the king campaign or not.
    static uint32 HitFlagsFor(int32 headType, int32 attackType, bool flagged, bool king);

    /// An NPC's paper ball (the scholar's toss): a paper head thrown from a place at x speed
    /// kPaperSpeedX, culled once it leaves the screen, added to the screen.
    static tbActor* ThrowPaper(tbEnv* env, const tbVector3& position, bool faceLeft);
    static constexpr f32 kPaperSpeedX = -15.0f;

    void SetVelocity(const tbVector3& velocity);
    tbVector3 GetVelocity() const;
    int32 GetHeadType() const { return m_type; }
    int32 GetBounces() const { return m_bounces; }
    int32 GetPalette() const { return m_palette; }
    bool IsFlipped() const { return m_flip; }
    CombatCore& GetCombat() { return m_combat; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }

private:
    void Shatter();
    void Stop();
    void PlaySound(int32 event);
    bool IsHeavy() const { return m_type == kHead_Heavy || m_type == kHead_Pit; }

    tbAnimComponent* m_pAnim = nullptr;
    CombatCore m_combat;
    tbSoundComponent* m_sound = nullptr;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    int32 m_palette = 0;
    int32 m_bounces = -1;
    tbVector3 m_storedVelocity;
    f32 m_recordedHeight = 0.0f;
    bool m_heightRecorded = false;
    LightningFlashComponent m_lightningFlash;
    int32 m_type = kHead_Normal;
    bool m_flip = false;
    bool m_burst = false;
    f32 m_burstTime = 0.0f;
};
