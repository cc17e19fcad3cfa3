#pragma once

#include <QString>

#include <cstdint>

namespace zol {

class Database;
class RecordBuffer;

// Whether the Names record holds an employee's account (MAIL "E ").
bool isEmployeeAccount(const RecordBuffer& names);

// Reads of the Names table for the employee import. Where they read rows they read only the
// columns the import compares or writes: the row's NameID (to update it), ARCode, BUSINESS,
// MAIL, the names, DELETEFLAG and every amount, so that a row whose amounts cannot be held
// is refused as a whole-row read refuses it. An account of a store has some fifty columns,
// and reading all of them for every employee of a large file cost several times what the
// rest of the import does. A row found becomes the table's current record, so that "Update"
// writes the changed columns and finds the row by what it was, as after any keyed read.
// Each answers false both when nothing was found and when the read failed; db.lastError()
// is set only for a failure.

// The employee's account, current and in the record buffer: the account a walk of key 5
// (BUSINESS, ARCode) from a ">=" search for the number (with a blank ARCode) comes to first
// whose MAIL is "E ", going on while the trimmed BUSINESS is the number (cut to its 40
// characters). Several accounts may share a number (a customer's business field, say): only
// an employee account is the employee's.
bool FindEmployeeAccount(Database& db, const QString& employeeNumber);

// The account with this code, current and in the record buffer: the row an "=" search of
// key 1 (ARCode) finds.
bool ReadAccountOfCode(Database& db, const QString& arCode);

// The highest NameID of the table, as the last account read by NameID gives it (a new
// account takes the next one), by that column alone; `nameId` is unchanged when false.
bool ReadHighestNameId(Database& db, std::int32_t* nameId);

} // namespace zol
