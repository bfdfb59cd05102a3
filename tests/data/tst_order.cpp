// Searching and sorting the rows a dataset shows: which rows, in which order, where the cursor
// stays, and what a filter, a post and a new open do to them.
#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "data/error.h"

#include "dbfixture.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Vehicles in the order written; PRZEBIEG mixes numbers, a number kept as text and NULL.
const QString Schema = uR"(
create table auta (NRREJ text, MARKA text, PRZEBIEG, DATAREJ text);
insert into auta values ('WA 10', 'Scania', 412380, '2019-05-06');
insert into auta values ('WA 9', 'Łada', 9000, '2021-01-10');
insert into auta values ('LU 1', 'lublin', null, null);
insert into auta values ('KR 5', 'Mercedes', 120000.5, '2018-11-30');
insert into auta values ('PO 7', 'Żuk', 77, '');
insert into auta values ('GD 2', 'MAN', 5000, '2020-02-29');
)"_s;

} // namespace

class tst_Order : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::Connection> m_conn;
    std::unique_ptr<data::Dataset> m_ds;
    std::unique_ptr<data::DataSource> m_source;

    // The values of one column over the visible rows.
    QStringList column(const QString &name) const
    {
        QStringList out;
        const int c = m_ds->fieldIndex(name);
        for (int r = 0; r < m_ds->recordCount(); ++r)
            out << m_ds->value(r, c).toString();
        return out;
    }
    QString current() const { return m_ds->field(u"NRREJ"_s).toString(); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QString path = m_dir->filePath(u"auta.db"_s);
        dbfixture::exec(path, Schema);
        m_conn = std::make_unique<data::Connection>(u"c"_s);
        m_conn->setDatabase(path);
        m_conn->open();
        m_ds = std::make_unique<data::Dataset>(u"adauta"_s, m_conn.get(), u"auta"_s, false);
        m_source = std::make_unique<data::DataSource>(u"Dataauta"_s, m_ds.get());
        m_ds->open();
    }
    void cleanup()
    {
        m_source.reset();
        m_ds.reset();
        m_conn.reset();
        m_dir.reset();
    }

    // Each column sorts by what it holds: numbers by value, dates by date, texts as Polish
    // sorts them; empty cells come last either way.
    void sortByColumn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("registrations");
        QTest::newRow("texts, digits by value") << u"NRREJ"_s << int(Qt::AscendingOrder)
                                                << QStringList{u"GD 2"_s, u"KR 5"_s, u"LU 1"_s, u"PO 7"_s,
                                                               u"WA 9"_s, u"WA 10"_s};
        QTest::newRow("texts the other way") << u"NRREJ"_s << int(Qt::DescendingOrder)
                                             << QStringList{u"WA 10"_s, u"WA 9"_s, u"PO 7"_s, u"LU 1"_s,
                                                            u"KR 5"_s, u"GD 2"_s};
        // Ł after L, Ż after Z; letter case ignored
        QTest::newRow("Polish letters") << u"MARKA"_s << int(Qt::AscendingOrder)
                                        << QStringList{u"LU 1"_s, u"WA 9"_s, u"GD 2"_s, u"KR 5"_s,
                                                       u"WA 10"_s, u"PO 7"_s};
        QTest::newRow("numbers, empty last") << u"PRZEBIEG"_s << int(Qt::AscendingOrder)
                                             << QStringList{u"PO 7"_s, u"GD 2"_s, u"WA 9"_s, u"KR 5"_s,
                                                            u"WA 10"_s, u"LU 1"_s};
        QTest::newRow("numbers descending, empty still last")
            << u"PRZEBIEG"_s << int(Qt::DescendingOrder)
            << QStringList{u"WA 10"_s, u"KR 5"_s, u"WA 9"_s, u"GD 2"_s, u"PO 7"_s, u"LU 1"_s};
        QTest::newRow("dates") << u"DATAREJ"_s << int(Qt::AscendingOrder)
                               << QStringList{u"KR 5"_s, u"WA 10"_s, u"GD 2"_s, u"WA 9"_s, u"LU 1"_s, u"PO 7"_s};
    }
    void sortByColumn()
    {
        QFETCH(QString, field);
        QFETCH(int, order);
        QFETCH(QStringList, registrations);
        m_ds->setCurrentRow(3); // KR 5
        m_source->sort(m_source->columnIndex(field), Qt::SortOrder(order));
        QCOMPARE(column(u"NRREJ"_s), registrations);
        QCOMPARE(current(), u"KR 5"_s);
        QCOMPARE(m_source->sortColumn(), m_source->columnIndex(field));
    }

    // A computed column sorts by the date it gives as Qt::UserRole, else by its text.
    void sortByComputedColumn()
    {
        const int mileage = m_ds->fieldIndex(u"PRZEBIEG"_s);
        m_source->addComputedColumn(u"Termin"_s, [this, mileage](int row, int role) -> QVariant {
            const qint64 km = m_ds->value(row, mileage).toLongLong();
            if (role == Qt::UserRole)
                return km > 0 ? QVariant(QDate(2027, 1, 1).addDays(-km / 1000)) : QVariant(QDate());
            return km > 0 ? u"za %1"_s.arg(km) : QString();
        });
        m_source->sort(m_source->columnIndex(u"Termin"_s), Qt::AscendingOrder);
        QCOMPARE(column(u"NRREJ"_s), (QStringList{u"WA 10"_s, u"KR 5"_s, u"WA 9"_s, u"GD 2"_s, u"PO 7"_s, u"LU 1"_s}));
    }

    // Rows hidden by the filter keep their places: the filter off again shows the sorted rows
    // where the sorted ones were and the hidden ones where they stood.
    void sortUnderAFilter()
    {
        m_ds->refilter(u"NRREJ like 'WA%' or NRREJ like 'P%'"_s);
        m_source->sort(m_source->columnIndex(u"NRREJ"_s), Qt::AscendingOrder);
        QCOMPARE(column(u"NRREJ"_s), (QStringList{u"PO 7"_s, u"WA 9"_s, u"WA 10"_s}));
        m_ds->refilter(QString());
        QCOMPARE(column(u"NRREJ"_s), (QStringList{u"PO 7"_s, u"WA 9"_s, u"LU 1"_s, u"KR 5"_s, u"WA 10"_s, u"GD 2"_s}));
    }

    // The order chosen comes back after the dataset is opened again (once the open has been
    // told everywhere); a new row stays where it was inserted.
    void sortKeptOverReopen()
    {
        m_source->sort(m_source->columnIndex(u"PRZEBIEG"_s), Qt::AscendingOrder);
        m_ds->close();
        m_ds->open();
        QTRY_COMPARE(column(u"NRREJ"_s).first(), u"PO 7"_s);
        m_ds->first();
        m_ds->insert();
        m_ds->setField(u"NRREJ"_s, u"ZZ 1"_s);
        m_ds->post();
        QCOMPARE(column(u"NRREJ"_s).first(), u"ZZ 1"_s);
    }

    void arrangeRowsRefusesWhatIsNoPermutation_data()
    {
        QTest::addColumn<std::vector<int>>("order");
        QTest::newRow("too short") << std::vector<int>{0, 1};
        QTest::newRow("a row twice") << std::vector<int>{0, 0, 1, 2, 3, 4};
        QTest::newRow("past the end") << std::vector<int>{0, 1, 2, 3, 4, 6};
    }
    void arrangeRowsRefusesWhatIsNoPermutation()
    {
        QFETCH(std::vector<int>, order);
        const QStringList before = column(u"NRREJ"_s);
        QVERIFY(!dbfixture::errorOf([&] { m_ds->arrangeRows(order); }).isEmpty());
        QCOMPARE(column(u"NRREJ"_s), before);
    }

    // The search narrows the rows to those that contain the text in any of its columns,
    // letter case and blanks around it ignored (Polish letters too); the cursor stays on its
    // row while that is shown.
    void searchNarrows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("registrations");
        QTest::addColumn<QString>("current");
        QTest::newRow("nothing typed") << QString() << QStringList{u"WA 10"_s, u"WA 9"_s, u"LU 1"_s, u"KR 5"_s,
                                                                   u"PO 7"_s, u"GD 2"_s}
                                       << u"LU 1"_s;
        QTest::newRow("current row hidden: the first") << u"wa"_s << QStringList{u"WA 10"_s, u"WA 9"_s} << u"WA 10"_s;
        QTest::newRow("make in capitals, Polish letter") << u"  ŁADA "_s << QStringList{u"WA 9"_s} << u"WA 9"_s;
        QTest::newRow("current row kept") << u"n"_s << QStringList{u"WA 10"_s, u"LU 1"_s, u"GD 2"_s} << u"LU 1"_s;
        QTest::newRow("a number's digits") << u"4123"_s << QStringList{u"WA 10"_s} << u"WA 10"_s;
        QTest::newRow("wildcards are letters") << u"%"_s << QStringList() << QString();
        QTest::newRow("nothing found") << u"xyz"_s << QStringList() << QString();
    }
    void searchNarrows()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, registrations);
        QFETCH(QString, current);
        m_ds->setCurrentRow(2);
        m_ds->setSearch({u"NRREJ"_s, u"marka"_s, u"PRZEBIEG"_s, u"BRAK"_s}, text);
        QCOMPARE(column(u"NRREJ"_s), registrations);
        QCOMPARE(m_ds->currentRow() < 0 ? QString() : this->current(), current);
    }

    // The search goes together with a filter, applies to a posted row, and stays over a new
    // open.
    void searchWithFilterPostAndReopen()
    {
        m_ds->refilter(u"PRZEBIEG > 1000"_s);
        m_ds->setSearch({u"NRREJ"_s}, u"a"_s);
        QCOMPARE(column(u"NRREJ"_s), (QStringList{u"WA 10"_s, u"WA 9"_s}));
        m_ds->edit();
        m_ds->setField(u"NRREJ"_s, u"KA 9"_s);
        m_ds->post();
        QCOMPARE(column(u"NRREJ"_s), (QStringList{u"KA 9"_s, u"WA 9"_s}));
        m_ds->edit();
        m_ds->setField(u"NRREJ"_s, u"KR 11"_s);
        m_ds->post();
        QCOMPARE(column(u"NRREJ"_s), QStringList{u"WA 9"_s});
        m_ds->close();
        m_ds->open();
        QCOMPARE(column(u"NRREJ"_s), QStringList{u"WA 9"_s});
        m_ds->setSearch({u"NRREJ"_s}, QString());
        QCOMPARE(column(u"NRREJ"_s), (QStringList{u"KR 11"_s, u"WA 9"_s, u"KR 5"_s, u"GD 2"_s}));
    }
};

QTEST_GUILESS_MAIN(tst_Order)
#include "tst_order.moc"
