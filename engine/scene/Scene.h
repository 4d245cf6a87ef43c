// The root of a tree the director can show.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

// Content size = the director's visible size at creation; anchor (0.5, 0.5), positioned by its lower-left
// corner.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);
    bool init() override;
    virtual bool initWithSize(const Size& size);

protected:
    Scene();
};

}  // namespace eng
