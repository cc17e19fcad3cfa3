#pragma once

#include <functional>

class QString;
class QWidget;

namespace zol {

struct ProgramState;

// The deduction run that the report specifications window has set up, done while the
// window stays responsive (busy cursor, what the run is doing on `status`), then its report
// in the print preview. What needs the clerk's attention (payments not posted, an earlier
// run completed, warnings) is said in a message before the report.
void RunInteractiveExport(ProgramState& state, QWidget* parent, const std::function<void(const QString&)>& status);

// Shows the report specifications window modally; closing it in a "KC" installation, where it
// is the first window, ends the program through `shutdown`.
void ShowReportSpecifications(ProgramState& state, QWidget* parent, const std::function<void()>& shutdown);

} // namespace zol
