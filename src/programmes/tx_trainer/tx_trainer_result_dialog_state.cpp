/*
 * Copies one result's texts into what QML can bind to, turning each row into a map. Only open and
 * acknowledge change the shown flag.
 */
#include "programmes/tx_trainer/tx_trainer_result_dialog_state.h"

#include <QVariantMap>

TXTrainerResultDialogState::TXTrainerResultDialogState(QObject *parent) : QObject(parent) {}

void TXTrainerResultDialogState::open(const TXTrainerResultTexts::Dialog &dialog)
{
    m_dialog = dialog;
    m_rows.clear();
    for (const TXTrainerResultTexts::Row &row : dialog.rows) {
        m_rows << QVariantMap{{QStringLiteral("box"), row.kind == TXTrainerResultTexts::Row::Kind::box},
                              {QStringLiteral("text"), row.text},
                              {QStringLiteral("figure"), row.figure},
                              {QStringLiteral("icon"), row.icon},
                              {QStringLiteral("tone"), int(row.tone)},
                              {QStringLiteral("bold"), row.bold}};
    }
    // Content goes out before the shown signal, so a view appears with the new texts already set.
    emit contentChanged();
    if (!m_shown) {
        m_shown = true;
        emit shownChanged();
    }
}

void TXTrainerResultDialogState::acknowledge()
{
    // Repeated presses on a closed dialog stop here, giving one acknowledged signal per opening.
    if (!m_shown)
        return;
    m_shown = false;
    emit shownChanged();
    emit acknowledged(kind());
}
