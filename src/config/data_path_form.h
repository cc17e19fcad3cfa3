#pragma once

#include <QString>
#include <QStringList>

namespace zol {

struct ConfigContext;
class clsDataPath;
class UserSettings;

// What the "Set Data Path" window shows and takes back: the values of its boxes.
struct DataPathFields {
    QString dataPath;
    QString stationPath;
    QString station;
    bool network = false;
    bool training = false;
};

// The values the window starts with, from the data-path holder. With no data path set both
// path boxes start with the default data folder and the network box unticked.
DataPathFields dataPathFieldsToShow(const clsDataPath& dp, const UserSettings& store);

// The station list, "1" to maxStations, and the entry that shows the given station: a station
// above the list shows its last entry, one below it or no number at all the first.
QStringList stationChoices(int maxStations);
int stationChoiceIndex(const QString& station, int maxStations);

// Which box takes the focus after a refused Accept.
enum class DataPathBox { None, Station, StationPath, DataPath };
DataPathBox boxForFieldKey(const QString& fieldKey);

// Accept: checks the values with messages; when they pass, the training flag, an empty
// station path taken from the data path, the values saved, the program-wide data path set
// and the holder marked not cancelled. False (nothing saved, the holder's values as they
// were) when a check failed; the holder's FieldKey says which box to go to.
bool acceptDataPathFields(ConfigContext& state, const DataPathFields& fields);

// How a Browse button opens the path browser: with the file list and the pattern a folder
// must hold a file of, or folders only.
struct BrowseLayout {
    bool withFiles = false;
    QString pattern;
};
// The data path must hold the primary data file when one is named; the station path must
// hold a station file when the station file check is on. Otherwise any folder will do.
BrowseLayout browseLayoutForDataPath(const clsDataPath& dp);
BrowseLayout browseLayoutForStationPath(const clsDataPath& dp);

// "Station and Data Path Help".
QString dataPathHelpText(const UserSettings& store);

// The "Caution" box of the training check box.
QString trainingCautionText();

} // namespace zol
