/*
 * Checks CheckNetworkPath, which finds whether the program's data path can be reached and, when it
 * cannot, asks the user what to do through the program state's dialogs. Each test builds a
 * ProgramState over a temporary settings folder and points its data path at a folder that does not
 * exist yet. A hook that runs each time a question is put can create that folder, which shows
 * whether each retry looks again. Two styles are covered: a repeated Yes/No question, and a
 * three-way choice through showSafeDialog when isPointOfSaleProgram recognises the program's file
 * name.
 */
#include "config/data_path.h"
#include "config/network_check.h"
#include "platform/paths.h"
#include "platform/scripted_dialogs.h"
#include "platform/unattended_dialogs.h"
#include "shell/program_state.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace zol;

namespace {

// Scripted answers, with a hook that runs as each question is asked (the n-th, from 1).
struct RetryDialogs : ScriptedDialogs {
    // Called with the 1-based count of questions before the scripted answer is handed back, so a
    // test can change the disk while the question is up.
    std::function<void(int)> onAsk;
    int asked = 0;
    bool askYesNo(const QString& text, const QString& title, MessageIcon icon) override
    {
        ++asked;
        if (onAsk)
            onAsk(asked);
        return ScriptedDialogs::askYesNo(text, title, icon);
    }
};

const QString kQuestion = QStringLiteral("Server not found. Check Server and Network Connections.\r\n Retry?");

struct NetworkCheckTest : ::testing::Test {
    QTemporaryDir root;
    RetryDialogs dialogs;
    // Settings live under the temporary root, so nothing outside it is read or written.
    ProgramState state{dialogs, UserSettings(root.filePath(QStringLiteral("config")))};
    QString share = root.filePath(QStringLiteral("server/vd"));

    void SetUp() override
    {
        // The safe folder is configured under root but never created.
        state.userSettings.save(suiteApplication(), QStringLiteral("FOLDERS"), QStringLiteral("SafeFolder"),
                                root.filePath(QStringLiteral("zolsafe")));
        // SetUp does not create the share; each test decides whether and when it exists.
        state.dataPathObject().DataPath = share;
    }
};

} // namespace

TEST_F(NetworkCheckTest, AReachableDataPathAsksNothing)
{
    ASSERT_TRUE(QDir().mkpath(share));
    // An existing folder gives true with no question, and local mode stays off.
    EXPECT_TRUE(CheckNetworkPath(state));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(state.localMode);
}

TEST_F(NetworkCheckTest, TheQuestionComesBackForEveryYesUntilNo)
{
    // Yes, Yes, No: the same question is put three times, then the check returns false.
    dialogs.queueYesNo(true);
    dialogs.queueYesNo(true);
    dialogs.queueYesNo(false);
    EXPECT_FALSE(CheckNetworkPath(state));
    ASSERT_EQ(dialogs.shown().size(), 3);
    for (const auto& shown : dialogs.shown()) {
        EXPECT_EQ(shown.kind, ScriptedDialogs::Kind::YesNo);
        EXPECT_EQ(shown.text, kQuestion);
        EXPECT_EQ(shown.title, QStringLiteral("Network Error"));
        EXPECT_EQ(shown.icon, MessageIcon::Question);
    }
    EXPECT_FALSE(state.localMode);
}

TEST_F(NetworkCheckTest, EveryRetryLooksAgain)
{
    // The server comes back while the second question is up.
    dialogs.onAsk = [this](int n) {
        if (n == 2)
            QDir().mkpath(share);
    };
    dialogs.queueYesNo(true);
    dialogs.queueYesNo(true);
    EXPECT_TRUE(CheckNetworkPath(state));
    EXPECT_EQ(dialogs.asked, 2);
}

TEST_F(NetworkCheckTest, AMissingSafeFolderAsDataPathTurnsLocalModeOnBeforeAsking)
{
    const QString safe = safeFolder(state.userSettings);
    // The data path is the configured safe folder, which does not exist; local mode is already on
    // when the first question is put.
    state.dataPathObject().DataPath = safe;
    bool localWhenAsked = false;
    dialogs.onAsk = [&](int) { localWhenAsked = state.localMode; };
    EXPECT_FALSE(CheckNetworkPath(state));
    EXPECT_TRUE(localWhenAsked);
    EXPECT_TRUE(state.localMode);
}

TEST_F(NetworkCheckTest, LocalModeAlreadyOnNeedsNoLookup)
{
    // With local mode on the check returns true at once, though the share does not exist.
    state.localMode = true;
    EXPECT_TRUE(CheckNetworkPath(state));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST(NetworkCheckUnattended, NobodyAnswersSoTheCheckEndsAtOnce)
{
    QTemporaryDir root;
    UnattendedDialogs dialogs;
    // UnattendedDialogs records plain strings; one message is logged and the check returns false
    // without waiting for an answer.
    ProgramState state{dialogs, UserSettings(root.filePath(QStringLiteral("config")))};
    state.dataPathObject().DataPath = root.filePath(QStringLiteral("unreachable"));
    EXPECT_FALSE(CheckNetworkPath(state));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().first().startsWith(QStringLiteral("Network Error: Server not found.")));
}

namespace {

// The point-of-sale program: its file name is one of the two configured names.
struct PointOfSaleCheckTest : NetworkCheckTest {
    QStringList choices;        // the dialog's answers, in order
    QStringList texts;          // what the dialog was shown
    std::function<void(int)> onShow;

    void SetUp() override
    {
        NetworkCheckTest::SetUp();
        // Two configured names; the file name "ZOLPOS.EXE" matches the first in another case and
        // with an extension.
        state.userSettings.save(suiteApplication(), programsSection(), QStringLiteral("PointOfSale1"), QStringLiteral("zolpos"));
        state.userSettings.save(suiteApplication(), programsSection(), QStringLiteral("PointOfSale2"), QStringLiteral("zolpos2"));
        state.programFileName = QStringLiteral("ZOLPOS.EXE");
        // Stands in for the three-way dialog: records the text, runs onShow with the 1-based
        // showing count, and returns the next queued choice, or "X" once the queue runs out.
        state.showSafeDialog = [this](const QString& text) {
            texts << text;
            if (onShow)
                onShow(texts.size());
            return texts.size() <= choices.size() ? choices[texts.size() - 1] : QStringLiteral("X");
        };
    }
};

} // namespace

TEST_F(PointOfSaleCheckTest, TheChoicesOfTheDialog)
{
    // "X" ends with false; "L" ends with false and turns local mode on; "R" shows the dialog
    // again, so R, R, X shows it three times, and in the last row the share appears during the
    // second showing so that retry returns true.
    const struct {
        QStringList choices;
        int folderAppearsAt;   // the dialog's showing during which the server comes back; 0: never
        bool result;
        bool localMode;
        int shown;
    } cases[] = {
        {{"X"}, 0, false, false, 1},
        {{"L"}, 0, false, true, 1},
        {{"R", "R", "X"}, 0, false, false, 3},
        {{"R", "L"}, 0, false, true, 2},
        {{"R", "R"}, 2, true, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choices.join(u',').toStdString());
        // Each row starts with no share, local mode off and no recorded texts.
        QDir(share).removeRecursively();
        state.localMode = false;
        texts.clear();
        choices = c.choices;
        // Captures the row by reference; the hook only runs during this row's call.
        onShow = [&](int n) {
            if (n == c.folderAppearsAt)
                QDir().mkpath(share);
        };
        EXPECT_EQ(CheckNetworkPath(state), c.result);
        EXPECT_EQ(state.localMode, c.localMode);
        ASSERT_EQ(texts.size(), c.shown);
        for (const QString& text : texts)
            EXPECT_EQ(text, QStringLiteral("Server not found. Check server and network connections. \r\nMake Sales in "
                                           "LOCAL mode? \r\nOperations that require the network, such as credit "
                                           "cards, will not be available"));
        // The point-of-sale path never also puts the Yes/No question.
        EXPECT_TRUE(dialogs.shown().isEmpty()) << "no Yes/No question as well";
    }
}

TEST_F(PointOfSaleCheckTest, OnlyTheConfiguredNamesInAnyCaseAreThePointOfSaleProgram)
{
    const struct {
        const char* file;
        bool pointOfSale;
    } cases[] = {{"zolpos", true}, {"ZolPos.exe", true}, {"ZOLPOS2", true}, {"zolpayroll", false},
                 {"zolpos3", false}, {"pos", false}};
    for (const auto& c : cases) {
        state.programFileName = QString::fromLatin1(c.file);
        EXPECT_EQ(isPointOfSaleProgram(state), c.pointOfSale) << c.file;
    }
    // By default no name is set: every program keeps the plain question.
    ProgramState fresh{dialogs, UserSettings(root.filePath(QStringLiteral("other-config")))};
    fresh.programFileName = QStringLiteral("zolpos");
    EXPECT_FALSE(isPointOfSaleProgram(fresh));
}

TEST_F(PointOfSaleCheckTest, ThisProgramKeepsThePlainQuestion)
{
    // A name not configured falls back to the Yes/No question, and showSafeDialog is never called.
    state.programFileName = QStringLiteral("zolpayroll");
    dialogs.queueYesNo(false);
    EXPECT_FALSE(CheckNetworkPath(state));
    EXPECT_TRUE(texts.isEmpty());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().text, kQuestion);
}
