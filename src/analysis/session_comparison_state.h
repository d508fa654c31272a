#pragma once

#include "analysis/analysis_records.h"
#include "analysis/chart_source.h"

#include <QAbstractListModel>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The comparison of chosen sessions: the eligible sessions (completed and unfinished, newest
// first) as rows to tick, the quick picks, the table of five metrics marked against the newest
// selected session, the shot overlay and its legend. Made anew at every load, so a load clears the
// selection. The overlay is a chart (ChartKind::comparisonOverlay) for AnalysisChart.
class SessionComparisonState : public QAbstractListModel, public analysis::ChartSource
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the dashboard's state")

    Q_PROPERTY(int count READ rowCount CONSTANT)
    // Two or more eligible sessions; else only the "Need at least 2 ..." text shows.
    Q_PROPERTY(bool enoughSessions READ enoughSessions CONSTANT)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(bool showHint READ showHint NOTIFY selectionChanged)
    Q_PROPERTY(bool showComparison READ showComparison NOTIFY selectionChanged)
    // "Metric", then each selected session's "MMM d".
    Q_PROPERTY(QStringList tableHeader READ tableHeader NOTIFY selectionChanged)
    // Each row: {label, cells: [{text, color}]}.
    Q_PROPERTY(QVariantList tableRows READ tableRows NOTIFY selectionChanged)
    Q_PROPERTY(bool hasOverlay READ hasOverlay NOTIFY selectionChanged)
    // Each entry: {label, color}.
    Q_PROPERTY(QVariantList legend READ legend NOTIFY selectionChanged)

public:
    enum Role { LabelRole = Qt::UserRole + 1, NoteRole, SelectedRole, EnabledRole };

    static constexpr int kHandLimit = 999;

    SessionComparisonState(const QList<analysis::SessionDataPoint> &sessions, EventType eventType, bool useDecimal,
                           QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool enoughSessions() const { return m_eligible.size() >= 2; }
    int selectedCount() const { return int(m_selected.size()); }
    bool showHint() const { return m_selected.size() == 1; }
    bool showComparison() const { return m_selected.size() >= 2; }
    QStringList tableHeader() const;
    QVariantList tableRows() const;
    bool hasOverlay() const;
    QVariantList legend() const;

    // The selected sessions in eligible order (newest first).
    QList<analysis::SessionDataPoint> selectedSessions() const;
    const QList<analysis::SessionDataPoint> &eligibleSessions() const { return m_eligible; }

    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void setChecked(int row, bool checked);
    Q_INVOKABLE void selectLatestVsPB();
    Q_INVOKABLE void selectLastN(int n);
    Q_INVOKABLE void selectAll();
    // Asks the dashboard for the comparison report of the selection.
    Q_INVOKABLE void exportComparison();

    QList<std::shared_ptr<const analysis::ChartPainter>> chartLayers(analysis::ChartKind kind, double labelSize) const override;

signals:
    void selectionChanged();
    void chartsChanged();
    void exportRequested();

private:
    double score(const analysis::SessionDataPoint &session) const;
    QString scoreText(const analysis::SessionDataPoint &session) const;
    QList<analysis::SessionDataPoint> completedSessions() const;
    void replaceSelection(const QSet<QString> &ids);
    void selectionUpdated();

    QList<analysis::SessionDataPoint> m_eligible;
    EventType m_eventType;
    bool m_useDecimal;
    QSet<QString> m_selected;
};
