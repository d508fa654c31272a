#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts under the add-player form's fields (empty where the field is fine). One check of the
// whole form sets them all, so they share one change signal.
class AddPlayerErrors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the add-player dialog's state")

    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString mobile READ mobile NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(QString club READ club NOTIFY changed)
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString country READ country NOTIFY changed)

public:
    struct Texts
    {
        QString name, mobile, email, club, state, country;
        bool any() const;
        // The first field in the form's order whose text is set ("name", "mobile", "email",
        // "club", "state", "country"), or empty.
        QString firstField() const;
        // These texts without those of the fields that `now` finds fine.
        Texts keptWhereStillFailing(const Texts &now) const;
        bool operator==(const Texts &) const = default;
    };

    using QObject::QObject;

    // Sends `changed` only when a text moved.
    void set(const Texts &texts);
    const Texts &texts() const { return m_texts; }

    QString name() const { return m_texts.name; }
    QString mobile() const { return m_texts.mobile; }
    QString email() const { return m_texts.email; }
    QString club() const { return m_texts.club; }
    QString state() const { return m_texts.state; }
    QString country() const { return m_texts.country; }

signals:
    void changed();

private:
    Texts m_texts;
};
