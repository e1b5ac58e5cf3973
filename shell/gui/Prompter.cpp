#include "shell/gui/Prompter.h"

#include "core/ProgramInfo.h"

#include <QMessageBox>

namespace sn {

bool MessageBoxPrompter::Ask(QWidget* parent, const QString& question)
{
    return QMessageBox::question(parent, QString::fromUtf8(kProgramName), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void MessageBoxPrompter::Tell(QWidget* parent, const QString& message)
{
    QMessageBox::information(parent, QString::fromUtf8(kProgramName), message);
}

void MessageBoxPrompter::Warn(QWidget* parent, const QString& message)
{
    QMessageBox::warning(parent, QString::fromUtf8(kProgramName), message);
}

} // namespace sn
