/*
 * Shows a local help file in a text browser that fills the window. Each ShowContents call sets the
 * source again, so a window left at another place returns to the contents.
 */
#include "shell/gui/HelpWindow.h"

#include "core/ProgramInfo.h"

#include "shell/gui/WindowPlacement.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace sn {

HelpWindow::HelpWindow(const QString& file, QWidget* owner) : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelpViewer"));
    setWindowTitle(QString::fromUtf8(kProgramName) + QStringLiteral(" ヘルプ"));
    resize(720, 640);
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(true);
    contents_ = QUrl::fromLocalFile(file);
    // Makes the address end in "#contents", which the browser scrolls to if the document has that
    // anchor.
    contents_.setFragment(QStringLiteral("contents"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    CloseOnEscape(this);
    CentreOver(this, owner);
}

void HelpWindow::ShowContents()
{
    browser_->setSource(contents_);
    ShowInFront(this);
}

} // namespace sn
