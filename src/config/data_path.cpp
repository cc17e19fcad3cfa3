/*
 * Reads the data-path settings from the per-user store under the DATABASE section, validates them,
 * and writes them back. DataPathOpen drives start-up: it reads the stored values without defaults
 * and, when a path is stored, runs the network check if a safe folder exists, then validates
 * silently. A valid path gets upper.alt copied into it. An invalid or missing path falls through
 * to a network error or to an offer to define the path in a window. Validate restores the fields
 * it was given when it fails, so a failed check leaves the holder's values unchanged.
 */
#include "config/data_path.h"

#include "config/ini_services.h"
#include "config/network_check.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "config/config_context.h"

#include <QDir>
#include <QFile>

namespace zol {

namespace {

const QString kSection = QStringLiteral("DATABASE");
const QString kNetwork = QStringLiteral("NETWORK");
const QString kStation = QStringLiteral("STATION");
const QString kStationPath = QStringLiteral("STATIONPATH");
const QString kDataPath = QStringLiteral("DATAPATH");
const QString kTestData = QStringLiteral("TESTDATA");
const QString kBrowseHint = QStringLiteral("Use the Browse method to find a valid path.");

// Writes the "True"/"False" spellings that toBool reads back.
QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// The stored switch: "True"/"False" in any case, or a number (nonzero is true). Anything
// else reads as false rather than stopping the start-up.
bool toBool(const QString& text)
{
    const QString value = text.trimmed();
    // Examples: " TRUE " reads true, "-1" reads true, "0" reads false, "yes" reads false.
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    return isNumber && number != 0;
}

// The copy happens only when the data folder lacks upper.alt and the program folder has it. The
// program folder comes from the context, or from programFolder() when the context leaves it empty.
void copyUpperAlt(const ConfigContext& state, const QString& dataPath)
{
    const QString name = QStringLiteral("upper.alt");
    const QString folder = state.programFolder.isEmpty() ? programFolder() : state.programFolder;
    const QString source = joinPath(folder, name);
    const QString target = joinPath(dataPath, name);
    // A failed copy only leaves the data folder as it was; the other programs bring their own.
    if (!fileExists(target) && fileExists(source))
        QFile::copy(source, target);
}

} // namespace

double stationNumberValue(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool point = false;
    while (i < text.size() && (text[i].isDigit() || (text[i] == u'.' && !point))) {
        point = point || text[i] == u'.';
        ++i;
    }
    return text.mid(start, i - start).toDouble();
}

QString clsDataPath::StationLabel() const
{
    // Gives e.g. "Station 3 of 50".
    return QStringLiteral("Station ") + Station + QStringLiteral(" of ") + QString::number(MaxStations);
}

void clsDataPath::Read(bool bSuppressDefaults, const std::optional<QString>& sAppLabel)
{
    // Without a label the previously set AppLabel is kept.
    if (sAppLabel)
        AppLabel = *sAppLabel;
    const UserSettings& store = state_.userSettings;
    auto get = [&](const QString& key, const QString& fallback) {
        return store.get(AppLabel, kSection, key, fallback);
    };
    // With defaults suppressed, a missing key reads as empty, so a blank NETWORK means false and a
    // missing DATAPATH stays empty. TestPath is read only in this branch; with defaults it keeps
    // its current value.
    if (bSuppressDefaults) {
        const QString network = get(kNetwork, {}).trimmed();
        Network = !network.isEmpty() && toBool(network);
        Station = get(kStation, {});
        StationPath = get(kStationPath, {});
        DataPath = get(kDataPath, {}).trimmed();
        TestPath = get(kTestData, {});
    } else {
        Network = toBool(get(kNetwork, boolText(DefaultNetwork)));
        Station = get(kStation, DefaultStation);
        StationPath = get(kStationPath, DefaultStationPath);
        DataPath = get(kDataPath, DefaultDataPath).trimmed();
    }
}

bool clsDataPath::Save()
{
    UserSettings& store = state_.userSettings;
    bool ok = true;
    const QList<QPair<QString, QString>> values = {
        {kNetwork, boolText(Network)}, {kStation, Station}, {kStationPath, StationPath}, {kDataPath, DataPath}};
    // The save call sits left of && ok, so each key is still written after an earlier failure; the
    // result reports whether all of them succeeded.
    for (const auto& [key, value] : values)
        ok = store.save(AppLabel, kSection, key, value) && ok;
    // The suite's other programs find the data path in the settings file too; while no
    // settings file is bound there is nothing to write.
    clsINI_Services& ini = state_.ini();
    // The Datapath entry in MISCELLANEOUS is written only while a settings file is open.
    if (ini.FileOpen())
        ok = ini.WriteData(QStringLiteral("MISCELLANEOUS"), QStringLiteral("Datapath"), DataPath) && ok;
    ok = store.save(AppLabel, kSection, kTestData, TestPath) && ok;
    return ok;
}

bool clsDataPath::Delete()
{
    bool ok = true;
    // Removes all five keys, going on after a failed removal.
    for (const QString& key : {kNetwork, kStation, kStationPath, kDataPath, kTestData})
        ok = state_.userSettings.remove(AppLabel, kSection, key) && ok;
    return ok;
}

bool clsDataPath::AskCreatePath(const QString& path, const QString& label)
{
    // An empty path names no folder; there is nothing to offer.
    if (path.trimmed().isEmpty())
        return false;
    // The lines are separated by carriage returns.
    const QString text = path + QLatin1Char('\r') + label + QStringLiteral(" Path Does Not Exist")
        + QLatin1Char('\r') + QStringLiteral("Do you want to create it?");
    if (!state_.dialogs->askYesNo(text, programTitle(), MessageIcon::Question))
        return false;
    const QString folder = withoutTrailingSeparator(path);
    // Off Windows the default data folder lies in the user's data folder, which a fresh
    // account does not have yet: it is made along with it. Any other path gets one level.
    const Qt::CaseSensitivity letterCase =
#ifdef Q_OS_WIN
        Qt::CaseInsensitive;
#else
        Qt::CaseSensitive;
#endif
    // Comparison is case-insensitive on Windows. A path matching the default data folder is made
    // with all missing parents; any other path gets mkdir, which fails when its parent is missing.
    if (QDir::cleanPath(folder).compare(QDir::cleanPath(defaultDataFolder(state_.userSettings)), letterCase) == 0)
        return QDir().mkpath(folder);
    return QDir().mkdir(folder);
}

bool clsDataPath::PathOK(const QString& path, const QString& label)
{
    if (folderExists(path))
        return true;
    // A missing folder passes only when CreatePath is set, the user agrees, and the folder is
    // made.
    return CreatePath && AskCreatePath(path, label);
}

bool clsDataPath::FileInFolder(const QString& folder, const QString& file)
{
    return fileExists(joinPath(folder, file));
}

void clsDataPath::ShowValidation(const QString& text1, const QString& text2)
{
    state_.dialogs->message(text1 + QStringLiteral("\r\r") + text2, QStringLiteral("Validation"),
                            MessageIcon::Information);
}

bool clsDataPath::Validate(bool bSilent)
{
    // The four fields are kept so a failed validation can put them back, undoing the station
    // correction as well.
    const bool network = Network;
    const QString station = Station;
    const QString stationPath = StationPath;
    const QString dataPath = DataPath;
    valid_ = true;
    fieldKey_.clear();
    validationText_.clear();

    // A station beyond the limit is corrected, not refused.
    if (stationNumberValue(Station) > MaxStations) {
        fieldKey_ = kStation;
        Station = QStringLiteral("1");
    }

    QString text2;
    auto fail = [&](const QString& key, const QString& first, const QString& second) {
        valid_ = false;
        fieldKey_ = key;
        validationText_ = first;
        text2 = second;
    };
    // Built after the correction, so a corrected station looks for STA1.ZOL.
    const QString stationFile = QStringLiteral("STA") + Station + QStringLiteral(".ZOL");
    // The checks run in this order and only the first failure is recorded: station path, data
    // path, station file, then CheckFile; a check needing StationPathEnabled is skipped when it is
    // off, and SupressFileCheck skips both file checks.
    if (StationPathEnabled && !PathOK(StationPath, QStringLiteral("Station")))
        fail(kStationPath, QStringLiteral("Station Path Not Found."), kBrowseHint);
    else if (!PathOK(DataPath, QStringLiteral("Data")))
        fail(kDataPath, QStringLiteral("Data Path Not Found."), kBrowseHint);
    else if (StationPathEnabled && !SupressFileCheck && !FileInFolder(StationPath, stationFile))
        fail(kStationPath, QStringLiteral("Station ") + Station + QStringLiteral(" not in Station Path."),
             QStringLiteral("Select another Station or change the Station Path."));
    else if (!CheckFile.isEmpty() && !SupressFileCheck && !FileInFolder(DataPath, CheckFile))
        fail(kDataPath, QStringLiteral("Primary Data File Not Found."),
             QStringLiteral("There is no '") + CheckFile + QStringLiteral("' file in the specified data path."));

    if (!valid_) {
        // The silent mode still records the failing field and its first text for ValidationText.
        if (!bSilent)
            ShowValidation(validationText_, text2);
        Network = network;
        Station = station;
        StationPath = stationPath;
        DataPath = dataPath;
    }
    return valid_;
}

bool DataPathOpen(ConfigContext& state, short maxStations)
{
    clsDataPath& dp = state.dataPathObject();
    dp.AppLabel = suiteApplication();
    dp.CreatePath = false;
    dp.DefaultNetwork = false;
    // Limits below 51 become 50: 8 gives 50, 64 stays 64.
    dp.MaxStations = maxStations < 51 ? 50 : maxStations;
    dp.DefaultStation = QStringLiteral("1");
    dp.StationNumberEnabled = true;
    dp.DataPath.clear();
    // Defaults are suppressed, so a missing DATAPATH stays empty and leads to the offer to define
    // one below.
    dp.Read(true);
    dp.DataPath = withoutTrailingSeparator(dp.DataPath);

    Dialogs& dialogs = *state.dialogs;
    if (!dp.DataPath.isEmpty()) {
        // The network check runs only when the safe folder exists.
        if (folderExists(safeFolder(state.userSettings)))
            CheckNetworkPath(state);
        if (dp.Validate(true)) {
            copyUpperAlt(state, dp.DataPath);
        } else {
            // Nobody will define a new path in an unattended run: say which one failed and why.
            if (dialogs.unattended())
                dialogs.message(QStringLiteral("The data path %1 (per-user settings %2) is not usable: %3")
                                    .arg(QDir::toNativeSeparators(dp.DataPath),
                                         state.userSettings.location(dp.AppLabel), dp.ValidationText()),
                                QStringLiteral("Path Not Found"), MessageIcon::Critical);
            // Cleared so the code below treats an unusable path like a missing one.
            dp.DataPath.clear();
        }
    }
    if (!dp.DataPath.isEmpty())
        return true;

    // On a network setup nothing is offered: the user is told and start-up stops.
    if (dp.Network) {
        dialogs.message(QStringLiteral("The network is currently down or is not set up properly. ")
                            + QStringLiteral("Please contact your network administrator for help."),
                        QStringLiteral("Network Not Found"), MessageIcon::Critical);
        return false;
    }
    if (!dialogs.askYesNo(QStringLiteral("A path to the ZOL Data Files has not been defined")
                              + QStringLiteral("\r\n") + QStringLiteral("Do you want to define it now?"),
                          {}, MessageIcon::Question))
        return false;
    // Lets the window's validation offer to create missing folders.
    dp.CreatePath = true;
    dp.StationNumberEnabled = true;
    // The window saves the values it accepts; without it the answer is Cancel.
    if (state.showDataPathWindow)
        state.showDataPathWindow();
    // Success depends only on whether the window left a data path; with no window it stays empty
    // and the result is false.
    return !dp.DataPath.isEmpty();
}

} // namespace zol
