#pragma once

#include <QString>

// Placeholder: the data-path object is being written.
namespace zol {
struct ProgramState;
class clsDataPath {
public:
    QString Station = QStringLiteral("1");
    QString StationPath;
    QString DataPath;
};
// Settles the data path at start-up; true when a usable one is set.
bool DataPathOpen(ProgramState& state, short maxStations);
} // namespace zol
