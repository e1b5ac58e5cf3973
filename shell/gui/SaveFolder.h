// The folder the save window writes into: the working folder when the user may write
// there (started from a folder of their own), else their Pictures folder. An installed
// program is often started from a folder it may not write, such as / from a menu.
#pragma once

#include <QString>

namespace sn {

// `working` when it is a folder the user can write; else `pictures`, made when missing.
QString ChooseSaveFolder(const QString& working, const QString& pictures);
// ChooseSaveFolder for the process's working folder and the user's Pictures folder.
QString DefaultSaveFolder();

} // namespace sn
