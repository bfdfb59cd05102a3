#include "tests/support/running.h"

#include "app/mainwindow.h"
#include "components/dbgrid/dbgrid.h"
#include "fleet/vehicledialog.h"
#include "fleet/vehiclespage.h"

#include <QDir>
#include <QHeaderView>
#include <QTest>

namespace testsupport {

RunningApp::RunningApp(const AppFolder &folder, const QString &edition)
    : m_previousDir(QDir::currentPath())
{
    QDir::setCurrent(folder.path());
    m_windows = std::make_unique<app::Windows>(edition.isEmpty() ? QStringLiteral("TARVIK 2015 - TRANSPORT") : edition,
                                                folder.path());
    m_windows->gl->resize(1200, 800);
    m_windows->gl->show();
}

RunningApp::~RunningApp()
{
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
        const int logical = header->logicalIndex(v);
        if (!grid()->isColumnHidden(logical))
            texts << grid()->model()->index(row, logical).data().toString();
    }
    return texts;
}

void RecordedMessages::finish()
{
    const QStringList unanswered = m_recorder ? m_recorder->unanswered : QStringList();
    m_recorder.reset();
    QVERIFY2(unanswered.isEmpty(), qPrintable(unanswered.join(u", ")));
}

} // namespace testsupport
