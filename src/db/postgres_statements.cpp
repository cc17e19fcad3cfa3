/*
 * Runs row-changing statements straight through libpq, preparing each one once on the server under
 * a generated name and sending its values as text parameters. takes screens a value list for types
 * that can be sent this way. run prepares the statement on the first use of a key, remembers the
 * server's name for it in names_, and then executes it with each value sent as text or as NULL.
 * numberedPlaceholders rewrites "?" marks into the numbered form the server's prepare takes. A
 * failure comes back as a QSqlError shaped like the driver's own, carrying the SQLSTATE when the
 * server gave one.
 */
#include "db/postgres_statements.h"

#include <QSqlError>

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace zol {

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// As the driver reports a failed statement: the server's message with its SQLSTATE, and the
// driver's own words.
QSqlError failure(const QString& what, pg_conn* connection, const PGresult* result)
{
    // With no result there is no SQLSTATE, and the message then comes from the connection alone.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    QString message = QString::fromUtf8(PQerrorMessage(connection));
    if (state)
        message += QLatin1Char('(') + QString::fromLatin1(state) + QLatin1Char(')');
    // The SQLSTATE also goes as the error's native code, which is empty when the server gave none.
    return QSqlError(QStringLiteral("QPSQL: ") + what, message, QSqlError::StatementError,
                     state ? QString::fromLatin1(state) : QString());
}

// In Qt 6 a variant holding a null QString is not itself null, so the string is asked directly: a
// null text goes as SQL NULL, while an empty one goes as ''.
bool isNull(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    default:
        return value.isNull();
    }
}

} // namespace

// A single value of any other type (a date, a bool, bytes) sends the whole list to Qt's driver
// instead. An empty list is taken.
bool PostgresStatements::takes(const QVariantList& values)
{
    for (const QVariant& value : values) {
        switch (value.metaType().id()) {
        case QMetaType::UnknownType:
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Double:
            break;
        default:
            return false;
        }
    }
    return true;
}

bool PostgresStatements::run(const QString& key, const QString& text, const QVariantList& values, qint64& changes,
                             QSqlError& error)
{
    // Set before any failure, so a caller never reads a count left over from an earlier run.
    changes = 0;
    auto named = names_.find(key);
    if (named == names_.end()) {
        // Names are numbered by how many statements are already held: the first is zol_write_1,
        // the next zol_write_2. A failed prepare adds no entry, so its number passes to the next
        // statement.
        const QByteArray name = "zol_write_" + QByteArray::number(qulonglong(names_.size() + 1));
        const QByteArray sql = numberedPlaceholders(text).toUtf8();
        // No parameter types are given, so the server infers each one from its use in the
        // statement.
        const Result prepared(PQprepare(connection_, name.constData(), sql.constData(), 0, nullptr), &PQclear);
        if (!prepared || PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
            error = failure(QStringLiteral("Unable to prepare statement"), connection_, prepared.get());
            return false;
        }
        // Only a successful prepare is remembered, so a failed one is tried again at the next run
        // of the same key.
        named = names_.emplace(key, name).first;
    }
    // Each value spelled as the driver spells it in its literal: a text as it is, a number
    // as QVariant writes it (a double in its shortest exact form).
    std::vector<QByteArray> spelled;
    // Reserved to full size, so pushing never reallocates while params holds pointers into these
    // arrays.
    spelled.reserve(values.size());
    std::vector<const char*> params;
    params.reserve(values.size());
    for (const QVariant& value : values) {
        if (isNull(value)) {
            // A null pointer is how libpq takes SQL NULL.
            params.push_back(nullptr);
            continue;
        }
        // For example, 42 goes as "42" and 2.5 goes as "2.5".
        spelled.push_back(value.toString().toUtf8());
        params.push_back(spelled.back().constData());
    }
    // Null types, lengths and formats with result format 0: every value goes as null-terminated
    // text, and the result comes back as text.
    const Result result(PQexecPrepared(connection_, named->second.constData(), int(params.size()), params.data(),
                                       nullptr, nullptr, 0),
                        &PQclear);
    // A missing result counts as a fatal error.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    // A write that returns rows ends in TUPLES_OK rather than COMMAND_OK, and both count as
    // success.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        error = failure(QStringLiteral("Unable to create query"), connection_, result.get());
        return false;
    }
    // PQcmdTuples gives the count as text, such as "3" for "UPDATE 3". It is empty for a command
    // with no count, which toLongLong reads as 0.
    changes = QByteArray(PQcmdTuples(result.get())).toLongLong();
    return true;
}

QString numberedPlaceholders(const QString& text)
{
    QString out;
    // Leaves room for placeholders growing by a digit or more each.
    out.reserve(text.size() + text.size() / 4);
    // Holds the opening quote character while inside a literal or a quoted name; a null QChar
    // means outside.
    QChar quote;
    int number = 0;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            // The same character closes the quote, so a doubled quote as in 'it''s' closes and
            // reopens at once and keeps the text quoted.
            if (c == quote)
                quote = QChar();
            out += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            // For example, "a=? AND b='?' AND c=?" becomes "a=$1 AND b='?' AND c=$2".
            out += QLatin1Char('$') + QString::number(++number);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace zol
