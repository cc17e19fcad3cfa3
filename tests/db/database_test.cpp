#include "db_fixture.h"
#include "support/qt_printers.h"

#include <QSqlQuery>

namespace zol::test {

namespace {

struct Binding {
    QVariant value;
    const char* sqliteType;   // what SQLite says it was given
};

} // namespace

// A reused statement binds only the values that differ from its last run; a value that
// merely compares equal (1 and 1.0, a null text and an empty one) is a different binding and
// must reach the database as what it is.
TEST(DatabaseExec, AReusedStatementGetsEachValueAsItIsNotAsItCompares)
{
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    ConnectionSettings settings;
    settings.provider = Provider::Sqlite;
    settings.Server = folder.path();
    settings.DBName = QStringLiteral("exec");
    Database db(dialogs, settings);
    ASSERT_TRUE(db.ConnectDatabase()) << db.lastError().text.toStdString();
    QSqlQuery* query = db.preparedQuery(QStringLiteral("typeof"), [] { return QStringLiteral("SELECT typeof(?), ?"); });
    ASSERT_NE(query, nullptr);

    const QList<Binding> runs = {
        {QStringLiteral("a"), "text"},  {QStringLiteral("a"), "text"}, {QString(), "null"},
        {QStringLiteral(""), "text"},   {QString(), "null"},           {1, "integer"},
        {1.0, "real"},                  {1, "integer"},                {QVariant(), "null"},
        {qlonglong(7), "integer"},      {-0.0, "real"},                {0.0, "real"},
    };
    for (const Binding& run : runs) {
        ASSERT_TRUE(db.exec(*query, {run.value, run.value})) << db.lastError().text.toStdString();
        ASSERT_TRUE(query->next());
        EXPECT_EQ(query->value(0).toString(), QLatin1String(run.sqliteType)) << run.value.toString().toStdString();
        EXPECT_EQ(query->value(1).toString(), run.value.toString());
        query->finish();
    }
}

} // namespace zol::test
