/*
 * Tracks the current printer by name and creates a QPrinter for a name when it is first asked for.
 * The names come from the print system on each call, while the QPrinter objects stay in a map that
 * owns them.
 */
#include "shell/gui/PrinterChoice.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace sn {

PrinterChoice::PrinterChoice()
{
    const QStringList names = InstalledNames();
    const QString def = QPrinterInfo::defaultPrinterName();
    if (names.contains(def))
        current_ = def;
    else if (!names.isEmpty())
        current_ = names.front(); // no default set: the first installed one
}

// Defined here because the map's unique_ptr needs the complete QPrinter type, which the header
// only declares.
PrinterChoice::~PrinterChoice() = default;

QStringList PrinterChoice::InstalledNames()
{
    QStringList names;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        names << info.printerName();
    return names;
}

bool PrinterChoice::Choose(const QString& name)
{
    if (!InstalledNames().contains(name))
        return false;
    current_ = name;
    return true;
}

QPrinter* PrinterChoice::PrinterFor(const QString& name)
{
    auto it = printers_.find(name);
    if (it == printers_.end()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        // An unknown name gives null and is not stored, so a later call looks it up again.
        if (info.isNull())
            return nullptr;
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // The queue's own paper, not the toolkit's locale default: an A3 queue prints A3.
        if (const QPageSize paper = info.defaultPageSize(); paper.isValid())
            printer->setPageSize(paper);
        // The paper is set only on creation, so later changes to the settings survive. The
        // returned pointer is valid as long as this object.
        it = printers_.emplace(name, std::move(printer)).first;
    }
    return it->second.get();
}

} // namespace sn
