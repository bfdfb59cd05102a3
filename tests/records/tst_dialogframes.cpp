// The frame of the record dialogs: a caption and no title-bar buttons; a close request from
// the window system leaves the dialog open.
#include "bookfixture.h"

#include "records/contractordialog.h"
#include "records/employeedialog.h"
#include "records/employmentdialog.h"
#include "records/holidaydialog.h"
#include "records/latearrivaldialog.h"
#include "records/personnelfiledialog.h"
#include "records/sickleavedialog.h"
#include "fleet/ui/vehicledialog.h"

#include <QCloseEvent>
#include <QSpontaneKeyEvent>
#include <QWindow>

using namespace Qt::StringLiterals;
using bookfixture::Books;

namespace
{

QDialog *dialogNamed(app::Windows &w, const QString &name)
{
    const QList<std::pair<QString, QDialog *>> all = {
        {u"dprac"_s, w.dprac}, {u"spozn"_s, w.spozn},   {u"l44"_s, w.l44},       {u"urlopy1"_s, w.urlopy1},
        {u"akta"_s, w.akta},   {u"zatrud"_s, w.zatrud}, {u"dkontr"_s, w.dkontr}, {u"dauta"_s, w.dauta}};
    for (const auto &[n, dialog] : all) {
        if (n == name)
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestDialogFrames : public QObject
{
    Q_OBJECT
private slots:
    void init() { recorder = std::make_unique<platform::MessageRecorder>(); }
    void cleanup() { recorder.reset(); }

    void noTitleBarButtonsAndCloseRequestsIgnored_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"dprac", "spozn", "l44", "urlopy1", "akta", "zatrud", "dkontr", "dauta"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void noTitleBarButtonsAndCloseRequestsIgnored()
    {
        QFETCH(QString, name);
        Books b;
        QDialog *dialog = dialogNamed(*b.windows, name);
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), name);
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)));

        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // what the window manager sends when asked to close it (Alt+F4, its menu): a close
        // event from the window system to the dialog's window
        QCloseEvent request;
        QSpontaneKeyEvent::setSpontaneous(&request);
        QApplication::sendEvent(dialog->windowHandle(), &request);
        QApplication::processEvents();
        QVERIFY(dialog->isVisible());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->result(), 0);
        // the program itself still closes it
        dialog->hide();
        QVERIFY(!dialog->isVisible());
        QVERIFY(recorder->messages.isEmpty());
    }

private:
    std::unique_ptr<platform::MessageRecorder> recorder;
};

TARVIK_TEST_MAIN(TestDialogFrames)
#include "tst_dialogframes.moc"
