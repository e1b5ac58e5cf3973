/*
 * Builds the made-up places the window tests run on, opens a main window over them and starts the
 * test program. A fixture lends its own prompter and colour chooser to the window, so a test
 * queues answers beforehand and reads what was asked afterwards.
 */
#include "ShellFixture.h"

#include "shell/gui/AppFont.h"

#include <QApplication>
#include <QStandardPaths>

namespace sn::test {

const char* const kFixtureReadings[12] = {"あおば", "いずみ", "うみべ", "えきまえ", "おおた", "かわぐち",
                                           "きた",   "くもい", "けやき", "こだま",   "さくら", "しおみ"};

Places FixturePlaces()
{
    Places places;
    // Both tables are indexed [prefecture][municipality] from 1: row 0 holds the prefecture
    // itself, and slot 0 stays blank.
    places.raw.assign(kPrefectureSlots, std::vector<PlaceTextEntry>(kRowSlots));
    places.table.assign(kPrefectureSlots, std::vector<PlaceEntry>(kRowSlots));
    for (int p = 1; p <= kPrefectureCount; ++p) {
        const int count = p == 3 ? 2 : p == 5 ? 0 : 12;
        const std::string name = "県" + std::string(p < 10 ? "0" : "") + std::to_string(p);
        auto& row0 = places.table[static_cast<std::size_t>(p)][0];
        row0.name = name;
        row0.extraText = std::to_string(count);
        places.raw[static_cast<std::size_t>(p)][0] = {name, row0.extraText, "", ""};
        for (int m = 1; m <= count; ++m) {
            auto& cell = places.table[static_cast<std::size_t>(p)][static_cast<std::size_t>(m)];
            cell.name = name + "-" + std::to_string(m);
            cell.extraText = kFixtureReadings[static_cast<std::size_t>(m - 1)];
            // Each place gets its own position: 県25-11 lies at 36.25, 135.5.
            cell.latitude = 30 + p * 0.25;
            cell.longitude = 130 + m * 0.5;
            places.raw[static_cast<std::size_t>(p)][static_cast<std::size_t>(m)] = {cell.name, "", " 135-00-00.0  35-00-00.0", cell.extraText};
        }
    }
    return places;
}

// The window is declared last, so the prompter and chooser it is given exist before it and outlive
// it.
MainFixture::MainFixture(Places places) : window(std::make_unique<FrmMain>(std::move(places), prompter, &chooser)) {}

void MainFixture::Select(const char* combo, int index) const
{
    // A missing combo already fails the test in Find; the check only avoids a null call.
    if (QComboBox* c = Find<QComboBox>(combo))
        c->setCurrentIndex(index);
}

} // namespace sn::test

// The widgets need an application; the tests run offscreen.
int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform when constructed; a platform set by the
    // caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The hand-over restores and keeps the panel: never in the user's own folder.
    QStandardPaths::setTestModeEnabled(true);
    sn::UsePanelFont(); // measure the panel's texts as the program does
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
