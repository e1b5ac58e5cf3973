// The program's current printer: the system's default at start, replaced by the
// printer chooser for the rest of the run (never saved). Each printer keeps one
// QPrinter, so what its settings dialog changed stays in force for later jobs.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QPrinter;

namespace sn {

class PrinterChoice {
public:
    PrinterChoice();
    ~PrinterChoice();

    // The installed printers' names in the print system's order.
    static QStringList InstalledNames();

    // Empty when no printer is installed.
    const QString& CurrentName() const { return current_; }
    // Makes `name` current when it is installed; false otherwise.
    bool Choose(const QString& name);

    // The QPrinter of an installed printer, created on first use.
    QPrinter* PrinterFor(const QString& name);
    QPrinter* Current() { return current_.isEmpty() ? nullptr : PrinterFor(current_); }

private:
    QString current_;
    std::map<QString, std::unique_ptr<QPrinter>> printers_;
};

} // namespace sn
