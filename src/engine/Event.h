#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Names one subscription, for leaving the event again by hand.
struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// A subscription that leaves its event when it is destroyed or reset. Keep it as a member of
/// the listener, so the listener's callbacks never outlive it. It does not keep the event
/// alive: once the event is gone, leaving does nothing.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> leave) : leave(std::move(leave)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : leave(std::exchange(other.leave, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            leave = std::exchange(other.leave, {});
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    /// Leaves the event now.
    void Reset() {
        if (auto call = std::exchange(leave, {})) call();
    }
    explicit operator bool() const { return static_cast<bool>(leave); }

private:
    std::function<void()> leave;
};

/// A list of callbacks that listeners join and leave. Invoking works on a copy of the list, so
/// listeners may join or leave from inside a call; one that left during the call is skipped.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    // A copy starts with the same listeners but a list of its own; subscriptions made on the
    // original leave only the original.
    Event(const Event& other) : state(std::make_shared<State>(*other.state)) {}
    Event& operator=(const Event& other) {
        if (this != &other) state = std::make_shared<State>(*other.state);
        return *this;
    }
    Event(Event&& other) noexcept : state(std::exchange(other.state, std::make_shared<State>())) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) state = std::exchange(other.state, std::make_shared<State>());
        return *this;
    }

    /// Joins by hand; leave again with Unsubscribe.
    EventToken Subscribe(Callback callback) {
        EventToken token{++state->lastId};
        state->listeners.push_back({token.id, std::move(callback)});
        return token;
    }
    void Unsubscribe(EventToken& token) {
        Leave(*state, token.id);
        token = {};
    }
    /// Joins for as long as the returned subscription lives.
    [[nodiscard]] Subscription Listen(Callback callback) {
        EventToken token = Subscribe(std::move(callback));
        std::weak_ptr<State> weak = state;
        return Subscription([weak, id = token.id] {
            if (auto alive = weak.lock()) Leave(*alive, id);
        });
    }
    void Invoke(Args... args) const {
        auto copy = state->listeners;
        for (const Listener& l : copy) {
            if (IsSubscribed(l.id) && l.callback) l.callback(args...);
        }
    }
    void Clear() { state->listeners.clear(); }
    std::size_t Count() const { return state->listeners.size(); }

private:
    struct Listener {
        std::uint64_t id;
        Callback callback;
    };
    struct State {
        std::vector<Listener> listeners;
        std::uint64_t lastId = 0;
    };
    static void Leave(State& s, std::uint64_t id) {
        std::erase_if(s.listeners, [&](const Listener& l) { return l.id == id; });
    }
    bool IsSubscribed(std::uint64_t id) const {
        const auto& ls = state->listeners;
        return std::any_of(ls.begin(), ls.end(), [&](const Listener& l) { return l.id == id; });
    }
    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace engine
