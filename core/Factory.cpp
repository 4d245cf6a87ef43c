// The cache of designer-file bytes, pools of ready-built nodes per designer file, and the shared tiled maps.
#include "core/Factory.h"

#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/tiled/TMXTiledMap.h"

Factory* Factory::ms_instance = nullptr;

Factory* Factory::getInstance() {
    if (!ms_instance) ms_instance = new Factory();
    return ms_instance;
}

void Factory::destroyInstance() {
    Factory* old = ms_instance;
    ms_instance = nullptr;
    if (old) old->release();
}

Factory::~Factory() {
    for (auto& entry : tileMaps) {
        if (entry.second) entry.second->release();
    }
}

bool Factory::init() {
    nodeStore.clear();
    return true;
}

bool Factory::addDataCSB(const std::string& name) {
    std::vector<unsigned char> bytes = eng::FileUtils::getInstance()->getDataFromFile(name);
    if (bytes.empty()) return false;
    dataCSB[name] = std::move(bytes);
    return true;
}

std::vector<unsigned char> Factory::getDataCSB(const std::string& name) {
    return bytesFor(name);
}

const std::vector<unsigned char>& Factory::bytesFor(const std::string& name) {
    if (dataCSB.find(name) == dataCSB.end()) addDataCSB(name);
    return dataCSB[name];
}

eng::Node* Factory::buildNode(const std::string& name) {
    const std::vector<unsigned char>& bytes = bytesFor(name);
    if (bytes.empty()) return nullptr;
    eng::Node* node = eng::DesignerLoader::createNodeFromData(bytes, name);
    if (!node) return nullptr;
    if (eng::Timeline* timeline = eng::DesignerLoader::createTimelineFromData(bytes, name)) {
        eng::Timeline* running = timeline->clone();
        node->runAction(running);
        node->setUserObject(running);
    }
    return node;
}

bool Factory::addToStore(const std::string& name) {
    eng::Node* node = buildNode(name);
    if (!node) return false;
    nodeStore[name].pushBack(node);
    return true;
}

void Factory::addToStore(const std::string& name, eng::Node* node) {
    if (!node) return;
    eng::Vector<eng::Node*>& pool = nodeStore[name];
    // A node given back twice would later be handed to two users at once.
    if (pool.contains(node)) return;
    node->setVisible(false);
    pool.pushBack(node);
}

eng::Node* Factory::getNode(const std::string& name) {
    auto pool = nodeStore.find(name);
    if (pool == nodeStore.end() || pool->second.empty()) return buildNode(name);
    eng::Node* node = pool->second.front();
    node->retain();
    node->autorelease();
    pool->second.erase(0);
    node->setVisible(true);
    // A node removed with clean-up before it was given back has had its timeline stopped; it runs again
    // from the frame it was on.
    auto* timeline = dynamic_cast<eng::Timeline*>(node->getUserObject());
    if (timeline && !timeline->getTarget()) node->runAction(timeline);
    return node;
}

bool Factory::addTmx(const std::string& name) {
    eng::TMXTiledMap* map = eng::TMXTiledMap::create(name);
    if (!map) return false;
    map->retain();
    eng::TMXTiledMap*& kept = tileMaps[name];
    // Our hold on the replaced map passes to the release pool, so a caller using it this frame is safe.
    if (kept) kept->autorelease();
    kept = map;
    return true;
}

eng::TMXTiledMap* Factory::getTmx(const std::string& name) {
    auto found = tileMaps.find(name);
    if (found != tileMaps.end()) return found->second;
    eng::TMXTiledMap* map = eng::TMXTiledMap::create(name);
    if (map) map->retain();
    tileMaps[name] = map;
    return map;
}

bool Factory::isDataCSBLoaded(const std::string& name) const {
    auto found = dataCSB.find(name);
    return found != dataCSB.end() && !found->second.empty();
}

bool Factory::isTmxLoaded(const std::string& name) const {
    auto found = tileMaps.find(name);
    return found != tileMaps.end() && found->second;
}

std::size_t Factory::getStoreSize(const std::string& name) const {
    auto pool = nodeStore.find(name);
    return pool == nodeStore.end() ? 0 : pool->second.size();
}
