/*
 * Passes print and preview requests to a table of functions, taken from the registered module or
 * else from a library loaded on first use. Without either, a request does nothing more.
 */
#include "platform/printing.h"

#include "platform/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

const PrintingModule *&registered()
{
    static const PrintingModule *module = nullptr;
    return module;
}

// Loaded once, only from beside the executable (where an installation puts it too).
const PrintingModule *printing()
{
    // Asked on every call, so a registration takes effect even after a load was tried.
    if (registered())
        return registered();
    // The static keeps a failed load too: the message appears once, and later calls get nullptr
    // without another try.
    static const PrintingModule *module = [] {
        QLibrary library(QDir(QCoreApplication::applicationDirPath()).filePath(u"printing"_s));
        // the module stays loaded for the run
        const auto *found = reinterpret_cast<const PrintingModule *>(library.resolve("tarvik_printing"));
        if (!found)
            showMessage(u"Drukowanie jest niedostępne: brak modułu drukowania programu (%1)."_s.arg(library.errorString()));
        return found;
    }();
    return module;
}

} // namespace

void registerPrinting(const PrintingModule *module)
{
    registered() = module;
}

void printPages(const PrintedPages &pages, QWidget *parent)
{
    const PrintingModule *module = printing();
    if (!module)
        return;
    QString printer;
    // Only 0 is reported; a cancelled dialog gives -1 and stays silent.
    if (module->print(pages, parent, &printer) == 0)
        showMessage(u"Nie można drukować na drukarce %1."_s.arg(printer));
}

void previewPages(const PrintedPages &pages, QWidget *parent, const QSize &size)
{
    if (const PrintingModule *module = printing())
        module->preview(pages, parent, size);
}

} // namespace platform
