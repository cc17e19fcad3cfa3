#pragma once

#include "reports/report_document.h"

#include <QProcess>
#include <QString>

namespace zoltest {

// A deduction-report-like document of `rows` body rows "E<n>|03/01/2026|<n>.50" under a
// title block, a column heading and a footer "Payroll Deductions|Page %d|...".
inline zol::ReportDocument sampleReport(int rows)
{
    zol::ReportDocument doc;
    doc.setTitleRows({QStringLiteral("^10000;ACME Stores"), QStringLiteral("^10000;Payroll Deductions")});
    doc.setColumnHeading(QStringLiteral("<2000|^1500|>1500;Employee#|Date|Amount"));
    doc.setPageFooter(QStringLiteral("Payroll Deductions|Page %d|03/09/2026 3:05 PM"));
    for (int n = 1; n <= rows; ++n)
        doc.AddReportRow(QStringLiteral("<2000|^1500|>1500;E%1|03/01/2026|%2.50").arg(n).arg(n));
    return doc;
}

// The text of every page of a PDF, pages separated by form feeds; empty when it cannot
// be read (pdftotext, of poppler-utils).
inline QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace zoltest
