// The fonts of the windows' design. The designer's families (Century Gothic, MS Sans Serif,
// Arial Black, System, Courier New, Courier) are not on a Linux desktop; look-alikes from
// Debian stand in for them.
#pragma once

#include <QFont>
#include <QString>

// The designer's family at a size in pixels, falling back to its look-alike: URW Gothic for
// Century Gothic, Liberation Mono for the Courier families, Liberation Sans for the others.
QFont designFont(const QString &family, int pixelSize, bool bold = false);
