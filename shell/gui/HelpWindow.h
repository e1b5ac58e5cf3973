// The help window: the help document in a text browser, opened at its contents.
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
