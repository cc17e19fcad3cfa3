#pragma once

#include "support/qt_printers.h"
#include "db/database.h"
#include "platform/scripted_dialogs.h"
#include "shell/program_state.h"
#include "tables/store_seed.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zol::testing {

// A small SQLite store in a temporary folder, with the per-user settings of its own.
struct StoreFixture : ::testing::Test {
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    ProgramState state{dialogs, UserSettings(root.filePath(QStringLiteral("config")))};
    QString dataFolder = root.filePath(QStringLiteral("data"));
    Provider provider = Provider::Sqlite; // PostgreSQL runs on the test program's own server

    void makeStore(const CompanySeed& company = {});
    // A money column as text with two decimals, in this provider's SQL.
    QString money(const QString& column) const;
    Database& db() { return *state.database; }

    void addEmployee(const char* arCode, const char* number, const char* last, const char* first,
                     std::int64_t balanceCents = 0);
    void addCustomer(const char* arCode, const char* last);
    // A charge sale with the given tenders (type, cents).
    void addCharge(int saleId, const char* arCode, std::initializer_list<std::pair<short, std::int64_t>> tenders,
                   const char* description = "", const char* status = " ", short time = 930,
                   const char* date = "20261201");
    // A payment on account: description "ROA", line 1 with the given description and total.
    void addPaymentOnAccount(int saleId, const char* arCode, std::int64_t cents,
                             const char* lineDescription = "Payment on account");

    // The rows of a table as text, one row a line, the given columns joined by "|".
    QStringList rows(const QString& sql, const QVariantList& binds = {});
    QString file(const QString& name) const;
    QByteArray fileBytes(const QString& name) const;
    void writeIni(const QByteArray& text);
};

} // namespace zol::testing
