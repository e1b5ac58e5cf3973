// What the window tests share: a small place table, a prompter that answers and
// records, a scripted colour chooser, and helpers to reach the windows' controls.
#pragma once

#include "core/PanelModel.h"
#include "data/Places.h"
#include "shell/gui/FrmMain.h"
#include "shell/gui/Prompter.h"

#include <QComboBox>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

namespace sn::test {

// 47 prefectures "県01".."県47"; prefecture p has `counts[p]` municipalities named
// "<prefecture>-<m>" (12 by default, 2 for prefecture 3, none for prefecture 5), the
// m-th read kFixtureReadings[m - 1].
extern const char* const kFixtureReadings[12];
Places FixturePlaces();

class RecordingPrompter : public Prompter {
public:
    bool Ask(QWidget*, const QString& question) override
    {
        questions << question;
        if (answers.empty())
            return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void Tell(QWidget*, const QString& message) override { notices << message; }

    std::deque<bool> answers;
    QStringList questions;
    QStringList notices;
};

class ScriptedChooser : public ColorChooser {
public:
    Color Choose(Color preset) override
    {
        presets.push_back(preset);
        if (picks.empty())
            return preset; // cancelled
        const std::optional<Color> pick = picks.front();
        picks.pop_front();
        return pick.value_or(preset);
    }
    std::deque<std::optional<Color>> picks; // nullopt = the user cancels
    std::vector<Color> presets;
};

// A main window over the fixture places, with the recording prompter and chooser.
struct MainFixture {
    explicit MainFixture(Places places = FixturePlaces());
    template <class W> W* Find(const char* name) const
    {
        W* w = window->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Select(const char* combo, int index) const;

    RecordingPrompter prompter;
    ScriptedChooser chooser;
    std::unique_ptr<FrmMain> window;
};

} // namespace sn::test
