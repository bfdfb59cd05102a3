#pragma once

#include <QString>

namespace app {

// Where the application folder is, decided once at start.
//
// Portable: the executable's own folder (build/app/), recognised by the marker file that the
// build lays beside the executable. Everything stays as it always was there.
// Installed: the executable lies in a package's folder that the user may not write to; the
// application folder is the user's data folder for the edition,
// <data home>/tarvik/<edition folder>/, filled from the pristine files the package installs.
enum class Layout { Portable, Installed };

// The marker file of a portable application folder.
inline constexpr char16_t portableMarker[] = u"tarvik.portable";
// The package's pristine databases and tree files, relative to the executable's folder
// (<prefix>/lib/tarvik/tarvik and <prefix>/share/tarvik/).
inline constexpr char16_t pristineFromProgram[] = u"../../share/tarvik";

struct FolderLayout {
    Layout layout = Layout::Portable;
    QString applicationFolder; // databases, Pobrane, dodatki, deklaracje.db.NEW
    QString pristineFolder;    // installed only: where the data folder is filled from
};

// "TARVIK 2015 - TRANSPORT" -> "tarvik-2015-transport": lower case, every run of other
// characters than ASCII letters and digits one dash, none at either end.
QString editionFolderName(const QString &edition);

// Decides the layout from the executable's folder. dataHome is the user's data home
// ($XDG_DATA_HOME, else ~/.local/share).
FolderLayout decideLayout(const QString &executableFolder, const QString &edition, const QString &dataHome);

// Installed layout: creates the data folder and its empty Pobrane, and copies in every pristine
// file that the data folder does not hold yet. A file already there, whatever it holds, is never
// touched. The copies are writable by the user even when the pristine files are not. Returns an
// error message for the user, empty on success. Portable layout: nothing to do.
QString prepareApplicationFolder(const FolderLayout &layout);

// The lines of --help that say which layout runs and where its application folder is.
QString describeLayout(const FolderLayout &layout);

} // namespace app
