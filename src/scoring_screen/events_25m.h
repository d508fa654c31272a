#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The scoring screen's "25 m events" fields with their initial values. The 25 m phase, stage and
// format, and the start dialog's stage, join with the 25 m match state.
class Events25m : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_PROPERTY(bool is25mSession READ is25mSession NOTIFY is25mSessionChanged)
    Q_PROPERTY(bool freeSeries25m READ freeSeries25m NOTIFY freeSeries25mChanged)
    Q_PROPERTY(bool customSeries25m READ customSeries25m NOTIFY customSeries25mChanged)
    Q_PROPERTY(int customSeriesSeconds READ customSeriesSeconds NOTIFY customSeriesSecondsChanged)
    Q_PROPERTY(int customSeriesShots READ customSeriesShots NOTIFY customSeriesShotsChanged)
    Q_PROPERTY(int countdown25m READ countdown25m NOTIFY countdown25mChanged)
    Q_PROPERTY(int series25m READ series25m NOTIFY series25mChanged)
    Q_PROPERTY(int shots25m READ shots25m NOTIFY shots25mChanged)
    Q_PROPERTY(bool isSighting25m READ isSighting25m NOTIFY isSighting25mChanged)

public:
    using QObject::QObject;

    bool is25mSession() const { return m_is25mSession; }
    void setIs25mSession(bool on)
    {
        if (m_is25mSession == on)
            return;
        m_is25mSession = on;
        emit is25mSessionChanged();
    }
    bool freeSeries25m() const { return m_freeSeries25m; }
    bool customSeries25m() const { return m_customSeries25m; }
    int customSeriesSeconds() const { return m_customSeriesSeconds; }
    int customSeriesShots() const { return m_customSeriesShots; }
    int countdown25m() const { return m_countdown25m; }
    int series25m() const { return m_series25m; }
    int shots25m() const { return m_shots25m; }
    bool isSighting25m() const { return m_isSighting25m; }

    // The start dialog's choices.
    QString dialogTiming25m = QStringLiteral("timed");
    int dialogSeconds25m = 60;
    int dialogShots25m = 5;

signals:
    void is25mSessionChanged();
    void freeSeries25mChanged();
    void customSeries25mChanged();
    void customSeriesSecondsChanged();
    void customSeriesShotsChanged();
    void countdown25mChanged();
    void series25mChanged();
    void shots25mChanged();
    void isSighting25mChanged();

private:
    bool m_is25mSession = false;
    bool m_freeSeries25m = false;
    bool m_customSeries25m = false;
    int m_customSeriesSeconds = 60;
    int m_customSeriesShots = 5;
    int m_countdown25m = 0;
    int m_series25m = 1;
    int m_shots25m = 0;
    bool m_isSighting25m = false;
};
