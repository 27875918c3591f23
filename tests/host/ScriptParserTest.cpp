/*
 * Checks that the script parser splits text into commands with typed arguments and line numbers,
 * and that it returns nothing but an error and its line when the text is malformed. The last test
 * joins the parser to quoteForScript, which must undo each other. No scene or plug-in is involved,
 * so these are plain tests without a fixture.
 */
#include "script/ScriptParser.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using wfhost::parseScript;
using wfhost::quoteForScript;

TEST(ScriptParserTest, SplitsCommandsAndTypesTheirArguments) {
    std::string error;
    unsigned line = 0;
    const auto commands = parseScript("createNode transform -n \"a b\";\n// a comment; not a command\n"
                                      "setAttr \".t\" -1 2.5 yes {\"x\", \"y\"}\n  ;last",
                                      error, line);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 3u);
    const auto& create = (*commands)[0];
    EXPECT_EQ(create.name, "createNode");
    EXPECT_EQ(create.line, 1u);
    ASSERT_EQ(create.arguments.length(), 3u);
    EXPECT_EQ(create.arguments.asString(2), MString("a b"));
    const auto& set = (*commands)[1];
    EXPECT_EQ(set.line, 3u);
    EXPECT_EQ(set.arguments.asInt(1), -1);
    EXPECT_EQ(set.arguments.asDouble(2), 2.5);
    MStatus status;
    // A fractional number fails as an int instead of being cut to 2, so the status has to be asked
    // for.
    set.arguments.asInt(2, &status);
    EXPECT_FALSE(status) << "2.5 is no int";
    EXPECT_TRUE(set.arguments.asBool(3));
    // The whole brace list is one argument, the fifth after .t, -1, 2.5 and yes. The call takes
    // its index by reference, hence the variable.
    unsigned index = 4;
    const MStringArray items = set.arguments.asStringArray(index);
    ASSERT_EQ(items.length(), 2u);
    EXPECT_EQ(items[1], MString("y"));
    EXPECT_EQ((*commands)[2].name, "last");
    EXPECT_EQ((*commands)[2].line, 4u);
}

TEST(ScriptParserTest, MalformedScriptsNameTheLine) {
    const std::tuple<const char*, const char*, unsigned> cases[] = {
        {"a;\nb \"open", "unterminated string", 2},
        {"a;\n\nb }", "unexpected '}'", 3},
        {"a {\"x\", y}", "expected a quoted string in { }", 1},
        {"a;\n\"quoted\";", "unexpected '\"'", 2},
    };
    for (const auto& [text, message, where] : cases) {
        std::string error;
        unsigned line = 0;
        EXPECT_FALSE(parseScript(text, error, line)) << text;
        EXPECT_EQ(error, message) << text;
        EXPECT_EQ(line, where) << text;
    }
}

TEST(ScriptParserTest, QuotedTextReadsBackAsItWas) {
    std::mt19937 random(3);
    // Mostly characters with a meaning in scripts, plus a minus, a digit and a dot, which could
    // turn text into a number if the quotes were lost.
    const std::string alphabet = "ab \"\\\n\t;{}-1.";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int trial = 0; trial < 200; ++trial) {
        std::string text;
        // Lengths run from 0 to 11, so empty text is quoted as well.
        for (int i = 0; i < trial % 12; ++i) {
            text += alphabet[pick(random)];
        }
        std::string error;
        unsigned line = 0;
        const auto commands = parseScript("echo " + quoteForScript(text) + ";", error, line);
        // A semicolon that escaped its quotes could split the text into a second command, which
        // the size check catches.
        ASSERT_TRUE(commands && commands->size() == 1) << text << ": " << error;
        EXPECT_EQ((*commands)[0].arguments.asString(0), MString(text.c_str()));
    }
}

} // namespace
