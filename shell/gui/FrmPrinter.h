// The printer chooser: picks the program's current printer from the installed ones
// and opens that printer's settings.
// `owner` only places the window: it is a window of its own, no child of the main
// window, so it stays open when the main window closes.
#pragma once

#include <QWidget>

class QComboBox;
class QSpinBox;

namespace sn {

class PrinterChoice;
class Prompter;

class FrmPrinter : public QWidget {
    Q_OBJECT
public:
    FrmPrinter(PrinterChoice& printers, Prompter& prompter, QWidget* owner);

    // "設　定": the page and paper settings of the printer named in the list, modal.
    void OpenSettings();

    // Most copies of each sheet one print command asks for.
    static constexpr int kMaxCopies = 99;

signals:
    // "印刷プレビュー": the main window draws the sheets for the current printer.
    void PreviewRequested();

private:
    // Shows the copies of the printer named in the list.
    void ShowCopies();

    PrinterChoice& printers_;
    Prompter& prompter_;
    QComboBox* combo1_;
    QSpinBox* copies_;
};

} // namespace sn
