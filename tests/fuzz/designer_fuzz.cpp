// Designer files on any bytes: the node tree and the timeline are built or refused, and a built
// timeline plays on its tree.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Node.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::text(data, size);
    eng::Node* node = eng::DesignerLoader::createNodeFromData(bytes, "fuzz.csb");
    eng::Timeline* timeline = eng::DesignerLoader::createTimelineFromData(bytes, "fuzz.csb");
    if (node && timeline) {
        timeline->startWithTarget(node);
        timeline->gotoFrameAndPlay(0, true);
        for (int i = 0; i < 4; ++i) timeline->step(1.0f / 60);
        timeline->stop();
    }
    fuzz::endOfInput();
    return 0;
}
