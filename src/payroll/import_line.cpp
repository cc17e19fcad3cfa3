/*
 * Parses one line of the payroll employee file into a ParsedImportLine: an employee, a blank, or
 * an unreadable line with its reason. carriedLimit is state shared across the lines of one file.
 * The caller passes the same Currency for every line, in file order, so a five-field line with an
 * empty limit inherits the limit of the last readable line.
 */
#include "payroll/import_line.h"

#include <QStringList>

namespace zol {

namespace {

// Every double quote is removed, not only the enclosing pair.
QString withoutQuotes(QString text)
{
    text.remove(QLatin1Char('"'));
    return text;
}

// Only spaces are dropped, not tabs.
QString withoutLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.mid(i);
}

ParsedImportLine unreadable(const QString& employeeNumber, const QString& reason)
{
    ParsedImportLine result;
    result.kind = ParsedImportLine::Kind::Unreadable;
    // A blank number stays empty so the line reserves no employee.
    if (!employeeNumber.trimmed().isEmpty())
        result.employee.employeeNumber = employeeNumber;
    result.reason = reason;
    return result;
}

} // namespace

ParsedImportLine parseImportLine(const QString& line, Currency& carriedLimit)
{
    QString text = line.trimmed();
    // For example "E1,Doe,John,50," becomes "E1,Doe,John,50" before splitting.
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    // Returns the default Kind::Blank.
    if (text.trimmed().isEmpty())
        return {};

    const QStringList fields = text.split(QLatin1Char(','));
    ImportedEmployee employee;
    // split always yields at least one element, so fields[0] exists. The number is kept untrimmed.
    employee.employeeNumber = fields[0];
    if (employee.employeeNumber.trimmed().isEmpty())
        return unreadable({}, QStringLiteral("no employee number"));
    const auto skip = [&employee](const QString& reason) { return unreadable(employee.employeeNumber, reason); };
    // From here on every skip keeps the employee number, so that employee is not taken for a
    // leaver.
    if (fields.size() < 4)
        return skip(QStringLiteral("fewer than four fields"));

    employee.lastName = withoutQuotes(fields[1]);

    QString limitText;
    // For example "17,Doe,Mary,Ann,25.00" gives the first name "Mary, Ann" and the limit 25.00.
    if (fields.size() == 5) {
        employee.firstName = fields[2].trimmed() + QStringLiteral(", ")
            + withoutQuotes(withoutLeadingBlanks(fields[3]));
        limitText = fields[4].trimmed();
        if (limitText.isEmpty()) {
            employee.creditLimit = carriedLimit;
        }
    } else {
        // Any fields after the fourth are ignored.
        employee.firstName = withoutQuotes(withoutLeadingBlanks(fields[2]));
        limitText = fields[3].trimmed();
        // In this layout, unlike the five-field one, an empty limit makes the line unreadable.
        if (limitText.isEmpty())
            return skip(QStringLiteral("no credit limit"));
    }
    if (!limitText.isEmpty()) {
        const auto limit = Currency::parse(limitText);
        if (!limit)
            return skip(QStringLiteral("credit limit \"%1\" is not a number").arg(limitText));
        employee.creditLimit = *limit;
    }
    // Only readable lines reach this point, so a skipped line never changes the carried limit.
    carriedLimit = employee.creditLimit;

    ParsedImportLine result;
    result.kind = ParsedImportLine::Kind::Employee;
    result.employee = employee;
    return result;
}

} // namespace zol
