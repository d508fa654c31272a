#pragma once

#include "shell/support_contact.h"

#include <functional>

class AnnouncementService;
class AttemptRecords;
class Clock;
class DeviceDetectionService;
class FocusStore;
class ImagePicker;
class LinkTransportFactory;
class NetworkScanService;
class PdfSaver;
class PlayerStore;
class PlayerDataExchange;
class PlayerDataService;
class ProgrammeStates;
class SavedDeviceRepository;
class ScoringScreenStates;
class ScreenToPDF;
class SessionStore;
class ShellSettings;
class ProgrammeStates;
class SocialMediaShare;
class StartupDatabase;
class ThemeService;

// The services the application works with, made once by the composition root (ApplicationRoot in
// the executable; a test makes its own, often with fakes) and handed to each object that needs one
// through its constructor, usually by a screen's state factory. It only refers to them: the root
// owns what it made and outlives everything it hands out.
struct AppServices
{
    Clock *clock = nullptr;
    ShellSettings *settings = nullptr;
    // The database's stores the screens read (the player list and history, the reviews, the
    // analysis; none: those screens have no data), and the start-up sequence's view of the file.
    PlayerStore *players = nullptr;
    SessionStore *sessions = nullptr;
    FocusStore *focus = nullptr;
    StartupDatabase *startupDatabase = nullptr;
    PlayerDataExchange *dataExchange = nullptr;
    // Player files: export, import and share from the player list (made with the window's dialogs).
    PlayerDataService *playerData = nullptr;
    // The players' photo picker (none: the toolkit's file dialog over the asking view's window).
    ImagePicker *imagePicker = nullptr;
    ThemeService *theme = nullptr;
    // The one announcer, made on first use (it sets up the speech engine at once when made).
    std::function<AnnouncementService &()> announcer;
    DeviceDetectionService *deviceDetection = nullptr;
    // Makes the stream of every target link: TCP in the application.
    LinkTransportFactory *linkTransports = nullptr;
    // The target scanner (also the link's scan registry) and the saved targets.
    NetworkScanService *networkScan = nullptr;
    SavedDeviceRepository *savedDevices = nullptr;
    // The factory of the scoring screen's state.
    ScoringScreenStates *scoringScreens = nullptr;
    // The save step of every saved PDF report (the save dialog), the capture of the review's pages
    // into the private share folder (null when that folder cannot be had) and the share hand-off.
    PdfSaver *pdfSaver = nullptr;
    ScreenToPDF *screenToPdf = nullptr;
    SocialMediaShare *socialShare = nullptr;
    // Where wrong PINs are counted across restarts of the application.
    AttemptRecords *attempts = nullptr;
    // The factories of the screens the programmes share (over the share facility for their
    // certificates); each programme's own screens come with its registration.
    ProgrammeStates *programmes = nullptr;
    // Loaded from the settings store before the first view is built.
    SupportContact contact = SupportContact::defaults();
};
