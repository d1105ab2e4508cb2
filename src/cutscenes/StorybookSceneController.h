#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "frontend/StartToSkip.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class BossIntroScene;
class gkEnv;
class tbShapeDraw;
class tbSpawnPoint;
class tbTextComponent;

/// The actor of the king campaign's storybook levels: the boss introductions before the first
/// three world bosses and the tower (states 96 to 99), whose scene script it builds and waits
/// for, and the three talks with the king's father after a world (states 100 to 102), which it
/// plays itself: the level's figures put in motion, the view framed by black bars and the talk's
/// text revealed line by line. It plays the scene's music, offers the skip prompt, and at the end
/// changes to the boss level, the next balloon scene or the tower.
class StorybookSceneController : public tbActor {
public:
    static constexpr int32 kMaxLines = 20;
    static constexpr int32 kMaxNpcs = 16;
    static constexpr f32 kTalkTime = 15.0f;
    static constexpr f32 kStartDelay = 0.033333335f;
    static constexpr f32 kSkipFrom = 0.5f;
    static constexpr f32 kMusicStopFrom = 16.5f;
    static constexpr int32 kTalkMusic = 662;
    /// The frame's four outlined rectangles: 16 lines.
    static constexpr int32 kFrameLines = 16;

    /// A change of game state: the state, the fade kinds and times, and the hold at the cover.
    struct Change {
        int32 state;
        int32 fadeOut, fadeIn;
        f32 fadeOutTime, fadeInTime, hold;
    };

    StorybookSceneController(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~StorybookSceneController() override;

    void Update(float dt) override;
    /// The state change of the scene's end; only the first call acts. The boss-introduction
    /// scripts call it when they finish.
    void EndScene(bool skipped);

    /// Where a storybook level of `state` goes, skipped or not (`talkNext` for the talks).
    static Change GetEndChange(int32 state, bool skipped, int32 talkNext);
    /// The talk's text key in `state`.
    static const char* GetTalkKey(int32 state);
    static bool IsTalkState(int32 state);
    static bool IsBossIntroState(int32 state);

    bool IsBossIntro() const { return m_isBossIntro; }
    /// The boss introduction's scene script (owned), or null in a talk.
    BossIntroScene* GetScript() const { return m_script; }
    bool HasEnded() const { return m_ended; }
    int32 GetNextState() const { return m_nextState; }
    int32 GetLineCount() const { return m_lineCount; }
    int32 GetLineShown() const { return m_lineShown; }
    int32 GetTextStage() const { return m_textStage; }
    f32 GetTextTimer() const { return m_textTimer; }
    f32 GetTimeLeft() const { return m_timeLeft; }
    f32 GetClock() const { return m_clock; }
    tbTextComponent* GetLine(int32 i) const { return (i >= 0 && i < m_lineCount) ? m_lines[i] : nullptr; }
    tbShapeDraw* GetFrame() const { return m_frame; }
    tbActor* GetZova() const { return m_zova; }
    tbActor* GetHawfel() const { return m_hawfel; }
    tbActor* GetPa() const { return m_pa; }
    tbActor* GetGuard(int32 i) const { return i == 0 ? m_guard1 : m_guard2; }
    StartToSkip& GetSkip() { return m_skip; }
    const tbTween& GetTweenA() const { return m_tweenA; }
    const tbTween& GetTweenB() const { return m_tweenB; }
    const tbVector3& GetBounce() const { return m_bounce; }

private:
    void BuildLines(const char* key, f32 y);
    void BuildScript(gkEnv* screen);
    void SetUpActors();
    void SetUpZova(bool crownNear);
    void UpdateMotion(f32 dt);
    void UpdateTalk100(f32 dt);
    void UpdateTalk101(f32 dt);
    void UpdateTalk102(f32 dt);
    void UpdateFrameAndText(f32 dt);
    void UpdateReveal(f32 dt);
    tbActor* FindNpc(const char* name) const;
    bool FacePressed() const;

    int32 m_state = 0;
    bool m_isBossIntro = false;
    BossIntroScene* m_script = nullptr;
    StartToSkip m_skip;
    tbStringTable m_menuText;
    tbShapeDraw* m_frame = nullptr;
    f32 m_timeLeft = kTalkTime;
    f32 m_startDelay = kStartDelay;
    f32 m_clock = 0.0f;
    tbTextComponent* m_lines[kMaxLines] = {};
    int32 m_lineCount = 0;
    int32 m_lineShown = 0;
    int32 m_textStage = 0;
    tbTween m_tweenA;
    tbTween m_tweenB;
    f32 m_textTimer = 0.0f;
    tbActor* m_zova = nullptr;
    tbActor* m_hawfel = nullptr;
    tbActor* m_pa = nullptr;
    tbActor* m_guard1 = nullptr;
    tbActor* m_guard2 = nullptr;
    tbVector3 m_bounce;
    int32 m_nextState = 0;
    bool m_alertShown = false;
    bool m_ended = false;
    bool m_setUp = false;
};
