// The engine and system logs: formatting, tags, the record's bound and the echo switch.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/Log.h"

namespace {

TEST(LogTest, LinesKeepTagAndFormattedText) {
    eng::LogRecord::setEcho(false);
    eng::LogRecord::clear();
    // The 2 in "%2f" is a minimum width, not a precision, so 1.5 prints with the default six
    // decimals; "1.500000" is already eight characters and gets no padding.
    eng::log("Speed %2f", 1.5);
    eng::systemLog("main", "response code: %ld", 200L);
    const auto& lines = eng::LogRecord::lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].tag, "");
    EXPECT_EQ(lines[0].text, "Speed 1.500000");
    EXPECT_EQ(lines[1].tag, "main");
    EXPECT_EQ(lines[1].text, "response code: 200");
    EXPECT_TRUE(eng::LogRecord::contains("code: 200", "main"));
    // Leaving out the tag does not mean any tag: the same text that is found under "main" is not
    // found here.
    EXPECT_FALSE(eng::LogRecord::contains("code: 200"));
    eng::LogRecord::clear();
    EXPECT_TRUE(eng::LogRecord::snapshot().empty());
}

TEST(LogTest, LongLinesAreKeptWhole) {
    eng::LogRecord::setEcho(false);
    eng::LogRecord::clear();
    // With the "!" the line comes to 100001 characters, so formatting into a smaller fixed buffer
    // would lose the end and fail the comparison.
    std::string big(100000, 'x');
    eng::log("%s!", big.c_str());
    EXPECT_EQ(eng::LogRecord::lines().back().text, big + "!");
}

TEST(LogTest, RecordStaysBoundedAndKeepsTheNewestLines) {
    eng::LogRecord::setEcho(false);
    eng::LogRecord::clear();
    for (int i = 0; i < 50000; ++i) eng::log("line %d", i);
    const auto& lines = eng::LogRecord::lines();
    // 50000 lines overrun the bound, so old ones must go. The lower limit leaves room for dropping
    // them in batches, but not for emptying the record.
    EXPECT_LE(lines.size(), 20000u);
    EXPECT_GE(lines.size(), 10000u);
    EXPECT_EQ(lines.back().text, "line 49999");
}

// Each line on standard error says what it is; a quiet run hides only the ordinary lines.
TEST(LogTest, EchoMarksEachLineAndQuietHidesOnlyOrdinaryOnes) {
    struct Case {
        bool echo;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*write)();
        const char* shown;  // nullptr: nothing reaches standard error
        eng::Severity kept;
    };
    const Case cases[] = {
        {true, [] { eng::log("plain %d", 1); }, "log: plain 1\n", eng::Severity::Info},
        {true, [] { eng::systemLog("main", "tagged"); }, "log: [main] tagged\n", eng::Severity::Info},
        {true, [] { eng::logWarning("kept %s", "aside"); }, "warning: kept aside\n", eng::Severity::Warning},
        {true, [] { eng::logError("cannot %s", "go on"); }, "error: cannot go on\n", eng::Severity::Error},
        {false, [] { eng::log("hidden"); }, nullptr, eng::Severity::Info},
        {false, [] { eng::systemLog("main", "hidden"); }, nullptr, eng::Severity::Info},
        {false, [] { eng::logWarning("still %s", "seen"); }, "warning: still seen\n", eng::Severity::Warning},
        {false, [] { eng::logError("also %s", "seen"); }, "error: also seen\n", eng::Severity::Error},
    };
    for (const Case& c : cases) {
        // Clearing per row is what lets the size check below expect exactly one line.
        eng::LogRecord::clear();
        eng::LogRecord::setEcho(c.echo);
        testing::internal::CaptureStderr();
        c.write();
        // This also ends the capture, which must happen before the next row starts another.
        const std::string err = testing::internal::GetCapturedStderr();
        SCOPED_TRACE(c.shown ? c.shown : "(hidden)");
        // A null pointer must become "" first, since comparing a std::string with null is
        // undefined.
        EXPECT_EQ(err, c.shown ? c.shown : "");
        ASSERT_EQ(eng::LogRecord::lines().size(), 1u) << "the record keeps every line, echoed or not";
        EXPECT_EQ(eng::LogRecord::lines().back().severity, c.kept);
    }
    // The echo switch is static and outlives the test.
    eng::LogRecord::setEcho(false);
}

}  // namespace
