/*
 * Finds layout faults in the running scene without drawing it: positions come from node transforms
 * and text sizes from the font's own measure. findFaults gives each child of the scene its own
 * Walk, which lists the visible texts, buttons and images as world-space boxes in draw order.
 * checkScreen then compares that list with the screen, the boards, the designed widths and itself,
 * so elements under two different scene children are not compared with each other. Unless the
 * options are strict, faults matched by an entry of allowances() are dropped at the end.
 */
#include "support/LayoutCheck.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/effects/ClippingNode.h"
#include "engine/effects/DrawNode.h"
#include "engine/platform/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/SceneDescription.h"
#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace layoutcheck {

namespace {

using eng::Node;
using eng::Rect;

enum class Kind { Text, Button, Image };

// One thing on the screen that can be at fault. The node pointers are borrowed from the scene, so
// a list of elements holds only while the tree stays as it was walked.
struct Element {
    Kind kind = Kind::Text;
    const Node* node = nullptr;
    std::string path;
    Rect box;
    std::size_t drawIndex = 0;
    // Null outside a board and for the frame itself; boardBox means something only when this is
    // set.
    const Node* board = nullptr;  // the board's frame
    Rect boardBox;
    const Node* labels = nullptr;  // a text's button
    // Set for a text with an area width of its own or one that labels a button; other texts have
    // no width to outgrow.
    bool hasDesignedBox = false;
    Rect designedBox;
    // The text's full width in world units, kept apart from box because box may have been cut by a
    // clip.
    float inkWidth = 0;
    bool picture = false;   // an image, or a button with a picture: it can cover a text
    std::size_t layer = 0;  // the modal backdrops drawn before it
};

// Both sides must exceed the tolerance, so boxes that merely touch or overlap by a sliver do not
// count as overlapping.
bool hasArea(const Rect& r) {
    return r.size.width > kTolerance && r.size.height > kTolerance;
}

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    // Boxes apart give a rectangle of no size, which hasArea rejects: spans 0..10 and 12..20 give
    // x0 = 12 and x1 = 10.
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kTolerance &&
           inner.getMinY() >= outer.getMinY() - kTolerance &&
           inner.getMaxX() <= outer.getMaxX() + kTolerance && inner.getMaxY() <= outer.getMaxY() + kTolerance;
}

// A node counts as below itself. The overlap tests need this, since a button and its title are two
// elements with the same node.
bool below(const Node* node, const Node* ancestor) {
    for (const Node* up = node; up; up = up->getParent())
        if (up == ancestor) return true;
    return false;
}

std::string rectText(const Rect& r) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%g,%g %gx%g)", r.origin.x, r.origin.y, r.size.width,
                  r.size.height);
    return buffer;
}

// Whether the node shows a picture. The first class that fits decides, and a sprite without a
// texture or a widget without an image name does not count.
bool isImage(const Node* node) {
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(node)) return sprite->getTexture() != nullptr;
    if (auto* image = dynamic_cast<const eng::ui::ImageView*>(node)) return !image->getImage().empty();
    if (auto* bar = dynamic_cast<const eng::ui::LoadingBar*>(node)) return !bar->getImage().empty();
    if (auto* button = dynamic_cast<const eng::ui::Button*>(node)) return !button->getNormalImage().empty();
    if (dynamic_cast<const eng::ui::Text*>(node)) return false;
    if (auto* layout = dynamic_cast<const eng::ui::Layout*>(node))
        return !layout->getBackGroundImage().empty();
    return false;
}

// The measured text laid out in a box of the given size (zero: the measured size), in node units.
Rect inkIn(const eng::Size& measured, const eng::Size& area, eng::TextHAlignment h, eng::TextVAlignment v) {
    // Each axis falls back to the measured size by itself. A text of 80x20 centred in an area of
    // 200x0 gets w = 200 and hgt = 20, so x = 60 and y = 0. A text wider than its area gets a
    // negative x when centred and sticks out on both sides.
    const float w = area.width > 0 ? area.width : measured.width;
    const float hgt = area.height > 0 ? area.height : measured.height;
    float x = 0, y = hgt - measured.height;
    if (h == eng::TextHAlignment::CENTER) x = (w - measured.width) / 2;
    if (h == eng::TextHAlignment::RIGHT) x = w - measured.width;
    if (v == eng::TextVAlignment::CENTER) y = (hgt - measured.height) / 2;
    if (v == eng::TextVAlignment::BOTTOM) y = 0;
    return Rect(x, y, measured.width, measured.height);
}

// A node's step in a path: its name (its class when it has none), "[n]" when siblings share it.
std::string segment(const Node* node) {
    const Node* parent = node->getParent();
    std::string name = node->getName().empty() ? "<" + eng::className(*node) + ">" : node->getName();
    if (!parent) return name;
    int same = 0, mine = 0;
    for (const Node* sibling : parent->getChildren()) {
        // Names are compared, not the labels built above, so unnamed siblings of different classes
        // are numbered in one series. The number follows the order of getChildren(), not the draw
        // order.
        if (sibling->getName() != node->getName()) continue;
        if (sibling == node) mine = same;
        ++same;
    }
    return same > 1 ? name + "[" + std::to_string(mine) + "]" : name;
}

// What a clipping node's stencil draws, in world space: a shape node's shapes, else its content box.
Rect stencilBox(const Node* stencil, const eng::AffineTransform& clipperToWorld) {
    // The stencil's transform is relative to the clipper, so the two are combined here.
    const eng::AffineTransform toWorld = clipperToWorld * stencil->getNodeToParentTransform();
    if (auto* shapes = dynamic_cast<const eng::DrawNode*>(stencil))
        return toWorld.apply(shapes->getShapesBounds());
    return toWorld.apply(Rect(eng::Vec2::ZERO, stencil->getContentSize()));
}

// A modal backdrop: a widget that takes and swallows every touch on the visible screen (neither a button
// nor a text), so that what is drawn before it can be neither seen clearly nor touched.
bool isModal(const Node* node, const Rect& box, const Rect& screen) {
    auto* widget = dynamic_cast<const eng::ui::Widget*>(node);
    if (!widget || dynamic_cast<const eng::ui::Button*>(node) || dynamic_cast<const eng::ui::Text*>(node))
        return false;
    // The screen must lie inside the box, not the reverse: a backdrop larger than the screen still
    // counts.
    return widget->isTouchEnabled() && widget->isSwallowTouches() && inside(screen, box);
}

// Walks one subtree in draw order and collects its elements. It keeps a reference to the options,
// which must outlive it.
class Walk {
public:
    Walk(const Options& options, const Rect& screen) : _options(options), _screen(screen) {}

    std::vector<Element> screen(const Node* root, const std::string& path,
                                const eng::AffineTransform& parentToWorld) {
        // Draw indices and layers start again for each subtree, so they can be compared only
        // within one returned list.
        _elements.clear();
        _index = 0;
        _layer = 0;
        visit(root, path, parentToWorld, 1.0f, nullptr, Rect(), false, Rect());
        return _elements;
    }

private:
    // The frame of a node named Board/board, or nullptr.
    static const Node* frameOf(const Node* node) {
        if (node->getName() != "Board" && node->getName() != "board") return nullptr;
        const Node* frame = node->getChildByName("frame");
        return frame && isImage(frame) ? frame : nullptr;
    }

    void add(Kind kind, const Node* node, const std::string& path, const Rect& box, const Node* board,
             const Rect& boardBox, bool clipped, const Rect& clip) {
        Element e;
        e.kind = kind;
        e.node = node;
        e.path = path;
        // The cut comes before the area test, so an element wholly clipped away is not recorded.
        // Callers look at the list's size to learn whether theirs went in.
        e.box = clipped ? intersection(box, clip) : box;
        e.drawIndex = _index;
        e.board = board;
        e.boardBox = boardBox;
        e.layer = _layer;
        if (!hasArea(e.box)) return;
        _elements.push_back(e);
    }

    // Handles one node and its subtree. The board and clip passed in apply to the node itself;
    // those worked out here apply to its children.
    void visit(const Node* node, const std::string& path, const eng::AffineTransform& parentToWorld,
               float parentOpacity, const Node* board, Rect boardBox, bool clipped, Rect clip) {
        if (!node->isVisible()) return;
        // Scenery is left out with everything below it.
        for (const Node* skip : _options.scenery)
            if (node == skip) return;
        const eng::AffineTransform toWorld = parentToWorld * node->getNodeToParentTransform();
        const float opacity = parentOpacity * node->getOpacity() / 255.0f;
        // A colour layer's opacity stays its own, so the children of a fully transparent one can
        // still be seen. For other nodes it multiplies down: 0.5 below 0.5 gives 0.25.
        const float childOpacity = dynamic_cast<const eng::LayerColor*>(node) ? parentOpacity : opacity;
        const Rect content(eng::Vec2::ZERO, node->getContentSize());
        const Rect box = toWorld.apply(content);
        const std::vector<Node*> children = node->sortedChildren();
        // A board's frame is found before its children are walked.
        const Node* frame = frameOf(node);
        Rect frameBox;
        if (frame && frame->isVisible()) {
            frameBox = (toWorld * frame->getNodeToParentTransform())
                           .apply(Rect(eng::Vec2::ZERO, frame->getContentSize()));
        } else {
            // With its frame hidden the node is no board, and its children keep the board handed
            // down from above.
            frame = nullptr;
        }
        // What the children are cut to: this node's box when it is a clipping layout.
        bool childClipped = clipped;
        Rect childClip = clip;
        auto* layout = dynamic_cast<const eng::ui::Layout*>(node);
        // Nested clips narrow each other: a child shows only where all the clips around it meet.
        if (layout && layout->isClippingEnabled()) {
            childClip = clipped ? intersection(clip, box) : box;
            childClipped = true;
        }
        // An inverted clipper shows what lies outside its stencil, which one rectangle cannot
        // express, so it cuts nothing here.
        if (auto* clipper = dynamic_cast<const eng::ClippingNode*>(node);
            clipper && clipper->getStencil() && !clipper->isInverted()) {
            const Rect stencil = stencilBox(clipper->getStencil(), toWorld);
            childClip = clipped ? intersection(clip, stencil) : stencil;
            childClipped = true;
        }
        auto walkChild = [&](const Node* child) {
            // The frame gets no board, as it is not to be measured against itself. Its siblings
            // get this board in place of an outer one.
            const bool isFrame = child == frame;
            visit(child, path + "/" + segment(child), toWorld, childOpacity,
                  isFrame ? nullptr : (frame ? frame : board), frame ? frameBox : boardBox, childClipped,
                  childClip);
        };
        // Children with a negative z order are drawn behind their parent and so come before it.
        // The loop stops at the first other child, which relies on the children being sorted by z
        // order.
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walkChild(children[i]);
        // Counted once per visited node, so a button and its title share an index and the button
        // is not taken to cover its own title.
        ++_index;
        if (opacity > 0) self(node, path, toWorld, box, board, boardBox, clipped, clip);
        // Raised after the node is recorded: the backdrop belongs to the layer beneath it, while
        // its remaining children and whatever is drawn later belong to the new one. Opacity plays
        // no part, since a transparent widget still swallows touches.
        if (isModal(node, clipped ? intersection(box, clip) : box, _screen)) ++_layer;
        for (; i < children.size(); ++i) walkChild(children[i]);
    }

    // Records what the node itself draws: one element for a text or an image, up to two for a
    // button, its box and its title.
    void self(const Node* node, const std::string& path, const eng::AffineTransform& toWorld, const Rect& box,
              const Node* board, const Rect& boardBox, bool clipped, const Rect& clip) {
        const std::size_t before = _elements.size();
        if (auto* text = dynamic_cast<const eng::ui::Text*>(node)) {
            if (text->getString().empty()) return;
            const eng::Size measured = text->getFont()->measure(text->getString(), text->getFontSize());
            const Rect ink = inkIn(measured, text->getTextAreaSize(), text->getTextHorizontalAlignment(),
                                   text->getTextVerticalAlignment());
            add(Kind::Text, node, path, toWorld.apply(ink), board, boardBox, clipped, clip);
            // When add dropped the text, back() would be some other element or none at all.
            if (_elements.size() == before) return;
            Element& e = _elements.back();
            // The transform's a is the horizontal scale of an unrotated node: 200 measured at
            // scale 0.5 gives 100. The absolute value keeps a mirrored text's width positive.
            e.inkWidth = measured.width * std::abs(toWorld.a);
            if (text->getTextAreaSize().width > 0) {
                e.hasDesignedBox = true;
                e.designedBox = box;
            } else if (auto* button = dynamic_cast<const eng::ui::Button*>(node->getParent())) {
                e.labels = button;
                e.hasDesignedBox = true;
                // The walk hands down only this node's transform, so the button's is asked from
                // the button.
                e.designedBox =
                    button->getNodeToWorldTransform().apply(Rect(eng::Vec2::ZERO, button->getContentSize()));
            }
            return;
        }
        auto* button = dynamic_cast<const eng::ui::Button*>(node);
        if (isImage(node) || button) {
            add(button ? Kind::Button : Kind::Image, node, path, box, board, boardBox, clipped, clip);
            // A button without a picture still counts for overlaps with other buttons, but it
            // cannot cover a text.
            if (_elements.size() > before) _elements.back().picture = isImage(node);
        }
        if (button) {
            if (button->getTitleText().empty()) return;
            const eng::Size measured = eng::Font::get(button->getTitleFontName())
                                           ->measure(button->getTitleText(), button->getTitleFontSize());
            const Rect ink = inkIn(measured, node->getContentSize(), eng::TextHAlignment::CENTER,
                                   eng::TextVAlignment::CENTER);
            const std::size_t at = _elements.size();
            add(Kind::Text, node, path + ":title", toWorld.apply(ink), board, boardBox, clipped, clip);
            if (_elements.size() == at) return;
            Element& e = _elements.back();
            e.labels = button;
            e.hasDesignedBox = true;
            e.designedBox = box;
            e.inkWidth = measured.width * std::abs(toWorld.a);
        }
    }

    const Options& _options;
    const Rect _screen;
    std::vector<Element> _elements;
    std::size_t _index = 0;
    std::size_t _layer = 0;
};

// Matches the whole text. On a mismatch the latest star takes one more character and matching
// resumes behind it. For "a*c" and "abcc" the star first takes "b", the first "c" fits but text is
// left over, so the star takes "bc" and the last "c" ends the match.
bool matches(const char* pattern, const std::string& text) {
    // Glob with '*' only.
    const char* p = pattern;
    std::size_t t = 0, star = std::string::npos, mark = 0;
    const std::size_t plen = std::char_traits<char>::length(pattern);
    std::size_t pi = 0;
    while (t < text.size()) {
        if (pi < plen && p[pi] == '*') {
            star = pi++;
            mark = t;
        } else if (pi < plen && p[pi] == text[t]) {
            ++pi;
            ++t;
        } else if (star != std::string::npos) {
            pi = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (pi < plen && p[pi] == '*') ++pi;
    // Stars left over match nothing; any other character left in the pattern means the text was
    // too short.
    return pi == plen;
}

bool allowed(const Fault& fault) {
    for (const Allowance& a : allowances()) {
        if (a.kind != fault.kind || !matches(a.path, fault.path)) continue;
        // An empty pattern for the other side accepts any partner.
        if (*a.other == '\0' || matches(a.other, fault.otherPath)) return true;
    }
    return false;
}

// Appends the faults of one list: first each element against its limits, then each pair once.
void checkScreen(const std::vector<Element>& elements, const Rect& screen, std::vector<Fault>& faults) {
    for (const Element& e : elements) {
        // The box is already clipped, so content a clipping layout hides beyond the screen's edge
        // is no fault.
        if (!inside(e.box, screen)) faults.push_back({FaultKind::OffScreen, e.path, e.box, "screen", screen});
        if (e.board && !inside(e.box, e.boardBox))
            faults.push_back({FaultKind::OffBoard, e.path, e.box, "board frame", e.boardBox});
        if (e.kind == Kind::Text && e.hasDesignedBox && e.inkWidth > e.designedBox.size.width + kTolerance)
            faults.push_back({FaultKind::TextTooWide, e.path, e.box, "designed box", e.designedBox});
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& a = elements[i];
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            const Element& b = elements[j];
            // Elements with a modal backdrop drawn between them are expected to overlap, so only
            // pairs of one layer are compared.
            if (a.layer != b.layer || !hasArea(intersection(a.box, b.box))) continue;
            const bool related = below(a.node, b.node) || below(b.node, a.node);
            if (a.kind == Kind::Button && b.kind == Kind::Button && !related)
                faults.push_back({FaultKind::ButtonsOverlap, a.path, a.box, b.path, b.box});
            if (a.kind == Kind::Text && b.kind == Kind::Text && !related)
                faults.push_back({FaultKind::TextsOverlap, a.path, a.box, b.path, b.box});
            // Either of the two may be the text, so both ways round are tried.
            for (const auto& [text, image] : {std::pair(&a, &b), std::pair(&b, &a)}) {
                if (text->kind != Kind::Text || !image->picture) continue;
                // Only a picture drawn after the text can hide it.
                if (image->drawIndex <= text->drawIndex) continue;
                if (below(image->node, text->node)) continue;
                // Pictures inside the button that the text labels, an icon beside the caption say,
                // belong to the same design.
                if (text->labels && below(image->node, text->labels)) continue;
                faults.push_back({FaultKind::TextCovered, text->path, text->box, image->path, image->box});
            }
        }
    }
}

}  // namespace

const char* kindName(FaultKind kind) {
    switch (kind) {
        case FaultKind::OffScreen:
            return "OffScreen";
        case FaultKind::OffBoard:
            return "OffBoard";
        case FaultKind::ButtonsOverlap:
            return "ButtonsOverlap";
        case FaultKind::TextsOverlap:
            return "TextsOverlap";
        case FaultKind::TextTooWide:
            return "TextTooWide";
        case FaultKind::TextCovered:
            return "TextCovered";
    }
    return "?";
}

// One line without a line break, such as "OffScreen: Scene/a (1270,10 40x40) outside screen (0,0
// 1280x720)".
std::string Fault::describe() const {
    const char* link = kind == FaultKind::OffScreen || kind == FaultKind::OffBoard ? " outside "
                       : kind == FaultKind::TextTooWide                            ? " wider than "
                       : kind == FaultKind::TextCovered                            ? " under "
                                                                                   : " on ";
    return std::string(kindName(kind)) + ": " + path + " " + rectText(box) + link + otherPath + " " +
           rectText(otherBox);
}

std::vector<Fault> findFaults(const Options& options) {
    std::vector<Fault> faults;
    eng::Director* director = eng::Director::getInstance();
    const eng::Scene* scene = director->getRunningScene();
    if (!scene) return faults;
    const Rect screen(director->getVisibleOrigin(), director->getVisibleSize());
    Walk walk(options, screen);
    // The scene node itself is not visited; its transform is the starting point for each child's
    // walk.
    const eng::AffineTransform sceneToWorld = scene->getNodeToWorldTransform();
    for (const Node* child : scene->sortedChildren())
        checkScreen(walk.screen(child, "Scene/" + segment(child), sceneToWorld), screen, faults);
    if (!options.strict) faults.erase(std::remove_if(faults.begin(), faults.end(), allowed), faults.end());
    return faults;
}

// Each fault ends with a line break, and no faults give an empty string, so a test can compare the
// result with "".
std::string report(const std::vector<Fault>& faults) {
    std::string out;
    for (const Fault& fault : faults) out += fault.describe() + "\n";
    return out;
}

const std::vector<Allowance>& allowances() {
    // While the list is empty, strict and ordinary checks report the same faults.
    static const std::vector<Allowance> list = {};
    return list;
}

}  // namespace layoutcheck
