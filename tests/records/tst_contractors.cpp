/*
 * Drives the contractors page and its dialog with mouse and keyboard, then compares what the
 * dataset shows with what the database file holds. Each test starts the application over a fresh
 * folder and registers its dialog handler with whenShown before the click that opens the dialog,
 * since that click returns only after the dialog has closed. The stored rows are queried after
 * Books::close. A MessageRecorder made anew for each run collects messages and questions, so a
 * test can also demand that none appeared.
 */
#include "bookfixture.h"

#include "components/dbcontrols/dbcontrols.h"
#include "records/contractordialog.h"
#include "records/contractorspage.h"

#include <QTabWidget>

using namespace Qt::StringLiterals;
using bookfixture::Books;
using testsupport::AppFolder;

namespace {

// Replaces whatever contractors the folder came with by two known rows. Budmat has each field
// filled and stands at row 0; Kruszywa Łęczna, at row 1, leaves several fields null.
void sampleContractors(AppFolder &f)
{
    f.exec(u"remvid.db"_s, uR"(
        delete from kontrahenci;
        insert into kontrahenci (NAZWA, ULICA, KOD, MIASTO, NUP, REGON, TELEFON, FAX, BANK, NRRACH, NOTATKI) values
            ('Budmat', 'Polna 1', '26-600', 'Radom', '796-100-20-30', '670000001', '48 360 00 00', null,
             'PKO BP', '10 1020 0000 0000 0000 0000 0001', 'stały klient'),
            ('Kruszywa Łęczna', 'Długa 5', '21-010', 'Łęczna', '505-000-11-22', '430000002', null, null,
             null, null, null);
    )"_s);
}

} // namespace

class TestContractors : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around every row of a data-driven test, so no message or
    // queued answer carries over from one row to the next.
    void init() { recorder = std::make_unique<platform::MessageRecorder>(); }
    void cleanup()
    {
        // A question that no test had foreseen was answered with cancel; failing here keeps it
        // from passing unnoticed.
        QVERIFY2(recorder->unanswered.isEmpty(), qPrintable(recorder->unanswered.join(u", ")));
        recorder.reset();
    }

    void layout()
    {
        Books b(sampleContractors);
        b.showPage(app::ContentContractors);
        records::ContractorsPage *p = b.windows->contractorsPage;
        // The column stored as NUP is titled NIP, and NOTATKI has no column; the notes are reached
        // through the dialog's second tab.
        QCOMPARE(p->DBGrid3->visibleTitles(),
                 (QStringList{u"NAZWA"_s, u"ULICA"_s, u"KOD"_s, u"MIASTO"_s, u"NIP"_s, u"REGON"_s, u"TELEFON"_s,
                              u"FAX"_s, u"BANK"_s, u"NRRACH"_s}));
        // With this off, Ctrl+Delete in the grid removes the record without a question, as
        // deleteWithoutQuestion relies on.
        QVERIFY(!p->DBGrid3->confirmDelete());
        const QList<std::pair<QString, QString>> captions = {{u"AdvGlowButton10"_s, u"Dodaj kontrahenta"_s},
                                                             {u"AdvGlowButton12"_s, u"Edytuj kontrahenta"_s},
                                                             {u"AdvGlowButton11"_s, u"Usuń kontrahenta"_s},
                                                             {u"AdvGlowButton14"_s, u"Drukuj"_s}};
        for (const auto &[name, caption] : captions) {
            auto *button = b.gl()->TabSheet3->findChild<QAbstractButton *>(name);
            QVERIFY2(button && !button->isHidden(), qPrintable(name));
            QCOMPARE(button->text(), caption);
        }
        QVERIFY(p->AdvGlowButton13->isHidden());

        records::ContractorDialog *dkontr = b.windows->dkontr;
        QCOMPARE(dkontr->windowTitle(), u"Kontrahenci"_s);
        QCOMPARE(dkontr->size(), QSize(527, 384));
        QCOMPARE(dkontr->PageControl1->tabText(0), u"Dane kontrahenta"_s);
        QCOMPARE(dkontr->PageControl1->tabText(1), u"Notatki"_s);
        // The positions are checked inside the handler, while the dialog is shown. A field whose
        // top is at or beyond the height of its tab cannot be seen, while DBEdit10 must end above
        // that edge.
        bookfixture::whenShown([&](QDialog *d) {
            // "Strona www" and "Email" lie below the visible part of their tab.
            for (QWidget *unbound : {static_cast<QWidget *>(dkontr->Edit1), static_cast<QWidget *>(dkontr->Edit2)})
                QVERIFY(unbound->geometry().top() >= dkontr->TabSheet1->height());
            QVERIFY(dkontr->DBEdit10->geometry().bottom() < dkontr->TabSheet1->height());
            QVERIFY(bookfixture::press(d, u"AdvGlowButton1"_s));
        });
        QVERIFY(bookfixture::press(b.gl()->TabSheet3, u"AdvGlowButton10"_s));
    }

    void okWithNothingTypedStoresNothing()
    {
        Books b(sampleContractors);
        b.showPage(app::ContentContractors);
        data::DataModule *f = b.fdb();
        // Proves that the handler ran; without it, a button that opens nothing would pass the
        // checks on an unchanged register.
        bool shown = false;
        bookfixture::whenShown([&](QDialog *d) {
            shown = true;
            // The new record exists in the dataset while the dialog is open. OK without any typing
            // drops it: the state returns to Browse and the count stays at 2.
            QCOMPARE(f->adkontr->state(), data::DatasetState::Insert);
            QCOMPARE(b.windows->dkontr->DBEdit1->text(), QString());
            QVERIFY(bookfixture::press(d, u"AdvGlowButton2"_s));
        });
        QVERIFY(bookfixture::press(b.gl()->TabSheet3, u"AdvGlowButton10"_s));
        QVERIFY(shown);
        QVERIFY(recorder->messages.isEmpty());
        QCOMPARE(f->adkontr->state(), data::DatasetState::Browse);
        QCOMPARE(f->adkontr->recordCount(), 2);
        b.close();
        QCOMPARE(b.query(u"remvid.db"_s, u"select count(*) from kontrahenci"_s), QStringList{u"2"_s});
    }

    // One OK must store fields from both tabs: DBEdit1 and DBEdit5 on the first, the memo on the
    // second. The same dialog object is then used for editing, so it still has the tab that was
    // open last.
    void notesStoredWithTheSameOkAndDialogReopensOnLastTab()
    {
        Books b(sampleContractors);
        b.showPage(app::ContentContractors);
        data::DataModule *f = b.fdb();
        records::ContractorDialog *dkontr = b.windows->dkontr;
        bookfixture::whenShown([&](QDialog *d) {
            QCOMPARE(dkontr->PageControl1->currentIndex(), 0);
            bookfixture::type(d, u"DBEdit1"_s, u"Stalbud"_s);
            bookfixture::type(d, u"DBEdit5"_s, u"948-000-00-01"_s);
            dkontr->PageControl1->setCurrentIndex(1);
            bookfixture::type(d, u"DBMemo1"_s, u"płatność 14 dni"_s);
            QVERIFY(bookfixture::press(d, u"AdvGlowButton2"_s));
        });
        QVERIFY(bookfixture::press(b.gl()->TabSheet3, u"AdvGlowButton10"_s));
        QCOMPARE(f->adkontr->recordCount(), 3);
        // The cursor stands on the new record after OK, which is why the edit command below opens
        // Stalbud without a click in the grid.
        QCOMPARE(f->adkontr->field(u"NAZWA"_s).toString(), u"Stalbud"_s);

        bool reopened = false;
        bookfixture::whenShown([&](QDialog *d) {
            reopened = true;
            QCOMPARE(dkontr->PageControl1->currentIndex(), 1);
            QCOMPARE(f->adkontr->state(), data::DatasetState::Edit);
            QCOMPARE(dkontr->DBMemo1->toPlainText(), u"płatność 14 dni"_s);
            QVERIFY(bookfixture::press(d, u"AdvGlowButton1"_s));
        });
        QVERIFY(bookfixture::press(b.gl()->TabSheet3, u"AdvGlowButton12"_s));
        QVERIFY(reopened);
        QVERIFY(recorder->messages.isEmpty());

        b.close();
        QCOMPARE(b.query(u"remvid.db"_s, u"select NOTATKI from kontrahenci where NAZWA = 'Stalbud'"_s),
                 QStringList{u"płatność 14 dni"_s});
        QCOMPARE(b.query(u"remvid.db"_s, u"select NUP from kontrahenci where NAZWA = 'Stalbud'"_s),
                 QStringList{u"948-000-00-01"_s});
    }

    void deleteWithoutQuestion_data()
    {
        QTest::addColumn<bool>("ctrlDelete");
        QTest::newRow("Usuń kontrahenta") << false;
        QTest::newRow("Ctrl+Delete") << true;
    }

    // Both ways of deleting must act on the clicked row 1, ask nothing and leave one of the two
    // records, Budmat.
    void deleteWithoutQuestion()
    {
        QFETCH(bool, ctrlDelete);
        Books b(sampleContractors);
        b.showPage(app::ContentContractors);
        records::ContractorsPage *p = b.windows->contractorsPage;
        bookfixture::clickCell(p->DBGrid3, 1);
        if (ctrlDelete) {
            // The key press is meant for the grid, so the grid takes the focus first.
            p->DBGrid3->setFocus();
            QTest::keyClick(p->DBGrid3, Qt::Key_Delete, Qt::ControlModifier);
        } else {
            QVERIFY(bookfixture::press(b.gl()->TabSheet3, u"AdvGlowButton11"_s));
        }
        QVERIFY(recorder->questions.isEmpty());
        QVERIFY(recorder->messages.isEmpty());
        QCOMPARE(b.fdb()->adkontr->recordCount(), 1);
        b.close();
        QCOMPARE(b.query(u"remvid.db"_s, u"select NAZWA from kontrahenci"_s), QStringList{u"Budmat"_s});
    }

    void emptyRegister_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Edytuj kontrahenta") << u"AdvGlowButton12"_s;
        QTest::newRow("Usuń kontrahenta") << u"AdvGlowButton11"_s;
        QTest::newRow("double click") << u"DBGrid3"_s;
    }

    void emptyRegister()
    {
        QFETCH(QString, command);
        Books b([](AppFolder &f) { f.exec(u"remvid.db"_s, u"delete from kontrahenci"_s); });
        b.showPage(app::ContentContractors);
        bool opened = false;
        // If a dialog does open, this timer fires inside its event loop and rejects it, so the
        // click can return and the test can fail instead of hanging.
        QTimer::singleShot(0, [&opened] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = true;
                d->reject();
            }
        });
        // An empty grid has no cell to aim at, so the double click goes to a fixed point of the
        // viewport.
        if (command == u"DBGrid3"_s)
            bookfixture::doubleClickAt(b.windows->contractorsPage->DBGrid3, QPoint(40, 40));
        else
            QVERIFY(bookfixture::press(b.gl()->TabSheet3, command));
        // When no dialog ran an event loop the timer is still pending; it has to fire here, while
        // the local `opened` it refers to exists.
        QTest::qWait(0);
        QVERIFY(!opened);
        QCOMPARE(recorder->messages, QStringList{u"Wybierz kontrahenta"_s});
        QCOMPARE(b.fdb()->adkontr->state(), data::DatasetState::Browse);
    }

private:
    std::unique_ptr<platform::MessageRecorder> recorder;
};

TARVIK_TEST_MAIN(TestContractors)
#include "tst_contractors.moc"
