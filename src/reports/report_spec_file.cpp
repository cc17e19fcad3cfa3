#include "reports/report_spec_file.h"

#include "platform/dates.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "reports/report_spec.h"
#include "platform/keyword_value.h"
#include "reports/reports_context.h"

#include <QLocale>

#include <limits>

namespace zol {

namespace {

const QString kDelimiter = QStringLiteral("[");

// A date field counts as unset when it holds nothing but blanks.
bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// The leading whole number of text, as a 16-bit value; 0 when there is none or it does not
// fit, so a damaged file cannot stop the report.
short leadingShort(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    while (end < t.size() && t[end] >= u'0' && t[end] <= u'9')
        ++end;
    bool ok = false;
    const qlonglong value = t.left(end).toLongLong(&ok);
    if (!ok || value < std::numeric_limits<short>::min() || value > std::numeric_limits<short>::max())
        return 0;
    return static_cast<short>(value);
}

QString ymdOf(const QString& dateText, bool dayFirst)
{
    const QDate date = fromDisplayDate(dateText, dayFirst);
    return date.isValid() ? toYmd(date) : QString();
}

// Reading prefers the copy in the folder the program writes to, so a program folder that
// cannot be written still gets back what the last run saved.
QString pathForReading(const QString& programFolder, const QString& fileName)
{
    const QString written = joinPath(writableProgramFolder(programFolder), fileName);
    if (fileExists(written))
        return written;
    return joinPath(programFolder, fileName);
}

} // namespace

QString ReportSpecLine(const ReportSpec& spec)
{
    // A "[" would end the value when read and could pass for the next tag, and a line break
    // would hide every later field: both are replaced so the rest of the value survives.
    const auto v = [](QString text) {
        text.replace(u'[', u'(');
        text.replace(u'\r', u' ');
        text.replace(u'\n', u' ');
        return text;
    };
    return QStringLiteral("[ID]") + v(spec.Id) + QStringLiteral("[COMPANY]") + v(spec.Company)
           + QStringLiteral("[TITLE]") + v(spec.Title) + QStringLiteral("[SUBTITLE]") + v(spec.Subtitle)
           + QStringLiteral("[START]") + v(spec.StartDate) + QStringLiteral("[END]") + v(spec.EndDate)
           + QStringLiteral("[DATES]") + QString::number(spec.DateCount)
           + QStringLiteral("[SPEC3LABEL]") + v(spec.Spec3Label) + QStringLiteral("[SPEC3]") + v(spec.Spec3)
           + QStringLiteral("[SPEC4LABEL]") + v(spec.Spec4Label) + QStringLiteral("[SPEC4]") + v(spec.Spec4)
           + QStringLiteral("[PRIORS]") + (spec.Priors ? QStringLiteral("Y") : QStringLiteral("N"))
           + QStringLiteral("[REG]") + v(spec.Reg) + QStringLiteral("[FILENAME]") + v(spec.FileName);
}

bool ReadReportSpecFile(ReportsContext& state, const QString& fileName, bool dayFirst, const QDate& today)
{
    const QString path = pathForReading(state.programFolder, fileName);
    if (!fileExists(path))
        return false;
    const TextFileResult read = readTextLines(path);
    if (!read.ok)
        return false;
    const QString line = read.lines.value(0);
    const auto value = [&line](const char* tag) {
        return GetKeywordValue(line, QString::fromLatin1(tag), kDelimiter);
    };

    ReportSpec& spec = state.reportSpec;
    const QString yesterday = toDisplayDate(today.addDays(-1), dayFirst);
    spec.Id = value("[ID]");
    spec.Company = state.companyName;
    spec.Title = value("[TITLE]");
    spec.Subtitle = value("[SUBTITLE]");
    if (isBlank(spec.StartDate))
        spec.StartDate = value("[START]");
    if (isBlank(spec.EndDate))
        spec.EndDate = yesterday;
    spec.DateCount = leadingShort(value("[DATES]"));
    spec.Spec3Label = value("[SPEC3LABEL]");
    spec.Spec3 = value("[SPEC3]");
    spec.Spec4Label = value("[SPEC4LABEL]");
    spec.Spec4 = value("[SPEC4]");
    spec.Priors = value("[PRIORS]") == QLatin1String("Y");
    spec.Reg = value("[REG]");
    spec.FileName = value("[FILENAME]");
    if (isBlank(spec.StartDate))
        spec.StartDate = yesterday;
    return true;
}

bool WriteReportSpecFile(ReportsContext& state, const QString& fileName, bool dayFirst, QString* error)
{
    ReportSpec& spec = state.reportSpec;
    const QString path = joinPath(writableProgramFolder(state.programFolder), fileName);
    const TextFileResult written = writeTextLines(path, {ReportSpecLine(spec)});
    if (!written.ok) {
        if (error)
            *error = written.error;
        return false;
    }
    spec.StartKey = ymdOf(spec.StartDate, dayFirst);
    spec.EndKey = ymdOf(spec.EndDate, dayFirst);
    return true;
}

QString PageHeaderText(const ReportSpec& spec, bool dayFirst, const QDateTime& now)
{
    return spec.Title + QStringLiteral("|Page %d") + QStringLiteral("|")
           + toDisplayDate(now.date(), dayFirst) + QStringLiteral(" ")
           + QLocale::c().toString(now.time(), QStringLiteral("h:mm AP"));
}

} // namespace zol
