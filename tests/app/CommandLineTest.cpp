// The command line: known options parse, anything else is refused with a message.
#include <gtest/gtest.h>

#include "app/core/CommandLine.h"

using app::ParseCommandLine;

namespace {

// The error is asserted first, since the options mean little after a refusal. A seed that was not
// taken reads as 0 here and fails against 42.
TEST(CommandLineTest, KnownOptionsParse) {
    auto r = ParseCommandLine({"--headless", "--seed", "42", "--data-dir", "/tmp/x", "--frames", "120"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.seed.value_or(0), 42u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.frames, 120);
}

// Covers a missing value, values that are negative, zero or only partly a number, and options that
// exclude each other.
TEST(CommandLineTest, BadLinesAreRefusedWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seed"}, "needs a value"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--frames", "0"}, "--frames"},
        {{"--size", "big"}, "--size"},
        {{"--script", "s.txt", "--screenshot", "x.png"}, "take screenshots from the script"},
        {{"--autoplay", "--script", "s.txt"}, "--script and --autoplay"},
    };
    for (auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        // Only the telling part of the message is compared. An empty error fails here too, so a
        // bad line that is accepted does not pass.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

}  // namespace
