// Fuzz target: the readers of driver card files (both generations) and of vehicle units'
// downloads, and the rules and the time abroad run over what they read.
#include "tachograph/abroad.h"
#include "tachograph/analysis.h"
#include "tachograph/cardfile.h"
#include "tachograph/unitfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    if (const auto card = tachograph::readCardFile(bytes, QStringLiteral("fuzz.ddd"), &error)) {
        const tachograph::Analysis a = tachograph::analyse(card->days);
        QList<QDate> days;
        for (const tachograph::DayTotals &t : a.days)
            days << t.day;
        (void)tachograph::timeAbroad(days, card->borderCrossings, card->places, tachograph::Clock::Polish);
        for (const tachograph::BorderCrossing &c : card->borderCrossings)
            (void)tachograph::positionText(c.place);
    }
    (void)tachograph::readVehicleUnitFile(bytes, QStringLiteral("fuzz.ddd"), &error);
    return 0;
}
