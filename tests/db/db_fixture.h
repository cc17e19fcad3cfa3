#pragma once

#include "db/connection_settings.h"
#include "db/database.h"
#include "platform/scripted_dialogs.h"
#include "shell/program_state.h"
#include "support/postgres_server.h"

#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

namespace zol::test {

inline std::string providerLabel(const ::testing::TestParamInfo<Provider>& info)
{
    return info.param == Provider::Sqlite ? "SQLite" : "PostgreSQL";
}

// A fresh, empty store database on the provider of the test's parameter, with the program
// state pointing at it: SQLite in a temporary folder, or a new database on the test
// program's own PostgreSQL server.
class StoreDatabaseTest : public ::testing::TestWithParam<Provider> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        state = std::make_unique<ProgramState>(dialogs, UserSettings(folder.filePath(QStringLiteral("config"))));
        state->dataPath = folder.path();
        state->programFolder = folder.path();
        settings.provider = GetParam();
        useFreshDatabase();
        if (HasFatalFailure())
            return;
        state->database = std::make_unique<Database>(dialogs, settings);
        ASSERT_TRUE(db().ConnectDatabase()) << db().lastError().text.toStdString();
    }

    // Points the settings at a new, empty database (the program state's database object is
    // left as it is).
    void useFreshDatabase()
    {
        settings.DBName = QStringLiteral("zt_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        if (GetParam() == Provider::Postgres) {
            PostgresServer& server = PostgresServer::shared();
            ASSERT_TRUE(server.running()) << "PostgreSQL could not be started: " << server.error().toStdString();
            QString why;
            ASSERT_TRUE(server.createDatabase(settings.DBName, &why)) << why.toStdString();
            settings.Server = server.server();
            settings.UserName = server.user();
        } else {
            settings.Server = folder.path();
        }
    }

    // The settings in the per-user store, as start-up reads them.
    void saveSettings()
    {
        UserSettings& store = state->userSettings;
        const QString app = suiteApplication();
        const QString section = QStringLiteral("DATABASE");
        store.save(app, section, QStringLiteral("Provider"), providerName(settings.provider));
        store.save(app, section, QStringLiteral("Server"), settings.Server);
        store.save(app, section, QStringLiteral("DBName"), settings.DBName);
        store.save(app, section, QStringLiteral("UserName"), settings.UserName);
        store.save(app, section, QStringLiteral("Password"), settings.Password);
    }

    // Another program on the same database.
    std::unique_ptr<Database> secondConnection()
    {
        auto other = std::make_unique<Database>(otherDialogs, settings);
        EXPECT_TRUE(other->ConnectDatabase()) << other->lastError().text.toStdString();
        return other;
    }

    Database& db() { return *state->database; }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    ScriptedDialogs otherDialogs;
    ConnectionSettings settings;
    std::unique_ptr<ProgramState> state;
};

} // namespace zol::test
