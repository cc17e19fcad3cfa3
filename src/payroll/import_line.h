#pragma once

#include "platform/currency.h"

#include <QString>

namespace zol {

// One employee as the payroll system's export file gives it.
struct ImportedEmployee {
    QString employeeNumber;
    QString lastName;
    QString firstName;
    Currency creditLimit;
};

struct ParsedImportLine {
    enum class Kind { Employee, Blank, Unreadable };
    Kind kind = Kind::Blank;
    // For an unreadable line only the employee number is set, when the line has one: the
    // employee is still in the file and must not be taken for a leaver.
    ImportedEmployee employee;
    QString reason; // why an unreadable line was skipped
};

// Reads one line of the employee file. The line is trimmed and loses one trailing ",";
// split at every ",", five fields are number, last name, two parts of the first name and
// the limit, four or more than five fields number, last name, first name and limit (the
// quoted "Last, First" name of the usual line splits into two of them). An empty limit in
// the five-field layout keeps carriedLimit, the limit of the line before; every readable
// line updates it.
ParsedImportLine parseImportLine(const QString& line, Currency& carriedLimit);

} // namespace zol
