// The engine and system logs: formatting, tags, the record's bound and the echo switch.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/Log.h"

namespace {

// Sends lines through log and systemLog and reads them back from LogRecord, whose static state is
// shared by all the tests. The tests that inspect the record therefore clear it first, and each
// test sets the echo switch itself.
TEST(LogTest, LinesKeepTagAndFormattedText) {
    eng::LogRecord::setEcho(false);
    eng::LogRecord::clear();
    eng::log("Speed %2f", 1.5);
    eng::systemLog("main", "response code: %ld", 200L);
    const auto& lines = eng::LogRecord::lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].tag, "");
    // In %2f the 2 is a minimum width, not a precision, so the default six decimals are printed.
    EXPECT_EQ(lines[0].text, "Speed 1.500000");
    EXPECT_EQ(lines[1].tag, "main");
    EXPECT_EQ(lines[1].text, "response code: 200");
    EXPECT_TRUE(eng::LogRecord::contains("code: 200", "main"));
    // Without a tag the search does not match the line tagged main, although its text fits.
    EXPECT_FALSE(eng::LogRecord::contains("code: 200"));
    eng::LogRecord::clear();
    EXPECT_TRUE(eng::LogRecord::snapshot().empty());
}

TEST(LogTest, LongLinesAreKeptWhole) {
    eng::LogRecord::setEcho(false);
    eng::LogRecord::clear();
    std::string big(100000, 'x');
    eng::log("%s!", big.c_str());
    EXPECT_EQ(eng::LogRecord::lines().back().text, big + "!");
}

TEST(LogTest, RecordStaysBoundedAndKeepsTheNewestLines) {
    eng::LogRecord::setEcho(false);
    eng::LogRecord::clear();
    for (int i = 0; i < 50000; ++i) eng::log("line %d", i);
    const auto& lines = eng::LogRecord::lines();
    // The exact count is left open between the two limits, so old lines may be dropped in blocks.
    EXPECT_LE(lines.size(), 20000u);
    EXPECT_GE(lines.size(), 10000u);
    EXPECT_EQ(lines.back().text, "line 49999");
}

TEST(LogTest, EchoGoesToStandardErrorOnlyWhenOn) {
    eng::LogRecord::setEcho(true);
    testing::internal::CaptureStderr();
    eng::log("visible %d", 1);
    eng::systemLog("main", "tagged");
    eng::LogRecord::setEcho(false);
    // The capture is still running here, so the missing text shows that the switch worked.
    eng::log("hidden");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("visible 1\n"), std::string::npos);
    EXPECT_NE(err.find("main"), std::string::npos);
    EXPECT_NE(err.find("tagged"), std::string::npos);
    EXPECT_EQ(err.find("hidden"), std::string::npos);
}

}  // namespace
