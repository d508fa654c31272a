/*
 * Builds the four view lists by running one pass over the parts for each place, with a different
 * ScreenPart getter each time. A part whose getter returns an empty URL is left out of that list,
 * so the same part can appear in several lists or in none.
 */
#include "scoring_screen/part_views.h"

#include "scoring_screen/screen_part.h"

#include <QVariantMap>

namespace {

QVariantList viewsOf(const std::vector<std::unique_ptr<ScreenPart>> &parts, QUrl (ScreenPart::*view)() const)
{
    QVariantList views;
    for (const std::unique_ptr<ScreenPart> &part : parts) {
        const QUrl file = ((*part).*view)();
        if (!file.isEmpty())
            views.append(QVariantMap{{QStringLiteral("panel"), file},
                                     {QStringLiteral("state"), QVariant::fromValue(part->state())},
                                     {QStringLiteral("amongTools"), part->toolbarPlace() == ToolbarPlace::tools},
                                     {QStringLiteral("atStatusBox"), part->toolbarPlace() == ToolbarPlace::statusBox}});
    }
    return views;
}

} // namespace

// The vector is read only during construction, so it must already hold the parts in display order;
// parts added later would not appear.
PartViews::PartViews(const std::vector<std::unique_ptr<ScreenPart>> &parts, QObject *parent)
    : QObject(parent),
      m_panels(viewsOf(parts, &ScreenPart::panel)),
      m_toolbarControls(viewsOf(parts, &ScreenPart::toolbarControl)),
      m_overlays(viewsOf(parts, &ScreenPart::overlay)),
      m_appBarControls(viewsOf(parts, &ScreenPart::appBarControl))
{
}
