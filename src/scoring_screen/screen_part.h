#pragma once

#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QObject;
struct ScreenContext;

// The steps of the scoring screen's initialisation a part takes part in, in their order.
enum class ScreenStep {
    // The match is set up (a new one, or the stored session resumed) with its resume record.
    matchReady,
    // The link's receivers are connected and auto-connect has started.
    linkWired,
    // The session's player, programme, 25 m and three-positions set-up are in place.
    ready,
};

// Where a part's control stands in the toolbar: first among the tool buttons (spaced with them), in
// the status box's place (the connection wing's target status), or after the status box.
enum class ToolbarPlace {
    tools,
    statusBox,
    status,
};

// A part that joins the scoring screen from outside its own folder (the operator sheets, the
// developer shot simulator, the headband, the backup observer): it is made with the screen, given
// the screen's narrow context views, takes part in the initialisation's steps and the disposal,
// and may show views in four places of the screen, each a QML file given its state and the
// screen as `part` and `screen`: a panel in the side column, a control in the toolbar (among the
// tool buttons, in the status box's place or after it), a control in the app bar (after the logo),
// and an overlay over the whole screen above the target.
class ScreenPart
{
public:
    virtual ~ScreenPart() = default;

    // Once, when the screen's state is made, before its initialisation.
    virtual void attach(const ScreenContext &context) = 0;
    // Each step of the initialisation, in the order of ScreenStep.
    virtual void initialize(ScreenStep step) { (void)step; }
    // The screen's disposal, with its timers (each part on its own guard).
    virtual void dispose() {}

    virtual QObject *state() const { return nullptr; }
    virtual QUrl panel() const { return {}; }
    virtual QUrl toolbarControl() const { return {}; }
    virtual ToolbarPlace toolbarPlace() const { return ToolbarPlace::status; }
    virtual QUrl appBarControl() const { return {}; }
    virtual QUrl overlay() const { return {}; }
};

// The parts every scoring screen is made with, registered by the composition root in order.
class ScreenPartRegistry
{
public:
    using Factory = std::function<std::unique_ptr<ScreenPart>()>;

    void add(Factory factory) { m_factories.push_back(std::move(factory)); }
    std::vector<std::unique_ptr<ScreenPart>> create() const
    {
        std::vector<std::unique_ptr<ScreenPart>> parts;
        for (const Factory &factory : m_factories) {
            if (std::unique_ptr<ScreenPart> part = factory())
                parts.push_back(std::move(part));
        }
        return parts;
    }

private:
    std::vector<Factory> m_factories;
};
