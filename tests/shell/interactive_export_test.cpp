/*
 * Checks that an export through frmReportSpecs and its print preview leaves exactly what
 * RunExportJob leaves when run unattended. That covers the deductions file, the run log, the
 * posted sale rows and lines, the account balances and the saved marker. Two stores are built the
 * same way from one fixture. One runs the job directly with today's end date. The other opens the
 * specifications window, where WhenShown handlers press F10 and then leave the preview with
 * Escape. Each outcome is a list of strings, so the comparison shows any difference.
 */
#include "payroll/export_job.h"
#include "payroll/payroll_settings.h"
#include "payroll/ui/frm_report_specs.h"
#include "reports/ui/frm_smprnt_preview.h"
#include "shell/ui/interactive_export.h"
#include "support/store_fixture.h"
#include "support/when_shown.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QTest>

using namespace zol;
using namespace zol::testing;

namespace {

// One store as a fixture of its own, so a test can hold two that start alike.
struct Store : StoreFixture {
    // Empty because a Store is built and used as a plain object, never run as a test itself.
    void TestBody() override {}

    // Six sales are added here. The outcome queries treat any SALEID above 6 as a row the export
    // posted.
    void build()
    {
        makeStore();
        ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("export"))));
        // A relative export folder is taken from the data folder: both stores write alike.
        writeIni("[PAYROLL]\r\nPayRoll Format=Kronos\r\nLast Invoice in Export Range=0000001\r\n"
                 "CreateExport=Y\r\nPayRoll Export Path=export\r\nPayRollFile=Deductions.csv\r\n"
                 "FileDelimiter=1\r\nSummarizeEmployee=N\r\n");
        // Fails the build if the settings just written cannot be read into state.
        ASSERT_TRUE(ReadPayrollSettings(state));
        addEmployee("1001", "555001", "Doe", "John", 10000);
        addEmployee("1002", "555002", "Roe", "Jane", 5000);
        addCustomer("C1", "Shopper");
        addCharge(1, "1001", {{0, 999}});   // behind the marker: taken by an earlier run
        addCharge(2, "1001", {{0, 2500}});
        addCharge(3, "1002", {{0, 1234}}, "", " ", 1745);
        addCharge(4, "C1", {{0, 4000}});
        addCharge(5, "1001", {{0, 1000}}, "", " ", 930, "20261202");
        addPaymentOnAccount(6, "1002", 2000);
    }

    // What a run leaves that the interactive and the unattended export must leave alike.
    QStringList outcome()
    {
        QStringList result;
        // Read as Latin-1, so every byte takes part in the comparison.
        result << QString::fromLatin1(fileBytes(QStringLiteral("export/Deductions.csv")));
        result << QString::fromLatin1(fileBytes(QStringLiteral("PayRoll.log")));
        result << rows(QStringLiteral("SELECT SALEID, Invoice, Scode, ARCode, Reference, Description FROM SALESHEAD1 "
                                      "WHERE SALEID > 6 ORDER BY SALEID"));
        result << rows(QStringLiteral("SELECT SaleID, LineNum, SL, ") + money(QStringLiteral("LineTotal"))
                       + QStringLiteral(" FROM SALESITEM1 WHERE SaleID > 6 ORDER BY SaleID, LineNum"));
        result << rows(QStringLiteral("SELECT ARCode, ") + money(QStringLiteral("BALANCE"))
                       + QStringLiteral(" FROM Names ORDER BY ARCode"));
        QString error;
        // An unreadable marker still gives a string to compare, carrying the error, instead of a
        // missing value.
        result << ReadSavedMarker(state, error).value_or(QStringLiteral("unreadable: ") + error);
        return result;
    }
};

} // namespace

TEST(InteractiveExport, ThroughTheWindowsLeavesWhatTheUnattendedExportLeaves)
{
    Store unattended;
    unattended.build();
    // The end date is set only on the unattended store, which calls the job directly.
    unattended.state.exportEndDate = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    ASSERT_TRUE(RunExportJob(unattended.state, nullptr)) << unattended.dialogs.texts().join(QLatin1Char('\n')).toStdString();

    Store interactive;
    interactive.build();
    QStringList statusTexts;
    bool previewShown = false;
    int previewPages = 0;
    // Each handler runs when its window appears. F10 accepts the specifications. The preview
    // handler takes the page count from the last word of lblPageOf and the status text from its
    // parent frmReportSpecs, then closes with Escape.
    zoltest::WhenShown<frmReportSpecs> accept([](frmReportSpecs& window) { QTest::keyClick(&window, Qt::Key_F10); });
    zoltest::WhenShown<frmSMPRNT_PREVIEW> look([&](frmSMPRNT_PREVIEW& preview) {
        previewShown = true;
        previewPages = preview.lblPageOf->text().section(QLatin1Char(' '), -1).toInt();
        auto* specs = qobject_cast<frmReportSpecs*>(preview.parentWidget());
        if (specs)
            statusTexts << specs->sbrReportStatusPanel1->text();
        QTest::keyClick(&preview, Qt::Key_Escape);
    });
    ShowReportSpecifications(interactive.state, nullptr, {});

    EXPECT_TRUE(accept.called());
    ASSERT_TRUE(previewShown) << interactive.dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(previewPages, 1);
    // Two posted: employees 1001 and 1002. C1 is a customer, not an employee.
    EXPECT_EQ(statusTexts, QStringList{QStringLiteral("Status: Done: 2 employee(s) posted")});
    const QStringList expected = unattended.outcome();
    EXPECT_EQ(interactive.outcome(), expected);
    // Not two empty runs that agree: the charges after the marker were exported and posted.
    EXPECT_TRUE(expected.first().contains(QStringLiteral("25.00"))) << expected.first().toStdString();
    // The marker ends at 0000006, the highest of the six sales built above.
    EXPECT_EQ(expected.last(), QStringLiteral("0000006"));
}

TEST(InteractiveExport, TheRunTellsAWatcherWhatItIsPosting)
{
    Store store;
    store.build();
    store.state.exportEndDate = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QStringList seen;
    // progress is a callback on the state. The job must report the posting count, here the first
    // of two employees.
    store.state.progress = [&seen](const QString& text) { seen << text; };
    ASSERT_TRUE(RunExportJob(store.state, nullptr));
    EXPECT_TRUE(seen.contains(QStringLiteral("Posting\u2026 1 of 2 employees"))) << seen.join(QLatin1Char('|')).toStdString();
}
