// The cache of designer-file bytes, pools of ready-built nodes per designer file, and the shared tiled maps.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefContainers.h"

namespace eng {
class Node;
class TMXTiledMap;
}  // namespace eng

// Everything is keyed by the file name as the caller writes it ("cos/player.csb", "hud.csb"). A node
// built here carries its timeline as its user object, running on it. A file that could not be read once
// is not read again: later builds from it give none.
class Factory : public eng::Ref {
public:
    static Factory* getInstance();
    // Drops the singleton with every table; the maps it kept are released.
    static void destroyInstance();
    ~Factory() override;

    // Empties the node pools; bytes and maps stay.
    bool init();

    // Reads and keeps the file's bytes; false (and no change) when nothing could be read.
    bool addDataCSB(const std::string& name);
    // A copy of the kept bytes, read first when the name has none.
    std::vector<unsigned char> getDataCSB(const std::string& name);

    // Pre-builds one node of the file into its pool; false when none could be built.
    bool addToStore(const std::string& name);
    // Gives a used node back: hidden, appended to the pool, keeping its parent and timeline. A node that
    // is in the pool already is not added again.
    void addToStore(const std::string& name, eng::Node* node);
    // The pool's oldest node, made visible, with its timeline running on it, or a newly built one; none
    // when the file does not build.
    // The node belongs to no one: it lives to the end of the frame unless the caller keeps it.
    eng::Node* getNode(const std::string& name);

    // Creates and keeps the map; false when it cannot be loaded. A map kept earlier under the name is let
    // go at the end of the frame: it stays alive for whoever retained it, and no longer than that.
    bool addTmx(const std::string& name);
    // The kept map, loaded on first use; none when it cannot be loaded (and it is not tried again).
    eng::TMXTiledMap* getTmx(const std::string& name);

    bool isDataCSBLoaded(const std::string& name) const;
    bool isTmxLoaded(const std::string& name) const;
    std::size_t getStoreSize(const std::string& name) const;

private:
    Factory() = default;
    static Factory* ms_instance;
    const std::vector<unsigned char>& bytesFor(const std::string& name);
    eng::Node* buildNode(const std::string& name);

    std::map<std::string, eng::Vector<eng::Node*>> nodeStore;
    std::map<std::string, std::vector<unsigned char>> dataCSB;
    std::map<std::string, eng::TMXTiledMap*> tileMaps;
};
