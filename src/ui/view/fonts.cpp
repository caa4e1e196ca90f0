// Font stand-ins.
#include "ui/view/fonts.h"

#include <QFontDatabase>

#include <QFont>
#include <QStringList>

void RegisterFontSubstitutes()
{
    static const bool registered = [] {
        // Without these the system's default sans serif (much wider) would be used and the
        // captions would not fit their buttons.
        const QStringList standIns{QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
        for (const char *face : {"Microsoft Sans Serif", "MS Sans Serif"})
            QFont::insertSubstitutions(QString::fromLatin1(face), standIns);
        return true;
    }();
    Q_UNUSED(registered);
}

QStringList FixedPitchFamilies()
{
    QStringList faces;
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family))
            faces << family;
    }
    faces.sort(Qt::CaseInsensitive);
    return faces;
}
