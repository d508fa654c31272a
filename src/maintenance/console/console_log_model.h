#pragma once

#include "maintenance/console/console_lines.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The command console's list of log lines: every line the console has seen (never trimmed), and
// the rows on show under the filters. A new line is read once and, when it shows, appended as one
// row; only a change of a filter builds the rows again. So a console left open through a long
// match costs the same per line at the end as at the start.
class ConsoleLogModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the command console")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TextRole = Qt::UserRole + 1, KindRole, PrefixRole, JsonRole };
    Q_ENUM(Role)

    struct Filters
    {
        bool shotsOnly = true;
        bool showFormattedJson = true;
        bool showRawData = false;
        QString text; // as typed; compared in lower case

        bool operator==(const Filters &) const = default;
    };

    explicit ConsoleLogModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    int lineCount() const { return int(m_lines.size()); }
    const Filters &filters() const { return m_filters; }
    void setFilters(const Filters &filters);
    void append(const QString &line);
    // The text of a row on show.
    QString rowText(int row) const;

signals:
    void countChanged();

private:
    bool shows(const ConsoleLine &line) const;

    std::vector<ConsoleLine> m_lines;
    std::vector<int> m_rows; // indexes into m_lines
    Filters m_filters;
    QString m_lowerFilter;
};
