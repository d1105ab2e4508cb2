#pragma once

#include <memory>

#include "anim/tbTween.h"
#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;
class tbActor;
class tbAnimComponent;
class tbTexture;

/// The locket that closes the reaper's ending: he appears out of a teleport, looks at his locket,
/// speaks twice, sits down, and the room's colours shift through six palettes; then the
/// vignette ends into the sepia epilogue.
class DevedidSceneLocket : public CinemaEvent {
public:
    static constexpr int32 kEmotionCount = 6;
    static constexpr f32 kArriveAfter = 7.0f;
    static constexpr tbVector3 kHide = tbVector3(9.6f, 3.2f, 0.0f);
    static constexpr tbVector3 kSitDown = tbVector3(-4.0f, -1.2800001f, 0.0f);
    static constexpr f32 kPaletteStep = 0.4f;
    static constexpr f32 kColoursFor = 4.3f;
    /// The palette the hero's colours are looked up in, and the emotions they are swapped for.
    static constexpr int32 kReferencePalette = 450;
    static constexpr int32 kEmotionPalettes[kEmotionCount] = {519, 520, 521, 522, 523, 451};

    DevedidSceneLocket(gkEnv* env, CameraController* controller);
    ~DevedidSceneLocket() override;

    void Update(float dt) override;

    /// The hero palette's colours with each colour found in the reference palette swapped for
    /// the target's colour of the same index. Reads neither palette past its colour count: a
    /// colour found past the target's count, or with either palette missing, stays as it is.
    static std::unique_ptr<tbTexture> BuildEmotionPalette(const tbTexture* hero, const tbTexture* reference,
                                                          const tbTexture* target);

    tbActor* GetDevedid() const { return m_devedid.Get(); }
    int32 GetPaletteIndex() const { return m_paletteIndex; }
    const tbTexture* GetEmotionPalette(int32 i) const {
        return (i >= 0 && i < kEmotionCount) ? m_emotions[i].get() : nullptr;
    }

private:
    void FindDevedid();
    void RoomPalette(int32 index);
    void Strike(bool on);
    void Move();
    /// On arrival the path's mover pauses where it is.
    void StepArrive();
    /// Teleports in, lit by a flash, and moves home.
    void StepAppear(tbActor* devedid, tbAnimComponent* anim);
    void StepLookAtLocket(tbAnimComponent* anim);
    void StepSitDown(tbActor* devedid, tbAnimComponent* anim);
    bool DialogueDone(f32 dt);

    CameraController* m_controller;
    tbActorRef m_devedid;
    tbVector3 m_home;
    tbTween m_tweenA;
    tbTween m_tweenB;
    tbVector3 m_start;
    tbVector3 m_target;
    f32 m_paletteTimer = 0.0f;
    int32 m_paletteIndex = 0;
    f32 m_dialogueEnded = 0.0f;
    std::unique_ptr<tbTexture> m_emotions[kEmotionCount];
};
