#include "fonts.h"

#include <QStringList>

QFont designFont(const QString &family, int pixelSize, bool bold)
{
    const bool fixedPitch = family.startsWith(QLatin1String("Courier"));
    QString lookAlike = QStringLiteral("Liberation Sans");
    if (family == QLatin1String("Century Gothic"))
        lookAlike = QStringLiteral("URW Gothic");
    else if (fixedPitch)
        lookAlike = QStringLiteral("Liberation Mono");
    QFont font(family);
    font.setFamilies({family, lookAlike});
    if (fixedPitch)
        font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
