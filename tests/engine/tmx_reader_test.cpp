// The TMX reader on hand-written maps: the game's own layout, bad and hostile input, damaged files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/tiled/TMXTiledMap.h"
#include "engine/tiled/detail/TMXLayerData.h"

namespace {

// The file utilities, the log record and the autorelease pool are shared by the whole process, so
// they are put into a known state around each test. A resource root set by one test then cannot
// change how another finds its files.
class TmxReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::getInstance()->reset();
        eng::LogRecord::setEcho(false);
        eng::LogRecord::clear();
    }
    void TearDown() override {
        // Maps come back autoreleased and the tests never release them; emptying the pool frees
        // them before the next test.
        eng::AutoreleasePool::getInstance()->clear();
        eng::FileUtils::getInstance()->reset();
    }
};

// Packs three bytes into 24 bits and writes them as four 6-bit digits. "Man" is 0x4D616E, which
// splits into 19, 22, 5 and 46, written "TWFu". A last group of two bytes ends in one '=', a group
// of one byte in two. Empty input gives an empty string.
std::string base64(const std::vector<unsigned char>& bytes) {
    static const char* const table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[n & 63] : '=';
    }
    return out;
}

// Makes a zlib stream: a short header, the deflated data and a 4-byte checksum at the end. The
// bad-map cases rely on that layout.
std::vector<unsigned char> zlibOf(const std::vector<unsigned char>& raw) {
    // compressBound gives the worst-case size; compress2 then overwrites `size` with the length
    // really used, and the resize cuts off the unused tail that would otherwise follow the stream.
    uLongf size = compressBound(raw.size());
    std::vector<unsigned char> out(size);
    compress2(out.data(), &size, raw.data(), raw.size(), 9);
    out.resize(size);
    return out;
}

// Writes each number as four bytes, lowest first, the order binary TMX layer data uses whatever
// the machine's own order is: 0x80000002 becomes 02 00 00 80.
std::vector<unsigned char> littleEndian(const std::vector<uint32_t>& gids) {
    std::vector<unsigned char> out;
    for (uint32_t g : gids) {
        for (int s = 0; s < 32; s += 8) out.push_back(static_cast<unsigned char>(g >> s));
    }
    return out;
}

// `body` goes in as it is, without escaping, so callers pass ready-made XML, broken on purpose
// where a case wants that.
std::string mapWith(const std::string& body, const std::string& size = "width=\"2\" height=\"2\"") {
    return "<map orientation=\"orthogonal\" " + size + " tilewidth=\"64\" tileheight=\"64\">" + body +
           "</map>";
}

// The layer has 2 × 2 = 4 tiles; the counts in the expected error texts, such as "holds 3 tiles,
// the layer 4", follow from this size.
std::string layerWith(const std::string& dataAttributes, const std::string& text) {
    return "<layer name=\"L\" width=\"2\" height=\"2\"><data " + dataAttributes + ">" + text +
           "</data></layer>";
}

// The layout the game's level maps use: properties and named object groups, no tile layers.
TEST_F(TmxReaderTest, AGameLevelMapReadsAsTheLevelExpects) {
    const char* xml =
        R"(<map version="1.0" orientation="orthogonal" width="120" height="6" tilewidth="64" tileheight="64">
 <properties>
  <property name="1" value="30,4,6,1.5,10"/>
  <property name="kill_zombie" value="3"/>
  <property name="reward" type="int" value="100"/>
  <property name="offsetCreateEnemy" type="float" value="1500.5"/>
 </properties>
 <objectgroup name="players"><object x="300" y="0"/></objectgroup>
 <objectgroup name="enemies"><object name="1" type="2,3,0" x="1200" y="0" width="300" height="40"/></objectgroup>
 <objectgroup name="houses"><object name="1,h_hello" class="0,coin,n,50" x="900" y="12.5">
   <properties><property name="x" value="999"/><property name="hp" type="int" value="40"/></properties>
 </object></objectgroup>
</map>)";
    eng::TMXTiledMap* map = eng::TMXTiledMap::createWithXML(xml, "");
    ASSERT_NE(map, nullptr) << eng::TMXMapInfo::lastError();
    EXPECT_EQ(map->getMapSize(), eng::Size(120, 6));
    EXPECT_EQ(map->getTileSize(), eng::Size(64, 64));
    EXPECT_EQ(map->getMapOrientation(), eng::TMXMapInfo::TMXOrientationOrtho);
    EXPECT_EQ(map->getProperty("1").asString(), "30,4,6,1.5,10");
    // Values convert on reading, whatever type the file declares: kill_zombie has no type and
    // still reads as a number, while reward is declared an int and reads as a string.
    EXPECT_EQ(map->getProperty("kill_zombie").asInt(), 3);
    EXPECT_EQ(map->getProperty("reward").asString(), "100");
    EXPECT_FLOAT_EQ(map->getProperty("offsetCreateEnemy").asFloat(), 1500.5f);
    // A group that the map does not have is null, not an empty group.
    EXPECT_EQ(map->getObjectGroup("mission"), nullptr);

    // This object gives only x and y in the file. The reader must still fill in the other keys,
    // because at() on a missing key throws.
    const eng::ValueMap& player = map->getObjectGroup("players")->getObjects().at(0).asValueMap();
    for (const char* key : {"name", "type", "x", "y", "width", "height", "id"}) {
        EXPECT_EQ(player.count(key), 1u) << key;
    }
    EXPECT_EQ(player.at("name").asString(), "");
    EXPECT_EQ(player.at("width").asFloat(), 0);
    // Objects are looked up by their name attribute, here the text "1", not by position or id.
    eng::ValueMap enemies = map->getObjectGroup("enemies")->getObject("1");
    EXPECT_EQ(enemies.at("type").asString(), "2,3,0");
    EXPECT_EQ(enemies.at("width").asFloat(), 300);
    const eng::ValueMap& house = map->getObjectGroup("houses")->getObjects().at(0).asValueMap();
    EXPECT_EQ(house.at("type").asString(), "0,coin,n,50");  // the newer "class" attribute
    EXPECT_EQ(house.at("x").asFloat(), 900);                // a property never replaces an attribute
    EXPECT_EQ(house.at("y").asFloat(), 12.5f);
    // The declared int type is kept: the value equals the number 40.
    EXPECT_EQ(house.at("hp"), eng::Value(40));
}

TEST_F(TmxReaderTest, LayerDataInEveryEncodingAgrees) {
    // The second number carries a flag in its top bit: 0x80000002 is 2147483650 in decimal, the
    // form the CSV and XML variants spell out.
    std::vector<uint32_t> gids = {1, 0x80000002u, 3, 4};
    std::vector<unsigned char> raw = littleEndian(gids);
    // The same four tiles in four notations. Line breaks and blanks around the CSV and base64 text
    // are part of the check, since map files are usually indented that way.
    const std::string forms[] = {
        layerWith("encoding=\"csv\"", "\n1,2147483650,\n3,4\n"),
        layerWith("", "<tile gid=\"1\"/><tile gid=\"2147483650\"/><tile gid=\"3\"/><tile gid=\"4\"/>"),
        layerWith("encoding=\"base64\"", "\n  " + base64(raw) + "\n  "),
        layerWith("encoding=\"base64\" compression=\"zlib\"", base64(zlibOf(raw))),
    };
    for (const std::string& layer : forms) {
        eng::TMXTiledMap* map = eng::TMXTiledMap::createWithXML(mapWith(layer), "");
        ASSERT_NE(map, nullptr) << layer << ": " << eng::TMXMapInfo::lastError();
        // The reader splits each number in two: the tile number without its top bits, and the
        // flags. For 0x80000002 that gives tile 2 and flags 8, equal to the number shifted right
        // by 28.
        EXPECT_EQ(map->getLayerInfo("L")->gids, (std::vector<uint32_t>{1, 2, 3, 4})) << layer;
        EXPECT_EQ(map->getLayerInfo("L")->flags, (std::vector<uint8_t>{0, 8, 0, 0})) << layer;
    }
}

// Each case breaks one thing and names a piece of the error it must produce, so a map refused for
// some other reason still fails the test. Several sit right at a limit: 4294967296 is one more
// than 32 bits can hold, and three or five CSV tiles miss the layer's four by one either way.
TEST_F(TmxReaderTest, BadMapsFailWithAClearReason) {
    std::vector<unsigned char> four = littleEndian({1, 2, 3, 4});
    // The layer needs 4 × 4 = 16 bytes. The zeros deflate to a small text in the XML, so only the
    // inflating step can notice that there is too much.
    std::vector<unsigned char> bomb(8 << 20, 0);  // 8 MiB of zeros for a 4-tile layer
    // A sound zlib stream. One case labels it gzip, whose header is different, and must be refused
    // as damaged.
    std::vector<unsigned char> zipped = zlibOf(four);
    // Drops only the checksum at the end. All 16 tile bytes can still be inflated, yet a stream
    // that does not finish properly must count as truncated.
    std::vector<unsigned char> cut(zipped.begin(), zipped.end() - 4);
    struct Case {
        std::string xml;
        const char* reason;
    } cases[] = {
        {"", "not well-formed XML"},
        {"<map", "not well-formed XML"},
        {"<tileset/>", "root element is not <map>"},
        {"<map width=\"2\" tilewidth=\"1\" tileheight=\"1\"/>", "width or height"},
        {"<map width=\"-2\" height=\"2\" tilewidth=\"1\" tileheight=\"1\"/>", "width or height"},
        {"<map width=\"2\" height=\"2\" tilewidth=\"x\" tileheight=\"1\"/>", "tile width"},
        {mapWith(layerWith("encoding=\"csv\"", "1,2,3")), "CSV layer data holds 3 tiles, the layer 4"},
        {mapWith(layerWith("encoding=\"csv\"", "1,2,3,4,5")), "more tiles than the layer"},
        {mapWith(layerWith("encoding=\"csv\"", "1,2,x,4")), "not a tile number"},
        {mapWith(layerWith("encoding=\"csv\"", "1,2,3,4294967296")), "past 32 bits"},
        {mapWith(layerWith("", "<tile/><tile/><tile/>")), "XML layer data holds 3 tiles"},
        {mapWith(layerWith("encoding=\"hex\"", "00")), "unknown layer encoding \"hex\""},
        {mapWith(layerWith("encoding=\"base64\" compression=\"zstd\"", "AAAA")), "\"zstd\" is not supported"},
        {mapWith(layerWith("encoding=\"base64\" compression=\"lzma\"", "AAAA")), "\"lzma\" is not supported"},
        {mapWith(layerWith("encoding=\"base64\"", "AAAA*AAA")), "base64 layer data is damaged"},
        {mapWith(layerWith("encoding=\"base64\"", base64(littleEndian({1, 2, 3})))),
         "holds 3 tiles, the layer 4"},
        {mapWith(layerWith("encoding=\"base64\" compression=\"zlib\"", base64(zlibOf(bomb)))),
         "larger than the layer"},
        {mapWith(layerWith("encoding=\"base64\" compression=\"zlib\"", base64(cut))), "damaged or truncated"},
        {mapWith(layerWith("encoding=\"base64\" compression=\"gzip\"", base64(zipped))),
         "damaged or truncated"},
        {mapWith("<layer name=\"L\"/>"), "layer \"L\" has no data"},
        {mapWith(
             "<layer name=\"big\" width=\"5000\" height=\"5000\"><data encoding=\"csv\">0</data></layer>"),
         "more tiles than allowed"},
        {mapWith("<layer name=\"c\"><data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"2\" height=\"2\">"
                 "0,0,0,0</chunk></data></layer>"),
         "infinite maps"},
        {mapWith("<tileset source=\"nowhere.tsx\"/>"), "no valid firstgid"},
        {mapWith("<tileset firstgid=\"1\" source=\"nowhere.tsx\"/>"),
         "external tileset \"nowhere.tsx\" not found"},
        {mapWith("<objectgroup name=\"g\"><object template=\"none.tx\"/></objectgroup>"),
         "object template \"none.tx\" not found"},
        {mapWith("<objectgroup name=\"g\"><object><polygon points=\"0,0 1\"/></object></objectgroup>"),
         "bad polygon points"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the log check at the end of the loop cannot be met by a
        // message from an earlier one.
        eng::LogRecord::clear();
        // Only the start of the XML is printed on failure, as the text of an encoded layer can be
        // very long.
        EXPECT_EQ(eng::TMXTiledMap::createWithXML(c.xml, ""), nullptr) << c.xml.substr(0, 200);
        EXPECT_NE(eng::TMXMapInfo::lastError().find(c.reason), std::string::npos)
            << c.reason << " / got: " << eng::TMXMapInfo::lastError();
        EXPECT_TRUE(eng::LogRecord::contains(c.reason)) << c.reason;
    }
}

TEST_F(TmxReaderTest, DeepNestingIsRefusedRatherThanRecursedWithoutEnd) {
    // Opens and closes the same number of elements, so the text stays balanced and the depth alone
    // can be the reason for a refusal.
    auto nested = [](const std::string& open, const std::string& close, int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // At 60 levels the XML parser still accepts the text and the reader's own limit has to answer;
    // at 500 the parser gives up first, so the reason is a different one.
    struct Case {
        std::string body;
        const char* reason;
    } cases[] = {
        {nested("<group>", "</group>", 60), "group layers nested too deeply"},
        {"<properties><property name=\"p\" type=\"list\">" + nested("<item type=\"list\">", "</item>", 60) +
             "</property></properties>",
         "properties nested too deeply"},
        {nested("<group>", "</group>", 500), "not well-formed XML"},  // the XML parser's own limit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::TMXTiledMap::createWithXML(mapWith(c.body), ""), nullptr) << c.reason;
        EXPECT_NE(eng::TMXMapInfo::lastError().find(c.reason), std::string::npos)
            << eng::TMXMapInfo::lastError();
    }
    // The limit must leave room for ordinary maps: 20 nested groups still load.
    EXPECT_NE(eng::TMXTiledMap::createWithXML(mapWith(nested("<group>", "</group>", 20)), ""), nullptr);
}

TEST_F(TmxReaderTest, MissingFileIsNullWithOneLogLine) {
    eng::FileUtils::getInstance()->setResourceRoot(DEADHOLM_TESTDATA_DIR);
    EXPECT_EQ(eng::TMXTiledMap::create("maps/map3.tmx"), nullptr);
    // The message starts with the path as the caller gave it, without the resource root in front.
    EXPECT_EQ(eng::TMXMapInfo::lastError(), "maps/map3.tmx: map file not found");
    // SetUp emptied the log, so this counts the lines of this one call. It is an ASSERT because
    // the next line reads element 0.
    ASSERT_EQ(eng::LogRecord::lines().size(), 1u);
    EXPECT_NE(eng::LogRecord::lines()[0].text.find("maps/map3.tmx: map file not found"), std::string::npos);
}

// Damaged copies of a real map: cut at many lengths and with bytes flipped; they load or fail, nothing else.
TEST_F(TmxReaderTest, DamagedCopiesOfARealMapNeverCrash) {
    std::string folder = std::string(DEADHOLM_TESTDATA_DIR) + "/libtmx-baylej";
    std::string xml = eng::FileUtils::getInstance()->getStringFromFile(folder + "/b64zlib.tmx");
    // An empty text would make the loop below run zero times and the later `% bad.size()` divide
    // by zero.
    ASSERT_FALSE(xml.empty());
    int loaded = 0;
    // Every 13th length, from the empty text up; n stays below the full size, so the whole map is
    // never among them.
    for (std::size_t n = 0; n < xml.size(); n += 13) {
        eng::TMXTiledMap* map = eng::TMXTiledMap::createWithXML(xml.substr(0, n), folder);
        if (map)
            ++loaded;
        else
            EXPECT_FALSE(eng::TMXMapInfo::lastError().empty());
    }
    EXPECT_EQ(loaded, 0);  // a cut file is never well-formed
    // The fixed seed makes the same damage on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int i = 0; i < 1500; ++i) {
        std::string bad = xml;
        for (int k = 0; k < 3; ++k) {
            // The 13 characters are ones that mean something to XML, CSV or base64, which gets the
            // damage further into the reader than random bytes would. `% 13` covers them all and
            // stops before the string's closing zero.
            bad[random() % bad.size()] = static_cast<char>("<>/=\"0A9,z \n&"[random() % 13]);
        }
        eng::TMXTiledMap* map = eng::TMXTiledMap::createWithXML(bad, folder);
        // Success is allowed too: a changed byte may fall where it does no harm, or be replaced by
        // the same character. Only a refusal without a reason is wrong.
        if (!map) {
            EXPECT_FALSE(eng::TMXMapInfo::lastError().empty());
        }
        // Copies that load stay in the pool until it is cleared; doing so every 100 rounds keeps
        // them from piling up until TearDown.
        if (i % 100 == 0) eng::AutoreleasePool::getInstance()->clear();
    }
}

TEST(TmxLayerDataTest, Base64AndInflateEdges) {
    std::vector<unsigned char> out;
    EXPECT_TRUE(eng::TMXLayerData::decodeBase64("TWFu", &out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "Man");
    // Blanks and line breaks are skipped even inside a group. `out` still holds "Man" from the
    // call before, so this also shows that the result is replaced, not appended to.
    EXPECT_TRUE(eng::TMXLayerData::decodeBase64(" TW\nE= ", &out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "Ma");
    EXPECT_FALSE(eng::TMXLayerData::decodeBase64("TWE=TQ", &out));  // data after padding
    // One digit carries only 6 bits, too few for a byte.
    EXPECT_FALSE(eng::TMXLayerData::decodeBase64("T", &out));
    std::string error;
    std::vector<unsigned char> empty;
    // No input cannot yield the 16 bytes asked for; the call has to fail and say why, not return
    // an empty result as success.
    EXPECT_FALSE(eng::TMXLayerData::inflateExactly(empty, false, 16, &out, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
