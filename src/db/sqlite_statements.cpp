#include "db/sqlite_statements.h"

#include <QSqlError>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace zol {

namespace {

// A value bound as Qt's SQLite driver binds it: NULL for an empty variant and for a null
// text or byte array; whole numbers and doubles as such; every other value as its text.
// Text is bound without a copy: `keep` holds its bytes until the statement has run.
int bindValue(sqlite3_stmt* statement, int index, const QVariant& value, std::vector<QByteArray>& keep)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(statement, index);
    case QMetaType::Bool:
    case QMetaType::Int:
        return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
        if (bytes.isNull())
            return sqlite3_bind_null(statement, index);
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    }
    case QMetaType::QString:
        if (static_cast<const QString*>(value.constData())->isNull())
            return sqlite3_bind_null(statement, index);
        break;
    default:
        if (value.isNull())
            return sqlite3_bind_null(statement, index);
        break;
    }
    const QByteArray& text = keep.emplace_back(value.toString().toUtf8());
    return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_STATIC);
}

// The current row of a statement, each value read when asked for, as Qt's driver reads it:
// whole numbers as 64-bit integers, doubles, blobs as bytes, NULL as a null text, and text
// through SQLite's own UTF-16 conversion.
class SqliteRow final : public ResultRow {
public:
    explicit SqliteRow(sqlite3_stmt* statement) : statement_(statement) {}
    int count() const override { return sqlite3_column_count(statement_); }
    // As the driver names a column: without double quotes.
    QString name(int index) const override
    {
        return QString::fromUtf8(sqlite3_column_name(statement_, index)).remove(QLatin1Char('"'));
    }
    QVariant value(int index) const override
    {
        switch (sqlite3_column_type(statement_, index)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(statement_, index)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(statement_, index));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement_, index)),
                              sqlite3_column_bytes(statement_, index));
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        default: {
            // Plain ASCII reads the same whichever way it is converted, and reading it as it
            // is stored spares SQLite a conversion of its own; anything else goes through
            // SQLite's UTF-16 conversion, as the driver reads it.
            const auto* bytes = static_cast<const char*>(static_cast<const void*>(sqlite3_column_text(statement_, index)));
            const int size = sqlite3_column_bytes(statement_, index);
            if (std::all_of(bytes, bytes + size, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                return QString::fromLatin1(bytes, size);
            return QString(static_cast<const QChar*>(sqlite3_column_text16(statement_, index)),
                           sqlite3_column_bytes16(statement_, index) / qsizetype(sizeof(QChar)));
        }
        }
    }

private:
    sqlite3_stmt* statement_;
};

} // namespace

SqliteStatements::~SqliteStatements()
{
    for (auto& [key, statement] : statements_)
        sqlite3_finalize(statement);
}

QSqlError SqliteStatements::lastError(const QString& what, int code) const
{
    return QSqlError(what, QString::fromUtf8(sqlite3_errmsg(connection_)), QSqlError::StatementError,
                     QString::number(code));
}

bool SqliteStatements::run(const QString& key, const QString& text, const QVariantList& values, qint64& changes,
                           QSqlError& error)
{
    changes = 0;
    if (!execute(key, text, values, nullptr, error))
        return false;
    changes = sqlite3_changes64(connection_);
    return true;
}

bool SqliteStatements::query(const QString& key, const QString& text, const QVariantList& values,
                             const std::function<bool(const ResultRow&)>& eachRow, QSqlError& error)
{
    return execute(key, text, values, &eachRow, error);
}

bool SqliteStatements::execute(const QString& key, const QString& text, const QVariantList& values,
                               const std::function<bool(const ResultRow&)>* eachRow, QSqlError& error)
{
    sqlite3_stmt*& statement = statements_[key];
    if (!statement) {
        const QByteArray sql = text.toUtf8();
        const int prepared = sqlite3_prepare_v2(connection_, sql.constData(), int(sql.size()), &statement, nullptr);
        if (prepared != SQLITE_OK || !statement) {
            error = lastError(QStringLiteral("Unable to execute statement"), prepared);
            sqlite3_finalize(statement);
            statements_.erase(key);
            return false;
        }
    }
    // A row handler that ran the same statement again would pull it from under this run.
    if (sqlite3_stmt_busy(statement)) {
        error = QSqlError(QStringLiteral("The statement is running already"), QString(), QSqlError::StatementError);
        return false;
    }
    if (sqlite3_bind_parameter_count(statement) != values.size()) {
        error = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return false;
    }
    std::vector<QByteArray> texts;
    texts.reserve(values.size());
    // The statement must not keep pointers into `texts` past this run.
    const auto finish = [&] {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    };
    for (int i = 0; i < values.size(); ++i) {
        if (const int bound = bindValue(statement, i + 1, values[i], texts); bound != SQLITE_OK) {
            error = lastError(QStringLiteral("Unable to bind parameters"), bound);
            finish();
            return false;
        }
    }
    const SqliteRow row(statement);
    int stepped = sqlite3_step(statement);
    while (stepped == SQLITE_ROW) {
        if (eachRow && !(*eachRow)(row)) {
            finish();
            return true;
        }
        stepped = sqlite3_step(statement);
    }
    if (stepped != SQLITE_DONE) {
        error = lastError(QStringLiteral("Unable to fetch row"), stepped);
        finish();
        return false;
    }
    finish();
    return true;
}

} // namespace zol
