// The floor of a preview render: the least any Qt program does to make the preview
// file. It starts a GUI application offscreen, loads the two faces the sheets use,
// draws one text and writes a 656-pixel square PNG with Qt's own writer, then ends.
// scripts/bench.sh times it in the same runs as soranowa-render and prints the ratio.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {
// The preview picture of the default 8 cm disc: (51 + 272 + 5) * 2 pixels.
constexpr int kPreviewSide = 656;
constexpr int kTextPixels = 24;
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soranowa-floor OUT.png\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    QFont gothic(QStringLiteral("IPAGothic"));
    gothic.setPixelSize(kTextPixels);
    QFont brush(QStringLiteral("KouzanBrushFontGyousyo"));
    brush.setPixelSize(kTextPixels);
    // Metrics load each face's file, as the first text in a face does.
    const double loaded = QFontMetricsF(gothic).height() + QFontMetricsF(brush).height();

    QImage image(kPreviewSide, kPreviewSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(gothic);
    p.drawText(QPointF(kTextPixels, loaded), QStringLiteral("全天用"));
    p.end();
    const bool ok = image.save(QString::fromLocal8Bit(argv[1]), "PNG");
    std::fflush(nullptr);
    // Ends as soranowa-render does, without tearing the toolkit down.
    std::_Exit(ok ? 0 : 1);
}
