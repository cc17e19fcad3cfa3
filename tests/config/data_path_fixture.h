#pragma once

#include "config/config_context.h"
#include "config/data_path.h"
#include "platform/scripted_dialogs.h"
#include "platform/user_settings.h"
#include "support/fixture_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zoltest {

// The configuration layer on folders of the test's own: the per-user store, a data folder
// and a station folder that exist, and a path that does not.
struct DataPathFixture : ::testing::Test {
    QTemporaryDir root;
    zol::ScriptedDialogs dialogs;
    zol::UserSettings store{root.filePath(QStringLiteral("config"))};
    zol::ConfigContext state{dialogs, store};
    zol::clsDataPath& dp = state.dataPathObject();
    QString dataFolder = QDir::toNativeSeparators(root.filePath(QStringLiteral("data")));
    QString stationFolder = QDir::toNativeSeparators(root.filePath(QStringLiteral("station")));
    QString missing = QDir::toNativeSeparators(root.filePath(QStringLiteral("missing")));

    void SetUp() override
    {
        QDir().mkpath(dataFolder);
        QDir().mkpath(stationFolder);
        dp.AppLabel = zol::suiteApplication();
    }

    void storeValue(const QString& key, const QString& value)
    {
        ASSERT_TRUE(store.save(zol::suiteApplication(), QStringLiteral("DATABASE"), key, value));
    }
    QString stored(const QString& key, const QString& fallback = QStringLiteral("<absent>")) const
    {
        return store.get(zol::suiteApplication(), QStringLiteral("DATABASE"), key, fallback);
    }
    void touch(const QString& path) { ASSERT_TRUE(writeBytes(path, "x")); }
};

} // namespace zoltest
