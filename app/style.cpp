#include "app/style.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

namespace app {

bool applySilverStyle(QApplication &application)
{
    QStyle *style = QStyleFactory::create(u"Fusion"_s);
    if (!style)
        return false;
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
    application.setPalette(p);
    return true;
}

} // namespace app
