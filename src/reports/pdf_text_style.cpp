#include "reports/pdf_text_style.h"

#include "reports/log_category.h"

#include <QFileInfo>
#include <QFontDatabase>

namespace {

const char *const kNimbusFiles[] = {
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf",
};

QString loadHelvetica()
{
    QString family;
    for (const char *file : kNimbusFiles) {
        const QString path = QString::fromLatin1(file);
        if (!QFileInfo::exists(path))
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (!families.isEmpty())
            family = families.first();
    }
    if (family.isEmpty()) {
        qCWarning(lcReports) << "Nimbus Sans is not installed; reports use Liberation Sans";
        family = QStringLiteral("Liberation Sans");
    }
    return family;
}

} // namespace

namespace PdfFonts {

QString helveticaFamily()
{
    static const QString family = loadHelvetica();
    return family;
}

QFont font(const PdfTextStyle &style)
{
    QFont font(helveticaFamily());
    font.setPointSizeF(style.size);
    font.setBold(style.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // No shaping for scripts that need none: no ligatures, so "fl" and "fi" stay two letters when
    // the text is extracted or searched, and no kerning, as with the standard Helvetica.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferMatch | QFont::PreferNoShaping));
    font.setKerning(false);
    return font;
}

} // namespace PdfFonts
