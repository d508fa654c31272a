// The audit of every view, through the application as main() starts it. The views are found in the
// QML sources on each run (view_catalogue): every one is opened by a row of the table below, or is
// named in `kNotOpened` with the reason, else the audit fails, so a new view cannot be forgotten.
//
// Each row opens its views with representative data (the worst case where data varies: a long
// target name), by the keyboard where the road to them is the keyboard's, and audits them in both
// themes at a phone's, a small laptop's, a desktop's and a TV's size: no text under WCAG AA, on its
// real ground and in each control's focused look, none cut or running out of its box, nothing
// drawn over another, every control that takes a click reached by Tab with a visible mark
// (screen_audit). A row whose popup is opened from a control then answers it by the keyboard
// (Escape; Return where its default button is harmless) and checks that the focus comes back
// visibly to that control.

#include "../analysis/focus_fixtures.h"
#include "../review/review_fixtures.h"
#include "../scoring_screen/series_25m_road.h"
#include "fake_shot_series.h"
#include "fake_target.h"
#include "firmware_release.h"
#include "quick_view_support.h"
#include "running_application.h"
#include "screen_audit.h"
#include "view_catalogue.h"
#include "wait.h"

#include "scoring_screen/link_supervision.h"
#include "connection/connection_controls.h"
#include "core/clock.h"
#include "core/pending_work.h"
#include "core/random_source.h"
#include "data/database_helper.h"
#include "discovery/saved_device_repository.h"
#include "data/player_event.h"
#include "data/settings_service.h"
#include "match/finals_controller.h"
#include "match/match_flow.h"
#include "scoring_screen/finals_and_three_positions.h"
#include "programmes/tx_spread/tx_spread_records.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/message_log.h"
#include "scoring_screen/programme_modes.h"
#include "events_25m/events_25m.h"
#include "platform_quick/quick_file_picker.h"
#include "platform_quick/quick_save_location_chooser.h"
#include "scoring_screen/scoring_screen_states.h"
#include "scoring_screen/screen_views.h"
#include "simulations/shadow_match/shadow_match_setup_state.h"
#include "simulations/shared/competition_data_service.h"
#include "simulations/tx_finals/tx_finals_live.h"
#include "ui/app_error_boundary.h"
#include "ui/theme_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QKeySequence>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

using namespace quick_view;

namespace {

enum class Screen {
    StartupError,
    SafetyGuidelines,
    PlayerList,
    AddPlayerDialog,
    AddPlayerEvents,
    DobCalendar,
    PinDialog,
    SecuritySettings,
    PlayerProfile,
    ProfileAddEvent,
    MatchSelector,
    SessionList,
    ReviewOverview,
    ReviewSeries,
    ReviewAnalysis,
    ReviewTargetAnalysis,
    AnalysisDashboard,
    DateRangePicker,
    AcademyHub,
    Help,
    AcademyModule,
    Scoring,
    ScoringPopup,
    ReviewSheetEntry,
    OperatorCode,
    ScoringBarsHidden,
    ExitDialog,
    ReviewOptionsSheet,
    SystemSheet,
    LedSheet,
    PaperSheet,
    FirmwarePanel,
    Console,
    SelectorPopup,
    ReviewPopup,
    EventPicker,
    DropdownPopup,
    AdminPanel,
    SelectionMerge,
    ProfileMerge,
    ScoringFromSelector,
    ProfileUpgrade,
    PlayerReviewSheetEntry,
    CalibrationWizard,
    ReviewFocus,
    Simulator,
    SimulationResult,
    TXFinalsResult,
    ConnectionAccess,
    ConnectionSettings,
    WrongTarget,
    ConnectionNotice,
    DefaultTargetPicker,
    Troubleshooting,
    BatteryCritical,
    ReportSavedNotice,
    PositionPrompt,
    PositionPromptPopup,
    PositionPromptAnswered,
    Start25mPopup,
    Start25mFinalPopup,
    StageTransition25m,
    EarnedCertificate,
    MatchComplete,
    MatchCertificate,
    TXTrainerResult,
    TXTrainerSighter,
    FocusHistory,
    SystemConfirmation,
    SystemAdminDialog,
    FirmwareConfirmation,
    PlayerListPopup,
    ProfilePopup,
    PlayerDelete,
    SessionDelete,
    ProfilePinPopup,
    ProfileContact,
    ProfilePhoto,
    SavedDeviceStep,
    CsvSaved,
    FinalsStandings,
    AnalysisSessions,
    CalibrationPopup,
    ConsoleMenu,
    ExportFolder,
    ImportFiles,
    ProfileFromSelector,
    CalibrationShooting,
    AddPlayerRefused,
    CalibrationMarking,
    CalibrationReview,
    DropdownWifi,
    TXFinalsPreview,
    MatchSelectorChosen,
    DropdownEmpty,
    DefaultTargetPopup,
};

struct Row
{
    const char *name;
    Screen screen;
    // The view types (QML file names) the row shows, space-separated: each must be shown once it
    // opened them.
    const char *views;
    // The control that opens the row's popup by the keyboard, and that popup's objectName (for a
    // page the review options sheet opens: its entry, and the page's screen).
    const char *opener = nullptr;
    const char *popup = nullptr;
    // The academy module's key, for a row of one.
    const char *module = nullptr;
    // Return on the popup as it opens presses its default button, which closes it and harms
    // nothing (a cancel, a confirmation of what the test has no use for afterwards).
    bool returnCloses = false;
    // The theme cannot be switched (the settings that hold it cannot be written): audited in the
    // theme the application starts in.
    bool startingThemeOnly = false;
    // The key on the opener that opens the popup again (a saved target's options: the menu key,
    // as Return connects to it).
    Qt::Key openKey = Qt::Key_Return;
    // Where the focus goes back when not to the opener: an entry of a menu that closes as the
    // entry acts is gone with the menu, and the focus goes back to the control that opened the
    // menu (`backTo`), where Return opens the menu (`backToMenu`) again on the way to the entry.
    const char *backTo = nullptr;
    const char *backToMenu = nullptr;
};

void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

const Row kRows[] = {
    {"StartupError", Screen::StartupError, "StartupErrorPage", nullptr, nullptr, nullptr, false, true},
    {"SafetyGuidelines", Screen::SafetyGuidelines, "Main SafetyGuidelinesPage SafetyGuidelinesScreen"},
    {"PlayerList", Screen::PlayerList, "PlayerListPage PlayerManagementScreen"},
    {"AddPlayerDialog", Screen::AddPlayerDialog, "AddPlayerDialog", "addPlayerButton", "addPlayerDialog"},
    {"AddPlayerEvents", Screen::AddPlayerEvents, "AddPlayerDialog", "addPlayerButton", "addPlayerDialog"},
    {"DobCalendar", Screen::DobCalendar, "DobCalendarDialog LightDialog", "dobField", "dobCalendar", nullptr, true},
    {"PinDialog", Screen::PinDialog, "PinDialog", "playerCard_Anna Berg", "pinDialog"},
    {"SecuritySettings", Screen::SecuritySettings, "SecuritySettingsPage SecuritySettingsScreen"},
    {"PlayerProfile", Screen::PlayerProfile, "PlayerProfilePage PlayerProfileScreen"},
    {"ProfileAddEvent", Screen::ProfileAddEvent, "PlayerProfileScreen", "addEventButton", "addEventDialog"},
    {"MatchSelector", Screen::MatchSelector, "MatchSelectorPage MatchSelectorScreen"},
    {"SessionList", Screen::SessionList, "SessionListPage SessionResumeScreen"},
    {"ReviewOverview", Screen::ReviewOverview, "SessionReviewScreen OverviewPage"},
    {"ReviewTargetAnalysis", Screen::ReviewTargetAnalysis, "TargetAnalysisPage"},
    {"ReviewSeries", Screen::ReviewSeries, "SeriesPage"},
    {"ReviewAnalysis", Screen::ReviewAnalysis, "AnalysisPage"},
    {"AnalysisDashboard", Screen::AnalysisDashboard, "AnalysisDashboardPage AnalysisDashboardScreen"},
    {"DateRangePicker", Screen::DateRangePicker, "DateRangePickerDialog", "timeChip3", "dateRangePicker"},
    {"AcademyHub", Screen::AcademyHub, "AcademyHubPage AcademyHubScreen"},
    {"Help", Screen::Help, "HelpPage HelpScreen"},
    {"TXTrainer", Screen::AcademyModule, "TXTrainerScreen", nullptr, nullptr, "txTrainer"},
    {"TXSpread", Screen::AcademyModule, "TXSpreadScreen ProgrammeStageFrame", nullptr, nullptr, "txSpread"},
    {"CatchMe", Screen::AcademyModule, "CatchMeScreen", nullptr, nullptr, "catchMe"},
    {"ShadowMatchSetup", Screen::AcademyModule, "ShadowMatchSetupScreen", nullptr, nullptr, "shadowMatch"},
    {"ChampionshipSim", Screen::AcademyModule, "ChampionshipSimScreen ChoiceSetupView", nullptr, nullptr, "championshipSim"},
    {"RankMeSetup", Screen::AcademyModule, "RankMeSetupScreen", nullptr, nullptr, "rankMe"},
    {"TXFinalsSetup", Screen::AcademyModule, "TXFinalsSetupScreen", nullptr, nullptr, "txFinals"},
    {"Scoring", Screen::Scoring, "StartMatchPage HomeScreen"},
    {"ScoringBarsHidden", Screen::ScoringBarsHidden, "HomeScreen"},
    {"ExitDialog", Screen::ExitDialog, "ExitConfirmationDialog", "exitButton", "exitDialog", nullptr, true},
    {"ReviewOptionsSheet", Screen::ReviewOptionsSheet, "ReviewOptionsSheet", "reviewTool", "reviewOptionsSheet"},
    {"SystemSheet", Screen::SystemSheet, "SystemSheet", "systemTool", "systemSheet"},
    {"LedSheet", Screen::LedSheet, "LedSheet", "ledTool", "ledSheet"},
    {"PaperSheet", Screen::PaperSheet, "PaperSheet", "paperTool", "paperSheet"},
    {"FirmwarePanel", Screen::FirmwarePanel, "SystemSheet"},
    {"TrainingControls", Screen::ScoringPopup, "TrainingControlsModal", "trainingTool", "trainingControlsModal"},
    {"ResetMatch", Screen::ScoringPopup, "ResetMatchDialog", "resetButton", "resetDialog", nullptr, true},
    {"ChangeMode", Screen::ScoringPopup, "ChangeModeDialog", "modeButton", "changeModeDialog"},
    {"ConnectionQuickMenu", Screen::ScoringPopup, "ConnectionQuickMenu", "targetStatusBox", "connectionQuickMenu"},
    {"ConnectionDropdown", Screen::ScoringPopup, "ConnectionDropdown", "connectionBadgeFrame", "connectionDropdown"},
    {"CortivaScan", Screen::ScoringPopup, "CortivaScanDialog", "cortivaBadge", "cortivaScanDialog"},
    {"RunningMatchReview", Screen::ReviewSheetEntry, "RunningMatchReviewPage SessionReviewScreen", "currentSessionEntry", "sessionReviewScreen"},
    {"OperatorCode", Screen::OperatorCode, "OperatorCodeDialog"},
    {"Console", Screen::Console, "CommandConsole"},
    {"ContactInfo", Screen::SelectorPopup, "ContactInfoDialog", "logoBlock", "contactInfoDialog"},
    {"Contact", Screen::ScoringPopup, "ContactDialog", "appBarLogoArea", "contactDialog"},
    {"Share", Screen::ReviewPopup, "ShareDialog", "shareReportButton", "shareDialog"},
    {"EventPicker", Screen::EventPicker, "EventPickerSheet"},
    {"SavedDeviceOptions", Screen::DropdownPopup, "SavedDeviceOptionsSheet", "savedDevice0", "savedDeviceOptions", nullptr, false, false, Qt::Key_Menu},
    {"Scan", Screen::DropdownPopup, "ScanDialog", "dropdownScan", "scanDialog", nullptr, false, false, Qt::Key_Return, "connectionBadgeFrame", "connectionDropdown"},
    {"AdminPanel", Screen::AdminPanel, "AdminPanel"},
    {"SelectionMerge", Screen::SelectionMerge, "SelectionMergePage ProfileMergeScreen"},
    {"ProfileMerge", Screen::ProfileMerge, "ProfileMergePage ProfileMergeScreen"},
    {"ScoringAnalysis", Screen::PlayerReviewSheetEntry, "ScoringAnalysisPage AnalysisDashboardScreen", "performanceHistoryEntry", "analysisDashboard"},
    {"ScoringFromSelector", Screen::ScoringFromSelector, "ScoringScreenPage HomeScreen"},
    {"ProfileUpgrade", Screen::ProfileUpgrade, "ProfileUpgradePage ProfileUpgradeScreen"},
    {"CalibrationWizard", Screen::CalibrationWizard, "CalibrationWizardPage CalibrationWizardScreen"},
    {"FocusAnalysisPromo", Screen::ReviewFocus, "FocusAnalysisScreen FocusPromoPage"},
    {"Simulator", Screen::Simulator, "SimulatorSheet"},
    {"ShadowMatchResult", Screen::SimulationResult, "ShadowMatchResultScreen", nullptr, nullptr, "shadowMatch"},
    {"RankMeResult", Screen::SimulationResult, "RankMeResultScreen RankingResultView", nullptr, nullptr, "rankMe"},
    {"ChampionshipResult", Screen::SimulationResult, "ChampionshipResultScreen RankingResultView", nullptr, nullptr, "championshipSim"},
    {"TXFinalsResult", Screen::TXFinalsResult, "TXFinalsResultScreen", nullptr, nullptr, "txFinals"},
    {"ConnectionAccess", Screen::ConnectionAccess, "ConnectionAccessDialog", "targetStatusBox", "connectionAccessDialog"},
    {"ConnectionSettings", Screen::ConnectionSettings, "ConnectionSettingsDialog", "targetStatusBox", "connectionSettingsDialog"},
    {"WrongTarget", Screen::WrongTarget, "WrongTargetPrompt"},
    {"ConnectionNotice", Screen::ConnectionNotice, "ConnectionNotice"},
    {"DefaultTargetPicker", Screen::DefaultTargetPicker, "DefaultTargetPickerDialog"},
    {"Troubleshooting", Screen::Troubleshooting, "TroubleshootingDialog LightDialog"},
    {"BatteryCritical", Screen::BatteryCritical, "BatteryCriticalDialog"},
    {"ReportSavedNotice", Screen::ReportSavedNotice, "ReviewNotice Notice"},
    {"PositionSightingPrompt", Screen::PositionPrompt, "PositionSightingPrompt HomeScreen"},
    {"SkipSighting", Screen::PositionPromptPopup, "SkipSightingDialog", "skipSightingButton", "skipSightingDialog", nullptr, true},
    {"ThreePositionsStartMatch", Screen::PositionPromptAnswered, "HomeScreen"},
    {"StartDialog25m", Screen::Start25mPopup, "StartDialog25m", "start25mButton", "startDialog25m"},
    {"StartDialog25mFinal", Screen::Start25mFinalPopup, "StartDialog25m", "start25mButton", "startDialog25m"},
    {"StageTransition25m", Screen::StageTransition25m, "StageTransitionDialog25m"},
    {"EarnedCertificate", Screen::EarnedCertificate, "EarnedCertificatePage CertificateScreen"},
    {"MatchComplete", Screen::MatchComplete, "HomeScreen"},
    {"MatchCertificate", Screen::MatchCertificate, "MatchCertificatePage MatchCertificateScreen"},
    {"TXTrainerResult", Screen::TXTrainerResult, "TXTrainerResultDialog"},
    {"TXTrainerSighter", Screen::TXTrainerSighter, "TXTrainerSighterDialog", "skipPhaseButton", "txTrainerSighterDialog", nullptr, true,
     false, Qt::Key_Back},
    {"FocusHistory", Screen::FocusHistory, "FocusHistoryScreen"},
    // The system sheet's questions, each opened from its button; the admin ones past the password.
    {"RestartTarget", Screen::SystemConfirmation, "SystemSheet", "system_Restart Target", "systemConfirmation", nullptr, true},
    {"ShutdownMachine", Screen::SystemConfirmation, "SystemSheet", "system_Shutdown Machine", "systemConfirmation", nullptr, true},
    {"StartUpdate", Screen::FirmwareConfirmation, "SystemSheet", "updateFirmware", "firmwareConfirmation", nullptr, true},
    {"SetTargetName", Screen::SystemAdminDialog, "SystemSheet", "system_Set Target Name"},
    {"FactoryReset", Screen::SystemAdminDialog, "SystemSheet", "system_Factory Reset"},
    {"SetTargetNameSent", Screen::SystemAdminDialog, "SystemSheet", "system_Set Target Name", "nameSentDialog"},
    {"FactoryResetSent", Screen::SystemAdminDialog, "SystemSheet", "system_Factory Reset", "resetSentDialog"},
    {"PlayerListExit", Screen::PlayerListPopup, "PlayerManagementScreen", "exitAppButton", "exitDialog", nullptr, true},
    {"ProfileExit", Screen::ProfilePopup, "PlayerProfileScreen", "profileExitButton", "profileExitDialog", nullptr, true},
    // The questions before a delete, each opened on Cancel from its card (a player's past the PIN).
    {"PlayerDelete", Screen::PlayerDelete, "PlayerManagementScreen", "deletePlayerButton", "deleteDialog", nullptr, true},
    {"SessionDelete", Screen::SessionDelete, "SessionResumeScreen", "deleteSessionButton", "confirmDialog", nullptr, true},
    {"PlayerOptions", Screen::SelectorPopup, "MatchSelectorScreen", "playerChip", "playerOptionsDialog"},
    {"ChangePin", Screen::ProfilePinPopup, "PlayerProfileScreen", "changePinButton", "changePinDialog"},
    {"ContactEdit", Screen::ProfileContact, "PlayerProfileScreen", "addContactButton", "contactDialog"},
    {"PhotoConfirm", Screen::ProfilePhoto, "PlayerProfileScreen", "profilePhotoButton", "photoConfirmDialog"},
    {"PhotoPicker", Screen::ProfilePhoto, "PlayerProfileScreen", "changePhotoButton", "photoPickerDialog", nullptr, false, false,
     Qt::Key_Return, "profilePhotoButton"},
    // A saved target's options answered by their entry: the step takes the sheet's place, and
    // the focus goes back to the target's row.
    {"DeleteDevice", Screen::SavedDeviceStep, "SavedDeviceOptionsSheet", "optionsDelete", "deleteDeviceConfirm", nullptr, true, false,
     Qt::Key_Return, "savedDevice0"},
    {"CsvSaved", Screen::CsvSaved, "SessionReviewScreen", "exportCsvButton", "csvSavedDialog", nullptr, true},
    {"AnnouncementMenu", Screen::ScoringPopup, "HomeScreen", "announcementControls", "announcementMenu"},
    {"TXFinalsStandings", Screen::FinalsStandings, "HomeScreen"},
    {"AnalysisSessions", Screen::AnalysisSessions, "AnalysisDashboardScreen", "showAllSessions", "sessionsSheet"},
    {"ResetCalibration", Screen::CalibrationPopup, "CalibrationWizardScreen", "resetFactoryButton", "resetCalibrationDialog", nullptr, true},
    {"CalibrationDisconnect", Screen::CalibrationPopup, "CalibrationWizardScreen"},
    {"ConfirmMarkings", Screen::CalibrationPopup, "CalibrationWizardScreen", "confirmMarkingsButton", "confirmMarkingsDialog"},
    {"ConsoleMenu", Screen::ConsoleMenu, "CommandConsole LegibleMenu", "consoleMenuButton", "consoleMenu"},
    // The folder chooser of Export Selected.
    {"ExportFolder", Screen::ExportFolder, "PlayerManagementScreen FilePickerDialog LightDialog"},
    // Import Players' file dialog over a Downloads folder of many player files, some named at length.
    {"ImportFiles", Screen::ImportFiles, "PlayerManagementScreen FilePickerDialog LightDialog", "importPlayersButton", "filePickerDialog"},
    // The profile by the selector's player options, "View Profile": it opens on a control, marked.
    {"ProfileFromSelector", Screen::ProfileFromSelector, "PlayerProfilePage PlayerProfileScreen"},
    // The calibration's second step, the five shots awaited.
    {"CalibrationShooting", Screen::CalibrationShooting, "CalibrationWizardScreen"},
    // "Add Player" refused with fields in error: the first of them in view, with the keyboard.
    {"AddPlayerRefused", Screen::AddPlayerRefused, "AddPlayerDialog", "addPlayerButton", "addPlayerDialog"},
    // The calibration's third step, the first of the five holes still to mark.
    {"CalibrationMarking", Screen::CalibrationMarking, "CalibrationWizardScreen"},
    // Its fourth, the corrections the five marks give.
    {"CalibrationReview", Screen::CalibrationReview, "CalibrationWizardScreen"},
    // The connection dropdown's WiFi set-up unfolded, its fields empty: their hints show.
    {"ConnectionDropdownWifi", Screen::DropdownWifi, "ConnectionDropdown", "connectionBadgeFrame", "connectionDropdown"},
    // VO Doridu's finalists of the first final, on ENTER FINALS.
    {"TXFinalsPreview", Screen::TXFinalsPreview, "TXFinalsSetupScreen", nullptr, nullptr, "txFinals"},
    // A match card chosen by Space: "Start Match" and "Load Sessions" below the cards.
    {"MatchSelectorChosen", Screen::MatchSelectorChosen, "MatchSelectorScreen"},
    // The connection dropdown with no target connected and no scan yet: its list says so.
    {"ConnectionDropdownEmpty", Screen::DropdownEmpty, "ConnectionDropdown", "connectionBadgeFrame", "connectionDropdown"},
    // The connected target made the default: its options sheet marks it.
    {"SavedDeviceOptionsDefault", Screen::DefaultTargetPopup, "SavedDeviceOptionsSheet", "savedDevice0", "savedDeviceOptions", nullptr, false,
     false, Qt::Key_Menu},
};

// The views the audit does not open, each with the reason. Reviewed with every change: a view goes
// here only when no road the audit can take opens it, never to make the audit pass.
const std::map<QString, const char *> kNotOpened = {
    {QStringLiteral("LoadingPage"), "shown only while the database opens at start, gone before a test can look at it"},
    {QStringLiteral("BoundaryErrorPage"), "shown only after an unexpected error reached the error boundary"},
};

// The popups declared inside the views' files (view_catalogue::findPopupInstances), by their key:
// the row that opens each, or the reason none does. A row checks that its popups are open when it
// audits (each by its objectName); one without an objectName cannot be checked and is named below.
const std::map<QString, const char *> kPopupsOpenedBy = {
    {QStringLiteral("AnalysisDashboardScreen/dateRangePicker"), "DateRangePicker"},
    {QStringLiteral("CommandConsole/adminPanel"), "AdminPanel"},
    {QStringLiteral("CommandConsole/consoleMenu"), "ConsoleMenu"},
    {QStringLiteral("ConnectionOverlay/connectionAccessDialog"), "ConnectionAccess"},
    {QStringLiteral("ConnectionOverlay/connectionDropdown"), "ConnectionDropdown"},
    {QStringLiteral("ConnectionOverlay/connectionNotice"), "ConnectionNotice"},
    {QStringLiteral("ConnectionOverlay/connectionQuickMenu"), "ConnectionQuickMenu"},
    {QStringLiteral("ConnectionOverlay/connectionSettingsDialog"), "ConnectionSettings"},
    {QStringLiteral("ConnectionOverlay/defaultTargetPicker"), "DefaultTargetPicker"},
    {QStringLiteral("ConnectionOverlay/scanDialog"), "Scan"},
    {QStringLiteral("ConnectionOverlay/troubleshootingDialog"), "Troubleshooting"},
    {QStringLiteral("ConnectionOverlay/wrongTargetPrompt"), "WrongTarget"},
    {QStringLiteral("ConsoleAccess/commandConsole"), "Console"},
    {QStringLiteral("ConsoleAccess/consoleCodeDialog"), "OperatorCode"},
    {QStringLiteral("CortivaControls/cortivaScanDialog"), "CortivaScan"},
    {QStringLiteral("DobPickerField/dobCalendar"), "DobCalendar"},
    {QStringLiteral("FirmwarePanel/firmwareConfirmation"), "StartUpdate"},
    {QStringLiteral("HomeScreen/batteryCriticalDialog"), "BatteryCritical"},
    {QStringLiteral("HomeScreen/changeModeDialog"), "ChangeMode"},
    {QStringLiteral("HomeScreen/contactDialog"), "Contact"},
    {QStringLiteral("HomeScreen/exitDialog"), "ExitDialog"},
    {QStringLiteral("HomeScreen/resetDialog"), "ResetMatch"},
    {QStringLiteral("HomeScreen/reviewOptionsSheet"), "ReviewOptionsSheet"},
    {QStringLiteral("HomeScreen/stageTransitionDialog25m"), "StageTransition25m"},
    {QStringLiteral("HomeScreen/startDialog25m"), "StartDialog25m"},
    {QStringLiteral("HomeScreen/trainingControlsModal"), "TrainingControls"},
    {QStringLiteral("LedView/ledSheet"), "LedSheet"},
    {QStringLiteral("PaperView/paperSheet"), "PaperSheet"},
    {QStringLiteral("PlayerManagementScreen/addPlayerDialog"), "AddPlayerDialog"},
    {QStringLiteral("PlayerManagementScreen/eventPickerSheet"), "EventPicker"},
    {QStringLiteral("PlayerManagementScreen/exitDialog"), "PlayerListExit"},
    {QStringLiteral("PlayerManagementScreen/pinDialog"), "PinDialog"},
    {QStringLiteral("PlayerProfileScreen/profileExitDialog"), "ProfileExit"},
    {QStringLiteral("ProfileEditDialogs/addEventDialog"), "ProfileAddEvent"},
    {QStringLiteral("SavedDeviceOptionsSheet/savedDeviceOptions"), "SavedDeviceOptions"},
    {QStringLiteral("SessionReviewScreen/reviewNotice"), "ReportSavedNotice"},
    {QStringLiteral("SessionReviewScreen/shareDialog"), "Share"},
    {QStringLiteral("SimulatorAccess/simulatorSheet"), "Simulator"},
    {QStringLiteral("SystemSheet/finalConfirmation"), "FactoryReset"},
    {QStringLiteral("SystemSheet/nameChoiceDialog"), "SetTargetName"},
    {QStringLiteral("SystemSheet/nameSentDialog"), "SetTargetNameSent"},
    {QStringLiteral("SystemSheet/resetSentDialog"), "FactoryResetSent"},
    {QStringLiteral("SystemSheet/systemConfirmation"), "RestartTarget"},
    {QStringLiteral("SystemView/systemSheet"), "SystemSheet"},
    {QStringLiteral("TXTrainerPanel/txTrainerResultDialog"), "TXTrainerResult"},
    {QStringLiteral("TXTrainerPanel/txTrainerSighterDialog"), "TXTrainerSighter"},
    {QStringLiteral("ThreePositionsOverlay/skipSightingDialog"), "SkipSighting"},
    {QStringLiteral("MatchSelectorScreen/playerOptionsDialog"), "PlayerOptions"},
    {QStringLiteral("PlayerManagementScreen/deleteDialog"), "PlayerDelete"},
    {QStringLiteral("ProfileEditDialogs/changePinDialog"), "ChangePin"},
    {QStringLiteral("ProfileEditDialogs/contactDialog"), "ContactEdit"},
    {QStringLiteral("ProfileEditDialogs/photoConfirmDialog"), "PhotoConfirm"},
    {QStringLiteral("ProfileEditDialogs/photoPickerDialog"), "PhotoPicker"},
    {QStringLiteral("SavedDeviceOptionsSheet/deleteDeviceConfirm"), "DeleteDevice"},
    {QStringLiteral("SessionResumeScreen/confirmDialog"), "SessionDelete"},
    {QStringLiteral("SessionReviewScreen/csvSavedDialog"), "CsvSaved"},
    {QStringLiteral("AnnouncementControls/announcementMenu"), "AnnouncementMenu"},
    {QStringLiteral("TXFinalsStandingsPanel/txFinalsStandingsDialog"), "TXFinalsStandings"},
    {QStringLiteral("AnalysisDashboardScreen/sessionsSheet"), "AnalysisSessions"},
    {QStringLiteral("CalibrationWizardScreen/resetCalibrationDialog"), "ResetCalibration"},
    {QStringLiteral("CalibrationWizardScreen/calibrationDisconnectDialog"), "CalibrationDisconnect"},
    {QStringLiteral("CalibrationWizardScreen/confirmMarkingsDialog"), "ConfirmMarkings"},
};
// Reviewed with every change, as kNotOpened.
const std::map<QString, const char *> kPopupsNotOpened = {
    {QStringLiteral("AnalysisDashboardScreen/notice"), "a notice after a failed export; no row makes one fail"},
    {QStringLiteral("CalibrationWizardScreen/notice"), "a passing notice of a calibration step (the calibration rows start one); not audited"},
    {QStringLiteral("CatchMePanel/catchMeResultDialog"), "a TXTrainerResultDialog as the TXTrainerResult row audits it; no row plays Catch Me through"},
    {QStringLiteral("CommandConsole/adminCodeDialog"), "an OperatorCodeDialog as the OperatorCode row audits it; the AdminPanel row passes through it by the keyboard"},
    {QStringLiteral("CortivaControls/cortivaDisconnectConfirm"), "shown only with a headband connected, which no row has"},
    {QStringLiteral("CortivaControls/cortivaMenu"), "shown only with a headband connected, which no row has"},
    {QStringLiteral("ExchangeDialogs/exchangeResultsDialog"), "shown after a player import through the platform's file picker; no row imports"},
    {QStringLiteral("ExchangeDialogs/exportSuccessDialog"), "shown after a player export through the platform's save dialog; no row exports players"},
    {QStringLiteral("ExchangeDialogs/importProgressDialog"), "shown only while an import runs"},
    {QStringLiteral("FloatingFocusWidget/focusAlertSettings"), "shown only with a headband connected, which no row has"},
    {QStringLiteral("HomeScreen/barsHint"), "a passing notice; the ScoringBarsHidden row hides the bars by the keyboard, and the notice is not audited"},
    {QStringLiteral("MatchCertificateScreen/notice"), "a passing notice after a save; not audited"},
    {QStringLiteral("MatchSelectorScreen/notice"), "a passing notice; not audited"},
    {QStringLiteral("ModeChangeProgress/modeChangeErrorNotice"), "shown only when a change of mode fails to save"},
    {QStringLiteral("ModeChangeProgress/modeChangeSavingDialog"), "shown only while a change of mode saves, gone before a test can look at it"},
    {QStringLiteral("MyApp/notice"), "a passing notice; not audited"},
    {QStringLiteral("MyApp/recoveryDialog"), "shown only after the database was found damaged at start"},
    {QStringLiteral("MyApp/restoreDialog"), "shown only after the database was found damaged at start"},
    {QStringLiteral("OperatorToolsPanel/notice"), "a passing notice of a tool; not audited"},
    {QStringLiteral("PlayerManagementScreen/notice"), "a passing notice; not audited"},
    {QStringLiteral("PlayerManagementScreen/progressDialog"), "shown only while players are imported or exported"},
    {QStringLiteral("PlayerManagementScreen/updateRequiredDialog"), "the ProfileUpgrade row passes through it by the keyboard; not audited itself"},
    {QStringLiteral("PlayerProfileScreen/notice"), "a passing notice; not audited"},
    {QStringLiteral("PlayerProfileScreen/pinDialog"), "a PinDialog as the PinDialog row audits it; the PlayerProfile row passes through it"},
    {QStringLiteral("PlayerProfileScreen/profileProgress"), "shown only while the profile saves"},
    {QStringLiteral("ProfileMergeScreen/notice"), "a passing notice; not audited"},
    {QStringLiteral("ProfileUpgradeScreen/notice"), "a passing notice; not audited"},
    {QStringLiteral("ScanDialog/scanUnreachableWarning"), "shown only when a scanned target cannot be reached"},
    {QStringLiteral("SecuritySettingsScreen/notice"), "a passing notice; not audited"},
    {QStringLiteral("SessionResumeScreen/cleaningDialog"), "shown only while old sessions are cleaned away"},
    {QStringLiteral("SessionResumeScreen/reviewNotice"), "a passing notice; not audited"},
    {QStringLiteral("SessionReviewScreen/exportMenu"), "shown only at a phone's width, where the reports wait behind one button: a row audits its popup at the desktop's and the TV's sizes too, where that button and its menu are gone"},
    {QStringLiteral("SimulatorAccess/devToolCodeDialog"), "an OperatorCodeDialog as the OperatorCode row audits it; the Simulator row passes through it by the keyboard"},
    {QStringLiteral("SystemSheet/targetAdminDialog"), "an OperatorCodeDialog as the OperatorCode row audits it; SetTargetName and FactoryReset pass through it by the keyboard"},
    {QStringLiteral("TXSpreadPanel/txSpreadResultDialog"), "a TXTrainerResultDialog as the TXTrainerResult row audits it; the EarnedCertificate row ends a TX Spread attempt past it"},
};

// The rows whose views still hold texts that only the mouse brings into view, each with what is
// left out of the keyboard's reach: their other findings are judged, this one not yet.
const std::map<QString, const char *> kKeyboardReachToMend = {
};

// The rows where the focus still falls where no one sees it (FocusWatch): the controls that lose
// it (as the watch names them), and where it falls. Every other row fails on such a fall.
const std::map<QString, std::pair<QStringList, const char *>> kFocusFallsToMend = {
};

QStringList rowViews(const Row &row)
{
    return QString::fromLatin1(row.views).split(u' ', Qt::SkipEmptyParts);
}

const QList<QSize> kSizes = {QSize(400, 800), QSize(1024, 640), QSize(1280, 800), QSize(1920, 1080)};

// ---- Every view found is opened or named ----

TEST(ViewCatalogue, EveryViewFoundIsOpenedByTheAuditOrNamedWithTheReason)
{
    const QList<view_catalogue::View> views = view_catalogue::findViews(QStringLiteral(TARVEX_SOURCE_DIR));
    ASSERT_GT(views.size(), 20) << "no views found under " << TARVEX_SOURCE_DIR;
    QSet<QString> opened;
    for (const Row &row : kRows)
        for (const QString &view : rowViews(row))
            opened.insert(view);
    QSet<QString> found;
    QStringList forgotten;
    for (const view_catalogue::View &view : views) {
        found.insert(view.name);
        // A type that others build on is opened with them (a row opening a subtype shows it).
        if (!opened.contains(view.name) && !kNotOpened.contains(view.name))
            forgotten.append(QStringLiteral("%1 (%2, root %3)").arg(view.name, view.file, view.rootChain.join(QStringLiteral(" < "))));
    }
    EXPECT_TRUE(forgotten.isEmpty()) << "views neither opened by the audit nor named in kNotOpened:\n  "
                                     << forgotten.join(QStringLiteral("\n  ")).toStdString();
    for (const auto &[name, reason] : kNotOpened) {
        EXPECT_TRUE(found.contains(name)) << name.toStdString() << " is named as not opened, but is no view any more";
        EXPECT_FALSE(opened.contains(name)) << name.toStdString() << " is opened by a row and named as not opened";
    }
    for (const QString &name : std::as_const(opened))
        EXPECT_TRUE(found.contains(name)) << "a row opens " << name.toStdString() << ", which is no view found in the sources";
}

// The popups inside a file are found through the types and inline components they build on, each
// named by its own first-level objectName (else its type's, else its id); a type named in a comment
// or a string, a component's definition and the file's own root are none.
TEST(ViewCatalogue, FindsThePopupsDeclaredInsideAFile)
{
    QTemporaryDir checkout;
    ASSERT_TRUE(checkout.isValid() && QDir(checkout.path()).mkpath(QStringLiteral("src/views")));
    const auto write = [&](const char *name, const char *text) {
        QFile file(checkout.filePath(QStringLiteral("src/views/") + QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    ASSERT_NO_FATAL_FAILURE(write("Ask.qml", "import QtQuick.Controls\nDialog {\n    objectName: \"askDialog\"\n}\n"));
    ASSERT_NO_FATAL_FAILURE(write("Sheet.qml", R"(import QtQuick
import QtQuick.Controls
// Dialog { objectName: "inAComment" }
Drawer {
    id: sheet
    objectName: "sheet"
    property string hint: "Menu { objectName: \"inAString\" }"
    component Question: Dialog { objectName: "definition" }
    Question {
        id: restart
        Label { text: "a"; objectName: "inner" }
        objectName: "restartQuestion"
    }
    Item {
        Popup { id: tip }
    }
    Ask { }
    Rectangle { }
}
)"));
    QStringList found;
    for (const view_catalogue::PopupInstance &popup : view_catalogue::findPopupInstances(checkout.path()))
        found.append(QStringLiteral("%1 %2 %3:%4").arg(popup.key, popup.type, popup.file).arg(popup.line));
    EXPECT_EQ(found, QStringList({QStringLiteral("Sheet#tip Popup src/views/Sheet.qml:15"),
                                  QStringLiteral("Sheet/askDialog Ask src/views/Sheet.qml:17"),
                                  QStringLiteral("Sheet/restartQuestion Question src/views/Sheet.qml:9")}));
}

TEST(ViewCatalogue, EveryPopupDeclaredInAViewIsOpenedByTheAuditOrNamedWithTheReason)
{
    const QList<view_catalogue::PopupInstance> popups = view_catalogue::findPopupInstances(QStringLiteral(TARVEX_SOURCE_DIR));
    ASSERT_GT(popups.size(), 20) << "no popups found under " << TARVEX_SOURCE_DIR;
    QSet<QString> rows, found;
    for (const Row &row : kRows)
        rows.insert(QString::fromLatin1(row.name));
    QStringList forgotten;
    for (const view_catalogue::PopupInstance &popup : popups) {
        EXPECT_FALSE(found.contains(popup.key)) << "two popups have the key " << popup.key.toStdString() << ": give one an objectName";
        found.insert(popup.key);
        if (!kPopupsOpenedBy.contains(popup.key) && !kPopupsNotOpened.contains(popup.key))
            forgotten.append(QStringLiteral("%1 (%2 in %3:%4)").arg(popup.key, popup.type, popup.file).arg(popup.line));
    }
    EXPECT_TRUE(forgotten.isEmpty()) << "popups neither opened by a row nor named in kPopupsNotOpened:\n  "
                                     << forgotten.join(QStringLiteral("\n  ")).toStdString();
    for (const auto &[key, row] : kPopupsOpenedBy) {
        EXPECT_TRUE(found.contains(key)) << key.toStdString() << " is named as opened, but is no popup found";
        EXPECT_TRUE(row && rows.contains(QString::fromLatin1(row))) << key.toStdString() << ": no row " << (row ? row : "(none)");
        EXPECT_TRUE(key.contains(u'/')) << key.toStdString() << " has no objectName to be checked by";
        EXPECT_FALSE(kPopupsNotOpened.contains(key)) << key.toStdString() << " is opened by a row and named as not opened";
    }
    for (const auto &[key, reason] : kPopupsNotOpened)
        EXPECT_TRUE(found.contains(key)) << key.toStdString() << " is named as not opened, but is no popup found";
}

// ---- The audit of each row's views ----

class ViewAuditTest : public RunningApplicationTest, public ::testing::WithParamInterface<Row>
{
protected:
    void TearDown() override
    {
        target.reset();
        RunningApplicationTest::TearDown();
        timeLapse.stop();
        if (rangeNetworkAdded)
            QProcess::execute(QStringLiteral("ip"), {QStringLiteral("link"), QStringLiteral("del"), QStringLiteral("tvxlan0")});
    }

    // The range network's two ends (scripts/netns-run.sh): the fake target stands on one.
    static constexpr const char *kRangeTarget = "10.109.109.2";
    static constexpr const char *kRangeHost = "10.109.109.1";

    // Anna with one completed 60-shot session and one open; a PIN is asked.
    static void storeAnnaWithASession(bool guidelinesAccepted = true, bool contactGiven = true)
    {
        Player anna = completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
        if (!contactGiven) {
            anna.mobile.reset();
            anna.email.reset();
        }
        const Session stored = review_fixtures::session(QStringLiteral("done"), anna.id, MatchMode::match60, TargetType::airRifle,
                                                        review_fixtures::filledSeries(6, 10), true);
        {
            DatabaseHelper database;
            runTask(database.players().insertPlayer(anna));
            runTask(database.sessions().saveSession(stored));
            runTask(database.sessions().saveSession(review_fixtures::session(QStringLiteral("open"), anna.id, MatchMode::match60,
                                                                             TargetType::airRifle, review_fixtures::filledSeries(2, 10),
                                                                             false, 30)));
        }
        if (guidelinesAccepted) {
            SettingsService settings;
            settings.setSafetyGuidelinesAccepted();
        }
    }

    void activate(const QString &name)
    {
        ASSERT_TRUE(tabTo(window, name)) << name.toStdString();
        press(window, Qt::Key_Return);
    }

    // The page the control `button` opens by Return, over the screen `beneath`.
    void pageBy(const QString &button, const QString &screen, const QString &beneath)
    {
        ASSERT_NO_FATAL_FAILURE(activate(button));
        ASSERT_NO_FATAL_FAILURE(waitForScreen(screen, beneath));
    }

    void toPlayerList(bool contactGiven = true)
    {
        storeAnnaWithASession(true, contactGiven);
        ASSERT_TRUE(start());
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Anna Berg")) != nullptr; }, 30000));
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("playerManagementScreen")));
    }

    void enterPin()
    {
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("pinDialog")); }));
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("pinField")); }));
        type(window, QStringLiteral("4827"));
        press(window, Qt::Key_Return);
    }

    void toSelector()
    {
        ASSERT_NO_FATAL_FAILURE(toPlayerList());
        ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("playerCard_Anna Berg")));
        ASSERT_NO_FATAL_FAILURE(enterPin());
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchSelectorScreen")));
    }

    // The selector with the 60-shot match's card chosen by the keyboard, its action bar shown.
    void toChosenMatchCard()
    {
        ASSERT_NO_FATAL_FAILURE(toSelector());
        ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::match60))));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("startMatchButton")) != nullptr; }));
    }

    void toSessionList()
    {
        ASSERT_NO_FATAL_FAILURE(toSelector());
        ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::match60))));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("loadSessionsButton")) != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("loadSessionsButton")));
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionResumeScreen")));
    }

    void toReviewPage(int page)
    {
        ASSERT_NO_FATAL_FAILURE(open(Screen::SessionList));
        ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("viewDetailsButton")));
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionReviewScreen"), QStringLiteral("sessionResumeScreen")));
        for (int i = 0; i < page; ++i)
            press(window, Qt::Key_Right);
        ASSERT_TRUE(atRest(window));
    }

    // The name of the fake target the scoring screen connects to: a long lane name, which the
    // status box shows whole (scaled down where its room is short) beside the network mode's tag.
    static constexpr const char *kTargetName = "Lane 9 Main Range";

    // The scoring screen of a practice, connected to the fake target.
    void listenAsTarget()
    {
        target = std::make_unique<FakeTarget>();
        ASSERT_TRUE(target->listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort))
            << "run inside scripts/netns-run.sh";
        const QByteArray name(kTargetName);
        target->answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":")") + name + QByteArrayLiteral(R"(","TX_VERSION":109)"), name);
    }

    void toScoring(bool withRelease = false)
    {
        ASSERT_NO_FATAL_FAILURE(listenAsTarget());
        if (withRelease) {
            ASSERT_FALSE(firmware_release::place(appDataPath() + QStringLiteral("/firmware")).isEmpty());
        }
        ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("practice:airPistol10m"))));
        ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
        ASSERT_TRUE(waitUntil([&] { return scoringState()->linkSupervision()->isConnected(); }));
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("systemTool")) != nullptr; }));
    }

    // The time runs on the virtual clock: at the real pace on the way to the screen (standing
    // still while the database or a pool works), under the test's hand once timeLapse stops (a
    // notice stays, nothing times out while it is audited).
    void startOnTheVirtualClock()
    {
        clock.emplace(QDateTime::currentDateTime());
        QObject::connect(&timeLapse, &QTimer::timeout, &timeLapse, [this] {
            if (PendingWork::count() == 0)
                clock->clock().advance(10);
        });
        timeLapse.start(10);
    }

    // Waits until the keyboard is in the popup named `popup`, which stands open.
    void waitForFocusIn(const QString &popup)
    {
        ASSERT_TRUE(waitUntil([&] {
            QObject *holder = window->activeFocusItem() ? popupOf(window->activeFocusItem()) : nullptr;
            return noPopupMoving(window) && holder && holder->objectName() == popup;
        })) << "the focus is on " << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing")
            << ", not in " << popup.toStdString();
    }

    // The fake target on the default address, answering identification with `echoFields` and
    // `name`; silent when both are empty.
    void listenAs(const QByteArray &echoFields, const QByteArray &name, const QString &address = QString::fromLatin1(FakeTarget::kDefaultAddress))
    {
        target = std::make_unique<FakeTarget>();
        ASSERT_TRUE(target->listen(QHostAddress(address), FakeTarget::kDefaultPort)) << "run inside scripts/netns-run.sh";
        if (!echoFields.isEmpty() || !name.isEmpty())
            target->answerIdentification(echoFields, name);
    }

    // The practice's scoring screen connected to the fake target, on the virtual clock, which
    // then stands still.
    void toScoringOnTheClock()
    {
        ASSERT_NO_FATAL_FAILURE(startOnTheVirtualClock());
        ASSERT_NO_FATAL_FAILURE(toScoring());
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("targetStatusText")) != nullptr
                                           && findShown(window, QStringLiteral("targetStatusText"))->property("text").toString() == QLatin1String(kTargetName); }));
        timeLapse.stop();
    }

    // Return held ten seconds (on the virtual clock) on the target status box, which has the
    // focus: the connection settings' access code is asked.
    void holdForAccess()
    {
        ASSERT_TRUE(focusIsIn(window, QStringLiteral("targetStatusBox")));
        QTest::keyPress(window, Qt::Key_Return);
        clock->clock().advance(ConnectionControls::kLongPressMs);
        QTest::keyRelease(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("connectionAccessDialog")); }));
        ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("accessCode")); }));
    }

    // The access code typed into its open dialog (a first one becomes the code): the connection
    // settings open on the address.
    void enterAccessCode()
    {
        type(window, QStringLiteral("AB123"));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("connectionSettingsDialog")); }));
        ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("settingsAddress")); }));
    }

    // Return on the focused export, and on the file dialog's suggested name.
    void saveUnderTheSuggestedName()
    {
        press(window, Qt::Key_Return);
        QuickSaveLocationChooser &chooser = *root->saveChooser();
        ASSERT_TRUE(waitUntil([&] { return chooser.openDialog() != nullptr && chooser.openDialog()->property("visible").toBool(); }, 30000));
        ASSERT_TRUE(waitUntil([&] { QQuickItem *f = window->activeFocusItem(); return f && f->objectName() == QStringLiteral("fileNameTextField"); }));
        press(window, Qt::Key_Return);
    }

    // The row's popup opened again by the keyboard from its opener, which has the focus.
    void reopen(const Row &row)
    {
        switch (row.screen) {
        case Screen::ConnectionAccess:
            return holdForAccess();
        case Screen::ConnectionSettings:
            ASSERT_NO_FATAL_FAILURE(holdForAccess());
            return enterAccessCode();
        case Screen::PlayerDelete:
        case Screen::ProfilePinPopup:
            press(window, Qt::Key_Return);
            return enterPin();
        case Screen::SavedDeviceStep:
            press(window, Qt::Key_Menu);
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("savedDeviceOptions")) && noPopupMoving(window); }));
            ASSERT_TRUE(tabTo(window, QString::fromLatin1(row.opener)));
            return press(window, Qt::Key_Return);
        case Screen::ProfilePhoto:
            if (QLatin1String(row.popup) == QLatin1String("photoConfirmDialog"))
                return press(window, row.openKey);
            press(window, Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("photoConfirmDialog")) && noPopupMoving(window); }));
            ASSERT_TRUE(tabTo(window, QString::fromLatin1(row.opener)));
            return press(window, Qt::Key_Return);
        case Screen::CsvSaved: {
            // Return on Export CSV, and on the file dialog's suggested name; the replacement of
            // an earlier save is answered on its OK, a Tab from the Cancel it opens on.
            ASSERT_NO_FATAL_FAILURE(saveUnderTheSuggestedName());
            QuickSaveLocationChooser &chooser = *root->saveChooser();
            ASSERT_TRUE(waitUntil([&] {
                if (dialogOpen(window, QStringLiteral("csvSavedDialog")))
                    return true;
                QObject *asked = chooser.openDialog();
                QQuickItem *answer = window->activeFocusItem();
                if (asked && asked->property("visible").toBool() && asked->property("title").toString() == QStringLiteral("Replace file?")
                    && noPopupMoving(window) && answer && answer->inherits("QQuickAbstractButton"))
                    press(window, answer->property("text").toString() == QStringLiteral("OK") ? Qt::Key_Return : Qt::Key_Tab);
                return false;
            }, 30000));
            return;
        }
        default:
            return press(window, row.openKey);
        }
    }

    // This namespace's range network beside the loopback (scripts/netns-run.sh with
    // TARVEX_NETNS_LAN=1): saved targets there count as reachable, as on a real range. Taken down
    // again at the row's end.
    void joinRangeNetwork()
    {
        ASSERT_TRUE(inTestNetwork(QString::fromLatin1(FakeTarget::kDefaultAddress))) << "run inside scripts/netns-run.sh";
        if (inTestNetwork(QString::fromLatin1(kRangeHost)))
            return;
        QProcess setup;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TARVEX_IN_NETNS"), QStringLiteral("1"));
        environment.insert(QStringLiteral("TARVEX_NETNS_LAN"), QStringLiteral("1"));
        setup.setProcessEnvironment(environment);
        setup.start(QStringLiteral(TARVEX_SOURCE_DIR "/scripts/netns-run.sh"), {QStringLiteral("true")});
        ASSERT_TRUE(setup.waitForFinished(30000) && setup.exitCode() == 0) << setup.readAllStandardError().toStdString();
        rangeNetworkAdded = true;
        ASSERT_TRUE(inTestNetwork(QString::fromLatin1(kRangeHost)));
    }

    // Two default targets saved from earlier visits, on the range network: Lane 1 (the fake
    // target) yesterday, Lane 2 a week ago.
    void storeDefaultTargets()
    {
        ASSERT_NO_FATAL_FAILURE(listenAs(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1","TX_VERSION":109)"), QByteArrayLiteral("Lane 1"),
                                         QString::fromLatin1(kRangeTarget)));
        DatabaseHelper database;
        SavedDeviceRepository saved(database.savedDevices(), Clock::instance());
        const QDateTime now = QDateTime::currentDateTime();
        const auto device = [&](const char *id, const char *name, const char *address, NetworkMode mode, int daysAgo) {
            SavedDevice row;
            row.id = QString::fromLatin1(id);
            row.name = QString::fromLatin1(name);
            row.ipAddress = QString::fromLatin1(address);
            row.model = TargetModel::model1;
            row.lastNetworkMode = mode;
            row.lastConnected = now.addDays(-daysAgo);
            row.createdAt = now.addDays(-30);
            row.connectionCount = 12;
            row.isDefault = true;
            row.firmwareVersion = QStringLiteral("1.0.9");
            return row;
        };
        runTask(saved.upsertDevice(device("lane1", "Lane 1", kRangeTarget, NetworkMode::range, 1)));
        runTask(saved.upsertDevice(device("lane2", "Lane 2", kRangeHost, NetworkMode::lan, 7)));
    }

    // A host battery at `level` per cent, discharging, where the application reads it.
    void placeBattery(int level)
    {
        ASSERT_TRUE(powerSupplyFolder.isValid());
        QDir folder(powerSupplyFolder.path());
        ASSERT_TRUE(folder.mkpath(QStringLiteral("BAT0")));
        const auto write = [&](const char *name, const QByteArray &value) {
            QFile file(folder.filePath(QStringLiteral("BAT0/") + QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(value + '\n');
        };
        write("type", "Battery");
        write("present", "1");
        write("capacity", QByteArray::number(level));
        write("status", "Discharging");
        powerSupplies = powerSupplyFolder.path();
    }

    // The scoring screen's match, once it shows over the screen the road came from, connected.
    void waitForMatch()
    {
        ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
        ASSERT_TRUE(waitUntil([&] { return scoringState()->linkSupervision()->isConnected(); }, 30000));
        ASSERT_TRUE(target->waitForClient());
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("homeScreen")) && findShown(window, QStringLiteral("academyHubScreen")) == nullptr
                                           && findShown(window, QStringLiteral("matchSelectorScreen")) == nullptr; }, 10000));
    }

    // The phases before the match skipped by the keyboard.
    void skipToMatchTime()
    {
        MatchFlow &flow = *scoringState()->matchFlow();
        while (flow.clock()->currentPhase() != MatchPhase::match) {
            const MatchPhase before = flow.clock()->currentPhase();
            ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 120));
            press(window, Qt::Key_Space);
            ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() != before; }));
        }
    }

    // A match shot from the target at `at` (mm from the centre), counted.
    void fire(QPointF at)
    {
        MatchFlow &flow = *scoringState()->matchFlow();
        const int before = flow.book()->matchShotsFired();
        target->sendShot(at.x(), at.y());
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == before + 1; })) << "match shot " << before + 1;
    }

    // Anna's ZA Rezoruvevi attempt from the academy, on the scoring screen in its sighting.
    void toTXTrainerSighting()
    {
        ASSERT_NO_FATAL_FAILURE(listenAsTarget());
        ASSERT_NO_FATAL_FAILURE(toPlayerList());
        ASSERT_NO_FATAL_FAILURE(openAcademy());
        ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("moduleCard_txTrainer")));
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("txTrainerStageCard_0")) != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("txTrainerStageCard_0")));
        ASSERT_NO_FATAL_FAILURE(waitForMatch());
    }

    // Anna's 40-shot match from the selector, shot to its end: the match-complete view on its
    // button.
    void toCompletedMatch()
    {
        ASSERT_NO_FATAL_FAILURE(listenAsTarget());
        ASSERT_NO_FATAL_FAILURE(toSelector());
        ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::match40))));
        press(window, Qt::Key_Space);
        ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("startMatchButton")));
        ASSERT_NO_FATAL_FAILURE(waitForMatch());
        ASSERT_NO_FATAL_FAILURE(skipToMatchTime());
        const int shots = scoringState()->matchFlow()->config().totalShots;
        for (int i = 0; i < shots; ++i)
            ASSERT_NO_FATAL_FAILURE(fire(FakeShotSeries::matchShot(i)));
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("continueToCertificateButton")); }));
    }

    // Return on `share` opens the share choice, a dialog in the window, with the keyboard on its
    // first choice; `answer` (Escape, or Return on its Cancel) closes it and the keyboard is back
    // on `share`, marked. No window of its own opens.
    void answerShareChoice(const QString &share, Qt::Key answer)
    {
        ASSERT_TRUE(tabTo(window, share));
        const qsizetype windows = QGuiApplication::topLevelWindows().size();
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("shareChoice")); }))
            << "Return on " << share.toStdString() << " shows no share choice";
        EXPECT_EQ(QGuiApplication::topLevelWindows().size(), windows) << "the share choice opened a window of its own";
        ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("openFile")); }))
            << "the share choice does not open on its first choice; the focus is on "
            << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing");
        ASSERT_TRUE(atRest(window));
        EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());
        if (answer == Qt::Key_Return) {
            ASSERT_TRUE(tabTo(window, QStringLiteral("cancel")));
        }
        press(window, answer);
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("shareChoice")); }))
            << QKeySequence(answer).toString().toStdString() << " does not answer the share choice";
        ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, share); }))
            << "the focus is on " << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing");
        ASSERT_TRUE(atRest(window));
        EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());
    }

    void openPopup(const QString &control, const QString &popup, Qt::Key key = Qt::Key_Space)
    {
        ASSERT_TRUE(tabTo(window, control, 120)) << control.toStdString();
        press(window, key);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, popup); })) << popup.toStdString();
    }

    // A match of `mode` for a shooter of `event`, chosen by the keyboard on the match selector,
    // against the fake target (a 25 m and 50 m model playing the 25 m target too), connected.
    void toMatch(EventType event, MatchMode mode)
    {
        target = std::make_unique<FakeTarget>();
        ASSERT_TRUE(target->listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort))
            << "run inside scripts/netns-run.sh";
        target->answerIdentification(QByteArrayLiteral(R"("MODEL":2,"NAME":"Lane 7")"), QByteArrayLiteral("Lane 7"));
        target->play25mTarget();
        const Player shooter = storeShooter(QStringLiteral("kim"), QStringLiteral("Kim Alder"), event);
        ASSERT_TRUE(start());
        HomeScreenState *state = startMatchByKeyboard(shooter.name, mode);
        ASSERT_NE(state, nullptr);
        ASSERT_TRUE(waitUntil([&] { return state->linkSupervision()->isConnected(); }));
        ASSERT_TRUE(target->waitForClient());
    }

    // A 50 m rifle three-positions match, its kneeling position shot in full: the prone
    // position's prompt is up, on Start Sighting.
    void toPositionPrompt()
    {
        ASSERT_NO_FATAL_FAILURE(toMatch(EventType::rifle3P50m, MatchMode::match60));
        MatchFlow &flow = *scoringState()->matchFlow();
        while (flow.clock()->currentPhase() != MatchPhase::match) {
            const MatchPhase before = flow.clock()->currentPhase();
            ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 150));
            press(window, Qt::Key_Space);
            ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() != before; }));
        }
        for (int i = 0; i < 20; ++i) {
            const QPointF p = FakeShotSeries::matchShot(i);
            target->sendShot(p.x(), p.y());
            ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; })) << "kneeling shot " << i + 1;
        }
        ASSERT_TRUE(waitUntil([&] { return scoringState()->finals()->positions()->promptVisible(); }));
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("startSightingButton")); }));
    }

    // A 25 m shooter's match of `mode`, the time on the virtual clock, up to the EVENT command the
    // screen sends two seconds after connecting; the clock then moves only by the test's hand.
    void to25mMatch(EventType event, MatchMode mode)
    {
        ASSERT_NO_FATAL_FAILURE(startOnTheVirtualClock());
        ASSERT_NO_FATAL_FAILURE(toMatch(event, mode));
        ASSERT_TRUE(scoringState()->events25m()->is25mSession());
        ASSERT_TRUE(waitUntil([&] {
            for (const FakeTarget::Received &m : target->receivedMessages())
                if (m.data.contains("\"EVENT\""))
                    return true;
            return false;
        }));
        timeLapse.stop();
    }

    // The timer section's START by the keyboard, its start dialog open on its START; Return
    // there starts the series, which the fake target runs with `hits` on the virtual clock.
    void run25mSeries(int greenSeconds, const QList<QPointF> &hits)
    {
        ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("start25mButton"), QStringLiteral("startDialog25m")));
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("start25mConfirm")); }));
        target->queue25mHits(hits);
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("startDialog25m")); }));
        ASSERT_TRUE(series_25m_road::runSeries(clock->clock(), *scoringState()->events25m(), greenSeconds, int(hits.size())));
    }

    void open(Screen screen, const Row &row = {})
    {
        switch (screen) {
        case Screen::StartupError: {
            // A data folder nobody may write to (a link into /proc): the database cannot be made.
            // The tests' standard paths ignore XDG_DATA_HOME: the folder above leads there.
            QDir share(appDataPath());
            share.cdUp();
            share.cdUp();
            ASSERT_TRUE(QDir(share.absolutePath()).removeRecursively());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(share.absolutePath()).absolutePath()));
            ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/fdinfo"), share.absolutePath()));
            ASSERT_TRUE(start());
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("startupErrorPage")) != nullptr; }, 30000));
            return;
        }
        case Screen::SafetyGuidelines:
            storeAnnaWithASession(false);
            ASSERT_TRUE(start());
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("safetyGuidelinesScreen")));
            return;
        case Screen::PlayerList:
            return toPlayerList();
        case Screen::AddPlayerDialog:
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            return openPopup(QStringLiteral("addPlayerButton"), QStringLiteral("addPlayerDialog"), Qt::Key_Return);
        case Screen::AddPlayerEvents:
            // The further events unfolded from their header by Return, one ticked by Space: the
            // box keeps the focus.
            ASSERT_NO_FATAL_FAILURE(open(Screen::AddPlayerDialog));
            ASSERT_TRUE(tabTo(window, QStringLiteral("moreEventsToggle")));
            press(window, Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("moreEvent_10m Air Rifle")) != nullptr; }));
            ASSERT_TRUE(tabTo(window, QStringLiteral("moreEvent_10m Air Rifle")));
            press(window, Qt::Key_Space);
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("moreEvent_10m Air Rifle"))->property("checked").toBool(); }));
            EXPECT_TRUE(focusIsIn(window, QStringLiteral("moreEvent_10m Air Rifle")));
            return;
        case Screen::ProfileAddEvent:
            ASSERT_NO_FATAL_FAILURE(open(Screen::PlayerProfile));
            return openPopup(QStringLiteral("addEventButton"), QStringLiteral("addEventDialog"), Qt::Key_Return);
        case Screen::DobCalendar:
            ASSERT_NO_FATAL_FAILURE(open(Screen::AddPlayerDialog));
            return openPopup(QStringLiteral("dobField"), QStringLiteral("dobCalendar"), Qt::Key_Return);
        case Screen::SecuritySettings:
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            return pageBy(QStringLiteral("securitySettingsButton"), QStringLiteral("securitySettingsScreen"), QStringLiteral("playerManagementScreen"));
        case Screen::PinDialog:
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            return openPopup(QStringLiteral("playerCard_Anna Berg"), QStringLiteral("pinDialog"), Qt::Key_Return);
        case Screen::PlayerProfile:
        case Screen::ProfileContact:
            // Anna without her mobile and email for the contact's editor: the profile offers it.
            ASSERT_NO_FATAL_FAILURE(toPlayerList(screen != Screen::ProfileContact));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("editPlayerButton")));
            ASSERT_NO_FATAL_FAILURE(enterPin());
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("playerProfileScreen")));
            if (screen == Screen::ProfileContact) {
                ASSERT_TRUE(waitUntil([&] { return findShown(window, QString::fromLatin1(row.opener)) != nullptr; }));
                ASSERT_NO_FATAL_FAILURE(openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return));
                ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("contactMobile")); }));
                return;
            }
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("sessionCard")) != nullptr; }));
            return;
        case Screen::MatchSelector:
            return toSelector();
        case Screen::MatchSelectorChosen:
            return toChosenMatchCard();
        case Screen::SelectionMerge:
            // The event picker's "Combine a duplicate profile into this one".
            ASSERT_NO_FATAL_FAILURE(open(Screen::EventPicker));
            return pageBy(QStringLiteral("mergeAnotherProfile"), QStringLiteral("profileMergeScreen"), QStringLiteral("playerManagementScreen"));
        case Screen::ProfileMerge:
            ASSERT_NO_FATAL_FAILURE(open(Screen::PlayerProfile));
            return pageBy(QStringLiteral("mergeProfilesButton"), QStringLiteral("profileMergeScreen"), QStringLiteral("playerProfileScreen"));
        case Screen::ScoringFromSelector:
            // The selector's Start Match on a match card, against the fake target.
            ASSERT_NO_FATAL_FAILURE(listenAsTarget());
            ASSERT_NO_FATAL_FAILURE(toSelector());
            ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::match60))));
            press(window, Qt::Key_Space);
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("startMatchButton")));
            ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
            ASSERT_TRUE(waitUntil([&] { return scoringState()->linkSupervision()->isConnected(); }));
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("homeScreen"), QStringLiteral("matchSelectorScreen")));
            return;
        case Screen::ProfileUpgrade: {
            // A player stored before the contact details were asked: choosing him asks for them.
            Player bo(QStringLiteral("Bo Lind"), 30, false, true, QStringLiteral("4827"));
            bo.id = QStringLiteral("bo");
            bo.eventType = EventType::airRifle10m;
            {
                DatabaseHelper database;
                runTask(database.players().insertPlayer(bo));
            }
            SettingsService().setSafetyGuidelinesAccepted();
            ASSERT_TRUE(start());
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Bo Lind")) != nullptr; }, 30000));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("playerCard_Bo Lind")));
            ASSERT_NO_FATAL_FAILURE(enterPin());
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("updateRequiredDialog")); }));
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("updateContinueButton")); }));
            press(window, Qt::Key_Return);
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("profileUpgradeScreen"), QStringLiteral("playerManagementScreen")));
            return;
        }
        case Screen::SelectorPopup:
            ASSERT_NO_FATAL_FAILURE(toSelector());
            return openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return);
        case Screen::EventPicker: {
            // Anna with a second event: choosing her asks which event the visit is for.
            storeAnnaWithASession();
            {
                DatabaseHelper database;
                PlayerEvent pistol;
                pistol.playerId = QStringLiteral("anna");
                pistol.eventType = EventType::airPistol10m;
                runTask(database.players().insertPlayerEvent(pistol));
            }
            ASSERT_TRUE(start());
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Anna Berg")) != nullptr; }, 30000));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("playerCard_Anna Berg")));
            ASSERT_NO_FATAL_FAILURE(enterPin());
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("eventPickerSheet")); }));
            return;
        }
        case Screen::SessionList:
            // On the COMPLETED tab, where "View Details" shows; IN PROGRESS's "Resume Session" is
            // reached on the way.
            ASSERT_NO_FATAL_FAILURE(toSessionList());
            ASSERT_TRUE(tabTo(window, QStringLiteral("sessionTabs")));
            press(window, Qt::Key_Right);
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("viewDetailsButton")) != nullptr; }));
            ASSERT_TRUE(atRest(window));
            return;
        case Screen::ReviewOverview:
            return toReviewPage(0);
        case Screen::ReviewTargetAnalysis:
            return toReviewPage(1);
        case Screen::ReviewSeries:
            return toReviewPage(2);
        case Screen::ReviewAnalysis:
            return toReviewPage(20); // the last page, after one page per series
        case Screen::ReviewFocus:
            // The review's focus analysis of a session shot without the headband: its presentation.
            ASSERT_NO_FATAL_FAILURE(toReviewPage(0));
            return pageBy(QStringLiteral("focusAnalysisButton"), QStringLiteral("focusAnalysisScreen"), QStringLiteral("sessionReviewScreen"));
        case Screen::ReviewPopup:
            ASSERT_NO_FATAL_FAILURE(toReviewPage(0));
            return openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return);
        case Screen::AnalysisDashboard:
            ASSERT_NO_FATAL_FAILURE(toSelector());
            return pageBy(QStringLiteral("analysisButton"), QStringLiteral("analysisDashboard"), QStringLiteral("matchSelectorScreen"));
        case Screen::DateRangePicker:
            ASSERT_NO_FATAL_FAILURE(open(Screen::AnalysisDashboard));
            return openPopup(QStringLiteral("timeChip3"), QStringLiteral("dateRangePicker"));
        case Screen::AcademyHub:
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            ASSERT_NO_FATAL_FAILURE(openAcademy());
            return;
        case Screen::Help:
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            return pageBy(QStringLiteral("openHelpButton"), QStringLiteral("helpScreen"), QStringLiteral("playerManagementScreen"));
        case Screen::SimulationResult:
            return toSimulationResult(row);
        case Screen::TXFinalsResult:
            return toFinalsResult();
        case Screen::AcademyModule: {
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            ASSERT_NO_FATAL_FAILURE(openAcademy());
            const QString key = QString::fromLatin1(row.module);
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("moduleCard_") + key));
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("academyHubScreen")) == nullptr; }));
            if (key == QLatin1String("shadowMatch")) {
                ASSERT_NO_FATAL_FAILURE(chooseLongestNamedOpponent());
            }
            return;
        }
        case Screen::Scoring:
            return toScoring();
        case Screen::ScoringPopup:
            ASSERT_NO_FATAL_FAILURE(toScoring());
            ASSERT_NO_FATAL_FAILURE(openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return));
            if (QLatin1String(row.popup) == QLatin1String("connectionDropdown")) {
                // Connected, it holds Disconnect, which ends the link: it opens on a control below.
                ASSERT_NO_FATAL_FAILURE(waitForFocusIn(QStringLiteral("connectionDropdown")));
                ASSERT_TRUE(findShown(window, QStringLiteral("dropdownDisconnect")));
                EXPECT_FALSE(focusIsIn(window, QStringLiteral("dropdownDisconnect")));
            }
            if (QLatin1String(row.popup) == QLatin1String("announcementMenu")) {
                // A menu opens with the keyboard on its first entry, marked.
                ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("enableSwitch")); }))
                    << "the focus is on " << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing");
                ASSERT_TRUE(atRest(window));
                EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());
            }
            return;
        case Screen::ScoringBarsHidden:
            ASSERT_NO_FATAL_FAILURE(toScoring());
            return hideBars();
        case Screen::ExitDialog:
            // It ends the application: it opens on Cancel.
            ASSERT_NO_FATAL_FAILURE(toScoring());
            ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("exitButton"), QStringLiteral("exitDialog"), Qt::Key_Return));
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("exitCancelButton")); }));
            return;
        case Screen::ReviewOptionsSheet:
            ASSERT_NO_FATAL_FAILURE(toScoring());
            return openPopup(QStringLiteral("reviewTool"), QStringLiteral("reviewOptionsSheet"));
        case Screen::SystemSheet:
            ASSERT_NO_FATAL_FAILURE(toScoring());
            return openPopup(QStringLiteral("systemTool"), QStringLiteral("systemSheet"));
        case Screen::LedSheet:
            ASSERT_NO_FATAL_FAILURE(toScoring());
            return openPopup(QStringLiteral("ledTool"), QStringLiteral("ledSheet"));
        case Screen::PaperSheet:
            ASSERT_NO_FATAL_FAILURE(toScoring());
            return openPopup(QStringLiteral("paperTool"), QStringLiteral("paperSheet"));
        case Screen::FirmwarePanel:
            ASSERT_NO_FATAL_FAILURE(toScoring(true));
            ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("systemTool"), QStringLiteral("systemSheet")));
            ASSERT_TRUE(waitUntil([&] {
                QQuickItem *button = findShown(window, QStringLiteral("updateFirmware"));
                return button && button->isEnabled();
            }));
            return;
        case Screen::PlayerListPopup:
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            return openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return);
        case Screen::ProfilePopup:
            ASSERT_NO_FATAL_FAILURE(open(Screen::PlayerProfile));
            return openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return);
        case Screen::PlayerDelete:
            // The card's delete asks for the player's PIN, then the question, on Cancel.
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            ASSERT_TRUE(tabTo(window, QString::fromLatin1(row.opener), 120));
            ASSERT_NO_FATAL_FAILURE(reopen(row));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QString::fromLatin1(row.popup)); }));
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("deleteCancelButton")); }));
            return;
        case Screen::SessionDelete:
            // The open session's card on IN PROGRESS: its delete asks, on Cancel.
            ASSERT_NO_FATAL_FAILURE(toSessionList());
            ASSERT_NO_FATAL_FAILURE(openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return));
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("confirmCancelButton")); }));
            return;
        case Screen::ProfilePinPopup:
            // The PIN again, then the new one asked.
            ASSERT_NO_FATAL_FAILURE(open(Screen::PlayerProfile));
            ASSERT_TRUE(tabTo(window, QString::fromLatin1(row.opener), 120));
            ASSERT_NO_FATAL_FAILURE(reopen(row));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QString::fromLatin1(row.popup)); }));
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("newPinField")); }));
            return;
        case Screen::ProfilePhoto:
            // The photo's question, and past it ("Change Photo") the picker.
            ASSERT_NO_FATAL_FAILURE(open(Screen::PlayerProfile));
            ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("profilePhotoButton"), QStringLiteral("photoConfirmDialog"), Qt::Key_Return));
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("changePhotoButton")); }))
                << "the focus is on " << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing");
            if (QLatin1String(row.popup) == QLatin1String("photoConfirmDialog"))
                return;
            ASSERT_NO_FATAL_FAILURE(openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return));
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("profilePhotoPicker")); }))
                << "the focus is on " << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing");
            return;
        case Screen::SavedDeviceStep:
            // The saved target's options by the menu key, and the entry by Return.
            ASSERT_NO_FATAL_FAILURE(toScoring());
            ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("connectionBadgeFrame"), QStringLiteral("connectionDropdown"), Qt::Key_Return));
            // The saved targets are read as the dropdown opens.
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QString::fromLatin1(row.backTo)) != nullptr; }));
            ASSERT_TRUE(tabTo(window, QString::fromLatin1(row.backTo), 120));
            ASSERT_NO_FATAL_FAILURE(reopen(row));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QString::fromLatin1(row.popup)); }));
            return waitForFocusIn(QString::fromLatin1(row.popup));
        case Screen::CsvSaved:
            // The review's CSV saved under its suggested name in the private home's Downloads.
            ASSERT_NO_FATAL_FAILURE(toReviewPage(0));
            ASSERT_TRUE(QDir().mkpath(homePath() + QStringLiteral("/Downloads")));
            ASSERT_TRUE(tabTo(window, QString::fromLatin1(row.opener)));
            ASSERT_NO_FATAL_FAILURE(reopen(row));
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("csvSavedOkButton")); }));
            return;
        case Screen::FinalsStandings:
            return toFinalsResult(true);
        case Screen::CalibrationPopup:
            ASSERT_NO_FATAL_FAILURE(open(Screen::CalibrationWizard));
            if (QLatin1String(row.popup) != QLatin1String("resetCalibrationDialog")) {
                ASSERT_TRUE(waitUntil([&] { QQuickItem *b = findShown(window, QStringLiteral("startCalibrationButton")); return b && b->isEnabled(); }));
                ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("startCalibrationButton")));
                ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("preparationStep")) == nullptr; }));
            }
            if (row.popup && QLatin1String(row.popup) == QLatin1String("confirmMarkingsDialog")) {
                ASSERT_NO_FATAL_FAILURE(toMarking());
                return toConfirmMarkings();
            }
            if (!row.popup) {
                // The link lost while the calibration shots are awaited.
                target->closeClients();
                ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("calibrationDisconnectDialog")); }));
                return waitForFocusIn(QStringLiteral("calibrationDisconnectDialog"));
            }
            // A question before the act: it opens on Cancel.
            ASSERT_TRUE(waitUntil([&] { QQuickItem *b = findShown(window, QString::fromLatin1(row.opener)); return b && b->isEnabled(); }));
            ASSERT_NO_FATAL_FAILURE(openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return));
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("cancelResetButton")); }));
            return;
        case Screen::AnalysisSessions: {
            // More completed sessions than the dashboard lists itself: all of them in the sheet.
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            for (int i = 0; i < 21; ++i)
                runTask(root->database().sessions().saveSession(review_fixtures::session(
                    QStringLiteral("more%1").arg(i), QStringLiteral("anna"), MatchMode::match60, TargetType::airRifle,
                    review_fixtures::filledSeries(6, 10), true, 60 * (i + 1))));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("playerCard_Anna Berg")));
            ASSERT_NO_FATAL_FAILURE(enterPin());
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchSelectorScreen")));
            ASSERT_NO_FATAL_FAILURE(pageBy(QStringLiteral("analysisButton"), QStringLiteral("analysisDashboard"), QStringLiteral("matchSelectorScreen")));
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QString::fromLatin1(row.opener)) != nullptr; }));
            return openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return);
        }
        case Screen::SystemConfirmation:
            // A question before the act: it opens on Cancel.
            ASSERT_NO_FATAL_FAILURE(open(Screen::SystemSheet));
            ASSERT_NO_FATAL_FAILURE(openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup)));
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("systemConfirmCancel")); }));
            return;
        case Screen::FirmwareConfirmation:
            ASSERT_NO_FATAL_FAILURE(open(Screen::FirmwarePanel));
            ASSERT_NO_FATAL_FAILURE(openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup)));
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("firmwareConfirmationCancel")); }));
            return;
        case Screen::SystemAdminDialog: {
            // The target's admin password, then the button's own dialog: the names with the
            // keyboard on them, or the factory reset's last question on Cancel.
            ASSERT_NO_FATAL_FAILURE(open(Screen::SystemSheet));
            ASSERT_NO_FATAL_FAILURE(openPopup(QString::fromLatin1(row.opener), QStringLiteral("targetAdminDialog")));
            ASSERT_NO_FATAL_FAILURE(enterOperatorCode(QStringLiteral("targetAdminDialog"), QStringLiteral("rwnpk33018")));
            const bool naming = QLatin1String(row.opener) == QLatin1String("system_Set Target Name");
            const QString dialog = naming ? QStringLiteral("nameChoiceDialog") : QStringLiteral("finalConfirmation");
            const QString focus = naming ? QStringLiteral("targetNameChoice") : QStringLiteral("finalConfirmationCancel");
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, dialog); })) << dialog.toStdString();
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, focus); }))
                << "the focus is on " << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing");
            if (!row.popup)
                return;
            // Answered by the act: the notice that it was sent, on its OK.
            ASSERT_NO_FATAL_FAILURE(activate(naming ? QStringLiteral("setNameButton") : QStringLiteral("confirmFactoryReset")));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QString::fromLatin1(row.popup)); })) << row.popup;
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, naming ? QStringLiteral("nameSentOk") : QStringLiteral("resetSentOk")); }));
            return;
        }
        case Screen::DropdownPopup:
            // A popup of the connection dropdown, from one of its rows.
            ASSERT_NO_FATAL_FAILURE(toScoring());
            ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("connectionBadgeFrame"), QStringLiteral("connectionDropdown"), Qt::Key_Return));
            return openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), row.openKey);
        case Screen::ConsoleMenu: {
            // The console's tune button: its menu opens with the keyboard on its first entry, marked.
            ASSERT_NO_FATAL_FAILURE(open(Screen::Console));
            ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("consoleMenuButton"), QStringLiteral("consoleMenu"), Qt::Key_Return));
            ASSERT_TRUE(waitUntil([&] {
                QQuickItem *entry = focused(window);
                return noPopupMoving(window) && entry && entry->inherits("QQuickMenuItem") && entry->property("text").toString() == QStringLiteral("Show Raw Data");
            })) << "the focus is on " << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing");
            ASSERT_TRUE(atRest(window));
            EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());
            return;
        }
        case Screen::ProfileFromSelector:
            ASSERT_NO_FATAL_FAILURE(toSelector());
            ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("playerChip"), QStringLiteral("playerOptionsDialog"), Qt::Key_Return));
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("viewProfileOption")); }));
            press(window, Qt::Key_Return);
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("playerProfileScreen"), QStringLiteral("matchSelectorScreen")));
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("sessionCard")) != nullptr; }));
            return;
        case Screen::CalibrationShooting:
            ASSERT_NO_FATAL_FAILURE(open(Screen::CalibrationWizard));
            ASSERT_TRUE(waitUntil([&] { QQuickItem *b = findShown(window, QStringLiteral("startCalibrationButton")); return b && b->isEnabled(); }));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("startCalibrationButton")));
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("shootingPanel")) != nullptr; }));
            return;
        case Screen::AddPlayerRefused:
            return refuseAddPlayer();
        case Screen::CalibrationMarking:
            ASSERT_NO_FATAL_FAILURE(open(Screen::CalibrationWizard));
            ASSERT_TRUE(waitUntil([&] { QQuickItem *b = findShown(window, QStringLiteral("startCalibrationButton")); return b && b->isEnabled(); }));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("startCalibrationButton")));
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("preparationStep")) == nullptr; }));
            return toMarking();
        case Screen::CalibrationReview:
            // "Calculate" in the markings' question.
            ASSERT_NO_FATAL_FAILURE(open(Screen::CalibrationMarking));
            ASSERT_NO_FATAL_FAILURE(toConfirmMarkings());
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("calculateButton")));
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("reviewPanel")) != nullptr && !dialogOpen(window, QStringLiteral("confirmMarkingsDialog")); }));
            return;
        case Screen::DropdownWifi:
            // "Configure WiFi (STA)" by Return: the router's name and password, empty.
            ASSERT_NO_FATAL_FAILURE(toScoring());
            ASSERT_NO_FATAL_FAILURE(openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return));
            ASSERT_NO_FATAL_FAILURE(waitForFocusIn(QString::fromLatin1(row.popup)));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("dropdownWifi")));
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("wifiSsid")) != nullptr; }));
            return;
        case Screen::DropdownEmpty:
            // No target answers and none is looked for: the screen is left without a link.
            ASSERT_NO_FATAL_FAILURE(startOnTheVirtualClock());
            ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("practice:airPistol10m"))));
            ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
            scoringState()->linkSupervision()->setAutoConnectEnabled(false);
            timeLapse.stop();
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QString::fromLatin1(row.opener)) != nullptr; }));
            ASSERT_NO_FATAL_FAILURE(openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return));
            ASSERT_NO_FATAL_FAILURE(waitForFocusIn(QString::fromLatin1(row.popup)));
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("dropdownEmpty")) != nullptr; }));
            return;
        case Screen::DefaultTargetPopup:
            // The connected target made the default by its options' "Set as Default" (the
            // keyboard back on its card), and its options opened again.
            ASSERT_NO_FATAL_FAILURE(open(Screen::DropdownPopup, row));
            ASSERT_TRUE(tabTo(window, QStringLiteral("optionsDefault")));
            press(window, Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QString::fromLatin1(row.popup)) && noPopupMoving(window)
                                               && focusIsIn(window, QString::fromLatin1(row.opener)); }));
            // Its passing notice ("... added to defaults") gone first: it is not audited.
            ASSERT_TRUE(waitUntil([&] {
                const QList<QObject *> notices = allNamed(window, QStringLiteral("noticeText"));
                return std::none_of(notices.cbegin(), notices.cend(), [](const QObject *n) { return n->property("visible").toBool(); });
            }, 30000));
            press(window, row.openKey);
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QString::fromLatin1(row.popup)); }));
            ASSERT_TRUE(findShown(window, QStringLiteral("optionsDefault"))->property("text").toString() == QStringLiteral("Remove as Default"));
            return waitForFocusIn(QString::fromLatin1(row.popup));
        case Screen::TXFinalsPreview:
            // The preview opens on ENTER FINALS.
            ASSERT_NO_FATAL_FAILURE(toFinalistPreview());
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("enterFinalsButton")); }));
            return;
        case Screen::ExportFolder: {
            // Select Multiple, Select All and Export Selected by the keyboard (each player's PIN
            // where the export asks for it): the folder chooser opens modal, with the keyboard in
            // it, marked.
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("selectionModeButton")));
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("selectAllButton")) != nullptr; }));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("selectAllButton")));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("exportSelectedButton")));
            QuickFilePicker &picker = *root->filePicker();
            const auto folderChooserShown = [&] { return picker.openDialog() && picker.openDialog()->property("visible").toBool(); };
            ASSERT_TRUE(waitUntil([&] {
                if (!folderChooserShown() && dialogOpen(window, QStringLiteral("pinDialog")) && focusIsIn(window, QStringLiteral("pinField"))) {
                    type(window, QStringLiteral("4827"));
                    press(window, Qt::Key_Return);
                }
                return folderChooserShown();
            }, 30000));
            EXPECT_EQ(picker.openDialog()->property("title").toString(), QStringLiteral("Choose Export Folder"));
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focused(window) && !focusIsIn(window, QStringLiteral("playerManagementScreen")); }))
                << "the focus is on " << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing");
            ASSERT_TRUE(atRest(window));
            EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());
            return;
        }
        case Screen::ImportFiles: {
            // Import Players by the keyboard: the file dialog opens with the keyboard on its list,
            // in a Downloads folder with a folder, a long name and more files than it shows at once.
            const QString downloads = homePath() + QStringLiteral("/Downloads");
            ASSERT_TRUE(QDir().mkpath(downloads + QStringLiteral("/club season 2026")));
            QStringList names = {QStringLiteral("Anna Berg_2026-12-01 the whole season of air rifle training with the club.txplayer")};
            for (int i = 1; i <= 24; ++i)
                names << QStringLiteral("player-%1.txplayer").arg(i, 2, 10, QLatin1Char('0'));
            for (const QString &name : names) {
                QFile file(downloads + QLatin1Char('/') + name);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("importPlayersButton")));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("filePickerDialog")) && noPopupMoving(window) && focusIsIn(window, QStringLiteral("filePickerList")); }))
                << "the focus is on " << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing");
            ASSERT_TRUE(atRest(window));
            return;
        }
        case Screen::AdminPanel: {
            // The console's menu, down to "Admin Panel", and the admin password.
            ASSERT_NO_FATAL_FAILURE(open(Screen::Console));
            ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("consoleMenuButton"), QStringLiteral("consoleMenu"), Qt::Key_Return));
            for (int i = 0; i < 20 && !focusIsIn(window, QStringLiteral("adminPanelItem")); ++i)
                press(window, Qt::Key_Down);
            ASSERT_TRUE(focusIsIn(window, QStringLiteral("adminPanelItem")));
            press(window, Qt::Key_Return);
            ASSERT_NO_FATAL_FAILURE(enterOperatorCode(QStringLiteral("adminCodeDialog"), QStringLiteral("mdtqs905")));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("adminPanel")); }));
            return;
        }
        case Screen::Simulator:
            // The LED button held, and the developer's code.
            ASSERT_NO_FATAL_FAILURE(toScoring());
            ASSERT_TRUE(longPress(window, findShown(window, QStringLiteral("ledTool"))));
            ASSERT_NO_FATAL_FAILURE(enterOperatorCode(QStringLiteral("devToolCodeDialog"), QStringLiteral("Qaxt41735")));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("simulatorSheet")); }));
            return;
        case Screen::CalibrationWizard:
            // The admin panel's "Calibrate Target", in the practice the calibration is for.
            ASSERT_NO_FATAL_FAILURE(open(Screen::AdminPanel));
            return pageBy(QStringLiteral("admin_Calibrate Target"), QStringLiteral("calibrationWizardScreen"), QStringLiteral("homeScreen"));
        case Screen::ReviewSheetEntry:
        case Screen::PlayerReviewSheetEntry:
            // A page the review options sheet opens: the entry names the page's screen in `popup`.
            // A player's history needs a player's match.
            if (screen == Screen::PlayerReviewSheetEntry) {
                ASSERT_NO_FATAL_FAILURE(open(Screen::ScoringFromSelector));
            } else {
                ASSERT_NO_FATAL_FAILURE(toScoring());
            }
            ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("reviewTool"), QStringLiteral("reviewOptionsSheet")));
            ASSERT_NO_FATAL_FAILURE(activate(QString::fromLatin1(row.opener)));
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QString::fromLatin1(row.popup), QStringLiteral("homeScreen")));
            return;
        case Screen::ConnectionAccess:
            // Return held ten seconds on the target status box.
            ASSERT_NO_FATAL_FAILURE(toScoringOnTheClock());
            ASSERT_TRUE(tabTo(window, QStringLiteral("targetStatusBox"), 150));
            return holdForAccess();
        case Screen::ConnectionSettings:
            // The access code, which this first visit sets.
            ASSERT_NO_FATAL_FAILURE(open(Screen::ConnectionAccess));
            return enterAccessCode();
        case Screen::WrongTarget:
            // A 25 m and 50 m target (model 2) answers the 10 m air pistol practice.
            ASSERT_NO_FATAL_FAILURE(startOnTheVirtualClock());
            ASSERT_NO_FATAL_FAILURE(listenAs(QByteArrayLiteral(R"("MODEL":2,"NAME":"Lane 4","TX_VERSION":109)"), QByteArrayLiteral("Lane 4")));
            ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("practice:airPistol10m"))));
            // The screen refuses the target on its identification and asks once.
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("wrongTargetPrompt")); }, 30000));
            timeLapse.stop();
            ASSERT_NO_FATAL_FAILURE(waitForFocusIn(QStringLiteral("wrongTargetPrompt")));
            return;
        case Screen::ConnectionNotice:
            // The wrong target's prompt answered by Return on "Use <event>": the notice asks for
            // a new session of that event, and the status box says that the screen waits for the
            // right target.
            ASSERT_NO_FATAL_FAILURE(open(Screen::WrongTarget));
            ASSERT_TRUE(focusIsIn(window, QStringLiteral("wrongTargetDisconnect")));
            ASSERT_TRUE(tabTo(window, QStringLiteral("wrongTargetUse")));
            press(window, Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("wrongTargetPrompt")); }))
                << "Return does not answer the screen's prompt; the focus is on " << screen_audit::describe(focused(window)).toStdString();
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("connectionNotice")); }));
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("targetStatusDetail")) != nullptr; }));
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window); }));
            return;
        case Screen::DefaultTargetPicker:
            // Two saved default targets on the range's network: auto-connect asks which.
            ASSERT_NO_FATAL_FAILURE(joinRangeNetwork());
            ASSERT_NO_FATAL_FAILURE(storeDefaultTargets());
            ASSERT_NO_FATAL_FAILURE(startOnTheVirtualClock());
            ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("practice:airPistol10m"))));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("defaultTargetPicker")); }, 30000));
            timeLapse.stop();
            ASSERT_NO_FATAL_FAILURE(waitForFocusIn(QStringLiteral("defaultTargetPicker")));
            return;
        case Screen::Troubleshooting: {
            // A target that takes the connection and then says nothing, forty seconds on.
            ASSERT_NO_FATAL_FAILURE(startOnTheVirtualClock());
            ASSERT_NO_FATAL_FAILURE(listenAs(QByteArray(), QByteArray()));
            ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("practice:airPistol10m"))));
            ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
            ASSERT_TRUE(waitUntil([&] { return scoringState()->linkSupervision()->isConnected(); }));
            timeLapse.stop();
            advanceAfterWork(clock->clock(), LinkSupervision::kNoResponseMs);
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("troubleshootingDialog")); }));
            ASSERT_NO_FATAL_FAILURE(waitForFocusIn(QStringLiteral("troubleshootingDialog")));
            return;
        }
        case Screen::BatteryCritical:
            // The host's battery at 5 per cent: the reading after thirty seconds warns.
            ASSERT_NO_FATAL_FAILURE(placeBattery(5));
            ASSERT_NO_FATAL_FAILURE(toScoringOnTheClock());
            advanceAfterWork(clock->clock(), 30'000);
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("batteryCriticalDialog")); }));
            ASSERT_NO_FATAL_FAILURE(waitForFocusIn(QStringLiteral("batteryCriticalDialog")));
            return;
        case Screen::OperatorCode:
            ASSERT_NO_FATAL_FAILURE(toScoring());
            ASSERT_TRUE(longPress(window, findShown(window, QStringLiteral("systemTool"))));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("consoleCodeDialog")); }));
            ASSERT_TRUE(waitUntil([&] { QQuickItem *f = findShown(window, QStringLiteral("newCodeField")); return f && f->hasActiveFocus(); }));
            return;
        case Screen::EarnedCertificate: {
            // A TX Spread champion on nine clean attempts in a row: the tenth, shot from the
            // target, earns the Olympic Grouper certificate over its scoring screen.
            ASSERT_NO_FATAL_FAILURE(listenAsTarget());
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            TXSpreadProgress champion = TXSpreadProgress::newPlayer(EventType::airRifle10m, QStringLiteral("anna"));
            for (TXSpreadStage stage : allStages<TXSpreadStage>())
                champion.stageUnlockedAt.insert(stage, QDateTime::currentDateTime());
            champion.currentStage = TXSpreadStage::champion;
            champion.currentStreak = 9;
            runTask(root->database().programmes().insert(champion));
            ASSERT_NO_FATAL_FAILURE(openAcademy());
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("moduleCard_txSpread")));
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("txSpreadStageCard3")) != nullptr; }));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("txSpreadStageCard3")));
            ASSERT_NO_FATAL_FAILURE(waitForMatch());
            ASSERT_NO_FATAL_FAILURE(skipToMatchTime());
            const int shots = scoringState()->matchFlow()->config().totalShots;
            for (int i = 0; i < shots; ++i)
                ASSERT_NO_FATAL_FAILURE(fire(QPointF(i % 2 ? 0.5 : -0.5, 0.0)));
            return waitForScreen(QStringLiteral("certificateScreen"), QStringLiteral("homeScreen"));
        }
        case Screen::MatchComplete:
            // On the virtual clock, stopped once the match is over: the view's countdown stands
            // at its two-figure start while it is audited.
            ASSERT_NO_FATAL_FAILURE(startOnTheVirtualClock());
            ASSERT_NO_FATAL_FAILURE(toCompletedMatch());
            timeLapse.stop();
            ASSERT_TRUE(findShown(window, QStringLiteral("matchCompleteOverlay")));
            return;
        case Screen::MatchCertificate:
            ASSERT_NO_FATAL_FAILURE(toCompletedMatch());
            press(window, Qt::Key_Return);
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchCertificateScreen"), QStringLiteral("homeScreen")));
            // Nothing of the scoring screen beneath lies over it (its notices).
            EXPECT_FALSE(dialogOpen(window, QStringLiteral("barsHint")));
            // The certificate's last line scrolls into full view above Save and Share at every size.
            for (const QSize size : kSizes) {
                window->resize(size);
                ASSERT_TRUE(resized(window, size));
                ASSERT_TRUE(atRest(window));
                QQuickItem *flick = findShown(window, QStringLiteral("matchCertificateFlick"));
                QQuickItem *last = findShown(window, QStringLiteral("matchCertificateEmail"));
                ASSERT_TRUE(flick && last);
                flick->setProperty("contentY", std::max(0.0, flick->property("contentHeight").toReal() - flick->height()));
                ASSERT_TRUE(atRest(window));
                const QRectF shown = flick->mapRectToScene(QRectF(0, 0, flick->width(), flick->height()));
                const QRectF line = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
                EXPECT_TRUE(shown.contains(line)) << sizeName(size).toStdString() << ": the last line at " << line.top() << ".." << line.bottom()
                                                  << " out of the view's " << shown.top() << ".." << shown.bottom();
                picture(QStringLiteral("MatchCertificate-end-") + sizeName(size));
                flick->setProperty("contentY", 0.0);
            }
            window->resize(QSize(1280, 800));
            ASSERT_TRUE(resized(window, QSize(1280, 800)));
            // Share's choice is answered by the keyboard: Escape, and Return on its Cancel.
            for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_Return})
                ASSERT_NO_FATAL_FAILURE(answerShareChoice(QStringLiteral("matchCertificateShareButton"), answer));
            return;
        case Screen::TXTrainerResult:
            // Two clean match shots and one outside the stage's limit: "GAME OVER".
            ASSERT_NO_FATAL_FAILURE(toTXTrainerSighting());
            ASSERT_NO_FATAL_FAILURE(skipToMatchTime());
            ASSERT_NO_FATAL_FAILURE(fire(FakeShotSeries::matchShot(0)));
            ASSERT_NO_FATAL_FAILURE(fire(FakeShotSeries::matchShot(1)));
            ASSERT_NO_FATAL_FAILURE(fire(QPointF(15.0, 0.0)));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("txTrainerResultDialog")); }));
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("txTrainerResultButton")); }));
            return;
        case Screen::TXTrainerSighter: {
            // A sighting shot, then the back key before the first match shot.
            ASSERT_NO_FATAL_FAILURE(toTXTrainerSighting());
            MatchFlow &flow = *scoringState()->matchFlow();
            const auto sightingShots = [&] {
                qsizetype count = 0;
                for (const Series &series : flow.book()->series())
                    count += series.sightingShots.size();
                return count;
            };
            target->sendShot(FakeShotSeries::matchShot(0).x(), FakeShotSeries::matchShot(0).y());
            ASSERT_TRUE(waitUntil([&] { return sightingShots() == 1; }));
            return openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), row.openKey);
        }
        case Screen::FocusHistory: {
            // Four of Anna's headband sessions a week apart, the last reviewed: its focus
            // analysis offers her focus trends.
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            for (int i = 0; i < 4; ++i) {
                const Session session = focus_fixtures::focusSession(QStringLiteral("focus%1").arg(i), QStringLiteral("anna"),
                                                                     QDateTime(QDate(2026, 2, 2), QTime(10, 0)).addDays(7 * i), 3, 10, 50 + 2 * i);
                runTask(root->database().sessions().saveSession(session));
                runTask(root->database().focus().insertFocusSamplesBatch(focus_fixtures::sampleRows(session, 50 + 2 * i)));
            }
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("playerCard_Anna Berg")));
            ASSERT_NO_FATAL_FAILURE(enterPin());
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchSelectorScreen")));
            ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::match60))));
            press(window, Qt::Key_Space);
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("loadSessionsButton")) != nullptr; }));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("loadSessionsButton")));
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionResumeScreen")));
            ASSERT_TRUE(tabTo(window, QStringLiteral("sessionTabs")));
            press(window, Qt::Key_Right);
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("viewDetailsButton")) != nullptr; }));
            ASSERT_NO_FATAL_FAILURE(pageBy(QStringLiteral("viewDetailsButton"), QStringLiteral("sessionReviewScreen"), QStringLiteral("sessionResumeScreen")));
            ASSERT_NO_FATAL_FAILURE(pageBy(QStringLiteral("focusAnalysisButton"), QStringLiteral("focusAnalysisScreen"), QStringLiteral("sessionReviewScreen")));
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("viewFocusTrendsButton")) != nullptr; }));
            ASSERT_NO_FATAL_FAILURE(pageBy(QStringLiteral("viewFocusTrendsButton"), QStringLiteral("focusHistoryScreen"), QStringLiteral("focusAnalysisScreen")));
            return;
        }
        case Screen::Console:
            ASSERT_NO_FATAL_FAILURE(open(Screen::OperatorCode));
            ASSERT_NO_FATAL_FAILURE(enterOperatorCode(QStringLiteral("consoleCodeDialog"), QStringLiteral("QA417")));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("commandConsole")); }));
            return;
        case Screen::ReportSavedNotice: {
            // The review's pie chart report saved under its suggested name: the notice that it was
            // made. It stays on show through the audit (four seconds are too short for it).
            ASSERT_NO_FATAL_FAILURE(toReviewPage(0));
            ASSERT_TRUE(QDir().mkpath(homePath() + QStringLiteral("/Downloads")));
            const QList<QObject *> notices = allNamed(window, QStringLiteral("reviewNotice"));
            ASSERT_FALSE(notices.isEmpty());
            for (QObject *notice : notices)
                notice->setProperty("duration", 600000);
            ASSERT_TRUE(tabTo(window, QStringLiteral("exportPieChartButton")));
            ASSERT_NO_FATAL_FAILURE(saveUnderTheSuggestedName());
            ASSERT_TRUE(waitUntil([&] {
                for (QObject *notice : notices)
                    if (notice->property("opened").toBool()
                        && notice->property("text").toString() == QStringLiteral("Pie chart analysis PDF generated successfully!"))
                        return true;
                return false;
            }, 30000));
            return;
        }
        case Screen::PositionPrompt:
            return toPositionPrompt();
        case Screen::PositionPromptPopup:
            ASSERT_NO_FATAL_FAILURE(toPositionPrompt());
            ASSERT_NO_FATAL_FAILURE(openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return));
            // It skips the position's sighting: it opens on Cancel.
            ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("skipCancelButton")); }))
                << "the focus is on " << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing");
            return;
        case Screen::PositionPromptAnswered:
            // "Start Sighting" by Return in the view without the bars: the prone sighting runs, and
            // Start Match waits at the corner.
            ASSERT_NO_FATAL_FAILURE(toPositionPrompt());
            ASSERT_NO_FATAL_FAILURE(hideBars());
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("startSightingButton")); }));
            press(window, Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return scoringState()->finals()->positions()->startMatchVisible(); }));
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("startMatchButton")); }));
            return;
        case Screen::Start25mPopup:
            // A sport pistol practice: the start dialog offers the stages, a custom series and free
            // series.
            ASSERT_NO_FATAL_FAILURE(to25mMatch(EventType::sportsPistol25m, MatchMode::practice));
            ASSERT_NO_FATAL_FAILURE(openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return));
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("start25mConfirm")); }));
            return;
        case Screen::Start25mFinalPopup:
            // A centre-fire final after its sighting series: the dialog names series 1 of its six
            // and shows its rapid stage, with no timing to choose.
            ASSERT_NO_FATAL_FAILURE(to25mMatch(EventType::centreFire25m, MatchMode::finals));
            ASSERT_NO_FATAL_FAILURE(run25mSeries(3, {{4.0, -3.0}, {-6.0, 2.0}}));
            ASSERT_NO_FATAL_FAILURE(openPopup(QString::fromLatin1(row.opener), QString::fromLatin1(row.popup), Qt::Key_Return));
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("start25mConfirm")); }));
            ASSERT_NE(findShown(window, QStringLiteral("summarySeriesLine")), nullptr);
            return;
        case Screen::StageTransition25m:
            // A standard pistol match: its sighting and the two series of the 150 s stage, after
            // which the stage's dialog opens on the next stage's START.
            ASSERT_NO_FATAL_FAILURE(to25mMatch(EventType::standardPistol25m, MatchMode::match40));
            ASSERT_NO_FATAL_FAILURE(run25mSeries(150, {{4.0, -3.0}, {-6.0, 2.0}, {1.0, 1.0}}));
            for (int series = 1; series <= 2; ++series) {
                ASSERT_NO_FATAL_FAILURE(run25mSeries(150, series_25m_road::seriesHits(series)));
            }
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("stageTransitionDialog25m")); }));
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("transitionStart")); }));
            return;
        }
    }

    // On the calibration's shooting step: five calibration shots from the target, and "Next: Mark
    // Holes" by the keyboard; the marking step shows the first shot, not yet marked.
    void toMarking()
    {
        for (int i = 0; i < 5; ++i) {
            const QPointF p = FakeShotSeries::matchShot(i);
            target->sendShot(p.x(), p.y());
        }
        ASSERT_TRUE(waitUntil([&] { QQuickItem *b = findShown(window, QStringLiteral("nextMarkHolesButton")); return b && b->isEnabled(); }));
        ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("nextMarkHolesButton")));
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("markingTarget")) != nullptr; }));
    }

    // On the marking step: each hole marked by the keyboard where the picture's cross stands, and
    // "Confirm Markings" asks, with the keyboard in its question.
    void toConfirmMarkings()
    {
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("markingTarget")) != nullptr; }));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("markingTarget")));
            if (i < 4) {
                ASSERT_TRUE(waitUntil([&] { QQuickItem *b = findShown(window, QStringLiteral("nextShotButton")); return b && b->isEnabled(); })) << i;
                ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("nextShotButton")));
            }
        }
        ASSERT_TRUE(waitUntil([&] { QQuickItem *b = findShown(window, QStringLiteral("confirmMarkingsButton")); return b && b->isEnabled(); }));
        ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("confirmMarkingsButton"), QStringLiteral("confirmMarkingsDialog"), Qt::Key_Return));
        ASSERT_NO_FATAL_FAILURE(waitForFocusIn(QStringLiteral("confirmMarkingsDialog")));
    }

    // An operator's code dialog, open now, answered: a first visit sets the code, twice, before it
    // is asked.
    void enterOperatorCode(const QString &dialog, const QString &code)
    {
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, dialog); })) << dialog.toStdString();
        const auto focusedField = [&](const char *name) {
            QQuickItem *f = findShown(window, QString::fromLatin1(name));
            return f && f->hasActiveFocus();
        };
        ASSERT_TRUE(waitUntil([&] { return focusedField("newCodeField") || focusedField("codeField"); }));
        if (focusedField("newCodeField")) {
            for (int i = 0; i < 2; ++i) {
                type(window, code);
                press(window, Qt::Key_Return);
            }
            ASSERT_TRUE(waitUntil([&] { return focusedField("codeField"); }));
        }
        type(window, code);
        press(window, Qt::Key_Return);
    }

    void hideBars()
    {
        scoringState()->views()->hideBars();
        ASSERT_TRUE(waitUntil([&] { return scoringState()->views()->barsHidden(); }));
        ASSERT_TRUE(atRest(window));
    }

    // On a virtual clock that stands still, the status box would pulse on after the link's last
    // data: the clock moves on until its moment has passed.
    void letTheDataPulseEnd()
    {
        if (!clock || timeLapse.isActive() || !scoringState())
            return;
        handleEvents();
        for (int i = 0; i < 20 && scoringState()->messageLog()->isDataActive(); ++i) {
            advanceAfterWork(clock->clock(), MessageLog::kDataIndicatorMs / 3);
            handleEvents();
        }
    }

    // No page is still sliding in over the one it leaves, no popup is opening, nothing moves.
    void settle()
    {
        letTheDataPulseEnd();
        ASSERT_TRUE(waitUntil([&] {
            for (QObject *o : window->findChildren<QObject *>())
                if (o->inherits("QQuickStackView") && o->property("busy").toBool())
                    return false;
            return noPopupMoving(window);
        }));
        ASSERT_TRUE(atRest(window));
    }

    void setTheme(bool dark)
    {
        ThemeService *theme = ThemeService::instance();
        if (theme->isDarkMode() != dark)
            runTask(theme->toggleTheme());
        ASSERT_EQ(theme->isDarkMode(), dark);
    }

    // Everything the audit finds on the window as it stands, each line headed by `where`.
    QStringList auditAsShown(const QString &where)
    {
        const screen_audit::Scene scene(window);
        // A disabled control's text may be dim: WCAG exempts what cannot be used. Items drawn over
        // each other or over a cover, texts cut or past their boxes, tips left behind.
        QStringList faults = scene.lowContrast(screen_audit::inDisabledItem) + scene.layoutFaults() + scene.runPastTheirCards();
        // A notice or a tip over the focused control as the view stands (the walk asks at each stop).
        faults += screen_audit::focusCoveredBy(window) + screen_audit::focusRingFaults(window);
        // A prompt drawn on the screen holds the keyboard, and Escape on it opens nothing beneath.
        faults += screen_audit::promptKeyFaults(window) + screen_audit::toolTipsShownAtOnce(window);
        // Every text in view or brought there by keys (the views scrolled back as they stood).
        if (judgeKeyboardReach)
            faults += screen_audit::outOfKeyboardReach(window);
        const screen_audit::TabWalk walk = screen_audit::walkTabChain(window);
        faults += walk.findings();
        for (QString &fault : faults)
            fault.prepend(where + QStringLiteral(": "));
        return faults;
    }

    // The keyboard as the row's views came in: on a shown control of the top-most layer, never on
    // a page's root, on nothing or on a control of the page beneath.
    QStringList focusOnArrival()
    {
        if (waitUntil([&] { return noPopupMoving(window) && screen_audit::focusOnNoControl(window).isEmpty(); }))
            return {};
        return {QStringLiteral("as it came in: ") + screen_audit::focusOnNoControl(window)};
    }

    // The buttons of the views pressed by the keyboard until their presses change nothing (a zoom
    // to its end, a step to the last one), in a small laptop's window: the focus stays on a control,
    // marked and in view, when a button turns itself off under it.
    QStringList focusThroughPresses()
    {
        const QSize size(1024, 640);
        window->resize(size);
        if (!resized(window, size))
            return {QStringLiteral("the window did not take the size %1 for the presses").arg(sizeName(size))};
        settle();
        QStringList faults = screen_audit::focusLostByPresses(window);
        for (QString &fault : faults)
            fault.prepend(QStringLiteral("pressed at %1: ").arg(sizeName(size)));
        return faults;
    }

    // The drop-down lists of the views as they stand, each opened by the keyboard and judged.
    QStringList openListsAsShown(const QString &where)
    {
        QStringList faults = screen_audit::openListFaults(window);
        for (QString &fault : faults)
            fault.prepend(where + QStringLiteral(": "));
        return faults;
    }

    // "Add Player" pressed in a phone's window, where the dialog's lower fields stand below its
    // fold, on a form mended one refusal after the other: each time the field in error comes into
    // view with the keyboard in it, ringed, and its text under it or the notice that names it.
    // A number typed into the mobile field takes its text away at once.
    void refuseAddPlayer()
    {
        ASSERT_NO_FATAL_FAILURE(open(Screen::AddPlayerDialog));
        window->resize(QSize(400, 800));
        ASSERT_TRUE(resized(window, QSize(400, 800)));
        ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("nameField")); }));
        QQuickItem *name = findShown(window, QStringLiteral("nameField"));
        ASSERT_NE(name, nullptr);
        QQuickItem *view = name->parentItem();
        while (view && !view->inherits("QQuickFlickable"))
            view = view->parentItem();
        ASSERT_NE(view, nullptr);
        const auto noticeReads = [&](const QString &text) {
            const auto labels = allNamed(window, QStringLiteral("noticeText"));
            return std::any_of(labels.cbegin(), labels.cend(), [&](const QObject *label) {
                return label->property("visible").toBool() && label->property("text").toString() == text;
            });
        };
        struct Refusal
        {
            // What the user does before pressing "Add Player" (Tab to the field and type, or a
            // date taken from the calendar).
            std::function<void()> mend;
            const char *field;
            // The field's own text under it, or the notice.
            const char *errorItem;
            const char *notice;
        };
        const auto typeInto = [&](const char *field, const char *text) {
            ASSERT_TRUE(tabTo(window, QString::fromLatin1(field))) << field;
            type(window, QString::fromLatin1(text));
        };
        const Refusal refusals[] = {
            {[&] { typeInto("nameField", "Cleo Dane"); }, "mobileField", "mobileFieldError", nullptr},
            {[&] {
                 // The mobile number was typed as its text went.
                 typeInto("emailField", "cleo@club.de");
                 typeInto("clubField", "SV Nord");
                 typeInto("stateField", "Hamburg");
                 typeInto("countryField", "Germany");
             },
             "dobField", nullptr, "Please select a date of birth"},
            {[&] {
                 // The calendar's Return takes the day it opens on.
                 ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("dobField"), QStringLiteral("dobCalendar"), Qt::Key_Return));
                 ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("calendarGrid")); }));
                 press(window, Qt::Key_Return);
                 ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("dobCalendar")); }));
                 ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("dobField")); }));
                 typeInto("pinField", "12");
             },
             "pinField", nullptr, "PIN must be at least 4 characters"},
        };
        for (const Refusal &refusal : refusals) {
            SCOPED_TRACE(refusal.field);
            ASSERT_NO_FATAL_FAILURE(refusal.mend());
            // Scrolled back to the top, so that the field has to come into view.
            view->setProperty("contentY", 0.0);
            ASSERT_TRUE(tabTo(window, QStringLiteral("addPlayerConfirmButton")));
            press(window, Qt::Key_Return);
            QQuickItem *field = findShown(window, QString::fromLatin1(refusal.field));
            ASSERT_NE(field, nullptr);
            const auto wholeInView = [&] {
                const QRectF box = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
                return view->mapRectToScene(QRectF(0, 0, view->width(), view->height())).adjusted(-1, -1, 1, 1).contains(box);
            };
            const auto told = [&] {
                return refusal.errorItem ? findShown(window, QString::fromLatin1(refusal.errorItem)) != nullptr
                                         : noticeReads(QString::fromLatin1(refusal.notice));
            };
            ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QString::fromLatin1(refusal.field)) && told() && wholeInView() && atRest(window); }))
                << "the focus is on " << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing")
                << "; in view: " << wholeInView() << "; told: " << told();
            EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());
            if (QLatin1String(refusal.field) == QLatin1String("mobileField")) {
                type(window, QStringLiteral("0412345678"));
                EXPECT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("mobileFieldError")) == nullptr; }));
                EXPECT_NE(findShown(window, QStringLiteral("emailFieldError")), nullptr) << "the other fields' texts stay until they pass";
            }
        }
    }

    // The row's popup, open now, answered by Escape: it closes and the focus is back, visibly, on
    // the control that opened it; opened again from there by the keyboard, it opens.
    QStringList answerByKeyboard(const Row &row)
    {
        const QString popup = QString::fromLatin1(row.popup), opener = QString::fromLatin1(row.opener);
        const QString back = row.backTo ? QString::fromLatin1(row.backTo) : opener;
        QStringList faults;
        press(window, Qt::Key_Escape);
        if (!waitUntil([&] { return !dialogOpen(window, popup); }))
            return {popup + QStringLiteral(" stays open after Escape")};
        if (!waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, back); }))
            return {QStringLiteral("after Escape the focus is on %1, not on %2 that opened %3")
                        .arg(focused(window) ? screen_audit::describe(focused(window)) : QStringLiteral("nothing"), back, popup)};
        EXPECT_TRUE(atRest(window));
        if (const QString missing = screen_audit::focusMarkMissing(window); !missing.isEmpty())
            faults.append(QStringLiteral("after Escape closed %1: %2").arg(popup, missing));
        if (!focusIsIn(window, back))
            return faults << QStringLiteral("Tab and Shift+Tab did not come back to %1").arg(back);
        if (row.backToMenu) {
            const QString menu = QString::fromLatin1(row.backToMenu);
            press(window, Qt::Key_Return);
            if (!waitUntil([&] { return dialogOpen(window, menu) && noPopupMoving(window); }))
                return faults << QStringLiteral("Return on %1 does not open %2").arg(back, menu);
            if (!tabTo(window, opener, 120))
                return faults << QStringLiteral("Tab does not reach %1 in %2").arg(opener, menu);
        }
        reopen(row);
        if (!waitUntil([&] { return dialogOpen(window, popup); }))
            return faults << QStringLiteral("%1 on %2 does not open %3")
                                 .arg(QKeySequence(row.openKey).toString(), opener, popup);
        if (!row.returnCloses)
            return faults;
        // Return on its default button answers it: it closes, the focus back on the opener.
        EXPECT_TRUE(waitUntil([&] { return noPopupMoving(window); }));
        press(window, Qt::Key_Return);
        if (!waitUntil([&] { return !dialogOpen(window, popup); }))
            return faults << QStringLiteral("Return does not answer %1").arg(popup);
        if (!waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, back); }))
            return faults << QStringLiteral("after Return the focus is on %1, not on %2 that opened %3")
                                 .arg(focused(window) ? screen_audit::describe(focused(window)) : QStringLiteral("nothing"), back, popup);
        EXPECT_TRUE(atRest(window));
        if (const QString missing = screen_audit::focusMarkMissing(window); !missing.isEmpty())
            faults.append(QStringLiteral("after Return answered %1: %2").arg(popup, missing));
        return faults;
    }

    // A simulation's setup from the academy's card, its first choice started by the keyboard: the
    // scoring screen in the setup's place, connected to the fake target.
    MatchFlow *startSimulation(const QString &module, const QString &setupScreen, const QString &ready, const QString &startButton)
    {
        MatchFlow *flow = nullptr;
        [&] {
            ASSERT_NO_FATAL_FAILURE(listenAsTarget());
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            ASSERT_NO_FATAL_FAILURE(openAcademy());
            ASSERT_NO_FATAL_FAILURE(pageBy(QStringLiteral("moduleCard_") + module, setupScreen, QStringLiteral("academyHubScreen")));
            ASSERT_TRUE(waitUntil([&] { return findShown(window, ready) != nullptr; })) << ready.toStdString();
            if (module == QLatin1String("shadowMatch")) {
                ASSERT_NO_FATAL_FAILURE(chooseLongestNamedOpponent());
            }
            ASSERT_NO_FATAL_FAILURE(activate(startButton));
            ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
            ASSERT_TRUE(waitUntil([&] { return scoringState()->linkSupervision()->isConnected(); }, 30000));
            ASSERT_TRUE(target->waitForClient());
            // The keys go to the scoring screen once it has come in over the setup and holds them.
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("homeScreen"), setupScreen));
            ASSERT_TRUE(atRest(window));
            flow = scoringState()->matchFlow();
        }();
        return flow;
    }

    // The popups open now (a control's tooltip aside).
    QList<QObject *> openPopups() const
    {
        QList<QObject *> open;
        for (QObject *object : window->findChildren<QObject *>())
            if (object->inherits("QQuickPopup") && !object->inherits("QQuickToolTip") && object->property("visible").toBool())
                open.append(object);
        return open;
    }

    // Every popup the row left open closed, what they let go of as they closed gone, and the
    // window resized to each size: the closed popups' layouts follow the window without laying
    // out rows destroyed meanwhile.
    void closePopupsAndResize()
    {
        for (QObject *popup : openPopups())
            QMetaObject::invokeMethod(popup, "close");
        ASSERT_TRUE(waitUntil([&] { return openPopups().isEmpty() && noPopupMoving(window); }))
            << openPopups().size() << " popups stay open";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QSize size : kSizes) {
            window->resize(size);
            ASSERT_TRUE(resized(window, size));
        }
    }

    // The duel's worst case, chosen on its setup by the keyboard: of every tier's recorded
    // athletes of the player's event, the one with the longest name (on a tie, the longest word),
    // which the setup and the result are to show whole.
    void chooseLongestNamedOpponent()
    {
        ShadowMatchSetupState *setup = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *screen = findShown(window, QStringLiteral("shadowMatchSetupScreen"));
            setup = screen ? qvariant_cast<ShadowMatchSetupState *>(screen->property("setup")) : nullptr;
            return setup && !setup->loading() && setup->hasOpponent();
        }));
        RandomSource unused(1);
        CompetitionDataService recorded(unused);
        runTask(recorded.initialize());
        const auto longestWord = [](const QString &name) {
            qsizetype n = 0;
            for (const QString &word : name.split(u' ', Qt::SkipEmptyParts))
                n = std::max(n, word.size());
            return n;
        };
        int tier = -1, index = -1;
        QString longest;
        for (int t = 0; t < ShadowMatchSetupState::tierNames().size(); ++t) {
            const QList<CompetitorResult> opponents = recorded.getOpponentsForDifficulty(ShadowMatchSetupState::tierNames().at(t), setup->eventCode());
            for (int i = 0; i < opponents.size(); ++i) {
                const QString &name = opponents.at(i).name;
                if (std::pair(name.size(), longestWord(name)) > std::pair(longest.size(), longestWord(longest))) {
                    longest = name;
                    tier = t;
                    index = i;
                }
            }
        }
        ASSERT_GE(tier, 0) << "no recorded athlete of " << setup->eventCode().toStdString();
        // Up and Down on a closed drop-down choose its previous and next entry.
        const auto choose = [&](const QString &box, const std::function<int()> &current, int wanted) {
            ASSERT_TRUE(tabTo(window, box));
            while (current() != wanted) {
                const int before = current();
                press(window, before < wanted ? Qt::Key_Down : Qt::Key_Up);
                ASSERT_TRUE(waitUntil([&] { return current() != before; })) << box.toStdString() << " stays on " << before;
            }
        };
        ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("tierBox"), [&] { return setup->tierIndex(); }, tier));
        ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("opponentBox"), [&] { return setup->opponentIndex(); }, index));
        ASSERT_EQ(setup->opponentName(), longest);
        ASSERT_TRUE(atRest(window));
    }

    // A duel or a ranking simulation played through: the sighting skipped by the keyboard, the 60
    // match shots of a good shooter's spread from the fake target, and the result screen in the
    // scoring screen's place.
    void toSimulationResult(const Row &row)
    {
        struct Road
        {
            const char *setup, *ready, *start, *result;
        };
        static const std::map<QString, Road> kRoads = {
            {QStringLiteral("shadowMatch"), {"shadowMatchSetupScreen", "opponentCard", "startMatchButton", "shadowMatchResultScreen"}},
            {QStringLiteral("rankMe"), {"rankMeSetupScreen", "detailsCard", "startSimulationButton", "rankMeResultScreen"}},
            {QStringLiteral("championshipSim"), {"championshipSimScreen", "detailsCard", "startSimulationButton", "championshipResultScreen"}},
        };
        const Road &road = kRoads.at(QString::fromLatin1(row.module));
        MatchFlow *flow = startSimulation(QString::fromLatin1(row.module), QString::fromLatin1(road.setup),
                                          QString::fromLatin1(road.ready), QString::fromLatin1(road.start));
        ASSERT_NE(flow, nullptr);
        ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 120));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return flow->clock()->currentPhase() == MatchPhase::match; }));
        for (int i = 0; i < 60; ++i) {
            const QPointF p = FakeShotSeries::matchShot(i);
            target->sendShot(p.x(), p.y());
            ASSERT_TRUE(waitUntil([&] { return flow->book()->matchShotsFired() == i + 1; })) << "match shot " << i;
        }
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QString::fromLatin1(road.result)));
        ASSERT_TRUE(waitUntil([&] { return scoringState() == nullptr && allNamed(window, QStringLiteral("homeScreen")).isEmpty(); }));
    }

    // VO Doridu from the academy: the first tier and its first recorded final chosen by Return, the
    // finalists' preview shown.
    void toFinalistPreview()
    {
        ASSERT_NO_FATAL_FAILURE(toPlayerList());
        ASSERT_NO_FATAL_FAILURE(openAcademy());
        ASSERT_NO_FATAL_FAILURE(pageBy(QStringLiteral("moduleCard_txFinals"), QStringLiteral("txFinalsSetupScreen"), QStringLiteral("academyHubScreen")));
        for (const char *card : {"tierCard_0", "competitionCard_0"}) {
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QString::fromLatin1(card)) != nullptr; })) << card;
            ASSERT_NO_FATAL_FAILURE(activate(QString::fromLatin1(card)));
        }
    }

    // The first recorded final of the first tier, shot through on the virtual clock: a centre shot
    // a second while a series' or a shot's time runs, the standings after each series closing
    // when their break ends, and the result screen in the scoring screen's place. Time moves with
    // the test's own time on the way to the final and after it (it stands still while the database
    // or a pool works), and second by second under the test's hand during it.
    void toFinalsResult(bool toStandings = false)
    {
        ASSERT_NO_FATAL_FAILURE(startOnTheVirtualClock());
        MatchFlow *flow = nullptr;
        [&] {
            ASSERT_NO_FATAL_FAILURE(listenAsTarget());
            ASSERT_NO_FATAL_FAILURE(toFinalistPreview());
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("enterFinalsButton")) != nullptr; }));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("enterFinalsButton")));
            ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
            ASSERT_TRUE(waitUntil([&] { return scoringState()->linkSupervision()->isConnected(); }, 30000));
            ASSERT_TRUE(target->waitForClient());
            flow = scoringState()->matchFlow();
        }();
        ASSERT_NE(flow, nullptr);
        timeLapse.stop();
        FinalsController &controller = *scoringState()->finals()->finalsController();
        for (int second = 0; second < 2000 && findShown(window, QStringLiteral("txFinalsResultScreen")) == nullptr; ++second) {
            advanceAfterWork(clock->clock(), 1000);
            handleEvents();
            if (findShown(window, QStringLiteral("homeScreen")) == nullptr)
                continue; // the result is on its way
            // The standings after the first series, which the clock stands still over.
            if (toStandings && dialogOpen(window, QStringLiteral("txFinalsStandingsDialog")))
                return waitForFocusIn(QStringLiteral("txFinalsStandingsDialog"));
            const QString timer = controller.activeTimerType();
            if (!controller.isBreak() && !controller.isComplete() && (timer == QStringLiteral("series") || timer == QStringLiteral("shot"))) {
                const int before = flow->book()->matchShotsFired();
                target->sendShot(0.1, 0.1);
                ASSERT_TRUE(waitUntil([&] { return flow->book()->matchShotsFired() == before + 1; })) << "second " << second;
            }
        }
        timeLapse.start(10);
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("txFinalsResultScreen")));
        ASSERT_TRUE(waitUntil([&] { return scoringState() == nullptr && allNamed(window, QStringLiteral("homeScreen")).isEmpty(); }));
    }

    std::unique_ptr<FakeTarget> target;
    bool judgeKeyboardReach = true;
    // The virtual clock of a row whose road runs on it (it outlives the application, which the
    // tear-down ends) and the lapse that moves it with the test's own time.
    std::optional<ScopedVirtualClock> clock;
    QTimer timeLapse;
    bool rangeNetworkAdded = false;
    QTemporaryDir powerSupplyFolder;
};

TEST_P(ViewAuditTest, ReadableAndWholeEveryControlReachedAndMarkedInBothThemesAtEverySize)
{
    const Row &row = GetParam();
    picturePrefix = QStringLiteral("audit");
    ASSERT_NO_FATAL_FAILURE(open(row.screen, row));
    ASSERT_NO_FATAL_FAILURE(settle());
    const QSet<QString> shown = view_catalogue::shownTypes(window);
    QStringList shownViews;
    for (const view_catalogue::View &view : view_catalogue::findViews(QStringLiteral(TARVEX_SOURCE_DIR)))
        if (shown.contains(view.name))
            shownViews.append(view.name);
    for (const QString &view : rowViews(row))
        EXPECT_TRUE(shown.contains(view)) << row.name << " shows no " << view.toStdString() << "; the views shown are "
                                          << shownViews.join(QStringLiteral(", ")).toStdString();

    for (const auto &[key, opener] : kPopupsOpenedBy)
        if (opener && QLatin1String(opener) == QLatin1String(row.name)) {
            EXPECT_TRUE(dialogOpen(window, key.section(u'/', 1))) << row.name << " does not show " << key.toStdString();
        }

    QStringList faults = focusOnArrival();
    judgeKeyboardReach = !kKeyboardReachToMend.contains(QString::fromLatin1(row.name));
    if (const auto fall = kFocusFallsToMend.find(QString::fromLatin1(row.name)); fall != kFocusFallsToMend.end())
        focusFallsToMend = fall->second.first;
    for (const bool dark : {true, false}) {
        if (row.startingThemeOnly && dark != ThemeService::instance()->isDarkMode())
            continue;
        ASSERT_NO_FATAL_FAILURE(setTheme(dark));
        for (const QSize size : kSizes) {
            letTheDataPulseEnd();
            window->resize(size);
            ASSERT_TRUE(resized(window, size));
            // The walk's Tab into the bars unfolds them.
            if ((row.screen == Screen::ScoringBarsHidden || row.screen == Screen::PositionPromptAnswered)
                && !scoringState()->views()->barsHidden()) {
                ASSERT_NO_FATAL_FAILURE(hideBars());
            }
            ASSERT_NO_FATAL_FAILURE(settle());
            const QString where = QStringLiteral("%1 %2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light"), sizeName(size));
            picture(QString::fromLatin1(row.name) + QLatin1Char('-') + QString(where).replace(u' ', u'-'));
            faults += auditAsShown(where);
            // The Tab walk left tips and pulses behind it.
            ASSERT_NO_FATAL_FAILURE(settle());
            faults += openListsAsShown(where);
        }
    }
    // A popup opened by the keyboard from a control is answered by it (a review page's `popup`
    // names its screen; a notice after the system sheet's act was not opened from a control).
    if (row.popup && row.screen != Screen::ReviewSheetEntry && row.screen != Screen::PlayerReviewSheetEntry
        && row.screen != Screen::SystemAdminDialog) {
        window->resize(QSize(1280, 800));
        ASSERT_TRUE(resized(window, QSize(1280, 800)));
        ASSERT_NO_FATAL_FAILURE(settle());
        if (!dialogOpen(window, QString::fromLatin1(row.popup)))
            faults.append(QStringLiteral("%1 closed during the audit").arg(QString::fromLatin1(row.popup)));
        else
            faults += answerByKeyboard(row);
    }
    // Last, as its presses change what the views show. The screen left without a link gets its
    // clock going again first: a press there brings the link up, whose data pulse needs the clock.
    if (row.screen == Screen::DropdownEmpty)
        timeLapse.start();
    faults += focusThroughPresses();
    ASSERT_NO_FATAL_FAILURE(closePopupsAndResize());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
}

// ---- A control that goes away as it is pressed leaves the focus, marked, on the next step's ----

class FocusHandedOnTest : public ViewAuditTest
{
protected:
    static const Row &row(const char *name)
    {
        return *std::find_if(std::begin(kRows), std::end(kRows), [name](const Row &r) { return std::strcmp(r.name, name) == 0; });
    }

    // The keyboard is on `control` (or inside it), and it shows so.
    void expectMarkedFocusOn(const QString &control)
    {
        ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, control); }))
            << "the focus is on " << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing") << ", not on "
            << control.toStdString();
        ASSERT_TRUE(atRest(window));
        EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());
        EXPECT_TRUE(focusIsIn(window, control)) << "Tab and Shift+Tab did not come back to " << control.toStdString();
    }

    // A shown, enabled control that takes Tab has the keyboard (the screen's root does not), and
    // shows so.
    void expectMarkedFocusOnAControl()
    {
        ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && FocusWatch::astray(window).isEmpty(); }))
            << "the focus lies on " << FocusWatch::astray(window).toStdString();
        ASSERT_TRUE(atRest(window));
        EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());
    }

    // The field named `field` has the keyboard and its ring shows round it.
    void expectRingedField(const QString &field)
    {
        ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, field); }))
            << "the focus is on " << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing");
        ASSERT_TRUE(atRest(window));
        QQuickItem *ring = findItem(focused(window), QStringLiteral("focusRing"));
        ASSERT_NE(ring, nullptr) << field.toStdString() << " has no ring";
        EXPECT_TRUE(ring->isVisible()) << field.toStdString() << " hides its ring";
    }
};

TEST_F(FocusHandedOnTest, TheCodeDialogsOpenWithTheirFieldRinged)
{
    ASSERT_NO_FATAL_FAILURE(open(Screen::PinDialog, row("PinDialog")));
    ASSERT_NO_FATAL_FAILURE(expectRingedField(QStringLiteral("pinField")));
    stop();
    ASSERT_NO_FATAL_FAILURE(open(Screen::OperatorCode));
    ASSERT_NO_FATAL_FAILURE(expectRingedField(QStringLiteral("newCodeField")));
}

TEST_F(FocusHandedOnTest, AResumedSessionAndThePlayersProfileOpenWithAControlMarked)
{
    ASSERT_NO_FATAL_FAILURE(listenAsTarget());
    ASSERT_NO_FATAL_FAILURE(toSessionList());
    ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("resumeSessionButton")));
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("homeScreen"), QStringLiteral("sessionResumeScreen")));
    ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOnAControl());
    stop();
    target.reset();
    ASSERT_NO_FATAL_FAILURE(open(Screen::PlayerProfile));
    ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(QStringLiteral("profileBackButton")));
    // The same page by the selector's "View Profile".
    stop();
    ASSERT_NO_FATAL_FAILURE(open(Screen::ProfileFromSelector));
    ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(QStringLiteral("profileBackButton")));
}

TEST_F(FocusHandedOnTest, CancelOnTheExitQuestionEscapeAskedGivesTheFocusBackMarked)
{
    ASSERT_NO_FATAL_FAILURE(toScoring());
    // As the screen comes in, and from a control the user went to.
    for (const bool tabbed : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOnAControl());
        if (tabbed) {
            ASSERT_TRUE(tabTo(window, QStringLiteral("systemTool"), 120));
        }
        const QPointer<QQuickItem> before = focused(window);
        press(window, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("exitDialog")) && noPopupMoving(window)
                                           && focusIsIn(window, QStringLiteral("exitCancelButton")); }));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("exitDialog")); }));
        ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && before && focused(window) == before; }))
            << (tabbed ? "tabbed: " : "on arrival: ") << focusPath(window);
        ASSERT_TRUE(atRest(window));
        EXPECT_EQ(screen_audit::focusMarkMissing(window), QString()) << (tabbed ? "tabbed" : "on arrival");
    }
}

TEST_F(FocusHandedOnTest, BackFromTheMatchCertificateTheScoringScreenHasAControlMarked)
{
    ASSERT_NO_FATAL_FAILURE(toCompletedMatch());
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchCertificateScreen"), QStringLiteral("homeScreen")));
    ASSERT_TRUE(atRest(window));
    press(window, Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("homeScreen"), QStringLiteral("matchCertificateScreen")));
    ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOnAControl());
}

TEST_F(FocusHandedOnTest, SkipToNextPhaseHiddenByItsLastPressLeavesTheFocusOnTheTargetsStatusBox)
{
    ASSERT_NO_FATAL_FAILURE(toMatch(EventType::rifle3P50m, MatchMode::match60));
    MatchFlow &flow = *scoringState()->matchFlow();
    ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 150));
    while (flow.clock()->currentPhase() != MatchPhase::match) {
        const MatchPhase before = flow.clock()->currentPhase();
        ASSERT_TRUE(focusIsIn(window, QStringLiteral("skipPhaseButton")));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() != before; }));
    }
    ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(QStringLiteral("targetStatusBox")));
}

TEST_F(FocusHandedOnTest, SkipAndStartMatchLeavesTheFocusOnTheTargetsStatusBoxOrThePill)
{
    ASSERT_NO_FATAL_FAILURE(open(Screen::PositionPromptPopup, row("SkipSighting")));
    ASSERT_TRUE(tabTo(window, QStringLiteral("skipConfirmButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !scoringState()->finals()->positions()->promptVisible(); }));
    // The status box stands in the bars; while they are folded away, the pill that brings them.
    ASSERT_TRUE(atRest(window));
    ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(scoringState()->views()->barsHidden() ? QStringLiteral("focusCycleButtonSlot")
                                                                                      : QStringLiteral("targetStatusBox")));
}

// The screen's keys stand back under the position prompt, which is drawn on the screen and is no
// popup: Escape, the back keys and F11 pressed on it do nothing; Return presses its Start Sighting.
TEST_F(FocusHandedOnTest, KeysOnThePositionPromptActOnItOrOnNothing)
{
    ASSERT_NO_FATAL_FAILURE(open(Screen::PositionPrompt));
    struct Press
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Press &p : {Press{Qt::Key_Escape, Qt::NoModifier}, Press{Qt::Key_Left, Qt::AltModifier}, Press{Qt::Key_Back, Qt::NoModifier},
                           Press{Qt::Key_F11, Qt::NoModifier}}) {
        const std::string name = QKeySequence(p.key | p.modifiers).toString().toStdString();
        press(window, p.key, p.modifiers);
        ASSERT_TRUE(atRest(window));
        EXPECT_FALSE(dialogOpen(window, QStringLiteral("exitDialog"))) << name << " asks to exit over the prompt";
        EXPECT_FALSE(scoringState()->views()->isFullscreen()) << name;
        EXPECT_TRUE(scoringState()->finals()->positions()->promptVisible()) << name;
        ASSERT_TRUE(focusIsIn(window, QStringLiteral("startSightingButton"))) << name << ": " << focusPath(window);
    }
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !scoringState()->finals()->positions()->promptVisible(); }));
    EXPECT_FALSE(dialogOpen(window, QStringLiteral("exitDialog")));
    ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(QStringLiteral("startMatchButton")));
}

// The tips shown now, by their texts.
QStringList shownToolTips(QQuickWindow *window)
{
    // Each shown popup's item lies in the window's overlay (the attached tips' shared one too).
    QStringList texts;
    QQuickItem *root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    for (QQuickItem *layer : root->childItems())
        if (layer->inherits("QQuickOverlay"))
            for (QQuickItem *item : layer->childItems()) {
                QObject *tip = item->parent();
                if (tip && tip->inherits("QQuickToolTip") && tip->property("visible").toBool())
                    texts.append(tip->property("text").toString());
            }
    return texts;
}

// The audio button's tip, shown again as its menu gives the focus back, goes after a while.
TEST_F(FocusHandedOnTest, NoToolTipStaysOverTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(toScoring());
    ASSERT_TRUE(tabTo(window, QStringLiteral("announcementControls"), 150));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("announcementMenu")) && noPopupMoving(window); }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("announcementMenu")) && noPopupMoving(window)
                                       && focusIsIn(window, QStringLiteral("announcementControls")); }));
    ASSERT_TRUE(waitUntil([&] { return shownToolTips(window).contains(QStringLiteral("Announcement Settings")); }))
        << "the focus back on the button names it";
    EXPECT_TRUE(waitUntil([&] { return shownToolTips(window).isEmpty(); }, 15000))
        << "the tip stays over the screen: " << shownToolTips(window).join(u'|').toStdString();
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("announcementControls")));
}

TEST_F(FocusHandedOnTest, LeavingTheFullscreenViewLeavesTheFocusOnThePillThatStepsThroughTheViews)
{
    ASSERT_NO_FATAL_FAILURE(toScoring());
    // By the fullscreen view's own pill, and by Escape from its zoom slider.
    for (const auto &[control, key] : {std::pair{"focusCycleButton", Qt::Key_Return}, std::pair{"fullscreenZoomSlider", Qt::Key_Escape}}) {
        press(window, Qt::Key_F11);
        ASSERT_TRUE(waitUntil([&] { return scoringState()->views()->isFullscreen() && findShown(window, QStringLiteral("fullscreenView")); }));
        ASSERT_TRUE(atRest(window));
        ASSERT_TRUE(tabTo(window, QString::fromLatin1(control))) << control;
        press(window, key);
        ASSERT_TRUE(waitUntil([&] { return !scoringState()->views()->isFullscreen(); })) << control;
        ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(QStringLiteral("focusCycleButtonSlot"))) << control;
    }
}

TEST_F(FocusHandedOnTest, DisconnectInTheTargetPromptLeavesTheFocusOnTheTargetsStatusBox)
{
    ASSERT_NO_FATAL_FAILURE(open(Screen::WrongTarget));
    timeLapse.start(10);
    ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(QStringLiteral("wrongTargetDisconnect")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("wrongTargetPrompt")); }));
    ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(QStringLiteral("targetStatusBox")));
}

// Escape in the search gives the focus back to the search button; after a delete the card that
// takes the deleted one's place has it, and the add button once no player is left.
TEST_F(FocusHandedOnTest, ThePlayerListKeepsTheFocusMarkedAfterItsSearchAndAfterADelete)
{
    storeShooter(QStringLiteral("bo"), QStringLiteral("Bo Lind"), EventType::airPistol10m);
    ASSERT_NO_FATAL_FAILURE(toPlayerList());
    ASSERT_TRUE(tabTo(window, QStringLiteral("searchButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("searchField")); }));
    type(window, QStringLiteral("an"));
    press(window, Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(QStringLiteral("searchButton")));

    // Deleting each player in turn, the first card's delete button by the keyboard.
    for (const char *name : {"Anna Berg", "Bo Lind"}) {
        SCOPED_TRACE(name);
        const QString card = QStringLiteral("playerCard_") + QString::fromLatin1(name);
        ASSERT_TRUE(tabTo(window, card));
        ASSERT_TRUE(tabTo(window, QStringLiteral("deletePlayerButton")));
        ASSERT_TRUE(findShown(window, card)->isAncestorOf(focused(window)));
        press(window, Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(enterPin());
        ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("deleteCancelButton")); }));
        ASSERT_TRUE(tabTo(window, QStringLiteral("deleteConfirmButton")));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return findShown(window, card) == nullptr; }));
        ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(std::strcmp(name, "Anna Berg") == 0 ? QStringLiteral("playerCard_Bo Lind")
                                                                                      : QStringLiteral("addPlayerButton")));
    }
}

// The star of the connected target moves its card from Recent to Favorites and back: the focus
// stays on that card's star.
TEST_F(FocusHandedOnTest, TheFavouriteStarKeepsTheFocusWhileItsCardMoves)
{
    ASSERT_NO_FATAL_FAILURE(toScoring());
    ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("connectionBadgeFrame"), QStringLiteral("connectionDropdown"), Qt::Key_Return));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("savedDevice0")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("cardFavorite")));
    for (const bool favorite : {true, false}) {
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *card = findShown(window, QStringLiteral("savedDevice0"));
            return card && card->property("favorite").toBool() == favorite;
        }));
        ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(QStringLiteral("cardFavorite")));
    }
}

// "Set as Default" and then "Remove as Default" in a saved target's options: the lists load
// again, and the keyboard is back on the target's card, not on the dropdown's Disconnect.
TEST_F(FocusHandedOnTest, ASavedTargetsOptionGivesTheFocusBackToItsCard)
{
    ASSERT_NO_FATAL_FAILURE(toScoring());
    ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("connectionBadgeFrame"), QStringLiteral("connectionDropdown"), Qt::Key_Return));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("savedDevice0")) != nullptr; }));
    for (const char *title : {"Set as Default", "Remove as Default"}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(tabTo(window, QStringLiteral("savedDevice0"), 120));
        press(window, Qt::Key_Menu);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("savedDeviceOptions")) && noPopupMoving(window); }));
        ASSERT_TRUE(tabTo(window, QStringLiteral("optionsDefault")));
        EXPECT_EQ(focused(window)->property("text").toString(), QString::fromLatin1(title));
        press(window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("savedDeviceOptions")); }));
        ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(QStringLiteral("savedDevice0")));
    }
}

// Escape on the admin panel leaves the focus, marked, on the console's menu button, where the
// road to the panel began.
TEST_F(FocusHandedOnTest, EscapeOnTheAdminPanelGivesTheFocusBackToTheConsolesMenuButton)
{
    ASSERT_NO_FATAL_FAILURE(open(Screen::AdminPanel));
    ASSERT_NO_FATAL_FAILURE(waitForFocusIn(QStringLiteral("adminPanel")));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("adminPanel")); }));
    ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(QStringLiteral("consoleMenuButton")));
}

// Back from a page the selector opened, the focus is on the control that opened it.
TEST_F(FocusHandedOnTest, BackFromTheSessionListAndTheAnalysisTheFocusIsOnTheirOpener)
{
    ASSERT_NO_FATAL_FAILURE(toSessionList());
    press(window, Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchSelectorScreen"), QStringLiteral("sessionResumeScreen")));
    ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(QStringLiteral("loadSessionsButton")));
    ASSERT_NO_FATAL_FAILURE(pageBy(QStringLiteral("analysisButton"), QStringLiteral("analysisDashboard"), QStringLiteral("matchSelectorScreen")));
    press(window, Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchSelectorScreen"), QStringLiteral("analysisDashboard")));
    ASSERT_NO_FATAL_FAILURE(expectMarkedFocusOn(QStringLiteral("analysisButton")));
}

// A notice keeps clear of the control that has the focus, wherever that control stands: the
// field in error in a dialog, the list's + in the window's corner, a button of the session list.
class NoticeClearOfTheFocusTest : public FocusHandedOnTest
{
protected:
    // The notice (any of them) shows `text`, and no popup hides the focused control.
    void expectNoticeClearOfTheFocus(const QString &text, const QString &control)
    {
        ASSERT_TRUE(waitUntil([&] {
            const auto labels = allNamed(window, QStringLiteral("noticeText"));
            return std::any_of(labels.cbegin(), labels.cend(), [&](const QObject *label) {
                return label->property("visible").toBool() && label->property("text").toString() == text;
            });
        })) << "no notice reads " << text.toStdString();
        ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, control); }))
            << "the focus is on " << (focused(window) ? screen_audit::describe(focused(window)).toStdString() : "nothing");
        picture(QStringLiteral("notice-") + control);
        const QStringList covered = screen_audit::focusCoveredBy(window);
        EXPECT_TRUE(covered.isEmpty()) << covered.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(NoticeClearOfTheFocusTest, OnAPhoneTheNoticesOfAddingAPlayerLeaveTheFocusedControlUncovered)
{
    picturePrefix = QStringLiteral("notice");
    ASSERT_NO_FATAL_FAILURE(open(Screen::AddPlayerDialog, row("AddPlayerDialog")));
    window->resize(QSize(400, 800));
    ASSERT_TRUE(resized(window, QSize(400, 800)));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("nameField")); }));
    type(window, QStringLiteral("Carl Dahl"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("pinField")));
    type(window, QStringLiteral("5938"));
    const QStringList fields = {QStringLiteral("mobileField"), QStringLiteral("emailField"), QStringLiteral("clubField"),
                                QStringLiteral("stateField"), QStringLiteral("countryField")};
    const QStringList values = {QStringLiteral("+49 170 7654321"), QStringLiteral("carl@club.de"), QStringLiteral("SV Nord"),
                                QStringLiteral("Hamburg"), QStringLiteral("Germany")};
    for (int i = 0; i < fields.size(); ++i) {
        ASSERT_TRUE(tabTo(window, fields[i]));
        type(window, values[i]);
    }
    // No date of birth: the dialog stays, its notice over the window clear of the date's field,
    // which takes the keyboard.
    ASSERT_TRUE(tabTo(window, QStringLiteral("addPlayerConfirmButton")));
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(expectNoticeClearOfTheFocus(QStringLiteral("Please select a date of birth"), QStringLiteral("dobField")));

    // The calendar's Return takes the day it opens on.
    ASSERT_NO_FATAL_FAILURE(openPopup(QStringLiteral("dobField"), QStringLiteral("dobCalendar"), Qt::Key_Return));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("calendarGrid")); }));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("dobCalendar")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("dobField")); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("addPlayerConfirmButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("addPlayerDialog")); }));
    ASSERT_NO_FATAL_FAILURE(expectNoticeClearOfTheFocus(QStringLiteral("Player added successfully"), QStringLiteral("addPlayerButton")));
}

TEST_F(NoticeClearOfTheFocusTest, OnAPhoneTheSessionListsNoticeLeavesCleanEmptyUncovered)
{
    picturePrefix = QStringLiteral("notice");
    ASSERT_NO_FATAL_FAILURE(toSessionList());
    window->resize(QSize(400, 800));
    ASSERT_TRUE(resized(window, QSize(400, 800)));
    ASSERT_TRUE(tabTo(window, QStringLiteral("cleanEmptyButton")));
    press(window, Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(expectNoticeClearOfTheFocus(QStringLiteral("No empty sessions found"), QStringLiteral("cleanEmptyButton")));
}

// The tip a bar's Back shows as a screen opens on it names the button and goes, so that it does not
// stay over the heading below the bar; Tab away and back shows it again.
TEST_F(NoticeClearOfTheFocusTest, TheTipOfTheBackAScreenOpensOnGoesAfterAWhileAndComesBackWithTheFocus)
{
    picturePrefix = QStringLiteral("tip");
    ASSERT_NO_FATAL_FAILURE(open(Screen::AnalysisDashboard, row("AnalysisDashboard")));
    window->resize(QSize(400, 800));
    ASSERT_TRUE(resized(window, QSize(400, 800)));
    ASSERT_TRUE(tabTo(window, QStringLiteral("backButton")));
    QQuickItem *back = focused(window);
    const auto tipShown = [&] {
        const QList<QObject *> tips = back->findChildren<QObject *>();
        return std::any_of(tips.cbegin(), tips.cend(), [](const QObject *tip) {
            return tip->inherits("QQuickToolTip") && tip->property("visible").toBool() && tip->property("text").toString() == QStringLiteral("Back");
        });
    };
    ASSERT_TRUE(waitUntil(tipShown)) << "Back names itself as it takes the focus";
    EXPECT_TRUE(waitUntil([&] { return !tipShown(); }, 10000)) << "the tip stays over the screen";
    EXPECT_EQ(focused(window), back);
    picture(QStringLiteral("dashboard-back-rests"));
    press(window, Qt::Key_Tab);
    press(window, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(window), back);
    EXPECT_TRUE(waitUntil(tipShown)) << "the tip comes back with the focus";
}

INSTANTIATE_TEST_SUITE_P(EveryView, ViewAuditTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });

} // namespace
