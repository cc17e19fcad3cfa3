/*
 * Covers the helpers behind the payroll report choices. These are export file names and their
 * extensions, the dated name an existing export is renamed to, and the delimiter list and its
 * indexes. They also include the checks on dates and file name, and what each answer about an
 * existing export file does to that file. Finally, the tests cover how markerFromStartDate picks
 * the starting sale. Fault hooks make the file system refuse a delete, and the marker cases run
 * against both SQLite and PostgreSQL stores.
 */
#include "payroll/report_specs.h"
#include "platform/fault_points.h"
#include "support/fixture_files.h"
#include "support/store_fixture.h"
#include "tables/table_numbers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

using namespace zol;
using namespace zol::testing;

namespace {

// The fixed day behind the dated names below: March 5 gives the suffix Mar05.
const QDate kMarch5(2026, 3, 5);

TEST(ReportSpecsNames, AFileNameWithoutADotGetsTheExtensionOfItsDelimiter)
{
    const struct {
        const char* name;
        int delimiterIndex;
        const char* fileName;
        const char* extension;
    } cases[] = {
        {"Ded", CommaItem, "Ded.csv", ".csv"},
        {"Ded", PipeItem, "Ded.txt", ".txt"},
        {"Ded", TabItem, "Ded.txt", ".txt"},
        {"Ded", -1, "Ded", ""},             // nothing selected: no extension
        {"Ded.dat", CommaItem, "Ded.dat", ".dat"},
        {"Pay.export", PipeItem, "Pay.export", "port"},   // the last four characters, as kept
    };
    // A name without a dot gets .csv for the comma item, .txt for pipe or tab, and nothing when no
    // item is selected. A name with a dot is kept as given, and its extension is its last four
    // characters.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.delimiterIndex));
        const ExportName name = exportName(QString::fromLatin1(c.name), c.delimiterIndex);
        EXPECT_EQ(name.fileName, QString::fromLatin1(c.fileName));
        EXPECT_EQ(name.extension, QString::fromLatin1(c.extension));
    }
}

TEST(ReportSpecsNames, TheRenamedFileIsThePathCutAtItsFirstDotWithTodayAndTheExtension)
{
    const struct {
        const char* path;
        const char* extension;
        QDate today;
        const char* renamed;
    } cases[] = {
        {"/srv/pay/Ded.txt", ".txt", kMarch5, "/srv/pay/DedMar05.txt"},
        {"/srv/my.pay/Ded.txt", ".txt", kMarch5, "/srv/myMar05.txt"},   // cut at the folder's dot
        {"/srv/pay/Ded.old.csv", ".csv", QDate(2026, 12, 31), "/srv/pay/DedDec31.csv"},
        {"/srv/pay/Ded", "", kMarch5, "/srv/pay/DedMar05"},
    };
    // The path is cut at its first dot anywhere, even in a folder name. The three-letter month and
    // two-digit day are then added, followed by the extension. A path with no dot simply gets the
    // date at its end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(renamedExportFile(QString::fromLatin1(c.path), QString::fromLatin1(c.extension), c.today),
                  QString::fromLatin1(c.renamed));
    }
}

TEST(ReportSpecsNames, OnlyTheThreeListIndexesSelectADelimiter)
{
    EXPECT_EQ(delimiterItems(), (QStringList{"| (pipe)", ", (comma)", "    (TAB)"}));
    const struct {
        const char* setting;
        int index;
    } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {" 2 ", 2}, {"", -1}, {"-1", -1}, {"3", -1}, {"x", -1}};
    // The setting is read with surrounding spaces ignored. Anything other than 0, 1 or 2,
    // including empty, negative or non-numeric text, gives -1, the no-selection index that
    // exportName turns into no extension.
    for (const auto& c : cases)
        EXPECT_EQ(delimiterItemFor(QString::fromLatin1(c.setting)), c.index) << c.setting;
}

TEST(ReportSpecsChoices, AStartAfterTheEndOrAnExportWithoutAFileNameIsRefused)
{
    ReportSpecChoices ok;
    ok.startDate = kMarch5;
    ok.endDate = kMarch5;
    ok.createExport = true;
    ok.fileName = QStringLiteral("Ded.txt");
    // An empty string from choicesProblem means the choices can be used.
    EXPECT_EQ(choicesProblem(ok), QString());

    ReportSpecChoices late = ok;
    late.startDate = kMarch5.addDays(1);
    EXPECT_EQ(choicesProblem(late), QStringLiteral("The starting date is after the ending date."));
    late.startDateOffered = false;   // the run starts from the marker, the date does not count
    EXPECT_EQ(choicesProblem(late), QString());

    ReportSpecChoices unnamed = ok;
    // A file name made only of spaces counts as missing.
    unnamed.fileName = QStringLiteral("  ");
    EXPECT_EQ(choicesProblem(unnamed), QStringLiteral("Enter the name of the export file."));
    // The name is needed only when an export file is to be made.
    unnamed.createExport = false;
    EXPECT_EQ(choicesProblem(unnamed), QString());
}

struct ExistingFileTest : ::testing::Test {
    QTemporaryDir root;
    QString path = root.filePath(QStringLiteral("Ded.txt"));
    QString renamed = root.filePath(QStringLiteral("DedMar05.txt"));

    void SetUp() override { ASSERT_TRUE(zoltest::writeBytes(path, "old lines\r\n")); }
    // Clearing the hook in TearDown stops an injected failure from reaching later tests.
    void TearDown() override { faults::installHook(nullptr); }
};

TEST_F(ExistingFileTest, EachAnswerDoesWhatItSays)
{
    const struct {
        int answer;
        bool goOn;
        bool oldFileThere;
        bool renamedThere;
    } cases[] = {
        {OverwriteAnswer, true, false, false},
        {RenameAnswer, true, false, true},
        {AddAnswer, true, true, false},
        {CancelAnswer, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case starts alike: no renamed copy, and the original file rewritten with its one
        // old line.
        QFile::remove(renamed);
        ASSERT_TRUE(zoltest::writeBytes(path, "old lines\r\n"));
        // Overwrite deletes the old file, Rename moves it to the dated name, Add leaves it in
        // place to be written to, and Cancel leaves it and stops the run.
        const ExistingFileResult result = actOnExistingFile(c.answer, path, QStringLiteral(".txt"), kMarch5);
        EXPECT_EQ(result.goOn, c.goOn);
        EXPECT_EQ(result.error, QString());
        EXPECT_EQ(QFile::exists(path), c.oldFileThere);
        EXPECT_EQ(QFile::exists(renamed), c.renamedThere);
        if (c.renamedThere) {
            EXPECT_EQ(zoltest::readBytes(renamed), QByteArray("old lines\r\n"));
        }
    }
}

// A second rename on the same day finds the earlier copy in the way: the old file must stay
// and the run must not go on to write into it as if it were new.
TEST_F(ExistingFileTest, ARenameTheFileSystemRefusesStopsWithTheReason)
{
    ASSERT_TRUE(zoltest::writeBytes(renamed, "this morning\r\n"));
    const ExistingFileResult result = actOnExistingFile(RenameAnswer, path, QStringLiteral(".txt"), kMarch5);
    EXPECT_FALSE(result.goOn);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("The export file %1 could not be renamed to %2: ").arg(path, renamed)))
        << result.error.toStdString();
    EXPECT_EQ(zoltest::readBytes(path), QByteArray("old lines\r\n"));
    EXPECT_EQ(zoltest::readBytes(renamed), QByteArray("this morning\r\n"));
}

TEST_F(ExistingFileTest, ADeleteTheFileSystemRefusesStopsWithTheReason)
{
    // The hook returns EACCES only at the export file remove point, so the delete fails as if
    // permission were denied while every other step runs normally.
    faults::installHook([](const char* point) { return std::strcmp(point, "export file remove") == 0 ? EACCES : 0; });
    const ExistingFileResult result = actOnExistingFile(OverwriteAnswer, path, QStringLiteral(".txt"), kMarch5);
    EXPECT_FALSE(result.goOn);
    EXPECT_EQ(result.error, QStringLiteral("The export file %1 could not be deleted: %2")
                                .arg(path, QString::fromLocal8Bit(std::strerror(EACCES))));
    EXPECT_TRUE(QFile::exists(path));
}

// A statement of our own runs here: every provider must find the same sale.
struct MarkerTest : StoreFixture, ::testing::WithParamInterface<Provider> {
    void SetUp() override
    {
        provider = GetParam();
        makeStore();
    }
};

TEST_P(MarkerTest, TheMarkerIsTheLastSaleBeforeTheStartDateElseTheFirstSale)
{
    addEmployee("E1", "1001", "Doe", "John");
    // Key 1 order is SaleDate then SALEID; the SALEIDs run against the dates on purpose.
    addCharge(30, "E1", {{0, 100}}, "", " ", 930, "20260301");
    addCharge(20, "E1", {{0, 100}}, "", " ", 930, "20260303");
    addCharge(10, "E1", {{0, 100}}, "", " ", 930, "20260305");
    addCharge(40, "E1", {{0, 100}}, "", " ", 930, "20260305");
    const struct {
        QDate start;
        const char* marker;
    } cases[] = {
        {QDate(2026, 3, 4), "0000020"},
        {QDate(2026, 3, 5), "0000020"},   // (20260305, 1) lies before that day's sales
        {QDate(2026, 3, 9), "0000040"},
        // Nothing at or before (20260301, 1): the first sale in key 1 order.
        {QDate(2026, 3, 1), "0000030"},
        {QDate(2026, 2, 1), "0000030"},
    };
    // A start of 3/4 finds the 3/3 sale, id 20. On 3/5 the search key sorts before ids 10 and 40
    // of that day, so the marker is 20 again. On 3/9 the last sale in key order is 40, dated 3/5
    // with the higher id.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString());
        QString error;
        EXPECT_EQ(markerFromStartDate(db(), c.start, &error), QString::fromLatin1(c.marker));
        EXPECT_EQ(error, QString());
    }
}

TEST_P(MarkerTest, AnEmptyTableGivesNoInvoiceAndAFailedReadGivesAnError)
{
    QString error;
    // An empty sales table is not an error: the marker is kNoInvoice and error stays empty.
    EXPECT_EQ(markerFromStartDate(db(), kMarch5, &error), kNoInvoice);
    EXPECT_EQ(error, QString());

    // Dropping the sales head table makes the read itself fail, which gives an empty marker with
    // the error text filled in.
    rows(QStringLiteral("DROP TABLE ") + db().tableInfo(table::SalesHead).SqlName);
    EXPECT_EQ(markerFromStartDate(db(), kMarch5, &error), QString());
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Providers, MarkerTest, ::testing::Values(Provider::Sqlite, Provider::Postgres),
                         [](const ::testing::TestParamInfo<Provider>& info) {
                             // These names become the suffixes of the generated test names.
                             return info.param == Provider::Postgres ? "PostgreSQL" : "SQLite";
                         });

} // namespace
