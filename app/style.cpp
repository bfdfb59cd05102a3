#include "app/style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The cross of a search field's clear button: a grey disc with a white cross, drawn at the
// size asked. Drawn, not read from a picture file: reading Fusion's picture makes Qt load
// every picture format the system has, which costs more than the rest of the field.
class ClearIconEngine : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal side = qMin(rect.width(), rect.height()) * 0.75;
        const QRectF disc(rect.center().x() + 0.5 - side / 2, rect.center().y() + 0.5 - side / 2, side, side);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(mode == QIcon::Disabled ? QColor(200, 202, 206) : QColor(140, 144, 150));
        painter->drawEllipse(disc);
        const qreal arm = side * 0.2;
        painter->setPen(QPen(Qt::white, qMax(1.5, side / 9), Qt::SolidLine, Qt::RoundCap));
        const QPointF c = disc.center();
        painter->drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        painter->drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
        painter->restore();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    QIconEngine *clone() const override { return new ClearIconEngine; }
    QString key() const override { return u"tarvik-clear"_s; }
};

// Fusion with flat scroll bars: a plain groove, a plain handle and small arrows, drawn with
// solid fills only. Fusion's shaded bars cost more to draw than the rows of a grid beside
// them, and a grid is redrawn with its bar at every change of the list.
class SilverStyle : public QProxyStyle
{
public:
    explicit SilverStyle(QStyle *fusion) : QProxyStyle(fusion) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        if (control == CC_ToolButton) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            // Flat tool buttons (the ribbon's buttons and tabs) show the keyboard focus with a
            // frame of the selection colour along their edge.
            if (option->state & State_HasFocus) {
                painter->save();
                painter->setRenderHint(QPainter::Antialiasing, false);
                painter->setPen(QPen(option->palette.color(QPalette::Highlight).darker(115), 1));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(option->rect.adjusted(1, 1, -2, -2));
                painter->restore();
            }
            return;
        }
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QPalette &pal = option->palette;
        const bool enabled = option->state & State_Enabled;
        painter->fillRect(option->rect, pal.color(QPalette::Window).lighter(104));
        const QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
        if (enabled && handle.isValid() && !handle.isEmpty()) {
            const bool held = (bar->activeSubControls & SC_ScrollBarSlider) && (option->state & State_Sunken);
            const QRect inner = handle.adjusted(2, 2, -2, -2);
            painter->fillRect(inner, held ? pal.color(QPalette::Mid) : pal.color(QPalette::Button).darker(118));
        }
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const QColor arrowColor = enabled ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Mid);
        arrow(painter, subControlRect(control, option, SC_ScrollBarSubLine, widget), horizontal ? Qt::LeftArrow : Qt::UpArrow,
              arrowColor);
        arrow(painter, subControlRect(control, option, SC_ScrollBarAddLine, widget),
              horizontal ? Qt::RightArrow : Qt::DownArrow, arrowColor);
    }

    // The bar covers its whole rectangle, so nothing behind it needs drawing when it changes
    // (as it does with every change of the list in a grid beside it).
    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        if (qobject_cast<QScrollBar *>(widget))
            widget->setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void unpolish(QWidget *widget) override
    {
        QProxyStyle::unpolish(widget);
        if (qobject_cast<QScrollBar *>(widget))
            widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        if (icon == SP_LineEditClearButton)
            return QIcon(new ClearIconEngine);
        return QProxyStyle::standardIcon(icon, option, widget);
    }

private:
    // A small solid triangle in the middle of `r`, drawn row by row.
    static void arrow(QPainter *painter, const QRect &r, Qt::ArrowType type, const QColor &color)
    {
        if (r.isEmpty())
            return;
        const int n = qMax(2, qMin(r.width(), r.height()) / 4); // rows of the triangle
        const QPoint c = r.center();
        for (int i = 0; i < n; ++i) {
            const int half = n - 1 - i; // widest row first
            switch (type) {
            case Qt::UpArrow:
                painter->fillRect(c.x() - half, c.y() + n / 2 - i, 2 * half + 1, 1, color);
                break;
            case Qt::DownArrow:
                painter->fillRect(c.x() - half, c.y() - n / 2 + i, 2 * half + 1, 1, color);
                break;
            case Qt::LeftArrow:
                painter->fillRect(c.x() + n / 2 - i, c.y() - half, 1, 2 * half + 1, color);
                break;
            default:
                painter->fillRect(c.x() - n / 2 + i, c.y() - half, 1, 2 * half + 1, color);
                break;
            }
        }
    }
};

} // namespace

bool applySilverStyle(QApplication &application)
{
    QStyle *fusion = QStyleFactory::create(u"Fusion"_s);
    if (!fusion)
        return false;
    auto *style = new SilverStyle(fusion);
    application.setStyle(style);
    QPalette p = style->standardPalette();
    const QColor silver(226, 229, 234);
    p.setColor(QPalette::Window, silver);
    p.setColor(QPalette::Button, QColor(236, 238, 242));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(244, 245, 247));
    p.setColor(QPalette::Highlight, QColor(120, 150, 200));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::WindowText, QColor(30, 30, 30));
    p.setColor(QPalette::ButtonText, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(20, 20, 20));
    // disabled controls read as disabled: grey text on the same grounds
    const QColor greyed(150, 152, 156);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text,
                                     QPalette::BrightText, QPalette::PlaceholderText})
        p.setColor(QPalette::Disabled, role, greyed);
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(244, 245, 247));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(190, 196, 206));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, QColor(250, 250, 250));
    application.setPalette(p);
    return true;
}

} // namespace app
