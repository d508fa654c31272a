#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <utility>

// A value that tells its listeners synchronously when it is given a new value. Types with value
// equality notify only when the value differs from the current one; records without equality
// (ConnectionStatus, DeviceInfo) notify on every assignment.
template<typename T>
class ObservableValue
{
public:
    using Listener = std::function<void(const T &)>;

    explicit ObservableValue(T initial = T{}) : m_value(std::move(initial)) {}
    ObservableValue(const ObservableValue &) = delete;
    ObservableValue &operator=(const ObservableValue &) = delete;

    const T &value() const { return m_value; }

    void setValue(T value)
    {
        if constexpr (std::equality_comparable<T>) {
            if (value == m_value)
                return;
        }
        m_value = std::move(value);
        notify();
    }

    // Returns an id for removeListener.
    int addListener(Listener listener)
    {
        const int id = ++m_nextId;
        m_listeners.emplace(id, std::move(listener));
        return id;
    }
    void removeListener(int id) { m_listeners.erase(id); }

    // Drops every listener; the value stays readable.
    void release() { m_listeners.clear(); }
    int listenerCount() const { return int(m_listeners.size()); }

private:
    void notify()
    {
        // A listener may add or remove listeners; run over a copy.
        const auto listeners = m_listeners;
        for (const auto &[id, listener] : listeners)
            if (listener)
                listener(m_value);
    }

    T m_value;
    int m_nextId = 0;
    std::map<int, Listener> m_listeners;
};
