#include "components/widgets/icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace components {

namespace {
QPixmap tile(const QString &symbol, const QColor &color, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, size - 2, size - 2);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, color.lighter(135));
    g.setColorAt(1, color.darker(115));
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, size / 6.0, size / 6.0);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(symbol.size() <= 1 ? size * 0.55 : (symbol.size() == 2 ? size * 0.42 : size * 0.32));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, symbol);
    return pm;
}

QPixmap sheet(const QString &code, int size, bool grey)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 48.0;
    QPainterPath page;
    page.moveTo(8 * s, 3 * s);
    page.lineTo(31 * s, 3 * s);
    page.lineTo(40 * s, 12 * s);
    page.lineTo(40 * s, 45 * s);
    page.lineTo(8 * s, 45 * s);
    page.closeSubpath();
    p.setPen(QPen(QColor(110, 110, 110), 1.2 * s));
    p.setBrush(Qt::white);
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(31 * s, 3 * s);
    fold.lineTo(31 * s, 12 * s);
    fold.lineTo(40 * s, 12 * s);
    p.setBrush(QColor(225, 225, 225));
    p.drawPath(fold);
    // lines of text on the sheet
    p.setPen(QPen(QColor(190, 190, 190), 1 * s));
    for (int y = 30; y <= 40; y += 4)
        p.drawLine(QPointF(12 * s, y * s), QPointF(36 * s, y * s));
    // the code in blue letters
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(int((code.size() > 3 ? 9 : 11) * s));
    p.setFont(f);
    p.setPen(grey ? QColor(140, 140, 140) : QColor(20, 70, 200));
    p.drawText(QRectF(8 * s, 13 * s, 32 * s, 14 * s), Qt::AlignCenter, code);
    // a pen lying across the corner
    p.save();
    p.translate(36 * s, 36 * s);
    p.rotate(-45);
    p.setPen(QPen(QColor(60, 60, 60), 0.8 * s));
    p.setBrush(grey ? QColor(160, 160, 160) : QColor(230, 170, 30));
    p.drawRect(QRectF(-2.5 * s, -14 * s, 5 * s, 18 * s));
    QPainterPath tip;
    tip.moveTo(-2.5 * s, 4 * s);
    tip.lineTo(2.5 * s, 4 * s);
    tip.lineTo(0, 9 * s);
    tip.closeSubpath();
    p.setBrush(QColor(80, 80, 80));
    p.drawPath(tip);
    p.restore();
    return pm;
}

QPixmap truck(int size)
{
    QPixmap pm = tile(QString(), QColor(40, 130, 70), size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 32.0;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4 * s, 9 * s, 15 * s, 11 * s), 1.5 * s, 1.5 * s); // box
    QPainterPath cab;
    cab.moveTo(20 * s, 12 * s);
    cab.lineTo(25 * s, 12 * s);
    cab.lineTo(28.5 * s, 16 * s);
    cab.lineTo(28.5 * s, 20 * s);
    cab.lineTo(20 * s, 20 * s);
    cab.closeSubpath();
    p.drawPath(cab);
    p.setBrush(QColor(40, 130, 70).darker(140));
    p.drawRect(QRectF(22 * s, 13.5 * s, 3 * s, 2.5 * s)); // window
    p.setBrush(QColor(30, 30, 30));
    p.setPen(QPen(Qt::white, 1.2 * s));
    for (qreal x : {8.0, 24.0})
        p.drawEllipse(QPointF(x * s, 21.5 * s), 2.6 * s, 2.6 * s);
    return pm;
}

// The glyphs of a window's caption buttons, in dark grey lines.
QPixmap captionGlyph(CaptionGlyph glyph, int size, bool disabled)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 16.0;
    p.setPen(QPen(disabled ? QColor(160, 160, 160) : QColor(50, 50, 50), 1.5 * s, Qt::SolidLine, Qt::SquareCap,
                  Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case CaptionGlyph::Collapse: // a chevron pointing up
        p.drawPolyline(QPolygonF({QPointF(4 * s, 10 * s), QPointF(8 * s, 6 * s), QPointF(12 * s, 10 * s)}));
        break;
    case CaptionGlyph::Expand: // a chevron pointing down
        p.drawPolyline(QPolygonF({QPointF(4 * s, 6 * s), QPointF(8 * s, 10 * s), QPointF(12 * s, 6 * s)}));
        break;
    case CaptionGlyph::Minimize:
        p.drawLine(QPointF(4 * s, 12 * s), QPointF(12 * s, 12 * s));
        break;
    case CaptionGlyph::Maximize:
        p.drawRect(QRectF(4 * s, 4 * s, 8 * s, 8 * s));
        p.drawLine(QPointF(4 * s, 5 * s), QPointF(12 * s, 5 * s));
        break;
    case CaptionGlyph::Close:
        p.drawLine(QPointF(4.5 * s, 4.5 * s), QPointF(11.5 * s, 11.5 * s));
        p.drawLine(QPointF(11.5 * s, 4.5 * s), QPointF(4.5 * s, 11.5 * s));
        break;
    }
    return pm;
}

// Draws the picture when a size is first asked for, so that building the ribbon costs
// nothing until it is painted.
class PaintedIconEngine : public QIconEngine
{
public:
    using Painter = std::function<QPixmap(int size, bool disabled)>;
    explicit PaintedIconEngine(Painter painter) : m_painter(std::move(painter)) {}
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->drawPixmap(rect, m_painter(qMax(rect.width(), rect.height()), mode == QIcon::Disabled));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        return m_painter(qMax(size.width(), size.height()), mode == QIcon::Disabled);
    }
    QIconEngine *clone() const override { return new PaintedIconEngine(m_painter); }

private:
    Painter m_painter;
};
} // namespace

QIcon truckIcon()
{
    return QIcon(new PaintedIconEngine([](int size, bool) { return truck(size); }));
}

QIcon tileIcon(const QString &symbol, const QColor &color)
{
    return QIcon(new PaintedIconEngine([symbol, color](int size, bool disabled) {
        return tile(symbol, disabled ? QColor(150, 150, 150) : color, size);
    }));
}

QIcon declarationIcon(const QString &code)
{
    return QIcon(new PaintedIconEngine([code](int size, bool disabled) {
        // the disabled picture is the small grey one
        return disabled ? sheet(code, qMin(size, 24), true) : sheet(code, size, false);
    }));
}

QIcon captionIcon(CaptionGlyph glyph)
{
    return QIcon(new PaintedIconEngine([glyph](int size, bool disabled) { return captionGlyph(glyph, size, disabled); }));
}

} // namespace components
