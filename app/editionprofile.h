#pragma once

#include <QList>
#include <QString>

namespace app {

// Indices of the ribbon pages, in the order of their tabs.
enum RibbonPageIndex {
    PageBazyDanych = 0, // AdvToolBarPager11
    PageDokumenty = 1,  // AdvPage1
    PageDeklaracje = 2, // AdvPage2
    PageFlota = 3,      // AdvPage3
    PageDodatki = 4,    // AdvPage4
    PageUstawienia = 5, // AdvPage5
    PageWyceny = 6,     // AdvPage6
    PageDodatki2 = 7,   // AdvPage8
    PageUstawienia2 = 8 // AdvPage10
};

// Content pages of PageControl1.
enum ContentPage {
    ContentDocuments = 0,
    ContentEmployees = 1,
    ContentContractors = 2,
    ContentPersonnelFiles = 3,
    ContentDeclarations = 4,
    ContentBrowser = 5,
    ContentDownloads = 6,
    ContentVehicles = 7,
    ContentEmpty = 8,
    // the drivers of the fleet, after the pages of the original window
    ContentDrivers = 9
};

// What the edition string decides at start-up.
struct EditionProfile
{
    // true for the six editions whose ribbon caption is their edition string: only they
    // change the ribbon (caption, "Baza dokumentów", hidden tabs, selected page).
    bool ownRibbon = false;
    QString ribbonCaption;
    QList<int> ribbonPagesShown;
    int ribbonPageSelected = PageFlota;
    int startPage = ContentDocuments;
    QString catalogueFile;
    QString treeFile;
    QString addonCaption;
    // "Ulvex KV": the catalogue connection is first made to remvid.db, then moved to rolnik.db.
    bool reconnectToRolnik = false;
};

// The profile of an edition string; exact comparison (case and spaces count); any other
// string gets the default profile.
EditionProfile editionProfile(const QString &edition);

// The ribbon caption the form starts with, kept by every edition without a ribbon of its own.
QString defaultRibbonCaption();

} // namespace app
