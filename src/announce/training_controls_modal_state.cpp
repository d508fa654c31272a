/*
 * Turns the buttons and time fields of the training panel into commands for the target, log lines
 * and profile saves. The field texts live in one map: the constructor fills it, open() overwrites
 * it from the player's configured preferences, and the handlers read numbers from it through
 * readField. Saving runs as a coroutine that writes the same fields to the player's profile and
 * can outlast the panel's closing. A progressive or pyramid start also emits its configuration,
 * the type from which StaminaProgressionDriver starts; the driver then emits a new command at each
 * end of a cycle.
 */
#include "announce/training_controls_modal_state.h"

#include "announce/log_category.h"
#include "core/guarded_zone.h"

#include <QColor>
#include <QEvent>
#include <QPointer>


namespace {

// These texts are the keys of the fields property and the names that fieldText and setFieldText
// take, so a renamed one must be renamed in the views too.
const QString kFollowThrough = QStringLiteral("followThrough");
const QString kRhythmAlert = QStringLiteral("rhythmAlert");
const QString kRhythmRest = QStringLiteral("rhythmRest");
const QString kRhythmFire = QStringLiteral("rhythmFire");
const QString kStaminaHold = QStringLiteral("staminaHold");
const QString kStaminaRest = QStringLiteral("staminaRest");
const QString kStaminaFire = QStringLiteral("staminaFire");
const QString kStaminaAlert = QStringLiteral("staminaAlert");
const QString kMinHold = QStringLiteral("minHold");
const QString kMaxHold = QStringLiteral("maxHold");
const QString kStep = QStringLiteral("step");

constexpr int kConflictNoticeMs = 4000;

// `icon` names the Material icon; `glyph` is its code point in the Material Icons font.
QVariantMap modalOption(const QString &name, const QVariant &value, const QString &description, const QString &icon,
                   char16_t glyph)
{
    // QChar holds a single UTF-16 unit, so a glyph must have a code point no higher than 0xFFFF.
    return {{QStringLiteral("name"), name},
            {QStringLiteral("value"), value},
            {QStringLiteral("description"), description},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("glyph"), QString(QChar(glyph))}};
}

} // namespace

const QStringList &TrainingControlsModalState::fieldNames()
{
    // Must name the same fields as the constructor puts into m_fields, since setFieldText ignores
    // a name that is not in that map.
    static const QStringList names{kFollowThrough, kRhythmAlert, kRhythmRest,   kRhythmFire, kStaminaHold, kStaminaRest,
                                   kStaminaFire,   kStaminaAlert, kMinHold, kMaxHold, kStep};
    return names;
}

// Filling m_fields here fixes the set of accepted field names for the panel's life. These texts
// also stay in place when open() finds no player or no custom configuration.
TrainingControlsModalState::TrainingControlsModalState(TrainingControlsInputs inputs, ProfileSaver saver, QObject *parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
    , m_saver(std::move(saver))
{
    // The panel's own texts at open.
    m_fields = {{kFollowThrough, QStringLiteral("3")}, {kRhythmAlert, QStringLiteral("1")},
                {kRhythmRest, QStringLiteral("25")},   {kRhythmFire, QStringLiteral("12")},
                {kStaminaHold, QStringLiteral("12")},  {kStaminaRest, QStringLiteral("15")},
                {kStaminaFire, QStringLiteral("5")},   {kStaminaAlert, QStringLiteral("1")},
                {kMinHold, QStringLiteral("10")},      {kMaxHold, QStringLiteral("30")},
                {kStep, QStringLiteral("1")}};
}

// Kept apart from construction because loading emits message() and fieldsChanged(), which nobody
// would receive before the owner has connected.
void TrainingControlsModalState::open()
{
    loadPlayerTrainingPreferences();
}

bool TrainingControlsModalState::event(QEvent *event)
{
    // deleteLater() arrives here as a DeferredDelete event. Returning true without calling the
    // base class swallows it, so the object lives on, and the flag makes the last running save ask
    // for deletion again. A plain delete does not pass through here.
    if (event->type() == QEvent::DeferredDelete && m_savesRunning > 0) {
        m_deleteWhenSaved = true;
        return true;
    }
    return QObject::event(event);
}

// ---- loading and status ------------------------------------------------------------------------

void TrainingControlsModalState::loadPlayerTrainingPreferences()
{
    try {
        if (!m_inputs.player) {
            message(QStringLiteral(">> No player selected - using training modal defaults"));
            return;
        }
        // Must be set before the next call, which dereferences it without a check.
        m_playerPreferences = m_inputs.player->trainingPreferences;
        initializeControllersFromPlayerPrefs();
    } catch (const std::exception &e) {
        qCInfo(lcAnnounce).noquote() << QStringLiteral("Error loading player training preferences: ") + QString::fromUtf8(e.what());
    }
}

void TrainingControlsModalState::initializeControllersFromPlayerPrefs()
{
    try {
        const TrainingPreferences &prefs = *m_playerPreferences;
        // Returning here leaves the constructor's texts in the fields; only a configured player's
        // values replace them.
        if (!prefs.hasConfiguration()) {
            message(QStringLiteral(">> Using training modal defaults for ") + m_inputs.player->name
                    + QStringLiteral(" (no custom training configured)"));
            return;
        }
        message(QStringLiteral(">> Loaded custom training preferences for ") + m_inputs.player->name);
        // Each call goes through setFieldText, so fieldsChanged() is emitted once per field that
        // really changes. A stored follow-through of 3 equals the opening text "3" and emits
        // nothing.
        setField(kFollowThrough, prefs.followThroughDuration);
        setField(kRhythmAlert, prefs.rhythmSettings.alertTime);
        setField(kRhythmRest, prefs.rhythmSettings.restTime);
        setField(kRhythmFire, prefs.rhythmSettings.fireTime);
        setField(kStaminaHold, prefs.staminaSettings.holdTime);
        setField(kStaminaRest, prefs.staminaSettings.restTime);
        setField(kStaminaFire, prefs.staminaSettings.fireTime);
        setField(kStaminaAlert, prefs.staminaSettings.alertTime);
        setField(kMinHold, prefs.staminaSettings.minHoldTime);
        setField(kMaxHold, prefs.staminaSettings.maxHoldTime);
        setField(kStep, prefs.staminaSettings.stepIncrement);
    } catch (const std::exception &e) {
        qCInfo(lcAnnounce).noquote() << QStringLiteral("Error in _initializeControllersFromPlayerPrefs: ") + QString::fromUtf8(e.what());
    }
}

QString TrainingControlsModalState::playerName() const
{
    return m_inputs.player ? m_inputs.player->name : QString();
}

QString TrainingControlsModalState::statusText() const
{
    // Reads the player handed in at construction, which a save does not replace. The text
    // therefore stays the same while the panel lives, as its CONSTANT property requires.
    if (!m_inputs.player)
        return QString();
    return m_inputs.player->trainingPreferences.hasConfiguration() ? QStringLiteral("Custom Training Configuration")
                                                                   : QStringLiteral("Using Modal Defaults");
}

QColor TrainingControlsModalState::statusColor() const
{
    // Follows the same three cases as statusText, so a change to one needs the matching change in
    // the other.
    if (!m_inputs.player)
        return QColor(0xFF4B5563);
    // Dark enough to read on the sheet's white card.
    return m_inputs.player->trainingPreferences.hasConfiguration() ? QColor(0xFF2E7D32) : QColor(0xFFC2410C);
}

QString TrainingControlsModalState::selectedStaminaModeName() const
{
    return valueName(m_selectedStaminaMode);
}

bool TrainingControlsModalState::canStartStamina() const
{
    // The link state is fixed at construction, so only a mode change can alter the result; that is
    // why the property is notified by selectedStaminaModeChanged.
    return m_inputs.isConnected && m_selectedStaminaMode != StaminaMode::off;
}

QVariantList TrainingControlsModalState::followThroughOptions() const
{
    return {modalOption(QStringLiteral("Off"), 0, QStringLiteral("Disable follow through"), QStringLiteral("timer_off"), u'\ue426'),
            modalOption(QStringLiteral("3 Seconds"), 3, QStringLiteral("3 second follow through"), QStringLiteral("timer_3"), u'\ue424'),
            modalOption(QStringLiteral("5 Seconds"), 5, QStringLiteral("5 second follow through"), QStringLiteral("timer"), u'\ue425')};
}

QVariantList TrainingControlsModalState::staminaModeOptions() const
{
    // The value strings must match the ones selectStaminaMode compares with, because it silently
    // ignores any other text.
    return {modalOption(QStringLiteral("Focused Mode"), QStringLiteral("focused"),
                   QStringLiteral("Fixed hold time for focused training"), QStringLiteral("center_focus_strong"), u'\ue3b4'),
            modalOption(QStringLiteral("Progressive Mode"), QStringLiteral("progressive"),
                   QStringLiteral("Gradually increases hold time from min to max"), QStringLiteral("trending_up"), u'\ue8e5'),
            modalOption(QStringLiteral("Pyramid Mode"), QStringLiteral("pyramid"),
                   QStringLiteral("Increases then decreases hold time (min→max→min)"), QStringLiteral("timeline"), u'\ue922')};
}

// ---- fields --------------------------------------------------------------------------------------

QString TrainingControlsModalState::fieldText(const QString &name) const
{
    // An unknown name yields an empty string, not an error.
    return m_fields.value(name).toString();
}

void TrainingControlsModalState::setFieldText(const QString &name, const QString &text)
{
    // Dropping an unchanged text also ends the loop in which a view writes back the text it has
    // just received through fieldsChanged().
    if (!m_fields.contains(name) || m_fields.value(name).toString() == text)
        return;
    m_fields.insert(name, text);
    emit fieldsChanged();
}

void TrainingControlsModalState::setField(const QString &name, int value)
{
    setFieldText(name, QString::number(value));
}

int TrainingControlsModalState::readField(const QString &name, int fallback) const
{
    bool ok = false;
    // Parsing fails for an empty text, for "1.5" and for numbers beyond the int range, and the
    // fallback is used then. Zero and negative numbers parse and are returned as they are, so
    // range rules are left to the caller.
    const int value = m_fields.value(name).toString().toInt(&ok, 10);
    return ok ? value : fallback;
}

QString TrainingControlsModalState::savedSuffix(bool checkMark) const
{
    if (!m_inputs.player)
        return QString();
    return QStringLiteral(" • Saved to ") + m_inputs.player->name + QStringLiteral("'s profile")
           + (checkMark ? QStringLiteral(" ✓") : QString());
}

QString TrainingControlsModalState::startSave(bool checkMark)
{
    // A QCoro task runs at once up to its first real suspension, so the save has read the fields
    // before this returns and later edits do not reach it.
    if (m_inputs.player)
        GuardedZone::spawn(saveTrainingPreferencesToProfile());
    return savedSuffix(checkMark);
}

// ---- handlers ------------------------------------------------------------------------------------

void TrainingControlsModalState::selectFollowThroughOption(int seconds)
{
    emit sendCommand(TrainingCommands::followThrough(seconds));
    // Has to come before startSave, because the save takes its value from the field and not from
    // the argument.
    setField(kFollowThrough, seconds);
    const QString suffix = startSave(false);
    message(QStringLiteral(">> FOLLOW_THROUGH:") + QString::number(seconds) + suffix);
}

void TrainingControlsModalState::applyFollowThrough()
{
    // Uses whatever is typed in the field, where selectFollowThroughOption writes the field
    // itself.
    const int seconds = readField(kFollowThrough, 1);
    emit sendCommand(TrainingCommands::followThrough(seconds));
    const QString suffix = startSave(true);
    message(QStringLiteral(">> FOLLOW_THROUGH:") + QString::number(seconds) + suffix);
}

void TrainingControlsModalState::startRhythm()
{
    // A refused start returns before anything is sent or saved, leaving only the notice and the
    // log line.
    if (m_selectedStaminaMode != StaminaMode::off) {
        emit notice(QStringLiteral("Cannot start Rhythm - Stamina training is active. Disable Stamina first."),
                    kConflictNoticeMs);
        message(QStringLiteral(">> CONFLICT: Cannot enable Rhythm - Stamina is active"));
        return;
    }
    const int alert = readField(kRhythmAlert, 1);
    const int rest = readField(kRhythmRest, 20);
    const int fire = readField(kRhythmFire, 12);
    emit sendCommand(TrainingCommands::rhythmStart(alert, rest, fire));

    // Carries the same three numbers as the command, so the countdown and the target start from
    // equal timings. The order differs: atRestStart takes alert, fire, rest, while rhythmStart
    // takes alert, rest, fire.
    emit tabataStateChanged(
        TabataState::atRestStart(std::chrono::seconds(alert), std::chrono::seconds(fire), std::chrono::seconds(rest)));

    const QString suffix = startSave(true);
    // The suffix is appended after the arg() calls; placed inside the pattern, a player name
    // containing "%1" would be treated as a placeholder.
    message(QStringLiteral(">> RHYTHM STARTED: A:%1 R:%2 F:%3").arg(alert).arg(rest).arg(fire) + suffix);
}

void TrainingControlsModalState::stopRhythm()
{
    // Each key leaves as its own sendCommand(), five in all, in the order of the list.
    for (const SettingsMap &map : TrainingCommands::rhythmStop())
        emit sendCommand(map);
    // A default-constructed state is disabled and in the stopped phase, which tells receivers to
    // end the countdown.
    emit tabataStateChanged(TabataState{});
    message(QStringLiteral(">> RHYTHM STOPPED - All timing parameters cleared"));
}

void TrainingControlsModalState::selectStaminaMode(const QString &mode)
{
    StaminaMode chosen;
    QString line;
    if (mode == QLatin1String("focused")) {
        chosen = StaminaMode::focused;
        line = QStringLiteral(">> Focused Mode selected - Configure settings and press Start");
    } else if (mode == QLatin1String("progressive")) {
        chosen = StaminaMode::progressive;
        line = QStringLiteral(">> Progressive Mode selected - Configure settings and press Start");
    } else if (mode == QLatin1String("pyramid")) {
        chosen = StaminaMode::pyramid;
        line = QStringLiteral(">> Pyramid Mode selected - Configure settings and press Start");
    } else {
        return;
    }
    // The signal is emitted only on a real change, while the log line below appears on every
    // press, even for the mode already chosen.
    if (m_selectedStaminaMode != chosen) {
        m_selectedStaminaMode = chosen;
        emit selectedStaminaModeChanged();
    }
    message(line);
}

void TrainingControlsModalState::startStamina()
{
    switch (m_selectedStaminaMode) {
    case StaminaMode::off:
        return;
    case StaminaMode::focused: {
        const int hold = readField(kStaminaHold, 12);
        const int rest = readField(kStaminaRest, 15);
        const int fire = readField(kStaminaFire, 5);
        const int alert = readField(kStaminaAlert, 1);
        // Argument order is hold, alert, fire, rest: the opening texts 12, 1, 5 and 15 must land
        // as hold 12, alert 1, fire 5, rest 15.
        emit sendCommand(TrainingCommands::staminaCycle(hold, alert, fire, rest));
        const QString suffix = startSave(true);
        message(QStringLiteral(">> STAMINA STARTED (FOCUSED): H:%1 A:%2 R:%3 F:%4").arg(hold).arg(alert).arg(rest).arg(fire)
                + suffix);
        return;
    }
    case StaminaMode::progressive:
    case StaminaMode::pyramid:
        // Both range modes share one path, and the flag alone tells them apart.
        startProgressiveStamina(m_selectedStaminaMode == StaminaMode::pyramid);
        if (m_inputs.player)
            GuardedZone::spawn(saveTrainingPreferencesToProfile());
        return;
    }
}

void TrainingControlsModalState::startProgressiveStamina(bool pyramid)
{
    // This is the link state from when the panel was built, not a live query.
    if (!m_inputs.isConnected) {
        emit notice(QStringLiteral("Not connected to target"), kConflictNoticeMs);
        return;
    }
    const int minimum = readField(kMinHold, 10);
    const int maximum = readField(kMaxHold, 30);
    const int step = readField(kStep, 1);
    const int alert = readField(kStaminaAlert, 1);
    const int rest = readField(kStaminaRest, 15);
    const int fire = readField(kStaminaFire, 5);
    // Checked before the configuration is built, so a broken rule leaves the target and any
    // running progression untouched.
    if (const auto problem = validateStaminaSettings(minimum, maximum, step, fire, rest)) {
        emit notice(*problem, 0);
        return;
    }
    StaminaProgressionConfig config;
    config.minHoldTime = minimum;
    config.maxHoldTime = maximum;
    config.stepIncrement = step;
    config.isPyramid = pyramid;
    config.alertTime = alert;
    config.restTime = rest;
    config.fireTime = fire;

    const StaminaMode mode = pyramid ? StaminaMode::pyramid : StaminaMode::progressive;
    if (m_selectedStaminaMode != mode) {
        m_selectedStaminaMode = mode;
        emit selectedStaminaModeChanged();
    }
    // With direct connections the first cycle's command is delivered before receivers of
    // staminaStarted() run. StaminaProgressionDriver::start sends nothing itself, so the first
    // command has to come from here.
    emit sendCommand(config.buildInitialCommand());
    emit staminaStarted(config);
    // The caller starts the save.
    const QString suffix = savedSuffix(false);
    message(QStringLiteral(">> ") + (pyramid ? QStringLiteral("Pyramid") : QStringLiteral("Progressive"))
            + QStringLiteral(" STAMINA started - Min:%1 Max:%2 Step:%3").arg(minimum).arg(maximum).arg(step) + suffix);
}

void TrainingControlsModalState::stopStamina()
{
    // Six one-key maps go out, beginning with the stamina switch and followed by the hold time and
    // the shared timings.
    for (const SettingsMap &map : TrainingCommands::staminaStop())
        emit sendCommand(map);
    message(QStringLiteral(">> STAMINA STOPPED - All training parameters cleared"));
}

std::optional<QString> TrainingControlsModalState::validateStaminaSettings(int minimumHold, int maximumHold, int step,
                                                                           int fire, int rest)
{
    // The namespace prefix is needed: inside the class the bare name finds this very member, and
    // the call would recurse without end.
    return TrainingCommands::validateStaminaSettings(minimumHold, maximumHold, step, fire, rest);
}

// ---- profile save --------------------------------------------------------------------------------

QCoro::Task<> TrainingControlsModalState::saveTrainingPreferencesToProfile()
{
    if (!m_inputs.player)
        co_return;
    // Turns null if the panel is deleted during the await, which a raw this could not show. It has
    // to be taken before the coroutine suspends.
    QPointer<TrainingControlsModalState> self(this);
    // Each save starts from the player as handed in and overlays all eleven fields, so its result
    // does not depend on whether an earlier save has finished or failed.
    const Player player = *m_inputs.player;

    TrainingPreferences prefs = player.trainingPreferences; // keeps presets and focus-alert values
    prefs.followThroughDuration = readField(kFollowThrough, 3);
    prefs.rhythmSettings.restTime = readField(kRhythmRest, 25);
    prefs.rhythmSettings.alertTime = readField(kRhythmAlert, 1);
    prefs.rhythmSettings.fireTime = readField(kRhythmFire, 12);
    prefs.staminaSettings.holdTime = readField(kStaminaHold, 12);
    prefs.staminaSettings.minHoldTime = readField(kMinHold, 5);
    prefs.staminaSettings.fireTime = readField(kStaminaFire, 5);
    prefs.staminaSettings.restTime = readField(kStaminaRest, 15);
    prefs.staminaSettings.alertTime = readField(kStaminaAlert, 1);
    prefs.staminaSettings.maxHoldTime = readField(kMaxHold, 30);
    prefs.staminaSettings.stepIncrement = readField(kStep, 1);

    // The saver receives a reference to this object. As a local it lives in the coroutine frame
    // and stays valid through the whole await, even if the panel goes.
    const Player updated = player.copyWith(PlayerChanges{.trainingPreferences = prefs});
    // The panel stays (a deferred delete waits) until the save has reported, so the report
    // arrives when the panel was closed meanwhile.
    ++m_savesRunning;
    // The outcome is kept in a local, so that it can be logged after the await without touching a
    // member of a panel that may be gone.
    std::optional<QString> error;
    try {
        co_await m_saver(updated);
    } catch (...) {
        // std::current_exception() gives the exception only while it is being handled, so the text
        // is taken inside the catch block. Catching everything keeps a failed save from skipping
        // the counter below.
        error = GuardedZone::errorText(std::current_exception());
    }
    if (error)
        qCInfo(lcAnnounce).noquote() << QStringLiteral("Error saving training preferences: ") + *error;
    // From here on members are used, so this check must stay ahead of them and after the await.
    if (!self)
        co_return; // deleted outright during the save: nobody is left to tell
    if (error) {
        emit message(QStringLiteral(">> Error saving preferences: ") + *error);
    } else {
        // Updated only after a successful write, so playerPreferences() does not show values that
        // failed to save.
        m_playerPreferences = prefs;
        emit playerUpdated(updated);
    }
    // Runs after the signals, so a deleteLater() called by a receiver is still held back and then
    // carried out here. With two saves running, the first takes the count from 2 to 1 and nothing
    // happens; the second reaches 0 and repeats the deletion, which event() now lets through.
    if (--m_savesRunning == 0 && m_deleteWhenSaved)
        deleteLater();
}

// ---- the scoring screen's progression ------------------------------------------------------------

void StaminaProgressionDriver::start(const StaminaProgressionConfig &config)
{
    // Replaces a progression that is already running, and its cycle count with it.
    m_state = StaminaProgressionState::initial(config);
}

void StaminaProgressionDriver::stop()
{
    // With no state left, later end-of-cycle messages are ignored until the next start().
    m_state.reset();
}

void StaminaProgressionDriver::handleTrainingMessage(const nlohmann::json &message)
{
    // Both conditions matter: the target may report an end of cycle while no progression is held,
    // and m_state is dereferenced below.
    if (!TrainingCommands::isEndOfCycle(message) || !m_state)
        return;
    // Read before the state is replaced, because the log line shows the hold time on both sides of
    // the step.
    const int previousHold = m_state->currentHoldTime;
    m_state = m_state->advance();
    // Built from the state just advanced, so the target receives the hold time of the coming cycle
    // and not of the one that ended.
    emit sendCommand(m_state->buildCommand());
    // The parameter hides the signal of the same name, so this-> is needed to reach the signal.
    emit this->message(QStringLiteral(">> ") + (m_state->config.isPyramid ? QStringLiteral("Pyramid") : QStringLiteral("Progressive"))
                 + QStringLiteral(" Cycle %1: Hold %2s -> %3s").arg(m_state->cycleCount).arg(previousHold).arg(m_state->currentHoldTime));
}
