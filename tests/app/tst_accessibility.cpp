/*
 * Starts the application in a fresh folder, shows its pages and dialogs one after another and
 * walks the accessibility tree of each view. A walk checks the enabled, focusable widgets it meets
 * for a name, the role of their kind, a matching label and a name not used twice, and for grids
 * the column headers. Findings are gathered as texts instead of ending the test at the first one,
 * so a single run logs them all before it fails. Controls are counted as well, because a walk that
 * reached nothing would otherwise pass. Each view gets its own walk, so equal names in different
 * views do not clash.
 */
#include "app/editionprofile.h"
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/dbgrid/dbgrid.h"
#include "components/ribbon/ribbon.h"
#include "data/datamodule.h"
#include "declarations/helpwindow.h"
#include "documents/searchdialog.h"
#include "platform/messages.h"
#include "records/contractordialog.h"
#include "records/employeedialog.h"
#include "records/employmentdialog.h"
#include "records/holidaydialog.h"
#include "records/latearrivaldialog.h"
#include "records/personnelfiledialog.h"
#include "records/sickleavedialog.h"
#include "fleet/ui/vehicledialog.h"
#include "tests/support/appfolder.h"
#include "tests/support/testmain.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::AppFolder;

namespace {

// Every edition string of the profile table and one outside it ("Remvid KV", the default).
const QStringList kEditions = {u"Remvid KV"_s,
                               u"TARVIK 2015"_s,
                               u"Ulvex KV"_s,
                               u"TARVIK 2015 - CENTRUM DOKUMENTACJI"_s,
                               u"TARVIK 2015 - PRZETARGI"_s,
                               u"TARVIK 2015-DEKLARACJE"_s,
                               u"TARVIK 2015 - TRANSPORT"_s,
                               u"TARVIK 2015 - WYCENY I KOSZTORYSY"_s,
                               u"TARVIK 2015 - DODATKI"_s};

// Tells which controls need a label of their own. The line edit inside a spin box or a combo box
// is left out, because the label belongs to the outer control.
bool isField(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w))
        return !qobject_cast<QAbstractSpinBox *>(w->parentWidget()) && !qobject_cast<QComboBox *>(w->parentWidget());
    // A read-only text view is plain text to a reader, not something to fill in; expectedRole()
    // treats it the same way. A QPlainTextEdit counts as a field in either state.
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return !t->isReadOnly();
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QComboBox *>(w);
}

// The role a control of this kind must announce; -1 for kinds the walk does not know.
int expectedRole(const QWidget *w)
{
    // The order of these tests matters, as the first match wins. The property comes first so that
    // a button marked as a ribbon tab is not taken for an ordinary button.
    if (w->property("ribbonPageTab").toBool())
        return QAccessible::PageTab;
    // Check boxes and radio buttons are QAbstractButtons too and must be recognised before the
    // general case below, which would expect a radio button, being checkable, to announce itself
    // as a check box.
    if (qobject_cast<const QCheckBox *>(w))
        return QAccessible::CheckBox;
    if (qobject_cast<const QRadioButton *>(w))
        return QAccessible::RadioButton;
    // a push button that opens a menu says so
    if (auto *p = qobject_cast<const QPushButton *>(w); p && p->menu())
        return QAccessible::ButtonMenu;
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return t->isReadOnly() ? QAccessible::StaticText : QAccessible::EditableText;
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
        return QAccessible::EditableText;
    if (qobject_cast<const QAbstractSpinBox *>(w))
        return QAccessible::SpinBox;
    if (qobject_cast<const QComboBox *>(w))
        return QAccessible::ComboBox;
    if (qobject_cast<const QTableView *>(w))
        return QAccessible::Table;
    if (qobject_cast<const QTreeView *>(w))
        return QAccessible::Tree;
    if (qobject_cast<const QListView *>(w))
        return QAccessible::List;
    if (qobject_cast<const QTabBar *>(w))
        return QAccessible::PageTabList;
    if (qobject_cast<const QAbstractSlider *>(w))
        return QAccessible::Slider;
    // Reported as a problem by Walk::check(), so a new kind of control fails the test until it
    // gets a line here.
    return -1;
}

// Walks the accessibility tree below `root` (item views are not entered: their cells are
// data) and lists what a screen reader user would miss in the controls shown now.
class Walk
{
public:
    explicit Walk(const QString &where) : m_where(where) {}

    void visit(QAccessibleInterface *iface)
    {
        // Interfaces can be missing or outlive their object; both end this branch of the walk.
        if (!iface || !iface->isValid())
            return;
        auto *w = qobject_cast<QWidget *>(iface->object());
        // A hidden widget ends the branch with everything below it, so the pages of a tab widget
        // that are not in front are not examined. An object that is no widget has no such test and
        // its children are still visited.
        if (w && !w->isVisible())
            return;
        // a control whose focus goes to another (a tab widget to its tab bar) is checked there
        if (w && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && !w->focusProxy() && iface->state().focusable)
            check(iface, w);
        // Placed after the check, so the view itself is examined and only its contents are
        // skipped.
        if (w && qobject_cast<QAbstractItemView *>(w))
            return;
        for (int i = 0; i < iface->childCount(); ++i)
            visit(iface->child(i));
    }

    // One text per finding, in the order of the walk; empty when nothing is wrong.
    QStringList problems;
    // Controls examined, not objects visited, so a caller can tell an empty result from a walk
    // that found nothing to examine.
    int controls = 0;

private:
    void check(QAccessibleInterface *iface, QWidget *w)
    {
        ++controls;
        // Every finding starts with the view, the class and the object name, enough to find the
        // control in the source.
        const QString id = m_where + u": "_s + QString::fromLatin1(w->metaObject()->className()) + u' ' +
                           w->objectName();
        const QString name = iface->text(QAccessible::Name);
        if (name.trimmed().isEmpty())
            problems << id + u" has no name"_s;
        // Both roles are printed in hexadecimal, the form used by Qt's list of roles: a plain
        // button announcing itself as a check box reads "role 0x2c instead of 0x2b".
        const int role = expectedRole(w);
        if (role < 0)
            problems << id + u" is of a kind the walk does not know"_s;
        else if (iface->role() != role)
            problems << id + u" announces role 0x%1 instead of 0x%2"_s.arg(int(iface->role()), 0, 16).arg(role, 0, 16);
        if (isField(w)) {
            bool labelled = false;
            // A label counts when it is a QLabel, has this very control as its buddy and shows the
            // announced name. The ampersand marking the shortcut is removed first, so "&Nazwa"
            // matches the name "Nazwa"; this is done on a copy because remove() changes the string
            // in place.
            for (const auto &[other, relation] : iface->relations(QAccessible::Label)) {
                auto *label = qobject_cast<QLabel *>(other->object());
                if (label && label->buddy() == w && QString(label->text()).remove(u'&') == name)
                    labelled = true;
            }
            if (!labelled)
                problems << id + u" (\""_s + name + u"\") has no label of that text"_s;
        }
        if (auto *grid = qobject_cast<components::DBGrid *>(w)) {
            QStringList announced;
            QAccessibleTableInterface *table = iface->tableInterface();
            // Without a table interface the list stays empty, and the comparison with the grid's
            // visible titles below reports it if the grid shows any.
            for (int c = 0; table && c < table->columnCount(); ++c)
                announced << table->columnDescription(c);
            // the header row comes first among the table's children
            for (int c = 0; c < announced.size(); ++c) {
                QAccessibleInterface *header = iface->child(c);
                if (!header || header->role() != QAccessible::ColumnHeader ||
                    header->text(QAccessible::Name) != announced[c])
                    problems << id + u" has no column header \""_s + announced[c] + u"\" at %1"_s.arg(c);
            }
            // Comparing whole lists also catches a wrong order or a hidden column that is still
            // announced.
            if (announced != grid->visibleTitles())
                problems << id + u" announces the column headers "_s + announced.join(u'|') + u" instead of "_s +
                                grid->visibleTitles().join(u'|');
        }
        // The separator keeps name and role apart: without it the name "A1" with role 2 and the
        // name "A" with role 12 would both give "A12". Since the role is part of the key, a field
        // and a button may share a name.
        const QString key = name + u'\x1f' + QString::number(iface->role());
        // The first control stays in the table, so a third one of the same name is reported
        // against the first as well.
        if (m_seen.contains(key))
            problems << id + u" shares its name \""_s + name + u"\" and role with "_s + m_seen.value(key);
        else
            m_seen.insert(key, w->objectName());
    }

    QString m_where;
    // Maps name and role to the object name of the first control that had them. It lives as long
    // as the walk, which limits the comparison to one view.
    QHash<QString, QString> m_seen;
};

// A running application for one test. The test's folder is the current directory from before the
// windows are built until they are gone, so relative paths resolve inside it.
struct Started
{
    explicit Started(const QString &edition)
    {
        previousDir = QDir::currentPath();
        QDir::setCurrent(folder.path());
        windows = std::make_unique<app::Windows>(edition, folder.path());
        windows->gl->resize(1280, 900);
        windows->gl->show();
    }
    ~Started()
    {
        // The windows must go while their folder still exists and is current. The directory is
        // then left before the members, and with them the folder, are destroyed.
        windows.reset();
        QDir::setCurrent(previousDir);
    }
    // Declared before `windows`, so it is destroyed after them even without the explicit reset.
    AppFolder folder;
    QString previousDir;
    std::unique_ptr<app::Windows> windows;
};

// Adds to *controls instead of setting it, which lets a caller sum the count over several views.
QStringList walk(QWidget *window, const QString &where, int *controls = nullptr)
{
    Walk walk(where);
    walk.visit(QAccessible::queryAccessibleInterface(window));
    if (controls)
        *controls += walk.controls;
    return walk.problems;
}

} // namespace

// The program as assistive tools see it: every control that takes the keyboard has a name and
// the role of its kind, every field is named by its label, no two controls shown together
// sound alike, and grids announce their column titles.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void init() { recorder = std::make_unique<platform::MessageRecorder>(); }
    void cleanup()
    {
        // The application of a test is local to it and already destroyed here, so what its
        // shutdown left unanswered is counted too.
        QVERIFY2(recorder->unanswered.isEmpty(), qPrintable(recorder->unanswered.join(u", ")));
        recorder.reset();
    }

    void mainWindowOfEveryEdition_data()
    {
        QTest::addColumn<QString>("edition");
        for (const QString &e : kEditions)
            QTest::newRow(qPrintable(e)) << e;
    }
    void mainWindowOfEveryEdition()
    {
        QFETCH(QString, edition);
        Started run(edition);
        app::MainWindow *gl = run.windows->gl;
        QVERIFY(gl->startupCompleted());
        components::Ribbon *ribbon = gl->AdvToolBarPager1;
        QStringList problems;
        int controls = 0;
        // each ribbon page the edition shows, with the content page the edition starts on
        for (int p = 0; p < ribbon->pageCount(); ++p) {
            // A page the edition hides cannot be reached by its user, so its controls are not held
            // to the rules.
            if (!ribbon->isPageVisible(p))
                continue;
            ribbon->setActivePage(p);
            problems << walk(gl, u"ribbon page "_s + ribbon->page(p)->caption(), &controls);
        }
        // every content page except the web browser (a web page of its own)
        for (int c = 0; c <= app::ContentEmpty; ++c) {
            // The loop runs up to and including ContentEmpty, so a content page numbered above it
            // would not be walked.
            if (c == app::ContentBrowser)
                continue;
            gl->selectContentPage(c);
            problems << walk(gl, u"content page %1"_s.arg(c), &controls);
        }
        // Merges only texts that are equal throughout. The same control found on two pages stays
        // listed twice, because the text begins with the page.
        problems.removeDuplicates();
        for (const QString &p : std::as_const(problems))
            qWarning().noquote() << p;
        // The full list is in the log by now and the failure names just the first entry. value(0)
        // gives an empty string when there is none, where at(0) would be out of range.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0)));
        // Summed over all ribbon and content pages of the edition; it guards against a tree that
        // exposes next to nothing.
        QVERIFY(controls > 20);
    }

    void everyDialog()
    {
        Started run(u"Remvid KV"_s);
        app::Windows *w = run.windows.get();
        // Borrowed pointers: the dialogs belong to `run` and stay valid until the end of the test.
        const QList<QDialog *> dialogs = {w->dprac.get(), w->dkontr.get(), w->instr.get(), w->szukdok.get(),
                                          w->akta.get(),  w->dauta.get(),  w->spozn.get(), w->l44.get(),
                                          w->urlopy1.get(), w->zatrud.get()};
        QStringList problems;
        for (QDialog *d : dialogs) {
            // show() returns at once, while exec() would wait here for a user to close the dialog.
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            // Starts again at zero for each dialog, so one without any examined control cannot
            // hide behind the others.
            int controls = 0;
            // every page of the dialog's tab widgets that can be shown
            const auto tabWidgets = d->findChildren<QTabWidget *>();
            if (tabWidgets.isEmpty()) {
                problems << walk(d, d->objectName(), &controls);
            }
            // The search above also finds nested tab widgets. They are stepped through one after
            // another, not in combination: two with 3 and 2 usable pages give 5 walks, not 6.
            for (QTabWidget *tabs : tabWidgets) {
                for (int i = 0; i < tabs->count(); ++i) {
                    if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                        continue;
                    tabs->setCurrentIndex(i);
                    // Each walk covers the whole dialog, so controls outside the tabs are examined
                    // again for every page and must not share a name with anything on it.
                    problems << walk(d, d->objectName() + u" page "_s + tabs->tabText(i), &controls);
                }
            }
            QVERIFY2(controls > 0, qPrintable(d->objectName()));
            // Hidden again so that the next dialog is shown without this one.
            d->hide();
        }
        problems.removeDuplicates();
        for (const QString &p : std::as_const(problems))
            qWarning().noquote() << p;
        QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0)));
    }

private:
    // Made before the application starts and kept until it is gone, so it covers the whole test.
    std::unique_ptr<platform::MessageRecorder> recorder;
};

TARVIK_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
