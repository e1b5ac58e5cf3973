// soranowa --self-test NAME (hidden; for the package check): the real program runs its
// start offscreen, the title window hands over (reading the place table), the preview
// command draws the initial panel and the save window writes NAME.bmp into the folder it
// chose. Prints the written file's path and returns 0; any notice a window gives, or a
// missing file, prints the reason and returns 1.
#pragma once

#include <QString>

namespace sn {

int RunSelfTest(const QString& name);

} // namespace sn
