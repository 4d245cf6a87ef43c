// The software renderer: draws a node tree into a Canvas in scene-graph order.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/scene/AffineTransform.h"
#include "engine/text/Font.h"

namespace eng {

class ClippingNode;
class DrawNode;
class LayerColor;
class Node;
class ParticleSystemQuad;
class Sprite;
namespace ui {
class Button;
class ImageView;
class Layout;
class LoadingBar;
class Text;
class WidgetImage;
}  // namespace ui

// Order: a visible node draws its children of negative z first, then itself, then its other children
// (equal z in the order of arrival, as Node::sortedChildren gives them); a hidden node hides its subtree.
// Each node is placed by its full node-to-parent transform (position, anchor, scale, rotation, skew).
//
// Look:
// - Opacity cascades: what a node draws is multiplied by its opacity and by every ancestor's, except
//   that a LayerColor's opacity is the alpha of its fill only and does not reach its children.
// - The node colour tints only what the node itself draws (texels, fills, text), never its children.
//   A text widget multiplies its text colour by the node colour; a button's title likewise.
// - Textures are sampled at the nearest texel; blending is source-over unless the node's blend function
//   says otherwise (see Paint).
// - Sprites draw their frame (trimmed rectangles in place, rotated frames turned back, flips mirror the
//   content box); image views, loading bars (the filled share of the box and of the picture), buttons
//   (current picture and title) and layout backgrounds stretch their picture over the content size;
//   colour layers and layout background colours fill the content box; texts are rasterised with their font
//   in the content box at the resolution they are shown with; draw nodes fill their shapes; particle
//   systems draw one quad per particle.
// - Clipping nodes show their children only inside (or, inverted, outside) their stencil; clipping
//   layouts and scroll views clip their children to their content box.
// - Placeholders: a node that should show a picture but has none (a sprite, image view, button or loading
//   bar without texture, a layout whose background picture is missing) or a plain node with a content
//   size draws a 1-px outline of its box with its name in small text, so that screens made of placeholder
//   art can still be read. They are off unless switched on (a debugging aid: a real renderer draws nothing
//   for such a node).
class Renderer {
public:
    static constexpr float kPlaceholderFontSize = 12;
    static const Color4B kPlaceholderColor;

    explicit Renderer(Canvas& canvas);

    void setPlaceholdersEnabled(bool enabled) { _placeholders = enabled; }
    bool isPlaceholdersEnabled() const { return _placeholders; }

    // Draws the node and its subtree. `parentToCanvas` maps the space the node is placed in (its parent's,
    // or the world for a root) to canvas pixels; the identity puts design point (x, y) on pixel (x, y).
    void render(Node* node, const AffineTransform& parentToCanvas = AffineTransform::IDENTITY);

    // Text rasterised in the local box (0, 0, layout.area) under the transform; colour and opacity from
    // the paint.
    void drawText(const AffineTransform& toCanvas, const Font* font, const std::string& text, float fontSize,
                  const TextLayout& layout, const Paint& paint);

private:
    void visit(Node* node, const AffineTransform& parentToCanvas, float parentOpacity);
    void drawSelf(Node* node, const AffineTransform& toCanvas, float opacity);
    bool beginClip(Node* node, const AffineTransform& toCanvas);
    void drawSprite(Sprite* sprite, const AffineTransform& toCanvas, float opacity);
    void drawLayerColor(LayerColor* layer, const AffineTransform& toCanvas, float opacity);
    void drawShapes(DrawNode* node, const AffineTransform& toCanvas, float opacity);
    void drawParticles(ParticleSystemQuad* system, const AffineTransform& toCanvas, float opacity);
    bool drawWidget(Node* node, const AffineTransform& toCanvas, float opacity);
    void drawLayout(ui::Layout* layout, const AffineTransform& toCanvas, float opacity);
    void drawLoadingBar(ui::LoadingBar* bar, const AffineTransform& toCanvas, float opacity);
    void drawTextWidget(ui::Text* text, const AffineTransform& toCanvas, float opacity);
    void drawButton(ui::Button* button, const AffineTransform& toCanvas, float opacity);
    // The picture stretched over `box`; only the part of it inside `shown` is drawn.
    void drawPicture(const ui::WidgetImage& image, const AffineTransform& toCanvas, const Rect& box,
                     const Rect& shown, const Paint& paint);
    void drawPlaceholder(Node* node, const AffineTransform& toCanvas, float opacity);

    Canvas& _canvas;
    bool _placeholders = false;
    std::vector<const Node*> _stencilsOpen;  // clipping nodes whose stencils are being drawn
};

}  // namespace eng
