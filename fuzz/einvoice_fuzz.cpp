// Fuzz target: the reader of FA(3) e-invoices and the purchases made of their lines.
#include "fuelimport/einvoice.h"
#include "fuelimport/transactions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    if (const auto invoice = fuelimport::readInvoice(bytes, &error))
        (void)fuelimport::transactionsOf(*invoice);
    return 0;
}
