// The TMX reader on every third-party map under tests/testdata, with exact values on a few.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/tiled/TMXTiledMap.h"

namespace {

// The relative paths in these tests are looked up below this folder. Expected imageSource and
// sourceFile values are built as kData + "/" + path and compared as exact strings, so the form of
// this root matters as well as the folder it names.
const std::string kData = DEADHOLM_TESTDATA_DIR;

// The tests share the FileUtils, LogRecord and AutoreleasePool state, so the fixture sets it up
// before a test and cleans up after it. Maps are held as raw pointers and no test releases one.
class TmxDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::getInstance()->reset();
        // Set after the reset, so the reset cannot undo it. Map names such as
        // "rs-tiled/tiled_csv.tmx" are then given relative to this root.
        eng::FileUtils::getInstance()->setResourceRoot(kData);
        // This turns off the echo but not the recording: the table test still counts and reads
        // LogRecord::lines().
        eng::LogRecord::setEcho(false);
    }
    void TearDown() override {
        // The pool is cleared only once the test body is over, because the bodies go on using the
        // raw map pointers up to their last line.
        eng::AutoreleasePool::getInstance()->clear();
        eng::FileUtils::getInstance()->reset();
    }
    // A gtest ASSERT needs a void function, so a failed load is recorded here with the reader's
    // own error and null is returned. The caller must check for null itself before it uses the
    // map.
    static eng::TMXTiledMap* load(const std::string& file) {
        eng::TMXTiledMap* map = eng::TMXTiledMap::create(file);
        EXPECT_NE(map, nullptr) << file << ": " << eng::TMXMapInfo::lastError();
        return map;
    }
};

// "" means the map loads; otherwise a fragment of the error it must give.
const std::map<std::string, std::string> kExpected = {
    {"libtmx-baylej/b64zlib.tmx", ""},
    {"libtmx-baylej/b64zstd.tmx", "compression \"zstd\" is not supported"},
    {"libtmx-baylej/csv.tmx", ""},
    {"libtmx-baylej/externtileset.tmx", ""},
    {"libtmx-baylej/objecttemplates.tmx", ""},
    {"rs-tiled/folder/tiled_relative_paths.tmx", ""},
    {"rs-tiled/ldk_tiled_export.tmx", ""},
    {"rs-tiled/templates/example.tmx", ""},
    {"rs-tiled/tiled_base64.tmx", ""},
    {"rs-tiled/tiled_base64_external.tmx", ""},
    {"rs-tiled/tiled_base64_gzip.tmx", ""},
    {"rs-tiled/tiled_base64_zlib.tmx", ""},
    {"rs-tiled/tiled_base64_zlib_infinite.tmx", "infinite maps"},
    {"rs-tiled/tiled_base64_zstandard.tmx", "compression \"zstd\" is not supported"},
    {"rs-tiled/tiled_class_property.tmx", ""},
    {"rs-tiled/tiled_csv.tmx", ""},
    {"rs-tiled/tiled_csv_wangsets.tmx", ""},
    {"rs-tiled/tiled_flipped.tmx", ""},
    {"rs-tiled/tiled_group_layers.tmx", ""},
    {"rs-tiled/tiled_image_layers.tmx", ""},
    {"rs-tiled/tiled_object_capsule.tmx", ""},
    {"rs-tiled/tiled_object_groups.tmx", ""},
    {"rs-tiled/tiled_object_list_property.tmx", ""},
    {"rs-tiled/tiled_object_nested_list_property.tmx", ""},
    {"rs-tiled/tiled_object_property.tmx", ""},
    {"rs-tiled/tiled_object_template.tmx", ""},
    {"rs-tiled/tiled_oblique.tmx", ""},
    {"rs-tiled/tiled_parallax.tmx", ""},
    {"rs-tiled/tiled_repeat.tmx", ""},
    {"rs-tiled/tiled_text_object.tmx", ""},
    {"rs-tiled/tiled_xml.tmx", ""},
    {"tiled-examples/examples/desert.tmx", ""},
    {"tiled-examples/examples/forest/forest.tmx", ""},
    {"tiled-examples/examples/hexagonal-mini.tmx", ""},
    {"tiled-examples/examples/isometric_grass_and_water.tmx", ""},
    {"tiled-examples/examples/isometric_staggered_grass_and_water.tmx", "infinite maps"},
    {"tiled-examples/examples/orthogonal-outside.tmx", ""},
    {"tiled-examples/examples/perspective_walls.tmx", ""},
    {"tiled-examples/examples/rpg/island.tmx", ""},
    {"tiled-examples/examples/sewer_automap/rule_001.tmx", ""},
    {"tiled-examples/examples/sewer_automap/rule_002.tmx", ""},
    {"tiled-examples/examples/sewer_automap/rule_003.tmx", ""},
    {"tiled-examples/examples/sewer_automap/rule_004.tmx", ""},
    {"tiled-examples/examples/sewer_automap/rule_005.tmx", ""},
    {"tiled-examples/examples/sewer_automap/rule_006.tmx", ""},
    {"tiled-examples/examples/sewer_automap/rule_007.tmx", ""},
    {"tiled-examples/examples/sewer_automap/rule_008.tmx", ""},
    {"tiled-examples/examples/sewer_automap/rule_009.tmx", ""},
    {"tiled-examples/examples/sewer_automap/sewers.tmx", ""},
    {"tiled-examples/examples/sewers.tmx", ""},
    {"tiled-examples/examples/sticker-knight/map/sandbox.tmx", ""},
    {"tiled-examples/examples/sticker-knight/map/sandbox2.tmx", ""},
    {"tiled-examples/examples/test_hexagonal_tile_60x60x30.tmx", ""},
    {"tiled-examples/tests/data/mapobject.tmx", ""},
    // Images are never loaded, so a missing tileset image is not an error; a missing tileset is.
    {"tiled-examples/tests/errors/tile_image_not_found_in_tileset.tmx", ""},
    {"tiled-examples/tests/errors/tileset_image_not_found_in_map.tmx", ""},
    {"tiled-examples/tests/errors/tileset_image_not_found_in_tileset.tmx", ""},
    {"tiled-examples/tests/errors/tileset_not_found.tmx",
     "external tileset \"tileset_image_not_found_in_tileset_typo.tsx\" not found"},
    {"tmxlite/ParseTest/maps/platform.tmx", ""},
    {"tmxlite/ParseTest/maps/tilesettest.tmx", ""},
    {"tmxlite/SFMLExample/assets/demo.tmx", ""},
    {"tmxparser-sainteos/example.tmx", ""},
};

TEST_F(TmxDataTest, EveryTestMapLoadsOrFailsWithItsReason) {
    // Paths are stored relative to kData so that they have the same form as the keys of kExpected.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kData)) {
        // Tilesets (.tsx) and templates (.tx) in the same folders are skipped; they are read only
        // through the maps that refer to them.
        if (entry.is_regular_file() && entry.path().extension() == ".tmx") {
            found.push_back(std::filesystem::relative(entry.path(), kData).string());
        }
    }
    // Directory iteration has no defined order, while a std::map yields its keys sorted. Sorting
    // makes the two vectors comparable element by element.
    std::sort(found.begin(), found.end());
    std::vector<std::string> listed;
    for (const auto& kv : kExpected) listed.push_back(kv.first);
    // The comparison works both ways: a new map without a row fails, and so does a row whose file
    // is gone. Being an EXPECT, it still lets the loads below run.
    EXPECT_EQ(found, listed) << "every .tmx under testdata must be in the table";

    for (const auto& [file, error] : kExpected) {
        // Clearing per map is what lets the count of one log line below refer to this map alone.
        eng::LogRecord::clear();
        // This calls create directly because load() would report a null map as a failure, and for
        // some rows null is the right result.
        eng::TMXTiledMap* map = eng::TMXTiledMap::create(file);
        if (error.empty()) {
            EXPECT_NE(map, nullptr) << file << ": " << eng::TMXMapInfo::lastError();
            // The error must also be empty after an earlier map has failed. For example,
            // b64zstd.tmx leaves an error and csv.tmx, the next row, must not inherit it.
            EXPECT_EQ(eng::TMXMapInfo::lastError(), "") << file;
        } else {
            EXPECT_EQ(map, nullptr) << file;
            // Only a fragment is matched, so the rest of the message may be reworded without
            // touching the table.
            EXPECT_NE(eng::TMXMapInfo::lastError().find(error), std::string::npos)
                << file << ": " << eng::TMXMapInfo::lastError();
            EXPECT_NE(eng::TMXMapInfo::lastError().find(file), std::string::npos)
                << "the reason names the file";
            // The next line indexes element 0, so this has to be an ASSERT. It ends the whole
            // test, which leaves the later rows unchecked after such a failure.
            ASSERT_EQ(eng::LogRecord::lines().size(), 1u) << file;
            EXPECT_NE(eng::LogRecord::lines()[0].text.find(error), std::string::npos) << file;
        }
    }
}

TEST_F(TmxDataTest, EveryEncodingOfTheSameMapGivesTheSameTiles) {
    // The files of a family hold the same map stored in different ways. The first six gids are
    // pinned to known values, so a decoder that is wrong in the same way for the whole family is
    // still caught.
    struct Family {
        std::vector<std::string> files;
        const char* layer;
        eng::Size mapSize;
        std::vector<uint32_t> firstGids;
    } families[] = {
        {{"rs-tiled/tiled_csv.tmx", "rs-tiled/tiled_base64.tmx", "rs-tiled/tiled_base64_zlib.tmx",
          "rs-tiled/tiled_base64_gzip.tmx", "rs-tiled/tiled_base64_external.tmx"},
         "Tile Layer 1",
         {100, 100},
         {35, 35, 35, 35, 35, 33}},
        {{"libtmx-baylej/csv.tmx", "libtmx-baylej/b64zlib.tmx", "libtmx-baylej/externtileset.tmx"},
         "Layer",
         {28, 18},
         {5, 3, 3, 3, 3, 3}},
    };
    for (const Family& family : families) {
        std::vector<uint32_t> reference;
        for (const std::string& file : family.files) {
            eng::TMXTiledMap* map = load(file);
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->getMapSize(), family.mapSize) << file;
            EXPECT_EQ(map->getTileSize(), eng::Size(32, 32)) << file;
            eng::TMXLayerInfo* layer = map->getLayerInfo(family.layer);
            ASSERT_NE(layer, nullptr) << file;
            // The size must be checked before the next line steps six elements into the vector. It
            // also catches truncated or overlong data: the families need 100 * 100 = 10000 and 28
            // * 18 = 504 gids.
            ASSERT_EQ(layer->gids.size(),
                      static_cast<std::size_t>(family.mapSize.width * family.mapSize.height));
            std::vector<uint32_t> first(layer->gids.begin(), layer->gids.begin() + 6);
            EXPECT_EQ(first, family.firstGids) << file;
            // The first file of a family supplies the reference, so its own comparison is
            // trivially true. The later files are compared with it over the full layer, not just
            // the first six gids.
            if (reference.empty()) reference = layer->gids;
            EXPECT_EQ(layer->gids, reference) << file;
        }
    }
    eng::TMXTiledMap* xml = load("rs-tiled/tiled_xml.tmx");  // the <tile gid> form of another map
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getLayerInfo("Tile Layer 1")->getTileGIDAt(0, 0), 30u);
    // In TMX a gid of 0 is a cell without a tile. getTileGIDAt also gives 0 for a position outside
    // the layer, so the result alone does not tell the two apart.
    EXPECT_EQ(xml->getLayerInfo("Tile Layer 1")->getTileGIDAt(10, 0), 0u);
}

TEST_F(TmxDataTest, FlipFlagsAreSplitOff) {
    eng::TMXTiledMap* map = load("rs-tiled/tiled_flipped.tmx");
    ASSERT_NE(map, nullptr);
    const eng::TMXLayerInfo* layer = map->getLayerInfo("Tile Layer 1");
    EXPECT_EQ(layer->gids, (std::vector<uint32_t>{3, 3, 3, 3}));
    // TMX keeps the flips in the top bits of a gid. Shifted down by 28 they are 8 for horizontal,
    // 4 for vertical and 2 for diagonal, so 0xE has all three set. The gids above must be left as
    // plain 3.
    EXPECT_EQ(layer->flags, (std::vector<uint8_t>{0xE, 0x4, 0x8, 0x2}));
    uint32_t bits = 0;
    // The gids are stored row by row, so in this layer of width 2 the cell (1, 1) is index 1 * 2 +
    // 1 = 3, whose flag is 0x2, the diagonal flip.
    EXPECT_EQ(layer->getTileGIDAt(1, 1, &bits), 3u);
    EXPECT_EQ(bits, eng::TMXLayerInfo::kFlippedDiagonally);
    EXPECT_EQ(layer->getTileGIDAt(2, 0, &bits), 0u);  // outside
    // The lookup is given a raw gid with its flip bits still set. They have to be masked off
    // first: 0xE0000003 becomes 3, which lies in the first tileset.
    EXPECT_EQ(map->getTilesetForGID(0xE0000003u), map->getTilesets().at(0));
}

TEST_F(TmxDataTest, TypedMapPropertiesAndNestedGroups) {
    eng::TMXTiledMap* map = load("tmxparser-sainteos/example.tmx");
    ASSERT_NE(map, nullptr);
    // The expected Values are built from int, double, bool and string arguments, so the checks
    // cover the conversion of each property and not just its text.
    EXPECT_EQ(map->getProperty("BigInteger"), eng::Value(999999999));
    EXPECT_EQ(map->getProperty("NegativeIntProperty"), eng::Value(-1234));
    EXPECT_EQ(map->getProperty("FloatProperty"), eng::Value(0.12));
    EXPECT_EQ(map->getProperty("FalseProperty"), eng::Value(false));
    EXPECT_EQ(map->getProperty("TrueProperty"), eng::Value(true));
    EXPECT_EQ(map->getProperty("EmptyProperty"), eng::Value(""));
    // File and colour properties stay strings: the path is not resolved against the map's folder,
    // and the colour is not split into channels.
    EXPECT_EQ(map->getProperty("FileProperty"), eng::Value("torches.png"));
    EXPECT_EQ(map->getProperty("YellowProperty"), eng::Value("#ffffff00"));
    EXPECT_EQ(map->getProperty("StringProperty"), eng::Value("A string value"));
    // A missing property gives a null Value, which differs from EmptyProperty above: that one
    // exists and holds an empty string.
    EXPECT_TRUE(map->getProperty("Absent").isNull());
    EXPECT_EQ(map->getProperties().size(), 11u);

    EXPECT_EQ(map->getLayers().size(), 8u);
    // A layer inside nested groups is found by its own name, with no group path in front of it.
    ASSERT_NE(map->getLayerInfo("Testing Child Child Layer"), nullptr);
    const eng::TMXLayerInfo* first = map->getLayerInfo("Testing Name 1");
    uint32_t bits = 0;
    // 2147483694 is 0x80000000 + 46, so the top bit becomes the horizontal flag and 46 remains. In
    // the same way 3221225504 is 0xC0000000 + 32, which sets both the horizontal and the vertical
    // flag.
    EXPECT_EQ(first->getTileGIDAt(0, 0, &bits), 46u);  // 2147483694 in the file
    EXPECT_EQ(bits, eng::TMXLayerInfo::kFlippedHorizontally);
    EXPECT_EQ(first->getTileGIDAt(2, 0, &bits), 32u);  // 3221225504
    EXPECT_EQ(bits, eng::TMXLayerInfo::kFlippedHorizontally | eng::TMXLayerInfo::kFlippedVertically);

    eng::TMXObjectGroup* child = map->getObjectGroup("Testing Child Object Group");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getObject("Text Test").at("text"), eng::Value("Hello World"));

    eng::TMXObjectGroup* polygons = map->getObjectGroup("Polygon Testing");
    ASSERT_NE(polygons, nullptr);
    // The objects are picked by index below, so the count is asserted first.
    ASSERT_EQ(polygons->getObjects().size(), 5u);
    const eng::ValueMap& polyline = polygons->getObjects()[2].asValueMap();
    // A shape is marked by a true value under its own key, and its vertices are under "points" as
    // a vector of maps with x and y.
    EXPECT_EQ(polyline.at("polyline"), eng::Value(true));
    EXPECT_EQ(polyline.at("visible"), eng::Value(false));
    const eng::ValueVector& points = polyline.at("points").asValueVector();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1].asValueMap().at("x").asFloat(), 54);
    EXPECT_EQ(points[3].asValueMap().at("y").asFloat(), 201);
    const eng::ValueMap& tile = polygons->getObjects()[3].asValueMap();
    EXPECT_EQ(tile.at("type"), eng::Value("ObjectType"));
    EXPECT_EQ(tile.at("gid"), eng::Value(30));
    EXPECT_EQ(tile.at("y").asFloat(), 254);  // as in the file: the bottom edge of a tile object

    ASSERT_EQ(map->getTilesets().size(), 2u);
    const eng::TMXTilesetInfo* desert = map->getTilesets().at(0);
    EXPECT_EQ(desert->spacing, 1);
    EXPECT_EQ(desert->margin, 1);
    EXPECT_EQ(desert->columns, 8);
    EXPECT_EQ(desert->imageSource, kData + "/tmxparser-sainteos/tmw_desert_spacing.png");
    // With the first gid at 1, gid 10 is local tile 9; with 8 columns that is column 1, row 1. Its
    // x is margin 1 + 1 * (32 + spacing 1) = 34, and y works out the same.
    EXPECT_EQ(desert->getRectForGID(10), eng::Rect(34, 34, 32, 32));  // second row, second column
    EXPECT_EQ(map->getPropertiesForGID(1).at("Property B"), eng::Value("666"));
    // A tile without properties gives an empty map, so callers need no separate test for whether
    // the tile has any.
    EXPECT_TRUE(map->getPropertiesForGID(5).empty());
}

TEST_F(TmxDataTest, ObjectsCarryAttributesShapesAndProperties) {
    eng::TMXTiledMap* map = load("libtmx-baylej/csv.tmx");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getObjectGroups().size(), 1u);  // the one inside a tileset tile is not a map group
    eng::TMXObjectGroup* group = map->getObjectGroup("Objects");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getObjects().size(), 5u);
    eng::ValueMap square = group->getObject("square");
    EXPECT_EQ(square.at("type"), eng::Value("spawn"));
    EXPECT_EQ(square.at("id"), eng::Value(1));
    EXPECT_EQ(square.at("x").asFloat(), 128);
    EXPECT_EQ(square.at("y").asFloat(), 128);
    EXPECT_EQ(square.at("width").asFloat(), 192);
    EXPECT_EQ(square.at("height").asFloat(), 192);
    // 22.5 has an exact float form, so plain equality is enough here.
    EXPECT_EQ(square.at("rotation").asFloat(), 22.5f);
    EXPECT_EQ(group->getObject("polygon").at("points").asValueVector().size(), 3u);
    EXPECT_EQ(group->getObject("ellipse").at("ellipse"), eng::Value(true));
    EXPECT_EQ(group->getObject("text").at("text"), eng::Value("Hello World"));
    // An unknown object name gives an empty map. Using at() on that result would throw, so code
    // that is unsure of the name has to test for empty first.
    EXPECT_TRUE(group->getObject("nothing").empty());

    eng::TMXTiledMap* platform = load("tmxlite/ParseTest/maps/platform.tmx");
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->getProperty("test map property"), eng::Value(12.43));
    eng::TMXObjectGroup* objects = platform->getObjectGroup("Objects");
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->getObjects().size(), 30u);
    EXPECT_EQ(objects->getProperty("another object layer property"), eng::Value("salmon"));
    EXPECT_EQ(objects->getPositionOffset(), eng::Vec2(1, -2));
    eng::ValueMap flaps = objects->getObject("Flaps");
    EXPECT_EQ(flaps.at("type"), eng::Value("Wall"));
    EXPECT_EQ(flaps.at("height").asFloat(), 2434);
    // Custom properties go into the same map as built-in attributes such as "type" and "height",
    // so the two kinds of name share one set of keys.
    EXPECT_EQ(flaps.at("Custom Object Property"), eng::Value(true));
    ASSERT_EQ(platform->getTilesets().size(), 2u);
    // The map lies in maps/ and its tileset in images/tilemap/, so the reference has to climb out
    // of the map's folder. The stored path must have that step folded away, with no ".." left in
    // it.
    EXPECT_EQ(platform->getTilesets().at(0)->sourceFile,
              kData + "/tmxlite/ParseTest/images/tilemap/platform.tsx");
    EXPECT_EQ(platform->getTilesets().at(1)->firstGid, 43u);
    EXPECT_EQ(platform->getLayerInfo("Middle")->properties.at("test layer property"), eng::Value(true));
}

TEST_F(TmxDataTest, ExternalTilesetsAndTemplatesResolveAgainstTheirOwnFolders) {
    eng::TMXTiledMap* map = load("libtmx-baylej/objecttemplates.tmx");
    ASSERT_NE(map, nullptr);
    const eng::TMXTilesetInfo* tileset = map->getTilesets().at(0);
    EXPECT_EQ(tileset->name, "base");
    // The image path is stored in full, so it can be used without knowing which file named it.
    EXPECT_EQ(tileset->imageSource, kData + "/libtmx-baylej/numbers.png");
    EXPECT_EQ(map->getPropertiesForGID(2).at("number"), eng::Value(2));

    const eng::ValueVector& objects = map->getObjectGroup("Objects")->getObjects();
    ASSERT_EQ(objects.size(), 10u);
    // Indexing by id keeps the checks independent of the order of the objects in the group. A
    // missing id makes byId.at() throw, which gtest reports as a failure.
    std::map<int, eng::ValueMap> byId;
    for (const eng::Value& o : objects) byId[o.asValueMap().at("id").asInt()] = o.asValueMap();
    const eng::ValueMap& tile = byId.at(7);  // from tiletemplate.tx, over which the object sets x, y, visible
    EXPECT_EQ(tile.at("name"), eng::Value("tile"));
    EXPECT_EQ(tile.at("gid"), eng::Value(1));
    // The flips of a tile object are kept apart from its gid: 0xC is 8 + 4, horizontal and
    // vertical, while "gid" above stays 1.
    EXPECT_EQ(tile.at("gidFlags"), eng::Value(0xC));
    EXPECT_EQ(tile.at("width").asFloat(), 128);
    EXPECT_EQ(tile.at("rotation").asFloat(), 45);
    EXPECT_EQ(tile.at("x").asFloat(), 768);
    EXPECT_EQ(tile.at("visible"), eng::Value(false));
    EXPECT_EQ(byId.at(13).at("name"), eng::Value("middle"));
    EXPECT_EQ(byId.at(13).at("point"), eng::Value(true));
    EXPECT_EQ(byId.at(13).at("what"), eng::Value("point"));
    // The "name" key is present even when the name is empty; otherwise at() would throw here.
    EXPECT_EQ(byId.at(12).at("name"), eng::Value(""));

    eng::TMXTiledMap* relative = load("rs-tiled/folder/tiled_relative_paths.tmx");
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative->getTilesets().at(0)->sourceFile, kData + "/rs-tiled/tilesheet.tsx");
    // The image is resolved from the folder of the .tsx, not that of the map. Starting from the
    // map would give rs-tiled/folder/tilesheet.png instead.
    EXPECT_EQ(relative->getTilesets().at(0)->imageSource, kData + "/rs-tiled/tilesheet.png");
}

TEST_F(TmxDataTest, ClassAndListPropertiesBecomeMapsAndVectors) {
    eng::TMXTiledMap* map = load("rs-tiled/tiled_class_property.tmx");
    ASSERT_NE(map, nullptr);
    const eng::ValueMap& object = map->getObjectGroup("Object Layer 1")->getObjects()[0].asValueMap();
    // A class property is a map nested under the property's name, so its members do not mix with
    // the object's own keys.
    EXPECT_EQ(object.at("class property").asValueMap().at("test_property_1"), eng::Value(3));
    // at() needs the key to exist, so a class property without members must be stored as an empty
    // map and not dropped.
    EXPECT_TRUE(object.at("empty property").asValueMap().empty());

    eng::TMXTiledMap* lists = load("rs-tiled/tiled_object_nested_list_property.tmx");
    ASSERT_NE(lists, nullptr);
    eng::ValueMap first = lists->getObjectGroup("Object Layer 1")->getObjects()[0].asValueMap();
    const eng::ValueVector& items = first.at("list property").asValueVector();
    // The fixed indexes below need this size. The items keep their own types within one list: an
    // int, a bool and, at index 3, another list that counts as a single item.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0], eng::Value(4));
    EXPECT_EQ(items[2], eng::Value(true));
    EXPECT_EQ(items[3].asValueVector().size(), 3u);
    EXPECT_EQ(items[5], eng::Value(7));
}

}  // namespace
