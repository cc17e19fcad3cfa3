#include "payroll/employee_accounts.h"

#include "db/database.h"
#include "db/record_ops.h"
#include "tables/names_table.h"

#include <QSqlQuery>

namespace zol {

namespace {

using namespace names_column;

// The columns read, in column order (so that an update names the changed ones in the order a
// whole-row read would).
QString importColumnList(const Database& db)
{
    const TableDef& def = *db.tableDef(table::Names);
    QList<int> columns;
    for (int c = 0; c < def.columns.size(); ++c) {
        const bool used = c == NameID || c == ARCode || c == BUSINESS || c == LASTNAME || c == MAIL
            || c == FIRSTNAME || c == DELETEFLAG;
        if (used || def.columns[c].type == ColumnType::Decimal)
            columns << c;
    }
    return ColumnNames(db, table::Names, columns);
}

// A key value as a keyed read binds it: the column's blank-padded text, NUL as a blank.
QVariant keyText(const Database& db, int column, const QString& value)
{
    QString text = fixedWidth(value, db.tableDef(table::Names)->columns[column].width);
    text.replace(QChar(u'\0'), QLatin1Char(' '));
    return text;
}

QString condition(const Database& db, int column, const char* op)
{
    return ColumnNames(db, table::Names, {column}) + QLatin1String(op)
        + db.dialect().param(db.tableDef(table::Names)->columns[column]);
}

bool readCurrent(Database& db, QSqlQuery* query, const QVariantList& binds)
{
    db.clearError();
    RecordSet& current = db.recordSet(table::Names);
    if (!query || !db.exec(*query, binds)) {
        current = RecordSet();
        return false;
    }
    current = RecordSet::fromQuery(*query, db.tableDef(table::Names));
    query->finish();
    if (current.isEmpty()) {
        current = RecordSet();
        return false;
    }
    return true;
}

// Every account whose BUSINESS equals the number, in key 5 order: the accounts the walk
// visits first, in one statement.
bool readAccountsOfNumber(Database& db, const QString& employeeNumber)
{
    // The ARCode segment holds the blank code of a cleared buffer, as in the search.
    QSqlQuery* query = db.preparedQuery(QStringLiteral("employee import accounts of a number"), [&] {
        return QStringLiteral("SELECT ") + importColumnList(db) + QStringLiteral(" FROM ")
            + db.tableInfo(table::Names).SqlName + QStringLiteral(" WHERE ") + condition(db, BUSINESS, "=")
            + QStringLiteral(" AND ") + condition(db, ARCode, ">=") + QStringLiteral(" ORDER BY ")
            + ColumnNames(db, table::Names, {BUSINESS, ARCode});
    });
    return readCurrent(db, query, {keyText(db, BUSINESS, employeeNumber), keyText(db, ARCode, QString())});
}

// The walk itself, one row a step; where the accounts equal to the number end without an
// employee's, it goes on to the next row, which may hold the number with other blanks
// (a tab) after it.
bool findByKeyWalk(Database& db, const QString& employeeNumber, const QString& number)
{
    RecordBuffer& names = db.buffer(table::Names);
    ClearNamesBuffer(db);
    names.setText(BUSINESS, employeeNumber);
    bool found = RecordOp(db, table::Names, op::GreaterOrEqual, 5);
    while (found && names.text(BUSINESS).trimmed() == number && !isEmployeeAccount(names))
        found = RecordOp(db, table::Names, op::GetNext, 5);
    return found && names.text(BUSINESS).trimmed() == number;
}

} // namespace

bool isEmployeeAccount(const RecordBuffer& names) { return names.text(MAIL) == QLatin1String("E "); }

bool FindEmployeeAccount(Database& db, const QString& employeeNumber)
{
    // The walk's first steps are the accounts equal to the number, read at once: the usual
    // employee costs one statement. Only where none of them is an employee's does the walk
    // go on by the key.
    const QString number = employeeNumber.left(db.tableDef(table::Names)->columns[BUSINESS].width).trimmed();
    const RecordBuffer& names = db.buffer(table::Names);
    if (readAccountsOfNumber(db, employeeNumber)) {
        for (RecordSet& accounts = db.recordSet(table::Names); !accounts.eof(); accounts.moveNext()) {
            if (!ReadBuffer(db, table::Names) || names.text(BUSINESS).trimmed() != number)
                return false;
            if (isEmployeeAccount(names))
                return true;
        }
    } else if (db.lastError().isSet()) {
        return false;
    }
    return findByKeyWalk(db, employeeNumber, number);
}

bool ReadAccountOfCode(Database& db, const QString& arCode)
{
    QSqlQuery* query = db.preparedQuery(QStringLiteral("employee import account of a code"), [&] {
        return db.dialect().selectOne(importColumnList(db) + QStringLiteral(" FROM ")
                                      + db.tableInfo(table::Names).SqlName + QStringLiteral(" WHERE ")
                                      + condition(db, ARCode, "=") + QStringLiteral(" ORDER BY ")
                                      + ColumnNames(db, table::Names, {ARCode}));
    });
    return readCurrent(db, query, {keyText(db, ARCode, arCode)}) && ReadBuffer(db, table::Names);
}

bool ReadHighestNameId(Database& db, std::int32_t* nameId)
{
    db.clearError();
    const ColumnDef& column = db.tableDef(table::Names)->columns[NameID];
    QSqlQuery* query = db.preparedQuery(QStringLiteral("employee import highest NameID"), [&] {
        const QString name = ColumnNames(db, table::Names, {NameID});
        return db.dialect().selectOne(name + QStringLiteral(" FROM ") + db.tableInfo(table::Names).SqlName
                                      + QStringLiteral(" ORDER BY ") + name + QStringLiteral(" DESC"));
    });
    if (!query || !db.exec(*query, {}))
        return false;
    const bool found = query->next();
    if (found)
        *nameId = std::get<std::int32_t>(RecordBuffer::normalise(column, query->value(0)));
    query->finish();
    return found;
}

} // namespace zol
