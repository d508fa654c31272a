#pragma once

#include "core/clock.h"
#include "data/series.h"
#include "target/cell_marking.h"
#include "target/sighting_cells_model.h"
#include "ui/home_screen_theme_colors.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// What the scoring screen tells the series grid besides its series.
struct SeriesGridOptions
{
    MatchMode matchMode = MatchMode::practice;
    std::optional<EventType> eventType;
    bool showDecimal = false;
    bool showSightingShots = false;
    bool showSeriesTotals = true;
    // The match's own series (SeriesFormat::seriesCount); without it those of the mode's preset
    // for the event.
    std::optional<int> matchSeriesCount;
    // How the cells show their shots (the session's programme decides).
    CellMarking cells;
    bool operator==(const SeriesGridOptions &) const = default;
};

// The sizes of the grid for one available width.
struct SeriesGridGeometry
{
    Q_GADGET
    Q_PROPERTY(double labelWidth MEMBER labelWidth CONSTANT)
    Q_PROPERTY(double cellWidth MEMBER cellWidth CONSTANT)
    Q_PROPERTY(int columns MEMBER columns CONSTANT)
    Q_PROPERTY(double cellHeight MEMBER cellHeight CONSTANT)
    Q_PROPERTY(double totalWidth MEMBER totalWidth CONSTANT)
    Q_PROPERTY(double labelFontSize MEMBER labelFontSize CONSTANT)
    Q_PROPERTY(double cellFontSize MEMBER cellFontSize CONSTANT)
    QML_ANONYMOUS

public:
    double labelWidth = 0;
    double cellWidth = 0;
    // Cells a line of a series card holds: ten, or five where scores are shown to the tenth, so
    // that "10.4" reads at the size a whole score has (a series then takes two lines).
    int columns = 10;
    double cellHeight = 0; // the 25 m factor included
    double totalWidth = 0;
    double labelFontSize = 0;
    double cellFontSize = 0;
};

// The score panel of the scoring screen: a sighting card (when sighting shots are shown and there
// are any) and one card per series, each with a cell per shot position and the series total.
// Every decision of the panel is made here: how many cards and cells, the texts, the cells'
// colours, and which disc cells are revealed (for five seconds after a tap).
//
// The model keeps its own padded copy of the series (empty series up to the count the mode shows);
// a new shot changes the one card that holds it, a new series appends a card. The sighting card's
// cells are a list of their own (sightingCells): a new sighting shot appends its cell.
class SeriesGridModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen's state")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool is25mEvent READ is25mEvent NOTIFY optionsChanged)
    Q_PROPERTY(HomeScreenThemeColors palette READ palette NOTIFY paletteChanged)
    // The sighting card's cells, one row per sighting shot.
    Q_PROPERTY(SightingCellsModel *sightingCells READ sightingCells CONSTANT)

public:
    enum class RowKind { SightingCard, SeriesCard };
    Q_ENUM(RowKind)
    enum class CellKind { Empty, Score, Disc };
    Q_ENUM(CellKind)
    enum Role {
        KindRole = Qt::UserRole + 1,
        LabelRole,
        IsCurrentRole,
        CellsRole,
        TotalTextRole,
        CardKeyRole,
    };

    static constexpr int kRevealMs = 5000;
    static constexpr int kMaxPracticeSeries = 999;

    explicit SeriesGridModel(Clock &clock, QObject *parent = nullptr);
    ~SeriesGridModel() override;

    void setSeries(const QList<Series> &series);
    void setCurrentSeriesIndex(int index);
    void setOptions(const SeriesGridOptions &options);
    void setPalette(const HomeScreenThemeColors &palette);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool is25mEvent() const;
    HomeScreenThemeColors palette() const { return m_palette; }
    const QList<Series> &paddedSeries() const { return m_series; }
    bool hasSightingCard() const { return !m_sightingShots.isEmpty(); }
    SightingCellsModel *sightingCells() { return m_sightingCells; }
    int sightingShotCount() const { return int(m_sightingShots.size()); }
    // The cell of sighting shot `j` (from 0) as the sighting card shows it.
    QVariantMap sightingCell(int j) const;

    Q_INVOKABLE SeriesGridGeometry geometry(double width, double mediumPadding, double tinyPadding,
                                            double textScale) const;
    // A tap on a disc cell: a hidden cell shows its score for five seconds, a shown one hides.
    Q_INVOKABLE void toggleReveal(const QString &key);
    bool isRevealed(const QString &key) const { return m_revealed.contains(key); }

    // The cards the match shows: practice shows its series (at least 6, at most 999), a 25 m
    // event its mode's, any other match its own series.
    int seriesCount(int listLength) const;
    // The match's own series: the options', else those of the mode's preset for the event.
    int matchSeriesCount() const;
    // The cell of a shot as shown, for tests and the views alike.
    QVariantMap cellFor(const Shot *shot, const QString &key, const Series *series, int shotIndex) const;

signals:
    void countChanged();
    void optionsChanged();
    void paletteChanged();

private:
    struct RowSignature
    {
        const Shot *shots = nullptr;
        qsizetype shotCount = 0;
        int total = 0;
        double decimalTotal = 0;
        QString id;
        bool operator==(const RowSignature &) const = default;
    };

    int seriesRow(int seriesIndex) const { return seriesIndex + (hasSightingCard() ? 1 : 0); }
    void rebuild(const QList<Series> &series);
    QVariantList seriesCells(int seriesIndex) const;
    QString scoreText(double value, bool innerTen) const;
    bool passes(double value) const;
    void hide(const QString &key);
    int rowOfKey(const QString &key) const;
    // The card, and the sighting cell, of the key show it again.
    void cellOfKeyChanged(const QString &key);

    Clock &m_clock;
    SeriesGridOptions m_options;
    HomeScreenThemeColors m_palette = HomeScreenThemeColors::light();
    QList<Series> m_series; // padded, at most the series count
    QList<RowSignature> m_signatures;
    QList<Shot> m_sightingShots;
    // The sums of the sighting shots' scores (whole and in tenths), kept as shots come.
    int m_sightingTotal = 0;
    qint64 m_sightingTenths = 0;
    SightingCellsModel *m_sightingCells;
    int m_currentSeriesIndex = 0;
    QSet<QString> m_revealed;
    QHash<QString, std::shared_ptr<TimerHandle>> m_revealTimers;
};
