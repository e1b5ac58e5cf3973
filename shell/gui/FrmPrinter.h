// The printer chooser: picks the program's current printer from the installed ones
// and opens that printer's settings.
#pragma once

#include <QWidget>

class QComboBox;

namespace sn {

class PrinterChoice;
class Prompter;

class FrmPrinter : public QWidget {
    Q_OBJECT
public:
    FrmPrinter(PrinterChoice& printers, Prompter& prompter, QWidget* owner);

    // "設　定": the page and paper settings of the printer named in the list, modal.
    void OpenSettings();

private:
    PrinterChoice& printers_;
    Prompter& prompter_;
    QComboBox* combo1_;
};

} // namespace sn
