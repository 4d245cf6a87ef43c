// Designer files at the edge of the format's limits: deep nesting of long names stays cheap to load and
// gives short error texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"

namespace {

using eng::DesignerLoader;
using eng::Node;

// A chain of `depth` nodes named with `nameBytes` bytes each; the innermost holds `leaves` plain nodes,
// the last of which carries `leafExtra` inside its object.
std::string chainFile(int depth, std::size_t nameBytes, int leaves, const std::string& leafExtra) {
    const std::string name(nameBytes, 'n');
    std::string text = R"({"root":)";
    for (int i = 0; i < depth; ++i) text += R"({"type":"Node","name":")" + name + R"(","children":[)";
    for (int i = 0; i < leaves; ++i) {
        text += i ? "," : "";
        text += R"({"type":"Node")" + std::string(i + 1 == leaves ? leafExtra : "") + "}";
    }
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "}";
}

class DesignerLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogRecord::setEcho(false);
        eng::LogRecord::clear();
    }
    void TearDown() override { eng::AutoreleasePool::getInstance()->clear(); }
};

// 60 levels of 4000-byte names over 19 000 leaves is a 1 MB file; naming every leaf's place with all its
// ancestors' names would take gigabytes.
TEST_F(DesignerLimitsTest, DeepLongNamesOverManyLeavesLoadWithBoundedPlaces) {
    const int depth = 60, leaves = 19000;
    Node* root = DesignerLoader::createNodeFromData(chainFile(depth, 4000, leaves, ""), "deep.csb");
    ASSERT_NE(root, nullptr) << (eng::LogRecord::lines().empty() ? "" : eng::LogRecord::lines().back().text);
    Node* inner = root;
    for (int i = 1; i < depth; ++i) inner = inner->getChildren().at(0);
    EXPECT_EQ(inner->getName().size(), 4000u);
    EXPECT_EQ(inner->getChildrenCount(), static_cast<std::size_t>(leaves));

    eng::LogRecord::clear();
    EXPECT_EQ(
        DesignerLoader::createNodeFromData(chainFile(depth, 4000, 3, R"(,"colour":[1,2,3])"), "deep.csb"),
        nullptr);
    ASSERT_EQ(eng::LogRecord::lines().size(), 1u);
    const std::string& line = eng::LogRecord::lines()[0].text;
    EXPECT_NE(line.find("children[2]: unknown key \"colour\" for type Node"), std::string::npos) << line;
    EXPECT_LT(line.size(), 500u) << "the place is cut to its innermost part";
}

TEST_F(DesignerLimitsTest, CutNamesInPlacesStayWholeCharacters) {
    std::string name;
    for (int i = 0; i < 30; ++i) name += "\xC3\xA9";  // 60 bytes of two-byte characters
    const std::string file = R"({"root":{"type":"Node","name":")" + name + R"(","tag":"x"}})";
    EXPECT_EQ(DesignerLoader::createNodeFromData(file, "utf8.csb"), nullptr);
    ASSERT_EQ(eng::LogRecord::lines().size(), 1u);
    const std::string& line = eng::LogRecord::lines()[0].text;
    EXPECT_NE(line.find("root (" + name.substr(0, 40) + "...).tag: expected an integer"), std::string::npos)
        << line;
}

}  // namespace
