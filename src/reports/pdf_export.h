#pragma once

#include <QString>

namespace zol {

class ReportDocument;

// Saves the document as a PDF file, replacing an earlier one only when the new one is
// complete. Empty on success, else a message for the user naming the file and the reason.
QString SaveReportPdf(const ReportDocument& document, const QString& path);

} // namespace zol
