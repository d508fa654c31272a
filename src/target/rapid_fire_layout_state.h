#pragma once

#include "data/shot.h"

#include <QAbstractListModel>
#include <QColor>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

// The rapid-fire layout and its shot column: the shots of the current series on five turning
// targets (T1..T5), the series total, and which target is enlarged. One row per target.
//
// The layout shows the last shot naming a target; the column shows the first one (in the order
// of the target numbers, which keeps the list order among equal numbers).
class RapidFireLayoutState : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen's state")
    Q_PROPERTY(int count READ rowCount CONSTANT)
    Q_PROPERTY(QString totalText READ totalText NOTIFY shotsChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY shotsChanged)
    Q_PROPERTY(int expandedTarget READ expandedTarget NOTIFY expandedTargetChanged)
    Q_PROPERTY(bool greenLight READ greenLight NOTIFY greenLightChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY facesChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY facesChanged)

public:
    enum Role {
        NumberRole = Qt::UserRole + 1,
        LabelRole,
        TargetColorRole,
        HasShotRole,
        ScoreTextRole,
        ScoreColorRole,
        TimeTextRole,
        ColumnHasShotRole,
        ColumnScoreTextRole,
        ColumnScoreColorRole,
        ColumnTimeTextRole,
    };

    explicit RapidFireLayoutState(QObject *parent = nullptr);

    void setShots(const QList<Shot> &shots);
    void setConnected(bool connected);
    void setZoom(double zoom);
    void setFinals(bool finals);
    void setGreenLight(bool green);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString totalText() const;
    QString countText() const;
    int expandedTarget() const { return m_expanded; }
    bool greenLight() const { return m_greenLight; }
    double zoom() const { return m_zoom; }
    bool isConnected() const { return m_connected; }

    // The shots a face draws: target 0 is the combined face, 1..5 a turning target.
    QList<Shot> shotsOfFace(int target) const;
    QColor scoreColour(double decimalScore) const;
    static QColor targetColour(int target);

    // Sizes of the faces for the available width and height. A small face is (W - 80) / 5 within
    // 60..120, and never wider than the row leaves it.
    Q_INVOKABLE double combinedSide(double width, double height) const;
    Q_INVOKABLE double smallSide(double width) const;
    Q_INVOKABLE double expandedSide(double width, double height) const;

    Q_INVOKABLE void expandTarget(int target);
    Q_INVOKABLE void closeExpanded();

signals:
    void shotsChanged();
    void expandedTargetChanged();
    void greenLightChanged();
    void facesChanged();

private:
    QList<Shot> m_shots;
    std::array<std::optional<Shot>, 5> m_slots;  // the layout: the last shot naming each target
    std::array<std::optional<Shot>, 5> m_column; // the column: the first one
    bool m_connected = false;
    double m_zoom = 1.0;
    bool m_finals = false;
    bool m_greenLight = false;
    int m_expanded = 0;
};
