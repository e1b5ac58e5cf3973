// The save window: writes the preview picture as a 24-bit BMP named by the user into
// the folder it is given, and shows that folder.
// `owner` only places the window: it is a window of its own, no child of the main
// window, so it stays open when the main window closes.
#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace sn {

class PreviewSurface;
class Prompter;

class FrmSave : public QWidget {
    Q_OBJECT
public:
    FrmSave(const PreviewSurface& picture, Prompter& prompter, const QString& folder, QWidget* owner);

    // The save button: checks the name, writes "<name>.bmp" (replacing a file of that
    // name) and closes; a refused name or a failed write leaves a message and the
    // window open, and nothing written.
    void Save();
    // The folder it writes into.
    const QString& Folder() const { return folder_; }

private:
    void ListFiles();

    const PreviewSurface& picture_;
    Prompter& prompter_;
    QString folder_;
    QListWidget* file1_;
    QLineEdit* text1_;
};

} // namespace sn
