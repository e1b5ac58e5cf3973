/*
 * Builds a small fixed-size window that writes each change straight into the printers held by
 * PrinterChoice. The name shown in the list is the key: the copies box, ShowCopies and
 * OpenSettings look the printer up by it each time, so no printer pointer is kept here. A pick
 * makes that printer current and then reloads the copies box. The preview button just emits a
 * signal and leaves the drawing to its receiver.
 */
#include "shell/gui/FrmPrinter.h"

#include "shell/gui/PrinterChoice.h"
#include "shell/gui/Prompter.h"
#include "shell/gui/Twips.h"
#include "shell/gui/WindowPlacement.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>

namespace sn {

FrmPrinter::FrmPrinter(PrinterChoice& printers, Prompter& prompter, QWidget* owner)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      printers_(printers), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmPrinter"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("プリンター"));
    // The size is fixed first because the frame and the OK button are placed from width(): OK
    // starts at width() - 96 and is 88 wide, which leaves 8 pixels at the right.
    setFixedSize(Px(4365), Px(2520));

    auto* frame = new QGroupBox(QStringLiteral("プリンターの設定"), this);
    frame->setGeometry(8, 6, width() - 16, 108);
    auto* label = new QLabel(QStringLiteral("プリンタ名"), frame);
    label->setGeometry(10, 22, 120, 16);
    combo1_ = new QComboBox(frame);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setGeometry(10, 42, frame->width() - 20, 22);
    combo1_->addItems(PrinterChoice::InstalledNames());
    // A current name that is not in the list gives -1, which leaves no entry selected and
    // currentText() empty.
    combo1_->setCurrentIndex(combo1_->findText(printers_.CurrentName()));
    auto* setup = new QPushButton(QStringLiteral("設　定"), frame);
    setup->setObjectName(QStringLiteral("Command1"));
    setup->setGeometry(frame->width() - 98, 72, 88, 26);
    // The copies of each sheet, kept by the printer like its page settings.
    auto* copiesLabel = new QLabel(QStringLiteral("部数"), frame);
    copiesLabel->setGeometry(10, 76, 30, 16);
    copies_ = new QSpinBox(frame);
    copies_->setObjectName(QStringLiteral("Copies"));
    // Raises the spin box's initial 0 to 1. The valueChanged handler is connected further down, so
    // this change does not reach a printer.
    copies_->setRange(1, kMaxCopies);
    copies_->setGeometry(44, 72, 56, 24);
    auto* preview = new QPushButton(QStringLiteral("印刷プレビュー"), this);
    preview->setObjectName(QStringLiteral("cmdPreview"));
    preview->setGeometry(8, 124, 120, 28);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command2"));
    ok->setGeometry(width() - 96, 124, 88, 28);
    ok->setDefault(true);

    // The pick takes effect at once; there is no cancel.
    connect(combo1_, &QComboBox::activated, this, [this](int i) {
        // activated is sent for the user's picks, not for the setCurrentIndex above, so opening
        // the window does not choose a printer.
        printers_.Choose(combo1_->itemText(i));
        ShowCopies();
    });
    connect(copies_, &QSpinBox::valueChanged, this, [this](int n) {
        if (QPrinter* printer = printers_.PrinterFor(combo1_->currentText()))
            printer->setCopyCount(n);
    });
    connect(preview, &QPushButton::clicked, this, &FrmPrinter::PreviewRequested);
    ShowCopies();
    connect(setup, &QPushButton::clicked, this, &FrmPrinter::OpenSettings);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    CloseOnEscape(this);
    CentreOver(this, owner);
}

void FrmPrinter::ShowCopies()
{
    QPrinter* printer = printers_.PrinterFor(combo1_->currentText());
    // Without the block, setValue would run the valueChanged handler and write the displayed
    // number back into the printer.
    const QSignalBlocker block(copies_);
    copies_->setValue(printer ? printer->copyCount() : 1);
    copies_->setEnabled(printer != nullptr);
}

void FrmPrinter::OpenSettings()
{
    // Null when the name in the list yields no printer; the dialog below needs a real one to edit.
    QPrinter* printer = printers_.PrinterFor(combo1_->currentText());
    if (!printer) {
        prompter_.Warn(this, QStringLiteral("プリンタがインストールされていません"));
        return;
    }
    QPageSetupDialog dialog(printer, this);
    dialog.setWindowTitle(combo1_->currentText());
    dialog.exec();
}

} // namespace sn
