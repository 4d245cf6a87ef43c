// A node showing a texture rectangle or a sprite frame.
#pragma once

#include <string>

#include "engine/base/RefContainers.h"
#include "engine/scene/Node.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture2D.h"

namespace eng {

// Anchor (0.5, 0.5). The content size is the frame's original (untrimmed) size, or the texture rectangle's
// size for a plain texture. The create functions give nullptr when the image or frame cannot be found.
class Sprite : public Node {
public:
    static Sprite* create();
    // An image file resolved through the texture cache (search paths).
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame from the sprite-frame cache.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // A null frame is ignored. The name form logs and keeps the current frame when the name is unknown;
    // it returns whether the frame was found.
    virtual void setSpriteFrame(SpriteFrame* frame);
    bool setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    // Shows the whole texture (content size = texture size); drops the frame. Null clears the texture.
    virtual void setTexture(Texture2D* texture);
    // An image file through the texture cache; false (and no change) when it cannot be loaded.
    bool setTexture(const std::string& file);
    Texture2D* getTexture() const { return _texture.get(); }
    // The source rectangle in the texture (unrotated size) and whether it is stored turned.
    void setTextureRect(const Rect& rect, bool rotated = false);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Where the trimmed rectangle sits inside the content size (lower-left corner, points).
    Vec2 getOffsetPosition() const;

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }

protected:
    Sprite();

private:
    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;
    Rect _rect;
    bool _rectRotated = false;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace eng
