/*
 * Builds the application's windows over a temporary folder with eight known documents and checks
 * the declarations page. Pressing a category button in the ribbon must bring that page forward and
 * narrow the dataset, and with it the grid, to documents whose patch begins with the category's
 * name. Windows and folder are made anew for each test, while one recorder stays throughout and
 * must end each test without a message.
 */
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/dbgrid/dbgrid.h"
#include "components/ribbon/ribbon.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "platform/messages.h"
#include "tests/support/appfolder.h"
#include "tests/support/testmain.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestDeclarations : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        folder = std::make_unique<testsupport::AppFolder>();
        // Rows already in the folder's file are removed first, so the counts rest on these eight
        // alone.
        folder->exec(u"deklaracje.db"_s, u"delete from dokumenty;"
                                          "insert into dokumenty values ('CIT-8.pdf', 'CIT\\');"
                                          "insert into dokumenty values ('CIT-8AB.pdf', 'CIT8\\2015\\');"
                                          "insert into dokumenty values ('PIT-37.pdf', 'PIT\\');"
                                          "insert into dokumenty values ('VAT-7.pdf', 'vat\\');"
                                          "insert into dokumenty values ('VAT-7K.pdf', 'Vat\\kwartalne\\');"
                                          "insert into dokumenty values ('X.pdf', 'xVAT\\');"
                                          "insert into dokumenty values ('NIP-1.pdf', 'INNE\\');"
                                          "insert into dokumenty values ('Bez.pdf', NULL);"_s);
        windows = std::make_unique<app::Windows>(u"TARVIK 2015-DEKLARACJE"_s, folder->path());
        windows->gl->show();
    }

    void cleanup()
    {
        // The windows work on files in the folder, so they go first and the folder last. The
        // messages are checked in between, which also catches one shown while the windows close.
        windows.reset();
        QVERIFY(recorder.messages.isEmpty());
        folder.reset();
    }

    void startsWithEveryDeclaration()
    {
        QCOMPARE(windows->gl->contentPage(), int(app::ContentDeclarations));
        // Eight means no filter at all: even the document with a NULL patch is listed.
        QCOMPARE(windows->fdb->addekl->recordCount(), 8);
        QCOMPARE(windows->gl->DBGrid4->visibleTitles(), (QStringList{u"nazwa"_s, u"patch"_s}));
    }

    void categoryButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("expected");
        // 'CIT8\2015\' begins with CIT as 'CIT\' does, so both documents belong here.
        QTest::newRow("CIT") << u"AdvToolBarButton10"_s << QStringList{u"CIT-8.pdf"_s, u"CIT-8AB.pdf"_s};
        QTest::newRow("PIT") << u"AdvToolBarButton9"_s << QStringList{u"PIT-37.pdf"_s};
        QTest::newRow("UPL (none)") << u"AdvToolBarButton8"_s << QStringList{};
        QTest::newRow("UPO (none)") << u"AdvToolBarButton7"_s << QStringList{};
        QTest::newRow("VAT, any letter case, not xVAT") << u"AdvToolBarButton6"_s
                                                        << QStringList{u"VAT-7.pdf"_s, u"VAT-7K.pdf"_s};
        QTest::newRow("INNE") << u"AdvToolBarButton5"_s << QStringList{u"NIP-1.pdf"_s};
    }

    void categoryButton()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, expected);
        // Leaves the declarations page first, so the check after the click proves that the button
        // brought it back.
        windows->gl->selectContentPage(app::ContentVehicles);
        windows->gl->ribbonButton(button)->click();
        QCOMPARE(windows->gl->contentPage(), int(app::ContentDeclarations));
        data::Dataset *addekl = windows->fdb->addekl;
        QStringList names;
        for (int r = 0; r < addekl->recordCount(); ++r)
            names << addekl->value(r, addekl->fieldIndex(u"nazwa"_s)).toString();
        // The order counts too: names must come in the order in which init() inserted them.
        QCOMPARE(names, expected);
        QCOMPARE(windows->gl->DBGrid4->model()->rowCount(), expected.size());
        // An empty result has no current row, shown as -1; otherwise the first row is current.
        QCOMPARE(addekl->currentRow(), expected.isEmpty() ? -1 : 0);
    }

private:
    // Declared first, so it is created before the windows and destroyed after them.
    platform::MessageRecorder recorder;
    std::unique_ptr<testsupport::AppFolder> folder;
    std::unique_ptr<app::Windows> windows;
};

TARVIK_TEST_MAIN(TestDeclarations)
#include "tst_declarations.moc"
