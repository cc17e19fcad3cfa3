#include "payroll/employee_import.h"

#include "db/database.h"
#include "db/record_ops.h"
#include "payroll/employee_accounts.h"
#include "payroll/import_line.h"
#include "payroll/job_lock.h"
#include "platform/text_file.h"
#include "payroll/payroll_context.h"
#include "tables/names_table.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace zol {

namespace {

const QString kEmployee = QStringLiteral("E ");
constexpr int kBusinessWidth = 40;
constexpr int kArCodeWidth = 15;
constexpr int kNameWidth = 15;

// A name as the account holds it: cut to the field, trailing blanks dropped.
QString asStored(const QString& text, int width) { return text.left(width).trimmed(); }

struct EmployeeFile : TextFileResult {
    bool endsWithLineEnd = false; // false when the last line has no line end
};

// The employee file's lines. The payroll system writes Windows-1252, spreadsheet programs
// UTF-8 with or without a byte-order mark: a file without one that is valid UTF-8 and not
// plain ASCII is read as UTF-8, since Windows-1252 text with accents practically never is.
EmployeeFile readEmployeeFile(const QString& path)
{
    EmployeeFile result;
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFile::NoError) {
        result.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    QString text = decodeTextFile(bytes);
    if (!bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString asUtf8 = utf8.decode(bytes);
        if (!utf8.hasError() && asUtf8.size() != bytes.size())
            text = asUtf8;
    }
    result.lines = splitLines(text);
    result.endsWithLineEnd = bytes.endsWith('\n') || bytes.endsWith('\r');
    result.ok = true;
    return result;
}

void setEmployeeFields(RecordBuffer& names, const ImportedEmployee& employee)
{
    names.setMoney(names_column::LIMIT, employee.creditLimit);
    names.setText(names_column::FIRSTNAME, employee.firstName);
    names.setText(names_column::LASTNAME, employee.lastName);
    names.setText(names_column::MAIL, kEmployee);
}

class Importer {
public:
    Importer(PayrollContext& state, ImportSummary& summary)
        : state_(state), db_(*state.database), names_(db_.buffer(table::Names)), summary_(summary)
    {
    }

    // Refreshes the employee's account, or makes one; false when no account could be written.
    bool importEmployee(const ImportedEmployee& employee)
    {
        if (refreshKnown(employee))
            return true;
        if (db_.lastError().isSet())
            return false;
        const QString number = employee.employeeNumber;
        if (insertAccount(employee, number.right(kArCodeWidth)))
            return true;
        // An account with that code exists: when it carries the same first and last name it
        // is the same person's (a customer account the employee opened before joining, say)
        // and becomes his employee account; anyone else gets an account under the last name.
        names_.setText(names_column::ARCode, number.right(kArCodeWidth));
        if (RecordOp(db_, table::Names, op::Equal, 1)
            && names_.text(names_column::FIRSTNAME).trimmed() == asStored(employee.firstName, kNameWidth)
            && names_.text(names_column::LASTNAME).trimmed() == asStored(employee.lastName, kNameWidth)) {
            const bool wasDeleted = names_.text(names_column::DELETEFLAG) == QLatin1String("D");
            setEmployeeFields(names_, employee);
            names_.setText(names_column::DELETEFLAG, QString());
            names_.setText(names_column::BUSINESS, number);
            if (!RecordOp(db_, table::Names, op::Update, 1))
                return false;
            ++summary_.updated;
            summary_.restored += wasDeleted ? 1 : 0;
            return true;
        }
        // No last name, no code: an account nobody could find again is not made.
        if (employee.lastName.trimmed().isEmpty())
            return false;
        return insertAccount(employee, employee.lastName);
    }

    // Every employee account not in the file is marked deleted; its limit becomes 0 unless
    // its number sorts after the file's last one. False when the accounts could not be read.
    bool reconcile(QStringList imported)
    {
        std::sort(imported.begin(), imported.end());
        struct Collected {
            QString business;
            QString arCode;
        };
        QList<Collected> collected;
        // The employee accounts read once in key 4 order (MAIL, ARCode), by the four columns
        // the reconciliation needs, in one statement rather than one read per account.
        using namespace names_column;
        const TableDef& def = *db_.tableDef(table::Names);
        const Dialect& dialect = db_.dialect();
        ClearNamesBuffer(db_);
        const QString statement = QStringLiteral("SELECT ")
            + ColumnNames(db_, table::Names, {BUSINESS, ARCode, DELETEFLAG, MAIL}) + QStringLiteral(" FROM ")
            + db_.tableInfo(table::Names).SqlName + QStringLiteral(" WHERE ") + ColumnNames(db_, table::Names, {MAIL})
            + QStringLiteral(" = ") + dialect.param(def.columns[MAIL]) + QStringLiteral(" ORDER BY ")
            + ColumnNames(db_, table::Names, {MAIL, ARCode});
        const bool read = StreamStatement(db_, table::Names, statement, {kEmployee}, [&] {
            if (isEmployeeAccount(names_) && names_.text(DELETEFLAG) != QLatin1String("D"))
                collected.append({names_.text(BUSINESS), names_.text(ARCode)});
            state_.dialogs->processEvents();
            return true;
        });
        if (!read)
            return false;
        std::sort(collected.begin(), collected.end(),
                  [](const Collected& a, const Collected& b) { return a.business < b.business; });

        const QString lastImported = imported.isEmpty() ? QString() : imported.last();
        qsizetype i = 0;
        for (const Collected& account : collected) {
            while (i < imported.size() && imported[i] < account.business)
                ++i;
            if (i < imported.size() && imported[i] == account.business)
                continue;
            if (!ReadAccountOfCode(db_, account.arCode) || !isEmployeeAccount(names_))
                continue;
            names_.setText(names_column::DELETEFLAG, QStringLiteral("D"));
            if (account.business < lastImported)
                names_.setMoney(names_column::LIMIT, Currency());
            if (RecordOp(db_, table::Names, op::Update, 1))
                ++summary_.markedDeleted;
        }
        return true;
    }

private:
    bool refreshKnown(const ImportedEmployee& employee)
    {
        if (!FindEmployeeAccount(db_, employee.employeeNumber))
            return false;
        const bool wasDeleted = names_.text(names_column::DELETEFLAG) == QLatin1String("D");
        setEmployeeFields(names_, employee);
        if (wasDeleted)
            names_.setText(names_column::DELETEFLAG, QString());
        if (!RecordOp(db_, table::Names, op::Update, 5))
            return false;
        ++summary_.updated;
        summary_.restored += wasDeleted ? 1 : 0;
        return true;
    }

    bool insertAccount(const ImportedEmployee& employee, const QString& arCode)
    {
        std::int32_t lastNameId = 0;
        const std::int32_t nameId = ReadHighestNameId(db_, &lastNameId) ? lastNameId + 1 : 1;
        if (db_.lastError().isSet())
            return false;
        ClearNamesBuffer(db_);
        names_.setText(names_column::ARCode, arCode);
        names_.setText(names_column::BUSINESS, employee.employeeNumber);
        setEmployeeFields(names_, employee);
        names_.setText(names_column::DELETEFLAG, QString());
        names_.setInt32(names_column::NameID, nameId);
        // An insert may fail on a code that is taken; on its own savepoint, so that the
        // database (PostgreSQL) goes on with the next statement.
        TransactionGuard attempt(db_);
        if (!attempt.active() || !RecordOp(db_, table::Names, op::Insert, 1) || !attempt.commit())
            return false;
        ++summary_.added;
        return true;
    }

    PayrollContext& state_;
    Database& db_;
    RecordBuffer& names_;
    ImportSummary& summary_;
};

// A last line without its line end that cannot be read is a transfer cut short: the rest
// of the file is missing, and its employees would all be taken for leavers.
QString cutShortReason(const EmployeeFile& file)
{
    if (file.endsWithLineEnd || file.lines.isEmpty())
        return {};
    Currency anyLimit;
    const ParsedImportLine last = parseImportLine(file.lines.last(), anyLimit);
    if (last.kind != ParsedImportLine::Kind::Unreadable)
        return {};
    return QStringLiteral("The last line of the file has no line end and cannot be read (%1): the transfer was "
                          "cut short. No account was changed.")
        .arg(last.reason);
}

// "unable to insert record " and the number, a line for each of the first twenty skipped
// lines, then how many more there were.
QString notWrittenMessage(const QStringList& numbers)
{
    constexpr qsizetype kListed = 20;
    QStringList lines;
    for (const QString& number : numbers.mid(0, kListed))
        lines << QStringLiteral("unable to insert record ") + number;
    if (numbers.size() > kListed)
        lines << QStringLiteral("and %1 more lines that could not be read or written").arg(numbers.size() - kListed);
    return lines.join(u'\n');
}

} // namespace

QStringList importCountLines(const ImportSummary& summary)
{
    return {QStringLiteral("employee lines read: %1").arg(summary.linesRead),
            QStringLiteral("accounts added: %1").arg(summary.added),
            QStringLiteral("accounts updated: %1 (restored from deleted: %2)").arg(summary.updated).arg(summary.restored),
            QStringLiteral("leavers marked \"D\": %1").arg(summary.markedDeleted),
            QStringLiteral("lines skipped: %1").arg(summary.skipped)};
}

ImportSummary ImportEmployees(PayrollContext& state, const QString& importFile)
{
    ImportSummary summary;
    // Never beside an export or another import: both change the accounts.
    const std::unique_ptr<PayrollJobLock> lock =
        PayrollJobLock::acquire(state.dataPath, *state.database, jobLockWaitSeconds(state.userSettings), summary.error);
    if (!lock)
        return summary;
    BusyCursor busy(*state.dialogs);
    const EmployeeFile file = readEmployeeFile(importFile);
    if (!file.ok) {
        summary.error = file.error;
        return summary;
    }
    summary.error = cutShortReason(file);
    if (!summary.error.isEmpty()) {
        summary.error = importFile + QStringLiteral(": ") + summary.error;
        return summary;
    }

    // The whole import is one transaction (one commit, not one per account): it stands whole
    // or not at all. Each employee is a savepoint of it, so a failed insert (a code that is
    // taken, tried again under the last name) undoes only itself.
    TransactionGuard transaction(*state.database);
    if (!transaction.active()) {
        summary.error = QStringLiteral("The accounts could not be written: ") + state.database->lastError().text;
        return summary;
    }
    Importer importer(state, summary);
    QStringList imported;
    QStringList notWritten; // employee numbers of the lines skipped
    Currency carriedLimit;
    for (const QString& line : file.lines) {
        const ParsedImportLine parsed = parseImportLine(line, carriedLimit);
        if (parsed.kind == ParsedImportLine::Kind::Blank)
            continue;
        const QString number = parsed.employee.employeeNumber;
        // Whoever the file names is present, even when the rest of his line cannot be read:
        // he is not a leaver.
        if (!number.isEmpty())
            imported << number.leftJustified(kBusinessWidth, u' ', true);
        if (parsed.kind == ParsedImportLine::Kind::Unreadable) {
            ++summary.skipped;
            summary.skippedReasons << QStringLiteral("%1: %2").arg(number, parsed.reason);
            notWritten << number;
            continue;
        }
        ++summary.linesRead;
        state.dialogs->processEvents();
        TransactionGuard employee(*state.database);
        if (employee.active() && importer.importEmployee(parsed.employee) && employee.commit())
            continue;
        ++summary.skipped;
        summary.skippedReasons << QStringLiteral("%1: %2").arg(
            number, state.database->lastError().isSet() ? state.database->lastError().text
                                                        : QStringLiteral("the account could not be written"));
        notWritten << number;
    }
    // One box for all of them, once nothing waits on the database: a wrong file (the
    // program's own export, say) has a hundred.
    const auto showNotWritten = [&] {
        if (!notWritten.isEmpty())
            state.dialogs->message(notWrittenMessage(notWritten));
    };

    // A file with no employee in it (an empty or failed transfer, a wrong file) must not
    // mark every employee as a leaver; nor must a run in which no account could be written
    // (the database gone, say) pass for a successful one.
    if (summary.linesRead == 0) {
        summary.error = QStringLiteral("No employee line could be read from %1; no account was changed.").arg(importFile);
        showNotWritten();
        return summary;
    }
    if (summary.added + summary.updated == 0) {
        summary.error = QStringLiteral("No employee account of %1 could be written; no leaver was marked.").arg(importFile);
        showNotWritten();
        return summary;
    }
    if (!importer.reconcile(imported)) {
        summary.error = QStringLiteral("The employee accounts could not be read to find the leavers: %1; no account "
                                       "was changed.")
                            .arg(state.database->lastError().text);
        showNotWritten();
        return summary;
    }
    if (!transaction.commit()) {
        summary.error = QStringLiteral("The accounts could not be saved: %1; no account was changed.")
                            .arg(state.database->lastError().text);
        showNotWritten();
        return summary;
    }
    showNotWritten();
    summary.ok = true;
    if (state.startMode == StartMode::Interactive)
        state.dialogs->message(QStringLiteral("Import Completed\n\n") + importCountLines(summary).join(u'\n'),
                               QStringLiteral("Employee Information"));
    return summary;
}

} // namespace zol
