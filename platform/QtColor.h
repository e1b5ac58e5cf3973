// The one place where a panel colour (&H00BBGGRR) becomes a toolkit colour.
#pragma once

#include "core/Color.h"

#include <QColor>

namespace sn {

inline QColor ToQColor(Color c) { return QColor(int(RedOf(c)), int(GreenOf(c)), int(BlueOf(c))); }
inline Color FromQColor(const QColor& q) { return Rgb(unsigned(q.red()), unsigned(q.green()), unsigned(q.blue())); }

} // namespace sn
