#pragma once

#include "anim/tbAnimRenderObject.h"
#include "core/tbTypes.h"
#include "data/tbSceneNode.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbTransformFollowerComponent.h"

class tbAnbFormat;
class tbAnimFrame;
class tbAnimFrameSet;
class tbRenderPass;
class tbTexture;

/// The sprite of an actor: plays named sequences of an animation bundle and draws the
/// current frame in one render pass. Its timing rules decide when every gameplay event
/// tied to an animation happens.
class tbAnimComponent : public tbTransformFollowerComponent {
    TB_COMPONENT_TYPE(tbAnimComponent)

public:
    static constexpr uint32 kMaxPathLength = 255;

    /// Drawn in pass (may be null) from its first update while visible; no bundle until SetAnimResource.
    explicit tbAnimComponent(tbRenderPass* pass);
    /// Drops the current frame, the frame set and the bundle references and leaves the pass.
    ~tbAnimComponent() override;

    /// Follows the transform, advances the play clocks by speed x dt seconds, picks the current
    /// frame's record and texture, and passes frames whose time is up (after the pick, unless
    /// SetLateAdvance(false)).
    void Update(float dt) override;

    /// Back to no bundle and no sequence, keeping the frame set. Only for unregistered sprites.
    void Reset();
    /// Loads (or shares) the bundle and frame set of path, drawn against palette; streamed frames
    /// are decoded on use. Stops the sequence: play one afterwards.
    void SetAnimResource(const char* path, const tbTexture* palette = nullptr, bool streamed = false,
                         bool forcePaletteLookup = false);
    /// Decodes every frame of the set now (LockFrames) or lets unused ones go again (UnlockFrames).
    void LockFrames();
    void UnlockFrames();

    // Playing
    /// Starts the named sequence from its first frame; loops -1 repeats for ever. The sequence already
    /// playing goes on unless restart; a name the bundle lacks plays nothing.
    void PlaySequence(const char* name, int32 loops = -1, f32 speed = 1.0f, bool restart = false);
    /// As PlaySequence, by the hash of the sequence's name.
    void PlaySequenceByHash(uint32 hash, int32 loops = -1, f32 speed = 1.0f, bool restart = false);
    /// As PlaySequence, by the bundle's sequence order; an index past the end is logged and plays nothing.
    void PlaySequenceByIndex(uint32 index, int32 loops = -1, f32 speed = 1.0f, bool restart = false);
    /// Switches sequence keeping the frame index and clocks (the last frame when the new one is shorter).
    void SetSequenceByName(const char* name);
    void SetSequenceByHash(uint32 hash);
    /// Plays the current sequence again from its first frame.
    void Restart(int32 loops, f32 speed);
    /// Laps still to play: -1 for ever, 0 stops on the frame it is on.
    void SetLoopCount(int32 loops) { m_loopsRemaining = loops; }
    /// Jumps to a frame of the sequence, clamped to its frames; the lap's play time restarts, the
    /// frame's clock keeps running.
    void SetFrame(int32 index);
    /// Seconds spent in the current frame (Rewind subtracts t from them).
    void SetFrameElapsed(f32 t) { m_frameTime = t; }
    void RewindFrameTime(f32 t) { m_frameTime -= t; }
    /// Sets the current frame's clock so t seconds of it remain.
    void SetFrameTimeLeft(f32 t);
    /// Starts GetSequenceTime over from 0, leaving the frame, the lap and their clocks alone.
    void ClearSequenceTime() { m_sequenceTime = 0.0f; }
    /// Play rate: 1 as authored, 2 twice as fast, below 0 backwards.
    void SetSpeed(f32 speed) { m_speed = speed; }
    f32 GetSpeed() const { return m_speed; }
    /// On (the default): a frame whose time is up is still drawn this update and passed after.
    void SetLateAdvance(bool late) { m_lateAdvance = late ? 1 : 0; }

    // Visibility and pass
    /// Shows or hides the sprite by linking it into or out of its pass.
    void SetVisible(bool visible);
    void ToggleVisible() { SetVisible(!m_visible); }
    bool IsVisible() const { return m_visible != 0; }
    /// Whether the sprite is linked into its pass.
    bool IsRegistered() const { return m_registered != 0; }
    /// Links a visible sprite into its pass if it is not yet.
    void EnsureRegistered();
    /// Moves the sprite to pass; it is linked there at its next update.
    void SetRenderPass(tbRenderPass* pass);
    tbRenderPass* GetRenderPass() const { return m_pass; }
    /// The tint's alpha, clamped to [0, 1].
    void SetAlpha(f32 alpha);
    /// Copies the follow target's transform now, without waiting for the next update.
    void SyncTransform();

    // Sequences and time
    /// Whether the sequence of that name is the current one, finished or not.
    bool IsPlaying(const char* name) const;
    bool IsPlayingHash(uint32 hash) const;
    /// Whether the named sequence is current and has played all its laps.
    bool HasFinished(const char* name) const;
    bool HasSequence(const char* name) const;
    bool CanPlaySequence(const char* name) const { return HasSequence(name); }
    /// The sequence's place in the bundle, or -1.
    int32 GetSequenceIndex(const char* name) const;
    int32 GetSequenceCount() const;
    int32 GetFrame() const { return m_frameIndex; }
    /// Frames of the current sequence; 0 without one.
    int32 GetFrameCount() const;
    uint32 GetSequenceNameHash() const;
    /// The bundle frame number the current entry shows (the last one past the end); 0 without a sequence.
    uint32 GetFrameTag() const;
    /// Seconds the sequence's entry lasts; 0 outside the sequence.
    f32 GetFrameDuration(int32 index) const;
    f32 GetFrameElapsed() const { return m_frameTime; }
    /// Seconds into this lap (GetSequenceTime: since the sequence started), at the play speed.
    f32 GetPlayTime() const { return m_playTime; }
    f32 GetSequenceTime() const { return m_sequenceTime; }
    /// Laps completed since the sequence started.
    int32 GetLoopCounter() const { return m_loopCounter; }
    int32 GetLoopsRemaining() const { return m_loopsRemaining; }
    /// Whether the last update passed at least one frame.
    bool HasFrameChanged() const;
    /// The frame index an advance of dt seconds would reach, without moving.
    int32 PeekFrameAfter(f32 dt) const;
    /// Whether the sequence ends within t more seconds (true when it already has; false without one).
    bool WillFinishWithin(f32 t) const;
    /// Whether the sprite draws the frame set loaded from path.
    bool IsFrameSet(const char* path) const;
    bool IsFrameSetHash(uint32 hash) const;
    /// The current frame's size and centre in its own pixels (zero without one), not scaled.
    f32 GetFrameWidth() const;
    tbVector3 GetFrameSize() const;
    tbVector3 GetFrameCenter() const;

    // Named nodes; frame index -1 is the current frame of the current sequence
    /// A named node of the bundle, looked for in the frame's entry, then the sequence, then the
    /// frame, then the whole bundle; invalid when none has it.
    tbSceneNode GetNodeProperty(const char* name, int32 frameIndex = -1) const;
    tbSceneNode GetNodePropertyByHash(uint32 hash, int32 frameIndex = -1) const;
    bool HasNode(const char* name, int32 frameIndex = -1) const;
    /// Whether a bool node of that name is set; GetBoolNode gives defaultValue without one.
    bool HasBoolNode(const char* name, int32 frameIndex = -1) const;
    bool GetBoolNode(const char* name, bool defaultValue, int32 frameIndex = -1) const;
    /// The text of a string property (node type 8) found as GetNodeProperty finds it; null when
    /// there is none, it is another kind of node, or its bytes do not end inside the bundle.
    const char* GetStringNode(const char* name, int32 frameIndex = -1) const;
    /// The text of a node already found, checked as GetStringNode checks it; null when it has none.
    static const char* ReadStringNode(const tbSceneNode& node);
    /// A point node's position in world units, scaled by the sprite (mirrored with it), relative to
    /// the sprite's origin; zero when missing.
    tbVector3 GetNodePosition(const char* name, int32 frameIndex = -1) const;
    tbVector3 GetNodePositionAndValue(const char* name, f32* outValue, int32 frameIndex = -1) const;
    /// A rectangle node's half extents in world units (scaled, always positive, z 1); zero, with one
    /// log line, when missing.
    tbVector3 GetRectNodeSize(const char* name, int32 frameIndex = -1) const;
    /// A rectangle node's centre in world units relative to the sprite, scaled like GetNodePosition.
    tbVector3 GetRectNodePosition(const char* name, int32 frameIndex = -1) const;
    /// The rectangle node as a box relative to the sprite, in world units; an empty box when missing.
    tbShape GetRectNodeShape(const char* name, int32 frameIndex = -1) const;

    static constexpr uint32 kNodeType_Rect = 7;
    /// A rectangle node as stored: centre and half extents in pixels (y up), unscaled, and its
    /// turn in radians (counter-clockwise).
    struct RectNodeFields {
        f32 x, y, extentX, extentY, angle;
    };
    /// False (and out untouched) for an invalid node or one of another type.
    static bool ReadRectNode(const tbSceneNode& node, RectNodeFields* out);

    tbAnimRenderObject& GetRenderObject() { return m_renderObject; }
    const tbAnimRenderObject& GetRenderObject() const { return m_renderObject; }
    /// The loaded frames and bundle (null before SetAnimResource or when its file failed), and the
    /// frame drawn (null while none is).
    tbAnimFrameSet* GetFrameSet() const { return m_frameSet; }
    tbAnbFormat* GetBundle() const { return m_bundle; }
    const tbAnimFrame* GetCurrentFrame() const { return m_currentFrame; }
    const char* GetPath() const { return m_path; }
    /// While set, the sprite draws the frame set's override frames, when it has any.
    void SetOverridePalette(const tbTexture* palette) { m_overridePalette = palette; }
    const tbTexture* GetOverridePalette() const { return m_overridePalette; }
    /// Draws every frame from `texture` (an owner's edited copy of the frames' own texture, so
    /// the frames' places in it still hold) instead of the frame's; null draws the frame's
    /// own again. The owner keeps the texture alive while it is set; a new resource drops it.
    void SetTextureOverride(tbTexture* texture);
    tbTexture* GetTextureOverride() const { return m_textureOverride; }
    /// Brightens the sprite toward white by the value (1 and above: white; 0 or less: none).
    void SetFlashValue(f32 value) {
        m_flashValue = value;
        m_renderObject.m_flash = value;
    }
    f32 GetFlashValue() const { return m_flashValue; }
    /// A clock an owner drives from its own time (a glow, a sway) for the sprite's shading.
    void SetEffectTime(f32 time) { m_effectTime = time; }
    f32 GetEffectTime() const { return m_effectTime; }
    /// The strength the owner gives that shading (0 none).
    void SetEffectValue(f32 value) { m_effectValue = value; }
    f32 GetEffectValue() const { return m_effectValue; }

private:
    /// The playing position the frame advance works on.
    struct Cursor {
        int32 frameIndex;
        f32 frameTime;
        f32 playTime;
        int32 loopCounter;
        int32 loopsRemaining;
    };
    void PlayNode(const tbSceneNode& sequence, int32 loops, f32 speed, bool restart);
    void AdvanceFrames();
    /// Applies the advance rule to a cursor; true when any frame was passed.
    bool Advance(Cursor* cursor, f32 direction) const;
    /// Takes the whole laps left in the cursor's frame time at once, after a wrap.
    void SkipWholeLaps(Cursor* cursor, bool forward) const;
    f32 EntryDuration(int32 index) const;
    uint32 EntryFrame(int32 index) const;
    void ReleaseCurrentFrame();
    void BuildMatrix();
    const tbSceneNode* RectNode(const char* name, int32 frameIndex, tbSceneNode* out) const;
    /// A question the bundle cannot answer (a frame or sequence it lacks): one log line per
    /// bundle and question. `what` takes `value` as its one number.
    void NoteDataFault(const char* what, int32 value) const;

    tbAnimRenderObject m_renderObject;
    char m_path[kMaxPathLength + 1] = {};
    tbRenderPass* m_pass = nullptr;
    uint8 m_registered = 0;
    uint8 m_visible = 1;
    int32 m_frameIndex = 0;
    f32 m_sequenceTime = 0.0f;
    f32 m_playTime = 0.0f;
    f32 m_frameTime = 0.0f;
    int32 m_loopCounter = 0;
    int32 m_loopsRemaining = 0;
    uint8 m_frameChanged = 0;
    uint8 m_lateAdvance = 1;
    f32 m_speed = 1.0f;
    const tbTexture* m_overridePalette = nullptr;
    tbTexture* m_textureOverride = nullptr;
    f32 m_flashValue = 0.0f;
    f32 m_effectTime = 0.0f;
    f32 m_effectValue = 0.0f;
    tbAnbFormat* m_bundle = nullptr;
    tbAnimFrameSet* m_frameSet = nullptr;
    tbSceneNode m_sequence;
    tbAnimFrame* m_currentFrame = nullptr;
};
