#pragma once

#include <QString>
#include <QStringList>

namespace zol {

struct ProgramState;

// `zol-dbconfig demo DIR`: builds a small, realistic store in DIR and points the per-user
// settings at it. Returns the process exit status; messages go to stdout and stderr.
int RunDemoCommand(const QStringList& arguments);

// Builds the demo store in `folder` for `state` (its per-user settings are pointed at it).
// False with the reason in *error.
bool BuildDemoStore(ProgramState& state, const QString& folder, QString* error);

} // namespace zol
