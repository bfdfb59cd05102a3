// svgpng IN.svg OUTDIR NAME SIZE...: renders an SVG picture into OUTDIR/<SIZE>x<SIZE>/apps/NAME.png
// for every size, the layout of a hicolor icon theme.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

using namespace Qt::StringLiterals;

// Returns 2 for wrong arguments and 1 for a picture that cannot be read or written. Sizes are
// handled one by one, so files written before a bad size stay in place.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: svgpng IN.svg OUTDIR NAME SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "svgpng: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    for (const QString &sizeText : args.mid(4)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size <= 0 || size > 1024) {
            std::fprintf(stderr, "svgpng: bad size %s\n", qPrintable(sizeText));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so without this the areas the drawing leaves free
        // would show garbage.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, size, size));
        // The painter has to let go of the image before it is saved.
        painter.end();
        // With OUTDIR "icons" and size 48 this gives icons/48x48/apps; mkpath(".") then creates
        // that folder and its missing parents.
        const QDir dir(u"%1/%2x%2/apps"_s.arg(args[2]).arg(size));
        if (!dir.mkpath(u"."_s) || !image.save(dir.filePath(args[3] + u".png"_s))) {
            std::fprintf(stderr, "svgpng: cannot write size %d below %s\n", size, qPrintable(args[2]));
            return 1;
        }
    }
    return 0;
}
