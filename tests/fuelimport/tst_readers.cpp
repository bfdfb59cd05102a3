/*
 * Drives the fuel import from raw bytes to finished transactions, with the input built in memory.
 * Bytes become a Sheet or an Invoice, a sheet's header becomes a ColumnMap, and sheet with map, or
 * the invoice alone, become Transaction rows. The helpers in the unnamed namespace build the
 * workbook and the invoice, and the tests expect exact values from them, so a change there must be
 * matched below. Qt Test runs a slot once for each row of the _data slot that shares its name. The
 * tests share no state and can run in any order.
 */
#include "fuelimport/columns.h"
#include "fuelimport/einvoice.h"
#include "fuelimport/sheet.h"
#include "fuelimport/text.h"
#include "fuelimport/transactions.h"

#include <QBuffer>
#include <QTest>

#include <quazip.h>
#include <quazipfile.h>

using namespace Qt::StringLiterals;
using namespace fuelimport;

namespace
{

// A workbook as a spreadsheet program writes it, with the parts given (name -> XML).
QByteArray zipOf(const QList<std::pair<QString, QByteArray>> &parts)
{
    // The buffer writes into this array and the zip into the buffer, so they are declared in that
    // order and destroyed in reverse.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return {};
    // A zip takes one entry at a time, so each part is written and closed before the next is
    // opened. A failure returns an empty array, which then fails in the test that reads it.
    for (const auto &[name, content] : parts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
            return {};
        file.write(content);
        file.close();
    }
    // Closing writes the zip's central directory at the end of the bytes. Returned before this,
    // the archive would have entries but no index to find them by.
    zip.close();
    return bytes;
}

// A statement of two fills in a workbook: shared strings for the texts, dates as serial
// numbers in a date-formatted style, numbers with a decimal point.
QByteArray statementWorkbook()
{
    // The sheet's r:id leads through the relations part to worksheets/arkusz.xml. That is not the
    // customary sheet1.xml, so a reader that guessed the path instead of following the relation
    // would fail.
    const QByteArray workbook = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Transakcje" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const QByteArray rels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/arkusz.xml"/>
</Relationships>)";
    // Cells of type s hold a zero-based index into this list: 5 is "WGM 45123". Index 4 is split
    // into two formatted runs, "Kwota " and "brutto", which must be joined into one title.
    const QByteArray strings = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="7" uniqueCount="7">
<si><t>Data transakcji</t></si><si><t>Nr rejestracyjny</t></si><si><t>Produkt</t></si>
<si><t>Ilość</t></si><si><r><t>Kwota </t></r><r><rPr><b/></rPr><t>brutto</t></r></si>
<si><t>WGM 45123</t></si><si><t>Olej napędowy ON</t></si></sst>)";
    // A cell's s attribute is a zero-based index into cellXfs. Style 1 uses format 164, defined
    // here with date and time; style 2 uses 14, a date format built into the standard and so not
    // listed under numFmts. Without its style a date is just a number.
    const QByteArray styles = R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="dd\.mm\.yyyy\ hh:mm"/></numFmts>
<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/></cellXfs></styleSheet>)";
    // Row 2 is left out, so row numbers must come from the r attribute and not from counting. In
    // row 4, E4 stands before D4 and B4 carries its text inline: a reader that placed cells by
    // their order would swap quantity and gross.
    const QByteArray sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c><c r="E1" t="s"><v>4</v></c></row>
<row r="3"><c r="A3" s="1"><v>46065.5</v></c><c r="B3" t="s"><v>5</v></c><c r="C3" t="s"><v>6</v></c><c r="D3"><v>412.5</v></c><c r="E3"><v>2475</v></c></row>
<row r="4"><c r="A4" s="2"><v>46066</v></c><c r="B4" t="inlineStr"><is><t>wgm-45123</t></is></c><c r="C4" t="s"><v>6</v></c><c r="E4"><v>120.4</v></c><c r="D4"><v>20</v></c></row>
</sheetData></worksheet>)";
    // The content types part is an empty element, so the sheet has to be found through the
    // workbook part and its relations.
    return zipOf({{u"[Content_Types].xml"_s, "<Types/>"},
                  {u"xl/workbook.xml"_s, workbook},
                  {u"xl/_rels/workbook.xml.rels"_s, rels},
                  {u"xl/sharedStrings.xml"_s, strings},
                  {u"xl/styles.xml"_s, styles},
                  {u"xl/worksheets/arkusz.xml"_s, sheet}});
}

// An FA(3) invoice of a station: diesel, AdBlue, a wash; the registration given in the
// first line's additional description and in the wash's text, none for the AdBlue.
QByteArray invoiceXml(const QByteArray &quantity = "310.50", const QByteArray &code = "FA (3)",
                      const QByteArray &ns = "http://crd.gov.pl/wzor/2025/06/25/13775/")
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<Faktura xmlns=")" + ns + R"(">
 <Naglowek><KodFormularza kodSystemowy=")" + code + R"(" wersjaSchemy="1-0E">FA</KodFormularza>
  <WariantFormularza>3</WariantFormularza><DataWytworzeniaFa>2026-02-14T10:00:00Z</DataWytworzeniaFa></Naglowek>
 <Podmiot1><DaneIdentyfikacyjne><NIP>5250000000</NIP><Nazwa>Stacja Paliw Przykład Sp. z o.o.</Nazwa></DaneIdentyfikacyjne>
  <Adres><KodKraju>PL</KodKraju><AdresL1>ul. Polna 1, 00-001 Warszawa</AdresL1></Adres></Podmiot1>
 <Podmiot2><DaneIdentyfikacyjne><NIP>1130000000</NIP><Nazwa>Transport Nowak</Nazwa></DaneIdentyfikacyjne></Podmiot2>
 <Fa><KodWaluty>PLN</KodWaluty><P_1>2026-02-14</P_1><P_2>FV/2026/02/117</P_2><P_6>2026-02-12</P_6>
  <P_13_1>1396.10</P_13_1><P_14_1>321.10</P_14_1><P_15>1717.20</P_15>
  <Adnotacje><P_16>2</P_16></Adnotacje><RodzajFaktury>VAT</RodzajFaktury>
  <DodatkowyOpis><NrWiersza>1</NrWiersza><Klucz>Nr rejestracyjny</Klucz><Wartosc>WGM 45123</Wartosc></DodatkowyOpis>
  <FaWiersz><NrWierszaFa>1</NrWierszaFa><P_7>Olej napędowy ON</P_7><P_8A>l</P_8A><P_8B>)" + quantity + R"(</P_8B>
   <P_9A>4.10</P_9A><P_11>1273.05</P_11><P_12>23</P_12></FaWiersz>
  <FaWiersz><NrWierszaFa>2</NrWierszaFa><P_7>AdBlue 10 l</P_7><P_8A>szt.</P_8A><P_8B>1</P_8B>
   <P_9A>40.00</P_9A><P_11>40.00</P_11><P_11Vat>9.20</P_11Vat><P_12>23</P_12></FaWiersz>
  <FaWiersz><NrWierszaFa>3</NrWierszaFa><P_7>Mycie ciężarowe, nr rej. WGM 45123</P_7><P_8A>usł.</P_8A><P_8B>1</P_8B>
   <P_9A>83.05</P_9A><P_11>83.05</P_11><P_11A>102.15</P_11A><P_12>23</P_12></FaWiersz>
 </Fa>
</Faktura>)";
}

} // namespace

class TestReaders : public QObject
{
    Q_OBJECT
private slots:
    void numbers_data()
    {
        // Rows marked invalid carry 0.0 only to fill the column; numbers() does not compare it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal comma") << u"412,50"_s << true << 412.5;
        QTest::newRow("decimal point") << u"412.50"_s << true << 412.5;
        QTest::newRow("blank groups") << u"1 234,5"_s << true << 1234.5;
        QTest::newRow("no-break blank groups") << u"1\u00A0234,50"_s << true << 1234.5;
        // Where both separators occur, the later one is the decimal sign: 1.234,50 and 1,234.50
        // both give 1234.5.
        QTest::newRow("dot groups, decimal comma") << u"1.234,50"_s << true << 1234.5;
        QTest::newRow("comma groups, decimal point") << u"1,234.50"_s << true << 1234.5;
        QTest::newRow("negative") << u"-12,50"_s << true << -12.5;
        // A repeated point can only separate groups, and the comma after it starts the decimals.
        QTest::newRow("dot groups of millions") << u"1.234.567,5"_s << true << 1234567.5;
        QTest::newRow("plus sign") << u"+5"_s << true << 5.0;
        // Two commas with no proper groups between them must give no value, not 12.5 or 1250. The
        // statement and invoice tests use the same text to provoke a refusal.
        QTest::newRow("two commas") << u"12,5,0"_s << false << 0.0;
        // A unit after the digits makes the whole text invalid; the leading 12 is not taken on its
        // own.
        QTest::newRow("letters") << u"12 l"_s << false << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("sign alone") << u"-"_s << false << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const std::optional<double> n = parseNumber(text);
        QCOMPARE(n.has_value(), valid);
        // An empty optional must not be dereferenced, so the value is compared only where one is
        // expected. QCOMPARE allows doubles a tiny relative difference.
        if (valid)
            QCOMPARE(*n, value);
    }

    void moments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        // A null QTime means that the text names no time, which is kept apart from midnight.
        QTest::newRow("Polish date") << u"12.02.2026"_s << QDate(2026, 2, 12) << QTime();
        QTest::newRow("Polish date and time") << u"12.02.2026 14:05"_s << QDate(2026, 2, 12) << QTime(14, 5);
        QTest::newRow("ISO with seconds") << u"2026-02-12T14:05:30"_s << QDate(2026, 2, 12) << QTime(14, 5, 30);
        QTest::newRow("year first with points") << u"2026.02.12"_s << QDate(2026, 2, 12) << QTime();
        // A two-digit year belongs to this century: 26 is 2026.
        QTest::newRow("short year") << u"12.02.26"_s << QDate(2026, 2, 12) << QTime();
        // Slashes are read day first, so this is 12 February and not 2 December.
        QTest::newRow("slashes") << u"12/02/2026"_s << QDate(2026, 2, 12) << QTime();
        // Spreadsheet serials count days from 30 December 1899, which makes 46065 the 12 February
        // 2026. A whole number carries no time.
        QTest::newRow("serial day") << u"46065"_s << QDate(2026, 2, 12) << QTime();
        // The fraction is the part of the day gone by: 0.75 × 24 h = 18:00.
        QTest::newRow("serial with time") << u"46065.75"_s << QDate(2026, 2, 12) << QTime(18, 0);
        // The half second is dropped, not rounded up to 7:05:10.
        QTest::newRow("one-digit hour, fraction of a second") << u"12.02.2026 7:05:09.5"_s << QDate(2026, 2, 12)
                                                              << QTime(7, 5, 9);
        // A bad time discards the date as well, so a garbled moment is not taken for a plain day.
        QTest::newRow("no such hour") << u"12.02.2026 25:00"_s << QDate() << QTime();
        QTest::newRow("no such day") << u"31.02.2026"_s << QDate() << QTime();
        QTest::newRow("words") << u"wczoraj"_s << QDate() << QTime();
    }
    void moments()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        // A Moment is returned even for unreadable text; failure shows as a null date, which the
        // last three rows of the table expect.
        const Moment m = parseMoment(text);
        QCOMPARE(m.date, date);
        QCOMPARE(m.time, time);
    }

    // Every separator, a byte-order mark, Windows-1250, quoted fields with separators and line
    // breaks inside: the same cells.
    void csvVariants_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("second");
        // The reader leaves cells as text, so the quantity keeps its decimal comma here.
        const QStringList fill = {u"12.02.2026"_s, u"WGM 45123"_s, u"Olej napędowy"_s, u"412,50"_s};
        // The literals are split after \x99 because a hex escape takes in every hex digit that
        // follows, and the d of "dowy" is one.
        QTest::newRow("semicolon") << QByteArray("Data;Nr rej.;Produkt;Ilo\xC5\x9B\xC4\x87\r\n12.02.2026;WGM 45123;Olej nap\xC4\x99" "dowy;412,50\r\n")
                                   << fill;
        // With the comma as separator, a decimal comma survives only inside quotes; unquoted, the
        // row would have five cells.
        QTest::newRow("comma, quoted decimal comma")
            << QByteArray("Data,Nr rej.,Produkt,Ilo\xC5\x9B\xC4\x87\n12.02.2026,WGM 45123,Olej nap\xC4\x99" "dowy,\"412,50\"\n")
            << fill;
        QTest::newRow("tab") << QByteArray("Data\tNr rej.\tProdukt\tIlo\xC5\x9B\xC4\x87\n12.02.2026\tWGM 45123\tOlej nap\xC4\x99" "dowy\t412,50\n")
                             << fill;
        // The last row also lacks a line break and must still be read.
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF" "Data;Nr rej.;Produkt;Ilo\xC5\x9B\xC4\x87\n12.02.2026;WGM 45123;Olej nap\xC4\x99" "dowy;412,50")
            << fill;
        // In Windows-1250, 9C E6 is "ść" and EA is "ę". These bytes are not valid UTF-8, which is
        // what lets the two encodings be told apart.
        QTest::newRow("Windows-1250")
            << QByteArray("Data;Nr rej.;Produkt;Ilo\x9C\xE6\r\n12.02.2026;WGM 45123;Olej nap\xEA" "dowy;412,50\r\n") << fill;
        // Inside quotes a separator is plain text and a doubled quote stands for one.
        QTest::newRow("quoted separator and quotes")
            << QByteArray("Data;Nr rej.;Produkt;Ilo\xC5\x9B\xC4\x87\n12.02.2026;WGM 45123;\"Olej; \"\"Arktyczny\"\"\";412,50\n")
            << QStringList{u"12.02.2026"_s, u"WGM 45123"_s, u"Olej; \"Arktyczny\""_s, u"412,50"_s};
    }
    void csvVariants()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, second);
        QString error;
        const std::optional<Sheet> sheet = readCsv(bytes, &error);
        QVERIFY2(sheet, qPrintable(error));
        QCOMPARE(sheet->rows.size(), 2);
        // Checks the decoding: a wrong guess at the encoding would garble the two Polish letters.
        QCOMPARE(sheet->rows.at(0).cells.at(3), u"Ilość"_s);
        QCOMPARE(sheet->rows.at(1).cells, second);
        QCOMPARE(sheet->rows.at(1).number, 2);
    }

    // A quoted line break keeps the row together; the next row's number is its first line.
    void csvLineNumbers()
    {
        const QByteArray bytes = "Data;Uwagi\n\n01.02.2026;\"dwie\nlinie\"\n02.02.2026;x\n";
        const std::optional<Sheet> sheet = readCsv(bytes, nullptr);
        QVERIFY(sheet);
        QCOMPARE(sheet->rows.size(), 3);
        QCOMPARE(sheet->rows.at(1).number, 3);
        QCOMPARE(sheet->rows.at(1).cells.at(1), u"dwie\nlinie"_s);
        QCOMPARE(sheet->rows.at(2).number, 5);
    }

    void csvEmpty()
    {
        QString error;
        // A line of separators alone counts as blank, so nothing is left to read and the result is
        // empty, with a reason.
        QVERIFY(!readCsv("\r\n;;\r\n", &error));
        QVERIFY(!error.isEmpty());
    }

    void headerRecognised()
    {
        Sheet sheet;
        // A title line stands above the header, so the header has to be searched for and cannot be
        // taken to be the first row.
        sheet.rows << Sheet::Row{1, {u"Wyciąg z karty za 02.2026"_s}}
                   << Sheet::Row{2, {u"Data transakcji"_s, u"Godzina"_s, u"Numer karty"_s, u"Stan licznika"_s,
                                     u"Nazwa produktu"_s, u"Ilość (l)"_s, u"Cena jednostkowa"_s, u"Wartość netto"_s,
                                     u"Kwota VAT"_s, u"Wartość brutto [PLN]"_s, u"Stacja"_s}};
        const ColumnMap map = recogniseColumns(sheet);
        // headerRow is a zero-based index into rows, whereas Row::number is the line in the file:
        // here 1 against 2.
        QCOMPARE(map.headerRow, 1);
        QCOMPARE(map.column(Field::Date), 0);
        QCOMPARE(map.column(Field::Time), 1);
        QCOMPARE(map.column(Field::Card), 2);
        QCOMPARE(map.column(Field::Odometer), 3);
        QCOMPARE(map.column(Field::Product), 4);
        QCOMPARE(map.column(Field::Quantity), 5);
        QCOMPARE(map.column(Field::UnitPrice), 6);
        QCOMPARE(map.column(Field::Net), 7);
        QCOMPARE(map.column(Field::Vat), 8);
        QCOMPARE(map.column(Field::Gross), 9);
        QVERIFY(!map.has(Field::Registration));
        // The card number is enough to identify the vehicle's fill, so the absent registration is
        // not reported as missing.
        QVERIFY(map.missing().isEmpty());

        // A saved map must survive JSON whole, because savedMapFor looks it up by its header
        // later.
        const std::optional<ColumnMap> back = ColumnMap::fromJson(map.toJson());
        QVERIFY(back);
        QCOMPARE(back->columns, map.columns);
        QCOMPARE(back->header, map.header);
        QCOMPARE(back->headerRow, 1);
    }

    // A map the clerk saved for an issuer whose titles are not recognised is found again by
    // the header, whatever the case and blanks of its titles; another header finds none.
    void savedMapUsedAgain()
    {
        Sheet first;
        first.rows << Sheet::Row{1, {u"Dzień"_s, u"Auto"_s, u"Litrów"_s, u"Do zapłaty"_s}};
        ColumnMap map = recogniseColumns(first);
        // Makes sure that the map is incomplete first; otherwise the columns set by hand below
        // would prove nothing.
        QVERIFY(!map.missing().isEmpty());
        map.issuer = u"Karta Flota"_s;
        map.set(Field::Registration, 1);
        map.set(Field::Quantity, 2);
        map.set(Field::Gross, 3);
        const std::optional<ColumnMap> saved = ColumnMap::fromJson(map.toJson());
        QVERIFY(saved);

        Sheet second;
        // The titles differ from the first sheet's only in capitals, a trailing blank and a
        // doubled blank.
        second.rows << Sheet::Row{1, {u"DZIEŃ "_s, u"auto"_s, u"Litrów"_s, u"Do  zapłaty"_s}}
                    << Sheet::Row{2, {u"12.02.2026"_s, u"WGM 45123"_s, u"10"_s, u"60"_s}};
        const std::optional<ColumnMap> found = savedMapFor(second, {*saved});
        QVERIFY(found);
        QCOMPARE(found->issuer, u"Karta Flota"_s);
        const QList<Transaction> rows = transactionsOf(second, *found);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).registration, u"WGM 45123"_s);
        QCOMPARE(*rows.at(0).gross, 60.0);

        // One changed title out of four is enough for the saved map no longer to apply. Used
        // anyway, it could read amounts from the wrong column.
        second.rows[0].cells[1] = u"Pojazd"_s;
        QVERIFY(!savedMapFor(second, {*saved}));
    }

    void missingColumnsNamed()
    {
        Sheet sheet;
        sheet.rows << Sheet::Row{1, {u"Dzień"_s, u"Towar"_s, u"Litry"_s, u"Lokalizacja"_s}};
        const ColumnMap map = recogniseColumns(sheet);
        // Card and registration are one requirement that either can meet, so they appear as a
        // single entry joined by "lub".
        QCOMPARE(map.missingText(), u"Brutto, Nr karty lub Nr rejestracyjny"_s);
    }

    // Row by row: what a statement's cells become, and why a row cannot be taken.
    void statementRows()
    {
        // Each line after the header shows one case, and its index in the result is its file line
        // less 2. The last column may be empty throughout, as the odometer is optional.
        const QByteArray bytes = "Data;Nr rej.;Produkt;Ilość;Brutto;Licznik\n"
                                 "12.02.2026 14:05;WGM 45123;ON;412,50;2 475,00;412380\n"
                                 "12.02.2026;WGM 45123;AdBlue;20;80,00;\n"
                                 "13.02.2026;WGM 45123;Myjnia;1;60,00;\n"
                                 "13.02.2026;WGM 45123;Opłata autostradowa A2;;45,00;\n"
                                 "14.02.2026;WGM 45123;ON;12,5,0;50,00;\n"
                                 "99.02.2026;WGM 45123;ON;10;50,00;\n"
                                 "15.02.2026;WGM 45123;ON;-412,50;-2475,00;\n"
                                 "Razem;;;;3 000,00;\n";
        const std::optional<Sheet> sheet = readCsv(bytes, nullptr);
        QVERIFY(sheet);
        const ColumnMap map = recogniseColumns(*sheet);
        QVERIFY(map.missing().isEmpty());
        const QList<Transaction> rows = transactionsOf(*sheet, map);
        // Refused rows stay in the list with their reason, so all eight lines come back and the
        // indices below hold.
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows.at(0).kind, Kind::Fuel);
        QCOMPARE(rows.at(0).time, QTime(14, 5));
        QCOMPARE(*rows.at(0).gross, 2475.0);
        QCOMPARE(*rows.at(0).odometer, 412380);
        QVERIFY(rows.at(0).refusal.isEmpty());
        QCOMPARE(rows.at(1).kind, Kind::AdBlue);
        QCOMPARE(rows.at(2).kind, Kind::Wash);
        QCOMPARE(rows.at(3).kind, Kind::Toll);
        // The toll has no quantity and is accepted all the same.
        QVERIFY(rows.at(3).refusal.isEmpty());
        QCOMPARE(rows.at(4).refusal, u"ilość nie jest liczbą: '12,5,0'"_s);
        QCOMPARE(rows.at(5).refusal, u"data nie jest datą: '99.02.2026'"_s);
        QVERIFY(rows.at(6).isCorrection());
        // correctedRows gives, for each row, the index of the row it takes back, or -1. Row 6 has
        // the registration and product of row 0 with quantity and gross negated, -412,50 and
        // -2475,00, so it points to 0.
        QCOMPARE(correctedRows(rows).at(6), 0);
        QCOMPARE(correctedRows(rows).at(0), -1);
        // "Razem" stands in the date column, yet the row must be named a total and not a bad date.
        QCOMPARE(rows.at(7).refusal, u"wiersz podsumowania, nie transakcja"_s);
        QCOMPARE(rows.at(7).number, 9);
    }

    void workbook()
    {
        QString error;
        const std::optional<Sheet> sheet = readXlsx(statementWorkbook(), &error);
        QVERIFY2(sheet, qPrintable(error));
        // The gap at row 2 is not filled in: there are three rows, with numbers 1, 3 and 4.
        QCOMPARE(sheet->rows.size(), 3);
        QCOMPARE(sheet->rows.at(0).cells.at(4), u"Kwota brutto"_s);
        QCOMPARE(sheet->rows.at(1).number, 3);
        // Serial dates become ISO text, so workbook dates reach the later steps as text, as those
        // of a CSV do. 46065.5 is noon; the whole 46066 below gives a date without a time.
        QCOMPARE(sheet->rows.at(1).cells.at(0), u"2026-02-12T12:00:00"_s);
        QCOMPARE(sheet->rows.at(2).cells.at(0), u"2026-02-13"_s);
        const ColumnMap map = recogniseColumns(*sheet);
        const QList<Transaction> rows = transactionsOf(*sheet, map);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).date, QDate(2026, 2, 12));
        QCOMPARE(rows.at(0).time, QTime(12, 0));
        QCOMPARE(*rows.at(0).quantity, 412.5);
        QCOMPARE(rows.at(0).registration, u"WGM 45123"_s);
        // The registration is kept as written; registrationKey is what makes different spellings
        // comparable.
        QCOMPARE(rows.at(1).registration, u"wgm-45123"_s);
        // This is E4, which comes before D4 in the XML: 20 here would mean that cells were placed
        // by order.
        QCOMPARE(*rows.at(1).gross, 120.4);
    }

    // A cut or damaged workbook, or an invoice that is not FA(3), is refused with the file's name.
    void damagedFilesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = statementWorkbook();
        // A zip's central directory is at its end, so half the file has no index to its entries.
        QTest::newRow("cut workbook") << u"luty.xlsx"_s << whole.left(whole.size() / 2);
        QTest::newRow("zip without a workbook") << u"luty.xlsx"_s << zipOf({{u"a.txt"_s, "x"}});
        // The text has the shape of a CSV header, but under an .xlsx name it must still be
        // refused.
        QTest::newRow("xlsx that is text") << u"luty.xlsx"_s << QByteArray("Data;Kwota\n");
        QTest::newRow("other XML") << u"faktura.xml"_s << QByteArray("<?xml version=\"1.0\"?><Invoice><Line/></Invoice>");
        // The namespace and form code are those of the earlier form; the quantity is passed only
        // to reach these two arguments.
        QTest::newRow("FA(2)") << u"faktura.xml"_s
                               << invoiceXml("1", "FA (2)", "http://crd.gov.pl/wzor/2023/06/29/12648/");
        // Cutting at 900 bytes leaves elements open, so the XML is not well-formed.
        QTest::newRow("cut XML") << u"faktura.xml"_s << invoiceXml().left(900);
    }
    void damagedFilesRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QString error;
        // The bytes come with the call, so nothing has to exist at this path. The message must
        // name the file without its directory.
        QVERIFY(!readStatement(bytes, u"/tmp/"_s + name, &error));
        QVERIFY2(error.startsWith(u"Nie można odczytać pliku „%1”: "_s.arg(name)), qPrintable(error));
    }

    void invoice()
    {
        QString error;
        const std::optional<Statement> s = readStatement(invoiceXml(), u"fv.xml"_s, &error);
        QVERIFY2(s, qPrintable(error));
        QCOMPARE(s->format, Statement::Format::Invoice);
        // A reference into s, which therefore has to outlive it and the line references taken
        // below.
        const Invoice &inv = s->invoice;
        QCOMPARE(inv.sellerName, u"Stacja Paliw Przykład Sp. z o.o."_s);
        // The seller is Podmiot1; the buyer's block has the same element names inside, so the two
        // must be kept apart.
        QCOMPARE(inv.sellerTaxId, u"5250000000"_s);
        QCOMPARE(inv.number, u"FV/2026/02/117"_s);
        QCOMPARE(inv.issued, QDate(2026, 2, 14));
        QCOMPARE(inv.sold, QDate(2026, 2, 12));
        QCOMPARE(inv.lines.size(), 3);
        const InvoiceLine &diesel = inv.lines.at(0);
        QCOMPARE(diesel.goods, u"Olej napędowy ON"_s);
        QCOMPARE(diesel.unit, u"l"_s);
        QCOMPARE(*diesel.quantity, 310.5);
        QCOMPARE(*diesel.net, 1273.05);
        QCOMPARE(diesel.vatRate, u"23"_s);
        QCOMPARE(*diesel.vat, 292.8);  // 23 % of the net, to the grosz
        QCOMPARE(*diesel.gross, 1565.85);
        QCOMPARE(diesel.registration, u"WGM 45123"_s);
        QCOMPARE(*inv.lines.at(1).gross, 49.2); // net and P_11Vat
        QVERIFY(inv.lines.at(1).registration.isEmpty());
        QCOMPARE(*inv.lines.at(2).gross, 102.15); // P_11A
        // Taken from the line's own text, after "nr rej.".
        QCOMPARE(inv.lines.at(2).registration, u"WGM 45123"_s);

        const QList<Transaction> rows = transactionsOf(inv);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).kind, Kind::Fuel);
        // The day of sale (P_6) dates the transaction, not the day of issue, 14 February.
        QCOMPARE(rows.at(0).date, QDate(2026, 2, 12));
        QCOMPARE(rows.at(1).kind, Kind::AdBlue);
        QCOMPARE(rows.at(2).kind, Kind::Wash);
    }

    void invoiceUnreadableQuantity()
    {
        // An unreadable quantity does not sink the whole invoice: reading succeeds and only the
        // transaction of that line is refused.
        const std::optional<Invoice> inv = readInvoice(invoiceXml("12,5,0"), nullptr);
        QVERIFY(inv);
        QCOMPARE(transactionsOf(*inv).at(0).refusal, u"ilość nie jest liczbą: '12,5,0'"_s);
    }

    void classification_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("kind");
        QTest::newRow("ON") << u"ON"_s << int(Kind::Fuel);
        QTest::newRow("Diesel") << u"Efecta Diesel"_s << int(Kind::Fuel);
        QTest::newRow("Pb95") << u"Pb 95"_s << int(Kind::Fuel);
        QTest::newRow("LPG") << u"Autogaz LPG"_s << int(Kind::Fuel);
        QTest::newRow("AdBlue") << u"ADBLUE luz"_s << int(Kind::AdBlue);
        QTest::newRow("AUS 32") << u"Płyn AUS 32"_s << int(Kind::AdBlue);
        QTest::newRow("wash") << u"Myjnia ciężarowa"_s << int(Kind::Wash);
        QTest::newRow("toll") << u"e-TOLL doładowanie"_s << int(Kind::Toll);
        QTest::newRow("road charge") << u"Opłata drogowa"_s << int(Kind::Toll);
        // "Olej" also begins the name of diesel, "Olej napędowy", so that word alone must not make
        // a product fuel.
        QTest::newRow("oil") << u"Olej silnikowy 5W30"_s << int(Kind::Other);
        QTest::newRow("coffee") << u"Kawa"_s << int(Kind::Other);
    }
    void classification()
    {
        QFETCH(QString, product);
        QFETCH(int, kind);
        QCOMPARE(int(classify(product)), kind);
    }

    void keys()
    {
        // Case, blanks and hyphens do not count in a registration, so "wgm-45123" and "WGM 45123"
        // share one key.
        QCOMPARE(registrationKey(u" wgm 45-123 "_s), u"WGM45123"_s);
        // Header keys drop case, blanks, Polish accents, a unit in brackets and a trailing
        // currency, so one title is recognised in many spellings.
        QCOMPARE(headerKey(u"Ilość (l)"_s), u"ilosc"_s);
        QCOMPARE(headerKey(u"Kwota brutto PLN"_s), u"kwotabrutto"_s);
        // A masked digit matches whatever stands in its place; the visible digits must all agree,
        // as the next check shows with a different last digit.
        QVERIFY(sameCard(u"7083 **** **** 1234"_s, u"7083 5566 7788 1234"_s));
        QVERIFY(!sameCard(u"7083 **** **** 1234"_s, u"7083 5566 7788 1235"_s));
        QVERIFY(sameCard(u"7083-5566"_s, u"70835566"_s));
    }
};

// Nothing here needs a window, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestReaders)
#include "tst_readers.moc"
