// The title window: a borderless blue card with the program's name, features and
// credits; a click on its ground or prompt, or any key, hands over to the main window.
#pragma once

#include "data/Places.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

namespace sn {

class FrmMain;
class Prompter;
class SingleInstance;

class FrmHyoshi : public QWidget {
    Q_OBJECT
public:
    using PlaceLoader = std::function<Places()>;
    FrmHyoshi(Prompter& prompter, PlaceLoader loadPlaces);

    // Loads the place table and shows the main window, then closes this one. A bad
    // place file is told (file, line, problem) and the program ends with code 1.
    void HandOver();
    // A design (the file the program was started with) opened once the main window is up.
    void SetDesignToOpen(const QString& path) { design_ = path; }
    const QString& DesignToOpen() const { return design_; }
    // What a later start handed over: a design's path, or empty to come to the front.
    void TakeRequest(const QString& request);
    // The main window once handed over, else null.
    FrmMain* Main() const { return main_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QString design_;
    struct Text {
        QString text;
        QRect rect;
        QFont font;
        QColor color;
        int flags;
    };
    std::vector<Text> texts_;
    QRect prompt_;
    Prompter& prompter_;
    PlaceLoader loadPlaces_;
    QPointer<FrmMain> main_;
    bool handedOver_ = false;
};

enum class StartOutcome {
    Shown,      // the title window: this is the running instance
    HandedOver, // the running instance took the design (or came to the front)
    Refused,    // another instance runs and took nothing: told "既に起動されています"
};

// The start of the program. With the lock: shows the title window, and from then on
// opens what later starts hand over (in the main window once it is up). Without it:
// hands the design to open (or nothing) to the running instance.
StartOutcome StartUp(SingleInstance& instance, Prompter& prompter, FrmHyoshi& title);

} // namespace sn
