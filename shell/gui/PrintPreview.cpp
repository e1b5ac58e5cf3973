/*
 * Shows recorded sheets of paint steps in a preview window and paints them onto a printer's pages.
 * Show stores the sheets and asks the preview widget to refresh; the widget then emits
 * paintRequested, and the handler replays the stored sheets through PaintSheets. The sheets
 * therefore have to stay in the window, ready for each later repaint request.
 */
#include "shell/gui/PrintPreview.h"

#include "shell/gui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace sn {

namespace {
// Room for a sheet to be judged on screen; the window can be resized.
constexpr QSize kPreviewSize(640, 720);
} // namespace

void PaintSheets(QPrinter& printer, const std::vector<std::vector<PaintStep>>& sheets)
{
    QPainter p;
    // With no sheets the painter is never begun, so no page is started; if begin fails, nothing is
    // drawn.
    if (sheets.empty() || !p.begin(&printer))
        return;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // begin already opens the first page, so a new one is needed only between sheets; one
        // after the last would add a blank page.
        if (i > 0)
            printer.newPage();
        // One painter serves the whole run and newPage does not reset its state, so each sheet is
        // prepared afresh.
        PreparePainter(p);
        for (const PaintStep& step : sheets[i])
            step(p);
    }
    p.end();
}

PrintPreviewWindow::PrintPreviewWindow(QPrinter& printer, QWidget* owner)
    : QWidget(nullptr, Qt::Window), printer_(printer)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    // Closing deletes the window, so a pointer kept to it is dangling afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    resize(kPreviewSize);

    pages_ = new QPrintPreviewWidget(&printer_, this);
    pages_->setObjectName(QStringLiteral("Pages"));
    pages_->setViewMode(QPrintPreviewWidget::SinglePageView);
    connect(pages_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* target) {
        PaintSheets(*target, sheets_);
    });
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("Summary"));
    auto* previous = new QPushButton(QStringLiteral("前の用紙"), this);
    auto* next = new QPushButton(QStringLiteral("次の用紙"), this);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setDefault(true);
    // Needs no range check: the widget ignores page numbers below 1 or above its page count.
    connect(previous, &QPushButton::clicked, this, [this] { pages_->setCurrentPage(pages_->currentPage() - 1); });
    connect(next, &QPushButton::clicked, this, [this] { pages_->setCurrentPage(pages_->currentPage() + 1); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(summary_, 1);
    buttons->addWidget(previous);
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    CloseOnEscape(this);
    CentreOver(this, owner);
}

void PrintPreviewWindow::Show(std::vector<std::vector<PaintStep>> sheets)
{
    // Has to come before updatePreview, whose paint request reads sheets_.
    sheets_ = std::move(sheets);
    // The sheets are drawn from the printable area's corner, as they print.
    printer_.setFullPage(false);
    pages_->updatePreview();
    pages_->fitInView();
    const QString paper = printer_.pageLayout().pageSize().name();
    // Read after the refresh, so the count is that of the new sheets. It does not multiply by the
    // copies: three sheets printed twice on A4 read "3 枚（用紙 A4、2 部）".
    summary_->setText(QStringLiteral("%1 枚（用紙 %2、%3 部）").arg(PageCount()).arg(paper).arg(printer_.copyCount()));
    ShowInFront(this);
}

int PrintPreviewWindow::PageCount() const { return pages_->pageCount(); }

} // namespace sn
