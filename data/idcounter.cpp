/*
 * Keeps the next record identifier in the first row of a dataset, which the caller owns and
 * shares. Reading and incrementing are separate steps: allocate() returns the same number until
 * advance() has stored the next one. Both convert the field through toInteger(), so unreadable
 * values raise the same error.
 */
#include "data/idcounter.h"

#include "data/dataset.h"
#include "data/error.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace data {

namespace {

QString variantTypeName(const QVariant &v)
{
    // A null variant can still carry a type, so this test must precede the switch for the message
    // to say Null.
    if (v.isNull())
        return u"Null"_s;
    switch (v.typeId()) {
    case QMetaType::QString:
        return u"String"_s;
    case QMetaType::LongLong:
        return u"Int64"_s;
    case QMetaType::Double:
        return u"Double"_s;
    default:
        return QString::fromLatin1(v.typeName());
    }
}

Error conversionError(const QVariant &v)
{
    return Error(u"Could not convert variant of type (%1) into type (Integer)"_s.arg(variantTypeName(v)));
}

// The counter as a 64-bit number; an empty or unreadable value raises the conversion error.
qint64 toInteger(const QVariant &v)
{
    bool ok = false;
    qint64 n = 0;
    if (v.isNull()) {
        ok = false;
    } else if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // The bound stays below 2^63 (about 9.22e18), so llround() cannot overflow; NaN and
        // infinity fail too. Halves round away from zero: 2.5 gives 3.
        ok = std::isfinite(d) && std::abs(d) < 9.0e18;
        n = ok ? qint64(std::llround(d)) : 0;
    } else if (v.typeId() == QMetaType::QString) {
        n = v.toString().trimmed().toLongLong(&ok);
    } else {
        n = v.toLongLong(&ok);
    }
    if (!ok)
        throw conversionError(v);
    return n;
}

} // namespace

void IdCounter::seed()
{
    if (m_adid->recordCount() != 0)
        return;
    m_adid->insert();
    m_adid->setField(u"id"_s, 1);
    m_adid->applyUpdates(-1);
}

int IdCounter::allocate()
{
    m_adid->first();
    const QVariant v = m_adid->field(u"id"_s);
    const qint64 n = toInteger(v);
    // 2147483648 converts to 64 bits but raises the error here instead of wrapping to a negative
    // int.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw conversionError(v);
    return int(n);
}

void IdCounter::advance()
{
    m_adid->first();
    const QVariant v = m_adid->field(u"id"_s);
    // empty plus one stays empty; an unreadable value fails before the row is touched
    const QVariant next = v.isNull() ? QVariant() : QVariant(toInteger(v) + 1);
    m_adid->edit();
    m_adid->setField(u"id"_s, next);
    m_adid->applyUpdates(-1);
    m_adid->close();
    m_adid->open();
}

} // namespace data
