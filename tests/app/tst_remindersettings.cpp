// "Przypomnienia o terminach" on "Ustawienia": the reminder at login as the user's autostart
// entry (in a private XDG_CONFIG_HOME) and the warning horizons in the data folder, set
// through the dialog's widgets and read back from the files.
#include "app/autostart.h"
#include "app/editionprofile.h"
#include "app/mainwindow.h"
#include "app/remindersdialog.h"
#include "components/ribbon/ribbon.h"
#include "fleet/model/horizons.h"
#include "tests/support/gui.h"
#include "tests/support/running.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void typeInto(QSpinBox *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void clickOk(app::RemindersDialog *d)
{
    QTest::mouseClick(d->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

} // namespace

class TestReminderSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    testsupport::RecordedMessages m_messages;

    QString entryPath() const { return m_config.filePath(u"autostart/"_s + QString::fromUtf16(app::AutostartEntryName)); }

    // Clicks "Przypomnienia o terminach" on the "Ustawienia" page of the running program.
    app::RemindersDialog *openFromRibbon(testsupport::RunningApp &a)
    {
        components::Ribbon *ribbon = a.gl()->AdvToolBarPager1;
        QTest::mouseClick(ribbon->tabButton(app::PageUstawienia), Qt::LeftButton);
        if (ribbon->activePage() != int(app::PageUstawienia) ||
            !testsupport::clickButton(a.gl(), u"ButtonPrzypomnienia"_s))
            return nullptr;
        return a.gl()->findChild<app::RemindersDialog *>();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }
    void init()
    {
        m_messages.start();
        QFile::remove(entryPath());
    }
    void cleanup()
    {
        m_messages.finish();
    }

    // A portable copy writes an entry of its own that runs its own executable.
    void portableFromTheRibbon()
    {
        testsupport::AppFolder folder;
        testsupport::RunningApp a(folder);
        app::RemindersDialog *d = openFromRibbon(a);
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QVERIFY(!d->AtLogin->isChecked());
        QCOMPARE(d->WarnDays->value(), 14);
        QCOMPARE(d->WarnKm->value(), 0);
        QTest::mouseClick(d->AtLogin, Qt::LeftButton, {}, QPoint(5, d->AtLogin->height() / 2));
        typeInto(d->WarnDays, u"30"_s);
        typeInto(d->WarnKm, u"2500"_s);
        QSignalSpy changed(a.gl(), &app::MainWindow::horizonsChanged);
        clickOk(d);
        QTRY_VERIFY(!a.gl()->findChild<app::RemindersDialog *>());
        QCOMPARE(changed.count(), 1);

        const QString entry = QString::fromUtf8(contentOf(entryPath()));
        const QString program = QCoreApplication::applicationFilePath();
        QVERIFY2(entry.contains(u"\nExec=\"%1\" --check-deadlines\n"_s.arg(program)), qPrintable(entry));
        QVERIFY(!entry.contains(u"Hidden"_s));
        const fleet::WarningHorizons kept = fleet::readHorizons(folder.path());
        QCOMPARE(kept.days, 30);
        QCOMPARE(kept.km, 2500);

        // opened again it shows what was kept; switched off, the entry hides itself
        d = openFromRibbon(a);
        QVERIFY(d);
        QVERIFY(d->AtLogin->isChecked());
        QCOMPARE(d->WarnDays->value(), 30);
        QCOMPARE(d->WarnKm->value(), 2500);
        QTest::mouseClick(d->AtLogin, Qt::LeftButton, {}, QPoint(5, d->AtLogin->height() / 2));
        clickOk(d);
        QTRY_VERIFY(!a.gl()->findChild<app::RemindersDialog *>());
        QVERIFY(contentOf(entryPath()).contains("\nHidden=true\n"));
        // the horizons unchanged: not written again, nobody told
        QCOMPARE(changed.count(), 1);
        QVERIFY(m_messages->messages.isEmpty());
    }

    // Installed, the system's entry runs unless the user's hides it.
    void installedSwitchedOffAndOn()
    {
        QTemporaryDir data;
        {
            app::RemindersDialog d(data.path(), app::Layout::Installed, u"/usr/lib/tarvik/tarvik"_s);
            d.show();
            QVERIFY(d.AtLogin->isChecked());
            QTest::mouseClick(d.AtLogin, Qt::LeftButton, {}, QPoint(5, d.AtLogin->height() / 2));
            clickOk(&d);
            QVERIFY(!d.isVisible());
        }
        const QByteArray entry = contentOf(entryPath());
        QVERIFY(entry.contains("\nHidden=true\n"));
        QVERIFY(entry.contains("\nExec=tarvik --check-deadlines\n"));
        // the horizons untouched: no file in the data folder
        QVERIFY(!QFile::exists(QDir(data.path()).filePath(QString::fromUtf16(fleet::HorizonsFile))));
        {
            app::RemindersDialog d(data.path(), app::Layout::Installed, u"/usr/lib/tarvik/tarvik"_s);
            d.show();
            QVERIFY(!d.AtLogin->isChecked());
            QTest::mouseClick(d.AtLogin, Qt::LeftButton, {}, QPoint(5, d.AtLogin->height() / 2));
            clickOk(&d);
            QVERIFY(!d.isVisible());
        }
        QVERIFY(!QFile::exists(entryPath()));
    }

    // An entry that cannot be written is told, and the dialog stays open with the user's choice.
    void entryThatCannotBeWritten()
    {
        QTemporaryDir data;
        // the autostart folder is a file
        QDir(m_config.path()).removeRecursively();
        QDir().mkpath(m_config.path());
        QFile blocker(m_config.filePath(u"autostart"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        app::RemindersDialog d(data.path(), app::Layout::Portable, u"/opt/tarvik/tarvik"_s);
        d.show();
        QTest::mouseClick(d.AtLogin, Qt::LeftButton, {}, QPoint(5, d.AtLogin->height() / 2));
        clickOk(&d);
        QVERIFY(d.isVisible());
        QVERIFY(d.AtLogin->isChecked());
        QCOMPARE(m_messages->messages.size(), 1);
        QVERIFY2(m_messages->messages[0].startsWith(u"Nie można zmienić przypominania po zalogowaniu"_s),
                 qPrintable(m_messages->messages[0]));
        m_messages->messages.clear();
        QFile::remove(m_config.filePath(u"autostart"_s));
    }

    // A portable copy's switch is on only with an entry that runs that very copy: another
    // copy's entry is replaced when it is switched on.
    void portableEntryOfAnotherCopy()
    {
        QTemporaryDir data;
        QDir().mkpath(m_config.filePath(u"autostart"_s));
        QFile other(entryPath());
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(app::autostartEntry(u"/opt/inna kopia/tarvik"_s, false));
        other.close();
        app::RemindersDialog d(data.path(), app::Layout::Portable, u"/opt/tarvik/tarvik"_s);
        d.show();
        QVERIFY(!d.AtLogin->isChecked());
        QTest::mouseClick(d.AtLogin, Qt::LeftButton, {}, QPoint(5, d.AtLogin->height() / 2));
        clickOk(&d);
        QVERIFY(!d.isVisible());
        QVERIFY(contentOf(entryPath()).contains("\nExec=\"/opt/tarvik/tarvik\" --check-deadlines\n"));
    }

    // The Exec line of a path with blanks and characters the desktop entry quotes.
    void execQuoted()
    {
        const QByteArray entry = app::autostartEntry(u"/home/jan kowalski/TARVIK $1/tarvik"_s, false);
        QVERIFY2(entry.contains("\nExec=\"/home/jan kowalski/TARVIK \\\\$1/tarvik\" --check-deadlines\n"),
                 entry.constData());
    }
};

TARVIK_TEST_MAIN(TestReminderSettings)
#include "tst_remindersettings.moc"
