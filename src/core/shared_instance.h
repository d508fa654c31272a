#pragma once

// The object behind a service's shared `instance()` accessor: the one the composition root (or a
// test) made and installed. There is no fallback: asking before anything was installed is a
// wiring fault, and it stops the process with a message naming the service.
template <typename T>
class SharedInstance
{
public:
    explicit constexpr SharedInstance(const char *name) : m_name(name) {}

    T &get() const
    {
        if (!m_object)
            reportMissing(m_name);
        return *m_object;
    }
    // `object` is not owned; nullptr uninstalls.
    void install(T *object) { m_object = object; }
    // Uninstalls `object` if it is the one installed (its destructor calls this).
    void release(const T *object)
    {
        if (m_object == object)
            m_object = nullptr;
    }
    bool isInstalled() const { return m_object != nullptr; }

private:
    [[noreturn]] static void reportMissing(const char *name);

    const char *m_name;
    T *m_object = nullptr;
};

[[noreturn]] void reportMissingSharedInstance(const char *name);

template <typename T>
void SharedInstance<T>::reportMissing(const char *name)
{
    reportMissingSharedInstance(name);
}
