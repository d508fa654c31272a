/*
 * Loads one player's progress and certificates through the service and turns them into maps that
 * QML can read. The constructor starts load(), which runs as a coroutine, fills the fields and
 * emits changed once at its end, on success or failure; loaded() lets a caller wait for that.
 * Certificates are held both as values and as cards in the same order, so the index of a card also
 * finds its value. Opening a certificate or an attempt is left to whoever hears the signals.
 */
#include "programmes/tx_trainer/tx_trainer_screen_state.h"

#include "core/clock.h"
#include "programmes/shared/certificate_screen_state.h"
#include "programmes/tx_trainer/tx_trainer_screen_texts.h"
#include "programmes/tx_trainer/tx_trainer_service.h"
#include "scoring_screen/scoring_screen_launch.h"

#include <QJSEngine>

namespace {

constexpr int kAttemptShots = 60;

// The personalBest and olympic keys are always present as flags, but their detail keys are added
// only when the card has that part. A view must check the flag before reading the details. A
// missing motivation becomes an empty string.
QVariantMap stageMap(const TXTrainerScreenTexts::StageCard &card)
{
    QVariantMap map{{QStringLiteral("stage"), int(card.stage)},
                    {QStringLiteral("label"), card.label},
                    {QStringLiteral("color"), card.color},
                    {QStringLiteral("unlocked"), card.unlocked},
                    {QStringLiteral("current"), card.current},
                    {QStringLiteral("requirement"), card.requirement},
                    {QStringLiteral("dualCriteria"), card.dualCriteria},
                    {QStringLiteral("perShotCriterion"), card.perShotCriterion},
                    {QStringLiteral("totalCriterion"), card.totalCriterion},
                    {QStringLiteral("progressLine"), card.progressLine},
                    {QStringLiteral("description"), card.description},
                    {QStringLiteral("personalBest"), card.personalBest.has_value()},
                    {QStringLiteral("olympic"), card.olympic.has_value()}};
    if (card.personalBest) {
        map.insert(QStringLiteral("bestFigure"), card.personalBest->figure);
        map.insert(QStringLiteral("bestAge"), card.personalBest->age);
        map.insert(QStringLiteral("bestMotivation"), card.personalBest->motivation.value_or(QString()));
    }
    if (card.olympic) {
        map.insert(QStringLiteral("olympicReached"), card.olympic->reached);
        map.insert(QStringLiteral("olympicTitle"), card.olympic->title);
        map.insert(QStringLiteral("olympicCount"), card.olympic->count);
        map.insert(QStringLiteral("olympicValue"), card.olympic->value);
        map.insert(QStringLiteral("olympicLine"), card.olympic->line);
    }
    return map;
}

QVariantMap certificateMap(const TXTrainerScreenTexts::CertificateCard &card)
{
    return {{QStringLiteral("stageLabel"), card.stageLabel}, {QStringLiteral("kindLabel"), card.kindLabel},
            {QStringLiteral("icon"), card.icon},             {QStringLiteral("color"), card.color},
            {QStringLiteral("title"), card.title},           {QStringLiteral("date"), card.date}};
}

} // namespace

TXTrainerScreenState::TXTrainerScreenState(TXTrainerService &service, CertificateSharing &sharing,
                                           const CertificateKinds &kinds, Player player, QObject *parent)
    : QObject(parent), m_service(service), m_sharing(sharing), m_kinds(kinds), m_player(std::move(player))
{
    // The load runs at once up to its first suspension, so it starts in the body, when every
    // member has been initialised.
    m_load = load();
}

// Marks the object as gone for a load that is still suspended. The coroutine holds its own share
// of the flag, which therefore outlives this object.
TXTrainerScreenState::~TXTrainerScreenState()
{
    *m_alive = false;
}

QString TXTrainerScreenState::certificateCount() const
{
    return TXTrainerScreenTexts::certificateCount(int(m_certificates.size()));
}

QCoro::Task<> TXTrainerScreenState::loaded()
{
    if (m_load)
        co_await *m_load;
}

QCoro::Task<> TXTrainerScreenState::load()
{
    // This copy lives in the coroutine itself. After each wait it must be checked before any
    // member is touched, because the screen may have been destroyed meanwhile.
    const std::shared_ptr<bool> alive = m_alive;
    const EventType event = m_player.currentEventType();
    try {
        auto initializing = m_service.initializeForPlayer(m_player.id, event);
        const bool loaded = co_await std::move(initializing);
        if (!*alive)
            co_return;
        // A refusal without an exception ends here: the error is set, and the stages and
        // certificates stay empty.
        if (!loaded) {
            m_error = QStringLiteral("Failed to load ZA Rezoruvevi progress");
        } else {
            auto reading = m_service.getCertificates();
            QList<TXTrainerCertificate> certificates = co_await std::move(reading);
            if (!*alive)
                co_return;
            // Nothing suspends from here to the end, so the view never sees progress without its
            // cards.
            m_progress = m_service.progress();
            m_certificates = std::move(certificates);
            // One reading of the clock serves all the stage cards, so their ages are measured from
            // the same moment.
            const QDateTime now = Clock::instance().now();
            for (TXTrainerStage stage : allStages<TXTrainerStage>())
                m_stages << stageMap(TXTrainerScreenTexts::stageCard(stage, m_progress, event, now));
            for (const TXTrainerCertificate &certificate : std::as_const(m_certificates))
                m_certificateCards << certificateMap(TXTrainerScreenTexts::certificateCard(certificate, m_kinds));
        }
    } catch (const std::exception &e) {
        // An exception can also arrive after the screen is gone, so the flag is checked before the
        // error is stored.
        if (!*alive)
            co_return;
        m_error = QStringLiteral("Error loading ZA Rezoruvevi: ") + QString::fromUtf8(e.what());
    }
    // Reached after success, refusal and exception alike, so the view always leaves its loading
    // state.
    m_loading = false;
    emit changed();
}

QVariant TXTrainerScreenState::attemptLaunch() const
{
    // Only the shot count is overridden; the rest comes from the mode, the player and the current
    // event. No stage is passed along.
    MatchConfigChanges changes;
    changes.totalShots = kAttemptShots;
    const MatchConfig config =
        MatchConfig::fromMode(MatchMode::txAcademy, m_player).copyWith(m_player.currentEventType(), changes);
    return ScoringScreenLaunch{config, std::nullopt}.toVariant();
}

void TXTrainerScreenState::openCertificate(int index)
{
    // An index outside the list is ignored without a signal; createCertificateState answers the
    // same case with null.
    if (index >= 0 && index < m_certificates.size())
        emit screenRequested(kCertificateScreen, QVariant::fromValue(m_certificates[index]));
}

CertificateScreenState *TXTrainerScreenState::createCertificateState(QObject *owner, int index)
{
    if (index < 0 || index >= m_certificates.size())
        return nullptr;
    auto *state = new CertificateScreenState(m_certificates[index], m_sharing, m_kinds, owner);
    // QML may garbage-collect a parentless object returned from an invokable method. Setting C++
    // ownership rules that out even when owner is null, and leaves deletion to the owner or the
    // caller.
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}
