// Every question and notice of the windows goes through one Prompter, so tests can
// answer the questions and read the notices instead of blocking on a message box.
#pragma once

#include <QString>

class QWidget;

namespace sn {

class Prompter {
public:
    virtual ~Prompter() = default;
    // A Yes/No question; true for Yes.
    virtual bool Ask(QWidget* parent, const QString& question) = 0;
    // A notice with an OK button.
    virtual void Tell(QWidget* parent, const QString& message) = 0;
    // A notice that something failed or was refused: as Tell, with the warning icon.
    virtual void Warn(QWidget* parent, const QString& message) { Tell(parent, message); }
};

// `text` with each sentence that another follows on a line of its own: a message box
// wraps Japanese anywhere, even inside a word ("以/下"), once a line is too long.
QString SentencesOnLines(const QString& text);

// The real one: modal message boxes titled with the program's name.
class MessageBoxPrompter : public Prompter {
public:
    bool Ask(QWidget* parent, const QString& question) override;
    void Tell(QWidget* parent, const QString& message) override;
    void Warn(QWidget* parent, const QString& message) override;
};

} // namespace sn
