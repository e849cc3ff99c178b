#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Names one subscription, for leaving the event again.
struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// A list of callbacks that listeners join when they start and leave when they are destroyed.
/// Invoking works on a copy of the list, so listeners may join or leave from inside a call.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    EventToken Subscribe(Callback callback) {
        EventToken token{++lastId};
        listeners.push_back({token.id, std::move(callback)});
        return token;
    }
    void Unsubscribe(EventToken& token) {
        std::erase_if(listeners, [&](const Listener& l) { return l.id == token.id; });
        token = {};
    }
    void Invoke(Args... args) const {
        auto copy = listeners;
        for (const Listener& l : copy) {
            if (IsSubscribed(l.id) && l.callback) l.callback(args...);
        }
    }
    void Clear() { listeners.clear(); }
    std::size_t Count() const { return listeners.size(); }

private:
    struct Listener {
        std::uint64_t id;
        Callback callback;
    };
    bool IsSubscribed(std::uint64_t id) const {
        return std::any_of(listeners.begin(), listeners.end(), [&](const Listener& l) { return l.id == id; });
    }
    std::vector<Listener> listeners;
    std::uint64_t lastId = 0;
};

}  // namespace engine
