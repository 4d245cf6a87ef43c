// An off-screen RGBA picture that nodes are drawn into, read back as an Image or saved as a PNG.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Canvas.h"

namespace eng {

class Image;
class Node;

// Drawing: begin() (or beginWithClear), then visit(node) for each node, then end(). visit places the node
// by its own transform as if its parent's space were the texture's: (0, 0) is the lower-left pixel and a
// design unit is a pixel. A visit outside begin/end draws nothing (logged). A new texture is transparent.
class RenderTexture : public Ref {
public:
    enum class Format { PNG, JPG };
    using SaveCallback = std::function<void(RenderTexture* texture, const std::string& fullPath)>;

    // Each side 1 .. Canvas::kMaxSide; anything else gives nullptr (logged). Autoreleased.
    static RenderTexture* create(int width, int height);

    int getWidth() const { return _canvas->width(); }
    int getHeight() const { return _canvas->height(); }

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void visit(Node* node);
    void end();
    bool isDrawing() const { return _drawing; }
    // begin, visit, end.
    void render(Node* node);
    // Fills the whole texture (0..1 components); allowed at any time.
    void clear(float r, float g, float b, float a);

    // Whether placeholder outlines are drawn for nodes without pictures (off by default).
    void setPlaceholdersEnabled(bool enabled) { _placeholders = enabled; }

    // A copy of the pixels, straight alpha, top row first. Autoreleased.
    Image* newImage() const;
    const Canvas& getCanvas() const { return *_canvas; }

    // Writes the picture into the writable folder under `fileName`, which must be a plain file name (no
    // folder separators, no "..", no control characters) ending in ".png"; JPG cannot be written here.
    // isRGBA false drops the alpha channel. The file is written now; the callback, when given, gets the
    // full path at the start of the next frame (through the main-thread queue), and the texture stays
    // alive until then. False (logged, no callback) when the name is refused or the file cannot be written.
    bool saveToFile(const std::string& fileName, Format format = Format::PNG, bool isRGBA = true,
                    const SaveCallback& callback = nullptr);

    // The file-name rule of saveToFile.
    static bool isPlainFileName(const std::string& fileName);

private:
    RenderTexture() = default;
    bool init(int width, int height);

    std::unique_ptr<Canvas> _canvas;
    bool _drawing = false;
    bool _placeholders = false;
};

}  // namespace eng
