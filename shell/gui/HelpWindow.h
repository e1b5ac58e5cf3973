// The help window: the help document in a text browser, opened at its contents.
// `owner` only places the window: it is a window of its own, no child of the main
// window, so it stays open when the main window closes.
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace sn {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(const QString& file, QWidget* owner);

    // Shows the window at the document's table of contents.
    void ShowContents();
    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
    QUrl contents_;
};

} // namespace sn
