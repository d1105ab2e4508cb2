#pragma once

#include <cstddef>

#include "core/tbTypes.h"

/// A HUD stands still most of the time, yet on a software rasteriser every frame put its
/// rectangles back to the frame's start, drew it again, read it back and copied it into the
/// window. This class lets one pass (the HUD's, the first to draw after the start) stay as the
/// last frame left it:
///
/// - Every draw of the pass is taken down as it is made: the program and every uniform, the
///   textures it samples (with how often their pixels were uploaded), the vertices and indices
///   it reads, the vertex attributes and the fixed-function state it draws with.
/// - Where nothing else wrote into the pass's rectangles since its draws, the frame's start
///   leaves them as they are (tbTargetChanges). The pass is then run once with its draws only
///   taken down, not made: if they are what the last frame drew, the pass is done; if not, the
///   start is put back in those rectangles after all and the pass is drawn.
///
/// A draw that cannot be taken down whole (no CPU copy of its vertices, a texture drawn into,
/// another target) keeps the pass from being kept. Off a software rasteriser nothing changes.
class tbKeptPass {
public:
    /// On by default; the read-back tests compare frames drawn with and without. Off, the pass
    /// is drawn every frame, its draws still taken down, so that it may stand again at once
    /// when turned on.
    static void SetEnabled(bool on);
    static bool IsEnabled();
    /// On a software rasteriser whose starts may be made in part: the pass goes through Render.
    static bool IsActive();

    /// The pass's objects are drawn by `drawObjects` with the pass's state as `applyState`
    /// sets it (the pass's state is set already): kept from the last frame where its draws are
    /// the same and the start left its rectangles, else drawn (after putting the start back
    /// where it was left) with the draws taken down for the next frame.
    static void Render(void (*applyState)(), void (*drawObjects)());
    /// The pass does not draw this frame: what the start left of it is put back.
    static void Skip();
    /// After the frame's passes: anything of the pass still left is put back (a frame stopped
    /// before the pass).
    static void EndFrame();

    /// Inside Render, for the draw calls: while only taking down, the draw is not made.
    static bool IsTakingDown() { return s_state != kState_Idle; }
    static bool IsOnlyTakingDown() { return s_state == kState_Recording; }
    /// Takes the draw about to be made down (the arguments as tbTargetChanges::AddDraw's).
    static void TakeDown(bool indexed, int32 first, int32 count, uint32 mode);
    /// Something of the pass's run that leaving its draws unmade would not do (a write into the
    /// main target other than a draw, an object that changes itself as it draws): the pass is
    /// not kept this frame.
    static void CannotKeep();

    /// A write is about to reach what the frame's start left of the pass before the pass took
    /// its turn: the start is put back there now (tbTargetChanges calls it).
    static void PutLeftBack();

    /// A texture's pixels were uploaded (GL name): draws sampling it are not the same.
    static void OnTextureUpload(uint32 glName);
    /// The texture of this GL name is deleted: its uploads go off the record, which otherwise
    /// grows by every texture a long session ever made.
    static void OnTextureDelete(uint32 glName);
    /// Textures with uploads on record.
    static size_t CountUploadRecords();
    /// The context or a program is new: nothing learnt of the programs holds, and the pass is
    /// drawn again.
    static void Forget();

    struct Stats {
        uint64 kept = 0;     ///< frames the pass stood as the last one left it
        uint64 putBack = 0;  ///< frames its rectangles were left, then put back and drawn
        uint64 drawn = 0;    ///< frames it was drawn without being left
    };
    static const Stats& GetStats();
    static void ResetStats();

private:
    enum State { kState_Idle, kState_Recording, kState_Drawing };
    static State s_state;
};
