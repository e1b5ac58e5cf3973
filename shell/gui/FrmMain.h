// The main window: the settings panel on the left (every control bound two-way to
// the PanelModel), the toolbar and menus, and the scrollable preview on the right.
#pragma once

#include "core/PageArea.h"
#include "core/PanelModel.h"
#include "core/RenderContext.h"
#include "core/RenderSettings.h"
#include "data/Places.h"
#include "platform/PreviewSurface.h"
#include "shell/gui/PrintPreview.h"
#include "shell/gui/PrinterChoice.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextBrowser;

namespace sn {

class FrmAssembled;
class Prompter;
class SaveFileChooser;
class DesignFileChooser;
struct ExportChoice;
class PreviewPane;
class SwatchOption;

// The colour chooser of the panel: the system's colour dialog over the main window.
class DialogColorChooser : public ColorChooser {
public:
    explicit DialogColorChooser(QWidget* owner) : owner_(owner) {}
    Color Choose(Color preset) override;

private:
    QWidget* owner_;
};

class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    // `places` is the table read at load; `chooser` null means the colour dialog.
    FrmMain(Places places, Prompter& prompter, ColorChooser* chooser = nullptr, QWidget* parent = nullptr);
    ~FrmMain() override;

    PanelModel& Panel() { return panel_; }
    RenderSettings& Settings() { return settings_; }
    const RenderContext& Context() const { return ctx_; }
    PreviewPane& Preview() { return *pane_; }
    PrinterChoice& Printers() { return printers_; }
    FrmAssembled* Assembled() const;

    // The small windows while they are open (each exists at most once), else null.
    QWidget* SaveWindow() const { return saveWindow_; }
    QWidget* PrinterWindow() const { return printerWindow_; }
    QWidget* VersionWindow() const { return versionWindow_; }
    QWidget* HelpViewer() const { return helpWindow_; }
    PrintPreviewWindow* PrintPreviewer() const { return printPreview_; }
    // Every one of them that is open, 組立表示 included.
    std::vector<QWidget*> AuxiliaryWindows() const;

    // The export's file dialog (null: the toolkit's) and the folder it starts in.
    void SetFileChooser(SaveFileChooser* chooser);
    const QString& ExportFolder() const { return exportFolder_; }
    // Writes the ticked versions' sheets to `path` as `choice` says; the files
    // written, or a message (nothing is left behind then).
    struct ExportResult {
        QStringList files;
        QString error;
    };
    // `afterSheet` is told each sheet's number once drawn; it may throw to stop.
    ExportResult ExportTo(const QString& path, const ExportChoice& choice,
                          const std::function<void(int)>& afterSheet = {});

    // The dialogs of 開く／名前を付けて保存 (null: the toolkit's).
    void SetDesignChooser(DesignFileChooser* chooser) { designChooser_ = chooser; }
    // The design last opened or saved, empty before.
    const QString& DesignFile() const { return designFile_; }

    // Restores the panel kept in `path` (nothing there: the initial panel stays) and
    // keeps it there when the window closes.
    void UsePanelFile(const QString& path);
    // Writes the panel to the file of UsePanelFile; false when there is none or the
    // write fails, which is told once a session (the file keeps what it held).
    bool StorePanelFile();

    // Where the help command looks for the help document.
    void SetHelpFile(const QString& path) { helpFile_ = path; }
    static QString DefaultHelpFile();

public slots:
    void PreviewCommand();
    void PrintCommand();
    // The sheets of the print command on the current printer's paper, in a window.
    void PrintPreview();
    void ClearPreview();
    void OpenSave();
    // "書き出し…": asks for a file and writes the sheets there.
    void ExportCommand();
    void OpenPrinter();
    void OpenHelp();
    void OpenVersion();
    // The assembled planisphere in a window of its own, drawn with the panel as it stands.
    void OpenAssembled();
    void QuitCommand();
    // The preview's zoom: a step up or down, the whole picture, its own size.
    void ZoomIn();
    void ZoomOut();
    void ZoomFit();
    void ZoomActual();
    // ﾌｧｲﾙ → 開く／名前を付けて保存: the whole panel from or into a design file.
    void OpenDesign();
    void SaveDesignAs();
    // Opens the design in `path`; false once a bad file has been told.
    bool OpenDesignFile(const QString& path);
    // A design named from outside the window (the command line, a later start): the
    // path must be absolute and name a readable regular file of at most
    // kDesignMaxBytes, else it is refused naming the file. Comes to the front, an
    // empty path doing nothing else.
    bool OpenRequestedDesign(const QString& path);
    // "初期設定に戻す": asks, then puts the whole panel back to its start-up state.
    void ResetPanel();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildToolbar(QWidget* central);
    void BuildMenus();
    void BuildPlaceFrame(QWidget* central);
    void BuildGeneralFrames(QWidget* central);
    void BuildPlanetFrame(QWidget* central);
    void BuildColourFrame(QWidget* central);
    // A new prefecture: its municipalities, the first chosen.
    void FillMunicipalities(int prefectureNo);
    // Redraws an open 組立表示 whenever a control of the panel changes.
    void FollowPanelChanges(QWidget* central);
    void RefreshAssembled();
    // Sets both place lists to municipality `municipalityNo` of `prefectureNo` (1-based).
    void ChoosePlace(int prefectureNo, int municipalityNo);
    // Ticked 緯度・経度を指定: empty boxes start from the municipality chosen.
    void StartOwnPlace();
    // The own place's boxes or the place lists, as the tick box says.
    void ShowOwnPlace();
    // Mirrors the municipality list of the panel into Combo4.
    void ShowMunicipalities();
    void ShowSwatch(int group);
    // Sets every control from the panel (after a restore or a reset).
    void ShowPanel();
    bool PlaceChosen();
    // Captures the panel into the settings for a render; false when no version is ticked.
    bool CaptureForRender();
    // True when a version box is ticked; otherwise tells the user so.
    bool VersionChosen();
    // The current printer for a print or its preview, or null once the user has been
    // told why not (no printer, no version ticked, no place chosen).
    QPrinter* PrinterForSheets();
    // The sheets the print command sends to `page` (the guide page included).
    int SheetCount(const PageArea& page, double twipsPerPixel);

    Places places_;
    Prompter& prompter_;
    std::unique_ptr<ColorChooser> ownChooser_;
    ColorChooser* chooser_;
    PanelModel panel_;
    PanelModel initialPanel_; // the start-up panel with its place lists filled
    QString panelFile_;
    bool panelLossTold_ = false;
    RenderSettings settings_;
    RenderContext ctx_;
    PreviewSurface previewSurface_;
    PreviewPane* pane_ = nullptr;
    PrinterChoice printers_;
    QString helpFile_;
    std::unique_ptr<SaveFileChooser> ownFileChooser_;
    SaveFileChooser* fileChooser_ = nullptr;
    QString exportFolder_;
    int exportFilter_ = 0;
    std::unique_ptr<DesignFileChooser> ownDesignChooser_;
    DesignFileChooser* designChooser_ = nullptr;
    QString designFile_;

    QComboBox* combo3_ = nullptr;
    QComboBox* combo4_ = nullptr;
    QLineEdit* ownName_ = nullptr;
    QLineEdit* ownLatitude_ = nullptr;
    QLineEdit* ownLongitude_ = nullptr;
    std::array<QLabel*, 2> ownLabels_{};
    QLabel* officeNote_ = nullptr;
    std::array<QButtonGroup*, kColorGroupCount> colourGroups_{};
    std::array<SwatchOption*, kColorGroupCount> userOptions_{};
    // Top-level windows of their own (see OpenSave); deleted with this window.
    QPointer<QWidget> saveWindow_;
    QPointer<QWidget> printerWindow_;
    QPointer<QWidget> versionWindow_;
    QPointer<QWidget> helpWindow_;
    QPointer<PrintPreviewWindow> printPreview_;
    QPointer<FrmAssembled> assembled_;
};

} // namespace sn
