/*
 * Backs the "Set Data Path" window with plain functions over the clsDataPath holder.
 * dataPathFieldsToShow fills the boxes, stationChoices and stationChoiceIndex build and position
 * the station list, and the browse and text helpers shape the buttons and boxes.
 * acceptDataPathFields puts the edited values into the holder, validates them, saves them and
 * publishes the data path to state.dataPath. When it refuses, the holder's FieldKey, mapped by
 * boxForFieldKey, names the box to focus.
 */
#include "config/data_path_form.h"

#include "config/config_context.h"
#include "config/data_path.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/user_settings.h"

#include <QDir>

namespace zol {

DataPathFields dataPathFieldsToShow(const clsDataPath& dp, const UserSettings& store)
{
    DataPathFields fields;
    fields.station = dp.Station;
    fields.training = dp.TestPath == QLatin1String("Y");
    // A blank data path (spaces count as blank) ignores the stored station path and network flag
    // and offers the default folder in both path boxes.
    if (dp.DataPath.trimmed().isEmpty()) {
        const QString folder = QDir::toNativeSeparators(defaultDataFolder(store));
        fields.dataPath = folder;
        fields.stationPath = folder;
        fields.network = false;
    } else {
        fields.dataPath = dp.DataPath;
        fields.stationPath = dp.StationPath;
        fields.network = dp.Network;
    }
    return fields;
}

QStringList stationChoices(int maxStations)
{
    QStringList choices;
    for (int n = 1; n <= maxStations; ++n)
        choices << QString::number(n);
    return choices;
}

// Example with maxStations 4: "3" gives 3.0 and index 2; "7" gives the last index, 3; "" or "abc"
// gives 0 and the first index, 0. With no stations there is no entry, hence -1.
int stationChoiceIndex(const QString& station, int maxStations)
{
    if (maxStations < 1)
        return -1;
    const double number = stationNumberValue(station);
    if (number > maxStations)
        return maxStations - 1;
    if (number < 1)
        return 0;
    // The cast truncates, so "2.9" gives index 1, which shows "2".
    return static_cast<int>(number) - 1;
}

DataPathBox boxForFieldKey(const QString& fieldKey)
{
    if (fieldKey == QLatin1String("STATION"))
        return DataPathBox::Station;
    if (fieldKey == QLatin1String("STATIONPATH"))
        return DataPathBox::StationPath;
    if (fieldKey == QLatin1String("DATAPATH"))
        return DataPathBox::DataPath;
    return DataPathBox::None;
}

bool acceptDataPathFields(ConfigContext& state, const DataPathFields& fields)
{
    clsDataPath& dp = state.dataPathObject();
    // The holder keeps what it had until the values pass, so leaving the window after a
    // refused Accept cannot hand start-up a path that failed.
    const QString station = dp.Station;
    const QString stationPath = dp.StationPath;
    const QString dataPath = dp.DataPath;
    const bool network = dp.Network;

    dp.Station = fields.station.trimmed();
    dp.StationPath = fields.stationPath.trimmed();
    dp.DataPath = fields.dataPath.trimmed();
    dp.Network = fields.network;
    // Validate(false) shows its own "Validation" box. It may correct a station above MaxStations
    // to "1" and still pass, so the accepted station can differ from the typed one.
    if (!dp.Validate(false)) {
        dp.Station = station;
        dp.StationPath = stationPath;
        dp.DataPath = dataPath;
        dp.Network = network;
        return false;
    }

    // The training flag is only written once validation passes; unticked stores the empty text
    // rather than any "N".
    dp.TestPath = fields.training ? QStringLiteral("Y") : QString();
    // This fill happens after Validate, so the check saw the empty station path while Save stores
    // the data path in its place.
    if (dp.StationPath.isEmpty())
        dp.StationPath = dp.DataPath;
    // The values hold for this run even when they could not be stored; the user is told so
    // that the next start does not come as a surprise.
    if (!dp.Save())
        state.dialogs->message(QStringLiteral("The data path could not be saved in %1. It is used until the "
                                              "program ends.")
                                   .arg(state.userSettings.location(dp.AppLabel)),
                               QStringLiteral("Error"), MessageIcon::Critical);
    // An empty data path leaves the program-wide state.dataPath as it was.
    if (!dp.DataPath.isEmpty())
        state.dataPath = withoutTrailingSeparator(dp.DataPath);
    dp.Cancelled = false;
    return true;
}

// The data-path browser demands the primary file only when one is named and file checks are on.
BrowseLayout browseLayoutForDataPath(const clsDataPath& dp)
{
    if (!dp.CheckFile.isEmpty() && !dp.SupressFileCheck)
        return {true, dp.CheckFile};
    return {false, QStringLiteral("*.*")};
}

// The station-path browser always uses the fixed STA*.ZOL pattern; StationFile is not consulted.
BrowseLayout browseLayoutForStationPath(const clsDataPath& dp)
{
    if (!dp.SupressFileCheck)
        return {true, QStringLiteral("STA*.ZOL")};
    return {false, QStringLiteral("*.*")};
}

QString dataPathHelpText(const UserSettings& store)
{
    // The usual folder is shown with native separators, matching what dataPathFieldsToShow puts in
    // the boxes.
    const QString usual = QDir::toNativeSeparators(defaultDataFolder(store));
    const QString browseLine = QStringLiteral("You can type in the path or use the Browser to select its folder.");
    const QStringList lines{
        QStringLiteral("A valid data path is necessary before an application can run."),
        QStringLiteral("A path is also sometimes refered to as a folder or a directory."),
        QStringLiteral("DATA PATH - The location of the ZOL database files, usually %1.").arg(usual),
        browseLine,
        QStringLiteral("STATION PATH - Location of the station's file, STA##.ZOL."),
        browseLine,
        QStringLiteral("* May be disabled, if not used by an application."),
        QStringLiteral("STATION - When running on a network, you can select the station"),
        QStringLiteral("number being used to access the network."),
        QStringLiteral("BROWSER - Select an existing path by first, selecting the"),
        QStringLiteral("Drive from the drop-down listbox. Then, Double-Click on the"),
        QStringLiteral("folder to be selected as your path."),
        QStringLiteral("HELP - Shows this help box."),
        QStringLiteral("OK - Saves changes and exits."),
        QStringLiteral("CANCEL - Discards changes and exits."),
    };
    return lines.join(u'\n');
}

QString trainingCautionText()
{
    // The two sentences are joined by a bare CR, unlike the LF joins of the help text.
    return QStringLiteral("Checking this box does not set up a traning directory or change your data path ")
        + QLatin1Char('\r')
        + QStringLiteral("It is a manual switch that turns on or off the training flag on the main screen ");
}

} // namespace zol
