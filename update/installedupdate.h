#pragma once

#include <QString>

namespace webupdate
{
class WebUpdateWizard;
}

namespace update
{

// An installed program is updated by the system's package manager: the online update brings
// only the data files it may bring into the user's data folder (the pending declarations
// database "deklaracje.db.NEW"). Every other file of a manifest belongs to the program.
bool isDataFileOfUpdate(const QString &target);

// What the wizard says when it leaves the program's files out.
QString programUpdatedByPackageManager();

// Sets the wizard up for an installed program: the program's files are refused, data files
// are fetched into its application folder (the user's data folder).
void refuseProgramFiles(webupdate::WebUpdateWizard *wizard);

} // namespace update
