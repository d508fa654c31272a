#pragma once

#include <QColor>
#include <QList>
#include <QString>

struct SupportContact;

// One help topic: a Material icon (code point), a unique title, a one-line subtitle (often empty
// for troubleshooting topics), its category and the help text (lines separated by line feeds).
struct HelpItem
{
    char16_t icon;
    QString title;
    QString subtitle;
    QString category;
    QString body;
};

struct HelpCategory
{
    QString name;
    QColor color;
};

namespace HelpTopics {

inline constexpr const char *kAll = "All";
inline constexpr const char *kContactSupport = "Contact Support";

// "All" followed by the eleven categories, in chip order.
const QList<HelpCategory> &categories();
QColor categoryColor(const QString &category);
// The 53 topics in their fixed order; the body of "Contact Support" is made from `contact`.
QList<HelpItem> items(const SupportContact &contact);
// The topics in `items` that pass the category test (exact name, or "All") and the text test (the
// lower-cased query, untrimmed, occurring in the lower-cased title, subtitle or body), in order.
QList<HelpItem> filter(const QList<HelpItem> &items, const QString &query, const QString &category);

} // namespace HelpTopics
