/*
 * Presents the help topics as a list model narrowed by a search text and a category. The full list
 * is built once from the contact; each change of query or category goes through refilter(), which
 * replaces the visible list and resets the model. Row numbers therefore count in the filtered
 * list, while open cards are remembered by title. The contact rows are separate from the model and
 * have an index order of their own.
 */
#include "shell/help_screen_state.h"

#include "ui/theme_service.h"
#include "shell/url_launcher_util.h"

#include <QVariantMap>

HelpScreenState::HelpScreenState(const SupportContact &contact, ThemeService *theme, QObject *parent)
    : QAbstractListModel(parent), m_contact(contact), m_theme(theme), m_items(HelpTopics::items(contact))
{
    // Equals what the filter would give for the starting state, an empty query and the kAll
    // category, so no first refilter is needed.
    m_filtered = m_items;
    // The screen follows a theme change at once while it lives; the connection ends with it.
    connect(m_theme, &ThemeService::changed, this, &HelpScreenState::colorsChanged);
}

int HelpScreenState::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows, and a valid parent is a topic without
    // children.
    return parent.isValid() ? 0 : count();
}

QVariant HelpScreenState::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const HelpItem &item = m_filtered.at(index.row());
    switch (role) {
    case IconRole:
        return QString(QChar(item.icon));
    case TitleRole:
    case Qt::DisplayRole:
        return item.title;
    case SubtitleRole:
        return item.subtitle;
    case CategoryRole:
        return item.category;
    case CategoryColorRole:
        return HelpTopics::categoryColor(item.category);
    case BodyRole:
        return item.body;
    // The contact topic is recognised by its title, so it must keep the kContactSupport text that
    // HelpTopics::items() gives it.
    case IsContactRole:
        return item.title == QLatin1String(HelpTopics::kContactSupport);
    case ExpandedRole:
        return m_expanded.contains(item.title);
    default:
        return {};
    }
}

QHash<int, QByteArray> HelpScreenState::roleNames() const
{
    return {{IconRole, "icon"},         {TitleRole, "title"},
            {SubtitleRole, "subtitle"}, {CategoryRole, "category"},
            {CategoryColorRole, "categoryColor"}, {BodyRole, "body"},
            {IsContactRole, "isContact"}, {ExpandedRole, "expanded"}};
}

void HelpScreenState::setSearchQuery(const QString &query)
{
    // An unchanged text must not reset the model, as a reset makes the views rebuild all their
    // rows.
    if (query == m_searchQuery)
        return;
    m_searchQuery = query;
    refilter();
}

void HelpScreenState::selectCategory(const QString &category)
{
    if (category == m_selectedCategory)
        return;
    m_selectedCategory = category;
    refilter();
}

// Leaves the selected category as it is.
void HelpScreenState::clearSearch()
{
    setSearchQuery(QString());
}

void HelpScreenState::toggleExpanded(int row)
{
    if (row < 0 || row >= count())
        return;
    // The title, not the row, is the key: a card stays open when filtering moves or hides it and
    // is still open when it returns. Two topics with the same title would open together.
    const QString &title = m_filtered.at(row).title;
    // remove() reports whether the title was there, so one call both closes an open card and tells
    // that a closed one must be opened.
    if (!m_expanded.remove(title))
        m_expanded.insert(title);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {ExpandedRole});
}

void HelpScreenState::refilter()
{
    // The list may change only between the begin and end calls; filterChanged comes after them so
    // that bindings read the new count.
    beginResetModel();
    m_filtered = HelpTopics::filter(m_items, m_searchQuery, m_selectedCategory);
    endResetModel();
    emit filterChanged();
}

QVariantList HelpScreenState::categories() const
{
    QVariantList list;
    for (const HelpCategory &c : HelpTopics::categories())
        list.append(QVariantMap{{QStringLiteral("name"), c.name}, {QStringLiteral("color"), c.color}});
    return list;
}

// The row order is a contract with contactLink() and openContact(): the phones, then the mail,
// then the web site. With three phones these are indexes 0 to 2, 3 and 4.
QVariantList HelpScreenState::contactRows() const
{
    QVariantList rows;
    auto add = [&rows](ContactKind kind, const QString &icon, const QString &text) {
        rows.append(QVariantMap{{QStringLiteral("kind"), static_cast<int>(kind)},
                                {QStringLiteral("icon"), icon},
                                {QStringLiteral("text"), text}});
    };
    for (const QString &phone : m_contact.phones)
        add(ContactKind::phone, QString(QChar(0xe0cd)), phone); // phone
    add(ContactKind::email, QString(QChar(0xe158)), m_contact.email); // mail
    add(ContactKind::website, QString(QChar(0xe894)), m_contact.websiteWithoutScheme()); // language (globe)
    return rows;
}

HomeScreenThemeColors HelpScreenState::colors() const
{
    return m_theme->homeScreenColors();
}

QString HelpScreenState::contactLink(int index) const
{
    const int phones = static_cast<int>(m_contact.phones.size());
    if (index >= 0 && index < phones)
        return SupportContact::telLink(m_contact.phones.at(index));
    if (index == phones)
        return UrlLauncherUtil::supportMailUrl(m_contact.email).toString();
    // The full address is opened, although the row shows it without its scheme.
    if (index == phones + 1)
        return m_contact.website;
    return {};
}

void HelpScreenState::openContact(int index)
{
    const int phones = static_cast<int>(m_contact.phones.size());
    // The mail row starts the launcher's own support mail instead of the link from contactLink().
    // The range test below covers the phones and the web site; other indexes do nothing.
    if (index == phones)
        UrlLauncherUtil::startSupportEmail();
    else if (index >= 0 && index <= phones + 1)
        UrlLauncherUtil::startExternalUrl(contactLink(index));
}
