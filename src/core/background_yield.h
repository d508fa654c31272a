#pragma once

// Long work on a background thread gives its core away about every quarter of a millisecond.
// Even at the lowest priority such a thread is not always stopped at once when a thread of the
// live match wakes on its core: the woken thread can wait for the next scheduler tick (4 ms at
// 250 Hz), which a shot's save then pays. A thread inside a Scope calls point() in its loops;
// everywhere else point() is a check of a thread-local flag.
namespace BackgroundYield {

// Marks the calling thread as doing background work for as long as it lives.
class Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    bool m_outer;
};

// On a thread inside a Scope that has run a quarter of a millisecond since it last gave way,
// gives way to any thread waiting for its core; otherwise returns at once.
void point();

// Whether the calling thread is inside a Scope.
bool active();

// Empties `items`: inside a Scope one element at a time with a point() after each (a whole
// history freed at once is a long stretch of its own), elsewhere at once.
template <typename Container>
void release(Container &items)
{
    if (!active()) {
        items = Container();
        return;
    }
    if constexpr (requires { items.pop_back(); }) {
        while (!items.empty()) {
            items.pop_back();
            point();
        }
    } else {
        for (auto it = items.begin(); it != items.end();) {
            it = items.erase(it);
            point();
        }
    }
}

} // namespace BackgroundYield
