#include "tools/docserver/docserver.h"

#include <QCoreApplication>

// docserver --root DIR --port N: the loopback document server of the demo, tests and benchmarks.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return tools::runDocServer(QCoreApplication::arguments());
}
