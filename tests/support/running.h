#pragma once

#include "app/windows.h"
#include "platform/messages.h"
#include "tests/support/appfolder.h"

#include <functional>
#include <memory>

namespace data { class DataModule; }
namespace components { class DBGrid; }
namespace fleet { class VehicleDialog; class VehiclesPage; }
namespace app { class MainWindow; }

namespace testsupport {

// The application of an edition running over a folder, as started from it: the current
// directory is the folder, the main window shown at 1200x800. Destroying it ends the run,
// releases the database files and restores the current directory.
class RunningApp
{
public:
    // An empty edition is the delivered one, "TARVIK 2015 - TRANSPORT".
    explicit RunningApp(const AppFolder &folder, const QString &edition = QString());
    virtual ~RunningApp();
    RunningApp(const RunningApp &) = delete;
    RunningApp &operator=(const RunningApp &) = delete;

    app::Windows *windows() const { return m_windows.get(); }
    app::MainWindow *gl() const;
    data::DataModule *fdb() const;
    fleet::VehiclesPage *page() const;
    fleet::VehicleDialog *dauta() const;
    // The vehicles list.
    components::DBGrid *grid() const;

    // Clicks the row of the vehicles list in its first column, as a user picks a vehicle.
    void clickVehicle(int row) const;
    // The texts of a row of the vehicles list, in the visual order of its shown columns.
    QStringList gridRow(int row) const;
    // Clicks the vehicle in row `row` of the list, then "Edytuj"; `inDialog` runs in the
    // dialog, which it must close.
    void editVehicle(int row, const std::function<void(fleet::VehicleDialog *)> &inDialog) const;

private:
    QString m_previousDir;
    std::unique_ptr<app::Windows> m_windows;
};

// Selects a page of the vehicle dialog by clicking its tab.
void clickTab(fleet::VehicleDialog *d, int page);

// In the row dialog that opens next: each (field, text) typed over the field's content (a date
// as its digits, day first; a yes/no field "tak" or "nie", clicked only to change it), then
// "Ok". When the dialog refuses and stays open, `stayedOpen` (if given) is set and "Anuluj"
// closes it.
void fillNextRowDialog(const QList<std::pair<QString, QString>> &values, bool *seen, bool *stayedOpen = nullptr);

// The text of a grid cell, by the column's title.
QString cellText(components::DBGrid *grid, int row, const QString &title);

// The messages and questions of a test, recorded instead of shown: start() in init(), finish()
// in cleanup(), which fails the test when a question was asked that had no answer prepared.
class RecordedMessages
{
public:
    void start() { m_recorder = std::make_unique<platform::MessageRecorder>(); }
    void finish();
    platform::MessageRecorder *operator->() const { return m_recorder.get(); }
    platform::MessageRecorder &operator*() const { return *m_recorder; }

private:
    std::unique_ptr<platform::MessageRecorder> m_recorder;
};

} // namespace testsupport
