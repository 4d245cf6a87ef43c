// Designer files: a good file builds its tree with every member applied; broken files give nullptr and a
// log line; the format document's own example builds; a file is parsed once while its bytes stay the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/effects/Armature.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::DesignerLoader;
using eng::Node;
using eng::Rect;
using eng::Size;
using eng::Vec2;
namespace ui = eng::ui;

// Feeds JSON texts and small files to DesignerLoader and checks three results: the node tree or
// timeline it returns, the lines it leaves in the log, and how many parses it took. The log is
// shared by the whole process, so the fixture clears it before each test, and a test that counts
// lines or expects a new message clears it again first. Built trees are examined by walking a
// slash path to a node, or turned into text so that two builds can be compared as strings. The
// parse counter is read once at the start of a caching test and compared with that start
// afterwards.
class DesignerLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogRecord::setEcho(false);
        eng::LogRecord::clear();
        eng::Director::reset();
        // The frame has no texture, only a size of 64x32. This lets the sprite, button and image
        // view of kGoodFile resolve "btn.png" without a picture on disk, and gives the size checks
        // a known number.
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::create(nullptr, "", Rect(0, 0, 64, 32), false, Vec2::ZERO, Size(64, 32)),
            "btn.png");
    }
    void TearDown() override {
        // The cache is a singleton, so "btn.png" would otherwise still be registered for whatever
        // runs next in this process.
        eng::SpriteFrameCache::destroyInstance();
        eng::Director::reset();
    }
    // Finds the text anywhere in any line logged since the last clear. A line left by an earlier
    // step would satisfy it too, so clear the record before the call whose message is wanted.
    static bool logged(const std::string& needle) {
        for (const auto& line : eng::LogRecord::lines()) {
            if (line.text.find(needle) != std::string::npos) return true;
        }
        return false;
    }
    // What a built tree shows, node by node, for comparing two builds.
    static std::string shape(Node* node) {
        // Recursive, with the children in their stored order, so two trees that differ only in
        // sibling order give different texts. Members that belong to one type, such as a label's
        // text or a bar's percent, are not part of it.
        std::ostringstream out;
        const eng::Color3B color = node->getColor();
        // typeid on the dereferenced pointer names the dynamic type, so a Sprite and a plain Node
        // with equal members still differ. The name's spelling depends on the compiler, which is
        // no matter while both texts come from the same process.
        out << typeid(*node).name() << " '" << node->getName() << "' tag " << node->getTag() << " at "
            << node->getPosition().x << ',' << node->getPosition().y << " anchor " << node->getAnchorPoint().x
            << ',' << node->getAnchorPoint().y << " size " << node->getContentSize().width << 'x'
            << node->getContentSize().height << " scale " << node->getScaleX() << ',' << node->getScaleY()
            << " rotation " << node->getRotation() << " z " << node->getLocalZOrder() << " visible "
            << node->isVisible() << " opacity " << int(node->getOpacity()) << " colour " << int(color.r)
            << ',' << int(color.g) << ',' << int(color.b) << " {";
        for (Node* child : node->getChildren()) out << ' ' << shape(child);
        return out.str() + " }";
    }
    // The timeline's counterpart: speed, clips, then each track with its target path and keys.
    // Three value components are written for every key whatever the property, so a stray value in
    // an unused component would show as a difference too.
    static std::string shape(const eng::Timeline* timeline) {
        const eng::TimelineData& data = timeline->getData();
        std::ostringstream out;
        out << data.duration << " frames at " << data.speed;
        for (const eng::AnimationInfo& clip : data.clips)
            out << " clip " << clip.name << ' ' << clip.startIndex << '-' << clip.endIndex;
        for (const eng::TimelineTrack& track : data.tracks) {
            out << " track " << static_cast<int>(track.property) << " of";
            for (const std::string& part : track.path) out << " /" << part;
            for (const eng::KeyFrame& key : track.frames) {
                out << " " << key.frame << (key.step ? " step " : " ") << key.value[0] << ',' << key.value[1]
                    << ',' << key.value[2];
            }
        }
        return out.str();
    }
    // A difference rather than a total, because other tests in the process parse files as well.
    // Clearing the cache does not set the counter back: a test below still counts from its first
    // start after forgetCache.
    static std::uint64_t parsesSince(std::uint64_t start) { return DesignerLoader::getParseCount() - start; }
    // Gives nullptr both when a name on the path is missing and when the node found is not a T, so
    // a check against nullptr also checks the type. An empty path gives the root itself.
    template <class T>
    static T* find(Node* root, const std::string& path) {
        Node* n = root;
        std::stringstream ss(path);
        std::string part;
        while (n && std::getline(ss, part, '/')) {
            // The lookup goes through the ScrollView type so that the view's own getChildByName is
            // used for content placed inside it. "Board/ScrollView_1/item" takes this branch at
            // its last step.
            auto* view = dynamic_cast<ui::ScrollView*>(n);
            n = view ? view->getChildByName(part) : n->getChildByName(part);
        }
        return dynamic_cast<T*>(n);
    }
};

// Two members are odd on purpose and the file still counts as good: a percent of 130, and an
// armature whose data does not exist. The caching test searches this text for the clips array
// character by character, so changing even the spacing there makes that test stop at its first
// assertion.
const char* kGoodFile = R"({
  "version": 1,
  "root": { "type": "Node", "name": "layer", "tag": 3, "size": [1280, 720],
    "children": [
      { "type": "LayerColor", "name": "shade", "color": [0, 0, 0], "opacity": 128, "size": [100, 50] },
      { "type": "Node", "name": "Board", "position": [10, 20], "anchor": [0.5, 0.5], "scale": [-1, 2],
        "rotation": 30, "zOrder": 4, "color": [50, 60, 70], "opacity": 200, "visible": false,
        "userData": "hello",
        "children": [
          { "type": "Sprite", "name": "icon", "spriteFrame": "btn.png" },
          { "type": "Button", "name": "okBtn", "normal": "btn.png", "title": "OK", "enabled": false,
            "children": [ { "type": "Text", "name": "btnTxt", "text": "Go", "fontSize": 30,
                            "textColor": [255, 191, 16, 255], "hAlign": "center" } ] },
          { "type": "ImageView", "name": "image", "spriteFrame": "btn.png", "size": [10, 12] },
          { "type": "LoadingBar", "name": "hpBar", "percent": 130, "direction": "right" },
          { "type": "Panel", "name": "panel", "size": [300, 300], "touchEnabled": true,
            "backgroundColor": [1, 2, 3], "clipping": true },
          { "type": "ListView", "name": "list", "size": [200, 100], "direction": "horizontal", "itemsMargin": 5,
            "children": [ { "type": "Layout", "name": "row", "size": [50, 50] },
                          { "type": "Layout", "name": "row2", "size": [50, 50] } ] },
          { "type": "ScrollView", "name": "ScrollView_1", "size": [100, 100], "innerSize": [100, 400],
            "children": [ { "type": "Node", "name": "item" } ] },
          { "type": "PageView", "name": "pageview", "size": [100, 100],
            "children": [ { "type": "Layout", "name": "panel" } ] },
          { "type": "Particle", "name": "fx", "totalParticles": 50, "emissionRate": 10, "life": 1.5,
            "gravity": [0, -100], "startColor": [255, 0, 0, 255], "additive": true },
          { "type": "Armature", "name": "hero", "armature": "no_such_data" }
        ] }
    ] },
  "timeline": { "duration": 50, "clips": [ { "name": "in", "start": 0, "end": 20 } ] }
})";

TEST_F(DesignerLoaderTest, GoodFileBuildsTheTreeWithItsMembers) {
    Node* root = DesignerLoader::createNodeFromData(std::string(kGoodFile), "good.csb");
    // The last log line says why the build failed. The empty check comes first because back() on
    // an empty list is undefined.
    ASSERT_NE(root, nullptr) << (eng::LogRecord::lines().empty() ? "" : eng::LogRecord::lines().back().text);
    EXPECT_EQ(root->getName(), "layer");
    EXPECT_EQ(root->getTag(), 3);
    EXPECT_EQ(root->getContentSize(), Size(1280, 720));

    auto* shade = find<eng::LayerColor>(root, "shade");
    ASSERT_NE(shade, nullptr);
    // Colour and opacity are separate members in the file and meet here: [0, 0, 0] with opacity
    // 128 becomes one colour with alpha 128.
    EXPECT_EQ(shade->getColor4B(), Color4B(0, 0, 0, 128));
    EXPECT_EQ(shade->getContentSize(), Size(100, 50));

    Node* board = root->getChildByName("Board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getPosition(), Vec2(10, 20));
    EXPECT_EQ(board->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // A negative scale must come through with its sign, since it mirrors the node.
    EXPECT_EQ(board->getScaleX(), -1);
    EXPECT_EQ(board->getScaleY(), 2);
    EXPECT_EQ(board->getRotation(), 30);
    EXPECT_EQ(board->getLocalZOrder(), 4);
    EXPECT_EQ(board->getColor(), Color3B(50, 60, 70));
    EXPECT_EQ(board->getOpacity(), 200);
    EXPECT_FALSE(board->isVisible());
    // The file's userData string arrives boxed as the node's user object, not as a bare string.
    auto* data = dynamic_cast<eng::BoxedString*>(board->getUserObject());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getString(), "hello");

    auto* icon = find<eng::Sprite>(root, "Board/icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getContentSize(), Size(64, 32));
    auto* ok = find<ui::Button>(root, "Board/okBtn");
    ASSERT_NE(ok, nullptr);
    // Enabled and touch enabled are separate flags: the file turns off the first, and the second,
    // which it does not mention, stays on.
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(ok->isTouchEnabled());
    EXPECT_EQ(ok->getTitleText(), "OK");
    // The file gives the button no size, so it takes the 64x32 of its normal frame.
    EXPECT_EQ(ok->getContentSize(), Size(64, 32));
    auto* label = find<ui::Text>(root, "Board/okBtn/btnTxt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Go");
    EXPECT_EQ(label->getTextColor(), Color4B(255, 191, 16, 255));
    EXPECT_EQ(label->getTextHorizontalAlignment(), eng::TextHAlignment::CENTER);
    // A text without an area size is as large as its string measured in the default font, here
    // "Go" at size 30.
    EXPECT_EQ(label->getContentSize(), eng::Font::getDefault()->measure("Go", 30));
    auto* image = find<ui::ImageView>(root, "Board/image");
    ASSERT_NE(image, nullptr);
    // A size in the file wins over the frame's 64x32.
    EXPECT_EQ(image->getContentSize(), Size(10, 12));
    auto* bar = find<ui::LoadingBar>(root, "Board/hpBar");
    ASSERT_NE(bar, nullptr);
    // 130 in the file is clamped to 100 and not refused, unlike an opacity of 300, which fails the
    // whole file in the next test.
    EXPECT_EQ(bar->getPercent(), 100);
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);
    auto* panel = find<ui::Layout>(root, "Board/panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_EQ(panel->getBackGroundColor(), Color3B(1, 2, 3));
    // The file gives the panel no anchor; a layout starts at its lower left corner, not at its
    // centre.
    EXPECT_EQ(panel->getAnchorPoint(), Vec2::ZERO);
    auto* list = find<ui::ListView>(root, "Board/list");
    ASSERT_NE(list, nullptr);
    // Fatal when it fails, because the second item is read two lines further down.
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getDirection(), ui::ScrollView::Direction::HORIZONTAL);
    // Along the list: the first row's width 50 plus the margin 5 is 55. Across it: a row 50 high
    // centred in a list 100 high starts at (100 - 50) / 2 = 25.
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(55, 25));
    auto* scroll = find<ui::ScrollView>(root, "Board/ScrollView_1");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(100, 400));
    EXPECT_NE(find<Node>(root, "Board/ScrollView_1/item"), nullptr);
    auto* pageView = find<ui::PageView>(root, "Board/pageview");
    ASSERT_NE(pageView, nullptr);
    EXPECT_EQ(pageView->getPages().size(), 1u);
    auto* fx = find<eng::ParticleSystemQuad>(root, "Board/fx");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getTotalParticles(), 50);
    EXPECT_EQ(fx->getEmissionRate(), 10);
    EXPECT_EQ(fx->getLife(), 1.5f);
    EXPECT_EQ(fx->getGravity(), Vec2(0, -100));
    // Colour bytes are scaled to the range 0 to 1, so 255 becomes 1.
    EXPECT_EQ(fx->getStartColor(), eng::Color4F(1, 0, 0, 1));
    EXPECT_TRUE(fx->isBlendAdditive());
    auto* hero = find<eng::Armature>(root, "Board/hero");
    ASSERT_NE(hero, nullptr);
    // Missing armature data does not fail the file: the node is built all the same and the log
    // names the data. The record has not been cleared since SetUp, so the line from the build is
    // still there.
    EXPECT_TRUE(logged("no armature data 'no_such_data'"));

    // Node and timeline come from separate calls on the same text; neither call needs the result
    // of the other.
    eng::Timeline* timeline = DesignerLoader::createTimelineFromData(std::string(kGoodFile), "good.csb");
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getDuration(), 50);
    // The next line dereferences the optional, so a missing clip has to end the test here.
    ASSERT_TRUE(timeline->getAnimationInfo("in").has_value());
    EXPECT_EQ(timeline->getAnimationInfo("in")->endIndex, 20);
}

TEST_F(DesignerLoaderTest, BrokenFilesGiveNothingAndSayWhy) {
    // Each reason is a piece of the expected message, not all of it. Some cases sit right at a
    // border: a clip ending at 11 in a duration of 10, or two keys both at frame 5, which shows
    // that frames must strictly increase. The deep child shows how a place is written: index by
    // index from the root, with a node's name in brackets where it has one. The million brackets
    // check that hostile depth ends in a message and not in an exhausted stack.
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "empty file"},
        {"not JSON", "{\"root\": ", "bad JSON"},
        {"trailing junk", R"({"root": {"type": "Node"}} x)", "bad JSON"},
        {"array at top", "[1, 2]", "expected a JSON object"},
        {"no root", R"({"timeline": {}})", "no \"root\""},
        {"unknown top key", R"({"root": {"type": "Node"}, "extra": 1})", "unknown key \"extra\""},
        {"wrong version", R"({"version": 2, "root": {"type": "Node"}})", "version"},
        {"no type", R"({"root": {"name": "x"}})", "missing \"type\""},
        {"unknown type", R"({"root": {"type": "Widget3D"}})", "unknown type"},
        {"key of another type", R"({"root": {"type": "Node", "text": "hi"}})",
         "unknown key \"text\" for type Node"},
        {"misspelt key", R"({"root": {"type": "Node", "colour": [1, 2, 3]}})", "unknown key \"colour\""},
        {"wrong kind", R"({"root": {"type": "Node", "name": 5}})", "expected a string"},
        {"short pair", R"({"root": {"type": "Node", "position": [1]}})", "expected an array of 2"},
        {"negative size", R"({"root": {"type": "Node", "size": [-1, 5]}})", "out of range"},
        {"huge position", R"({"root": {"type": "Node", "position": [1e9, 0]}})", "out of range"},
        {"opacity 300", R"({"root": {"type": "Node", "opacity": 300}})", "out of range"},
        {"fractional tag", R"({"root": {"type": "Node", "tag": 1.5}})", "expected an integer"},
        {"zero font size", R"({"root": {"type": "Text", "fontSize": 0}})", "font size"},
        {"text with size", R"({"root": {"type": "Text", "size": [1, 1]}})", "areaSize"},
        {"two pictures", R"({"root": {"type": "Sprite", "spriteFrame": "a", "image": "b"}})", "not both"},
        {"too many particles", R"({"root": {"type": "Particle", "totalParticles": 100001}})", "out of range"},
        {"bad enum", R"({"root": {"type": "Text", "hAlign": "middle"}})", "unknown value \"middle\""},
        {"plain node as item", R"({"root": {"type": "ListView", "children": [{"type": "Node"}]}})",
         "must be widgets"},
        {"bad gravity", R"({"root": {"type": "ListView", "gravity": "top"}})", "gravity"},
        {"children not array", R"({"root": {"type": "Node", "children": {}}})", "expected an array"},
        {"bad child deep down", R"({"root": {"type": "Node", "children": [{"type": "Node", "name": "a",
            "children": [{"type": "Node", "tag": "x"}]}]}})",
         "root/children[0] (a)/children[0].tag"},
        {"clip past the end", R"({"root": {"type": "Node"}, "timeline": {"duration": 10,
            "clips": [{"name": "in", "start": 0, "end": 11}]}})",
         "timeline.clips[0].end"},
        {"clip ends before start", R"({"root": {"type": "Node"}, "timeline": {"duration": 10,
            "clips": [{"name": "in", "start": 5, "end": 4}]}})",
         "out of range"},
        {"clip twice", R"({"root": {"type": "Node"}, "timeline": {"duration": 10,
            "clips": [{"name": "in", "start": 0, "end": 1}, {"name": "in", "start": 2, "end": 3}]}})",
         "twice"},
        {"huge duration", R"({"root": {"type": "Node"}, "timeline": {"duration": 2000000000}})",
         "out of range"},
        {"frames out of order", R"({"root": {"type": "Node"}, "timeline": {"duration": 10, "tracks": [
            {"property": "opacity", "frames": [{"frame": 5, "value": 1}, {"frame": 5, "value": 2}]}]}})",
         "increasing"},
        {"unknown property", R"({"root": {"type": "Node"}, "timeline": {"duration": 10, "tracks": [
            {"property": "skin", "frames": [{"frame": 0, "value": 1}]}]}})",
         "unknown property"},
        {"no frames", R"({"root": {"type": "Node"}, "timeline": {"duration": 10, "tracks": [
            {"property": "visible", "frames": []}]}})",
         "non-empty"},
        {"nested too deeply", std::string(), "nested too deeply"},
        {"JSON nested a million deep", std::string(1000000, '[') + std::string(1000000, ']'),
         "expected a JSON object"},
    };
    // 70 nodes inside one another with a leaf in the innermost, 71 levels in all, each closed by
    // its own "]}". The chain of 60 nodes with leaves in designer_limits_test.cpp loads, so the
    // limit on nesting lies between the two.
    std::string deep = R"({"root": )";
    for (int i = 0; i < 70; ++i) deep += R"({"type": "Node", "children": [)";
    deep += R"({"type": "Node"})";
    for (int i = 0; i < 70; ++i) deep += "]}";
    deep += "}";
    for (Case& c : cases) {
        // The table entry holds an empty string until here and is found by its name. If the two
        // names drift apart, the case is fed no bytes and logs "empty file" instead of its reason.
        if (std::string(c.what) == "nested too deeply") c.bytes = deep;
        // Without this, a message from an earlier case could stand in for this one; "out of range"
        // alone is the reason of several.
        eng::LogRecord::clear();
        EXPECT_EQ(DesignerLoader::createNodeFromData(c.bytes, "bad.csb"), nullptr) << c.what;
        EXPECT_TRUE(logged(std::string("DesignerLoader: bad.csb: ")) && logged(c.reason))
            << c.what << ": "
            << (eng::LogRecord::lines().empty() ? "(no log)" : eng::LogRecord::lines().back().text);
        // A fault in either half refuses both: a bad clip also costs the node, and a bad node also
        // costs the timeline. The file without a root is the one case not held to this.
        if (std::string(c.reason) != "no \"root\"") {
            EXPECT_EQ(DesignerLoader::createTimelineFromData(c.bytes, "bad.csb"), nullptr) << c.what;
        }
    }
}

TEST_F(DesignerLoaderTest, FilesAreReadThroughFileUtilsAndAMissingTimelineIsEmpty) {
    std::string root = ::testing::TempDir() + "designer_loader_test";
    std::string cos = root + "/cos";
    std::filesystem::create_directories(cos);
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before the loader reads it.
    std::ofstream(cos + "/hud.csb") << R"({"root": {"type": "Node", "name": "hud"}})";
    eng::FileUtils::getInstance()->setResourceRoot(root);
    // No "res" folder is created under the root, so the bare name "hud.csb" is found only by going
    // on to the second search path.
    eng::FileUtils::getInstance()->setSearchPaths({"res", "cos"});

    Node* hud = DesignerLoader::createNode("hud.csb");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getName(), "hud");
    eng::Timeline* timeline = DesignerLoader::createTimeline("hud.csb");
    ASSERT_NE(timeline, nullptr);
    // A file without a timeline gives an empty one of duration 0, while a missing file gives
    // nullptr, as checked at the end. Callers can tell the two apart.
    EXPECT_EQ(timeline->getDuration(), 0);
    EXPECT_TRUE(timeline->getAnimationInfos().empty());

    eng::LogRecord::clear();
    EXPECT_EQ(DesignerLoader::createNode("cos/missing.csb"), nullptr);
    EXPECT_TRUE(logged("cos/missing.csb: file missing or empty"));
    EXPECT_EQ(DesignerLoader::createTimeline("cos/missing.csb"), nullptr);
}

TEST_F(DesignerLoaderTest, TheFormatDocumentsExampleBuilds) {
    std::ifstream doc(std::string(DEADHOLM_SOURCE_DIR) + "/docs/designer-format.md");
    ASSERT_TRUE(doc.good());
    std::stringstream text;
    text << doc.rdbuf();
    std::string all = text.str();
    // The heading is found first so that the JSON taken is the block after it, not some earlier
    // snippet of the document.
    std::size_t section = all.find("## A complete example");
    ASSERT_NE(section, std::string::npos);
    std::size_t start = all.find("```json\n", section);
    // 8 is the length of the opening fence with its line break (3 + 4 + 1). The search for the
    // closing fence starts behind it, or it would find the opening one again.
    std::size_t end = all.find("```", start + 8);
    ASSERT_NE(start, std::string::npos);
    std::string json = all.substr(start + 8, end - start - 8);

    Node* root = DesignerLoader::createNodeFromData(json, "example.csb");
    ASSERT_NE(root, nullptr) << (eng::LogRecord::lines().empty() ? "" : eng::LogRecord::lines().back().text);
    // These names are those of the document's example, so an edit to that example has to be
    // followed here.
    EXPECT_NE(find<ui::Button>(root, "Board/closeBtn"), nullptr);
    EXPECT_NE(find<ui::Text>(root, "Board/closeBtn/btnTxt"), nullptr);
    auto* list = find<ui::ListView>(root, "Board/list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 1u);
    EXPECT_NE(list->getItem(0)->getChildByName("buyBtn"), nullptr);
    eng::Timeline* timeline = DesignerLoader::createTimelineFromData(json, "example.csb");
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->IsAnimationInfoExists("in"));
    EXPECT_TRUE(timeline->IsAnimationInfoExists("out"));
}

// The node and the timeline of a file, and its later builds, come from one parse and show what a parse of
// their own would; other bytes under the name are parsed again, broken bytes at every call.
TEST_F(DesignerLoaderTest, AFileIsParsedOnceWhileItsBytesStayTheSame) {
    std::string file = kGoodFile;
    const std::string clips = R"("clips": [ { "name": "in", "start": 0, "end": 20 } ])";
    // Stops the test before the insert below, which would compute its position from npos if the
    // text were not found.
    ASSERT_NE(file.find(clips), std::string::npos);
    // Goes in right behind the clips array, which makes "tracks" its sibling in the timeline
    // object. The good file has no tracks of its own; with these two keys, one of them a step, the
    // timeline texts compare key frames as well.
    file.insert(file.find(clips) + clips.size(),
                R"(, "tracks": [ { "path": "Board/icon", "property": "position",
        "frames": [ { "frame": 0, "value": [1, 2] }, { "frame": 10, "value": [3, 4], "tween": "step" } ] } ])");
    // The same bytes for the overload that takes a vector; the cache must see them as equal to the
    // string's.
    const std::vector<unsigned char> bytes(file.begin(), file.end());
    // The first build must be a real parse whatever earlier tests have loaded under this name.
    DesignerLoader::forgetCache();
    const std::uint64_t start = DesignerLoader::getParseCount();

    Node* node = DesignerLoader::createNodeFromData(file, "good.csb");
    eng::Timeline* timeline = DesignerLoader::createTimelineFromData(file, "good.csb");
    Node* nodeAgain = DesignerLoader::createNodeFromData(bytes, "good.csb");
    eng::Timeline* timelineAgain = DesignerLoader::createTimelineFromData(bytes, "good.csb");
    // Four builds, through both overloads and for both halves of the file, cost a single parse.
    EXPECT_EQ(parsesSince(start), 1u);
    ASSERT_TRUE(node && timeline && nodeAgain && timelineAgain);
    // What is shared is the parsed file, not the objects: every call builds a new tree, since a
    // node can have only one parent and callers change what they get.
    EXPECT_NE(node, nodeAgain);
    EXPECT_NE(timeline, timelineAgain);
    EXPECT_EQ(shape(nodeAgain), shape(node));
    EXPECT_EQ(shape(timelineAgain), shape(timeline));
    EXPECT_EQ(timeline->getData().tracks.size(), 1u);

    DesignerLoader::forgetCache();
    Node* fresh = DesignerLoader::createNodeFromData(file, "good.csb");
    eng::Timeline* freshTimeline = DesignerLoader::createTimelineFromData(file, "good.csb");
    EXPECT_EQ(parsesSince(start), 2u) << "nothing is kept after forgetCache";
    ASSERT_TRUE(fresh && freshTimeline);
    // The builds from the kept parse are held against one parsed afresh, so a cached parse altered
    // by an earlier build would show here.
    EXPECT_EQ(shape(fresh), shape(node));
    EXPECT_EQ(shape(freshTimeline), shape(timeline));

    Node* other =
        DesignerLoader::createNodeFromData(std::string(R"({"root": {"type": "Sprite"}})"), "good.csb");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(dynamic_cast<eng::Sprite*>(other), nullptr);
    EXPECT_EQ(parsesSince(start), 3u) << "other bytes under the name are parsed";
    // The sprite file has taken the place of the first one, as a name keeps one set of bytes at a
    // time. Going back to the old bytes therefore costs a fourth parse.
    Node* back = DesignerLoader::createNodeFromData(file, "good.csb");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(shape(back), shape(node));
    EXPECT_EQ(parsesSince(start), 4u) << "the first bytes were replaced under the name";

    // Failures are not kept. Each round makes two calls and each parses again: 4 + 2 * 1 = 6 after
    // the first round, 4 + 2 * 2 = 8 after the second. Each call also logs its own line, hence two
    // lines per round.
    for (std::uint64_t call = 1; call <= 2; ++call) {
        eng::LogRecord::clear();
        EXPECT_EQ(DesignerLoader::createNodeFromData(std::string(R"({"root": )"), "good.csb"), nullptr);
        EXPECT_EQ(DesignerLoader::createTimelineFromData(std::string(R"({"root": )"), "good.csb"), nullptr);
        EXPECT_EQ(parsesSince(start), 4u + 2u * call) << "call " << call;
        EXPECT_EQ(eng::LogRecord::lines().size(), 2u) << "call " << call;
        EXPECT_TRUE(logged("DesignerLoader: good.csb: bad JSON")) << "call " << call;
    }
}

// Files read through FileUtils are kept by their resolved path: one name in two resource roots is two
// files, and a file written anew is parsed again.
TEST_F(DesignerLoaderTest, FilesAreKeptByTheirPathAndParsedAgainWhenWrittenAnew) {
    const std::string base = ::testing::TempDir() + "designer_loader_paths";
    // Writes cos/hud.csb under the given root, replacing any file already there; the node's name
    // tells afterwards which version was built. The file is closed when the statement ends, before
    // any read.
    auto write = [&](const std::string& root, const std::string& name) {
        std::filesystem::create_directories(base + "/" + root + "/cos");
        std::ofstream(base + "/" + root + "/cos/hud.csb")
            << R"({"root": {"type": "Node", "name": ")" << name << R"("}, "timeline": {"duration": 5}})";
    };
    write("one", "first");
    write("two", "second");
    eng::FileUtils::getInstance()->setSearchPaths({"cos"});
    DesignerLoader::forgetCache();
    const std::uint64_t start = DesignerLoader::getParseCount();
    // Traced through: "one" is parsed (1), "two" has another path (2), and "one" again is still
    // kept (2), so switching roots drops nothing. Rewriting "one" costs a parse (3) and leaves
    // "two" kept (3). "first" and "third" are equally long, so the rewritten file has the same
    // size and a comparison by size alone would miss the change.
    struct Case {
        const char* root;
        const char* rewriteAs;  // written anew before the build, or nullptr
        const char* name;
        std::uint64_t parses;  // in all, after the node and the timeline are built
    } cases[] = {
        {"one", nullptr, "first", 1}, {"two", nullptr, "second", 2}, {"one", nullptr, "first", 2},
        {"one", "third", "third", 3}, {"two", nullptr, "second", 3},
    };
    for (const Case& c : cases) {
        if (c.rewriteAs) write(c.root, c.rewriteAs);
        // The name asked for stays "hud.csb" in every case; the root alone decides which file it
        // resolves to.
        eng::FileUtils::getInstance()->setResourceRoot(base + "/" + c.root);
        Node* hud = DesignerLoader::createNode("hud.csb");
        eng::Timeline* timeline = DesignerLoader::createTimeline("hud.csb");
        ASSERT_TRUE(hud && timeline) << c.root << " " << c.name;
        EXPECT_EQ(hud->getName(), c.name);
        EXPECT_EQ(timeline->getDuration(), 5);
        // Checked after both builds, so a timeline that needed a parse of its own would already be
        // one too many.
        EXPECT_EQ(parsesSince(start), c.parses) << c.root << " " << c.name;
    }
    std::filesystem::remove_all(base);
}

}  // namespace
