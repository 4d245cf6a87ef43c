// One node of a designer file as read and checked by DesignerParser, before any engine object is built.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/text/Font.h"

namespace eng {

// A picture named in a designer file: a sprite-frame name or an image file.
struct ImageRef {
    std::string name;
    bool isFile = false;
    bool present() const { return !name.empty(); }
};

// Emitter settings of a "Particle" node (gravity mode); absent members keep the emitter's defaults.
struct ParticleSpec {
    int totalParticles = 100;
    std::optional<float> duration, emissionRate, life, lifeVar, angle, angleVar, speed, speedVar;
    std::optional<float> startSize, endSize;
    std::optional<Vec2> gravity, posVar;
    std::optional<Color4B> startColor, endColor;
    bool additive = false;
};

struct NodeDescription {
    std::string type;  // canonical type name ("Panel" is read as "Layout")
    std::string path;  // where it sits in the file, for log lines

    // Members of every type.
    std::string name;
    int tag = -1;
    std::optional<Vec2> position;
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<Vec2> skew;
    std::optional<bool> visible;
    std::optional<int> zOrder;
    std::optional<Color3B> color;
    std::optional<int> opacity;
    std::optional<std::string> userData;

    // Pictures: sprite, image view, loading bar, layout background.
    ImageRef image;
    // Button.
    ImageRef normal, pressed, disabled;
    std::optional<std::string> title;
    float titleFontSize = 20;
    std::string titleFontName;
    Color3B titleColor = Color3B::WHITE;
    // Text.
    std::string text;
    float fontSize = 20;
    std::string fontName;
    Color4B textColor = Color4B::WHITE;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    std::optional<Size> areaSize;
    // Widgets.
    std::optional<bool> enabled, touchEnabled, bright;
    // Loading bar.
    float percent = 100;
    // Layouts and views.
    std::optional<Color3B> backgroundColor;
    int backgroundOpacity = 255;
    std::optional<bool> clipping;
    std::string layoutType = "absolute";
    std::string direction;  // loading bar, list, scroll view; "" = the type's default
    float itemsMargin = 0;
    std::string gravity;  // "" = the direction's default
    std::optional<Size> innerSize;
    // Particle and armature.
    ParticleSpec particle;
    std::string armature;  // armature data name
    std::string movement;  // played looped once built

    std::vector<NodeDescription> children;
};

}  // namespace eng
