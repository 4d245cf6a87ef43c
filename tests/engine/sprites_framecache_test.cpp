// Sprite sheets in property-list formats 0 to 3, frame look-up and removal, and the texture cache.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/sprites/detail/PropertyList.h"

namespace {

// Serves both as the resource root and as the prefix of the full texture paths the tests expect.
const std::string kData = DEADHOLM_TESTDATA_DIR;

class SpriteSheetTest : public ::testing::Test {
protected:
    // The file utilities are reset before the root is set, since a reset afterwards could undo it.
    // The log is emptied as well, because several tests count its lines or require that there are
    // none.
    void SetUp() override {
        files = eng::FileUtils::getInstance();
        files->reset();
        files->setResourceRoot(kData);
        cache = eng::SpriteFrameCache::getInstance();
        eng::LogRecord::setEcho(false);
        eng::LogRecord::clear();
    }
    // Both caches are destroyed before the pool is cleared, so that no frame or texture lives on
    // into the next test. The cache pointer is stale from here on; SetUp fetches it anew. The
    // temporary folder goes last, once the file utilities no longer use it as their root.
    void TearDown() override {
        eng::SpriteFrameCache::destroyInstance();
        eng::TextureCache::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
        files->reset();
        if (!temp.empty()) std::filesystem::remove_all(temp);
    }
    // A folder of our own for hand-written sheets, used as the resource root.
    std::string tempRoot() {
        // The process id keeps test processes running side by side out of each other's folders.
        temp = std::filesystem::temp_directory_path() / ("deadholm-sheet-" + std::to_string(::getpid()));
        std::filesystem::create_directories(temp);
        files->setResourceRoot(temp);
        return temp;
    }
    // Call tempRoot() first: while temp is empty the name would be taken from the root of the file
    // system. The stream is a temporary, so the file is flushed and closed at the end of the
    // statement, before any loader opens it.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(temp + "/" + name, std::ios::binary) << text;
    }

    eng::FileUtils* files = nullptr;
    eng::SpriteFrameCache* cache = nullptr;
    std::string temp;
};

// The comparisons are exact, which suits sheet values that are whole numbers or halves. The null
// check leaves only this helper, not the calling test, so a missing frame is reported without
// being dereferenced and the later checks still run.
void expectFrame(const eng::SpriteFrame* f, eng::Rect rect, bool rotated, eng::Vec2 offset,
                 eng::Size original, const std::string& what) {
    ASSERT_NE(f, nullptr) << what;
    EXPECT_EQ(f->getRect(), rect) << what;
    EXPECT_EQ(f->isRotated(), rotated) << what;
    EXPECT_EQ(f->getOffset(), offset) << what;
    EXPECT_EQ(f->getOriginalSize(), original) << what;
}

TEST_F(SpriteSheetTest, EveryTestSheetParsesWithAllItsFrames) {
    struct Case {
        const char* plist;
        std::size_t frames;
        int textureWidth;
    } cases[] = {
        {"free-tex-packer/export/sheet.plist", 24, 394},
        {"free-tex-packer/multipack/sheet-0.plist", 9, 298},
        {"free-tex-packer/multipack/sheet-1.plist", 10, 298},
        {"free-tex-packer/multipack/sheet-2.plist", 5, 110},
        {"pytexturepacker/test_case.plist", 892, 256},
    };
    std::size_t total = 0;
    for (const Case& c : cases) {
        cache->addSpriteFramesWithFile(c.plist);
        EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(c.plist)) << c.plist;
        std::vector<std::string> names = cache->getSpriteFrameNamesFromFile(c.plist);
        EXPECT_EQ(names.size(), c.frames) << c.plist;
        // Needed before names.front(), which is undefined on an empty vector.
        ASSERT_FALSE(names.empty());
        eng::SpriteFrame* some = cache->getSpriteFrameByName(names.front());
        ASSERT_NE(some, nullptr) << c.plist;
        ASSERT_NE(some->getTexture(), nullptr) << c.plist;
        // The pixel width ties the frame to the picture of its own sheet, since a texture from
        // another sheet would mostly differ in width.
        EXPECT_EQ(some->getTexture()->getPixelsWide(), c.textureWidth) << c.plist;
        total += c.frames;
    }
    // The free-tex-packer sheets share frame names ("1.png" ...), so later sheets take them over.
    EXPECT_LT(cache->getSpriteFrameCount(), total);
    // The total is 24 + 9 + 10 + 5 + 892 = 940. The 24 multipack frames may all fall on names that
    // the first sheet already holds, which leaves 916 distinct names at the least.
    EXPECT_GE(cache->getSpriteFrameCount(), 892u + 24u);
    // Taking over a name is normal use and must not be logged.
    EXPECT_TRUE(eng::LogRecord::lines().empty());
}

TEST_F(SpriteSheetTest, Format3FramesReadExactly) {
    cache->addSpriteFramesWithFile("free-tex-packer/export/sheet.plist");
    expectFrame(cache->getSpriteFrameByName("1.png"), {361, 67, 32, 32}, false, {0, 0}, {32, 32}, "1.png");
    // The rect of a rotated frame keeps the upright size, 32 x 64 like the original; the turn is
    // told by the flag alone.
    expectFrame(cache->getSpriteFrameByName("7.png"), {295, 67, 32, 64}, true, {0, 0}, {32, 64}, "7.png");
    EXPECT_EQ(cache->getSpriteFrameByName("7.png")->getTexturePath(),
              kData + "/free-tex-packer/export/sheet.png");
    cache->addSpriteFramesWithFile("free-tex-packer/multipack/sheet-1.plist");
    // A trimmed frame: 108 x 108 on the sheet against 128 x 128 in the original, so rect and
    // original size must be read from separate entries, along with a nonzero offset.
    expectFrame(cache->getSpriteFrameByName("22.png"), {133, 133, 108, 108}, false, {-1, 0}, {128, 128},
                "22");
}

TEST_F(SpriteSheetTest, Format2FramesWithUtf8NamesAndAnEmptyTextureName) {
    cache->addSpriteFramesWithFile("pytexturepacker/test_case.plist");
    // The UTF-8 bytes are written as escapes so that the test does not depend on the encoding of
    // the source. A hex escape runs on for as long as hex digits follow; here the space ends the
    // last one.
    const char* name = "test_case/0\xe5\x89\xaf\xe6\x9c\xac 2.png";  // "0副本 2.png"
    expectFrame(cache->getSpriteFrameByName(name), {7, 79, 4, 7}, true, {0, 0}, {4, 7}, name);
    expectFrame(cache->getSpriteFrameByName("test_case/0.png"), {7, 72, 4, 7}, true, {0, 0}, {4, 7}, "0.png");
    // No texture name in the metadata: the image beside the plist with the same base name.
    EXPECT_EQ(cache->getSpriteFrameByName(name)->getTexturePath(), kData + "/pytexturepacker/test_case.png");
    EXPECT_EQ(cache->getSpriteFrameByName("test_case/none.png"), nullptr);
}

// Holds one good frame with a fractional offset, a rotation and two aliases, and one whose rect
// has three numbers instead of four. The named texture is never written to disk.
const char* const kOwnSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
  <key>a.png</key><dict>
   <key>aliases</key><array><string>alias_a</string><string>alias_b</string></array>
   <key>spriteOffset</key><string>{1.5,-2}</string>
   <key>spriteSize</key><string>{10,20}</string>
   <key>spriteSourceSize</key><string>{14,26}</string>
   <key>textureRect</key><string>{{3,4},{10,20}}</string>
   <key>textureRotated</key><true/>
  </dict>
  <key>broken.png</key><dict><key>textureRect</key><string>{{1,2},{3}}</string></dict>
 </dict>
 <key>metadata</key><dict>
  <key>format</key><integer>3</integer>
  <key>textureFileName</key><string>missing_sheet.png</string>
 </dict>
</dict></plist>)";

TEST_F(SpriteSheetTest, AliasesShareTheFrameAndAMissingTextureKeepsThePath) {
    // Must come before write(), which puts its files into this folder.
    std::string root = tempRoot();
    write("own.plist", kOwnSheet);
    cache->addSpriteFramesWithFile("own.plist");
    eng::SpriteFrame* a = cache->getSpriteFrameByName("a.png");
    expectFrame(a, {3, 4, 10, 20}, true, {1.5f, -2}, {14, 26}, "a.png");
    // The aliases lead to the same object, not to copies, so the pointers themselves are compared.
    EXPECT_EQ(cache->getSpriteFrameByName("alias_a"), a);
    EXPECT_EQ(cache->getSpriteFrameByName("alias_b"), a);
    // A missing picture does not cost the frame. The texture is null, and the path, resolved
    // beside the plist, remains to tell which picture was meant.
    EXPECT_EQ(a->getTexture(), nullptr);
    EXPECT_EQ(a->getTexturePath(), root + "/missing_sheet.png");
    // The malformed frame is dropped and logged by name, while a.png in the same sheet is still
    // read.
    EXPECT_EQ(cache->getSpriteFrameByName("broken.png"), nullptr);
    EXPECT_TRUE(eng::LogRecord::contains("broken.png"));
}

TEST_F(SpriteSheetTest, Formats0And1AreReadToo) {
    tempRoot();
    // Format 0 gives each number a key of its own, while format 1 below packs them into brace
    // strings. Neither sheet states a rotation, so false is expected, and neither names a texture
    // or has a picture beside it.
    write("f0.plist", R"(<plist><dict><key>frames</key><dict><key>z.png</key><dict>
      <key>x</key><real>1</real><key>y</key><real>2</real><key>width</key><real>3</real>
      <key>height</key><real>4</real><key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>
      <key>originalWidth</key><integer>5</integer><key>originalHeight</key><integer>6</integer>
      </dict></dict><key>metadata</key><dict><key>format</key><integer>0</integer></dict></dict></plist>)");
    write("f1.plist", R"(<plist><dict><key>frames</key><dict><key>y.png</key><dict>
      <key>frame</key><string>{{7,8},{9,10}}</string><key>offset</key><string>{0,0}</string>
      <key>sourceSize</key><string>{9,10}</string>
      </dict></dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>)");
    cache->addSpriteFramesWithFile("f0.plist");
    cache->addSpriteFramesWithFile("f1.plist");
    expectFrame(cache->getSpriteFrameByName("z.png"), {1, 2, 3, 4}, false, {0.5f, -1}, {5, 6}, "format 0");
    expectFrame(cache->getSpriteFrameByName("y.png"), {7, 8, 9, 10}, false, {0, 0}, {9, 10}, "format 1");
}

TEST_F(SpriteSheetTest, MissingOrUnreadableSheetsLogOneLineAndAddNothing) {
    tempRoot();
    write("garbage.plist", "<plist><dict><key>frames</key>");
    write("format9.plist",
          "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
          "<integer>9</integer></dict></dict></plist>");
    write("noframes.plist", "<plist><array/></plist>");
    // Four ways to fail: no such file, XML that breaks off, a format outside 0 to 3, and a root
    // that is an array rather than a dictionary.
    for (const char* sheet : {"res/shop_icon.plist", "garbage.plist", "format9.plist", "noframes.plist"}) {
        // Cleared on each pass so that the single line counted below belongs to this sheet.
        eng::LogRecord::clear();
        cache->addSpriteFramesWithFile(sheet);
        EXPECT_EQ(eng::LogRecord::lines().size(), 1u) << sheet;
        EXPECT_TRUE(eng::LogRecord::contains(sheet)) << sheet;
        // A failed sheet must not count as loaded.
        EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    }
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteSheetTest, RemovingASheetSparesNamesTakenOverAndKeepsFramesInUse) {
    cache->addSpriteFramesWithFile("free-tex-packer/multipack/sheet-0.plist");
    std::vector<std::string> names =
        cache->getSpriteFrameNamesFromFile("free-tex-packer/multipack/sheet-0.plist");
    ASSERT_GE(names.size(), 2u);
    // The reference keeps the frame alive after the cache lets go of it, which is what the texture
    // checks further down rely on.
    eng::RefPtr<eng::SpriteFrame> inUse = cache->getSpriteFrameByName(names[0]);
    // A frame without a texture is enough here, since only its identity is compared.
    eng::SpriteFrame* mine = eng::SpriteFrame::create(nullptr, "", {0, 0, 1, 1}, false, {}, {1, 1});
    cache->addSpriteFrame(mine, names[1]);  // taken over after the sheet was added

    cache->removeSpriteFramesFromFile("res/res_logo.plist");  // never added: harmless
    cache->removeSpriteFramesFromFile("free-tex-packer/multipack/sheet-0.plist");
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("free-tex-packer/multipack/sheet-0.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName(names[0]), nullptr);
    // Removal goes by more than the name: names[1] now leads to another frame than the one the
    // sheet brought, so it stays.
    EXPECT_EQ(cache->getSpriteFrameByName(names[1]), mine);
    // The held frame in turn keeps its texture usable after the sheet has gone.
    ASSERT_NE(inUse->getTexture(), nullptr);
    EXPECT_EQ(inUse->getTexture()->getPixelsWide(), 298);

    // The replacement was the last entry left, so removing it brings the count to zero.
    cache->removeSpriteFrameByName(names[1]);
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    cache->addSpriteFramesWithFile("free-tex-packer/multipack/sheet-0.plist");  // loads again
    // Removal also cleared the loaded mark; otherwise the second load would be skipped. Every name
    // is back, including the one that had been taken over.
    EXPECT_EQ(cache->getSpriteFrameCount(), names.size());
}

TEST_F(SpriteSheetTest, TextureCacheSharesByFullPathAndForgetsOnRemoval) {
    auto* textures = eng::TextureCache::getInstance();
    // With this search path the short name and the full path resolve to one file, so both must
    // lead to one cache entry.
    files->setSearchPaths({"free-tex-packer/export"});
    eng::Texture2D* byName = textures->addImage("sheet.png");
    ASSERT_NE(byName, nullptr);
    std::string full = kData + "/free-tex-packer/export/sheet.png";
    EXPECT_EQ(textures->addImage(full), byName);
    EXPECT_EQ(textures->getTextureForKey("sheet.png"), byName);
    EXPECT_EQ(textures->getTextureCount(), 1u);

    // Holds the first texture across its removal, so that its width can still be read further
    // down.
    eng::RefPtr<eng::Texture2D> held = byName;
    // Removing by the short name must drop the entry found under the full path too.
    textures->removeTextureForKey("sheet.png");
    EXPECT_EQ(textures->getTextureForKey(full), nullptr);
    eng::Texture2D* again = textures->addImage("sheet.png");
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(held->getPixelsWide(), 394);
    // Removal by pointer, with no key given, empties the cache again.
    textures->removeTexture(again);
    EXPECT_EQ(textures->getTextureCount(), 0u);

    EXPECT_EQ(textures->addImage("no_such.png"), nullptr);
    EXPECT_EQ(textures->addImage(""), nullptr);
    EXPECT_TRUE(eng::LogRecord::lines().empty());  // missing pictures are silent

    eng::Image image;
    std::vector<unsigned char> px(4, 255);
    ASSERT_TRUE(image.initWithRawData(px.data(), px.size(), 1, 1));
    // A picture made in memory has no path, so the caller chooses the key.
    eng::Texture2D* made = textures->addImage(&image, "made");
    EXPECT_EQ(textures->getTextureForKey("made"), made);
    // Puts a texture from a file beside the one made in memory, so that clearing covers both
    // kinds.
    textures->addImage("sheet.png");
    textures->removeAllTextures();
    EXPECT_EQ(textures->getTextureCount(), 0u);
}

TEST(PropertyListTest, ValuesAndErrors) {
    std::string error;
    // The value 5000000000 does not fit a 32-bit int, hence the check through asDouble(). The
    // string shows that the entity &lt; is decoded.
    eng::Value v = eng::PropertyList::parse(
        "<plist><dict><key>i</key><integer>-3</integer><key>big</key><integer>5000000000</integer>"
        "<key>r</key><real>2.5</real><key>t</key><true/><key>s</key><string>a&lt;b</string>"
        "<key>a</key><array><string>x</string><false/></array></dict></plist>",
        &error);
    ASSERT_EQ(v.getType(), eng::Value::Type::MAP) << error;
    const eng::ValueMap& m = v.asValueMap();
    EXPECT_EQ(m.at("i"), eng::Value(-3));
    EXPECT_EQ(m.at("big").asDouble(), 5000000000.0);
    EXPECT_EQ(m.at("r"), eng::Value(2.5));
    EXPECT_EQ(m.at("t"), eng::Value(true));
    EXPECT_EQ(m.at("s"), eng::Value("a<b"));
    EXPECT_EQ(m.at("a").asValueVector().size(), 2u);

    // In order: no text at all, an element left open, a value without a key, a key without a
    // value, an integer with a letter in it, and an unknown element.
    const char* bad[] = {"",
                         "<plist>",
                         "<plist><dict><string>x</string></dict></plist>",
                         "<plist><dict><key>k</key></dict></plist>",
                         "<plist><integer>x1</integer></plist>",
                         "<plist><blob/></plist>"};
    for (const char* text : bad) {
        EXPECT_TRUE(eng::PropertyList::parse(text, &error).isNull()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // The nesting is balanced and otherwise valid, so the refusal comes from its depth. The limit
    // must therefore stay below 200 levels.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    EXPECT_TRUE(eng::PropertyList::parse("<plist>" + deep + "</plist>", &error).isNull());

    // Braces only group, and the numbers arrive in reading order, so n[3] is 4. The count must
    // match exactly: three numbers fail both when four are wanted and when two are. Infinity is
    // refused although it is a valid float, which keeps it out of the geometry.
    float n[4];
    EXPECT_TRUE(eng::PropertyList::parseNumbers("{{1,2},{3,4}}", n, 4));
    EXPECT_EQ(n[3], 4);
    EXPECT_FALSE(eng::PropertyList::parseNumbers("{{1,2},{3}}", n, 4));
    EXPECT_FALSE(eng::PropertyList::parseNumbers("{1,2,3}", n, 2));
    EXPECT_FALSE(eng::PropertyList::parseNumbers("{1,x}", n, 2));
    EXPECT_FALSE(eng::PropertyList::parseNumbers("{inf,1}", n, 2));
}

}  // namespace
