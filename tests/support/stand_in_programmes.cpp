/*
 * Builds replacement programmes whose visible effects are log lines, a fixed answer about the
 * match end and, in one case, a counter. The shared base class takes its answers as constructor
 * arguments, so a plain mode is one row of values in the registration function, while two
 * subclasses override more. Registration stores factories rather than programmes, so a programme
 * and its state come into being only when a factory runs. The shared registry at the end is filled
 * by the same registration function that a test can call on a registry of its own.
 */
#include "stand_in_programmes.h"

#include "core/app_logger.h"
#include "scoring_screen/log_category.h"
#include "scoring_screen/programme_registry.h"

#include <QObject>

#include <memory>

namespace {

const QString kTag = QStringLiteral("HomeScreen");

// Keeps the overlay and turns off only the certificate timer; the line travels in the view, and
// nothing is logged here.
MatchCompleteView withoutCertificate(const QString &line)
{
    return {.overlay = true, .certificateTimer = false, .skippedLine = line};
}

// The simulations open their result screens in place of the overlay.
MatchCompleteView competitionView()
{
    return {.overlay = false,
            .certificateTimer = false,
            .skippedLine = QStringLiteral("Competition mode: Skipping match complete overlay")};
}

class StandInProgramme : public Programme
{
public:
    StandInProgramme(QString detectedLine, MatchCompleteView view, bool completesAfterLastShot = false)
        : m_detectedLine(std::move(detectedLine)), m_view(std::move(view)), m_completesAfterLastShot(completesAfterLastShot)
    {
    }

    void start() override { AppLogger::log(m_detectedLine, {.tag = kTag}); }
    // The answer is fixed at construction and asking for it has no side effect, unlike the
    // override in ShadowMatchStandIn, which also logs.
    bool matchEnded() override { return m_completesAfterLastShot; }
    MatchCompleteView matchCompleteView() const override { return m_view; }

private:
    QString m_detectedLine;
    MatchCompleteView m_view;
    bool m_completesAfterLastShot;
};

// Rozozi Deziv completes after the hooks of its last shot, or by the fallback without one.
class ShadowMatchStandIn final : public StandInProgramme
{
public:
    ShadowMatchStandIn()
        : StandInProgramme(QStringLiteral("Rozozi Deziv mode detected"), competitionView(), true)
    {
    }

    bool matchEnded() override
    {
        qCInfo(lcScoringScreen).noquote() << QStringLiteral("[HomeScreen] \U0001F3AF Rozozi Deziv: setting completion pending");
        return true;
    }
    QCoro::Task<> complete(ProgrammeCompletion how) override
    {
        // A completion of any other kind finishes without a line.
        if (how == ProgrammeCompletion::afterLastShot)
            qCInfo(lcScoringScreen).noquote() << QStringLiteral("[HomeScreen] Rozozi Deziv completing AFTER processShot (race fix)");
        else if (how == ProgrammeCompletion::byFallback)
            qCInfo(lcScoringScreen).noquote() << QStringLiteral("[HomeScreen] Rozozi Deziv completion fallback triggered");
        // Nothing is awaited, but the co_return is what makes this function a coroutine and so
        // gives it a task to return.
        co_return;
    }
};

// VO Doridu's standings follow each series of its final: its state counts them
// (standingsShown).
class TXFinalsCompStandIn final : public StandInProgramme
{
public:
    TXFinalsCompStandIn() : StandInProgramme(QStringLiteral("VO Doridu Competition mode detected"), competitionView())
    {
        // Starts at zero so that a reader finds a number before the first series; after three
        // calls of seriesCompleted it reads 3, whatever argument they carried.
        m_state->setProperty(kStandingsShown, 0);
    }

    void seriesCompleted(int) override
    {
        m_state->setProperty(kStandingsShown, m_state->property(kStandingsShown).toInt() + 1);
    }
    // Ownership stays with the programme, so the pointer must not be deleted or kept beyond the
    // programme's life.
    QObject *state() const override { return m_state.get(); }

private:
    // QObject has no declared property of this name, so setProperty creates a dynamic one, and a
    // reader must use exactly this string.
    static constexpr const char *kStandingsShown = "standingsShown";
    std::unique_ptr<QObject> m_state = std::make_unique<QObject>();
};

template <typename... Args>
ProgrammeRegistry::Factory plain(Args... args)
{
    // Captures by value because the factory outlives this call; references to the arguments would
    // dangle. Each run copies them into a new programme.
    return [=](const ProgrammeContext &) { return std::make_unique<StandInProgramme>(args...); };
}

} // namespace

void addStandInProgrammes(ProgrammeRegistry &registry)
{
    registry.add(MatchMode::txAcademy,
                 plain(QStringLiteral("ZA Rezoruvevi mode detected via RO Devuzir"),
                       withoutCertificate(QStringLiteral("ZA Rezoruvevi mode: Skipping auto-certificate timer")), true));
    registry.add(MatchMode::txSpread, plain(QStringLiteral("TX Spread mode detected"), MatchCompleteView{}));
    registry.add(MatchMode::catchMe,
                 plain(QStringLiteral("Rediz Id mode detected"),
                       withoutCertificate(QStringLiteral("Rediz Id mode: Skipping auto-certificate timer"))));
    registry.add(MatchMode::shadowMatch, [](const ProgrammeContext &) { return std::make_unique<ShadowMatchStandIn>(); });
    registry.add(MatchMode::championshipSim, plain(QStringLiteral("Vozuzaveduve Voz mode detected"), competitionView()));
    registry.add(MatchMode::rankMe, plain(QStringLiteral("Zuda Ra mode detected"), competitionView()));
    registry.add(MatchMode::txFinalsComp, [](const ProgrammeContext &) { return std::make_unique<TXFinalsCompStandIn>(); });
}

const ProgrammeRegistry &standInProgrammes()
{
    // Built on the first call inside a lambda, so that the registry can be filled and still be
    // const afterwards.
    static const ProgrammeRegistry registry = [] {
        ProgrammeRegistry made;
        addStandInProgrammes(made);
        return made;
    }();
    return registry;
}
