// Creates the engine node of each described type, applies its members and attaches its children.
#include "engine/designer/detail/NodeBuilder.h"

#include "engine/base/Ref.h"
#include "engine/effects/Armature.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/io/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

using ui::TextureResType;

// Maps the described image kind to the enum the widget setters take: LOCAL reads the name as an
// image file, PLIST as a sprite frame. Sprites make the same choice in makeSprite by calling a
// different factory.
TextureResType resType(const ImageRef& ref) {
    return ref.isFile ? TextureResType::LOCAL : TextureResType::PLIST;
}

// A missing image does not lose the node. The failure is logged with the designer file and the
// node's path, and an empty sprite takes its place, so applyCommon and the children still have
// something to work on.
Node* makeSprite(const NodeDescription& s, const std::string& file) {
    Sprite* sprite = nullptr;
    if (s.image.present()) {
        sprite =
            s.image.isFile ? Sprite::create(s.image.name) : Sprite::createWithSpriteFrameName(s.image.name);
        if (!sprite) {
            log("DesignerLoader: %s: %s: no %s '%s'", file.c_str(), s.path.c_str(),
                s.image.isFile ? "image file" : "sprite frame", s.image.name.c_str());
        }
    }
    return sprite ? sprite : Sprite::create();
}

// Colour and size have to be known at creation, so both are used here and applySize skips this
// type. An absent colour means white and an absent opacity means 255, fully opaque.
Node* makeLayerColor(const NodeDescription& s) {
    Color4B fill(s.color.value_or(Color3B::WHITE), static_cast<uint8_t>(s.opacity.value_or(255)));
    if (s.size) return LayerColor::create(fill, s.size->width, s.size->height);
    return LayerColor::create(fill);
}

Node* makeButton(const NodeDescription& s) {
    ui::Button* button = ui::Button::create();
    if (!button) return nullptr;
    // loadTextures takes a single resource type for its three names, so the kind of the normal
    // image also decides how the pressed and disabled names are looked up.
    TextureResType type = resType(s.normal);
    button->loadTextures(s.normal.name, s.pressed.name, s.disabled.name, type);
    if (s.title) button->setTitleText(*s.title);
    button->setTitleFontSize(s.titleFontSize);
    button->setTitleFontName(s.titleFontName);
    button->setTitleColor(s.titleColor);
    return button;
}

Node* makeText(const NodeDescription& s) {
    ui::Text* text = ui::Text::create();
    if (!text) return nullptr;
    text->setFontName(s.fontName);
    text->setFontSize(s.fontSize);
    text->setTextColor(s.textColor);
    text->setTextHorizontalAlignment(s.hAlign);
    text->setTextVerticalAlignment(s.vAlign);
    text->setString(s.text);
    if (s.areaSize) text->setTextAreaSize(*s.areaSize);
    return text;
}

Node* makeImageView(const NodeDescription& s) {
    ui::ImageView* view = ui::ImageView::create();
    // Without an image the view stays as created; it still receives the common members and its
    // children.
    if (view && s.image.present()) view->loadTexture(s.image.name, resType(s.image));
    return view;
}

Node* makeLoadingBar(const NodeDescription& s) {
    ui::LoadingBar* bar = ui::LoadingBar::create();
    if (!bar) return nullptr;
    if (s.image.present()) bar->loadTexture(s.image.name, resType(s.image));
    bar->setPercent(s.percent);
    // Only the exact word "right" selects RIGHT; every other value, including none, gives LEFT.
    bar->setDirection(s.direction == "right" ? ui::LoadingBar::Direction::RIGHT
                                             : ui::LoadingBar::Direction::LEFT);
    return bar;
}

// Names are matched exactly, and anything but the two linear layouts means ABSOLUTE, where
// children keep the positions they were given.
ui::Layout::Type layoutType(const std::string& name) {
    if (name == "vertical") return ui::Layout::Type::VERTICAL;
    if (name == "horizontal") return ui::Layout::Type::HORIZONTAL;
    return ui::Layout::Type::ABSOLUTE;
}

void applyLayoutKeys(const NodeDescription& s, ui::Layout* layout) {
    if (s.image.present()) layout->setBackGroundImage(s.image.name, resType(s.image));
    if (s.backgroundColor) layout->setBackGroundColor(*s.backgroundColor);
    layout->setBackGroundColorOpacity(static_cast<uint8_t>(s.backgroundOpacity));
    if (s.clipping) layout->setClippingEnabled(*s.clipping);
    // The children of a scroll view live in its inner container, so the layout type must go there
    // to arrange them. For a layout that is not a scroll view the cast gives null and the layout
    // itself takes the type.
    auto* scroll = dynamic_cast<ui::ScrollView*>(layout);
    (scroll ? scroll->getInnerContainer() : layout)->setLayoutType(layoutType(s.layoutType));
}

ui::ScrollView::Direction scrollDirection(const std::string& name, ui::ScrollView::Direction fallback) {
    if (name == "vertical") return ui::ScrollView::Direction::VERTICAL;
    if (name == "horizontal") return ui::ScrollView::Direction::HORIZONTAL;
    if (name == "both") return ui::ScrollView::Direction::BOTH;
    return fallback;
}

// An unrecognised name centres the items across the axis of the list: a horizontal list gets
// CENTER_VERTICAL, any other CENTER_HORIZONTAL.
ui::ListView::Gravity gravity(const std::string& name, bool horizontalList) {
    if (name == "left") return ui::ListView::Gravity::LEFT;
    if (name == "right") return ui::ListView::Gravity::RIGHT;
    if (name == "top") return ui::ListView::Gravity::TOP;
    if (name == "bottom") return ui::ListView::Gravity::BOTTOM;
    if (name == "centerVertical") return ui::ListView::Gravity::CENTER_VERTICAL;
    if (name == "centerHorizontal") return ui::ListView::Gravity::CENTER_HORIZONTAL;
    return horizontalList ? ui::ListView::Gravity::CENTER_VERTICAL : ui::ListView::Gravity::CENTER_HORIZONTAL;
}

// Creates the widget with the settings peculiar to its type, then hands it to applyLayoutKeys for
// the members that all four types share. The pointer stays null if creation fails, which is why
// the shared step is guarded.
Node* makeLayoutFamily(const NodeDescription& s) {
    ui::Layout* layout = nullptr;
    if (s.type == "ListView") {
        ui::ListView* list = ui::ListView::create();
        if (list) {
            list->setDirection(scrollDirection(s.direction, ui::ScrollView::Direction::VERTICAL));
            // A direction of "both" does not count as horizontal here, so its default gravity is
            // CENTER_HORIZONTAL.
            list->setGravity(gravity(s.gravity, s.direction == "horizontal"));
            list->setItemsMargin(s.itemsMargin);
        }
        layout = list;
    } else if (s.type == "ScrollView") {
        ui::ScrollView* view = ui::ScrollView::create();
        if (view) {
            view->setDirection(scrollDirection(s.direction, ui::ScrollView::Direction::VERTICAL));
            if (s.innerSize) view->setInnerContainerSize(*s.innerSize);
        }
        layout = view;
    } else if (s.type == "PageView") {
        layout = ui::PageView::create();
    } else {
        layout = ui::Layout::create();
    }
    if (layout) applyLayoutKeys(s, layout);
    return layout;
}

// Rescales byte channels from 0..255 to the 0..1 range of the float colour; a channel of 51
// becomes 0.2.
Color4F toColor4F(const Color4B& c) {
    return Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

Node* makeParticle(const NodeDescription& s, const std::string& file) {
    const ParticleSpec& p = s.particle;
    ParticleSystemQuad* fx = ParticleSystemQuad::createWithTotalParticles(p.totalParticles);
    if (!fx) return nullptr;
    // Each optional member is set only when the description holds it; otherwise the system keeps
    // the value it was created with.
    if (p.duration) fx->setDuration(*p.duration);
    if (p.emissionRate) fx->setEmissionRate(*p.emissionRate);
    if (p.life) fx->setLife(*p.life);
    if (p.lifeVar) fx->setLifeVar(*p.lifeVar);
    if (p.angle) fx->setAngle(*p.angle);
    if (p.angleVar) fx->setAngleVar(*p.angleVar);
    if (p.speed) fx->setSpeed(*p.speed);
    if (p.speedVar) fx->setSpeedVar(*p.speedVar);
    if (p.gravity) fx->setGravity(*p.gravity);
    if (p.posVar) fx->setPosVar(*p.posVar);
    if (p.startSize) fx->setStartSize(*p.startSize);
    if (p.endSize) fx->setEndSize(*p.endSize);
    if (p.startColor) fx->setStartColor(toColor4F(*p.startColor));
    if (p.endColor) fx->setEndColor(toColor4F(*p.endColor));
    fx->setBlendAdditive(p.additive);
    if (s.image.present()) {
        // The name is used as an image file through the shared texture cache, so particle systems
        // naming the same file share one texture.
        Texture2D* texture = TextureCache::getInstance()->addImage(s.image.name);
        if (!texture)
            log("DesignerLoader: %s: %s: no image file '%s'", file.c_str(), s.path.c_str(),
                s.image.name.c_str());
        fx->setTexture(texture);
    }
    return fx;
}

Node* makeArmature(const NodeDescription& s, const std::string& file) {
    if (s.armature.empty()) return Armature::create();
    Armature* armature = Armature::create(s.armature);
    if (!armature) {
        log("DesignerLoader: %s: %s: no armature data '%s'; an empty armature stands in", file.c_str(),
            s.path.c_str(), s.armature.c_str());
        return Armature::create();
    }
    if (!s.movement.empty()) armature->getAnimation()->play(s.movement, -1, 1);
    return armature;
}

// Picks the factory by exact type name. A type without a branch here silently becomes a plain
// Node, so a new type needs its own branch, and a new kind of layout one in makeLayoutFamily too.
Node* makeNode(const NodeDescription& s, const std::string& file) {
    if (s.type == "Particle") return makeParticle(s, file);
    if (s.type == "Armature") return makeArmature(s, file);
    if (s.type == "Sprite") return makeSprite(s, file);
    if (s.type == "LayerColor") return makeLayerColor(s);
    if (s.type == "Button") return makeButton(s);
    if (s.type == "Text") return makeText(s);
    if (s.type == "ImageView") return makeImageView(s);
    if (s.type == "LoadingBar") return makeLoadingBar(s);
    if (s.type == "Layout" || s.type == "ListView" || s.type == "ScrollView" || s.type == "PageView") {
        return makeLayoutFamily(s);
    }
    return Node::create();
}

void applySize(const NodeDescription& s, Node* node) {
    if (!s.size || s.type == "LayerColor") return;
    auto* widget = dynamic_cast<ui::Widget*>(node);
    // A widget that ignores custom sizes takes its size from its content, so this mode must be
    // switched off before setContentSize or the described size would be lost.
    if (widget && widget->isIgnoreContentAdaptWithSize()) widget->ignoreContentAdaptWithSize(false);
    node->setContentSize(*s.size);
}

// Runs after the type's factory and before the node is attached to its parent. Optional members
// that are absent leave what the factory set.
void applyCommon(const NodeDescription& s, Node* node) {
    node->setName(s.name);
    node->setTag(s.tag);
    if (s.anchor) node->setAnchorPoint(*s.anchor);
    applySize(s, node);
    if (s.position) node->setPosition(*s.position);
    if (s.scale) node->setScale(s.scale->x, s.scale->y);
    if (s.rotation) node->setRotation(*s.rotation);
    if (s.skew) {
        node->setRotationSkewX(s.skew->x);
        node->setRotationSkewY(s.skew->y);
    }
    if (s.visible) node->setVisible(*s.visible);
    // Must happen before attach, which reads the z-order back from the child when adding it.
    if (s.zOrder) node->setLocalZOrder(*s.zOrder);
    if (s.color) node->setColor(*s.color);
    // The cast keeps only the low eight bits, so this relies on the description holding 0..255;
    // 256 would turn into 0.
    if (s.opacity) node->setOpacity(static_cast<uint8_t>(*s.opacity));
    if (s.userData) node->setUserObject(BoxedString::create(*s.userData));
    // These three switches exist only on widgets; on other nodes they are ignored without a
    // message.
    if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
        if (s.enabled) widget->setEnabled(*s.enabled);
        if (s.touchEnabled) widget->setTouchEnabled(*s.touchEnabled);
        if (s.bright) widget->setBright(*s.bright);
    }
}

// Items of lists and pages of page views are widgets (the parser checks it); scroll views put other
// children into their inner container.
void attach(Node* parent, Node* child) {
    // Each cast gives null when the node is not of that type, so the special calls need both a
    // widget child and a matching parent. Every other pairing falls through to addChild.
    auto* widget = dynamic_cast<ui::Widget*>(child);
    auto* list = dynamic_cast<ui::ListView*>(parent);
    auto* pages = dynamic_cast<ui::PageView*>(parent);
    if (widget && list) {
        list->pushBackCustomItem(widget);
    } else if (widget && pages) {
        pages->addPage(widget);
    } else {
        parent->addChild(child, child->getLocalZOrder());
    }
}

}  // namespace

// Builds depth first: a child is complete, with its own subtree, before it is attached. Recursion
// goes as deep as the description tree, which DesignerParser limits to kMaxDepth. Null means this
// node could not be created.
Node* NodeBuilder::build(const NodeDescription& description, const std::string& fileName) {
    Node* node = makeNode(description, fileName);
    if (!node) return nullptr;
    applyCommon(description, node);
    for (const NodeDescription& childDescription : description.children) {
        // A child that fails is left out together with its descendants, while its siblings are
        // still built. Children are attached in description order, which fixes the order of list
        // items and pages.
        if (Node* child = build(childDescription, fileName)) attach(node, child);
    }
    return node;
}

}  // namespace eng
