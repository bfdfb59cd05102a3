// Fuzz target: the XLSX reader of fuel-card statements (the zip through QuaZip, the parts
// through Qt's XML reader) and the reading of its rows into purchases.
#include "fuelimport/columns.h"
#include "fuelimport/sheet.h"
#include "fuelimport/transactions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    if (const auto sheet = fuelimport::readXlsx(bytes, &error))
        (void)fuelimport::transactionsOf(*sheet, fuelimport::recogniseColumns(*sheet));
    return 0;
}
