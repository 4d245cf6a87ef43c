// Direct host calls: signatures, typed calls, the fallbacks of missing or ill-fitting methods, and natives.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/Log.h"
#include "host/HostMethods.h"
#include "host/MethodSignature.h"
#include "host/NativeMethods.h"

namespace {

using host::HostArgs;
using host::HostMethods;
using host::HostResult;
using host::MethodSignature;

// Both method tables are reached through static functions, so what one test defines would still be
// there for the next one in the same process. Clearing them first lets a test reuse class "a/B"
// and the names "f" and "flag", and lets the recording test expect exactly two calls.
class HostMethodsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogRecord::setEcho(false);
        HostMethods::clear();
        host::NativeMethods::clear();
    }
};

// An argument list is read item by item: "(Ljava/lang/String;II)V" gives one string, which ends at
// its semicolon, and two ints, so three. The refused rows cover a missing result, void as an
// argument, a long, an array, a class other than String, two results and a class name without its
// semicolon.
TEST(MethodSignatureTest, ReadsTheModelledFormsAndRefusesTheOthers) {
    struct Case {
        const char* text;
        bool valid;
        std::size_t arguments;
    };
    const Case cases[] = {
        {"()V", true, 0},
        {"()Z", true, 0},
        {"(Ljava/lang/String;)Z", true, 1},
        {"(Ljava/lang/String;II)V", true, 3},
        {"(Ljava/lang/String;)D", true, 1},
        {"()Ljava/lang/String;", true, 0},
        {"(I)V", true, 1},
        {"", false, 0},
        {"()", false, 0},
        {"(V)V", false, 0},
        {"(J)V", false, 0},
        {"([I)V", false, 0},
        {"(Ljava/lang/Object;)V", false, 0},
        {"()ZZ", false, 0},
        {"(Ljava/lang/String)V", false, 0},
    };
    for (const auto& c : cases) {
        MethodSignature form(c.text);
        EXPECT_EQ(form.isValid(), c.valid) << c.text;
        // The count is compared only for valid forms, so the zeros in the refused rows say nothing
        // about what arguments() returns there.
        if (c.valid) {
            EXPECT_EQ(form.arguments().size(), c.arguments) << c.text;
        }
    }
}

// A string literal has to count as a string argument just as a std::string does, because callers
// pass both. An empty HostResult means "no result" and fits only a V signature.
TEST(MethodSignatureTest, ChecksArgumentKindsAndResultKind) {
    MethodSignature form("(Ljava/lang/String;II)V");
    EXPECT_TRUE(form.accepts({std::string("m"), 1, 2}));
    EXPECT_TRUE(form.accepts({"literal", 1, 2}));
    EXPECT_FALSE(form.accepts({1, 1, 2}));
    EXPECT_FALSE(form.accepts({std::string("m"), 1}));
    EXPECT_TRUE(form.gives(HostResult()));
    EXPECT_FALSE(form.gives(HostResult(true)));
}

TEST_F(HostMethodsTest, TypedCallsReachTheMethodWithTheirArguments) {
    std::string seen;
    HostMethods::define("a/B", "echo", "(Ljava/lang/String;)Ljava/lang/String;", [&](const HostArgs& args) {
        seen = std::get<std::string>(args[0]);
        return HostResult(seen + "!");
    });
    HostMethods::define("a/B", "flag", "()Z", [](const HostArgs&) { return HostResult(true); });
    HostMethods::define("a/B", "real", "(Ljava/lang/String;)D",
                        [](const HostArgs&) { return HostResult(2.5); });
    // The fallbacks here ("", false and 0.0) all differ from the methods' answers, so a call that
    // fell back could not pass for one that got through.
    EXPECT_EQ(HostMethods::callStaticStringMethod("a/B", "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                                  {"hi"}, ""),
              "hi!");
    EXPECT_EQ(seen, "hi");
    EXPECT_TRUE(HostMethods::callStaticBooleanMethod("a/B", "flag", "()Z", {}, false));
    EXPECT_EQ(HostMethods::callStaticDoubleMethod("a/B", "real", "(Ljava/lang/String;)D", {"k"}, 0.0), 2.5);
}

// Where the fallback is false, the defined method would have given true, so the value alone shows
// that it was not used.
TEST_F(HostMethodsTest, MissingOrIllFittingMethodsGiveTheFallbackAndDoNothing) {
    int runs = 0;
    HostMethods::define("a/B", "flag", "()Z", [&](const HostArgs&) {
        ++runs;
        return HostResult(true);
    });
    HostMethods::define("a/B", "wrongKind", "()Z",
                        [&](const HostArgs&) { return HostResult(std::string("x")); });
    // Another class, another name, another signature, a call that asks for another result kind.
    EXPECT_FALSE(HostMethods::callStaticBooleanMethod("a/C", "flag", "()Z", {}, false));
    EXPECT_FALSE(HostMethods::callStaticBooleanMethod("a/B", "flag2", "()Z", {}, false));
    EXPECT_FALSE(HostMethods::callStaticBooleanMethod("a/B", "flag", "(I)Z", {1}, false));
    EXPECT_EQ(HostMethods::callStaticStringMethod("a/B", "flag", "()Z", {}, "fallback"), "fallback");
    // Arguments that do not fit the signature never reach the method.
    EXPECT_TRUE(HostMethods::callStaticBooleanMethod("a/B", "flag", "()Z", {1}, true));
    // The call with a surplus argument has true as its fallback, which is also what the method
    // returns, so only this counter proves that the method did not run. It also shows that asking
    // for a string from a "()Z" method is refused before the method runs.
    EXPECT_EQ(runs, 0);
    // A method whose result is of another kind than its signature says.
    EXPECT_TRUE(HostMethods::callStaticBooleanMethod("a/B", "wrongKind", "()Z", {}, true));
    // A void call has no fallback to give; its return value tells whether a method answered.
    EXPECT_FALSE(HostMethods::callStaticVoidMethod("a/B", "nothing", "()V"));
}

// A definition is identified by class, name and signature together. remove takes out one of them
// and removeClass the rest of its class, while "f" with the same signature in "a/C" has to survive
// both.
TEST_F(HostMethodsTest, DefinitionsAreRefusedForUnmodelledSignaturesAndCanBeRemoved) {
    EXPECT_FALSE(HostMethods::define("a/B", "f", "(J)V", [](const HostArgs&) { return HostResult(); }));
    EXPECT_FALSE(HostMethods::define("a/B", "f", "()V", nullptr));
    ASSERT_TRUE(HostMethods::define("a/B", "f", "()V", [](const HostArgs&) { return HostResult(); }));
    ASSERT_TRUE(HostMethods::define("a/B", "g", "()V", [](const HostArgs&) { return HostResult(); }));
    ASSERT_TRUE(HostMethods::define("a/C", "f", "()V", [](const HostArgs&) { return HostResult(); }));
    HostMethods::remove("a/B", "f", "()V");
    EXPECT_FALSE(HostMethods::exists("a/B", "f", "()V"));
    HostMethods::removeClass("a/B");
    EXPECT_FALSE(HostMethods::exists("a/B", "g", "()V"));
    EXPECT_TRUE(HostMethods::exists("a/C", "f", "()V"));
}

// A call that finds no method is still recorded, with found set to false, so a test can see what
// was asked for. countCalls goes by class and name and takes no signature.
TEST_F(HostMethodsTest, EveryCallIsRecordedWithWhetherAMethodAnswered) {
    HostMethods::define("a/B", "f", "(I)V", [](const HostArgs&) { return HostResult(); });
    HostMethods::callStaticVoidMethod("a/B", "f", "(I)V", {7});
    HostMethods::callStaticVoidMethod("a/B", "missing", "()V");
    auto calls = HostMethods::calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].found);
    EXPECT_EQ(std::get<int>(calls[0].args[0]), 7);
    EXPECT_FALSE(calls[1].found);
    EXPECT_EQ(HostMethods::countCalls("a/B", "f"), 1u);
}

// Natives are checked like host methods: "()Z" is refused at registration because a native returns
// nothing, and an int passed for the string makes the call report false.
TEST_F(HostMethodsTest, NativesMustGiveNoResultAndAreCalledOnlyWhenBound) {
    std::string got;
    EXPECT_FALSE(host::NativeMethods::registerNative("a/B", "n", "()Z", [](const HostArgs&) {}));
    ASSERT_TRUE(host::NativeMethods::registerNative(
        "a/B", "n", "(Ljava/lang/String;)V", [&](const HostArgs& a) { got = std::get<std::string>(a[0]); }));
    EXPECT_TRUE(host::NativeMethods::call("a/B", "n", "(Ljava/lang/String;)V", {"text"}));
    EXPECT_EQ(got, "text");
    EXPECT_FALSE(host::NativeMethods::call("a/B", "n", "(Ljava/lang/String;)V", {1}));
    EXPECT_FALSE(host::NativeMethods::call("a/B", "other", "()V", {}));
}

}  // namespace
