#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/tbTypes.h"

class tbSceneWriter;

/// Builds animation bundles: sequences of timed frames, frame pictures (wfLZ-packed RGBA,
/// cut into quads), and named nodes on frames, frame entries, sequences or the bundle.
/// Pictures come last in the file, frame 0's first, so a bundle can be trimmed to its
/// metadata.
class tbAnbBundleWriter {
public:
    /// RGBA words (red in the lowest byte), rows from the top.
    struct Picture {
        int32 width = 0;
        int32 height = 0;
        std::vector<uint32> pixels;
    };
    /// A piece of the picture: its top-left corner in pixels from the sprite origin (y down)
    /// and the texel rectangle it shows.
    struct Quad {
        f32 x, y;
        uint16 tx, ty, w, h;
    };
    struct Node {
        enum Kind { kBool = 4, kPoint = 5, kPointValue = 6, kRect = 7, kString = 8 };
        std::string name;
        Kind kind = kPoint;
        f32 x = 0.0f, y = 0.0f;  ///< pixels, y up
        f32 value = 0.0f;        ///< the extra value of kPointValue
        f32 extentX = 0.0f, extentY = 0.0f;
        f32 angle = 0.0f;  ///< kRect: radians, counter-clockwise
        bool flag = false;
        std::string text;  ///< kString

        static Node Bool(const std::string& name, bool value);
        static Node Point(const std::string& name, f32 x, f32 y);
        static Node PointValue(const std::string& name, f32 x, f32 y, f32 value);
        /// A text property (the storybook pages' captions and palette names).
        static Node String(const std::string& name, const std::string& text);
        static Node Rect(const std::string& name, f32 x, f32 y, f32 extentX, f32 extentY, f32 angle = 0.0f);
    };

    /// A frame that shows the whole picture with its top-left corner at (left, top).
    int32 AddFrame(const Picture& picture, f32 left, f32 top);
    int32 AddFrame(const Picture& picture, const std::vector<Quad>& quads, f32 left, f32 right, f32 top, f32 bottom);
    void AddFrameNode(int32 frame, const Node& node);

    int32 AddSequence(const std::string& name);
    bool HasSequence(const std::string& name) const;
    int32 FrameCount() const { return int32(m_frames.size()); }
    /// Appends a frame entry; returns its index in the sequence.
    int32 AddSequenceFrame(int32 sequence, int32 frame, f32 duration);
    void AddEntryNode(int32 sequence, int32 entry, const Node& node);
    void AddSequenceNode(int32 sequence, const Node& node);
    void AddBundleNode(const Node& node);

    /// Every frame's quads are cut from frame 0's picture.
    void SetSingleTexture(bool single) { m_singleTexture = single; }
    bool IsSingleTexture() const { return m_singleTexture; }
    /// One texture for every frame: at Build the frames' own pictures are packed into frame
    /// 0's, each frame's quads moved to where its picture went (for the instanced renderer,
    /// which draws a whole bundle from one texture).
    void SetPackedTexture(bool packed) { m_packedTexture = packed; }
    void SetDefaultPalette(int32 index) { m_defaultPalette = index; }

    std::vector<uint8> Build() const;

    /// Adds what a description text lists, one statement a line ('#' starts a comment):
    ///   frame <png> <left> <top>       a frame showing the whole picture (path relative to
    ///                                  `folder`)
    ///   single                         every frame is cut from frame 0's picture
    ///   palette <index>                the bundle's default palette
    ///   sequence <name>                starts a sequence
    ///   show <frame> <seconds>         appends a frame entry to the current sequence
    ///   node <on> <kind> <name> <values>  on: bundle, sequence, entry (the last one shown)
    ///                                  or frame (the last one added); kinds: point x y,
    ///                                  value x y v, rect x y extentX extentY [angle in
    ///                                  radians], bool 0|1
    /// False with the line number and what is wrong on the first bad line.
    bool ReadDescription(const std::string& text, const std::string& folder, std::string* error);

    static Picture SolidPicture(int32 width, int32 height, uint32 colour);
    /// A clear picture with `colour` wherever `inside(x, y)` holds.
    static Picture ShapePicture(int32 width, int32 height, uint32 colour,
                                const std::function<bool(int32, int32)>& inside);
    /// A filled disc of `size` pixels across on a clear square.
    static Picture DiscPicture(int32 size, uint32 colour);
    /// `piece` copied into `onto` with its top left corner at (left, top); it must fit.
    static void Paste(const Picture& piece, int32 left, int32 top, Picture* onto);
    /// `colour` at half its brightness in every channel, opaque.
    static uint32 HalfBright(uint32 colour) { return 0xff000000u | ((colour >> 1) & 0x007f7f7fu); }
    static bool LoadPng(const std::string& path, Picture* out, std::string* error);

private:
    struct Frame {
        Picture picture;
        std::vector<Quad> quads;
        f32 left, right, top, bottom;
        std::vector<Node> nodes;
    };
    struct Entry {
        int32 frame;
        f32 duration;
        std::vector<Node> nodes;
    };
    struct Sequence {
        std::string name;
        std::vector<Entry> entries;
        std::vector<Node> nodes;
    };

    std::vector<Frame> m_frames;
    std::vector<Sequence> m_sequences;
    std::vector<Node> m_bundleNodes;
    static std::vector<Frame> PackFrames(const std::vector<Frame>& frames);
    /// The sequences with their entries as children of `bundle`, and the bundle's key block.
    void WriteSequences(tbSceneWriter& writer, int bundle) const;
    /// The last frame, sequence and entry a description added, which its statements attach to.
    struct DescriptionPlace {
        int32 sequence = -1, entry = -1, frame = -1;
    };
    /// One description statement; false with `why` set when it does not read.
    bool ReadStatement(const std::string& verb, std::istringstream& words, const std::string& folder,
                       DescriptionPlace* at, std::string* why);
    bool ReadNodeStatement(std::istringstream& words, const DescriptionPlace& at, std::string* why);
    /// A frame's node with its image and quad list under `bundle`; gives the image node.
    static int WriteFrame(tbSceneWriter& writer, int bundle, const Frame& f);

    bool m_singleTexture = false;
    bool m_packedTexture = false;
    int32 m_defaultPalette = -1;
};
