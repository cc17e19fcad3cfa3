#pragma once

#include <QString>
#include <optional>

namespace zol {

struct ConfigContext;

// The one holder of the data path, the station and the station path. The values live in
// the per-user store under AppLabel, section "DATABASE" (keys NETWORK, STATION, STATIONPATH,
// DATAPATH, TESTDATA); Save also records the data path in the settings file. Fields are the
// settings the data-path window edits and the start-up reads.
class clsDataPath {
public:
    explicit clsDataPath(ConfigContext& state) : state_(state) {}

    QString AppLabel;
    QString Title = QStringLiteral("Station and Data Path");
    QString Station = QStringLiteral("1");
    QString StationPath;
    QString DataPath;
    QString TestPath;                 // "Y" when flagged as training data
    bool Network = false;
    int MaxStations = 4;
    QString DefaultStation = QStringLiteral("1");
    QString DefaultDataPath;
    QString DefaultStationPath;
    bool DefaultNetwork = false;
    bool StationPathEnabled = false;
    bool StationNumberEnabled = false;
    bool CreatePath = false;          // a missing folder may be created when the user agrees
    QString CheckFile;                // a file that must be in the data path; empty: none
    QString StationFile;
    bool SupressFileCheck = false;    // skips both file checks of Validate
    bool Cancelled = false;

    // "Station <n> of <max>".
    QString StationLabel() const;
    bool Valid() const { return valid_; }
    // Which value the last Validate failed on (or corrected): "STATION", "STATIONPATH",
    // "DATAPATH"; empty when none.
    const QString& FieldKey() const { return fieldKey_; }
    // The first line of the last Validate's failure ("Data Path Not Found."); empty when valid.
    const QString& ValidationText() const { return validationText_; }

    // Reads the stored values. With bSuppressDefaults missing keys read as empty (and
    // TESTDATA is read); otherwise they take the Default* values. A given label replaces
    // AppLabel.
    void Read(bool bSuppressDefaults = false, const std::optional<QString>& sAppLabel = std::nullopt);
    // Stores the values (and the data path under MISCELLANEOUS/Datapath of the bound settings
    // file). False when a write failed.
    bool Save();
    // Removes the five stored values. False when the store could not be written.
    bool Delete();
    // Checks station, station path, data path and the station and primary files. A station
    // above MaxStations is corrected to "1" (FieldKey "STATION") without failing. On a
    // failure the values are put back as they were and, unless bSilent, the reason is shown
    // in a box titled "Validation". Returns Valid().
    bool Validate(bool bSilent);

private:
    bool PathOK(const QString& path, const QString& label);
    bool AskCreatePath(const QString& path, const QString& label);
    static bool FileInFolder(const QString& folder, const QString& file);
    void ShowValidation(const QString& text1, const QString& text2);

    ConfigContext& state_;
    bool valid_ = false;
    QString fieldKey_;
    QString validationText_;
};

// The start-up settling of the data path: reads the stored values, checks the network on
// machines that keep a local safe folder, validates silently, and asks the user to define a
// data path when none is usable (through ConfigContext::showDataPathWindow). True when a
// usable data path is set. maxStations below 51 is raised to 50.
bool DataPathOpen(ConfigContext& state, short maxStations);

// The numeric value of a station text, as the suite reads a station number: blanks skipped,
// then digits with an optional sign and decimal point; none gives 0.
double stationNumberValue(const QString& station);

} // namespace zol
