// Fuzz target: the reader of driver card files and the rules run over what it reads.
#include "tachograph/analysis.h"
#include "tachograph/cardfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    if (const auto card = tachograph::readCardFile(bytes, QStringLiteral("fuzz.ddd"), &error))
        (void)tachograph::analyse(card->days);
    return 0;
}
