/*
 * Starts the application over a test folder and operates it with mouse and key events. The dialog
 * helpers queue their work with onNextModal() and then let a click open the dialog, so the work
 * runs inside the dialog's event loop. The grid helpers read what the list shows, by visual order
 * or column title. The checks are QtTest macros, which on failure leave just the helper, so the
 * calling test function carries on.
 */
#include "tests/support/running.h"

#include "app/mainwindow.h"
#include "components/dbgrid/dbgrid.h"
#include "fleet/ui/vehicledialog.h"
#include "fleet/ui/vehiclespage.h"

#include "fleet/ui/rowdialog.h"
#include "tests/support/gui.h"

#include <QCheckBox>
#include <QPushButton>
#include <QDir>
#include <QTabBar>
#include <QTabWidget>
#include <QHeaderView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace testsupport {

RunningApp::RunningApp(const AppFolder &folder, const QString &edition)
    : m_previousDir(QDir::currentPath())
{
    // The current directory is set before the windows are built, so that they start as if from the
    // folder; the previous one was saved in the initializer list.
    QDir::setCurrent(folder.path());
    m_windows = std::make_unique<app::Windows>(edition.isEmpty() ? QStringLiteral("TARVIK 2015 - TRANSPORT") : edition,
                                                folder.path());
    m_windows->gl->resize(1200, 800);
    m_windows->gl->show();
}

RunningApp::~RunningApp()
{
    // The windows go first, while the current directory is still their folder.
    m_windows.reset();
    QDir::setCurrent(m_previousDir);
}

app::MainWindow *RunningApp::gl() const { return m_windows->gl; }
data::DataModule *RunningApp::fdb() const { return m_windows->fdb; }
fleet::VehiclesPage *RunningApp::page() const { return m_windows->vehiclesPage; }
fleet::VehicleDialog *RunningApp::dauta() const { return m_windows->dauta; }
components::DBGrid *RunningApp::grid() const { return page()->DBGrid6; }

void RunningApp::clickVehicle(int row) const
{
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->cellRect(row, 0).center());
}

QStringList RunningApp::gridRow(int row) const
{
    QStringList texts;
    const QHeaderView *header = grid()->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        // The header maps the visual position to the model's column: if column 3 was dragged to
        // the front, position 0 gives 3 and its text comes first.
        const int logical = header->logicalIndex(v);
        if (!grid()->isColumnHidden(logical))
            texts << grid()->model()->index(row, logical).data().toString();
    }
    return texts;
}

void RunningApp::editVehicle(int row, const std::function<void(fleet::VehicleDialog *)> &inDialog) const
{
    clickVehicle(row);
    bool seen = false;
    // Queued before the click below, since the checks after that click expect the dialog to have
    // been opened, handled and closed by then. The cast gives inDialog a null pointer if the modal
    // widget is of another type.
    onNextModal([&](QWidget *w) {
        seen = true;
        auto *dialog = qobject_cast<fleet::VehicleDialog *>(w);
        inDialog(dialog);
        // a check that failed inside left it open: closed, so that the test goes on to report
        if (dialog && dialog->isVisible()) {
            qWarning("the vehicle dialog was left open");
            QTest::mouseClick(dialog->AdvGlowButton26, Qt::LeftButton);
        }
    });
    QTest::mouseClick(page()->AdvGlowButton42, Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY(!dauta()->isVisible());
}

void clickTab(fleet::VehicleDialog *d, int page)
{
    QTabBar *bar = d->pager->tabBar();
    QVERIFY(bar->isTabVisible(page));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    QCOMPARE(d->pager->currentIndex(), page);
}

// The values are copied into the action because it runs after this function has returned. For the
// same reason `seen` and `stayedOpen` must point to variables that live until the dialog is done;
// `seen` may not be null.
void fillNextRowDialog(const QList<std::pair<QString, QString>> &values, bool *seen, bool *stayedOpen)
{
    onNextModal([values, seen, stayedOpen](QWidget *w) {
        auto *dialog = qobject_cast<fleet::RowDialog *>(w);
        if (!dialog) {
            qWarning("not a row dialog");
            return;
        }
        *seen = true;
        for (const auto &[column, text] : values) {
            QWidget *field = dialog->findChild<QWidget *>(u"Field"_s + column);
            if (!field) {
                qWarning("no field %s", qPrintable(column));
                continue;
            }
            if (auto *check = qobject_cast<QCheckBox *>(field)) {
                // Clicked when the state differs from the wanted one: an unchecked box is clicked
                // for "tak" and left alone for "nie". Text other than "tak" counts as no.
                if (check->isChecked() != (text == u"tak"_s))
                    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
                continue;
            }
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(6, field->height() / 2));
            // Selecting the content and deleting it empties the field, so the new text replaces
            // the old instead of joining it.
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Backspace);
            typeText(field, text);
        }
        QTest::mouseClick(dialog->ButtonOk, Qt::LeftButton);
        // Still visible after "Ok" means the values were refused; the dialog must be closed or its
        // event loop would keep the test waiting.
        if (dialog->isVisible()) {
            if (stayedOpen)
                *stayedOpen = true;
            else
                qWarning("the row dialog refused its values");
            QTest::mouseClick(dialog->ButtonAnuluj, Qt::LeftButton);
        }
    });
}

QString cellText(components::DBGrid *grid, int row, const QString &title)
{
    const QHeaderView *header = grid->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!grid->isColumnHidden(logical) &&
            grid->model()->headerData(logical, Qt::Horizontal).toString() == title)
            return grid->model()->index(row, logical).data().toString();
    }
    // The title in the result makes a failed comparison show which column was missing.
    return u"<no column %1>"_s.arg(title);
}

void RecordedMessages::finish()
{
    // The list is copied and the recorder dropped before the check, because QVERIFY2 returns on
    // failure and would leave the recorder in place for the next test. Without a start() the list
    // is empty and the check passes.
    const QStringList unanswered = m_recorder ? m_recorder->unanswered : QStringList();
    m_recorder.reset();
    QVERIFY2(unanswered.isEmpty(), qPrintable(unanswered.join(u", ")));
}

} // namespace testsupport
