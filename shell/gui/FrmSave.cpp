/*
 * Lets the user name a BMP file and writes the preview picture to it. The constructor fills the
 * list with the folder's existing BMP files, then Save checks the name, builds the path and
 * writes, closing the window on success. The picture is held by reference and read when Save runs,
 * so the file gets the preview as it is then, and the surface must outlive this window.
 */
#include "shell/gui/FrmSave.h"

#include "platform/ImageFiles.h"
#include "platform/PreviewSurface.h"
#include "shell/gui/Prompter.h"
#include "shell/gui/SaveName.h"
#include "shell/gui/Twips.h"
#include "shell/gui/WindowPlacement.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace sn {

FrmSave::FrmSave(const PreviewSurface& picture, Prompter& prompter, const QString& folder, QWidget* owner)
    : QWidget(nullptr, Qt::Window), picture_(picture), prompter_(prompter), folder_(folder)
{
    setObjectName(QStringLiteral("frmSave"));
    // Closing deletes the window, but through a deferred delete, so Save can call close() on its
    // own object and still return normally.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("画像保存"));
    setFixedSize(Px(4980), Px(3000));

    auto* l1 = new QLabel(QStringLiteral("プレビューの画像を保存します"), this);
    l1->setGeometry(12, 6, 300, 16);
    // The whole folder as the label's tip; the label itself keeps the end of a long path.
    const QString where = QStringLiteral("保存場所：") + QDir::toNativeSeparators(folder_);
    auto* l2 = new QLabel(this);
    l2->setGeometry(12, 24, 308, 16);
    l2->setObjectName(QStringLiteral("lblFolder"));
    // Measured with the label's own font and width, so the geometry must be set before this; a
    // text that fits in the 308 pixels stays whole.
    l2->setText(l2->fontMetrics().elidedText(where, Qt::ElideMiddle, l2->width()));
    l2->setToolTip(where);
    file1_ = new QListWidget(this);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->setGeometry(12, 44, 308, 84);
    auto* l3 = new QLabel(QStringLiteral("ファイル名（拡張子なし）"), this);
    l3->setGeometry(12, 134, 150, 20);
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(160, 134, 160, 20);
    auto* save = new QPushButton(QStringLiteral("保　存"), this);
    save->setObjectName(QStringLiteral("cmdSave"));
    save->setGeometry(136, 164, 88, 26);
    save->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(232, 164, 88, 26);
    connect(save, &QPushButton::clicked, this, &FrmSave::Save);
    // This window is a plain QWidget, not a QDialog, so a default button does not answer Enter
    // typed in the name box; this connection does.
    connect(text1_, &QLineEdit::returnPressed, this, &FrmSave::Save);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    ListFiles();
    CloseOnEscape(this);
    CentreOver(this, owner);
}

void FrmSave::ListFiles()
{
    file1_->clear();
    // Name filters ignore case unless told otherwise, so "SKY.BMP" is listed too. A missing folder
    // gives an empty list.
    file1_->addItems(QDir(folder_).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name));
}

void FrmSave::Save()
{
    const QString name = text1_->text();
    if (const std::optional<QString> problem = SaveNameProblem(name)) {
        prompter_.Warn(this, *problem);
        return;
    }
    // The extension is added to the name as typed: "sky" becomes "sky.bmp" in the folder.
    const QString path = QDir(folder_).filePath(name + QStringLiteral(".bmp"));
    QString error;
    if (!WriteBmpFile(picture_.Image(), path, &error)) {
        // The message names the path and the system's reason (OutputError).
        prompter_.Warn(this, QStringLiteral("保存できませんでした：\n%1").arg(error));
        return;
    }
    close();
}

} // namespace sn
