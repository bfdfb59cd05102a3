#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QPagedPaintDevice;
class QPainter;

namespace fleet
{

// A printed document of the fleet: a vehicle card, the list of vehicles. Plain data, laid out
// on A4 pages by paintReport().
struct ReportTable {
    QStringList headers;
    QList<bool> rightAligned; // per column; missing: left
    QList<QStringList> rows;
    QList<QList<QColor>> colors; // per row and column; missing or invalid: black
    QString emptyText;           // shown instead of a table without rows
    QString note;                // a line below the table
};

struct ReportBlock {
    enum Kind { Heading, Fields, Table, Text, Picture };
    Kind kind = Heading;
    QString title;                             // Heading: its text; else the heading above
    QList<std::pair<QString, QString>> fields; // Fields: label and value, in two columns
    ReportTable table;                         // Table
    QString text;                              // Text: paragraphs, line breaks kept
    // Picture: painted into a rectangle of the page's width and `pictureHeight` millimetres
    // (a chart), the painter's font the report's body text
    std::function<void(QPainter *, const QRectF &)> picture;
    double pictureHeight = 70;
};

struct Report {
    QString edition;  // header, left: the edition caption
    QDate date;       // header, right
    QString title;    // header, middle, and large above the first page's content
    QString subtitle; // below the large title
    bool landscape = false;
    QList<ReportBlock> blocks;
};

// Sets the device to A4 in the report's orientation with the margins the header and footer
// need.
void prepareDevice(const Report &report, QPagedPaintDevice *device);
// Lays the report out on the pages of the device as it is set up (A4 from prepareDevice, or
// what the user chose in a print dialog) and paints it: on every page the header (edition,
// title, date) and the footer "Strona n z m"; a table that does not fit goes on on the next
// page below its header row again. Returns the number of pages.
int paintReport(const Report &report, QPagedPaintDevice *device);
// The report as a PDF file's bytes (A4).
QByteArray reportPdf(const Report &report);

} // namespace fleet
