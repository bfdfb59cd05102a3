// The print dialog and the print preview, on Qt's printer support.
#include "platform/printing.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace {

// The document named and its pages set up on the printer.
void setUp(QPrinter *printer, const platform::PrintedPages &pages)
{
    printer->setDocName(pages.title);
    pages.prepare(printer);
}

int print(const platform::PrintedPages &pages, QWidget *parent, QString *printerName)
{
    QPrinter printer(QPrinter::HighResolution);
    setUp(&printer, pages);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(u"PrintDialog"_s);
    dialog.setWindowTitle(u"Drukuj: %1"_s.arg(pages.title));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    *printerName = printer.printerName();
    return pages.paint(&printer);
}

void preview(const platform::PrintedPages &pages, QWidget *parent, const QSize &size)
{
    QPrinter printer(QPrinter::HighResolution);
    setUp(&printer, pages);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(u"PrintPreviewDialog"_s);
    dialog.setWindowTitle(u"Podgląd wydruku: %1"_s.arg(pages.title));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&pages](QPrinter *p) { pages.paint(p); });
    if (!size.isEmpty())
        dialog.resize(size);
    dialog.exec();
}

} // namespace

#ifdef TARVIK_LOADED_MODULE
// what the program looks up in the module
extern "C" Q_DECL_EXPORT const platform::PrintingModule tarvik_printing = {&print, &preview};
#else
// linked into a program of its own (the tests): used in place of the module
namespace {
const platform::PrintingModule printing = {&print, &preview};
const bool registered = [] {
    platform::registerPrinting(&printing);
    return true;
}();
} // namespace
#endif
