// Filter expressions: the forms the application builds, the general grammar, malformed
// texts. Each form is checked both through a dataset over a real SQLite file (the whole-table
// path) and row by row (the path used after a post).
#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/filter.h"

#include "dbfixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The id column has no declared type, so SQLite keeps '7' as text beside the integers. The patch
// values include an empty text and a null, and the raw string keeps the backslashes as they are.
const QString Schema = uR"(
create table dokumenty (nazwa text, patch text, id);
insert into dokumenty values ('a.doc', 'ABC/x', 1);
insert into dokumenty values ('b.doc', 'xabcx', 2);
insert into dokumenty values ('c.doc', '', 3);
insert into dokumenty values ('d.doc', null, 4);
insert into dokumenty values ('e.doc', 'xVAT', 5);
insert into dokumenty values ('f.doc', 'VAT\Faktury\', 6);
insert into dokumenty values ('O''Brien.doc', 'ŚLĄSK\Łódź\', 12);
insert into dokumenty values ('g.doc', 'vat\', null);
insert into dokumenty values ('h.doc', 'CIT-8\', '7');
insert into dokumenty values ('i.doc', 'Straße\', 10);
)"_s;

// The marker returned on success contains none of the expected messages, so a text that is parsed
// by mistake fails the test and shows why.
QString errorOf(const QString &text, const QStringList &fields)
{
    try {
        data::FilterExpression::parse(text, fields);
    } catch (const data::Error &e) {
        return e.message();
    }
    return u"<no error>"_s;
}

} // namespace

// All tests share one database, opened once, because they only read it. What they change is the
// filter of the shared dataset, so those that use it switch filtering off first.
class tst_Filter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after the folder and before the dataset, so destruction runs dataset, connection,
    // folder.
    std::unique_ptr<data::Connection> m_conn;
    std::unique_ptr<data::Dataset> m_ds;

    QStringList visibleNames()
    {
        QStringList names;
        // Both recordCount() and value() count visible rows, so with a filter on only the matching
        // names are collected. Column 0 is nazwa.
        for (int r = 0; r < m_ds->recordCount(); ++r)
            names << m_ds->value(r, 0).toString();
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(u"remvid.db"_s);
        dbfixture::exec(path, Schema);
        m_conn = std::make_unique<data::Connection>(u"adConnection1"_s);
        m_conn->setDatabase(path);
        m_conn->open();
        m_ds = std::make_unique<data::Dataset>(u"addok"_s, m_conn.get(), u"dokumenty"_s, false);
        m_ds->open();
        QCOMPARE(m_ds->recordCount(), 10);
    }

    void forms_data()
    {
        QTest::addColumn<QString>("filter");
        // Names are expected in table order, since a filter does not reorder rows.
        QTest::addColumn<QStringList>("expected");
        const QString obrien = u"O'Brien.doc"_s;
        QTest::newRow("LOWER substring: empty and NULL rows never match")
            << u"LOWER(patch) like '%abc%'"_s << QStringList{u"a.doc"_s, u"b.doc"_s};
        // 'xVAT' has the text in the middle and stays out, while 'vat\' matches once raised to
        // capitals.
        QTest::newRow("UPPER prefix does not match inside") << u"upper(patch) like 'VAT%'"_s
                                                           << QStringList{u"f.doc"_s, u"g.doc"_s};
        QTest::newRow("UPPER prefix CIT") << u"upper(patch) like 'CIT%'"_s << QStringList{u"h.doc"_s};
        // SQLite's built-in LOWER changes only ASCII letters, so Polish letters need a mapping of
        // their own.
        QTest::newRow("LOWER maps Ś and Ą") << u"LOWER(patch) like '%śląsk%'"_s << QStringList{obrien};
        QTest::newRow("LOWER maps Ł") << u"LOWER(patch) like '%łódź%'"_s << QStringList{obrien};
        // 'Straße\' becomes 'STRASSE\': the result may be longer than the source.
        QTest::newRow("UPPER maps ß to SS") << u"UPPER(patch) like 'STRASSE%'"_s << QStringList{u"i.doc"_s};
        // The stored text is 'ŚLĄSK\Łódź\', and LIKE does not match it with small letters;
        // ignoring case takes LOWER or UPPER.
        QTest::newRow("LIKE keeps letter case") << u"patch like '%śląsk%'"_s << QStringList{};
        // The name in small letters is o'brien.doc, and the quoted pattern '%o''b%' stands for
        // %o'b%.
        QTest::newRow("file name with a quote") << u"LOWER(nazwa) like "_s + data::quoteLiteral(u"%o'b%"_s)
                                                << QStringList{obrien};
        QTest::newRow("equality with an integer") << u"id=12"_s << QStringList{obrien};
        // The text '7' must equal the number 7, although SQLite would hold a text and an integer
        // unequal in a column without a type.
        QTest::newRow("a number stored as text") << u"id=7"_s << QStringList{u"h.doc"_s};
        QTest::newRow("spaces and letter case") << u"  ID = 5 "_s << QStringList{u"e.doc"_s};
        QTest::newRow("underscore is one character") << u"patch like '_abc_'"_s << QStringList{u"b.doc"_s};
        QTest::newRow("underscore over a Polish letter") << u"patch like 'ŚL_SK%'"_s << QStringList{obrien};
        QTest::newRow("underscore at the end") << u"patch like 'xVA_'"_s << QStringList{u"e.doc"_s};
        QTest::newRow("% alone matches every non-empty value")
            << u"patch like '%'"_s << QStringList{u"a.doc"_s, u"b.doc"_s, u"e.doc"_s, u"f.doc"_s,
                                                  obrien,     u"g.doc"_s, u"h.doc"_s, u"i.doc"_s};
        QTest::newRow("pattern with inner %") << u"patch like 'V%k%\\'"_s << QStringList{u"f.doc"_s};
        // An empty or null value makes the comparison neither true nor false, and NOT does not
        // change that. Of ten rows two match the pattern, two have no value, and the remaining six
        // are expected.
        QTest::newRow("NOT keeps empty rows out")
            << u"NOT LOWER(patch) like '%abc%'"_s
            << QStringList{u"e.doc"_s, u"f.doc"_s, obrien, u"g.doc"_s, u"h.doc"_s, u"i.doc"_s};
        // The pattern is '%\%' once C++ has read the escapes, and the backslash in it is an
        // ordinary character. Rows a, b and e have none and an id below 10.
        QTest::newRow("NOT LIKE") << u"patch not like '%\\%' and id < 10"_s
                                  << QStringList{u"a.doc"_s, u"b.doc"_s, u"e.doc"_s};
        // g.doc fits 'v%' but its id is null, so id >= 5 is unknown and the row stays out; only
        // e.doc passes both parts.
        QTest::newRow("AND, OR, parentheses, unknown id")
            << u"id >= 5 AND (patch like 'x%' OR patch like 'v%')"_s << QStringList{u"e.doc"_s};
        QTest::newRow("OR of equalities") << u"id=1 or id=3 or nazwa='d.doc'"_s
                                          << QStringList{u"a.doc"_s, u"c.doc"_s, u"d.doc"_s};
        QTest::newRow("empty value never equals") << u"patch = ''"_s << QStringList{};
        // Of the ids 1 to 5, the first test drops e.doc, the second b.doc, and the empty c.doc and
        // d.doc pass neither.
        QTest::newRow("not equal, both operators") << u"patch <> 'xVAT' and patch != 'xabcx' and id < 6"_s
                                                   << QStringList{u"a.doc"_s};
        QTest::newRow("negative number") << u"id > -1 and id <= 2"_s << QStringList{u"a.doc"_s, u"b.doc"_s};
        // 'h.doc' is longer than 'h' and so comes after it. Capital letters come before small
        // ones, which leaves O'Brien.doc out.
        QTest::newRow("texts compare by code point") << u"nazwa > 'h' and nazwa < 'z'"_s
                                                     << QStringList{u"h.doc"_s, u"i.doc"_s};
        QTest::newRow("nested case functions")
            << u"lower(upper(nazwa)) like 'a.%'"_s << QStringList{u"a.doc"_s};
        QTest::newRow("column name in double quotes") << u"\"nazwa\" = 'g.doc'"_s << QStringList{u"g.doc"_s};
        // The number is taken as its digits, so ids 1, 12 and 10 all begin with '1'.
        QTest::newRow("LOWER of a number column")
            << u"lower(id) like '1%'"_s << QStringList{u"a.doc"_s, obrien, u"i.doc"_s};
    }
    void forms()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);

        // Switched off first, so that the new text is only stored and gets parsed once, when
        // filtering goes on.
        m_ds->setFiltered(false);
        m_ds->setFilter(filter);
        m_ds->setFiltered(true);
        QCOMPARE(visibleNames(), expected);
        QCOMPARE(m_ds->recordCount(), expected.size());
        QCOMPARE(m_ds->currentRow(), expected.isEmpty() ? -1 : 0);

        // the same expression row by row
        m_ds->setFiltered(false);
        // Column names are resolved while parsing, so the rows passed to matches() need their
        // values in the order of fieldNames().
        const auto expr = data::FilterExpression::parse(filter, m_ds->fieldNames());
        QStringList rowByRow;
        for (int r = 0; r < m_ds->recordCount(); ++r) {
            QVector<QVariant> row;
            for (int c = 0; c < m_ds->columnCount(); ++c)
                row << m_ds->value(r, c);
            if (expr.matches(row))
                rowByRow << row[0].toString();
        }
        QCOMPARE(rowByRow, expected);
    }

    void malformed_data()
    {
        QTest::addColumn<QString>("filter");
        // Only a fragment of the expected message, which has to occur somewhere in the real one.
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << u""_s << u"the expression is empty"_s;
        QTest::newRow("unclosed parenthesis of LOWER") << u"LOWER(patch like '%a%'"_s << u"')' is expected"_s;
        QTest::newRow("LIKE without a pattern") << u"patch like"_s << u"a pattern in single quotes"_s;
        QTest::newRow("pattern without quotes") << u"patch like abc"_s << u"a pattern in single quotes"_s;
        QTest::newRow("unclosed text") << u"patch = 'abc"_s << u"not closed with a quote"_s;
        // The two quotes at the end stand for one quote inside the text, so the text itself is
        // still open.
        QTest::newRow("text closed by a doubled quote")
            << u"patch = 'abc''"_s << u"not closed with a quote"_s;
        // The second '=' stands where a value should begin.
        QTest::newRow("two operators") << u"id = = 5"_s << u"a column name, a text in quotes or a number"_s;
        QTest::newRow("unknown column") << u"kolor = 1"_s << u"Field 'kolor' not found"_s;
        QTest::newRow("dangling AND") << u"id = 5 and"_s << u"instead of the end of the expression"_s;
        QTest::newRow("unclosed group") << u"(id = 5"_s << u"')' is expected"_s;
        QTest::newRow("stray parenthesis") << u"id = 5)"_s << u"is not expected here"_s;
        QTest::newRow("no operator") << u"id 5"_s << u"a comparison"_s;
        QTest::newRow("column alone") << u"patch"_s << u"a comparison"_s;
        QTest::newRow("empty LOWER") << u"LOWER() like 'a'"_s
                                     << u"a column name, a text in quotes or a number"_s;
        QTest::newRow("letters in a number") << u"id = 12abc"_s << u"is not expected in a number"_s;
        QTest::newRow("decimal number") << u"id = 5.5"_s << u"is not expected in a number"_s;
        // Twenty digits, beyond the largest 64-bit integer, 9223372036854775807.
        QTest::newRow("number too large") << u"id = 99999999999999999999"_s << u"too large"_s;
        QTest::newRow("unknown character") << u"patch ~ 'a'"_s << u"'~' is not allowed"_s;
        QTest::newRow("keyword as operand") << u"and id = 1"_s << u"instead of 'and'"_s;
        QTest::newRow("two LIKEs") << u"patch like 'a' like 'b'"_s << u"is not expected here"_s;
        QTest::newRow("minus without a number") << u"id = -x"_s << u"a number is expected after '-'"_s;
        QTest::newRow("deep nesting") << QString(200, u'(') + u"id=1"_s + QString(200, u')')
                                      << u"nested too deeply"_s;
        // A hundred x characters, each replaced by 'not ', put a hundred NOTs before the
        // comparison; the depth limit covers them as well as parentheses.
        QTest::newRow("deep NOT") << QString(100, u'x').replace(u"x"_s, u"not "_s) + u"id=1"_s
                                  << u"nested too deeply"_s;
    }
    void malformed()
    {
        QFETCH(QString, filter);
        QFETCH(QString, message);
        const QString error = errorOf(filter, m_ds->fieldNames());
        QVERIFY2(error.contains(message), qPrintable(error));
        // An unknown column is reported in the same words as Dataset::field() uses; all the other
        // messages share one opening.
        if (!message.startsWith(u"Field"_s))
            QVERIFY2(error.startsWith(u"Invalid filter expression"_s), qPrintable(error));
        // The parser refuses an empty text, but a dataset treats it as no filter, so the checks
        // below would not hold.
        if (filter.isEmpty())
            return; // a dataset lets every row through an empty filter
        // a dataset refuses it and shows every row, as before
        m_ds->setFiltered(false);
        m_ds->setFilter(filter);
        // The malformed text was stored without complaint; switching on is what parses it, and the
        // failure must leave filtering off.
        QVERIFY_THROWS_EXCEPTION(data::Error, m_ds->setFiltered(true));
        QVERIFY(!m_ds->isFiltered());
        QCOMPARE(m_ds->recordCount(), 10);
    }

    void quoteLiteralDoublesQuotes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << u"abc"_s << u"'abc'"_s;
        QTest::newRow("empty") << u""_s << u"''"_s;
        QTest::newRow("one quote") << u"O'Brien"_s << u"'O''Brien'"_s;
        QTest::newRow("quote only") << u"'"_s << u"''''"_s;
        QTest::newRow("an attempt to end the text") << u"x' or 'a'='a"_s << u"'x'' or ''a''=''a'"_s;
    }
    void quoteLiteralDoublesQuotes()
    {
        QFETCH(QString, value);
        QFETCH(QString, quoted);
        QCOMPARE(data::quoteLiteral(value), quoted);
        // the quoted text is matched as itself, and only by itself
        const auto expr = data::FilterExpression::parse(u"nazwa = "_s + quoted, {u"nazwa"_s});
        QVERIFY(expr.matches({value}) || value.isEmpty()); // '' is empty: never matches
        QVERIFY(!expr.matches({value + u"x"_s}));
        // Without doubled quotes the last case would read nazwa = 'x' or 'a'='a', which is true
        // for every row, and the value 'a' would wrongly match.
        QVERIFY(!expr.matches({u"a"_s}) || value == u"a"_s);
    }
};

QTEST_GUILESS_MAIN(tst_Filter)
#include "tst_filter.moc"
