// Paints the controller's picture with Cairo onto any pixel buffer.
//
// A frame is first written down as a list of drawing calls and only then carried out. Calls that
// match the last frame's need not be carried out again: the painter keeps a snapshot of the
// picture as it stood below the place where frames lately began to differ (a ticking clock, a
// stroke following the finger), and starts from that.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "engine/canvas.h"
#include "engine/controller.h"
#include "platform/paint/asset_folder.h"
#include "platform/paint/picture_cache.h"

namespace wordsearch {

/// Rows of 32-bit pixels, 0xXXRRGGBB, from the top left.
struct PixelBuffer {
    void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
};

class Painter : private Canvas {
public:
    explicit Painter(AssetFolder& assets) : assets_(assets), pictures_(assets.pictures()) {}

    /// Writes the frame down at the frame size of the controller's view, and begins to ready its
    /// pictures on the workers, so that the caller may do other work meanwhile.
    void prepare(Controller& controller);
    /// Paints the frame that was prepared, or one written down anew if the view's frame size is no
    /// longer what it was prepared for. The buffer has the frame size of the controller's view.
    /// What it held before is not read.
    void paint(Controller& controller, const PixelBuffer& buffer);

private:
    // The calls of a frame, in frame pixels.
    struct Copy {
        PictureCache::Request picture;
        int x = 0;
        int y = 0;
        friend bool operator==(const Copy&, const Copy&) = default;
    };
    struct Text {
        std::string text;
        Font font;
        Point centre;
        Colour colour;
        Transform toFrame;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Stroke {
        Segment segment;
        float radius = 0;
        Colour colour;
        Transform toFrame;
        friend bool operator==(const Stroke&, const Stroke&) = default;
    };
    struct Dim {
        float opacity = 0;
        friend bool operator==(const Dim&, const Dim&) = default;
    };
    using Call = std::variant<Copy, Text, Stroke, Dim>;

    void setTransform(const Transform& toDesign) override;
    void drawPicture(const std::string& file, Size size) override;
    void drawTile(const std::string& file, Rect source, Rect target) override;
    void drawText(const std::string& text, const Font& font, Point centre, Colour colour) override;
    void drawSegment(Segment segment, float radius, Colour colour) override;
    void dim(float opacity) override;

    /// Carries out the calls from the first one that this frame does not share with the snapshot.
    void carryOutChanges(cairo_surface_t* target);
    /// Carries out the calls numbered from `first` up to but not including `end`.
    void carryOut(cairo_t* context, std::size_t first, std::size_t end);
    /// Copies the picture as it now stands into the snapshot.
    void takeSnapshot(cairo_surface_t* target);
    void carryOut(cairo_t* context, const Copy& copy);
    void carryOut(cairo_t* context, const Text& text);
    void carryOut(cairo_t* context, const Stroke& stroke);
    void carryOut(cairo_t* context, const Dim& dim);

    AssetFolder& assets_;
    PictureCache pictures_;
    Transform designToFrame_;
    Transform nodeToFrame_;

    std::optional<Size> preparedFor_;
    std::vector<Call> calls_;
    std::vector<Call> lastCalls_;
    /// Where the last frame began to differ from the one before it.
    std::size_t lastChange_ = 0;
    /// The picture as it stood before call `snapshotAt_`; none while that is 0.
    Surface snapshot_;
    std::size_t snapshotAt_ = 0;
};

}  // namespace wordsearch
