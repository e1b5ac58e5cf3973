#include "shell/gui/Prompter.h"

#include <QMessageBox>

namespace sn {

namespace {
const char* const kTitle = "ソラノワ舎";
}

bool MessageBoxPrompter::Ask(QWidget* parent, const QString& question)
{
    return QMessageBox::question(parent, QString::fromUtf8(kTitle), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void MessageBoxPrompter::Tell(QWidget* parent, const QString& message)
{
    QMessageBox::information(parent, QString::fromUtf8(kTitle), message);
}

} // namespace sn
