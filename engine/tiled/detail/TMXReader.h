// The TMX reader behind TMXMapInfo: walks the map's XML (and its .tsx and .tx files) into the map info.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Value.h"
#include "engine/tiled/TMXMapInfo.h"

namespace tinyxml2 {
class XMLElement;
}

namespace eng {

class TMXReader {
public:
    // External files resolve against `folder` (through FileUtils when it is relative).
    TMXReader(TMXMapInfo* info, std::string folder);
    bool read(const std::string& xml);
    const std::string& error() const { return _error; }

private:
    using Element = tinyxml2::XMLElement;

    // An object's attributes and its custom properties, kept apart until the object is complete so
    // that properties never replace attributes, and a template can lie underneath both.
    struct ObjectParts {
        ValueMap attributes;
        ValueMap properties;
    };

    bool fail(const std::string& why);
    bool readMap(const Element* map);
    bool readTileset(const Element* e);
    bool readTilesetBody(const Element* e, const std::string& folder, TMXTilesetInfo* tileset);
    bool readLayers(const Element* parent, int depth);
    bool readLayer(const Element* e);
    bool readLayerData(const Element* data, TMXLayerInfo* layer);
    bool readObjectGroup(const Element* e);
    bool readObject(const Element* e, ValueMap* out);
    bool overlayObject(const Element* e, ObjectParts* parts);
    bool readShape(const Element* e, ValueMap* attributes);
    bool loadTemplate(const std::string& source, ObjectParts* parts);
    bool readProperties(const Element* owner, ValueMap* out, int depth);
    bool readTypedValue(const Element* e, const std::string& type, Value* out, int depth);

    TMXMapInfo* _info;
    std::string _folder;
    std::string _error;
    std::unordered_map<std::string, ObjectParts> _templates;
};

}  // namespace eng
