#pragma once

#include "shell/help_topics.h"
#include "ui/home_screen_theme_colors.h"
#include "shell/support_contact.h"

#include <QAbstractListModel>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ThemeService;

// The state of the help screen: the search text, the selected category chip, the topics that pass
// both (as a list model), which cards are open, the palette of the theme service (followed while
// the screen lives) and the contact rows of "Contact Support".
// Made by its factory in ShellStates.
class HelpScreenState : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ShellStates")

    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY filterChanged)
    Q_PROPERTY(QString selectedCategory READ selectedCategory WRITE selectCategory NOTIFY filterChanged)
    Q_PROPERTY(int count READ count NOTIFY filterChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY filterChanged)
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(QVariantList contactRows READ contactRows CONSTANT)
    Q_PROPERTY(HomeScreenThemeColors colors READ colors NOTIFY colorsChanged)

public:
    enum Role {
        IconRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        CategoryRole,
        CategoryColorRole,
        BodyRole,
        IsContactRole,
        ExpandedRole,
    };
    // The kinds of contact row.
    enum class ContactKind { phone, email, website };

    // Follows `theme` (which must outlive the state) while it lives.
    HelpScreenState(const SupportContact &contact, ThemeService *theme, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString &query);
    QString selectedCategory() const { return m_selectedCategory; }
    Q_INVOKABLE void selectCategory(const QString &category);
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void toggleExpanded(int row);

    int count() const { return static_cast<int>(m_filtered.size()); }
    QString countText() const { return QString::number(count()) + QStringLiteral(" topics"); }
    QVariantList categories() const;
    QVariantList contactRows() const;
    HomeScreenThemeColors colors() const;
    const QList<HelpItem> &filteredItems() const { return m_filtered; }

    // The link a contact row opens (a "tel:" link, the support mail, the full web address).
    QString contactLink(int index) const;
    // Taps a contact row: starts the launcher without waiting; its failure goes to the guarded zone.
    Q_INVOKABLE void openContact(int index);

signals:
    void filterChanged();
    void colorsChanged();

private:
    void refilter();

    SupportContact m_contact;
    ThemeService *m_theme;
    QList<HelpItem> m_items;
    QList<HelpItem> m_filtered;
    QString m_searchQuery;
    QString m_selectedCategory = QString::fromLatin1(HelpTopics::kAll);
    QSet<QString> m_expanded;
};
