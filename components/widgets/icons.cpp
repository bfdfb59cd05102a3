#include "components/widgets/icons.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <functional>

namespace components {

namespace {

// Reads the picture's file when it is first drawn or measured: the ribbon and the pages hold
// far more pictures than one screen shows, and reading an SVG file means parsing it. `make`
// reads it; `fileName` answers whether there is a picture at all.
class FileIconEngine : public QIconEngine
{
public:
    FileIconEngine(QString fileName, std::function<QIcon()> make)
        : m_fileName(std::move(fileName)), m_make(std::move(make))
    {
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // asked by every button that measures itself: answered without reading the file
    bool isNull() override
    {
        if (m_loaded)
            return m_icon.isNull();
        if (m_exists < 0)
            m_exists = QFileInfo::exists(m_fileName) ? 1 : 0;
        return m_exists == 0;
    }
    QString key() const override { return QStringLiteral("tarvik-file"); }
    QIconEngine *clone() const override { return new FileIconEngine(m_fileName, m_make); }

private:
    const QIcon &icon()
    {
        if (!m_loaded) {
            m_icon = m_make();
            m_loaded = true;
        }
        return m_icon;
    }

    QString m_fileName;
    std::function<QIcon()> m_make;
    QIcon m_icon;
    bool m_loaded = false;
    int m_exists = -1; // not looked yet
};

} // namespace

QIcon picture(const QString &name)
{
    const QString file = QStringLiteral(":/icons/%1.svg").arg(name);
    return QIcon(new FileIconEngine(file, [file] { return QIcon(file); }));
}

QIcon applicationIcon()
{
    // Drawn from :/tarvik.svg when the program was built. Read as PNG by name: a picture
    // whose kind Qt has to guess makes it load every picture format the system has.
    const auto file = [](int size) { return QStringLiteral(":/window/%1x%1/apps/tarvik.png").arg(size); };
    return QIcon(new FileIconEngine(file(16), [file] {
        QIcon icon;
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            icon.addPixmap(QPixmap::fromImage(QImage(file(size), "PNG")));
        return icon;
    }));
}

namespace {
// The theme's document picture with `code` in blue letters across it (the declaration
// categories CIT, PIT, UPL, UPO, VAT, INNE); `grey` draws it for a disabled button.
QPixmap sheet(const QString &code, int size, bool grey)
{
    QPixmap pm = picture(QStringLiteral("declaration"))
                     .pixmap(QSize(size, size), grey ? QIcon::Disabled : QIcon::Normal);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(qMax(6, size * (code.size() > 3 ? 17 : 21) / 100));
    p.setFont(f);
    const QRectF band(size * 0.18, size * 0.50, size * 0.64, size * 0.26);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRoundedRect(band, size / 24.0, size / 24.0);
    p.setPen(grey ? QColor(150, 150, 150) : QColor(20, 70, 200));
    p.drawText(band, Qt::AlignCenter, code);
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

QIcon declarationIcon(const QString &code)
{
    return QIcon(new PaintedIconEngine([code](int size, bool disabled) {
        // the disabled picture is the small grey one
        return disabled ? sheet(code, qMin(size, 24), true) : sheet(code, size, false);
    }));
}

QIcon captionIcon(CaptionGlyph glyph)
{
    switch (glyph) {
    case CaptionGlyph::Collapse:
        return picture(QStringLiteral("collapse"));
    case CaptionGlyph::Expand:
        return picture(QStringLiteral("expand"));
    case CaptionGlyph::Minimize:
        return picture(QStringLiteral("minimize"));
    case CaptionGlyph::Maximize:
        return picture(QStringLiteral("maximize"));
    case CaptionGlyph::Close:
        break;
    }
    return picture(QStringLiteral("close"));
}

} // namespace components
