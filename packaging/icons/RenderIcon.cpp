// Renders the program's scalable icon as PNG files of the sizes the desktop's icon
// theme looks up first: soranowa-icon SVG OUTDIR SIZE... writes OUTDIR/SIZExSIZE/soranowa.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: soranowa-icon SVG OUTDIR SIZE...\n");
        return 2;
    }
    // No display at build time: the offscreen platform paints just as well.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "soranowa-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int side = std::atoi(argv[i]);
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(0, 0, side, side));
        p.end();
        const QString folder = QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("%1x%1").arg(side));
        const QString file = QDir(folder).filePath(QStringLiteral("soranowa.png"));
        if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "soranowa-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
