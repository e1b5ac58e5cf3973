// The toolkit's own texts (message-box buttons, the colour, file, page and print
// dialogs) in Japanese, whatever the system locale: every text of the program is
// Japanese, and a dialog with English buttons beside it would be the odd one out.
#pragma once

#include <QStringList>

class QCoreApplication;

namespace sn {

// Loads Qt's Japanese catalogues from the toolkit's translations folder, and any of
// the program's own from "translations/" beside the program, into `app` (the
// translators live as long as the application). Sets Japanese as the default locale,
// so numbers and dates in the dialogs follow it too. Returns the catalogues loaded.
QStringList UseJapaneseTexts(QCoreApplication& app);

} // namespace sn
