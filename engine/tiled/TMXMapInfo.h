// A parsed TMX map: orientation, sizes, properties, tilesets, tile layers and object groups.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefContainers.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/tiled/TMXLayerInfo.h"
#include "engine/tiled/TMXObjectGroup.h"
#include "engine/tiled/TMXTilesetInfo.h"

namespace eng {

// Supported: orthogonal, isometric, staggered, hexagonal and other orientations (kept by name); XML,
// CSV, base64, base64+zlib and base64+gzip layer data; embedded and external (.tsx) tilesets; object
// templates (.tx); typed, class and list properties; nested group layers (flattened, their offsets
// and properties ignored). Refused with an error: infinite maps (layer data in chunks), zstd or any
// other compression or encoding, missing external tilesets or templates, layers over
// TMXLayerData::kMaxTiles tiles and data that does not match its layer. Images are not loaded.
class TMXMapInfo : public Ref {
public:
    enum Orientation {
        TMXOrientationOther = -1,
        TMXOrientationOrtho = 0,
        TMXOrientationHex = 1,
        TMXOrientationIso = 2,
        TMXOrientationStaggered = 3,
    };

    // A file found through FileUtils; external files resolve against its folder. Autoreleased;
    // nullptr on any failure, with the reason in lastError().
    static TMXMapInfo* create(const std::string& tmxFile);
    // Map text whose external files resolve against resourcePath (a folder; "" for the root).
    static TMXMapInfo* createWithXML(const std::string& xml, const std::string& resourcePath);
    // Why the last create failed ("" after a success); main thread only.
    static const std::string& lastError();
    // Forgets the last failure, as a new process starts without one.
    static void clearLastError();

    int getOrientation() const { return _orientation; }
    const std::string& getOrientationName() const { return _orientationName; }
    const Size& getMapSize() const { return _mapSize; }    // in tiles
    const Size& getTileSize() const { return _tileSize; }  // in pixels
    const ValueMap& getProperties() const { return _properties; }
    const Vector<TMXTilesetInfo*>& getTilesets() const { return _tilesets; }
    // Tile layers in file order, those inside groups included.
    const Vector<TMXLayerInfo*>& getLayers() const { return _layers; }
    // Object groups in file order, those inside groups included.
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    // The resolved file (for create) and the folder external files were resolved against.
    const std::string& getTMXFileName() const { return _fileName; }
    const std::string& getResourcePath() const { return _resourcePath; }

private:
    friend class TMXReader;
    TMXMapInfo() = default;

    int _orientation = TMXOrientationOrtho;
    std::string _orientationName = "orthogonal";
    Size _mapSize;
    Size _tileSize;
    ValueMap _properties;
    Vector<TMXTilesetInfo*> _tilesets;
    Vector<TMXLayerInfo*> _layers;
    Vector<TMXObjectGroup*> _objectGroups;
    std::string _fileName;
    std::string _resourcePath;
};

}  // namespace eng
