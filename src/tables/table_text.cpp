/*
 * Turns the literal column and index texts of the table files into a TableDef. describeTable
 * parses each column text with columnFromDefinition and appends the columns in list order. It also
 * keeps the texts so the create and index statements can be built later for any SQL name.
 */
#include "tables/table_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace zol {

std::optional<ColumnDef> columnFromDefinition(const QString& definition,
                                              std::optional<ColumnType> bufferType)
{
    // name, SQL type word, optional "(n" width or precision and ", s" scale
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*(\w+)\s+([A-Za-z]+)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+))?)?)"));
    // For example, "Amount decimal (15,4)," gives the name Amount, the type word decimal, 15 and
    // 4; trailing commas and NOT NULL or DEFAULT parts are ignored.
    const auto match = shape.match(definition);
    if (!match.hasMatch())
        return std::nullopt;

    ColumnDef column;
    column.name = match.captured(1);
    const QString sqlType = match.captured(2).toUpper();
    if (bufferType)
        column.type = *bufferType;
    else if (sqlType == QLatin1String("CHAR"))
        column.type = ColumnType::Char;
    else if (sqlType == QLatin1String("SMALLINT"))
        column.type = ColumnType::SmallInt;
    else if (sqlType == QLatin1String("INTEGER"))
        column.type = ColumnType::Integer;
    else if (sqlType == QLatin1String("DECIMAL"))
        column.type = ColumnType::Decimal;
    else if (sqlType == QLatin1String("REAL"))
        column.type = ColumnType::Real;
    else
        return std::nullopt;
    // A CHAR column needs a width, and a Char buffer type given over another SQL word is rejected.
    if (column.type == ColumnType::Char) {
        if (sqlType != QLatin1String("CHAR") || match.captured(3).isEmpty())
            return std::nullopt;
        column.width = match.captured(3).toInt();
    }
    if (column.type == ColumnType::Decimal)
        column.scale = sqlType == QLatin1String("DECIMAL") ? std::clamp(match.captured(4).toInt(), 0, 4) : 4;
    return column;
}

TableDef namedTable(short number, const char* logicalName, const char* sqlName,
                    const char* title, const char* legacyFile)
{
    TableDef def;
    def.number = number;
    def.logicalName = QString::fromLatin1(logicalName);
    def.sqlName = QString::fromLatin1(sqlName);
    def.title = QString::fromLatin1(title);
    def.legacyFile = QString::fromLatin1(legacyFile);
    return def;
}

IndexDef index(const char* prefix, const char* columnList)
{
    return {QString::fromLatin1(prefix), QString::fromLatin1(columnList)};
}

void describeTable(TableDef& def, std::initializer_list<ColumnText> columns,
                   QList<IndexDef> indexes)
{
    QString definitions;
    for (const ColumnText& text : columns) {
        const QString definition = QString::fromLatin1(text.definition);
        const auto column = columnFromDefinition(definition, text.bufferType);
        Q_ASSERT_X(column, "describeTable", text.definition);
        // In a build without asserts a bad text still adds a default column, so later columns keep
        // their numbers.
        def.columns.append(column.value_or(ColumnDef{}));
        definitions += definition;
    }
    def.createSql = [definitions](const QString& sqlName) {
        return QStringLiteral("Create Table ") + sqlName + QStringLiteral(" ") +
               QStringLiteral("(") + definitions + QStringLiteral(");");
    };
    def.indexes = indexes;
    // Statements are joined with no separator between them, each as prefix, SQL name, a space,
    // then the column list such as "(Poll);".
    def.indexSql = [indexes](const QString& sqlName) {
        QString sql;
        for (const IndexDef& index : indexes)
            sql += index.prefix + sqlName + QStringLiteral(" ") + index.columnList;
        return sql;
    };
}

} // namespace zol
