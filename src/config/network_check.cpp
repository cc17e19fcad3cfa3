/*
 * Decides at start-up whether the data-path folder can be reached, retrying while it is missing.
 * Once localMode is set in ConfigContext the check is skipped entirely. Point-of-sale programs,
 * named under the PointOfSale1 and PointOfSale2 keys of the suite's programs section, get a
 * Retry/Local/Exit choice through state.showSafeDialog. Other programs get a Yes/No retry
 * question. False means the program should not go on with the network path; localMode records a
 * switch to local work.
 */
#include "config/network_check.h"

#include "config/data_path.h"
#include "platform/paths.h"
#include "config/config_context.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zol {

namespace {

// Trailing separators are ignored and the case counts only off Windows, so "C:\ZOL\" equals
// "c:\zol" there.
bool samePath(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return withoutTrailingSeparator(a).compare(withoutTrailingSeparator(b), cs) == 0;
}

QString askSafeDialog(ConfigContext& state)
{
    // Without a dialog hook or a user to answer, the text is only shown and the answer is "X",
    // which the caller treats as giving up.
    if (state.dialogs->unattended() || !state.showSafeDialog) {
        state.dialogs->message(safeDialogText(), safeDialogTitle(), MessageIcon::Critical);
        return QStringLiteral("X");
    }
    return state.showSafeDialog(safeDialogText());
}

} // namespace

QString safeDialogText()
{
    return QStringLiteral("Server not found. Check server and network connections. \r\nMake Sales in LOCAL mode? "
                          "\r\nOperations that require the network, such as credit cards, will not be available");
}

QString safeDialogTitle()
{
    return QStringLiteral("Network Error");
}

QString safeDialogChoice(const QString& typed)
{
    // Only one of the letters R, L or X is accepted, upper-cased: "r" gives "R", while "RL" or "Y"
    // give the empty text.
    if (typed.size() != 1)
        return {};
    const QChar c = typed.at(0).toUpper();
    if (c == u'R' || c == u'L' || c == u'X')
        return QString(c);
    return {};
}

bool isPointOfSaleProgram(const ConfigContext& state)
{
    // A set programFileName takes precedence over the running executable's name.
    const QString file = state.programFileName.isEmpty()
        ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
        : state.programFileName;
    if (file.isEmpty())
        return false;
    const QString base = QFileInfo(file).completeBaseName();
    for (const char* key : {"PointOfSale1", "PointOfSale2"}) {
        const QString name = state.userSettings.get(suiteApplication(), programsSection(), QString::fromLatin1(key))
                                 .trimmed();
        if (name.isEmpty())
            continue;
        // A stored name matches either the full file name or the name without its extension, so
        // "POS" matches "POS.EXE".
        if (name.compare(file, Qt::CaseInsensitive) == 0 || name.compare(base, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool CheckNetworkPath(ConfigContext& state)
{
    if (state.localMode)
        return true;
    const QString dataPath = state.dataPathObject().DataPath;
    const bool pointOfSale = isPointOfSaleProgram(state);
    while (!folderExists(dataPath)) {
        // Matching the safe folder sets local mode, yet the loop still goes on to the questions
        // below.
        if (samePath(dataPath, safeFolder(state.userSettings)))
            state.localMode = true;
        if (pointOfSale) {
            const QString choice = askSafeDialog(state);
            // "R" goes round again and re-tests the folder.
            if (choice == QLatin1String("R"))
                continue;
            if (choice == QLatin1String("L"))
                state.localMode = true;
            // Both "L" and "X" end with false; only "L" also switches to local mode.
            return false;
        }
        if (!state.dialogs->askYesNo(QStringLiteral("Server not found. Check Server and Network Connections.")
                                         + QStringLiteral("\r\n") + QStringLiteral(" Retry?"),
                                     QStringLiteral("Network Error"), MessageIcon::Question))
            return false;
    }
    return true;
}

} // namespace zol
