/*
 * Checks the shell's text parsing against tables of cases. GetKeywordValue takes the value that
 * follows a keyword, up to a delimiter. parseCommandLine turns arguments into a start mode, a user
 * code, a data path and help, version or unknown-option fields. hasDesktopSession reads a process
 * environment. Each loop reports the input that failed next to the mismatch.
 */
#include "platform/keyword_value.h"
#include "shell/command_line.h"

#include <gtest/gtest.h>

using namespace zol;

// The cases set the rules. Keywords match case-sensitively, so "path=" finds nothing in a search
// for "PATH=". Trailing blanks are dropped but leading ones are kept ("  JOE"). A keyword with
// nothing after it gives an empty string. The value ends at the next delimiter or at the end of
// the text. The first occurrence wins ("A", not "B").
TEST(GetKeywordValue, FollowsTheSuitesRules)
{
    struct Case {
        const char* text;
        const char* keyword;
        const char* delimiter;
        const char* expected;
    } cases[] = {
        {"SCODE=JOE|PATH=/data", "SCODE=", "|", "JOE"},
        {"SCODE=JOE|PATH=/data", "PATH=", "|", "/data"},
        {"SCODE=|PATH=/data", "SCODE=", "|", ""},
        {"SCODE=JOE  |PATH=x", "SCODE=", "|", "JOE"},
        {"SCODE=  JOE|", "SCODE=", "|", "  JOE"},
        {"PATH=", "PATH=", "|", ""},
        {"path=/x", "PATH=", "|", ""},
        {"[INDEX]7[USER]Shop", "[INDEX]", "[", "7"},
        {"[INDEX]7[USER]Shop  ", "[USER]", "[", "Shop"},
        {"x SCODE=A|SCODE=B", "SCODE=", "|", "A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetKeywordValue(QString::fromLatin1(c.text), QString::fromLatin1(c.keyword),
                                  QString::fromLatin1(c.delimiter)),
                  QString::fromLatin1(c.expected))
            << c.text << " / " << c.keyword;
}

// Only a lone upper-case "E" or "I" picks an unattended mode. A lower-case letter, an extra
// argument or no argument leaves the start interactive.
TEST(CommandLine, ModesAreExactAndCaseSensitive)
{
    struct Case {
        QStringList args;
        StartMode mode;
        const char* user;
        const char* path;
    } cases[] = {
        {{"E"}, StartMode::Export, "", ""},
        {{"I"}, StartMode::Import, "", ""},
        {{"e"}, StartMode::Interactive, "", ""},
        {{"E", "x"}, StartMode::Interactive, "", ""},
        {{}, StartMode::Interactive, "", ""},
        {{"SCODE=MGR|PATH=/srv/store"}, StartMode::Interactive, "MGR", "/srv/store"},
        // The arguments are joined by single blanks, so a path with a blank survives.
        {{"SCODE=MGR|PATH=/srv/my", "store"}, StartMode::Interactive, "MGR", "/srv/my store"},
    };
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.mode, c.mode) << c.args.join(u' ').toStdString();
        EXPECT_EQ(line.userCode, QString::fromLatin1(c.user));
        EXPECT_EQ(line.dataPath, QString::fromLatin1(c.path));
    }
    EXPECT_TRUE(parseCommandLine({QStringLiteral("--help")}).help);
    EXPECT_TRUE(parseCommandLine({QStringLiteral("--version")}).version);
}

// An unknown option is recorded in unknownOption and never moves the start out of interactive
// mode. "-h" counts as help, but a bare "help" is neither help nor unknown. The "store-2" case
// shows that a dash inside a keyword value is not read as an option.
TEST(CommandLine, UnknownOptionsAreAUsageError)
{
    struct Case {
        QStringList args;
        const char* unknown;
        bool help;
    } cases[] = {
        {{"--bogus"}, "--bogus", false},
        {{"E", "-v"}, "-v", false},
        {{"-h"}, "", true},
        {{"--help", "--bogus"}, "--bogus", true},
        {{"help"}, "", false},
        {{"SCODE=MGR|PATH=/srv/store-2"}, "", false},
    };
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.unknownOption, QString::fromLatin1(c.unknown)) << c.args.join(u' ').toStdString();
        EXPECT_EQ(line.help, c.help) << c.args.join(u' ').toStdString();
        EXPECT_EQ(line.mode, StartMode::Interactive) << c.args.join(u' ').toStdString();
    }
}

// Any one of the three variables counts as a session, whatever its value. The message must fit on
// one line, which matches the one-line stderr check for status 2 in the unattended jobs test.
TEST(CommandLine, ADesktopSessionIsADisplayOrAChosenQtPlatform)
{
    QProcessEnvironment none;
    EXPECT_FALSE(hasDesktopSession(none));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(name), QStringLiteral(":0"));
        EXPECT_TRUE(hasDesktopSession(env)) << name;
    }
    EXPECT_FALSE(noDesktopSessionMessage().contains(u'\n'));
}
