// TARVIK: the executable only wires the shell together.
#include "platform/application.h"

#include <tarvik/edition.h>

#include <QString>

int main(int argc, char *argv[])
{
    platform::Application app(argc, argv);
    const QString edition = QString::fromUtf16(TARVIK_EDITION_STRING);
    Q_UNUSED(edition);
    return 0;
}
