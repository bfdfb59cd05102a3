// Fuzz target: the CSV reader of fuel-card statements, the recognition of its header and the
// reading of its rows into purchases.
#include "fuelimport/columns.h"
#include "fuelimport/sheet.h"
#include "fuelimport/transactions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    if (const auto sheet = fuelimport::readCsv(bytes, &error)) {
        const fuelimport::ColumnMap map = fuelimport::recogniseColumns(*sheet);
        const QList<fuelimport::Transaction> rows = fuelimport::transactionsOf(*sheet, map);
        (void)fuelimport::correctedRows(rows);
        (void)fuelimport::ColumnMap::fromJson(map.toJson());
    }
    return 0;
}
