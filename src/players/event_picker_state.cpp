/*
 * Turns the sheet's buttons into the result of a coroutine. ask() fills the tiles, puts a shared
 * Answer into m_pending, announces the opening and waits; the ways to close all end in close(),
 * which takes the Answer out and settles it, and ask() returns its result. m_pending is therefore
 * set just while a question is open.
 */
#include "players/event_picker_state.h"

#include "players/profile_texts.h"

#include <QCoroSignal>

// The sheet's one answer: settled once, by the first way it closes.
class EventPickerState::Answer : public QObject
{
    Q_OBJECT

public:
    std::optional<Result> result;
    bool settled = false;

    void settle(std::optional<Result> value)
    {
        if (settled)
            return;
        settled = true;
        result = value;
        emit done();
    }

signals:
    void done();
};

void EventTileModel::setEvents(const QList<PlayerEvent> &events)
{
    // Kept from before the reset, so that countChanged is sent only when the number of tiles
    // differs.
    const int before = rowCount();
    beginResetModel();
    m_events = events;
    endResetModel();
    if (rowCount() != before)
        emit countChanged();
}

int EventTileModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_events.size());
}

QVariant EventTileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PlayerEvent &event = m_events.at(index.row());
    switch (role) {
    case EventTypeRole:
        return int(event.eventType);
    case NameRole:
        return displayName(event.eventType);
    case FiguresRole:
        return ProfileTexts::eventFigures(event);
    default:
        return {};
    }
}

QHash<int, QByteArray> EventTileModel::roleNames() const
{
    return {{EventTypeRole, "eventType"}, {NameRole, "name"}, {FiguresRole, "figures"}};
}

EventPickerState::EventPickerState(QObject *parent) : QObject(parent), m_tiles(new EventTileModel(this)) {}

EventPickerState::~EventPickerState()
{
    // A selection still waiting hears that the sheet went without a choice.
    if (auto pending = std::exchange(m_pending, nullptr))
        pending->settle(std::nullopt);
}

QCoro::Task<std::optional<EventPickerState::Result>> EventPickerState::ask(Player player)
{
    // A sheet still open is dismissed first: one question at a time.
    close(std::nullopt);
    // Shared, so that the waiting coroutine keeps the Answer alive after close() or the destructor
    // lets go of it. For the same reason no member is read after the wait.
    auto answer = std::make_shared<Answer>();
    const QString title = QStringLiteral("Select Event for ") + player.name;
    m_tiles->setEvents(player.events);
    // Moved only now, since the title and the tiles above still read from it.
    m_player = std::move(player);
    if (title != m_title) {
        m_title = title;
        emit titleChanged();
    }
    m_pending = answer;
    emit openChanged();
    // A listener to openChanged may have closed the sheet already. Its done signal would then be
    // past, and waiting for it would never end.
    if (!answer->settled)
        co_await qCoro(answer.get(), &Answer::done);
    co_return answer->result;
}

void EventPickerState::close(std::optional<Result> result)
{
    // Emptied before anything is signalled, so a second close() from a listener finds nothing to
    // do. Settling comes last because the waiting code may go on from there and ask again.
    auto pending = std::exchange(m_pending, nullptr);
    if (!pending)
        return;
    emit openChanged();
    pending->settle(result);
}

void EventPickerState::choose(int row)
{
    // With three tiles, rows 0 to 2 count; a press that arrives after the sheet has closed is
    // ignored.
    if (!m_pending || row < 0 || row >= m_tiles->rowCount())
        return;
    close(Result{m_tiles->events().at(row).eventType, false});
}

void EventPickerState::requestMerge()
{
    // An answer without an event but with the flag set, which differs from a dismissal, where
    // there is no Result at all.
    close(Result{std::nullopt, true});
}

void EventPickerState::dismiss()
{
    close(std::nullopt);
}

#include "event_picker_state.moc"
