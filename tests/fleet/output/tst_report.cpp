#include "fleet/output/report.h"

#include <QGuiApplication>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// The text of every page of a PDF, as pdftotext reads it (pages parted by a form feed).
QStringList pdfPages(const QByteArray &pdf, QString *failure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"raport.pdf"_s);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size()) {
        *failure = u"cannot write the PDF"_s;
        return {};
    }
    f.close();
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *failure = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT
private slots:
    // A row taller than the space left on its page goes on on the next pages, every line of
    // it printed once, the table's header row again on top of each page it reaches.
    void rowTallerThanAPageGoesOnOnTheNextPages_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("remark of 400 lines") << 400 << false;
        QTest::newRow("remark of 400 lines, landscape") << 400 << true;
        QTest::newRow("remark of 90 lines, a little more than a page") << 90 << false;
    }
    void rowTallerThanAPageGoesOnOnTheNextPages()
    {
        QFETCH(int, lines);
        QFETCH(bool, landscape);
        QStringList remark;
        for (int i = 1; i <= lines; ++i)
            remark << u"Linia uwagi %1 z %2"_s.arg(i).arg(lines);
        fleet::Report report;
        report.edition = u"TARVIK 2015 - TRANSPORT"_s;
        report.title = u"Karta pojazdu"_s;
        report.landscape = landscape;
        fleet::ReportBlock block;
        block.kind = fleet::ReportBlock::Table;
        block.title = u"Kolizje"_s;
        block.table.headers = {u"Data"_s, u"Kierujący"_s, u"Uwagi"_s};
        block.table.rows = {{u"01.02.2026"_s, u"Nowak"_s, u"Pierwszy wiersz"_s},
                            {u"02.03.2026"_s, u"Kowalski"_s, remark.join(u'\n')},
                            {u"03.04.2026"_s, u"Wiśniewski"_s, u"Ostatni wiersz"_s}};
        report.blocks = {block};

        QString failure;
        const QStringList pages = pdfPages(fleet::reportPdf(report), &failure);
        QVERIFY2(!pages.isEmpty(), qPrintable(failure));
        QVERIFY(pages.size() >= 2);
        const QString all = pages.join(u'\n');
        for (int i = 1; i <= lines; ++i) {
            const QRegularExpression once(u"Linia uwagi %1 z %2\\b"_s.arg(i).arg(lines));
            QVERIFY2(all.count(once) == 1, qPrintable(u"line %1 printed %2 times"_s.arg(i).arg(all.count(once))));
        }
        QVERIFY(all.indexOf(u"Pierwszy wiersz"_s) < all.indexOf(u"Linia uwagi 1 "_s));
        QVERIFY(all.indexOf(u"Linia uwagi %1 "_s.arg(lines)) < all.indexOf(u"Ostatni wiersz"_s));
        // every page carries the header row above the table's lines
        for (int p = 0; p < pages.size(); ++p) {
            const qsizetype header = pages[p].indexOf(QRegularExpression(u"Data\\s+Kierujący\\s+Uwagi"_s));
            QVERIFY2(header >= 0, qPrintable(u"no header row on page %1"_s.arg(p + 1)));
            const qsizetype firstLine = pages[p].indexOf(u"Linia uwagi"_s);
            if (firstLine >= 0)
                QVERIFY(header < firstLine);
            QVERIFY2(pages[p].contains(u"Strona %1 z %2"_s.arg(p + 1).arg(pages.size())), qPrintable(pages[p]));
        }
    }

    // A picture (a chart) is painted once, the page's width wide and as tall as asked, on the
    // next page when it does not fit below what came before; its text is the report's.
    void pictureKeptOnOnePage()
    {
        fleet::Report report;
        report.title = u"Koszty floty"_s;
        fleet::ReportBlock text;
        text.kind = fleet::ReportBlock::Text;
        QStringList lines;
        for (int i = 0; i < 40; ++i)
            lines << u"Wiersz %1"_s.arg(i);
        text.text = lines.join(u'\n');
        fleet::ReportBlock picture;
        picture.kind = fleet::ReportBlock::Picture;
        picture.title = u"Koszty w miesiącach"_s;
        picture.pictureHeight = 120;
        QList<QRectF> painted;
        picture.picture = [&painted](QPainter *p, const QRectF &r) {
            painted << r;
            p->drawText(r.topLeft() + QPointF(0, 50), u"Wykres kosztów"_s);
        };
        report.blocks = {text, picture};
        QString failure;
        const QStringList pages = pdfPages(fleet::reportPdf(report), &failure);
        QVERIFY2(!pages.isEmpty(), qPrintable(failure));
        QCOMPARE(painted.size(), 1);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[1].contains(u"Koszty w miesiącach"_s));
        QVERIFY(pages[1].contains(u"Wykres kosztów"_s));
        // 120 mm at 300 dots an inch, the width of A4 less its margins
        QVERIFY(qAbs(painted[0].height() - 120 / 25.4 * 300) < 2);
        QVERIFY2(qAbs(painted[0].width() - 180 / 25.4 * 300) < 10, qPrintable(QString::number(painted[0].width())));
    }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
