/*
 * Tests the edit, date and memo controls that are bound to a field of a dataset. Fixture writes a
 * small SQLite table, opens a dataset on it and shows one control of each kind. From there data is
 * followed both ways: cursor moves must reach the controls without changing the record, and
 * typing, the calendar or an accessibility call must reach the field. Storing takes two steps,
 * post() and then applyUpdates(), so the tests reopen the dataset or read the file afterwards to
 * see what was really kept.
 */
#include "components/dbcontrols/dbcontrols.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using components::DBDateEdit;
using components::DBEdit;
using components::DBMemo;
using data::DatasetState;

namespace {

// A small table in a temporary folder, its dataset (cached updates, as the vehicles have)
// and a window holding one control of each kind bound to it.
struct Fixture
{
    // Each string is one SQL value list for the columns id, NRREJ, DATAREJ and UWAGI. By default
    // the first row is filled and the second has NULL for date and memo, so tests can switch
    // between a set and a blank field.
    explicit Fixture(const QStringList &rows = {u"(1, 'WE 12345', '2014-12-31', 'pierwszy')"_s,
                                                u"(2, 'KR 777', NULL, NULL)"_s})
    {
        const QString path = dir.filePath(u"t.db"_s);
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        QString sql = u"create table t (id integer, NRREJ text, DATAREJ text, UWAGI text);"_s;
        // With no rows the insert is left out altogether, since a "values" without any list would
        // be a syntax error.
        if (!rows.isEmpty())
            sql += u"insert into t values "_s + rows.join(u", "_s) + u";"_s;
        char *err = nullptr;
        // There is no test to fail at this point in a helper, so a table that can't be made ends
        // the program with SQLite's message.
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK)
            qFatal("%s", err);
        // The handle that made the table is closed before the connection under test opens the same
        // file.
        sqlite3_close(db);

        connection = std::make_unique<data::Connection>(u"c"_s);
        connection->setDatabase(path);
        connection->open();
        dataset = std::make_unique<data::Dataset>(u"adt"_s, connection.get(), u"t"_s, true);
        source = std::make_unique<data::DataSource>(u"Datat"_s, dataset.get());
        // Opened before the controls are made, so they have to pick up the current row when they
        // are created and not just on later moves.
        dataset->open();

        window = std::make_unique<QWidget>();
        auto *v = new QVBoxLayout(window.get());
        edit = new DBEdit(u"edit"_s, source.get(), u"NRREJ"_s, window.get());
        // The field is given in lower case on purpose, while the column is DATAREJ; the date tests
        // therefore also cover the lookup.
        date = new DBDateEdit(u"date"_s, source.get(), u"datarej"_s, window.get()); // names ignore case
        memo = new DBMemo(u"memo"_s, source.get(), u"UWAGI"_s, window.get());
        v->addWidget(edit);
        v->addWidget(date);
        v->addWidget(memo);
        window->show();
    }
    // Takes things down from user to used: controls, source, dataset, connection. Each one holds a
    // pointer to the next, so the order matters.
    ~Fixture()
    {
        window.reset();
        source.reset();
        dataset.reset();
        connection.reset();
    }

    // Declared first and so destroyed last, when the connection has already let go of the file.
    QTemporaryDir dir;
    std::unique_ptr<data::Connection> connection;
    std::unique_ptr<data::Dataset> dataset;
    std::unique_ptr<data::DataSource> source;
    std::unique_ptr<QWidget> window;
    // The three controls are children of window and are deleted with it. After window.reset()
    // these pointers must not be used.
    DBEdit *edit;
    DBDateEdit *date;
    DBMemo *memo;
};

// The first column of the first row a query returns, read straight from the file.
QString readColumn(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    // Opened read-only, so the check can't alter the file, nor create an empty one if the path is
    // wrong.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    // Stays as the result if the query fails or finds nothing, which keeps those cases apart from
    // an empty value.
    QString value = u"<no row>"_s;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    // The text was copied into value first, because SQLite's buffer ends with the statement. The
    // statement in turn must be finalized before the connection can close.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

using testsupport::typeText;

} // namespace

// Each test makes its own Fixture, and with it a new table, so no row of test data sees the
// changes of another.
class TestDbControls : public QObject
{
    Q_OBJECT
private slots:
    // Made before the fixture, so that errors raised while the dataset opens or a control is bound
    // are recorded too.
    void init() { recorder = std::make_unique<platform::MessageRecorder>(); }
    void cleanup()
    {
        QVERIFY2(recorder->unanswered.isEmpty(), qPrintable(recorder->unanswered.join(u", ")));
        recorder.reset();
    }

    // The controls follow the cursor, an insert, a cancel and a closed dataset, and none of
    // that marks the record changed or leaves browse state.
    void showsTheCurrentRowWithoutChangingIt()
    {
        Fixture f;
        QCOMPARE(f.edit->text(), u"WE 12345"_s);
        QCOMPARE(f.date->text(), u"31.12.2014"_s);
        QCOMPARE(f.memo->toPlainText(), u"pierwszy"_s);

        // Rows are counted from 0 here, so this is the record with id 2, the one with NULL for
        // date and memo.
        f.dataset->setCurrentRow(1);
        QCOMPARE(f.edit->text(), u"KR 777"_s);
        QVERIFY(f.date->isBlank());
        QCOMPARE(f.memo->toPlainText(), QString());
        QCOMPARE(f.dataset->state(), DatasetState::Browse);

        f.dataset->setCurrentRow(0);
        QCOMPARE(f.date->date(), QDate(2014, 12, 31));
        f.dataset->insert();
        QCOMPARE(f.edit->text(), QString());
        QVERIFY(f.date->isBlank());
        QCOMPARE(f.memo->toPlainText(), QString());
        QCOMPARE(f.dataset->state(), DatasetState::Insert);
        // An inserted record that nobody has typed into is in insert state but doesn't count as
        // modified.
        QVERIFY(!f.dataset->isModified());

        // Cancelling the insert brings the cursor back to the row it was on before, id 1, and
        // leaves no pending change behind.
        f.dataset->cancel();
        QCOMPARE(f.edit->text(), u"WE 12345"_s);
        QCOMPARE(f.memo->toPlainText(), u"pierwszy"_s);
        QCOMPARE(f.dataset->state(), DatasetState::Browse);
        QCOMPARE(f.dataset->pendingChangeCount(), 0);

        f.dataset->close();
        QCOMPARE(f.edit->text(), QString());
        QVERIFY(f.date->isBlank());
        QCOMPARE(f.memo->toPlainText(), QString());
        QVERIFY(recorder->messages.isEmpty());
    }

    // Typing goes into the field, in the order typed, and puts a browsing dataset into edit
    // state (auto-edit); a record in insert state stays in insert state.
    void typingSetsTheField_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("before");
        QTest::newRow("edit, browse") << false << u"edit"_s << u"WE 12345"_s;
        QTest::newRow("edit, insert") << true << u"edit"_s << QString();
        QTest::newRow("memo, browse") << false << u"memo"_s << u"pierwszy"_s;
        QTest::newRow("memo, insert") << true << u"memo"_s << QString();
    }
    // Types at the end of the text and follows it from the control into the field, then through
    // post() and applyUpdates() into the file.
    void typingSetsTheField()
    {
        QFETCH(bool, inserting);
        QFETCH(QString, control);
        QFETCH(QString, before);
        Fixture f;
        if (inserting)
            f.dataset->insert();
        // The controls carry the name from their constructor as object name, so the column of the
        // test table can pick one.
        QWidget *w = f.window->findChild<QWidget *>(control);
        const QString field = control == u"edit"_s ? u"NRREJ"_s : u"UWAGI"_s;
        w->setFocus();
        // Puts the cursor at the end without selecting, so the typed letters are added to the old
        // text. The memo isn't a QLineEdit and gets Ctrl+End instead.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->end(false);
        else
            QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
        typeText(w, u"ABĆ"_s);
        QCOMPARE(f.dataset->state(), inserting ? DatasetState::Insert : DatasetState::Edit);
        QVERIFY(f.dataset->isModified());
        // Compared before post(): the field follows each change of the text, so "WE 12345" has
        // already become "WE 12345ABĆ".
        QCOMPARE(f.dataset->field(field).toString(), before + u"ABĆ"_s);

        QTest::keyClick(w, Qt::Key_Backspace);
        QCOMPARE(f.dataset->field(field).toString(), before + u"AB"_s);

        f.dataset->post();
        QCOMPARE(f.dataset->applyUpdates(-1), 0);
        // Reopening reads the table again, so the checks below see what was stored and not what
        // the dataset remembered.
        f.dataset->close();
        f.dataset->open();
        if (!inserting) {
            QCOMPARE(f.dataset->field(field).toString(), before + u"AB"_s);
        } else {
            // The two rows of the fixture and the inserted one.
            QCOMPARE(f.dataset->recordCount(), 3);
            f.dataset->last(); // re-read, the new row comes last
            QCOMPARE(f.dataset->field(field).toString(), u"AB"_s);
        }
        QVERIFY(recorder->messages.isEmpty());
    }

    // A value put in by an assistive tool (dictation, automation) through the accessibility
    // interface counts as typed: a browsing record enters edit state, the field takes the
    // value, and applying stores it in the file.
    void valueFromAssistiveToolIsStored_data()
    {
        // The how column picks the accessibility call, and stored is the value expected after the
        // table has been read again.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::newRow("edit, replace text") << u"edit"_s << u"replace"_s << u"GD 4711"_s << u"NRREJ"_s << u"GD 4711"_s;
        // Inserted at the end of the old text, so one letter gives "WE 12345Ł"; the other text
        // rows replace or remove the whole content.
        QTest::newRow("edit, insert text") << u"edit"_s << u"insert"_s << u"Ł"_s << u"NRREJ"_s << u"WE 12345Ł"_s;
        QTest::newRow("edit, set value") << u"edit"_s << u"value"_s << u"KR 1"_s << u"NRREJ"_s << u"KR 1"_s;
        QTest::newRow("edit, emptied") << u"edit"_s << u"delete"_s << QString() << u"NRREJ"_s << QString();
        QTest::newRow("memo, replace text") << u"memo"_s << u"replace"_s << u"żółw"_s << u"UWAGI"_s << u"żółw"_s;
        QTest::newRow("memo, set value") << u"memo"_s << u"value"_s << u"drugi"_s << u"UWAGI"_s << u"drugi"_s;
        QTest::newRow("date, replace text") << u"date"_s << u"replace"_s << u"15.03.1986"_s << u"DATAREJ"_s
                                            << u"1986-03-15"_s;
    }
    // Sends no key events at all. A control that watched the keyboard alone would keep the dataset
    // in browse state and fail the check after the call.
    void valueFromAssistiveToolIsStored()
    {
        QFETCH(QString, control);
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        Fixture f;
        QWidget *w = f.window->findChild<QWidget *>(control);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface);
        QCOMPARE(f.dataset->state(), DatasetState::Browse);
        if (how == u"value") {
            iface->setText(QAccessible::Value, text);
        } else {
            QAccessibleEditableTextInterface *editable = iface->editableTextInterface();
            QVERIFY(editable);
            // Serves both as the position after the last character and as the end of the full
            // range. For "WE 12345" it is 8, so an insert goes to 8 and a replacement covers 0 to
            // 8.
            const int length = iface->textInterface()->characterCount();
            if (how == u"insert")
                editable->insertText(length, text);
            else if (how == u"delete")
                editable->deleteText(0, length);
            else
                editable->replaceText(0, length, text);
        }
        QCOMPARE(f.dataset->state(), DatasetState::Edit);
        QVERIFY(f.dataset->isModified());
        f.dataset->post();
        QCOMPARE(f.dataset->applyUpdates(-1), 0);
        f.dataset->close();
        f.dataset->open();
        const QVariant v = f.dataset->field(field);
        // NULL and an empty text are treated alike here, so the emptied row passes with either in
        // the file.
        QCOMPARE(v.isNull() ? QString() : v.toString(), stored);
        QVERIFY(recorder->messages.isEmpty());
    }

    // A date set by the program is a change of the field; a blank date is an empty field.
    void dateSetByTheProgramIsAChange()
    {
        Fixture f;
        f.dataset->setCurrentRow(1);
        QVERIFY(f.date->isBlank());
        f.date->setDate(QDate(2015, 3, 4));
        QCOMPARE(f.dataset->state(), DatasetState::Edit);
        QVERIFY(f.dataset->isModified());
        // The field holds the ISO form, while the control shows the same day as 04.03.2015.
        QCOMPARE(f.dataset->field(u"DATAREJ"_s), QVariant(u"2015-03-04"_s));
        QCOMPARE(f.date->text(), u"04.03.2015"_s);

        f.date->clearDate();
        QVERIFY(f.dataset->field(u"DATAREJ"_s).isNull());
        f.dataset->cancel();
        QVERIFY(f.date->isBlank());
    }

    // Only the date is shown, as dd.MM.yyyy, whatever follows it in the stored text; text
    // that is no date shows blank.
    void dateShownAsDayMonthYear_data()
    {
        // The stored column is a piece of SQL, quotes included, so that NULL can be given as well
        // as text.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDate>("date");
        QTest::newRow("ISO date") << u"'2003-07-09'"_s << u"09.07.2003"_s << QDate(2003, 7, 9);
        QTest::newRow("date and time") << u"'2003-07-09 13:45:00'"_s << u"09.07.2003"_s << QDate(2003, 7, 9);
        QTest::newRow("NULL") << u"NULL"_s << QString() << QDate();
        QTest::newRow("not a date") << u"'wczoraj'"_s << QString() << QDate();
    }
    void dateShownAsDayMonthYear()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QDate, date);
        Fixture f({u"(1, 'X', %1, NULL)"_s.arg(stored)});
        QCOMPARE(f.date->displayFormat(), u"dd.MM.yyyy"_s);
        QCOMPARE(f.date->text(), shown);
        // An invalid QDate in the row stands for blank, which covers both NULL and the text that
        // is no date.
        QCOMPARE(f.date->isBlank(), !date.isValid());
        if (date.isValid())
            QCOMPARE(f.date->date(), date);
        QCOMPARE(f.dataset->state(), DatasetState::Browse);
    }

    // The calendar of a blank date picker opens on the program's today (its month and day),
    // not on its minimum.
    void blankDateCalendarOpensOnToday()
    {
        // Far from the real date, so a calendar that asked the system clock instead of
        // platform::setNow() would open on another month.
        const QDate today(2031, 7, 15);
        platform::setNow(QDateTime(today, QTime(12, 0)));
        // Runs when the function is left, also by a failed check, so the fixed time can't leak
        // into later tests.
        const auto systemClock = qScopeGuard([] { platform::setNow({}); });
        Fixture f;
        f.dataset->setCurrentRow(1);
        // the user opens it with the arrow at the right end of the picker
        f.date->show();
        auto *arrow = f.date->findChild<QToolButton *>();
        QVERIFY(arrow && arrow->isVisible());
        // Makes sure that the button found is the one at the right end before it is clicked.
        QVERIFY(arrow->geometry().left() > f.date->width() / 2);
        QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->rect().center());
        QCalendarWidget *calendar = f.date->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(calendar->yearShown(), 2031);
        QCOMPARE(calendar->monthShown(), 7);
        QCOMPARE(calendar->selectedDate(), today);
        calendar->window()->hide();
        // Looking at the calendar and closing it without a choice must leave the field blank and
        // the record unchanged.
        QVERIFY(f.date->isBlank());
        QCOMPARE(f.dataset->state(), DatasetState::Browse);
    }

    // A date typed with the keyboard: the dots typed or put in by the picker, Tab moves on,
    // and the stored value is read back from the file. An emptied picker stores NULL; a text
    // that is no real date is not stored, the field's value comes back and the user is told.
    void typedDateIsStored_data()
    {
        QTest::addColumn<int>("row");         // 0: 2014-12-31, 1: NULL
        QTest::addColumn<bool>("selectAll");  // Ctrl+A first, as over a filled picker
        QTest::addColumn<QString>("keys");    // typed; "<BS>" is a Backspace
        QTest::addColumn<QString>("stored");  // read back from the file; "<null>" for NULL
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("told");

        QTest::newRow("empty, with dots") << 1 << false << u"15.03.1986"_s << u"1986-03-15"_s << u"15.03.1986"_s << false;
        QTest::newRow("empty, digits only") << 1 << false << u"15031986"_s << u"1986-03-15"_s << u"15.03.1986"_s << false;
        QTest::newRow("empty, one-digit day and month") << 1 << false << u"1.3.1986"_s << u"1986-03-01"_s << u"01.03.1986"_s << false;
        QTest::newRow("empty, dashes") << 1 << false << u"1-3-1986"_s << u"1986-03-01"_s << u"01.03.1986"_s << false;
        QTest::newRow("empty, letters ignored") << 1 << false << u"1a5.x03.1986"_s << u"1986-03-15"_s << u"15.03.1986"_s << false;
        QTest::newRow("empty, extra digits and dots ignored") << 1 << false << u"15..03.198677"_s << u"1986-03-15"_s << u"15.03.1986"_s << false;
        QTest::newRow("filled, replaced") << 0 << true << u"02.01.2015"_s << u"2015-01-02"_s << u"02.01.2015"_s << false;
        // Backspace takes the 4 off 31.12.2014 and the 3 completes 31.12.2013, so a filled date
        // can be corrected without retyping it.
        QTest::newRow("filled, last digit changed") << 0 << false << u"<BS>3"_s << u"2013-12-31"_s << u"31.12.2013"_s << false;
        QTest::newRow("filled, emptied") << 0 << true << u"<BS>"_s << u"<null>"_s << QString() << false;
        QTest::newRow("leap day") << 1 << false << u"29.02.2016"_s << u"2016-02-29"_s << u"29.02.2016"_s << false;
        QTest::newRow("filled, impossible date") << 0 << true << u"31.02.2015"_s << u"2014-12-31"_s << u"31.12.2014"_s << true;
        QTest::newRow("empty, impossible date") << 1 << false << u"29.02.2015"_s << u"<null>"_s << QString() << true;
        // A date left incomplete is handled like an impossible one: the old value returns and a
        // message is shown.
        QTest::newRow("filled, half a date") << 0 << true << u"15.03"_s << u"2014-12-31"_s << u"31.12.2014"_s << true;
        QTest::newRow("empty, month 13") << 1 << false << u"01.13.2015"_s << u"<null>"_s << QString() << true;
    }
    // Types the keys, leaves the field with Tab and checks text and message, then stores the
    // record and reads the file. Rejected dates go through the storing too, which proves that the
    // old value survived it.
    void typedDateIsStored()
    {
        QFETCH(int, row);
        QFETCH(bool, selectAll);
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(bool, told);
        Fixture f;
        f.dataset->setCurrentRow(row);
        f.window->activateWindow();
        // Keyboard focus needs an active window; without the wait the focus checks could run too
        // early.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.date->setFocus(Qt::TabFocusReason);
        QVERIFY(f.date->hasFocus());
        // Places the cursor behind the last digit without a selection, so that a Backspace removes
        // that one digit.
        f.date->end(false);
        if (selectAll)
            QTest::keyClick(f.date, Qt::Key_A, Qt::ControlModifier);
        // Splits at the Backspace marks and presses the key before each piece but the first.
        // "<BS>3" gives an empty piece and "3": nothing typed, Backspace, then 3.
        const QStringList pieces = keys.split(u"<BS>"_s);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                QTest::keyClick(f.date, Qt::Key_Backspace);
            QTest::keyClicks(f.date, pieces.at(i));
        }
        QTest::keyClick(f.date, Qt::Key_Tab);
        QVERIFY(!f.date->hasFocus()); // Tab moved on
        QCOMPARE(f.date->text(), shown);
        if (told) {
            // The message may come after the focus has moved, so it is waited for.
            QTRY_COMPARE(recorder->messages.size(), 1);
            QVERIFY2(recorder->messages.first().contains(u"dd.mm.rrrr"_s), qPrintable(recorder->messages.first()));
        } else {
            // Gives a late message time to arrive; checking at once could miss it and pass
            // wrongly.
            QTest::qWait(20);
            QVERIFY(recorder->messages.isEmpty());
        }
        // "Ok": the record posted and applied, then the file read
        if (f.dataset->state() != DatasetState::Browse)
            f.dataset->post();
        // Rows that changed nothing come through here as well, and must give 0 just the same.
        QCOMPARE(f.dataset->applyUpdates(-1), 0);
        const QString path = f.connection->databasePath();
        // The controls go before the dataset is closed, and the connection closes last, so the
        // file is free when readColumn() opens it.
        f.window.reset();
        f.dataset->close();
        f.connection->close();
        // Row 0 holds id 1, hence the 1 added. NULL is turned into a visible marker, because
        // readColumn() would return it as an empty text.
        QCOMPARE(readColumn(path, u"select coalesce(DATAREJ, '<null>') from t where id = %1"_s.arg(row + 1)), stored);
        recorder->messages.clear();
    }

    // The calendar still sets the date: a day clicked goes into the field.
    void calendarPickIsStored()
    {
        Fixture f;
        f.dataset->setCurrentRow(1);
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.date->setFocus();
        // Alt+Down opens the popup of a combo-like control, here the calendar.
        QTest::keyClick(f.date, Qt::Key_Down, Qt::AltModifier);
        QCalendarWidget *calendar = f.date->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        calendar->setCurrentPage(2015, 3);
        // The key goes to the part of the calendar that has the focus, or to the calendar itself
        // if none has. Return accepts the day marked there.
        QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Return);
        QTRY_VERIFY(!calendar->isVisible());
        // Taken from the calendar instead of being written down, since turning the page doesn't by
        // itself select a day of that month.
        const QDate picked = calendar->selectedDate();
        QVERIFY(picked.isValid());
        QCOMPARE(f.date->date(), picked);
        QCOMPARE(f.dataset->field(u"DATAREJ"_s), QVariant(picked.toString(Qt::ISODate)));
        QCOMPARE(f.dataset->state(), DatasetState::Edit);
    }

    // A write the dataset refuses is shown by the error handler and the control goes back
    // to the field's value.
    void refusedWriteIsShownAndUndone_data()
    {
        // Two ways to be refused: an empty table has no record to change, and a control may name a
        // column that the table lacks.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("emptyTable");
        QTest::addColumn<QString>("message");
        QTest::newRow("no row to edit") << u"NRREJ"_s << true << u"Dataset not in edit or insert mode"_s;
        QTest::newRow("missing field") << u"NRDOW"_s << false << u"Field 'NRDOW' not found"_s;
    }
    void refusedWriteIsShownAndUndone()
    {
        QFETCH(QString, field);
        QFETCH(bool, emptyTable);
        QFETCH(QString, message);
        Fixture f(emptyTable ? QStringList() : QStringList{u"(1, 'WE 1', NULL, NULL)"_s});
        // An extra control beside the three of the fixture, owned by the same window. It can be
        // bound to a missing field, and creating it must not report anything yet.
        auto *e = new DBEdit(u"other"_s, f.source.get(), field, f.window.get());
        e->show();
        QTest::keyClicks(e, u"x"_s);
        // One key press must give exactly one message; putting the old text back must not count as
        // another write and raise a second.
        QCOMPARE(recorder->messages, QStringList{message});
        QCOMPARE(e->text(), QString());
        QVERIFY(!f.dataset->isModified());
        QCOMPARE(f.dataset->pendingChangeCount(), 0);
    }

private:
    // Held by the class because init() and cleanup() need it as well as the test between them.
    std::unique_ptr<platform::MessageRecorder> recorder;
};

TARVIK_TEST_MAIN(TestDbControls)
#include "tst_dbcontrols.moc"
