#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace platform {

// Pages to print: set up on the printer, then painted. Printing (the print dialog, the
// preview, the printer support with it) lives in a module loaded from beside the executable
// on the first print: start-up does not load it.
struct PrintedPages
{
    QString title; // the document's name, and in the dialogs' titles
    std::function<void(QPagedPaintDevice *)> prepare; // page size, orientation, margins
    std::function<int(QPagedPaintDevice *)> paint;    // the pages painted; 0: none could be
};

// The print dialog, then the pages on the printer chosen; a message when they cannot be
// printed on it, or when printing is not available.
void printPages(const PrintedPages &pages, QWidget *parent);
// The print preview (from which the user may print), `size` unless empty.
void previewPages(const PrintedPages &pages, QWidget *parent, const QSize &size = {});

// What the module gives: the dialog and the preview. print() returns the pages printed,
// 0 when none could be (`printer` names the printer then), -1 when the user cancelled.
struct PrintingModule
{
    int (*print)(const PrintedPages &pages, QWidget *parent, QString *printer);
    void (*preview)(const PrintedPages &pages, QWidget *parent, const QSize &size);
};
// For programs that link the printing in (the tests): used instead of the module.
void registerPrinting(const PrintingModule *module);

} // namespace platform
