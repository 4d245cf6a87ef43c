// The story screen (here only what the boot needs: it shows the story of the current map version).
#include "screens/LayerStory.h"

#include "core/Factory.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "core/TextConvert.h"
#include "core/VisibleRect.h"
#include "engine/designer/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Scene.h"

LayerStory* LayerStory::create() {
    return eng::finishCreation(new (std::nothrow) LayerStory(),
                               [](LayerStory* story) { return story->init(); });
}

bool LayerStory::init() {
    if (!Node::init()) return false;
    int levels = SaveLoadData::loadTotalLevelComplete(0);
    std::string version = SaveLoadData::loadMapVersion(levels, intToStr(levels));
    const auto& stories = MyData::getInstance()->story;
    auto entry = stories.find(version);
    std::string file = entry == stories.end() ? std::string() : entry->second;
    // Read after the lookup, so that the next story scene of a fresh start shows the second part.
    if (levels == 0) SaveLoadData::saveMapVersion(0, "0_0");
    if (eng::Node* story = file.empty() ? nullptr : Factory::getInstance()->getNode(file)) {
        story->setPosition(VisibleRect::center());
        addChild(story, 1);
        if (auto* timeline = dynamic_cast<eng::Timeline*>(story->getUserObject()))
            timeline->play("show", false);
    }
    return true;
}

void LayerStory::replaceScene() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(this, 1, "LayerStory");
    eng::Director::getInstance()->replaceScene(scene);
}
