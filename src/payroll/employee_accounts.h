#pragma once

#include <QString>

#include <cstdint>

namespace zol {

class Database;

// Reads of the Names table for the employee import, with only the columns it compares or
// writes: the row's NameID (to update it), ARCode, BUSINESS, MAIL, the names, DELETEFLAG and
// every amount, so that a row whose amounts cannot be held is refused as a whole-row read
// refuses it. An account of a store holds some fifty columns, and reading all of them for
// every employee of a large file costs several times what the rest of the import does.
// The rows found become the table's current record, positioned on the first, so that
// "Update" writes the changed columns of the row and finds it by what it was, as after any
// keyed read; nothing is copied into the record buffer (ReadBuffer does that). False when
// no row was found or the read failed (then db.lastError() is set); no row is current then.

// Every account whose BUSINESS equals the employee number (cut to the column), in the order
// of key 5 (BUSINESS, ARCode), from the row a ">=" search of key 5 with a blank ARCode finds:
// the rows a walk of key 5 from that search visits while the number stays the same.
bool ReadAccountsOfNumber(Database& db, const QString& employeeNumber);

// The account with this code: the row an "=" search of key 1 (ARCode) finds.
bool ReadAccountOfCode(Database& db, const QString& arCode);

// The highest NameID of the table, as the last account read by NameID gives it (a new
// account takes the next one), by that column alone. False when the table has no account
// or the read failed (db.lastError() says which); `nameId` is then unchanged.
bool ReadHighestNameId(Database& db, std::int32_t* nameId);

} // namespace zol
