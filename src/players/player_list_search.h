#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class PlayerSearchModel;

// The player list's search: the search field shown or hidden, its query (which filters the
// list's search model), and the texts of the empty view that follow the query.
class PlayerListSearch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the player list's state")

    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The empty view's title and line: they change together, with the query turning empty or not.
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY emptyTextsChanged)
    Q_PROPERTY(QString emptyLine READ emptyLine NOTIFY emptyTextsChanged)
    Q_PROPERTY(bool canClear READ canClear NOTIFY emptyTextsChanged)

public:
    explicit PlayerListSearch(PlayerSearchModel &model, QObject *parent = nullptr);

    bool active() const { return m_active; }
    // Off clears the query.
    void setActive(bool active);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString emptyTitle() const;
    QString emptyLine() const;
    bool canClear() const { return !m_query.isEmpty(); }

    // "Clear Search": search off, query cleared.
    Q_INVOKABLE void clear();

signals:
    void activeChanged();
    void queryChanged();
    void emptyTextsChanged();

private:
    PlayerSearchModel &m_model;
    bool m_active = false;
    QString m_query;
};
