#pragma once

#include "data/enums.h"
#include "data/session.h"
#include "match/programme.h"
#include "scoring_screen/certificate_kinds.h"
#include "scoring_screen/programme_screens.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class MatchFlow;
class MessageLog;
class ProgrammeModes;

// What a programme is given when the scoring screen makes it: the match flow it runs in (the
// series, the totals, the clock, the shot road for virtual shots), the screen's message log, the
// screen's programme fields that the views read, and the stored session when one is resumed.
struct ProgrammeContext
{
    MatchFlow &match;
    MessageLog &log;
    ProgrammeModes &screen;
    const std::optional<Session> &resumed;
};

// The programmes the application knows, keyed by the session's mode, with the screens they bring
// (their stage or setup screens, result screens and certificates) and the kinds of certificate
// they issue. The composition root fills it
// once, one registration line per programme, and the programme's registration (in its own folder)
// adds both; each scoring screen asks it for the programme of its mode and runs a plain match when
// there is none, and the window opens the registered screens by name.
class ProgrammeRegistry
{
public:
    using Factory = std::function<std::unique_ptr<Programme>(const ProgrammeContext &context)>;

    // Registers the programme of `mode`; a later registration of the same mode replaces it.
    void add(MatchMode mode, Factory factory) { m_factories[mode] = std::move(factory); }
    // Keeps a service that every screen's programme of a kind shares (made once, when the
    // programme is registered) as long as the registry: the programme's registration makes it
    // here and hands it to its factory.
    template <typename Service>
    Service &keep(std::unique_ptr<Service> service)
    {
        Service &kept = *service;
        m_kept.push_back(std::shared_ptr<void>(std::move(service)));
        return kept;
    }
    bool has(MatchMode mode) const { return m_factories.count(mode) > 0; }
    // The registered screens, for the registrations to add to and the window to open.
    ProgrammeScreens &screens() const { return *m_screens; }
    // The registered certificate kinds, for the registrations to add to and the certificate
    // screens to show.
    CertificateKinds &certificates() const { return *m_certificates; }
    // The programme of `mode`, made for one screen; null when none is registered.
    std::unique_ptr<Programme> create(MatchMode mode, const ProgrammeContext &context) const;

private:
    // Before the factories, so that they go first.
    std::vector<std::shared_ptr<void>> m_kept;
    std::map<MatchMode, Factory> m_factories;
    std::unique_ptr<ProgrammeScreens> m_screens = std::make_unique<ProgrammeScreens>();
    std::unique_ptr<CertificateKinds> m_certificates = std::make_unique<CertificateKinds>();
};
