/*
 * Builds the application's long-lived services, passes each the ones it depends on, and collects
 * raw pointers to them in m_services for the shell. This happens in stages: the constructor makes
 * what needs no QML engine, attachEngine adds the services behind dialogs and fills the programme
 * registry whose address the scoring screens were already given, and states() and announcer() make
 * their objects on first use. The unique_ptr members keep ownership, so declaration order in the
 * header governs construction and, reversed, destruction. The destructor first takes down the
 * screen states and the shared instances by hand.
 */
#include "app/application_root.h"

#include "app/automatic_backup.h"

#include "announce/announcement_service.h"
#include "connection/connection_part.h"
#include "connection/discovery_saved_targets.h"
#include "core/clock.h"
#include "core/random_source.h"
#include "core/random_source.h"
#include "core/random_source.h"
#include "data/attempt_records.h"
#include "data/database_helper.h"
#include "data/settings_service.h"
#include "discovery/host_scan_network.h"
#include "discovery/network_scan_service.h"
#include "discovery/saved_device_repository.h"
#include "exchange/player_data_service.h"
#include "focus/cortiva_service.h"
#include "focus/focus_sample_writer.h"
#include "focus/headband_part.h"
#include "focus/qt_ble_central.h"
#include "link/device_detection_service.h"
#include "link/ota_service.h"
#include "link/tcp_link_transport.h"
#include "maintenance/operator_tools.h"
#include "match/match_store.h"
#include "match/player_backup.h"
#include "platform/desktop_share_sheet.h"
#include "platform/haptic_feedback.h"
#include "platform/host_battery.h"
#include "platform/qt_speech_engine.h"
#include "platform/url_launcher.h"
#include "platform/user_folders.h"
#include "platform_quick/quick_file_picker.h"
#include "platform_quick/quick_save_location_chooser.h"
#include "platform_quick/quick_share_action_picker.h"
#include "players/image_picker.h"
#include "programmes/rediz_id/catch_me_programme.h"
#include "programmes/shared/certificate_sharing.h"
#include "programmes/shared/programme_states.h"
#include "programmes/tx_spread/tx_spread_programme.h"
#include "programmes/tx_trainer/tx_trainer_programme.h"
#include "programmes/tx_trainer/tx_trainer_service.h"
#include "reports/pdf_saver.h"
#include "review/screen_to_pdf.h"
#include "review/social_media_share.h"
#include "scoring_screen/player_settings_store.h"
#include "scoring_screen/programme_registry.h"
#include "scoring_screen/scoring_screen_states.h"
#include "scoring_screen/screen_part.h"
#include "shell/shell_states.h"
#include "shell/startup_database_adapter.h"
#include "shell/startup_services.h"
#include "simulations/championship_sim/championship_sim_programme.h"
#include "simulations/championship_sim/championship_sim_service.h"
#include "simulations/rank_me/rank_me_programme.h"
#include "simulations/rank_me/rank_me_service.h"
#include "simulations/shadow_match/shadow_match_programme.h"
#include "simulations/shadow_match/shadow_match_service.h"
#include "simulations/shared/competition_data_service.h"
#include "simulations/shared/simulation_screens.h"
#include "simulations/tx_finals/tx_finals_programme.h"
#include "simulations/tx_finals/tx_finals_service.h"
#include "ui/shell_settings.h"
#include "ui/theme_service.h"

#include <QGuiApplication>

namespace {

// A player's photo: one image file through the open dialog, with its keyboard.
class ImageFilePicker final : public ImagePicker
{
public:
    explicit ImageFilePicker(QuickFilePicker &files) : m_files(files) {}
    // Hands back pickFile's task as it is, without awaiting it, so whatever that task yields,
    // nullopt included, reaches the caller unchanged.
    QCoro::Task<std::optional<QString>> pickImage() override
    {
        return m_files.pickFile(QStringLiteral("Select Image"), QString(),
                                {QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"), QStringLiteral("All files (*)")});
    }

private:
    // Borrowed: m_filePicker is declared before m_imagePicker in ApplicationRoot, so it is
    // destroyed after it.
    QuickFilePicker &m_files;
};

// The file dialogs' last folder, in the settings store.
class SettingsFolderMemory final : public FolderMemory
{
public:
    // Each call goes through a short-lived SettingsService, so this object holds no folder of its
    // own that could go stale.
    QString lastFolder() const override { return SettingsService().getFilePickerFolder(); }
    void rememberFolder(const QString &folder) override { SettingsService().setFilePickerFolder(folder); }
};

// The random draws of one purpose: seeded from `seed` plus the purpose's number when a seed was
// given, else from the system's entropy.
std::unique_ptr<RandomSource> randomDraws(std::optional<std::uint64_t> seed, std::uint64_t purpose)
{
    // The purpose keeps the streams apart under one seed: seed 100 gives 100 to the shot simulator
    // (0), 101 to the simulations (1) and 102 to the staged programmes (2). Reusing a number would
    // make two streams draw the same sequence. Without a seed the purpose has no effect.
    return std::make_unique<RandomSource>(seed ? RandomSource(*seed + purpose) : RandomSource::fromEntropy());
}

} // namespace

// Members are initialized in the order the header declares them, not the order written here, so
// each one dereferenced below must be declared before its user. m_networkScan needs m_scanNetwork,
// m_linkTransports and m_savedDevices; m_savedTargets needs m_networkScan; m_headband needs
// m_bleCentral and m_focusWriter; m_competitionData needs m_random. Moving one of these
// declarations can make an initializer dereference a pointer that is not yet set.
ApplicationRoot::ApplicationRoot(std::optional<MatchConfig> startMatch, const QString &powerSupplies, std::optional<std::uint64_t> randomSeed)
    : m_settings(std::make_unique<QSettingsShellSettings>()),
      m_attempts(std::make_unique<SettingsAttemptRecords>()),
      m_database(std::make_unique<DatabaseHelper>()),
      m_startupDatabase(std::make_unique<StartupDatabaseAdapter>(m_database->checks(), m_database->players())),
      m_theme(std::make_unique<ThemeService>(m_settings.get())),
      m_deviceDetection(std::make_unique<DeviceDetectionService>()),
      m_linkTransports(std::make_unique<TcpLinkTransportFactory>()),
      m_savedDevices(std::make_unique<SavedDeviceRepository>(m_database->savedDevices(), Clock::instance())),
      m_scanNetwork(std::make_unique<HostScanNetwork>()),
      m_networkScan(std::make_unique<NetworkScanService>(*m_scanNetwork, *m_linkTransports, m_savedDevices.get(),
                                                         Clock::instance())),
      m_savedTargets(std::make_unique<DiscoverySavedTargets>(*m_savedDevices, *m_networkScan, Clock::instance())),
      m_ota(std::make_unique<OtaService>(OtaService::applicationFirmwareFolder())),
      m_settingsService(std::make_unique<SettingsService>()),
      m_matchStore(std::make_unique<DatabaseMatchStore>(m_database->sessions())),
      m_playerSettingsStore(std::make_unique<DatabasePlayerSettingsStore>(m_database->players())),
      m_hostBattery(powerSupplies.isEmpty() ? std::make_unique<LinuxHostBattery>() : std::make_unique<LinuxHostBattery>(powerSupplies)),
      m_bleCentral(std::make_unique<QtBleCentral>()),
      m_focusWriter(std::make_unique<StoreFocusSampleWriter>(m_database->focus())),
      m_headband(std::make_unique<CortivaService>(*m_bleCentral, *m_focusWriter, Clock::instance())),
      m_programmeDice(randomDraws(randomSeed, 2)),
      m_programmes(std::make_unique<ProgrammeRegistry>()),
      m_screenParts(std::make_unique<ScreenPartRegistry>()),
      m_shotDice(randomDraws(randomSeed, 0)),
      m_random(randomDraws(randomSeed, 1)),
      m_competitionData(std::make_unique<CompetitionDataService>(*m_random)),
      m_shadowMatch(std::make_unique<ShadowMatchService>()),
      m_rankMe(std::make_unique<RankMeService>()),
      m_championshipSim(std::make_unique<ChampionshipSimService>()),
      m_txFinals(std::make_unique<TXFinalsService>())
{
    // The programmes and simulations register in attachEngine: their screens share certificates
    // and save reports through the engine's dialogs.
    // The parts that join every scoring screen (the headband, the operator tools, the connection
    // wing) register here, each with one line: m_screenParts->add(...).
    m_screenParts->add([this] { return std::make_unique<HeadbandPart>(*m_headband, [this]() -> AnnouncementService & { return announcer(); }, Clock::instance()); });
    // The lambda reads the members when it is called, not when it is added. It captures `this`,
    // which stays valid because the root can be neither copied nor moved.
    m_screenParts->add([this] {
        return std::make_unique<OperatorToolsPart>(OperatorToolsServices{
            .settings = m_settingsService.get(), .ota = m_ota.get(), .clock = &Clock::instance(),
            .attempts = m_attempts.get(), .dice = m_shotDice.get(), .exitApplication = [] { QGuiApplication::quit(); }});
    });
    // The saved devices and the network scan are the same objects m_services carries, so the shell
    // and the scoring screens work on shared state.
    m_screenParts->add([this] { return std::make_unique<ConnectionPart>(ConnectionServices{.transports = m_linkTransports.get(), .settings = m_settingsService.get(), .savedDevices = m_savedDevices.get(), .networkScan = m_networkScan.get()}); });

    // Made in the body because m_dataExchange is declared ahead of m_settingsService: in the
    // initializer list its turn would come before the settings service existed. It must also
    // precede the scoring screens and m_services, which take its address.
    m_dataExchange = std::make_unique<AutomaticBackup>(*m_database, *m_settingsService, Clock::instance());

    // Every scoring screen's services, the one way they reach the screen and, through it, its
    // objects; the headband joins as its part above.
    m_scoringScreens = std::make_unique<ScoringScreenStates>(
        HomeScreenState::Services{
            .store = m_matchStore.get(),
            .transports = m_linkTransports.get(),
            // Started whenever the application goes to the background.
            .backup = m_dataExchange.get(),
            .detection = m_deviceDetection.get(),
            .settings = m_settingsService.get(),
            .playerStore = m_playerSettingsStore.get(),
            .savedTargets = m_savedTargets.get(),
            // A desktop has nothing to feel.
            .haptics = &HapticFeedback::none(),
            .autoConnect = true,
            .theme = m_theme.get(),
            .battery = m_hostBattery.get(),
            .programmes = m_programmes.get(),
            .parts = m_screenParts.get(),
        },
        [this]() -> AnnouncementService & { return announcer(); },
        // The exit confirmation ends the application once the session is saved.
        [] { QCoreApplication::quit(); }, std::move(startMatch));

    // AnnouncementService is absent here because announcer() installs it when it makes it;
    // installing it now would start the speech engine with the application.
    ThemeService::setInstance(m_theme.get());
    DeviceDetectionService::setInstance(m_deviceDetection.get());
    OtaService::setInstance(m_ota.get());

    // Assigns the whole struct, so a field set earlier would be lost. The pointers are borrowed
    // from the members above. The fields for PDF saving, screen capture, sharing, photos, player
    // data and programme screens are not named here; attachEngine sets them. `settings` is the
    // shell's m_settings, whereas the scoring screens get m_settingsService.
    m_services = AppServices{
        .clock = &Clock::instance(),
        .settings = m_settings.get(),
        .players = &m_database->players(),
        .sessions = &m_database->sessions(),
        .focus = &m_database->focus(),
        .startupDatabase = m_startupDatabase.get(),
        .dataExchange = m_dataExchange.get(),
        .theme = m_theme.get(),
        .announcer = [this]() -> AnnouncementService & { return announcer(); },
        .deviceDetection = m_deviceDetection.get(),
        .linkTransports = m_linkTransports.get(),
        .networkScan = m_networkScan.get(),
        .savedDevices = m_savedDevices.get(),
        .scoringScreens = m_scoringScreens.get(),
        .attempts = m_attempts.get(),
    };
}

ApplicationRoot::~ApplicationRoot()
{
    // The states go first: they refer to the services below.
    m_states.reset();
    m_programmeStates.reset();
    // Declared ahead of the dialog and simulation services, so without this reset the scoring
    // screens would be destroyed after them.
    m_scoringScreens.reset();
    // Cleared while the objects still exist, so no shared pointer is left on one that the member
    // destruction after this body frees.
    AnnouncementService::setInstance(nullptr);
    OtaService::setInstance(nullptr);
    DeviceDetectionService::setInstance(nullptr);
    ThemeService::setInstance(nullptr);
}

// The order follows the dependencies: the save chooser before the PDF saver, the share picker and
// URL launcher before the share sheet, and the sheet before social sharing, player data and
// certificates. Run it once: a second call would replace objects that others already refer to and
// register every programme again.
void ApplicationRoot::attachEngine(QQmlEngine &engine)
{
    m_saveChooser = std::make_unique<QuickSaveLocationChooser>(engine);
    m_pdfSaver = std::make_unique<PdfSaver>(*m_saveChooser);
    // The private folder of shared files is made once a file is shared (none is left by a run that
    // shared nothing); where it cannot be had, that share says so.
    m_screenToPdf = std::make_unique<ScreenToPDF>(Clock::instance(), [] { return ensurePrivateTempFolder(); });
    m_sharePicker = std::make_unique<QuickShareActionPicker>(engine);
    m_urlLauncher = std::make_unique<DesktopUrlLauncher>();
    // clipboard() needs the QGuiApplication to exist already.
    m_shareSheet = std::make_unique<DesktopShareSheet>(*m_sharePicker, *m_urlLauncher, QGuiApplication::clipboard());
    m_socialShare = std::make_unique<SocialMediaShare>(*m_shareSheet);
    m_services.pdfSaver = m_pdfSaver.get();
    m_services.screenToPdf = m_screenToPdf.get();
    m_services.socialShare = m_socialShare.get();
    m_folderMemory = std::make_unique<SettingsFolderMemory>();
    // One picker serves both the photos and the player files, so the two share the remembered
    // folder.
    m_filePicker = std::make_unique<QuickFilePicker>(engine, *m_folderMemory);
    m_imagePicker = std::make_unique<ImageFilePicker>(*m_filePicker);
    m_services.imagePicker = m_imagePicker.get();
    m_playerData = std::make_unique<PlayerDataService>(PlayerDataService::Services{
        .players = m_database->players(),
        .sessions = m_database->sessions(),
        .imports = m_database->imports(),
        .saveDialog = *m_saveChooser,
        .filePicker = *m_filePicker,
        .shareSheet = m_shareSheet.get(),
        .clock = Clock::instance(),
    });
    m_services.playerData = m_playerData.get();
    m_certificateSharing = std::make_unique<CertificateSharing>(*m_shareSheet, [] { return ensurePrivateTempFolder(); });
    m_programmeStates = std::make_unique<ProgrammeStates>(*m_certificateSharing, m_programmes->certificates());
    m_services.programmes = m_programmeStates.get();

    // The programmes and simulations, each registered for its mode with the screens it brings
    // (opened by name from the academy and from the scoring screen), one line each.
    const SimulationScreenServices simulationScreens{*m_competitionData, *m_random, *m_pdfSaver, Clock::instance()};
    // simulationScreens is a local that ends with this call, so a registration must not keep its
    // address; what it refers to lives on in the root's members. Its m_random also feeds
    // m_competitionData, so under a fixed seed an extra draw in one shifts the later draws of the
    // other.
    addShadowMatchProgramme(*m_programmes, *m_shadowMatch, &simulationScreens);
    addTXFinalsProgramme(*m_programmes, *m_txFinals, &simulationScreens);
    addRankMeProgramme(*m_programmes, *m_competitionData, *m_rankMe, &simulationScreens);
    addChampionshipSimProgramme(*m_programmes, *m_competitionData, *m_championshipSim, &simulationScreens);
    addTXSpreadProgramme(*m_programmes, m_database->programmes());
    // Takes m_programmeDice rather than m_random, so its draws do not disturb the simulations'
    // sequence.
    addCatchMeProgramme(*m_programmes, m_database->programmes(), *m_programmeDice);
    addTXTrainerProgramme(*m_programmes, m_database->programmes(), m_certificateSharing.get());
}

// Call it after attachEngine, which still fills six fields of m_services, the argument used here.
// Later calls return the same object until the destructor resets it.
ShellStates &ApplicationRoot::states()
{
    // Made on first use, so it takes the support contact loaded after construction.
    if (!m_states)
        m_states = std::make_unique<ShellStates>(m_services);
    return *m_states;
}

AnnouncementService &ApplicationRoot::announcer()
{
    // The application's one announcer: made on first use, with the platform's speech engine.
    if (!m_announcer) {
        // Built before setInstance, so the shared accessor is never given an unfinished object.
        // The screens hold a callback to this method instead of a reference, which delays the
        // speech engine until something asks for the announcer.
        m_announcer = std::make_unique<AnnouncementService>(std::make_unique<QtSpeechEngine>());
        AnnouncementService::setInstance(m_announcer.get());
    }
    return *m_announcer;
}
