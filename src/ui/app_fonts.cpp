/*
 * Loads the bundled display fonts and tells Qt which real family to use for each name the screens
 * ask for. The work runs once, on the first call, and the list of families found is kept for later
 * callers. A lookup sees only the substitutions made so far, so registration has to come first,
 * and both need a running QGuiApplication.
 */
#include "ui/app_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace {

struct ShippedFont
{
    const char *screenFamily;
    QStringList files;
};

const ShippedFont kShipped[] = {
    {"Iceland", {QStringLiteral(":/Tarvex/Ui/fonts/Play-Regular.ttf"), QStringLiteral(":/Tarvex/Ui/fonts/Play-Bold.ttf")}},
    {"ArmyBuster",
     {QStringLiteral(":/Tarvex/Ui/fonts/BebasNeue-Regular.otf"), QStringLiteral(":/Tarvex/Ui/fonts/BebasNeue-Bold.otf")}},
    {"Redemption", {QStringLiteral(":/Tarvex/Ui/fonts/Blankenburg_UNZ1A.ttf")}},
};

// Host families with a free stand-in when the host has no font of that name.
const std::pair<const char *, const char *> kHostStandIns[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier", "Liberation Mono"},
    {"Verdana", "DejaVu Sans"},
    {"Impact", "DejaVu Sans Condensed"},
};

} // namespace

namespace AppFonts {

QStringList registerApplicationFonts()
{
    static QStringList registered;
    static bool done = false;
    if (done)
        return registered;
    done = true;
    for (const ShippedFont &font : kShipped) {
        // The family name comes from the font files, not from the table. The last file that loads
        // supplies it, so one unreadable weight does not lose the mapping.
        QString family;
        for (const QString &file : font.files) {
            const int id = QFontDatabase::addApplicationFont(file);
            const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
            if (!families.isEmpty())
                family = families.first();
        }
        if (family.isEmpty())
            continue;
        registered << family;
        QFont::insertSubstitution(QString::fromLatin1(font.screenFamily), family);
    }
    const QStringList hostFamilies = QFontDatabase::families();
    for (const auto &[name, standIn] : kHostStandIns) {
        if (!hostFamilies.contains(QString::fromLatin1(name), Qt::CaseInsensitive))
            QFont::insertSubstitution(QString::fromLatin1(name), QString::fromLatin1(standIn));
    }
    return registered;
}

QString resolvedFamily(const QString &family)
{
    // QFontInfo reports the font Qt matched, while QFont::family() would just return the requested
    // name.
    return QFontInfo(QFont(family)).family();
}

} // namespace AppFonts
