#pragma once

#include "programmes/tx_trainer/tx_trainer_result_texts.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One TX Trainer result dialog as its view shows it: closed, or open with the texts of one
// result. Its one button (Enter, or Escape, which leaves by the same way) acknowledges it; the
// flow that opened it then drops the attempt and leaves the scoring screen.
class TXTrainerResultDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the TX Trainer programme")
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(Kind kind READ kind NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString titleIcon READ titleIcon NOTIFY contentChanged)
    Q_PROPERTY(Tone titleTone READ titleTone NOTIFY contentChanged)
    Q_PROPERTY(Tone titleIconTone READ titleIconTone NOTIFY contentChanged)
    // Each row: {box (bool), text, figure, icon, tone (Tone), bold}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY contentChanged)
    Q_PROPERTY(QString closing READ closing NOTIFY contentChanged)
    Q_PROPERTY(bool smallClosing READ smallClosing NOTIFY contentChanged)
    Q_PROPERTY(QString button READ button NOTIFY contentChanged)
    Q_PROPERTY(QString buttonIcon READ buttonIcon NOTIFY contentChanged)
    Q_PROPERTY(bool darkButton READ darkButton NOTIFY contentChanged)

public:
    // In the order of TXTrainerResultTexts' own kinds and tones.
    enum class Kind { Failure, TimeExpired, ChampionTotalFail, Win };
    Q_ENUM(Kind)
    enum class Tone { Text, Secondary, Failed, Met, Reset, Progress, Unlocked, Champion };
    Q_ENUM(Tone)

    explicit TXTrainerResultDialogState(QObject *parent = nullptr);

    bool shown() const { return m_shown; }
    Kind kind() const { return Kind(m_dialog.kind); }
    QString title() const { return m_dialog.title; }
    QString titleIcon() const { return m_dialog.titleIcon; }
    Tone titleTone() const { return Tone(m_dialog.titleTone); }
    Tone titleIconTone() const { return Tone(m_dialog.titleIconTone); }
    QVariantList rows() const { return m_rows; }
    QString closing() const { return m_dialog.closing; }
    bool smallClosing() const { return m_dialog.smallClosing; }
    QString button() const { return m_dialog.button; }
    QString buttonIcon() const { return m_dialog.buttonIcon; }
    bool darkButton() const { return m_dialog.darkButton; }
    const TXTrainerResultTexts::Dialog &content() const { return m_dialog; }

    // Opens the dialog with `dialog`'s texts (a dialog already open is replaced).
    void open(const TXTrainerResultTexts::Dialog &dialog);
    // The button: closes the dialog and reports which one was acknowledged.
    Q_INVOKABLE void acknowledge();

signals:
    void shownChanged();
    void contentChanged();
    void acknowledged(TXTrainerResultDialogState::Kind kind);

private:
    TXTrainerResultTexts::Dialog m_dialog;
    QVariantList m_rows;
    bool m_shown = false;
};
