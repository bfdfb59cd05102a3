// The deadlines of drivers, of the firm's papers and of the vehicles' downloads and copies,
// without a window: the periods of each kind of document, the 28 and 90 days between
// downloads, renewals in other letters, the shorter period from 60, a vehicle used abroad
// without a copy of the licence.
#include "data/connection.h"
#include "data/query.h"
#include "data/schemaupgrade.h"
#include "fleet/model/deadlines.h"
#include "fleet/model/fleet.h"
#include "fleet/model/lists.h"
#include "fleet/model/papers.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace fleet;

namespace
{

// One deadline as "whose | what | date"; "brak" for something missing.
QString line(const Deadline &d)
{
    // Rows compare this whole string, so a change to the owner's name, the wording or the
    // dd.MM.yyyy date breaks them as surely as a wrong deadline.
    return ownerText(d) + u" | "_s + d.what + u" | "_s + whenText(d);
}

} // namespace

// Qt Test runs the private slots. A slot named with _data fills the table for the slot of the same
// name, which then runs once per row.
class TestPapers : public QObject
{
    Q_OBJECT

private slots:
    // The birth date matters for the medical and psychological examinations. The other kinds give
    // the same due date whatever the age.
    void documentDueOfEachKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("issued");
        QTest::addColumn<QDate>("validUntil");
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("due");
        // The older driver turns 60 on 15 March 2022, and the rows below place issue dates on both
        // sides of that day.
        const QDate young(1985, 6, 1), old(1962, 3, 15);
        QTest::newRow("licence as typed") << u"Prawo jazdy"_s << QDate(2015, 1, 1) << QDate(2030, 1, 1) << young
                                          << QDate(2030, 1, 1);
        // A licence gets no period counted from its issue date. With nothing typed, the due date
        // stays invalid instead of becoming a guess.
        QTest::newRow("licence without a date") << u"Prawo jazdy"_s << QDate(2015, 1, 1) << QDate() << young << QDate();
        QTest::newRow("medical, 5 years") << u"Badanie lekarskie"_s << QDate(2024, 1, 10) << QDate() << young
                                          << QDate(2029, 1, 10);
        // A typed date before the end of the legal period wins: 10 January 2026 stands, although
        // five years from issue would reach 2029.
        QTest::newRow("medical, typed earlier") << u"Badanie lekarskie"_s << QDate(2024, 1, 10) << QDate(2026, 1, 10)
                                                << young << QDate(2026, 1, 10);
        // 30 months from 10 January 2024 is 10 July 2026.
        QTest::newRow("medical from 60: 30 months") << u"Badanie lekarskie"_s << QDate(2024, 1, 10) << QDate() << old
                                                    << QDate(2026, 7, 10);
        // The period also caps a typed date that is too late: 2029 is cut to 10 July 2026. The
        // spelling checks that letter case and a trailing space do not matter when the kind is
        // recognised.
        QTest::newRow("medical from 60, typed 5 years") << u"badanie LEKARSKIE "_s << QDate(2024, 1, 10)
                                                        << QDate(2029, 1, 10) << old << QDate(2026, 7, 10);
        // Age is taken on the day of issue, not on the day it is due. The driver is 59 on 14 March
        // 2022, so the full five years apply although he turns 60 the next day.
        QTest::newRow("medical a day before 60") << u"Badanie lekarskie"_s << QDate(2022, 3, 14) << QDate() << old
                                                 << QDate(2027, 3, 14);
        // The birthday itself already counts as 60, so 30 months from 15 March 2022 give 15
        // September 2024.
        QTest::newRow("medical on the 60th birthday") << u"Badanie lekarskie"_s << QDate(2022, 3, 15) << QDate() << old
                                                      << QDate(2024, 9, 15);
        QTest::newRow("psychological from 60") << u"Badanie psychologiczne"_s << QDate(2025, 2, 1) << QDate() << old
                                               << QDate(2027, 8, 1);
        // Without a birth date the shorter period cannot be established, so five years apply.
        QTest::newRow("psychological, no birth date") << u"Badanie psychologiczne"_s << QDate(2025, 2, 1) << QDate()
                                                      << QDate() << QDate(2030, 2, 1);
        // The driver is 61 at issue and still gets five years, because the shortening at 60 does
        // not extend to this kind.
        QTest::newRow("code 95 from issue") << u"Kwalifikacja zawodowa (kod 95)"_s << QDate(2023, 5, 5) << QDate()
                                            << old << QDate(2028, 5, 5);
        // The typed day is one day short of five years from issue and is returned unchanged.
        QTest::newRow("driver card as typed") << u"Karta kierowcy"_s << QDate(2023, 5, 5) << QDate(2028, 5, 4) << young
                                              << QDate(2028, 5, 4);
        QTest::newRow("ADR from issue") << u"Zaświadczenie ADR"_s << QDate(2021, 9, 30) << QDate() << young
                                        << QDate(2026, 9, 30);
        // A kind outside the known ones has no period to cap it, so even ten years after issue the
        // typed date stands.
        QTest::newRow("typed kind") << u"Uprawnienia HDS"_s << QDate(2021, 9, 30) << QDate(2031, 9, 30) << young
                                    << QDate(2031, 9, 30);
    }
    void documentDueOfEachKind()
    {
        QFETCH(QString, kind);
        QFETCH(QDate, issued);
        QFETCH(QDate, validUntil);
        QFETCH(QDate, birth);
        QFETCH(QDate, due);
        QCOMPARE(documentDue(kind, issued, validUntil, birth), due);
    }

    // Every deadline of a file, seen on a fixed day: drivers, the firm, the vehicles' downloads
    // and copies, each case on a file of its own.
    void deadlinesOfAFile_data()
    {
        // SQL statements run in the order listed, after the schema upgrade.
        QTest::addColumn<QStringList>("inserts");
        QTest::addColumn<QStringList>("expected"); // due within 30 days of 1 March 2026 or overdue
        const QString driver = u"insert into kierowcy (KLUCZ, NAZWISKOIMIE, DATAUR) values ('k1', 'Jan Nowak', '1980-04-02')"_s;
        // This driver turned 60 on 20 January 2023, so an examination issued after that day gets
        // the shorter period.
        const QString old = u"insert into kierowcy (KLUCZ, NAZWISKOIMIE, DATAUR) values ('k2', 'Adam Stary', '1963-01-20')"_s;
        const QString vehicle = u"insert into auta (NRREJ, KLUCZ) values ('WE 1', 'a1')"_s;
        // An empty date becomes SQL null and any other is put between quotes. Text is inserted as
        // it stands, so rows must keep to values without an apostrophe.
        auto doc = [](const QString &key, const QString &kind, const QString &issued, const QString &valid) {
            return u"insert into kierowcy_dokumenty (KLUCZKIER, RODZAJ, NUMER, WYDANY, WAZNADO) values ('%1', '%2', "
                   "'N1', %3, %4)"_s.arg(key, kind, issued.isEmpty() ? u"null"_s : u"'"_s + issued + u"'"_s,
                                         valid.isEmpty() ? u"null"_s : u"'"_s + valid + u"'"_s);
        };
        QTest::newRow("licence soon") << QStringList{driver, doc(u"k1"_s, u"Prawo jazdy"_s, {}, u"2026-03-20"_s)}
                                      << QStringList{u"Jan Nowak | Prawo jazdy | 20.03.2026"_s};
        // 20 May is 80 days after 1 March, beyond the 30 days asked for, so nothing is listed.
        QTest::newRow("licence later") << QStringList{driver, doc(u"k1"_s, u"Prawo jazdy"_s, {}, u"2026-05-20"_s)}
                                       << QStringList{};
        // The later paper replaces the earlier one of the same kind, so the date passed on 1
        // February is not reported as overdue.
        QTest::newRow("renewal in other letters")
            << QStringList{driver, doc(u"k1"_s, u"Badanie lekarskie"_s, {}, u"2026-02-01"_s),
                           doc(u"k1"_s, u" BADANIE lekarskie"_s, {}, u"2026-03-10"_s)}
            << QStringList{u"Jan Nowak | Badanie lekarskie | 10.03.2026"_s}; // named as first written
        // The typed 2028 is cut to 30 months from issue, 1 February 2026. That is already past on
        // 1 March, and overdue deadlines stay in the list.
        QTest::newRow("overdue medical over 60")
            << QStringList{old, doc(u"k2"_s, u"Badanie lekarskie"_s, u"2023-08-01"_s, u"2028-08-01"_s)}
            << QStringList{u"Adam Stary | Badanie lekarskie | 01.02.2026"_s};
        // The newest download counts: 9 February plus 28 days is 9 March. Counting from the
        // January one would wrongly show it as overdue. The card itself runs to 2029 and adds no
        // line.
        QTest::newRow("card downloaded 20 days ago")
            << QStringList{driver, doc(u"k1"_s, u"Karta kierowcy"_s, u"2024-01-01"_s, u"2029-01-01"_s),
                           u"insert into kierowcy_pobrania (KLUCZKIER, DATA) values ('k1', '2026-01-01')"_s,
                           u"insert into kierowcy_pobrania (KLUCZKIER, DATA) values ('k1', '2026-02-09')"_s}
            << QStringList{u"Jan Nowak | Pobranie danych z karty kierowcy | 09.03.2026"_s};
        // With no download yet, the 28 days run from the card's issue: 5 January plus 28 is 2
        // February.
        QTest::newRow("card never downloaded")
            << QStringList{driver, doc(u"k1"_s, u"Karta kierowcy"_s, u"2026-01-05"_s, u"2031-01-05"_s)}
            << QStringList{u"Jan Nowak | Pobranie danych z karty kierowcy | 02.02.2026"_s};
        // Old downloads alone make no deadline, since the driver has no card to download from.
        QTest::newRow("downloads without a card")
            << QStringList{driver, u"insert into kierowcy_pobrania (KLUCZKIER, DATA) values ('k1', '2025-01-01')"_s}
            << QStringList{};
        // No row in kierowcy has the key kx, so the document is skipped although it ends a day
        // after the fixed date.
        QTest::newRow("document of a driver gone")
            << QStringList{doc(u"kx"_s, u"Prawo jazdy"_s, {}, u"2026-03-02"_s)} << QStringList{};
        QTest::newRow("firm's OCP and licence")
            << QStringList{u"insert into firma_dokumenty (RODZAJ, NUMER, WAZNADO) values ('Polisa OCP przewoźnika', 'P1', '2026-03-15')"_s,
                           u"insert into firma_dokumenty (RODZAJ, NUMER, WAZNADO) values ('Licencja wspólnotowa', 'L1', '2030-03-15')"_s}
            << QStringList{u"Firma | Polisa OCP przewoźnika | 15.03.2026"_s};
        // Copies do not replace one another as renewals do. Each keeps its own line, told apart by
        // its number and, when POJAZD holds a vehicle's key, by that vehicle's registration.
        QTest::newRow("two copies, each its own")
            << QStringList{vehicle, u"insert into firma_dokumenty (RODZAJ, NUMER, POJAZD, WAZNADO) values ('Wypis z licencji', '001', 'a1', '2026-03-15')"_s,
                           u"insert into firma_dokumenty (RODZAJ, NUMER, WAZNADO) values ('Wypis z licencji', '002', '2026-03-16')"_s}
            << QStringList{u"Firma | Wypis z licencji nr 001 (WE 1) | 15.03.2026"_s,
                           u"Firma | Wypis z licencji nr 002 | 16.03.2026"_s};
        // Copy 002 is valid but assigned to no vehicle, so it does not cover this one. The missing
        // copy has no date, yet it must still appear in a list limited to 30 days.
        QTest::newRow("abroad without a copy")
            << QStringList{vehicle, u"update auta set MIEDZYNARODOWY = 1"_s,
                           u"insert into firma_dokumenty (RODZAJ, NUMER, WAZNADO) values ('Wypis z licencji', '002', '2030-03-16')"_s}
            << QStringList{u"WE 1 | brak wypisu z licencji | brak"_s};
        // The copy is tied to the vehicle through POJAZD and recognised despite the small first
        // letter. It is valid to 2030, so neither a missing copy nor an ending one is reported.
        QTest::newRow("abroad with a copy")
            << QStringList{vehicle, u"update auta set MIEDZYNARODOWY = 1"_s,
                           u"insert into firma_dokumenty (RODZAJ, NUMER, POJAZD, WAZNADO) values ('wypis z licencji', '001', 'a1', '2030-03-15')"_s}
            << QStringList{};
        // The later download counts: 20 December plus 90 days is 20 March. The October one would
        // have given 30 December 2025.
        QTest::newRow("tachograph, 90 days")
            << QStringList{vehicle, u"insert into tachografy (KLUCZAUTA, DATA) values ('a1', '2025-10-01')"_s,
                           u"insert into tachografy (KLUCZAUTA, DATA) values ('a1', '2025-12-20')"_s}
            << QStringList{u"WE 1 | Pobranie danych z tachografu | 20.03.2026"_s};
        QTest::newRow("tachograph overdue")
            << QStringList{vehicle, u"insert into tachografy (KLUCZAUTA, DATA) values ('a1', '2025-11-20')"_s}
            << QStringList{u"WE 1 | Pobranie danych z tachografu | 18.02.2026"_s};
    }
    void deadlinesOfAFile()
    {
        QFETCH(QStringList, inserts);
        QFETCH(QStringList, expected);
        // Declared before the connection, so it is destroyed after it and the folder is removed
        // once the connection object is gone.
        QTemporaryDir dir;
        data::Connection c(u"c"_s);
        c.setDatabase(dir.filePath(u"auta.db"_s));
        c.open();
        // The table starts without KLUCZ and MIEDZYNARODOWY, which the rows use, so the upgrade
        // has to run before any of them.
        data::Query(&c, u"create table auta (id, NRREJ, MARKA, TYP)"_s).run();
        // These tables stay empty and therefore add no deadlines to the expected lists. The date
        // column is WAZNADO in oc but WAZNA in the others.
        for (const char *t : {"oc (WAZNADO)", "ac (WAZNA)", "nw (WAZNA)", "wineta (WAZNA)"})
            data::Query(&c, u"create table "_s + QString::fromLatin1(t)).run();
        // A failed QCOMPARE leaves the slot here, so rows are not inserted into a file that was
        // not upgraded.
        QCOMPARE(Fleet::upgrade().run(&c, QDateTime(QDate(2026, 3, 1), QTime(8, 0))).outcome,
                 data::SchemaUpgrade::Outcome::Upgraded);
        for (const QString &sql : std::as_const(inserts))
            data::Query(&c, sql).run();
        // A fixed day keeps the results independent of the clock. It must match the day the
        // expected lists were worked out for.
        const QDate today(2026, 3, 1);
        // Two readers each supply part of the deadlines from the same file. Their lists are joined
        // first and sorted together, because the final comparison depends on order.
        QList<Deadline> due = FleetDeadlines::read(&c).dueWithin(today, 30);
        due << PaperDeadlines::read(&c).dueWithin(today, 30);
        sortDeadlines(due, today);
        QStringList lines;
        for (const Deadline &d : std::as_const(due))
            lines << line(d);
        QCOMPARE(lines, expected);
    }

    // The driver's licence categories and card number, as the drivers list shows them.
    void driverSummary()
    {
        QTemporaryDir dir;
        data::Connection c(u"c"_s);
        c.setDatabase(dir.filePath(u"auta.db"_s));
        c.open();
        data::Query(&c, u"create table auta (id, NRREJ, MARKA, TYP)"_s).run();
        Fleet::upgrade().run(&c, QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
        // The second licence is the renewal of the first, spelled with a small letter. The card
        // has neither an issue date nor a download.
        for (const QString &sql :
             {u"insert into kierowcy (KLUCZ, NAZWISKOIMIE) values ('k1', 'Jan Nowak')"_s,
              u"insert into kierowcy_dokumenty (KLUCZKIER, RODZAJ, KATEGORIE, WAZNADO) values ('k1', 'Prawo jazdy', 'B, C', '2020-01-01')"_s,
              u"insert into kierowcy_dokumenty (KLUCZKIER, RODZAJ, KATEGORIE, WAZNADO) values ('k1', 'prawo jazdy', 'B, C, CE', '2035-01-01')"_s,
              u"insert into kierowcy_dokumenty (KLUCZKIER, RODZAJ, NUMER, WAZNADO) values ('k1', 'Karta kierowcy', 'PL123', '2028-01-01')"_s})
            data::Query(&c, sql).run();
        const PaperDeadlines p = PaperDeadlines::read(&c);
        const PaperDeadlines::Driver *d = p.driver(u"k1"_s);
        // QVERIFY leaves the slot on a null pointer, so the lines below dereference d only when
        // the driver was found.
        QVERIFY(d);
        // The categories come from the licence valid to 2035, not from the expired one, which
        // lacks CE.
        QCOMPARE(d->categories, u"B, C, CE"_s);
        QCOMPARE(d->card, u"PL123"_s);
        // a card never downloaded and without an issue date has no download to count from
        QCOMPARE(p.nearestOfDriver(u"k1"_s).what, u"Karta kierowcy"_s);
        // The card's 2028 comes before the renewed licence's 2035. The licence of 2020 has been
        // replaced and must not win as the earliest date.
        QCOMPARE(p.nearestOfDriver(u"k1"_s).date, QDate(2028, 1, 1));
    }
};

// The tests need no window, so this main creates a QCoreApplication. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPapers)
#include "tst_papers.moc"
