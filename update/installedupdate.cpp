/*
 * Gives a wizard its target filter and the Polish message in a single call.
 */
#include "update/installedupdate.h"

#include "components/webupdate/webupdatewizard.h"

using namespace Qt::StringLiterals;

namespace update
{

bool isDataFileOfUpdate(const QString &target)
{
    // The whole string must match, case included: "deklaracje.db" or a name with a folder prefix
    // gives false.
    return target == u"deklaracje.db.NEW"_s;
}

QString programUpdatedByPackageManager()
{
    return u"Program jest aktualizowany przez menedżer pakietów systemu; pobierane są tylko pliki danych."_s;
}

void refuseProgramFiles(webupdate::WebUpdateWizard *wizard)
{
    wizard->setTargetFilter(isDataFileOfUpdate, programUpdatedByPackageManager());
}

} // namespace update
