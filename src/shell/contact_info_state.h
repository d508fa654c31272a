#pragma once

#include "shell/support_contact.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The match selector's "Contact Information": the support web site, the support mail and the three
// phone numbers (shown and dialled without blanks), each opening its application through the link
// launcher. A launch that fails goes to the application's error handling; the dialog shows nothing.
class ContactInfoState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ShellStates")
    // Rows of { icon (a name of the icon table), text }, in their order.
    Q_PROPERTY(QVariantList rows READ rows CONSTANT)

public:
    explicit ContactInfoState(SupportContact contact, QObject *parent = nullptr);

    QVariantList rows() const;
    // The link the row opens ("tel:" and the number, the web address); empty for the mail row.
    QString link(int row) const;
    // A tap on a row: starts the launcher without waiting.
    Q_INVOKABLE void open(int row);

private:
    SupportContact m_contact;
};
