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
    ProgramState state{dialogs, UserSettings(root.filePath(QStringLiteral("config")))};
    QString share = root.filePath(QStringLiteral("server/vd"));

    void SetUp() override
    {
        state.userSettings.save(suiteApplication(), QStringLiteral("FOLDERS"), QStringLiteral("SafeFolder"),
                                root.filePath(QStringLiteral("zolsafe")));
        state.dataPathObject().DataPath = share;
    }
};

} // namespace

TEST_F(NetworkCheckTest, AReachableDataPathAsksNothing)
{
    ASSERT_TRUE(QDir().mkpath(share));
    EXPECT_TRUE(CheckNetworkPath(state));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(state.localMode);
}

TEST_F(NetworkCheckTest, TheQuestionComesBackForEveryYesUntilNo)
{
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
    state.dataPathObject().DataPath = safe;
    bool localWhenAsked = false;
    dialogs.onAsk = [&](int) { localWhenAsked = state.localMode; };
    EXPECT_FALSE(CheckNetworkPath(state));
    EXPECT_TRUE(localWhenAsked);
    EXPECT_TRUE(state.localMode);
}

TEST_F(NetworkCheckTest, LocalModeAlreadyOnNeedsNoLookup)
{
    state.localMode = true;
    EXPECT_TRUE(CheckNetworkPath(state));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST(NetworkCheckUnattended, NobodyAnswersSoTheCheckEndsAtOnce)
{
    QTemporaryDir root;
    UnattendedDialogs dialogs;
    ProgramState state{dialogs, UserSettings(root.filePath(QStringLiteral("config")))};
    state.dataPathObject().DataPath = root.filePath(QStringLiteral("unreachable"));
    EXPECT_FALSE(CheckNetworkPath(state));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().first().startsWith(QStringLiteral("Network Error: Server not found.")));
}
