/*
 * Paints a checkable button as a sliding switch. QAbstractButton handles clicks and keeps the
 * checked state; paintEvent() derives knob side and font size from it, so no second copy can
 * drift.
 */
#include "components/widgets/toggleslider.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace components {

ToggleSlider::ToggleSlider(const QString &name, QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(name);
    setCheckable(true);
    setText(u"Abc"_s);
    setAccessibleName(u"Wielkość liter"_s);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(80, 30);
    setCursor(Qt::PointingHandCursor);
}

void ToggleSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The one-pixel inset keeps the outline inside the widget. At 80x30 the track is 78 wide and
    // the knob 39, so the knob starts at x 1 or 40.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QColor(150, 150, 150));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(r, 6, 6);
    const bool large = isChecked();
    QRectF knob = r;
    knob.setWidth(r.width() / 2);
    if (large)
        knob.moveLeft(r.left() + r.width() / 2);
    p.setBrush(hasFocus() ? QColor(120, 160, 220) : QColor(160, 185, 225));
    p.drawRoundedRect(knob, 6, 6);
    QFont f = font();
    f.setPointSize(large ? 11 : 7);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(knob, Qt::AlignCenter, text());
}

} // namespace components
