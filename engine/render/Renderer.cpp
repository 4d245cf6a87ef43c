// The software renderer's walk of the node tree and the drawing of each kind of node.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/effects/ClippingNode.h"
#include "engine/effects/DrawNode.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextMaskCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace eng {

// Walks a node tree depth first and turns the visible nodes into Canvas calls. visit carries the
// transform and opacity down the tree and brackets a node's drawing and its children with a clip
// when beginClip pushes one. drawSelf then picks a routine by the node's dynamic type and leaves
// UI widgets to drawWidget. Pictures end in drawTexture, texts in a coverage mask, and nodes that
// lack their picture in an outline. The clip stack lives in the shared canvas, so each push must
// be matched by a pop before visit returns.
const Color4B Renderer::kPlaceholderColor(255, 0, 255, 255);

namespace {

// The tint bytes already land in 0..1, so just the alpha needs clamping; a tint byte of 128 gives
// a factor of about 0.502.
Paint tinted(const Color3B& tint, float alpha, const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED) {
    Paint p;
    p.modulate = Color4F(tint.r / 255.0f, tint.g / 255.0f, tint.b / 255.0f, std::clamp(alpha, 0.0f, 1.0f));
    p.blend = blend;
    return p;
}

// The result borrows the texture's pixel pointers and owns nothing, so use it while the texture
// lives. A null texture gives a source whose valid() is false.
PixelSource pixelsOf(const Texture2D* texture) {
    if (!texture) return PixelSource();
    return PixelSource{texture->getPixels().data(), texture->getPixelsWide(), texture->getPixelsHigh(),
                       texture->getPremultipliedPixels().data()};
}

bool hasArea(const Size& s) {
    return s.width > 0 && s.height > 0;
}

Rect contentBox(const Node* node) {
    return Rect(Vec2::ZERO, node->getContentSize());
}

}  // namespace

Renderer::Renderer(Canvas& canvas) : _canvas(canvas) {}

// The walk starts at opacity 1, so ancestors of the given node do not fade it; their placement
// counts only as far as the caller puts it into parentToCanvas.
void Renderer::render(Node* node, const AffineTransform& parentToCanvas) {
    if (node) visit(node, parentToCanvas, 1.0f);
}

void Renderer::visit(Node* node, const AffineTransform& parentToCanvas, float parentOpacity) {
    if (!node->isVisible()) return;
    // The node's own transform stands on the right, so a local point passes through it first and
    // through the ancestors' after.
    const AffineTransform toCanvas = parentToCanvas * node->getNodeToParentTransform();
    // Opacity bytes multiply down the tree: 128 under a parent of 128 gives about 0.502 × 0.502 =
    // 0.252.
    const float opacity = parentOpacity * node->getOpacity() / 255.0f;
    const float childOpacity = dynamic_cast<LayerColor*>(node) ? parentOpacity : opacity;
    // Pushed before anything of this node is drawn, so the clip cuts the node's own drawing as
    // well as its children.
    const bool clipped = beginClip(node, toCanvas);
    const std::vector<Node*> children = node->sortedChildren();
    std::size_t i = 0;
    // Relies on the children being sorted by ascending z: the loop stops at the first z of 0 or
    // more, and the index carries on into the loop after drawSelf, so no child is drawn twice or
    // left out.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(children[i], toCanvas, childOpacity);
    drawSelf(node, toCanvas, opacity);
    for (; i < children.size(); ++i) visit(children[i], toCanvas, childOpacity);
    // Popped only when this visit pushed, otherwise an ancestor's clip would be lost for the
    // siblings that follow.
    if (clipped) _canvas.popClip();
}

// Sets up the clip of a clipping node or clipping layout for its children; true when one was pushed.
bool Renderer::beginClip(Node* node, const AffineTransform& toCanvas) {
    if (auto* clip = dynamic_cast<ClippingNode*>(node)) {
        // A stencil whose subtree holds its own clipping node would recurse for ever: drawn once only.
        if (!clip->getStencil() ||
            std::find(_stencilsOpen.begin(), _stencilsOpen.end(), clip) != _stencilsOpen.end())
            return false;
        // The stencil gets a canvas of the same size as the target, because clip masks are matched
        // to the canvas pixel by pixel.
        Canvas stencil(_canvas.width(), _canvas.height());
        stencil.setStencilMode(true, clip->getAlphaThreshold());
        Renderer stencilRenderer(stencil);
        // An outline or label drawn for a stencil node without a picture would count as coverage
        // and open the clip there.
        stencilRenderer.setPlaceholdersEnabled(false);
        // The nested renderer starts with the list of stencils already open, so a cycle running
        // through several clipping nodes is noticed too, not just a node inside its own stencil.
        stencilRenderer._stencilsOpen = _stencilsOpen;
        stencilRenderer._stencilsOpen.push_back(clip);
        // The stencil is placed in the clipping node's space like a child, but at opacity 1, so
        // fading the node or its ancestors does not change which pixels pass the alpha threshold.
        stencilRenderer.visit(clip->getStencil(), toCanvas, 1.0f);
        _canvas.pushClip(stencil.coverageMask(clip->isInverted()));
        return true;
    }
    auto* layout = dynamic_cast<ui::Layout*>(node);
    if (!layout || !layout->isClippingEnabled()) return false;
    Canvas stencil(_canvas.width(), _canvas.height());
    stencil.setStencilMode(true);
    // The box is rasterised through the full transform, so a rotated or skewed layout clips to its
    // turned shape rather than to an upright rectangle. The default threshold of 1 tests no alpha,
    // so each covered pixel counts.
    stencil.fillRect(toCanvas, contentBox(node), Paint());
    _canvas.pushClip(stencil.coverageMask(false));
    return true;
}

// The first matching type wins, so a class derived from another one tested here must come before
// its base.
void Renderer::drawSelf(Node* node, const AffineTransform& toCanvas, float opacity) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) return drawSprite(sprite, toCanvas, opacity);
    if (auto* layer = dynamic_cast<LayerColor*>(node)) return drawLayerColor(layer, toCanvas, opacity);
    if (auto* shapes = dynamic_cast<DrawNode*>(node)) return drawShapes(shapes, toCanvas, opacity);
    if (auto* particles = dynamic_cast<ParticleSystemQuad*>(node))
        return drawParticles(particles, toCanvas, opacity);
    if (drawWidget(node, toCanvas, opacity)) return;
    // typeid asks for exactly Node, unlike the casts above: a subclass that none of the tests
    // knows draws nothing, instead of getting an outline.
    if (typeid(*node) == typeid(Node) && hasArea(node->getContentSize()))
        drawPlaceholder(node, toCanvas, opacity);
}

void Renderer::drawSprite(Sprite* sprite, const AffineTransform& toCanvas, float opacity) {
    Texture2D* texture = sprite->getTexture();
    if (!texture) {
        if (hasArea(sprite->getContentSize())) drawPlaceholder(sprite, toCanvas, opacity);
        return;
    }
    AffineTransform place = toCanvas;
    const Size& size = sprite->getContentSize();
    // Mirrors x to width - x about the content box, not about the trimmed rectangle. In a box 100
    // wide, a frame covering 10..40 moves to 60..90, so its trimmed margins swap sides with it.
    if (sprite->isFlippedX()) place = place * AffineTransform(-1, 0, 0, 1, size.width, 0);
    if (sprite->isFlippedY()) place = place * AffineTransform(1, 0, 0, -1, 0, size.height);
    const Rect& texels = sprite->getTextureRect();
    // The local size is the texel size, so one texel covers one local unit before the transform
    // scales it.
    const Rect local(sprite->getOffsetPosition(), texels.size);
    _canvas.drawTexture(place, local, pixelsOf(texture), texels, sprite->isTextureRectRotated(),
                        tinted(sprite->getColor(), opacity, sprite->getBlendFunc()));
}

void Renderer::drawLayerColor(LayerColor* layer, const AffineTransform& toCanvas, float opacity) {
    _canvas.fillRect(toCanvas, contentBox(layer), tinted(layer->getColor(), opacity, layer->getBlendFunc()));
}

void Renderer::drawShapes(DrawNode* node, const AffineTransform& toCanvas, float opacity) {
    const Color3B& tint = node->getColor();
    // The node colour multiplies each shape colour, while the cascaded opacity goes into the alpha
    // alone.
    auto paintOf = [&](const Color4F& c) {
        Paint p;
        p.modulate = Color4F(c.r * tint.r / 255.0f, c.g * tint.g / 255.0f, c.b * tint.b / 255.0f,
                             std::clamp(c.a * opacity, 0.0f, 1.0f));
        p.blend = node->getBlendFunc();
        return p;
    };
    for (const DrawNode::Shape& shape : node->getShapes()) {
        if (shape.fill.a > 0) _canvas.fillPolygon(toCanvas, shape.points, paintOf(shape.fill));
        if (shape.borderWidth <= 0 || shape.border.a <= 0) continue;
        const float half = shape.borderWidth / 2;
        for (std::size_t i = 0; i < shape.points.size(); ++i) {
            const Vec2& from = shape.points[i];
            // The modulus joins the last point back to the first, which closes the outline.
            const Vec2& to = shape.points[(i + 1) % shape.points.size()];
            Vec2 along = (to - from).getNormalized();
            // The edge direction turned by 90° and cut to half the width. For an edge from (0, 0)
            // to (10, 0) of width 2, side is (0, 1) and the band has the corners (-1, 1), (11, 1),
            // (11, -1) and (-1, -1).
            Vec2 side(-along.y * half, along.x * half);
            // Each edge band runs half a width past its ends so that corners close.
            Vec2 a = from - along * half, b = to + along * half;
            _canvas.fillPolygon(toCanvas, {a + side, b + side, b - side, a - side}, paintOf(shape.border));
        }
    }
}

void Renderer::drawParticles(ParticleSystemQuad* system, const AffineTransform& toCanvas, float opacity) {
    Texture2D* texture = system->getTexture();
    const PixelSource pixels = pixelsOf(texture);
    const Rect texels = texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
    for (const ParticleSystemQuad::Particle& p : system->getParticles()) {
        // Written as a negated comparison so that a NaN size is skipped along with zero and
        // negative ones.
        if (!(p.size > 0)) continue;
        const Vec2 at = system->drawPosition(p);
        // Read from the right: the quad turns about its own centre, moves to the particle's
        // position, then follows the system's transform. Swapping the two would swing the particle
        // around the system's origin.
        const AffineTransform place =
            toCanvas * AffineTransform::translation(at.x, at.y) * AffineTransform::rotation(p.rotation);
        const Rect quad(-p.size / 2, -p.size / 2, p.size, p.size);
        Paint paint;
        paint.modulate =
            Color4F(p.color.r, p.color.g, p.color.b, std::clamp(p.color.a * opacity, 0.0f, 1.0f));
        paint.blend = system->getBlendFunc();
        if (texture)
            _canvas.drawTexture(place, quad, pixels, texels, false, paint);
        else
            _canvas.fillRect(place, quad, paint);
    }
}

// The UI widgets; false when the node is none of them.
bool Renderer::drawWidget(Node* node, const AffineTransform& toCanvas, float opacity) {
    // Tested in order, and the first match draws; Layout comes last, so a widget that also matches
    // an earlier type is not drawn as a mere background.
    if (auto* text = dynamic_cast<ui::Text*>(node)) {
        drawTextWidget(text, toCanvas, opacity);
    } else if (auto* button = dynamic_cast<ui::Button*>(node)) {
        drawButton(button, toCanvas, opacity);
    } else if (auto* image = dynamic_cast<ui::ImageView*>(node)) {
        if (image->getImage().empty())
            drawPlaceholder(node, toCanvas, opacity);
        else
            drawPicture(image->getImage(), toCanvas, contentBox(node), contentBox(node),
                        tinted(node->getColor(), opacity));
    } else if (auto* bar = dynamic_cast<ui::LoadingBar*>(node)) {
        drawLoadingBar(bar, toCanvas, opacity);
    } else if (auto* layout = dynamic_cast<ui::Layout*>(node)) {
        drawLayout(layout, toCanvas, opacity);
    } else {
        return false;
    }
    return true;
}

void Renderer::drawLayout(ui::Layout* layout, const AffineTransform& toCanvas, float opacity) {
    const Rect box = contentBox(layout);
    if (layout->hasBackGroundColor()) {
        // The fill is painted before the picture, so it shows through the picture's clear texels.
        // Its own opacity multiplies the cascaded one: 128 at a cascaded 0.5 gives about 0.25.
        _canvas.fillRect(
            toCanvas, box,
            tinted(layout->getBackGroundColor(), opacity * layout->getBackGroundColorOpacity() / 255.0f));
    }
    const ui::WidgetImage& image = layout->getBackGroundImage();
    if (!image.empty())
        drawPicture(image, toCanvas, box, box, tinted(layout->getColor(), opacity));
    else if (!image.getName().empty() && hasArea(box.size))
        drawPlaceholder(layout, toCanvas, opacity);
}

void Renderer::drawLoadingBar(ui::LoadingBar* bar, const AffineTransform& toCanvas, float opacity) {
    if (bar->getImage().empty()) {
        drawPlaceholder(bar, toCanvas, opacity);
        return;
    }
    // The picture is laid out over the whole content box and merely cut to the filled part, so
    // progress uncovers it instead of squeezing it.
    drawPicture(bar->getImage(), toCanvas, contentBox(bar), bar->getFilledRect(),
                tinted(bar->getColor(), opacity));
}

void Renderer::drawTextWidget(ui::Text* text, const AffineTransform& toCanvas, float opacity) {
    const Color4B& c = text->getTextColor();
    const Color3B& tint = text->getColor();
    Paint paint;
    // 65025 is 255 × 255, which brings the product of two colour bytes back to 0..1: 255 × 128 /
    // 65025 is about 0.502. The text colour's alpha is multiplied by the opacity instead.
    paint.modulate = Color4F(c.r * tint.r / 65025.0f, c.g * tint.g / 65025.0f, c.b * tint.b / 65025.0f,
                             c.a / 255.0f * opacity);
    drawText(toCanvas, text->getFont(), text->getString(), text->getFontSize(), text->getTextLayout(), paint);
}

void Renderer::drawButton(ui::Button* button, const AffineTransform& toCanvas, float opacity) {
    const Rect box = contentBox(button);
    const ui::WidgetImage& image = button->getCurrentImage();
    if (image.empty())
        drawPlaceholder(button, toCanvas, opacity);
    else
        drawPicture(image, toCanvas, box, box, tinted(button->getColor(), opacity));
    // The title is drawn after the picture or its placeholder, so it lies on top and appears even
    // when the picture is missing.
    if (button->getTitleText().empty()) return;
    const Color3B& t = button->getTitleColor();
    const Color3B& tint = button->getColor();
    Paint paint;
    paint.modulate =
        Color4F(t.r * tint.r / 65025.0f, t.g * tint.g / 65025.0f, t.b * tint.b / 65025.0f, opacity);
    TextLayout layout;
    layout.area = box.size;
    layout.hAlign = TextHAlignment::CENTER;
    layout.vAlign = TextVAlignment::CENTER;
    drawText(toCanvas, Font::get(button->getTitleFontName()), button->getTitleText(),
             button->getTitleFontSize(), layout, paint);
}

void Renderer::drawPicture(const ui::WidgetImage& image, const AffineTransform& toCanvas, const Rect& box,
                           const Rect& shown, const Paint& paint) {
    const Size natural = image.getSize();
    // Rejecting an empty natural size here also keeps the divisions for sx and sy away from zero.
    if (!hasArea(natural) || !hasArea(box.size)) return;
    const Rect texels = image.getTextureRect();
    // A trimmed frame keeps its place inside the untrimmed picture, scaled with it over the box.
    Rect local(Vec2::ZERO, natural);
    if (SpriteFrame* frame = image.getSpriteFrame()) {
        const Size& size = frame->getRect().size;
        // The frame's offset is measured between the two centres. With a natural width of 100, a
        // frame width of 40 and an offset of 10, the left edge is (100 - 40) / 2 + 10 = 40; over a
        // box 200 wide, sx is 2 and the frame covers 80..160.
        local = Rect((natural.width - size.width) / 2 + frame->getOffset().x,
                     (natural.height - size.height) / 2 + frame->getOffset().y, size.width, size.height);
    }
    const float sx = box.size.width / natural.width, sy = box.size.height / natural.height;
    const Rect stretched(box.origin.x + local.origin.x * sx, box.origin.y + local.origin.y * sy,
                         local.size.width * sx, local.size.height * sy);
    _canvas.drawTexture(toCanvas, stretched, pixelsOf(image.getTexture()), texels, image.isRotated(), paint,
                        &shown);
}

void Renderer::drawText(const AffineTransform& toCanvas, const Font* font, const std::string& text,
                        float fontSize, const TextLayout& layout, const Paint& paint) {
    if (!font || text.empty() || !(fontSize > 0)) return;
    // Rasterise at the size the text is shown with, so that scaled texts stay crisp.
    const float shown = std::sqrt(std::fabs(toCanvas.a * toCanvas.d - toCanvas.b * toCanvas.c));
    // The limits bound the mask's size and keep 1 / k finite even for a node scaled to zero; an
    // infinite or NaN scale falls back to 1.
    const float k = std::isfinite(shown) ? std::clamp(shown, 1.0f / 16, 16.0f) : 1.0f;
    TextLayout scaled = layout;
    // The area grows by the same k as the font size, so the text keeps its proportions to the box.
    scaled.area =
        Size(layout.area.width * k, layout.area.height * k);  // the font rounds it up to whole pixels
    // Rasterised once and kept until the text, font, size or layout changes.
    const std::shared_ptr<const TextMask> mask =
        TextMaskCache::getInstance()->get(font, text, fontSize * k, scaled);
    if (!mask || mask->empty()) return;
    // The mask's top edge sits on the top of the box.
    const float top = layout.area.height > 0 ? layout.area.height * k : static_cast<float>(mask->height);
    const Vec2 origin(0, top - static_cast<float>(mask->height));
    // Scaling by 1 / k undoes the enlarged rasterising, so mask pixels become local units again;
    // under an even scale within the limits, one mask pixel then lands on one canvas pixel.
    _canvas.drawCoverage(toCanvas * AffineTransform::scaling(1 / k, 1 / k), origin,
                         CoverageSource{mask->coverage.data(), mask->width, mask->height}, paint);
}

void Renderer::drawPlaceholder(Node* node, const AffineTransform& toCanvas, float opacity) {
    if (!_placeholders) return;
    const Rect box = contentBox(node);
    Paint paint;
    paint.modulate = Color4F(kPlaceholderColor.r / 255.0f, kPlaceholderColor.g / 255.0f,
                             kPlaceholderColor.b / 255.0f, opacity);
    _canvas.strokeRect(toCanvas, box, paint);
    if (node->getName().empty()) return;
    // The label is drawn upright at the box's top-left corner on the canvas, whatever the node's scale.
    const Rect onCanvas = toCanvas.apply(box);
    TextLayout layout;
    const Size measured = Font::getDefault()->measure(node->getName(), kPlaceholderFontSize);
    layout.area = measured;
    // A pure translation, so drawText works at k = 1. The label starts 2 pixels in from the left,
    // with its top 2 below the box's: for a top of 300 and a height of 14 its bottom is at 284.
    const AffineTransform at =
        AffineTransform::translation(onCanvas.getMinX() + 2, onCanvas.getMaxY() - 2 - measured.height);
    drawText(at, Font::getDefault(), node->getName(), kPlaceholderFontSize, layout, paint);
}

}  // namespace eng
