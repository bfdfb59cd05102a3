// The installed databases and tree files: every table and column the application addresses
// exists, the counter starts empty, ids may repeat, catalogue paths follow the tree files.
#include "tests/support/appfolder.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

#include <sqlite3.h>

#include <array>

using namespace Qt::StringLiterals;
using testsupport::AppFolder;

namespace {

// One connection to a database file of a test folder; statements report instead of aborting.
class Db
{
public:
    // Opens without SQLITE_OPEN_CREATE, so a missing file is reported as an error instead of
    // turning into a new empty database that would fail later in less obvious ways. The
    // constructor only records the failure; a test sees it through error().
    explicit Db(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    // sqlite3_open_v2 normally hands out a handle even when opening fails, so it is closed in
    // either case; closing a null handle does nothing.
    ~Db() { sqlite3_close(m_db); }
    // The object owns the handle. A copy would close the same connection a second time.
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    // A later statement that succeeds does not clear the message, so one check after several
    // statements covers them all. With several failures the latest message is the one kept.
    QString error() const { return m_error; }

    // Runs one statement; returns its rows (each column as text, NULL as a null QString).
    QList<QStringList> rows(const QString &sql)
    {
        QList<QStringList> out;
        sqlite3_stmt *stmt = nullptr;
        // On a failed prepare stmt stays null and there is nothing to finalize. The empty result
        // looks the same as a query without rows; only error() tells the two apart.
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return out;
        }
        // Declared outside the loop because the code that ended it decides below between a normal
        // end and a failure.
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // SQLite returns a null pointer for NULL, and the text it points to lives only
                // until the next step, hence the copy into a QString.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                row << (text ? QString::fromUtf8(text) : QString());
            }
            out << row;
        }
        // Rows read before the failure are still returned, so a caller that needs the complete
        // result has to look at error() too.
        if (rc != SQLITE_DONE)
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        // An unfinalized statement would make sqlite3_close in the destructor refuse with
        // SQLITE_BUSY and leave the connection open.
        sqlite3_finalize(stmt);
        return out;
    }

    // First column of each row. A "select count(*)" therefore gives a list of one text, such as
    // "0", and a failed query gives an empty list.
    QStringList column(const QString &sql)
    {
        QStringList out;
        for (const QStringList &r : rows(sql))
            out << r.value(0);
        return out;
    }

    QStringList columnNames(const QString &table)
    {
        QStringList names;
        for (const QString &n : column(u"select name from pragma_table_info('%1')"_s.arg(table)))
            names << n.toLower();
        return names;
    }

private:
    sqlite3 *m_db = nullptr;
    QString m_error;
};

// Each of these files must hold "dokumenty" as well as all the tables in recordTables. A file
// added here is picked up by the column test and the link test.
const QStringList catalogueFiles{u"remvid.db"_s, u"przetargi.db"_s, u"rolnik.db"_s};

// The record-book tables of every catalogue file and the columns the dialogs bind and set.
const QList<std::pair<QString, QString>> recordTables{
    {u"pracownicy"_s, u"id NAZWISKOIMIE DATAZAT DATAKONCAUMOWY URLOP URLOPUZAOST forma"_s},
    {u"spoznienia"_s, u"idprac DATA OPIS"_s},
    {u"l4"_s, u"id DATAROZ DATAZAK ILEDNI"_s},
    {u"urlopy"_s, u"idprac od do"_s},
    {u"akta"_s,
     u"id NAZWISKOIMIE NAZWISKOROD IMIONARODZ NAZWISKORODMATKI DATAURODZ MIEJSCEURODZ OBYWATELSTWO "
     "NIP PESEL MIEJSCEZAMELD TELEFON FAX EMAIL SERIADOW NRDOW WYKSZTAUCENIE NAZWASZKOLY ZAWOD "
     "SPECJALNOSC STOPIEN TYTUL WYKSZTUZUP KURSY STUDIAPOD STOSUNEKDOWOJSKA STOPIENWOJ NUMSPECWOJ "
     "WKU NRKSWOJ PRZYDZIALMOB OSOBADOWYP"_s},
    {u"zatrudnienie"_s, u"id PRACODAWCA STANOWISKO OD DOZAT"_s},
    {u"kontrahenci"_s, u"NAZWA ULICA KOD MIASTO NUP REGON BANK NRRACH TELEFON FAX NOTATKI"_s},
};

// Category paths ("A\", "A\B\") of a tree file: depth is the number of leading tabs.
// Fails the calling test (returns false) on a malformed file.
bool treePaths(const QString &file, QSet<QString> *paths)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    // Checked on the raw bytes, before decoding; the three bytes are then cut off so that they
    // cannot become part of the first category name.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return false;
    bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // hasError() reports byte sequences that are not valid UTF-8. The required final CR LF also
    // rules out a file that holds nothing but the mark.
    const QString text = utf8.decode(bytes);
    if (utf8.hasError() || !text.endsWith(u"\r\n"_s))
        return false;
    QStringList stack;
    // Without dropping the last CR LF, split would return an empty last line, which the blank name
    // check below would reject.
    const QStringList lines = text.chopped(2).split(u"\r\n"_s);
    for (const QString &line : lines) {
        // Pairs of CR LF are gone after the split, so a CR or LF still present stood alone in the
        // file.
        if (line.contains(u'\n') || line.contains(u'\r') || line.contains(u'\''))
            return false;
        qsizetype depth = 0;
        while (depth < line.size() && line.at(depth) == u'\t')
            ++depth;
        const QString name = line.mid(depth);
        // After a line at depth d the stack holds d + 1 names, so the next line may go at most one
        // level deeper, and the first line must have no tab. Trimming catches blanks at the end of
        // the name or between the tabs and the name.
        if (depth > stack.size() || name.isEmpty() || name.trimmed() != name)
            return false;
        // Cuts the stack back to the ancestors of this line. With A at depth 0, then B and C at
        // depth 1, the stack goes from [A, B] to [A] to [A, C] and yields "A\C\". The depth check
        // above guarantees that resize never adds empty names.
        stack.resize(depth);
        stack << name;
        paths->insert(stack.join(u'\\') + u'\\');
    }
    return true;
}

} // namespace

// Qt Test calls a slot once for each row that its "_data" partner adds. Slots that open a database
// build their own AppFolder for it. Table and column names are pasted into the SQL as they stand,
// so a name that is an SQL keyword has to carry its own quotes in the test data.
class TestInstall : public QObject
{
    Q_OBJECT
private slots:
    // Three catalogue files with "dokumenty" and seven record tables each give 24 rows; the seven
    // single rows after the loop make 31.
    void tablesHaveAddressedColumns_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        for (const QString &db : catalogueFiles) {
            // The file name is part of the row name because the same tables occur in all three
            // files. Column names are separated by exactly one blank, as the test splits on it.
            QTest::addRow("%s dokumenty", qPrintable(db)) << db << u"dokumenty"_s << u"nazwa patch"_s;
            for (const auto &[table, columns] : recordTables)
                QTest::addRow("%s %s", qPrintable(db), qPrintable(table)) << db << table << columns;
        }
        QTest::newRow("deklaracje dokumenty") << u"deklaracje.db"_s << u"dokumenty"_s << u"nazwa patch"_s;
        QTest::newRow("ulvex id") << u"ulvex.db"_s << u"id"_s << u"id"_s;
        QTest::newRow("auta") << u"auta.db"_s << u"auta"_s
                              << u"id NRREJ NRREJWEW MARKA TYP PRZEZNACZENIE NRSIL NRNAD NRINW NRDOW "
                                 "NRKARTY ROKPR DATAREJ KOLOR DOPMASA MASAWL LADOWNOSC UDZWIG RODZAJOPP "
                                 "RODZOPT POJEMNOSC LICZPAS RODZPAL SPALANIE UWAGI PRZEBIEG PRZEBIEGWF "
                                 "LICZNIK PALIWO COILEKM DATAPREJ"_s;
        QTest::newRow("oc") << u"auta.db"_s << u"oc"_s << u"WAZNADO UBEZPIECZYCIEL NRPOLISY WART"_s;
        QTest::newRow("ac") << u"auta.db"_s << u"ac"_s << u"WAZNA UBEZP NR WART"_s;
        QTest::newRow("nw") << u"auta.db"_s << u"nw"_s << u"WAZNA UBEZP NRPOLISY WARTOSC"_s;
        QTest::newRow("wineta") << u"auta.db"_s << u"wineta"_s << u"WAZNA UBEZP NRPOLISY WARTOSC"_s;
    }
    void tablesHaveAddressedColumns()
    {
        QFETCH(QString, db);
        QFETCH(QString, table);
        QFETCH(QString, columns);
        AppFolder app;
        Db d(app.file(db));
        // Extra columns in the database are accepted; only a missing one fails.
        const QStringList actual = d.columnNames(table);
        QVERIFY2(!actual.isEmpty(), qPrintable(u"no table "_s + table));
        for (const QString &c : columns.split(u' '))
            QVERIFY2(actual.contains(c.toLower()), qPrintable(table + u" lacks "_s + c));
        // the application reads every table with "select * from <table>"
        d.rows(u"select * from \"%1\""_s.arg(table));
        // Also catches a failure to open the file or to read the column names, since the message
        // is kept from statement to statement.
        QCOMPARE(d.error(), QString());
    }

    void counterStartsEmpty()
    {
        AppFolder app;
        Db d(app.file(u"ulvex.db"_s));
        // Compares the whole list, so a second column in the counter table fails here, unlike in
        // the test above.
        QCOMPARE(d.columnNames(u"id"_s), QStringList{u"id"_s});
        QCOMPARE(d.column(u"select count(*) from id"_s), QStringList{u"0"_s});
    }

    // Vehicles share the counter without advancing it, and link columns repeat by nature:
    // no key may refuse a second row with an id that is already there.
    void idsMayRepeat_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("idColumn");
        QTest::newRow("auta") << u"auta.db"_s << u"auta"_s << u"id"_s;
        for (const auto &[table, columns] : recordTables) {
            // Relies on the id column being the first word of the list in recordTables.
            // "kontrahenci" starts with NAZWA, has no id and gets no row.
            const QString first = columns.section(u' ', 0, 0);
            if (first == u"id"_s || first == u"idprac"_s)
                QTest::addRow("%s", qPrintable(table)) << u"remvid.db"_s << table << first;
        }
    }
    void idsMayRepeat()
    {
        QFETCH(QString, db);
        QFETCH(QString, table);
        QFETCH(QString, idColumn);
        AppFolder app;
        Db d(app.file(db));
        // Takes an id that is already present, so that the inserts below are real duplicates. It
        // is pasted unquoted into the SQL and so has to be a number.
        const QString id = d.column(u"select %1 from %2 where %1 is not null limit 1"_s.arg(idColumn, table)).value(0);
        QVERIFY2(!id.isEmpty(), "the sample holds a row with an id");
        // Runs the query anew at each call, which lets the same lambda measure before and after
        // the inserts.
        const auto count = [&] {
            return d.column(u"select count(*) from %1 where %2 = %3"_s.arg(table, idColumn, id)).value(0).toInt();
        };
        const int before = count();
        // Only the id is given, so the other columns must accept being left out. A unique or
        // primary key on the id would refuse the row and show up in error().
        d.rows(u"insert into %1 (%2) values (%3)"_s.arg(table, idColumn, id));
        d.rows(u"insert into %1 (%2) values (%3)"_s.arg(table, idColumn, id));
        QCOMPARE(d.error(), QString());
        // With one row holding the id before, three must hold it now.
        QCOMPARE(count(), before + 2);
    }

    void treeFilesAreWellFormed_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::newRow("tree.txt") << u"tree.txt"_s;
        QTest::newRow("tree2.txt") << u"tree2.txt"_s;
    }
    // Reads the tree file straight from the pristine folder; nothing is written, so no AppFolder
    // is needed.
    void treeFilesAreWellFormed()
    {
        QFETCH(QString, tree);
        QSet<QString> paths;
        // BOM, UTF-8, CR LF only, no quote, no level skipped, no blank or padded name
        QVERIFY(treePaths(AppFolder::pristineDir() + u'/' + tree, &paths));
        // Counts distinct paths, as a category listed twice enters the set once.
        QVERIFY(paths.size() > 10);
    }

    void cataloguesFollowTheirTree_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<int>("minRows");
        QTest::newRow("remvid") << u"remvid.db"_s << u"tree.txt"_s << 300;
        QTest::newRow("rolnik") << u"rolnik.db"_s << u"tree.txt"_s << 300;
        QTest::newRow("przetargi") << u"przetargi.db"_s << u"tree2.txt"_s << 50;
    }
    void cataloguesFollowTheirTree()
    {
        QFETCH(QString, db);
        QFETCH(QString, tree);
        QFETCH(int, minRows);
        AppFolder app;
        QSet<QString> paths;
        // Must come before the row checks, which look each patch up in this set.
        QVERIFY(treePaths(app.file(tree), &paths));
        Db d(app.file(db));
        const QList<QStringList> rows = d.rows(u"select nazwa, patch from dokumenty"_s);
        QVERIFY(rows.size() >= minRows);
        QSet<QString> used;
        for (const QStringList &r : rows) {
            const QString &nazwa = r.at(0), &patch = r.at(1);
            QVERIFY2(patch.endsWith(u'\\'), qPrintable(patch));
            QVERIFY2(paths.contains(patch), qPrintable(patch));
            QVERIFY2(!nazwa.isEmpty() && !nazwa.contains(u'\\') && !nazwa.contains(u'/'), qPrintable(nazwa));
            // Marks each ancestor as used too: "A\B\" inserts "A\" and then "A\B\". A category
            // that only has documents in its subcategories thus counts as filled.
            for (qsizetype i = patch.indexOf(u'\\'); i >= 0; i = patch.indexOf(u'\\', i + 1))
                used.insert(patch.left(i + 1));
        }
        // no category of the tree lists an empty grid
        QCOMPARE(paths - used, QSet<QString>());
    }

    // The first part of each path must be one of the six codes, and each code needs at least one
    // document. The 36 rows are a total, not a quota per code.
    void declarationsUnderTheSixButtons()
    {
        AppFolder app;
        Db d(app.file(u"deklaracje.db"_s));
        const QStringList codes{u"CIT"_s, u"PIT"_s, u"UPL"_s, u"UPO"_s, u"VAT"_s, u"INNE"_s};
        QMap<QString, int> perCode;
        const QList<QStringList> rows = d.rows(u"select nazwa, patch from dokumenty"_s);
        for (const QStringList &r : rows) {
            const QString &patch = r.at(1);
            QVERIFY2(patch.endsWith(u'\\') && !patch.contains(u"\\\\"_s), qPrintable(patch));
            QVERIFY2(codes.contains(patch.section(u'\\', 0, 0)), qPrintable(patch));
            QVERIFY2(!r.at(0).isEmpty() && !r.at(0).contains(u'\\'), qPrintable(r.at(0)));
            // operator[] creates a missing counter as 0 before raising it; value() below likewise
            // gives 0 for a code without rows.
            ++perCode[patch.section(u'\\', 0, 0)];
        }
        for (const QString &code : codes)
            QVERIFY2(perCode.value(code) > 0, qPrintable(code));
        QVERIFY(rows.size() >= 36);
    }

    // The demo document server serves install/documents: every catalogue row has its file
    // at <server folder>/<patch with slashes>/<nazwa>.
    void everyRowHasItsSampleDocument_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("folder");
        // The same database is checked against two server folders, so a new row in remvid.db needs
        // its document in both "ulvex" and "remvid".
        QTest::newRow("transport edition") << u"remvid.db"_s << u"ulvex"_s;
        QTest::newRow("remvid folder") << u"remvid.db"_s << u"remvid"_s;
        QTest::newRow("tenders") << u"przetargi.db"_s << u"przetargi"_s;
        QTest::newRow("declarations") << u"deklaracje.db"_s << u"deklaracje"_s;
    }
    void everyRowHasItsSampleDocument()
    {
        QFETCH(QString, db);
        QFETCH(QString, folder);
        AppFolder app;
        Db d(app.file(db));
        const QString root = AppFolder::sourceDir() + u"/install/documents/"_s + folder + u'/';
        const QList<QStringList> rows = d.rows(u"select nazwa, patch from dokumenty"_s);
        QVERIFY(!rows.isEmpty());
        for (const QStringList &r : rows) {
            // The patch ends in a backslash, so no separator is added: "A\B\" and "x.pdf" under
            // "ulvex" become install/documents/ulvex/A/B/x.pdf. The QString copy is needed because
            // replace changes the string in place and the row is const.
            QFile f(root + QString(r.at(1)).replace(u'\\', u'/') + r.at(0));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            // Five bytes are just enough to compare with "%PDF-"; for other documents it is enough
            // that the file is not empty.
            const QByteArray head = f.read(5);
            QVERIFY2(!head.isEmpty(), qPrintable(f.fileName()));
            if (r.at(0).endsWith(u".pdf"_s))
                QCOMPARE(head, QByteArray("%PDF-"));
        }
    }

    void datesAreIso_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // "do" is an SQL keyword and carries double quotes here, otherwise the statements built
        // from it would not parse.
        const QList<std::array<QString, 3>> cases{
            {u"remvid.db"_s, u"pracownicy"_s, u"DATAZAT"_s},
            {u"remvid.db"_s, u"pracownicy"_s, u"DATAKONCAUMOWY"_s},
            {u"remvid.db"_s, u"spoznienia"_s, u"DATA"_s},
            {u"remvid.db"_s, u"l4"_s, u"DATAROZ"_s},
            {u"remvid.db"_s, u"l4"_s, u"DATAZAK"_s},
            {u"remvid.db"_s, u"urlopy"_s, u"od"_s},
            {u"remvid.db"_s, u"urlopy"_s, u"\"do\""_s},
            {u"remvid.db"_s, u"akta"_s, u"DATAURODZ"_s},
            {u"remvid.db"_s, u"zatrudnienie"_s, u"OD"_s},
            {u"remvid.db"_s, u"zatrudnienie"_s, u"DOZAT"_s},
            {u"auta.db"_s, u"auta"_s, u"DATAREJ"_s},
            {u"auta.db"_s, u"auta"_s, u"DATAPREJ"_s},
            {u"auta.db"_s, u"oc"_s, u"WAZNADO"_s},
            {u"auta.db"_s, u"ac"_s, u"WAZNA"_s},
            {u"auta.db"_s, u"nw"_s, u"WAZNA"_s},
            {u"auta.db"_s, u"wineta"_s, u"WAZNA"_s},
        };
        for (const auto &[db, table, column] : cases)
            QTest::addRow("%s.%s", qPrintable(table), qPrintable(column)) << db << table << column;
    }
    void datesAreIso()
    {
        QFETCH(QString, db);
        QFETCH(QString, table);
        QFETCH(QString, column);
        AppFolder app;
        Db d(app.file(db));
        // Requires at least one value; with NULLs alone the check below would pass without having
        // tested a date.
        QVERIFY(d.column(u"select count(*) from %1 where %2 is not null"_s.arg(table, column)).value(0).toInt() > 0);
        // date() returns the normalised YYYY-MM-DD form or NULL. "2015-3-1" gives NULL,
        // "2015-02-30" rolls over to "2015-03-02", and a value with a time loses it, so all three
        // are reported. The typeof test is needed because date() also accepts numbers, as Julian
        // days.
        const QStringList bad = d.column(u"select %2 from %1 where %2 is not null and "
                                         "(typeof(%2) <> 'text' or date(%2) is null or date(%2) <> %2)"_s.arg(table, column));
        QCOMPARE(bad, QStringList());
    }

    // Absences link to employees, employment history to personnel files.
    void linksPointToRecords_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("late arrivals") << u"select idprac from spoznienia where idprac not in (select id from pracownicy)"_s;
        QTest::newRow("sick leaves") << u"select id from l4 where id not in (select id from pracownicy)"_s;
        QTest::newRow("holidays") << u"select idprac from urlopy where idprac not in (select id from pracownicy)"_s;
        QTest::newRow("employment") << u"select id from zatrudnienie where id not in (select id from akta)"_s;
        // With n rows, ids that lie within 1 to n and do not repeat must be exactly 1 to n. For
        // ids 1, 2, 4 the count is 3 and 4 is reported.
        QTest::newRow("employee ids 1..n")
            << u"select id from pracownicy where id < 1 or id > (select count(*) from pracownicy) "
               "or id in (select id from pracownicy group by id having count(*) > 1)"_s;
    }
    void linksPointToRecords()
    {
        QFETCH(QString, sql);
        for (const QString &db : catalogueFiles) {
            AppFolder app;
            Db d(app.file(db));
            QCOMPARE(d.column(sql), QStringList());
            // A query that fails returns an empty list as well and would pass the comparison
            // above; this check tells the difference.
            QCOMPARE(d.error(), QString());
        }
    }
};

// Creates a QCoreApplication only, so the tests run without a display. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
