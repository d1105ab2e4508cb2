#pragma once

#include <cstddef>

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class BattleSetupMenuEnv;
class TiledRectAnim;
class tbAnimComponent;
class tbShapeDraw;
class tbTextComponent;

/// The framed record box beside the setup screen's character choice: the target high score of
/// the chosen fighter (this session's or the saved one), or in the story kind the hardest
/// difficulty it has cleared with its best clear time.
class BattleMenuScore : public tbComponent, public tbComponentContainer, public tbStateListener {
    TB_COMPONENT_TYPE(BattleMenuScore)

public:
    enum Kind : int32 { kKind_SessionScore = 0, kKind_SavedScore = 1, kKind_StoryTime = 2 };
    static constexpr int32 kWidth = 7;
    static constexpr int32 kHeight = 4, kBarHeight = 1;
    static constexpr int32 kCooperativeEntry = 20;
    static constexpr uint32 kCooperativeColour = 0xFFFCC038u;
    static constexpr f32 kSlideDistance = 12.8f;
    static constexpr f32 kSlideTime = 0.4f;

    BattleMenuScore(BattleSetupMenuEnv* owner, int32 kind);
    ~BattleMenuScore() override;
    BattleMenuScore(const BattleMenuScore&) = delete;
    BattleMenuScore& operator=(const BattleMenuScore&) = delete;

    void SetContent(int32 character, f32 x, f32 y, f32 z, bool cooperative);
    void SlideOut();
    void Update(float dt) override;
    void OnEnterState() override {}
    void UpdateState() override {}
    void OnExitState() override {}

    int32 GetKind() const { return m_kind; }
    int32 GetCharacter() const { return m_character; }
    tbTextComponent* GetTitle() const { return m_title; }
    tbTextComponent* GetName() const { return m_name; }
    tbTextComponent* GetValue() const { return m_value; }
    tbAnimComponent* GetIcon() const { return m_icon; }
    /// The outline round the first frame (null before the first SetContent or without a device).
    tbShapeDraw* GetOutline() const { return m_outline; }
    /// One of the three frames (null before the box is first filled or for a bad index).
    TiledRectAnim* GetFrame(int32 index) const { return index >= 0 && index < 3 ? m_frames[index] : nullptr; }
    bool IsSliding() const { return m_moving; }

    /// The hardest story difficulty the save has `character` clear on: 2 hard, 1 medium, 0 easy,
    /// -1 none (and for a character the masks cannot hold).
    static int32 GetHardestClear(int32 character);
    /// "mm:ss:hh" of a best time, truncated; false (and "-") for a time that is negative or not
    /// a number.
    static bool FormatBestTime(f32 seconds, char* out, size_t size);

private:
    void Build();
    void Fill();
    void LayOut();
    void DrawOutline();

    BattleSetupMenuEnv* m_owner;
    int32 m_kind;
    tbStateComponent m_state;
    tbVector3 m_target, m_from, m_to;
    tbTween m_tween;
    bool m_moving = false;
    bool m_built = false;
    bool m_cooperative = false;
    bool m_narrow = false;
    int32 m_character = -1;
    TiledRectAnim* m_frames[3] = {};
    tbTextComponent* m_title = nullptr;
    tbTextComponent* m_name = nullptr;
    tbTextComponent* m_label = nullptr;
    tbTextComponent* m_value = nullptr;
    tbAnimComponent* m_icon = nullptr;
    tbShapeDraw* m_outline = nullptr;
};
