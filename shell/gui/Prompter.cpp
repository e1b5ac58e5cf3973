/*
 * Shows the program's questions and notices as modal message boxes, each call returning once the
 * box is closed. All texts first pass through SentencesOnLines.
 */
#include "shell/gui/Prompter.h"

#include "core/ProgramInfo.h"

#include <QMessageBox>

namespace sn {

QString SentencesOnLines(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        const bool sentenceEnd = text[i] == QChar(u'。') || text[i] == QChar(u'？');
        // No break is added after the last character or where one already follows: "A。B？" becomes
        // "A。\nB？".
        if (sentenceEnd && i + 1 < text.size() && text[i + 1] != QLatin1Char('\n'))
            out += QLatin1Char('\n');
    }
    return out;
}

bool MessageBoxPrompter::Ask(QWidget* parent, const QString& question)
{
    // Yes is the default button, so Enter accepts; any result other than Yes counts as No.
    return QMessageBox::question(parent, QString::fromUtf8(kProgramName), SentencesOnLines(question), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void MessageBoxPrompter::Tell(QWidget* parent, const QString& message)
{
    QMessageBox::information(parent, QString::fromUtf8(kProgramName), SentencesOnLines(message));
}

void MessageBoxPrompter::Warn(QWidget* parent, const QString& message)
{
    QMessageBox::warning(parent, QString::fromUtf8(kProgramName), SentencesOnLines(message));
}

} // namespace sn
