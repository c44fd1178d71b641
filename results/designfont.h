#pragma once

#include <QFont>

// The results windows' face, "MS Sans Serif". Where it is missing, a face of
// about its width stands in, so dates, captions and button texts stay inside
// boxes measured for it.
QFont designFont(qreal points, bool bold = false, bool underline = false);
