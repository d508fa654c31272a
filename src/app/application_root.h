#pragma once

#include "data/match_config.h"
#include "shell/app_services.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class AnnouncementService;
class AutomaticBackup;
class CortivaService;
class QtBleCentral;
class StoreFocusSampleWriter;
class SettingsAttemptRecords;
class DatabaseHelper;
class DatabaseMatchStore;
class DatabasePlayerSettingsStore;
class DesktopShareSheet;
class DesktopUrlLauncher;
class ImagePicker;
class PdfSaver;
class PlayerDataService;
class FolderMemory;
class QuickFilePicker;
class ProgrammeRegistry;
class ScreenPartRegistry;
class QQmlEngine;
class QuickSaveLocationChooser;
class QuickShareActionPicker;
class ScreenToPDF;
class SocialMediaShare;
class ScoringScreenStates;
class SettingsService;
class DeviceDetectionService;
class DiscoverySavedTargets;
class HostBattery;
class HostScanNetwork;
class NetworkScanService;
class SavedDeviceRepository;
class OtaService;
class QSettingsShellSettings;
class ShellStates;
class CompetitionDataService;
class RandomSource;
class ShadowMatchService;
class ProgrammeStates;
class ChampionshipSimService;
class RankMeService;
class TXFinalsService;
class CertificateSharing;
class StartupDatabaseAdapter;
class TcpLinkTransportFactory;
class ThemeService;

// The composition root: makes the application's services over the real resources once, installs
// the ones reached through a shared `instance()` accessor, and hands the rest out
// through AppServices. Everything it makes lives until it is destroyed, after the window.
class ApplicationRoot
{
public:
    // `startMatch`: a match the scoring screen opens with at start, in place of the player list.
    // `powerSupplies`: the folder the host's battery is read from in the form of the kernel's
    // power-supply class; the kernel's own (/sys/class/power_supply) when empty.
    // `randomSeed`: the first seed of the random draws (the opponent a duel preselects, a final
    // drawn, virtual and simulated shots); the system's entropy when none, as in the application.
    explicit ApplicationRoot(std::optional<MatchConfig> startMatch = std::nullopt, const QString &powerSupplies = QString(),
                             std::optional<std::uint64_t> randomSeed = std::nullopt);
    ~ApplicationRoot();
    ApplicationRoot(const ApplicationRoot &) = delete;
    ApplicationRoot &operator=(const ApplicationRoot &) = delete;

    // Makes the services that show dialogs in `engine`'s windows: the save dialog behind the PDF
    // save step and the desktop share choice; then registers the programmes and simulations, whose
    // screens use them. Called once the engine exists and before states() and any scoring screen;
    // the engine is to go before this root.
    void attachEngine(QQmlEngine &engine);

    AppServices &services() { return m_services; }
    // The database owner, whose stores the services above carry (for tests that read back what
    // the application stored).
    DatabaseHelper &database() { return *m_database; }
    // The factories of the shell's screen states over these services (the window's `states`).
    ShellStates &states();
    // The save dialog behind the reports' save step (null before attachEngine), for tests that
    // answer it.
    QuickSaveLocationChooser *saveChooser() const { return m_saveChooser.get(); }
    QuickFilePicker *filePicker() const { return m_filePicker.get(); }

private:
    AnnouncementService &announcer();

    std::unique_ptr<QSettingsShellSettings> m_settings;
    // The wrong-PIN counts, in the settings store.
    std::unique_ptr<SettingsAttemptRecords> m_attempts;
    std::unique_ptr<DatabaseHelper> m_database;
    std::unique_ptr<StartupDatabaseAdapter> m_startupDatabase;
    // The automatic player backup: start-up's player data exchange and the match flow's backup.
    std::unique_ptr<AutomaticBackup> m_dataExchange;
    std::unique_ptr<ThemeService> m_theme;
    std::unique_ptr<DeviceDetectionService> m_deviceDetection;
    std::unique_ptr<TcpLinkTransportFactory> m_linkTransports;
    std::unique_ptr<SavedDeviceRepository> m_savedDevices;
    std::unique_ptr<HostScanNetwork> m_scanNetwork;
    std::unique_ptr<NetworkScanService> m_networkScan;
    // The saved targets the scoring screen's auto-connect and recovery read, over the two above.
    std::unique_ptr<DiscoverySavedTargets> m_savedTargets;
    // The firmware update over the shipped manifest and image (resources of the link library).
    std::unique_ptr<OtaService> m_ota;
    std::unique_ptr<AnnouncementService> m_announcer;
    std::unique_ptr<SettingsService> m_settingsService;
    std::unique_ptr<DatabaseMatchStore> m_matchStore;
    std::unique_ptr<DatabasePlayerSettingsStore> m_playerSettingsStore;
    // The host computer's battery, shown in the scoring screen's app bar.
    std::unique_ptr<HostBattery> m_hostBattery;
    // The headband: its Bluetooth LE central, where its samples go, and its one service.
    std::unique_ptr<QtBleCentral> m_bleCentral;
    std::unique_ptr<StoreFocusSampleWriter> m_focusWriter;
    std::unique_ptr<CortivaService> m_headband;
    // The staged programmes' random draws (their virtual shots); they outlive the registry.
    std::unique_ptr<RandomSource> m_programmeDice;
    // The programmes and simulations by mode (the staged programmes' registry keeps their
    // services), one registration each (application_root.cpp).
    std::unique_ptr<ProgrammeRegistry> m_programmes;
    // The parts that join every scoring screen, one registration each (application_root.cpp).
    std::unique_ptr<ScreenPartRegistry> m_screenParts;
    // The developer shot simulator's random draws.
    std::unique_ptr<RandomSource> m_shotDice;
    std::unique_ptr<ScoringScreenStates> m_scoringScreens;
    // The reports' save step and the review's share, over the engine's dialogs.
    std::unique_ptr<QuickSaveLocationChooser> m_saveChooser;
    std::unique_ptr<PdfSaver> m_pdfSaver;
    std::unique_ptr<ScreenToPDF> m_screenToPdf;
    std::unique_ptr<QuickShareActionPicker> m_sharePicker;
    std::unique_ptr<DesktopUrlLauncher> m_urlLauncher;
    std::unique_ptr<DesktopShareSheet> m_shareSheet;
    std::unique_ptr<SocialMediaShare> m_socialShare;
    // Player files: the open and folder dialogs and the service.
    std::unique_ptr<FolderMemory> m_folderMemory;
    std::unique_ptr<QuickFilePicker> m_filePicker;
    // The players' photos: one image through the same open dialog.
    std::unique_ptr<ImagePicker> m_imagePicker;
    std::unique_ptr<PlayerDataService> m_playerData;
    // The match simulations: the random draws, the recorded competitions and their services.
    std::unique_ptr<RandomSource> m_random;
    std::unique_ptr<CompetitionDataService> m_competitionData;
    std::unique_ptr<ShadowMatchService> m_shadowMatch;
    std::unique_ptr<RankMeService> m_rankMe;
    std::unique_ptr<ChampionshipSimService> m_championshipSim;
    std::unique_ptr<TXFinalsService> m_txFinals;
    // How certificates are shared, and the factories of the screens the programmes share.
    std::unique_ptr<CertificateSharing> m_certificateSharing;
    std::unique_ptr<ProgrammeStates> m_programmeStates;
    std::unique_ptr<ShellStates> m_states;
    AppServices m_services;
};
