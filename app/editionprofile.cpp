/*
 * Turns an edition string into the start-up settings: ribbon, start page, catalogue and tree
 * files, and add-on caption. editionProfile() fills in the defaults first, then one branch at most
 * overrides some of them.
 */
#include "app/editionprofile.h"

using namespace Qt::StringLiterals;

namespace app {

QString defaultRibbonCaption()
{
    return u"Remvid KV"_s;
}

EditionProfile editionProfile(const QString &edition)
{
    EditionProfile p;
    p.ribbonCaption = defaultRibbonCaption();
    // Every ribbon page except PageBazyDanych. In each profile the selected page is among those
    // shown, which a new edition should keep to.
    p.ribbonPagesShown = {PageDokumenty, PageDeklaracje, PageFlota,      PageDodatki,
                          PageUstawienia, PageWyceny,    PageDodatki2, PageUstawienia2};
    p.ribbonPageSelected = PageFlota;
    p.startPage = ContentDocuments;
    p.catalogueFile = u"remvid.db"_s;
    p.treeFile = u"tree.txt"_s;
    p.addonCaption = u"Zuzaru voziruved"_s;

    // Sets the ribbon and the start page only; file names and the add-on caption keep their
    // defaults unless the branch changes them.
    auto own = [&](QList<int> pages, int selected, int start) {
        p.ownRibbon = true;
        p.ribbonCaption = edition;
        p.ribbonPagesShown = std::move(pages);
        p.ribbonPageSelected = selected;
        p.startPage = start;
    };

    if (edition == u"TARVIK 2015") {
        p.startPage = ContentEmpty;
    } else if (edition == u"Ulvex KV") {
        // Keeps the default ribbon and start page.
        p.catalogueFile = u"rolnik.db"_s;
        p.addonCaption = u"R-arira RI"_s;
        p.reconnectToRolnik = true;
    } else if (edition == u"TARVIK 2015 - CENTRUM DOKUMENTACJI") {
        own({PageDokumenty, PageUstawienia}, PageDokumenty, ContentDocuments);
    } else if (edition == u"TARVIK 2015 - PRZETARGI") {
        own({PageDokumenty, PageUstawienia}, PageDokumenty, ContentDocuments);
        p.catalogueFile = u"przetargi.db"_s;
        // Only the two files set this edition apart from CENTRUM DOKUMENTACJI, besides the
        // caption.
        p.treeFile = u"tree2.txt"_s;
    } else if (edition == u"TARVIK 2015-DEKLARACJE") {
        // This name has no spaces around its dash, unlike the others, and the match is exact.
        own({PageDeklaracje, PageUstawienia}, PageDeklaracje, ContentDeclarations);
    } else if (edition == u"TARVIK 2015 - TRANSPORT") {
        own({PageFlota, PageUstawienia}, PageFlota, ContentVehicles);
    } else if (edition == u"TARVIK 2015 - WYCENY I KOSZTORYSY") {
        own({PageWyceny, PageUstawienia2}, PageWyceny, ContentEmpty);
    } else if (edition == u"TARVIK 2015 - DODATKI") {
        own({PageDodatki2, PageUstawienia2}, PageDodatki2, ContentEmpty);
    }
    return p;
}

} // namespace app
